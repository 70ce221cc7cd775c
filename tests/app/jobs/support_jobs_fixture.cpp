#include "jobs/jobs_fixture.h"

#include "db/statement.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"
#include "schema/schema_builder.h"
#include "value/vbdate.h"

#include <QDate>
#include <QDir>
#include <QStringList>

void JobsTest::SetUp()
{
    TavTest::SetUp();
    const QString path = QDir(tempDir()).filePath(QStringLiteral("company.db"));
    createCompanyDatabase(path);
    db = Database::open(path);
    for (int m = 1; m <= 12; ++m) {
        const QDate first(2024, m, 1);
        exec(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')"),
             {m, Variant(vb::Date(QDate(2024, m, first.daysInMonth())))});
    }
    exec(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                        "EndOfFinPeriod, QuotePrefix, LastQuoteNo, LastSupplierQuoteNo) VALUES ('00', '000', 'Main', "
                        "'Tavora Trading', ?, 'Q', 200, 5)"),
         {Variant(vb::Date(2024, 12, 31))});
    exec(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                        "EndOfFinPeriod) VALUES ('00', '001', 'North', 'Tavora Trading', ?)"),
         {Variant(vb::Date(2024, 12, 31))});
    exec(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, ContactPerson1, Telephone) "
                        "VALUES ('00', '000', 'C1', 'First Customer', 'Ann', '555')"));
    exec(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '001', 'C7', "
                        "'North Customer')"));
    exec(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, ContactPerson1) VALUES "
                        "('00', '000', 'S1', 'First Supplier', 'Bob')"));
    exec(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, CostLedgerCode) VALUES "
                        "('00', '000', '5100', 'Job Costs', 'CL1'), ('00', '000', '5000', 'Expenses', '')"));
    exec(QStringLiteral("INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode, LedgName) VALUES ('CL1', "
                        "'S1', 'Labour'), ('CL1', 'S2', 'Parts')"));
    exec(QStringLiteral("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('C1', 'One'), ('C2', "
                        "'Two')"));
    exec(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('01', '000', "
                        "'50', 'X')"));
}

QString JobsTest::rows(const QString &sql, const QString &rowSeparator)
{
    QStringList out;
    Statement st(*db, sql);
    while (st.step()) {
        QStringList row;
        for (int c = 0; c < st.columnCount(); ++c) row << st.value(c).toText();
        out << row.join(QLatin1Char('|'));
    }
    return out.join(rowSeparator);
}

void JobsTest::openAsPrimary()
{
    db.reset();
    OpenDatabases::openPrimary(tempPath(QStringLiteral("company.db")));
    db = PrimaryDBPtr();
    programState().CurrentCompanyCode = QStringLiteral("00");
    programState().CurrentUserName = QStringLiteral("CLERK");
    programState().UserRights = allRightsString();
}

void JobsTest::TearDown()
{
    db.reset();
    TavTest::TearDown();
}

void JobsTest::addCard(const QString &number, const QString &branch, const QString &customer)
{
    exec(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date], Details2, "
                        "StockCode, Quantity, AuditTrail, AppointmentID, RemoteTableID) VALUES ('00', ?, ?, ?, ?, "
                        "'Service', 'UNIT1', 3, 77, 9, 4)"),
         {branch, number, customer, Variant(vb::Date(2024, 3, 1))});
}

void JobsTest::addLine(const QString &number, const QString &description, double quantity, double cost, double sell)
{
    exec(QStringLiteral("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, Quantity, Cost, "
                        "SellPrice, UsedYesNo, Invoiced, StockLinked, Brand) VALUES ('00', '000', ?, ?, ?, ?, ?, 1, 1, "
                        "1, 'ACME')"),
         {number, description, quantity, cost, sell});
}

QString JobsTest::dumpAll()
{
    QStringList tables;
    {
        Statement s(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                        "'sqlite_%' ORDER BY name"));
        while (s.step()) tables << s.readText(0);
    }
    QStringList out;
    for (const QString &t : tables) {
        Statement s(*db, QStringLiteral("SELECT * FROM [%1] ORDER BY 1").arg(t));
        while (s.step()) {
            QStringList cells;
            for (int c = 0; c < s.columnCount(); ++c) cells << (s.isNull(c) ? QStringLiteral("null") : s.readText(c));
            out << t + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}
