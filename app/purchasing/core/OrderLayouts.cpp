#include "purchasing/core/OrderLayouts.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace {

void insertDefaults(Database &db, const LayoutKey &key, const QStringList &fields)
{
    for (int i = 0; i < fields.size(); ++i)
        db.execute(QStringLiteral("INSERT INTO SavedFormLayout (FormName, FormView, FieldName, FieldCaption, "
                                  "FieldColNo, FieldVisible) VALUES (?, ?, ?, ?, ?, 1)"),
                   {key.formName, key.view, fields.at(i), fields.at(i), i});
}

} // namespace

AppliedLayout applyOrderLayout(Database &db, const LayoutKey &key, const QStringList &fields,
                               const std::vector<LayoutColumn> &shown)
{
    AppliedLayout out;
    if (shown.size() == size_t(fields.size()))
        out.columns = shown;
    else
        for (const QString &f : fields) out.columns.push_back({f, f, true});
    Statement st(db, QStringLiteral("SELECT FieldColNo, FieldName, FieldCaption, FieldVisible FROM SavedFormLayout "
                                    "WHERE FormName = ? AND FormView = ? ORDER BY FieldColNo, rowid"));
    st.bindAll({key.formName, key.view});
    while (st.step()) {
        const int n = int(st.readInt64(0));
        const QString field = st.isNull(1) ? QString() : st.readText(1);
        // A row whose column lies outside the grid, or which names no field of
        // the order lines (one the table no longer has), is skipped: a column
        // bound to such a field could neither show nor write the line. Field
        // names are matched as the database matches them, letter case aside.
        if (n < 0 || n >= int(out.columns.size()) || !fields.contains(field, Qt::CaseInsensitive)) {
            ++out.invalidRows;
            continue;
        }
        LayoutColumn &c = out.columns[size_t(n)];
        c.field = field;
        c.heading = st.isNull(2) ? QString() : st.readText(2);
        c.visible = st.isNull(3) || int(st.readInt64(3)) != 0;
    }
    return out;
}

bool ensureOrderLayout(Database &db, const LayoutKey &key, const QStringList &fields)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM SavedFormLayout WHERE FormName = ? AND FormView = ?"), {key.formName, key.view})
                .toDouble() != 0)
        return false;
    Transaction t(db);
    insertDefaults(db, key, fields);
    t.commit();
    return true;
}

bool hideOrderLayoutColumn(Database &db, const LayoutKey &key, int column)
{
    const Variant id = db.scalar(QStringLiteral("SELECT rowid FROM SavedFormLayout WHERE FormName = ? AND FormView = ? AND FieldColNo = ? ORDER BY rowid LIMIT 1"),
                                 {key.formName, key.view, column});
    if (id.isNull() || id.isEmpty()) return false;
    db.execute(QStringLiteral("UPDATE SavedFormLayout SET FieldVisible = 0 WHERE rowid = ?"), {id});
    return true;
}

void resetOrderLayout(Database &db, const LayoutKey &key, const QStringList &fields)
{
    Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM SavedFormLayout WHERE FormName = ? AND FormView = ?"), {key.formName, key.view});
    insertDefaults(db, key, fields);
    t.commit();
}

bool moveOrderLayoutColumn(Database &db, const LayoutKey &key, int from, int to)
{
    if (to < 0 || from < 0 || to == from) return false;
    const Variant moved = db.scalar(QStringLiteral("SELECT rowid FROM SavedFormLayout WHERE FormName = ? AND FormView = ? AND FieldColNo = ? ORDER BY rowid LIMIT 1"),
                                    {key.formName, key.view, from});
    if (moved.isNull() || moved.isEmpty()) return false;
    Transaction t(db);
    if (to < from)
        db.execute(QStringLiteral("UPDATE SavedFormLayout SET FieldColNo = FieldColNo + 1 WHERE FormName = ? AND FormView = ? AND FieldColNo >= ? AND FieldColNo < ? AND rowid <> ?"),
                   {key.formName, key.view, to, from, moved});
    else
        db.execute(QStringLiteral("UPDATE SavedFormLayout SET FieldColNo = FieldColNo - 1 WHERE FormName = ? AND FormView = ? AND FieldColNo > ? AND FieldColNo <= ? AND rowid <> ?"),
                   {key.formName, key.view, from, to, moved});
    db.execute(QStringLiteral("UPDATE SavedFormLayout SET FieldColNo = ? WHERE rowid = ?"), {to, moved});
    t.commit();
    return true;
}
