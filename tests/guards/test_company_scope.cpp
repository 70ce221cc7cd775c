// Company scoping of the program's SQL.
//
// Every statement that writes (INSERT, UPDATE, DELETE) or that reads a company
// table with a WHERE or a JOIN (an existence, duplicate or "has transactions"
// check, a report's selection) constrains every company table it names by
// CompanyCode: a CompanyCode condition compared with a bound value (each table
// of a join by its own, or linked to a scoped one by a.CompanyCode =
// b.CompanyCode), or, for an INSERT, a CompanyCode column in its column list.
// A company table is a table of the company template with a CompanyCode
// column; it is read from a freshly created company database, so a new table
// joins the check by itself. A write to a table named at run time cannot be
// judged from the text and needs the condition or an allowlist entry.
//
// Read-only browse lists (no WHERE, no JOIN) are exempt. What the scanner
// cannot tell by itself is written down below, one reviewed entry per case.

#include "tav_test.h"

#include "sql_scan.h"

#include "schema/schema_builder.h"

#include <QTextStream>

using namespace sqlscan;

namespace {

// Statements that are rightly not scoped by company. Each entry names a file,
// a fragment of the statement's text as the scanner reads it (runtime parts
// written as {source}) and why the statement is exempt. An entry that no
// longer matches a flagged statement fails the test, so the list stays short.
const Exemption kCompanyScopeAllowlist[] = {
        {"app/setup/core/BranchExport.cpp", "INSERT INTO {dtable} ({qcols.join(",
         "the branch export appends to the receiving company file (dest) the branch's rows of every company in "
         "the file: the last exported ID is kept once per file and table, so rows of another company left "
         "behind under it would never be sent; CompanyCode is copied with each row"},
        {"app/shell/forms/Sessions.cpp", "DELETE FROM {table} WHERE DocKey = ?",
         "a dead session's work rows are deleted whatever the company: the document key names the session that "
         "owns them, and the tables come from the fixed list of document work tables"},
        {"app/period_end/core/AgeAccounts.cpp", "UPDATE {master} AS m SET AgeCurr = 0",
         "the selection's text (ageingSelection()) starts with m.CompanyCode = ?, bound to the company aged"},
        {"app/period_end/core/Recalculation.cpp", "UPDATE %1 AS t SET %2 WHERE t.rowid = ? AND %3",
         "a transaction table of the fixed recalculation list; %3 is companyCondition(): t.CompanyCode = ?, or for "
         "CostLedgerTrans (no company column) its company's ledger accounts, bound to the company recalculated"},
        {"app/period_end/core/Recalculation.cpp", "WHERE %1 AND t.Period < 1",
         "masterWhere() starts with m.CompanyCode = ?, bound to the company recalculated"},
        {"app/period_end/core/Recalculation.cpp", "FROM StockMast AS m WHERE %1",
         "masterWhere() starts with m.CompanyCode = ?, bound to the company recalculated"},
        {"app/period_end/core/AgeAccounts.cpp", "UPDATE {master} AS m SET BalCurr = AgeCurr",
         "the selection's text (ageingSelection()) starts with m.CompanyCode = ?, bound to the company aged"},
        {"app/period_end/core/AgeAccounts.cpp", "fx.ForeignCurrency = trim(m.ExchangeRate) WHERE {selected}",
         "the selection's text (ageingSelection()) starts with m.CompanyCode = ?, bound to the company aged"},
        {"app/ledger_reports/core/AnalysisStaging.cpp",
         "NOT EXISTS (SELECT 1 FROM CrsTrans AS b WHERE b.CompanyCode = %2.CompanyCode",
         "ownLedgerLinesCondition: the documents of the line's branch are those of the document's own company "
         "(%2, the document's alias, scoped by the statement that takes the condition)"},
        {"app/ledger_reports/core/AccountListStaging.cpp", "FROM Debtors AS m WHERE {where}",
         "ageingSelection()'s text starts with m.CompanyCode = ?, bound to the company of the criteria"},
        {"app/shell/forms/FirstRun.cpp", "DELETE FROM FinancialCalendar",
         "first run of a new company database only: [Company Setup] was empty, so no company owns any calendar "
         "row; the new company's calendar is built next"},
        {"dbutility/core/DatabaseTables.cpp", "INSERT INTO {sqlName(schema, table)} SELECT * FROM",
         "the database utility's Copy Data copies every row of every table into a new file, whatever its company"},
        {"dbutility/core/TableRebuild.cpp", "INSERT INTO {sqlName(schema, props)} (TableName, FieldName, PropName",
         "Copy Data carries the marks of the parked fields of the tables it copied into the new file's field "
         "properties: the file's fields, whatever their company"},
        {"dbutility/core/TableRebuild.cpp", "INSERT INTO {workTable}",
         "the database utility's table rebuild copies every row of a table into its new definition: the whole "
         "file's rows, whatever their company"},
        {"config/ConfigDatabase.cpp", "UPDATE [Company Setup] SET [CompanyName] = ? WHERE [ID] = ?",
         "TavConfig has no logged-in company: it renames the one row it found by its key (the main branch of "
         "company \"00\", else the first row)"},
        // One financial calendar per company database: the roll-over moves the whole file a year on, so
        // that no company of the file is left a year behind its calendar.
        {"app/shell/core/financial_year.cpp", "FROM FinancialCalendar WHERE Period = 11",
         "the calendar of the file: its period 11 decides when the next roll-over may run"},
        {"app/shell/core/financial_year.cpp", "UPDATE FinancialCalendar SET Period = Period - 12",
         "the roll-over renumbers the file's one calendar"},
        {"app/shell/core/financial_year.cpp", "UPDATE [Company Setup] SET EndOfFinPeriod = ?",
         "the roll-over moves the year end of every company of the file with its one calendar"},
        {"app/shell/core/financial_year.cpp", "UPDATE CashBookTrans SET PeriodCleared = PeriodCleared - 12",
         "the roll-over renumbers the clearing periods of the file with its one calendar"},
        {"app/shell/core/financial_year.cpp", "UPDATE CrsTrans SET PeriodReconciled = CASE",
         "the roll-over renumbers the reconciliation periods of the file with its one calendar"},
        {"app/shell/core/financial_year.cpp", "UPDATE CrsTrans SET PeriodCleared = PeriodCleared - 12",
         "the roll-over renumbers the clearing periods of the file with its one calendar"},
        {"app/shell/core/financial_year.cpp", "UPDATE DrsTrans SET PeriodCleared = PeriodCleared - 12",
         "the roll-over renumbers the clearing periods of the file with its one calendar"},
        {"app/period_end/core/CalendarFlags.cpp", "UPDATE FinancialCalendar SET {sqlName(module)} = ? WHERE ID = ?",
         "a period closed or opened for a module in the file's one calendar: the row the routine procedures grid "
         "shows, by its ID, whichever company of the file made it"},
        {"app/picklists/core/list_sources.cpp", "SELECT PeriodEndDate FROM FinancialCalendar WHERE Period = ?",
         "the calendar of the file: a reconciliation period's dates are read by its number"},
        {"app/picklists/core/list_rows.cpp", "SELECT 1 WHERE EXISTS (SELECT 1 FROM GeneralLedger WHERE [Type] = ?1)",
         "the account types are one list for the whole file ([Account Categories] has no company): a type that "
         "an account of any company names is in use"},
        {"app/stock/core/StockTakes.cpp", "SELECT DISTINCT StockTakeID FROM StockTake",
         "a stock take ID is unique in the whole table, across companies: the next automatic ID skips every "
         "company's IDs"},
        {"app/stock/core/StockTakes.cpp", "SELECT 1 FROM StockTake WHERE StockTakeID = ?",
         "a stock take ID is unique in the whole table, across companies: a typed ID another company used is "
         "refused"},
        // The diary keeps one book of appointments for the file: the job cards of every company write into
        // it, and the diary neither reads nor writes the table's company and branch.
        {"app/diary/core/DiaryGrid.cpp", "FROM Appointments WHERE (FromDateTime BETWEEN ? AND ?)",
         "the diary shows every appointment of the file: the table's company columns are not the diary's"},
        {"app/diary/core/Appointments.cpp", "FROM Appointments WHERE AppointmentID = ?",
         "one appointment by its key, which the diary grid showed"},
        {"app/diary/core/Appointments.cpp",
         "INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details)",
         "an appointment of the editor belongs to the file's one diary, not to a company"},
        {"app/diary/core/Appointments.cpp", "UPDATE Appointments SET FromDateTime = ?, ToDateTime = ?",
         "one appointment by its key, which the diary grid showed"},
        {"app/diary/core/Appointments.cpp", "DELETE FROM Appointments WHERE AppointmentID = ?",
         "one appointment by its key, which the diary grid showed"},
        {"app/diary/forms/Contact.cpp", "SELECT * FROM Appointments WHERE CustomerCode IN (?, ?)",
         "a customer's appointments in the file's one diary, which keeps no company of its own"},
        {"app/diary/reports/DiarySchedules.cpp", "FROM Appointments AS a INNER JOIN (SELECT Code, LedgName",
         "the month's appointments joined to the customers of the company: the derived table's Debtors is "
         "scoped by CompanyCode = ?, bound to the current company"},
        {"common/db/recordset.cpp", "UPDATE {table} SET {set} WHERE rowid = ?",
         "a recordset saves the row it is positioned on, by rowid; the rows were chosen by the caller's own "
         "(scoped) source"},
        {"common/db/recordset.cpp", "INSERT INTO {table}",
         "a recordset adds the row its caller filled in; the caller assigns CompanyCode like any other field"},
        {"common/db/recordset.cpp", "DELETE FROM {table} WHERE rowid = ?",
         "a recordset deletes the row it is positioned on, by rowid; the rows were chosen by the caller's own "
         "(scoped) source"},
        {"common/db/database.cpp", "DELETE FROM {sqlName(QStringLiteral(\"main\"), table.toText())} WHERE 0",
         "takes the company file's write lock at the start of a transaction: WHERE 0 deletes no row"},
        {"common/db/maintenance.cpp", "INSERT OR IGNORE INTO {quoted}",
         "compacting or repairing a file copies every row of every table unchanged"},
        // The database utility's repair commands and customer code change work on the whole file: an
        // administrator's tool, run outside the program, with no logged-in company.
        {"dbutility/core/DebtorCodeChange.cpp", "SELECT 1 FROM [Debtors] WHERE [Code] = ? LIMIT 1",
         "the code change frees a code held by a customer of any company of the file"},
        {"dbutility/core/RepairCommands.cpp", "FROM JobCards WHERE RemoteTableID > 0",
         "a repair command over every job card of the file; each card's items are updated within its company"},
        {"dbutility/core/RepairCommands.cpp", "FROM JobCards WHERE Complete <> 0",
         "a repair command over every complete job card of the file; each card's items within its company"},
        {"dbutility/core/RepairCommands.cpp", "FROM QuoteItems WHERE JobCardNo <> ''",
         "a repair command over every quotation item of the file, linked to its cost-estimate item by ID"},
        {"dbutility/core/RepairCommands.cpp", "DELETE FROM SerialNumbers WHERE SerialNo IS NOT NULL",
         "a repair command over the whole file: repeated rows of a unit (company, stock code, serial number) "
         "are deleted"},
        {"dbutility/core/RepairCommands.cpp", "SELECT DISTINCT GroupOfCompanies FROM Debtors",
         "a repair command over every group of companies of the file"},
        {"dbutility/core/RepairCommands.cpp", "SELECT CompanyCode, Code FROM Debtors WHERE GroupOfCompanies = ?",
         "a repair command: the customers of a group of companies throughout the file, each renamed within its "
         "own company"},
        {"dbutility/core/DatabaseTables.cpp", "INSERT INTO {sqlName(schema, table)} SELECT * FROM",
         "Copy Data copies every row of every table of the file into a new file, whatever their company"},
        {"dbutility/core/ImportData.cpp", "INSERT INTO {sqlName(table)} (",
         "the import writes the outside file's records into the table the administrator opened; a CompanyCode "
         "comes from the file like any other mapped field"},
        {"app/purchasing/core/DutyRates.cpp", "FROM PurchaseOrders WHERE {where.text} GROUP BY DutyRate",
         "the purchase selection's condition (selectionCondition) starts with CompanyCode = ?, bound to the "
         "company of the selection"},
};

QSet<QString> lowerCase(const QSet<QString> &names)
{
    QSet<QString> out;
    for (const QString &n : names) out.insert(n.toLower());
    return out;
}

// The statements with a scoping problem that no entry exempts, one line each;
// usedEntries marks the entries that exempted something.
QStringList unexemptedProblems(const QList<SqlText> &texts, const QSet<QString> &companyTables,
                               std::vector<bool> *usedEntries = nullptr)
{
    QStringList out;
    for (const SqlText &t : texts) {
        const QStringList problems = companyScopeProblems(t.sql, companyTables);
        if (problems.isEmpty()) continue;
        bool exempt = false;
        for (size_t i = 0; i < std::size(kCompanyScopeAllowlist); ++i) {
            if (!covers(kCompanyScopeAllowlist[i], t)) continue;
            exempt = true;
            if (usedEntries) (*usedEntries)[i] = true;
        }
        if (!exempt) out << describe(t) + QStringLiteral("\n    ") + problems.join(QStringLiteral("\n    "));
    }
    return out;
}

class CompanyScopeTest : public TavTest {
protected:
    QSet<QString> templateCompanyTables()
    {
        const QString path = tempPath(QStringLiteral("template.db"));
        createCompanyDatabase(path);
        return lowerCase(companyTables(path));
    }
};

TEST_F(CompanyScopeTest, CompanyTablesAreReadFromTheTemplate)
{
    const QSet<QString> tables = templateCompanyTables();
    for (const char *t : {"debtors", "creditors", "users", "company setup", "crstrans tmp", "financialcalendar"})
        EXPECT_TRUE(tables.contains(QLatin1String(t))) << t;
    // Tables without a CompanyCode column are out of scope.
    for (const char *t : {"fixedassets", "costledgertrans", "sessions", "recordlocks"})
        EXPECT_FALSE(tables.contains(QLatin1String(t))) << t;
}

TEST_F(CompanyScopeTest, EveryStatementOnCompanyTablesIsScoped)
{
    const QSet<QString> tables = templateCompanyTables();
    const QList<SqlText> texts = extractTree(sourceDir(), {QStringLiteral("common"), QStringLiteral("app"),
                                                           QStringLiteral("config"), QStringLiteral("dbutility")});
    // The reader finds the program's SQL at all (a broken reader passes everything).
    ASSERT_GT(texts.size(), 40);

    std::vector<bool> used(std::size(kCompanyScopeAllowlist), false);
    const QStringList faults = unexemptedProblems(texts, tables, &used);
    EXPECT_TRUE(faults.isEmpty())
            << "statements without the company condition (add CompanyCode = ? bound to CurrentCompanyCode, or an "
               "allowlist entry with its reason):\n"
            << faults.join(u'\n').toStdString();
    for (size_t i = 0; i < used.size(); ++i)
        EXPECT_TRUE(used[i]) << "allowlist entry no longer matches a flagged statement; remove it: "
                             << kCompanyScopeAllowlist[i].file << ": " << kCompanyScopeAllowlist[i].fragment;
}

// The rule on single statements: true when the statement is flagged.
TEST_F(CompanyScopeTest, RuleOnExampleStatements)
{
    const QSet<QString> tables{QStringLiteral("debtors"), QStringLiteral("drstrans"), QStringLiteral("company setup"),
                               QStringLiteral("crstrans tmp")};
    struct Case {
        const char *sql;
        bool flagged;
    };
    const Case cases[] = {
            // writes
            {"DELETE FROM Debtors WHERE Code = ?", true},
            {"DELETE FROM Debtors WHERE CompanyCode = ? AND Code = ?", false},
            {"DELETE FROM [CrsTrans Tmp] WHERE [User] = ?", true},
            {"DELETE FROM [CrsTrans Tmp] WHERE [CompanyCode] = ? AND [User] = ?", false},
            {"DELETE FROM main.Debtors WHERE Code = ?", true},
            {"UPDATE Debtors SET CompanyCode = ? WHERE Code = ?", true}, // SET is no condition
            {"UPDATE Debtors SET Name = ? WHERE CompanyCode = ?1 AND Code = ?2", false},
            {"UPDATE Debtors SET Name = ? WHERE CompanyCode = '00' AND Code = ?", true}, // literal company
            {"INSERT INTO Debtors (Code, Name) VALUES (?, ?)", true},
            {"INSERT INTO Debtors (CompanyCode, Code, Name) VALUES (?, ?, ?)", false},
            {"INSERT INTO Debtors DEFAULT VALUES", true},
            {"INSERT INTO Debtors (CompanyCode, Code) SELECT CompanyCode, Code FROM DrsTrans WHERE Code = ?", true},
            {"INSERT INTO Debtors (CompanyCode, Code) SELECT CompanyCode, Code FROM DrsTrans WHERE CompanyCode = ?",
             false},
            {"DELETE FROM {table} WHERE DocKey = ?", true}, // table named at run time
            {"DELETE FROM {table} WHERE CompanyCode = ? AND DocKey = ?", false},
            {"UPDATE [Company Setup] SET X = ? WHERE CompanyCode = ? AND ID = "
             "(SELECT ID FROM [Company Setup] WHERE CompanyCode = ? LIMIT 1)",
             false},
            {"UPDATE [Company Setup] SET X = ? WHERE ID = (SELECT ID FROM [Company Setup] ORDER BY CompanyCode LIMIT "
             "1)",
             true},
            {"DELETE FROM FixedAssets WHERE SerialNumber = ?", false}, // no CompanyCode column
            // reads
            {"SELECT 1 FROM Debtors WHERE Code = ?", true},
            {"SELECT 1 FROM Debtors WHERE CompanyCode = ? AND Code = ?", false},
            {"SELECT * FROM Debtors ORDER BY Code", false}, // a browse list
            {"SELECT COUNT(*) FROM [Company Setup]", false},
            {"SELECT d.Code FROM Debtors d JOIN DrsTrans t ON t.Code = d.Code WHERE d.CompanyCode = ?", true},
            {"SELECT d.Code FROM Debtors AS d INNER JOIN DrsTrans AS t ON t.CompanyCode = d.CompanyCode AND t.Code = "
             "d.Code "
             "WHERE d.CompanyCode = ?",
             false},
            {"SELECT d.Code FROM Debtors d, DrsTrans t WHERE d.CompanyCode = ? AND t.Code = d.Code", true},
            {"SELECT d.Code FROM Debtors d JOIN Sessions s ON s.UserName = d.Code WHERE d.CompanyCode = ?", false},
            {"SELECT HostName FROM Sessions WHERE SessionId = ?", false},
            // not reads or writes
            {"PRAGMA [main].data_version", false},
            // report work tables
            {"CREATE TABLE rpt.Tmp AS SELECT * FROM Debtors WHERE Code > ?", true},
            {"CREATE TABLE rpt.Tmp AS SELECT * FROM Debtors WHERE CompanyCode = ? AND Code > ?", false},
            {"INSERT INTO rpt.Debtors (Code) SELECT Code FROM hist1.Debtors WHERE CompanyCode = ?", false},
            {"INSERT INTO rpt.Debtors (Code) SELECT Code FROM hist1.Debtors WHERE Code = ?", true},
    };
    for (const Case &c : cases) {
        const QStringList problems = companyScopeProblems(QString::fromUtf8(c.sql), tables);
        EXPECT_EQ(!problems.isEmpty(), c.flagged) << c.sql << "\n  " << problems.join(u'\n').toStdString();
    }
}

// A new unscoped statement in the program's sources fails the guard; the
// scoped form of the same statement passes.
TEST_F(CompanyScopeTest, NewUnscopedStatementFailsTheGuard)
{
    const QSet<QString> tables = templateCompanyTables();
    const QString unscoped =
            QStringLiteral("void removeDebtor(Database &db, const QString &code)\n"
                           "{\n"
                           "    // \"DELETE FROM Debtors\" in a comment is not SQL\n"
                           "    db.execute(QStringLiteral(\"DELETE FROM Debtors WHERE Code = ?\"), {code});\n"
                           "}\n");
    const QList<SqlText> found = extractSql(unscoped, QStringLiteral("app/Debtors.cpp"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].sql, QStringLiteral("DELETE FROM Debtors WHERE Code = ?"));
    EXPECT_EQ(found[0].line, 4);
    const QStringList faults = unexemptedProblems(found, tables);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("app/Debtors.cpp:4: DELETE FROM Debtors")))
            << faults[0].toStdString();

    const QString scoped = QStringLiteral(
            "db.execute(QStringLiteral(\"DELETE FROM Debtors \"\n"
            "                          \"WHERE CompanyCode = ? AND Code = ?\"), {state.CurrentCompanyCode, code});\n");
    EXPECT_TRUE(unexemptedProblems(extractSql(scoped, QStringLiteral("app/Debtors.cpp")), tables).isEmpty());

    // The same statement in an allowlisted file is still flagged: an entry
    // covers its own fragment only.
    EXPECT_EQ(unexemptedProblems(extractSql(unscoped, QStringLiteral("app/shell/forms/Sessions.cpp")), tables).size(),
              1);
}

} // namespace
