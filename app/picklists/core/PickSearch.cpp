#include "picklists/core/PickSearch.h"

#include "shell/core/CompanySettings.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/statement.h"

namespace {

// Sorts after any code or name: ends a (company, branch) group.
const QString kAfterEverything = QString(8, QChar(0xFFFF));

QString text(const Variant &v) { return v.isNull() || v.isEmpty() ? QString() : v.toText(); }

} // namespace

std::optional<Bookmark> locateFirstAtOrAfter(Recordset &rs, const QString &orderField, const QString &typed)
{
    if (!rs.isOpen()) return std::nullopt;
    std::unique_ptr<Recordset> probe = rs.clone();
    if (probe->recordCount() == 0) return std::nullopt; // asks for the first row only, never counts
    probe->moveFirst();
    for (;;) {
        const Variant company = probe->value("CompanyCode");
        const Variant branch = probe->value("BranchCode");
        const Criteria inGroup = eq("CompanyCode", company) && eq("BranchCode", branch);
        if (probe->findFirst(inGroup && ge(orderField, Variant(typed)))) return probe->bookmark();
        // The first record of the next group.
        if (!probe->findFirst(
                    tupleGe({"CompanyCode", "BranchCode", orderField}, {company, branch, Variant(kAfterEverything)})))
            return std::nullopt;
    }
}

std::optional<Bookmark> locateInListOrder(Recordset &rs, const QString &field, const QString &typed)
{
    if (!rs.isOpen()) return std::nullopt;
    std::unique_ptr<Recordset> probe = rs.clone();
    if (probe->recordCount() == 0 || !probe->findFirst(ge(field, Variant(typed)))) return std::nullopt;
    return probe->bookmark();
}

std::optional<MasterKind> masterKindOf(const QString &kind)
{
    if (kind == QLatin1String("Debtors")) return MasterKind::Debtors;
    if (kind == QLatin1String("Creditors")) return MasterKind::Creditors;
    if (kind == QLatin1String("GeneralLedger")) return MasterKind::GeneralLedger;
    if (kind == QLatin1String("Stock")) return MasterKind::Stock;
    return std::nullopt;
}

std::optional<QString> completeMasterCode(Database &db, MasterKind kind, const QString &companyCode,
                                          const QString &branch, const QString &typed)
{
    const QString key = typed.trimmed();
    if (key.isEmpty()) return std::nullopt;
    QString sql;
    switch (kind) {
    case MasterKind::Debtors:
        sql = QStringLiteral("SELECT Code FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND Code >= ? "
                             "ORDER BY Code LIMIT 1");
        break;
    case MasterKind::Creditors:
        sql = QStringLiteral("SELECT Code FROM Creditors WHERE CompanyCode = ? AND BranchCode = ? AND Code >= ? "
                             "ORDER BY Code LIMIT 1");
        break;
    case MasterKind::GeneralLedger:
        sql = QStringLiteral("SELECT Code FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? AND "
                             "Code >= ? ORDER BY Code LIMIT 1");
        break;
    case MasterKind::Stock:
        sql = QStringLiteral("SELECT Code FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND Code >= ? "
                             "ORDER BY Code LIMIT 1");
        break;
    }
    Statement &st = db.cached(sql);
    st.bindAll({Variant(NormaliseCompanyCode(companyCode)), Variant(NormaliseBranchCode(branch)), Variant(key)});
    std::optional<QString> found;
    if (st.step()) {
        const QString code = text(st.value(0));
        if (code.startsWith(key, Qt::CaseInsensitive)) found = code;
    }
    st.reset();
    return found;
}

std::optional<Completion> autoComplete(Database &db, MasterKind kind, const QString &companyCode, const QString &branch,
                                       const QString &boxText)
{
    const QString key = boxText.trimmed();
    const std::optional<QString> code = completeMasterCode(db, kind, companyCode, branch, key);
    if (!code) return std::nullopt;
    Completion c;
    c.text = *code;
    if (code->size() > key.size()) {
        c.selectionStart = int(key.size());
        c.selectionLength = int(code->size() - key.size());
    }
    return c;
}
