#include "bench_book.h"

#include "shell/core/PasswordHash.h"
#include "shell/core/UserLogin.h"

#include "db/transaction.h"
#include "schema/schema_builder.h"

#include <QDate>
#include <QTemporaryDir>

namespace bench {

namespace {

void fillSetUp(Database &db, int items)
{
    db.execute(
            QStringLiteral(
                    "INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, InvPrefix, "
                    "LastInvNo, "
                    "DefaultSalesAccount, DefaultDrsControl, DefaultCarriageIn, DefaultVatOutPut, DefaultTradeDisc, "
                    "EndOfFinPeriod) VALUES ('00', '000', 'Main', 'Bench Trading', 'INV', 0, '4000', '1100', '4500', "
                    "'2200', '4900', ?1), ('00', '001', 'North', 'Bench Trading', 'INV', 0, '4000', '1100', "
                    "'4500', '2200', '4900', ?1)"),
            {Variant(bookDate(12, 31))});
    for (int m = 1; m <= 12; ++m)
        db.execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, "
                                  "'00')"),
                   {m, Variant(bookDate(m, QDate(bookYear(), m, 1).daysInMonth()))});
    for (const char *code : {"1100", "2200", "4000", "4100", "4500", "4900"})
        db.execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', "
                                  "'000', ?, ?)"),
                   {QString::fromLatin1(code), QStringLiteral("Account %1").arg(QString::fromLatin1(code))});
    db.execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate) VALUES ('00', "
                              "'000', 'C1', 'Customer One', 14)"));
    db.execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ? - 1) "
                              "INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SellPrice, "
                              "SalesCode, QtyInStock) SELECT '00', '000', printf('ITEM%03d', i), printf('Item %d', i), "
                              "7.5, 12.5, CASE WHEN i % 2 = 1 THEN '4000' ELSE '4100' END, 1000000 FROM k"),
               {items});
    CreateFirstUser(db, QStringLiteral("00"));
    db.execute(QStringLiteral("UPDATE Users SET UserName = ?, PassWord = ? WHERE CompanyCode = '00'"),
               {QString::fromLatin1(kBookUser), PasswordHash::hash(QString::fromLatin1(kBookPassword))});
}

void fillLarge(Database &db)
{
    // Customers: C1 and 99,999 more, three in five in branch 000.
    db.execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                              "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate) "
                              "SELECT '00', CASE WHEN i % 5 < 3 THEN '000' ELSE '001' END, printf('C%06d', i), "
                              "printf('Customer %06d', (i * 7919) % ?), 14 FROM k"),
               {kBookCustomers, kBookCustomers});
    // C1's transactions: one per ~15 minutes over the book's year and the four
    // before it, periods -47..12.
    db.execute(QStringLiteral(
                       "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ?1) "
                       "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], [Type], Amount, "
                       "Period, AgeCurr) SELECT '00', '000', 'C1', date(?4, '+' || (i * 60 / ?2) || "
                       "' months', '+' || (i % 28) || ' days'), printf('R%06d', i), CASE WHEN i % 3 = 0 THEN 'CB' "
                       "ELSE 'IN' END, CASE WHEN i % 3 = 0 THEN -round(i % 997 * 1.37, 2) ELSE round(i % 991 * "
                       "1.13, 2) END, (i * 60 / ?3) - 47, CASE WHEN i % 3 = 0 THEN -round(i % 997 * 1.37, 2) ELSE "
                       "round(i % 991 * 1.13, 2) END FROM k"),
               {Variant(kBookAccountRows - 1), Variant(kBookAccountRows), Variant(kBookAccountRows),
                Variant(QStringLiteral("%1-01-01").arg(bookYear() - 4))});
    // 300,000 more customer transactions, 400,000 ledger rows, 200,000 issues, in the book's year.
    const QString yearStart = QStringLiteral("%1-01-01").arg(bookYear());
    db.execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 299999) "
                              "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], [Type], "
                              "Amount, Period) SELECT '00', CASE WHEN (i % 99999 + 2) % 5 < 3 THEN '000' ELSE '001' "
                              "END, printf('C%06d', i % 99999 + 2), date(?, '+' || (i % 360) || ' days'), "
                              "printf('O%06d', i), 'IN', 10, 1 + i % 12 FROM k"),
               {Variant(yearStart)});
    db.execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 399999) "
                              "INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], [Type], "
                              "Amount, Period) SELECT '00', '000', CASE i % 6 WHEN 0 THEN '1100' WHEN 1 THEN '2200' "
                              "WHEN 2 THEN '4000' WHEN 3 THEN '4100' WHEN 4 THEN '4500' ELSE '4900' END, "
                              "date(?, '+' || (i % 360) || ' days'), printf('L%06d', i), 'IN', "
                              "CASE WHEN i % 2 = 0 THEN 10 ELSE -10 END, 1 + i % 12 FROM k"),
               {Variant(yearStart)});
    db.execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 199999) "
                              "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, IssueType, "
                              "QtyIssued, Reference, [Date], Period) SELECT '00', '000', printf('ITEM%03d', i % ?), "
                              "printf('C%06d', i % 99999 + 2), 'IssueToDebtor', 1, printf('INV%d', i), "
                              "date(?, '+' || (i % 360) || ' days'), 1 + i % 12 FROM k"),
               {kBookItems, Variant(yearStart)});
}

Book makeBook(bool large)
{
    static QTemporaryDir dir; // the run's books, removed at its end
    Book b;
    b.path = dir.filePath(large ? QStringLiteral("large.db") : QStringLiteral("empty.db"));
    b.reportsPath = dir.filePath(large ? QStringLiteral("large-reports.db") : QStringLiteral("empty-reports.db"));
    createCompanyDatabase(b.path);
    createReportsDatabase(b.reportsPath);
    b.db = Database::open(b.path);
    b.db->execute(QStringLiteral("PRAGMA cache_size = -65536"));
    Transaction t(*b.db);
    fillSetUp(*b.db, large ? kBookItems : 2000);
    if (large) fillLarge(*b.db);
    t.commit();
    b.db->execute(QStringLiteral("ANALYZE"));
    return b;
}

} // namespace

int bookYear() { return QDate::currentDate().year(); }

vb::Date bookDate(int month, int day) { return vb::Date(QDate(bookYear(), month, day)); }

Book &largeBook()
{
    static Book b = makeBook(true);
    return b;
}

Book &emptyBook()
{
    static Book b = makeBook(false);
    return b;
}

QString bookItemCode(int i) { return QStringLiteral("ITEM%1").arg(i, 3, 10, QLatin1Char('0')); }

} // namespace bench
