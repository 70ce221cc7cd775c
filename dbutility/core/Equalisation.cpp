#include "core/Equalisation.h"

#include "core/TableRebuild.h"

#include "db/database.h"
#include "db/sessions.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db/workspace.h"
#include "errors/handle_error.h"
#include "schema/schema_builder.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

using Field = TableDef::Field;
using Index = TableDef::Index;

namespace {

const QString kOkLine = QStringLiteral("----->      OK ");

QString truth(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// A value could not be copied and the answer was to give the table up: thrown
// through the table's transaction, which rolls it back.
struct TableGivenUp {};

EqualisationEnd endFor(int action)
{
    return action == ErrorCode::End ? EqualisationEnd::CloseWindow : EqualisationEnd::Stopped;
}

bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Lays the template's triggers of a table that the target lacks by name.
void addMissingTriggers(Database &target, const QStringList &templateTriggers)
{
    static const QRegularExpression head(QStringLiteral(R"(^\s*CREATE\s+(?:TEMP\w*\s+)?TRIGGER\s+(?:IF\s+NOT\s+EXISTS\s+)?)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString &trigger : templateTriggers) {
        const auto m = head.match(trigger);
        QString name;
        if (m.hasMatch()) readSqlName(trigger, m.capturedEnd(0), &name);
        const bool present =
                !name.isEmpty() &&
                target.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = ? "
                                             "COLLATE NOCASE"),
                              {name})
                                .toLongLong() > 0;
        if (!present) target.execute(trigger);
    }
}

// One table of the template, present or missing in the target.
class TableRun {
public:
    TableRun(Database &templ, Database &target, EqualisationHost &host, const TableDef &templateTable)
        : m_template(templ), m_target(target), m_host(host), m_table(templateTable)
    {
    }

    // Made or changed in one transaction; the lines to log once it holds.
    void run()
    {
        m_lines.clear();
        // Off before the table's transaction: a rebuild must not touch the rows that refer to the table.
        const ForeignKeysOff keysOff(m_target);
        if (TableExists(m_table.name, m_target) < 0)
            createMissing();
        else
            changeExisting();
    }

    const QStringList &lines() const { return m_lines; }

private:
    void createMissing()
    {
        Transaction t(m_target);
        m_target.executeScript(generateSqlOf(m_table.fields));
        for (const Field &f : m_table.fields) writeFieldProperties(m_target, m_table.name, f);
        if (!AddTableIndexes(m_target, m_table.name, m_table, m_host))
            throw TavError(-31002, QStringLiteral("Error Adding Index"), QStringLiteral("Add Indexes"));
        for (const QString &trigger : m_table.triggers) m_target.execute(trigger);
        t.commit();
        // The fields' gauge goes over the new table's fields, as for a table that was there.
        const int count = int(m_table.fields.size());
        for (int i = 0; i < count; ++i) m_host.fieldProgress(i + 1, count);
        // The log tells it as two passes: the table with its first field, then the others.
        m_lines << QStringLiteral("  Added TableDef - ") + m_table.name << kOkLine << m_table.name;
        for (std::size_t i = 1; i < m_table.fields.size(); ++i)
            m_lines << QStringLiteral("  AddedField - ") + m_table.fields[i].name;
    }

    // The table as the template's own generator writes it.
    QString generateSqlOf(const std::vector<Field> &fields)
    {
        return generateSql(tableSourceSql(m_table.name, fields, m_table.indexes));
    }

    void changeExisting()
    {
        Transaction t(m_target);
        const TableDef current = readTableDef(m_target, m_table.name);
        if (!RemoveTableIndexes(m_target, current.name, m_host))
            throw TavError(-31001, QStringLiteral("Error Removing Index"), QStringLiteral("RemoveIndexes"));

        // The target's fields without the parked ones the template lacks
        // (what a rebuild parked; a field the clerk named so is kept).
        const QStringList leftovers = parkedLeftovers(m_target, current);
        std::vector<Field> kept;
        for (const Field &f : current.fields) {
            if (!leftovers.contains(f.name, Qt::CaseInsensitive) || m_table.field(f.name)) {
                kept.push_back(f);
                continue;
            }
            // A parked field still holding values a copy left out is not thrown away.
            refuseLosingUncopiedValues(m_target, current.name, f.name);
        }

        std::vector<Field> fields;          // the new definition: the template's fields first
        std::vector<QString> sources;       // where each takes its values
        std::vector<bool> used(kept.size(), false);
        std::vector<std::pair<Field, QString>> parked;
        int changed = 0;
        const int count = int(m_table.fields.size());
        for (int i = 0; i < count; ++i) {
            m_host.fieldProgress(i + 1, count);
            const Field &tf = m_table.fields[std::size_t(i)];
            int at = -1;
            for (std::size_t k = 0; k < kept.size(); ++k)
                if (!used[k] && sameText(kept[k].name, tf.name)) {
                    at = int(k);
                    break;
                }
            if (at < 0) {
                // A compulsory field without a default comes to rows that have no
                // value for it: it is added as one that may stay empty, nothing
                // being made up for those rows. Once they are filled in, the next
                // run makes it compulsory as the template has it.
                Field nf = tf;
                if (nf.required && !nf.isCounter() && nf.defaultValue.trimmed().isEmpty() && hasRows(current.name))
                    nf.required = false;
                fields.push_back(nf);
                sources.push_back(QString());
                m_lines << QStringLiteral("  AddedField - ") + tf.name;
                continue;
            }
            used[std::size_t(at)] = true;
            const Field &f = kept[std::size_t(at)];
            if (f.type != tf.type || f.size != tf.size) {
                // Parked under the next free "Old<n>", its values copied into the new field.
                QString parkName;
                do
                    parkName = QStringLiteral("Old%1").arg(++changed);
                while (nameTaken(kept, parkName) || m_table.field(parkName));
                Field old = f;
                old.name = parkName;
                old.required = false;
                old.allowZeroLength = true;
                old.defaultValue.clear();
                old.attributes = 0;
                old.validationRule.clear();
                old.validationText.clear();
                parked.emplace_back(old, f.name);
                fields.push_back(tf);
                sources.push_back(f.name);
                m_lines << QStringLiteral("  AddedField - ") + tf.name;
                continue;
            }
            Field nf = f; // keeps its own letter case
            modified(tf, f.isText() && f.allowZeroLength != tf.allowZeroLength, QStringLiteral("AllowZeroLength"),
                     truth(f.allowZeroLength), truth(tf.allowZeroLength));
            if (f.isText()) nf.allowZeroLength = tf.allowZeroLength;
            modified(tf, !sameText(f.defaultValue, tf.defaultValue), QStringLiteral("DefaultValue"), f.defaultValue,
                     tf.defaultValue);
            if (!sameText(f.defaultValue, tf.defaultValue)) nf.defaultValue = tf.defaultValue;
            modified(tf, f.ordinalPosition != tf.ordinalPosition, QStringLiteral("OrdinalPosition"),
                     QString::number(f.ordinalPosition), QString::number(tf.ordinalPosition));
            modified(tf, f.required != tf.required, QStringLiteral("Required"), truth(f.required), truth(tf.required));
            nf.required = tf.required;
            modified(tf, !sameText(f.validationRule, tf.validationRule), QStringLiteral("ValidationRule"),
                     f.validationRule, tf.validationRule);
            if (!sameText(f.validationRule, tf.validationRule)) nf.validationRule = tf.validationRule;
            modified(tf, !sameText(f.validationText, tf.validationText), QStringLiteral("ValidationText"),
                     f.validationText, tf.validationText);
            if (!sameText(f.validationText, tf.validationText)) nf.validationText = tf.validationText;
            fields.push_back(nf);
            sources.push_back(f.name);
        }
        // Then the target's own fields the template lacks, and the parked ones.
        for (std::size_t k = 0; k < kept.size(); ++k)
            if (!used[k]) {
                fields.push_back(kept[k]);
                sources.push_back(kept[k].name);
            }
        for (const auto &[field, source] : parked) {
            fields.push_back(field);
            sources.push_back(source);
        }

        long long rows = 0;
        // The keys of the table's own definition go only with a rebuild: one is
        // made too when they are not the template's.
        if (differs(current, fields) || definitionKeys(current.indexes) != definitionKeys(m_table.indexes)) {
            TableRebuildPlan plan;
            plan.table = current.name;
            plan.fields = fields;
            plan.sources = sources;
            for (const auto &p : parked) plan.parked << p.first.name;
            // Only the keys of the definition go with the table; the indexes come after the data.
            for (const Index &ix : m_table.indexes)
                if (ix.fromTable) plan.indexes.push_back(ix);
            rows = rebuildTable(
                    m_target, plan,
                    [this](const ValueFailure &failure) {
                        const int action = m_host.handleError(failure.error, QString::fromLatin1(kCopyDataLocation));
                        if (action == ErrorCode::Retry) return ValueAction::Retry;
                        if (action == ErrorCode::Next) return ValueAction::LeaveNull;
                        // "End" gives the copy up with the table's own caption back; any other answer at once.
                        if (action == ErrorCode::End) m_host.caption(QString::fromLatin1(kThisTableCaption));
                        throw TableGivenUp{};
                    },
                    // The fields' gauge follows the rows only where values go into rebuilt fields.
                    [this, &current, copying = !parked.empty()](long long row, long long total) {
                        if (copying) m_host.rowProgress(current.name, row, total);
                    });
        } else {
            // Nothing to rebuild: the validation texts are written as they are.
            for (const Field &f : fields) writeFieldProperties(m_target, current.name, f);
        }
        if (!AddTableIndexes(m_target, current.name, m_table, m_host))
            throw TavError(-31002, QStringLiteral("Error Adding Index"), QStringLiteral("Add Indexes"));
        // A copy's progress ends with the table's own caption again.
        if (!parked.empty()) m_host.caption(QString::fromLatin1(kThisTableCaption));
        addMissingTriggers(m_target, m_table.triggers);
        t.commit();
        if (!parked.empty()) m_lines << QStringLiteral("*  Appended %1 records").arg(rows);
    }

    bool hasRows(const QString &table)
    {
        return m_target.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(sqlName(table))).toLongLong() !=
               0;
    }

    static bool nameTaken(const std::vector<Field> &fields, const QString &name)
    {
        for (const Field &f : fields)
            if (sameText(f.name, name)) return true;
        return false;
    }

    // The keys a table's definition holds (PRIMARY KEY, UNIQUE), each as its
    // kind and fields, in a fixed order.
    static QStringList definitionKeys(const std::vector<Index> &indexes)
    {
        QStringList keys;
        for (const Index &ix : indexes) {
            if (!ix.fromTable) continue;
            QStringList columns;
            for (const TableDef::IndexField &c : ix.fields)
                columns << c.name.toLower() + (c.descending ? QStringLiteral(" desc") : QString());
            keys << (ix.primary ? QStringLiteral("primary ") : QStringLiteral("unique ")) + columns.join(u',');
        }
        keys.sort();
        return keys;
    }

    // Whether the new field list changes the table at all.
    static bool differs(const TableDef &current, const std::vector<Field> &fields)
    {
        if (current.fields.size() != fields.size()) return true;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field &a = current.fields[i];
            const Field &b = fields[i];
            if (a.name != b.name || a.type != b.type || a.size != b.size || a.required != b.required ||
                a.allowZeroLength != b.allowZeroLength || a.attributes != b.attributes ||
                !sameText(a.defaultValue, b.defaultValue))
                return true;
        }
        return false;
    }

    void modified(const Field &tf, bool differs, const QString &property, const QString &was, const QString &now)
    {
        if (!differs) return;
        m_lines << QStringLiteral("  Modified Field - %1 - %2 - was - %3 - Now - %4").arg(tf.name, property, was, now);
    }

    Database &m_template;
    Database &m_target;
    EqualisationHost &m_host;
    const TableDef &m_table;
    QStringList m_lines;
};

// The template's tables in the order they were made, the engine's own
// (SQLite's numbering table) among them: the run names each in the log.
QStringList equalisedTableNames(Database &db)
{
    QStringList names;
    Statement s(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (s.step()) names << s.readText(0);
    return names;
}

// SQLite's own tables, and the engine tables of the files of old.
bool isEngineTableName(const QString &name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

} // namespace

std::shared_ptr<Database> openExclusive(Workspace &ws, const QString &path)
{
    OpenOptions o;
    o.exclusive = true;
    auto db = ws.openDatabase(path, o);
    if (db->tableExists(QStringLiteral("Sessions")) && !Sessions::liveSessions(*db).empty()) {
        db->close();
        throwTavError(3045, path);
    }
    return db;
}

int FieldExists(const TableDef &table, const QString &field) { return table.fieldIndex(field); }

int copyPercent(long long row, long long rows)
{
    if (rows <= 0) return 0;
    // Halves go to the even whole number (12.5 -> 12, 37.5 -> 38).
    return int(std::nearbyint(double(row) / double(rows) * 100.0));
}

bool RemoveTableIndexes(Database &db, const QString &table, EqualisationHost &host)
{
    int n = 0;
    for (const Index &ix : tableIndexes(db, table)) {
        if (ix.fromTable) continue;
        host.caption(QStringLiteral("Removing Index - ") + QString::number(n++));
        try {
            db.execute(QStringLiteral("DROP INDEX %1").arg(sqlName(ix.name)));
        } catch (const TavError &e) {
            host.log(QStringLiteral("Problem Index -----> ") + ix.name);
            host.log(QStringLiteral("***           ") + e.description() + u' ', e.number());
            return false;
        }
    }
    return true;
}

bool AddTableIndexes(Database &db, const QString &table, const TableDef &templateTable, EqualisationHost &host)
{
    for (const Index &ix : templateTable.indexes) {
        if (ix.fromTable) continue;
        host.caption(QStringLiteral("Adding Index - ") + ix.name);
        try {
            // The template's own text names its table; the target's may differ in letter case only.
            Index copy = ix;
            if (!sameText(table, templateTable.name)) copy.sql.clear();
            db.execute(createIndexSql(table, copy));
        } catch (const TavError &e) {
            host.log(QStringLiteral("Problem Index -----> ") + ix.name);
            host.log(QStringLiteral("***           ") + e.description() + u' ', e.number());
            return false;
        }
    }
    return true;
}

EqualisationEnd equaliseTables(Database &templateDb, Database &target, EqualisationHost &host)
{
    const QStringList tables = equalisedTableNames(templateDb);
    const int count = int(tables.size());
    host.runStarted(count);
    for (int position = 0; position < count; ++position) {
        const QString &name = tables[position];
        host.log(name);
        // An engine table (SQLite's own, or one of the old files) is neither
        // made nor compared, nor shown as the table being worked on.
        const bool engineTable = isEngineTableName(name);
        if (!engineTable) host.tableStarted(name, position, count);
        host.fieldProgress(0, 0);
        host.caption(QString::fromLatin1(kThisTableCaption));
        if (engineTable) {
            host.tableFinished(position, count);
            host.log(kOkLine);
            continue;
        }
        bool done = false;
        while (!done) {
            try {
                const TableDef templateTable = readTableDef(templateDb, name);
                TableRun table(templateDb, target, host, templateTable);
                table.run();
                for (const QString &line : table.lines()) host.log(line);
                host.tableFinished(position, count);
                host.log(kOkLine);
                done = true;
            } catch (const TableGivenUp &) {
                // The copy was given up: the table stays as it was and the run goes on.
                host.tableFinished(position, count);
                done = true;
            } catch (const TavError &e) {
                const int action = host.handleError(e, QString::fromLatin1(kModifyTableLocation));
                if (action == ErrorCode::Retry) continue;
                if (action == ErrorCode::Next) {
                    // Left as it was, and never tried again in this run.
                    host.tableFinished(position, count);
                    done = true;
                    continue;
                }
                return endFor(action);
            }
        }
    }
    return EqualisationEnd::Completed;
}

EqualisationEnd runEqualisation(Workspace &ws, const QString &templatePath, const QString &modifyPath,
                                EqualisationHost &host)
{
    host.log(QStringLiteral("Tavora Utility - ") + generalDateText(QDateTime::currentDateTime()));
    const QString templateFile = templatePath.trimmed();
    const QString modifyFile = modifyPath.trimmed();
    host.log(QStringLiteral("Database file to be modified = ") + modifyFile);
    for (;;) {
        try {
            auto templateDb = openExclusive(ws, templateFile);
            auto target = openExclusive(ws, modifyFile);
            const EqualisationEnd end = equaliseTables(*templateDb, *target, host);
            target->close();
            templateDb->close();
            return end;
        } catch (const TavError &e) {
            const int action = host.handleError(e, QString::fromLatin1(kModifyTableLocation));
            if (action == ErrorCode::Retry) continue;
            return endFor(action);
        }
    }
}

void equaliseQueryDefs(Database &templateDb, Database &target)
{
    const std::vector<QueryDef> wanted = queryDefs(templateDb);
    Transaction t(target);
    for (const QueryDef &q : queryDefs(target)) deleteQueryDef(target, q.name);
    for (const QueryDef &q : wanted) createQueryDef(target, q.name, q.sql);
    // SQLite takes a view over a missing table or column without a word: try
    // each once all are made, as one may stand on another made after it.
    for (const QueryDef &q : wanted)
        target.scalar(QStringLiteral("SELECT count(*) FROM (SELECT * FROM %1 LIMIT 0)").arg(sqlName(q.name)));
    t.commit();
}
