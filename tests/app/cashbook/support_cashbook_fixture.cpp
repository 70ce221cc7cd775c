#include "cashbook/cashbook_fixture.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"
#include "ui/testing/close_forms.h"

#include "db/workspace.h"

#include "db/statement.h"
#include "schema/schema_builder.h"
#include "test_values.h"

#include <QDate>
#include <QDir>

namespace cashbook {

Currency cur(const char *text) { return tavtest::cur(text); }

vb::Date period3Date() { return vb::Date(2024, 3, 15); }
vb::Date periodM2Date() { return vb::Date(2023, 10, 15); }

namespace {

void seed(Database &db)
{
    for (const char *b : {"000", "001"}) {
        const QString branch = QString::fromLatin1(b);
        db.execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                                  "EndOfFinPeriod, DefaultDrsControl, DefaultCrsControl, DefaultBankAccount, "
                                  "DefaultDrsSettlement, DefaultCrsSettlement, DefaultVatOutPut, DefaultVatInPut, "
                                  "LastJournalNo, AutoIncrJournalRef) VALUES ('00', ?, ?, 'Tavora Trading', ?, "
                                  "'1100', '2100', '8400', '4600', '4610', '2200', '2210', 12, 1)"),
                   {branch, branch == QLatin1String("000") ? QStringLiteral("Main Branch") : QStringLiteral("North"),
                    Variant(vb::Date(2024, 12, 31))});
        const struct {
            const char *code, *name, *type, *costLedger;
        } accounts[] = {{"1100", "Debtors Control", "", ""},     {"2100", "Creditors Control", "", ""},
                        {"2200", "VAT Output", "", ""},          {"2210", "VAT Input", "", ""},
                        {"4000", "Sales", "", ""},               {"4600", "Discount Allowed", "", ""},
                        {"4610", "Discount Received", "", ""},   {"5000", "Expenses", "", ""},
                        {"5100", "Job Costs", "", "CL1"},        {"8400", "Bank", "Bank", ""}};
        for (const auto &a : accounts)
            db.execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, [Type], "
                                      "CostLedgerCode) VALUES ('00', ?, ?, ?, ?, ?)"),
                       {branch, QString::fromLatin1(a.code), QString::fromLatin1(a.name), QString::fromLatin1(a.type),
                        QString::fromLatin1(a.costLedger)});
    }
    // The cost ledger's sub-accounts of CL1 and its contracts, which an analysis must name.
    db.execute(QStringLiteral("INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode, LedgName) VALUES "
                              "('CL1', 'LAB', 'Labour'), ('CL1', 'MAT', 'Material')"));
    db.execute(QStringLiteral("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('JOB1', "
                              "'Job one'), ('JOB2', 'Job two')"));
    db.execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate, BalCurr) "
                              "VALUES ('00', '000', 'C1', 'First Customer', 14, 100)"));
    db.execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate) "
                              "VALUES ('00', '001', 'C2', 'North Customer', 14)"));
    db.execute(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, VATRate, BalCurr) "
                              "VALUES ('00', '000', 'S1', 'First Supplier', 14, -200)"));
    db.execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], "
                              "Amount, AgeCurr, Period, PeriodCleared) VALUES ('00', '000', 'C1', 'INV100', ?, "
                              "'IN', 100, 100, 2, 100)"),
               {Variant(vb::Date(2024, 2, 10))});
    db.execute(QStringLiteral("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], "
                              "Amount, AgeCurr, Period, PeriodCleared) VALUES ('00', '000', 'S1', 'SI200', ?, "
                              "'CI', -200, -200, 2, 100)"),
               {Variant(vb::Date(2024, 2, 12))});
}

} // namespace

std::shared_ptr<Database> createCompany(const QString &folder)
{
    const QDir dir(folder);
    createCompanyDatabase(dir.filePath(QStringLiteral("company.db")));
    createHistoryDatabase(dir.filePath(QStringLiteral("hist1.db")));
    {
        auto hist = Database::open(dir.filePath(QStringLiteral("hist1.db")));
        tavtest::fillCalendarYear(*hist, 2023);
    }
    {
        auto db = Database::open(dir.filePath(QStringLiteral("company.db")));
        tavtest::fillCalendarYear(*db, 2024);
        seed(*db);
    }
    return openCompany(folder);
}

std::shared_ptr<Database> openCompany(const QString &folder)
{
    const QDir dir(folder);
    auto db = Database::open(dir.filePath(QStringLiteral("company.db")));
    db->attach(dir.filePath(QStringLiteral("hist1.db")), History1Schema, AttachMode::ReadOnly);
    return db;
}

QString dumpAll(Database &db)
{
    QStringList tables;
    {
        Statement s(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                       "'sqlite_%' ORDER BY name"));
        while (s.step()) tables << s.readText(0);
    }
    QStringList out;
    for (const QString &t : tables) {
        Statement s(db, QStringLiteral("SELECT * FROM [%1] ORDER BY 1").arg(t));
        while (s.step()) {
            QStringList cells;
            for (int c = 0; c < s.columnCount(); ++c) cells << (s.isNull(c) ? QStringLiteral("null") : s.readText(c));
            out << t + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

CashBookLine line(const QString &ledger, const char *amount, const QString &sub, const QString &reference,
                  const QString &branch)
{
    CashBookLine l;
    l.ledgerCode = ledger;
    l.subAccount = sub;
    l.reference = reference;
    l.date = period3Date();
    l.description = QStringLiteral("Line ") + ledger;
    l.branch = branch;
    l.amount = cur(amount);
    if (!sub.isEmpty()) l.buckets[0] = l.amount;
    return l;
}

AllocationResult wholeAllocation(std::int64_t transactionId, const Currency &amount, bool cleared)
{
    AllocationResult a;
    a.buckets[0] = amount;
    a.rows.push_back({transactionId, amount});
    a.markAllCleared = cleared;
    a.period = 3;
    return a;
}

} // namespace cashbook

void CashBookTest::SetUp()
{
    TavTest::SetUp();
    db = cashbook::createCompany(tempDir());
    books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));
}

void CashBookTest::TearDown()
{
    books.reset();
    db.reset();
    TavTest::TearDown();
}

void CashBookProgramTest::SetUp()
{
    CashBookTest::SetUp();
    db.reset();
    OpenDatabases::openPrimary(tempPath(QStringLiteral("company.db")));
    db = PrimaryDBPtr();
    books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));
    programState().CurrentCompanyCode = QStringLiteral("00");
    programState().CurrentUserName = QStringLiteral("CLERK");
    programState().UserRights = allRightsString();
}

void CashBookProgramTest::TearDown()
{
    tavtest::deleteLoadedForms();
    db.reset();
    OpenDatabases::closeAll();
    MainWorkspace().closeAll();
    programState().reset();
    CashBookTest::TearDown();
}

QString CashBookTest::row(const QString &sql, const Binds &binds)
{
    Statement s(*db, sql);
    s.bindAll(binds);
    if (!s.step()) return QStringLiteral("(no row)");
    QStringList parts;
    for (int c = 0; c < s.columnCount(); ++c) parts << (s.isNull(c) ? QStringLiteral("null") : s.value(c).toText());
    return parts.join(QLatin1Char('|'));
}

void CashBookTest::setOption(const char *field, const Variant &value, const QString &branch)
{
    db->execute(QStringLiteral("UPDATE [Company Setup] SET [%1] = ? WHERE CompanyCode = '00' AND BranchCode = ?")
                        .arg(QLatin1String(field)),
                {value, branch});
}

std::int64_t CashBookTest::invoiceId()
{
    return scalar(QStringLiteral("SELECT ID FROM DrsTrans WHERE [Transaction] = 'INV100'")).toLongLong();
}

std::int64_t CashBookTest::supplierInvoiceId()
{
    return scalar(QStringLiteral("SELECT ID FROM CrsTrans WHERE [Transaction] = 'SI200'")).toLongLong();
}

CashBookPostResult CashBookTest::post(const CashBookEntry &entry, int period, bool systemReference)
{
    CashBookPostRequest r;
    r.company = QStringLiteral("00");
    r.user = QStringLiteral("CLERK");
    r.period = period;
    r.systemReference = systemReference;
    return postCashBookEntry(*db, entry, r);
}

void CashBookTest::expectBooks() { EXPECT_TRUE(booksHold(*db, *books)); }
