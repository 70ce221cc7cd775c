// checkBooks on small hand-made books: the postings below write their rows and
// move their columns by hand as a sound posting does; each broken case then
// spoils one thing and names the faults checkBooks must report, no more.

#include "check_books.h"
#include "tav_test.h"

#include "db/database.h"
#include "schema/schema_builder.h"
#include "value/currency.h"

#include <array>
#include <functional>

namespace {

const QString Company = QStringLiteral("01");
const QString Branch = QStringLiteral("000");

using Buckets = std::array<double, 5>;

class CheckBooksTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        freshBooks();
    }
    // A new company database with the seeded books.
    void freshBooks()
    {
        m_db.reset();
        const QString path = tempPath(QStringLiteral("company%1.db").arg(++m_books));
        createCompanyDatabase(path);
        m_db = Database::open(path);
        seed();
    }
    void TearDown() override
    {
        m_db.reset();
        TavTest::TearDown();
    }

    Database &db() { return *m_db; }

    void exec(const QString &sql, const Binds &binds = {}) { db().execute(sql, binds); }

    // Adds amount to a money column of the company's row of a master table.
    void addMoney(const QString &table, const QString &code, const QString &column, double amount)
    {
        exec(QStringLiteral("UPDATE [%1] SET [%2] = money_add([%2], ?) WHERE [CompanyCode] = ? AND [BranchCode] = ? "
                            "AND [Code] = ?")
                     .arg(table, column),
             {Currency::fromDouble(amount), Company, Branch, code});
    }
    void addQuantity(const QString &code, const QString &column, double qty)
    {
        exec(QStringLiteral("UPDATE [StockMast] SET [%1] = [%1] + ? WHERE [CompanyCode] = ? AND [BranchCode] = ? "
                            "AND [Code] = ?")
                     .arg(column),
             {qty, Company, Branch, code});
    }

    static QString periodColumn(const QString &word, int period)
    {
        if (period >= 1 && period <= 12) return word + QString::number(period);
        if (period >= -11 && period <= 0) return QStringLiteral("Year1") + word + QString::number(period + 12);
        return {};
    }

    // One ledger row and its account's columns: the period's column in the
    // current year; Actual0 and the previous-year column before (Actual0 only
    // for a year-end entry or further back).
    void ledger(const QString &type, const QString &ref, int period, const QString &account, double amount)
    {
        exec(QStringLiteral("INSERT INTO [LedTrans] ([CompanyCode], [BranchCode], [Code], [Transaction], [Type], "
                            "[Amount], [Period]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {Company, Branch, account, ref, type, Currency::fromDouble(amount), period});
        if (period >= 1) {
            addMoney(QStringLiteral("GeneralLedger"), account, periodColumn(QStringLiteral("Actual"), period), amount);
            return;
        }
        addMoney(QStringLiteral("GeneralLedger"), account, QStringLiteral("Actual0"), amount);
        if (type != QLatin1String("YE") && period >= -11)
            addMoney(QStringLiteral("GeneralLedger"), account, periodColumn(QStringLiteral("Actual"), period), amount);
    }

    // One customer or supplier row: the balance buckets by its buckets, the
    // period column by its amount when `statistics`.
    void account(const QString &table, const QString &transTable, const QString &type, const QString &ref, int period,
                 const QString &code, double amount, const Buckets &buckets, bool statistics)
    {
        exec(QStringLiteral("INSERT INTO [%1] ([CompanyCode], [BranchCode], [Code], [Transaction], [Type], [Amount], "
                            "[Period], [AgeCurr], [Age30Days], [Age60Days], [Age90Days], [Age120Days]) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(transTable),
             {Company, Branch, code, ref, type, Currency::fromDouble(amount), period, buckets[0], buckets[1],
              buckets[2], buckets[3], buckets[4]});
        static const QStringList balances = {QStringLiteral("BalCurr"), QStringLiteral("Bal30Days"),
                                             QStringLiteral("Bal60Days"), QStringLiteral("Bal90Days"),
                                             QStringLiteral("Bal120Days")};
        for (int i = 0; i < 5; ++i)
            if (buckets[size_t(i)] != 0.0) addMoney(table, code, balances[i], buckets[size_t(i)]);
        const QString column = periodColumn(QStringLiteral("Actual"), period);
        if (statistics && !column.isEmpty()) addMoney(table, code, column, amount);
    }
    void customer(const QString &type, const QString &ref, int period, double amount, const Buckets &buckets)
    {
        account(QStringLiteral("Debtors"), QStringLiteral("DrsTrans"), type, ref, period, QStringLiteral("C001"),
                amount, buckets, type == QLatin1String("IN") || type == QLatin1String("CN"));
    }
    void supplier(const QString &type, const QString &ref, int period, double amount, const Buckets &buckets)
    {
        account(QStringLiteral("Creditors"), QStringLiteral("CrsTrans"), type, ref, period, QStringLiteral("S001"),
                amount, buckets,
                QStringList{QStringLiteral("CI"), QStringLiteral("CC"), QStringLiteral("PO"), QStringLiteral("JN")}
                        .contains(type));
    }

    // A stock movement: issued (sales) or received (purchases).
    void stock(bool issue, int period, double qty)
    {
        const QString table = issue ? QStringLiteral("Issues") : QStringLiteral("Receipts");
        const QString qtyColumn = issue ? QStringLiteral("QtyIssued") : QStringLiteral("QtyReceived");
        exec(QStringLiteral("INSERT INTO [%1] ([CompanyCode], [BranchCode], [StockCode], [%2], [Period]) "
                            "VALUES (?, ?, ?, ?, ?)")
                     .arg(table, qtyColumn),
             {Company, Branch, QStringLiteral("ST1"), qty, period});
        addQuantity(QStringLiteral("ST1"), QStringLiteral("QtyInStock"), issue ? -qty : qty);
        const QString column = periodColumn(issue ? QStringLiteral("Sales") : QStringLiteral("Purch"), period);
        if (!column.isEmpty()) addQuantity(QStringLiteral("ST1"), column, qty);
    }

    // The documents.
    void invoice(const QString &ref, int period)
    {
        customer(QStringLiteral("IN"), ref, period, 115, {115, 0, 0, 0, 0});
        ledger(QStringLiteral("IN"), ref, period, QStringLiteral("8000"), 115);
        ledger(QStringLiteral("IN"), ref, period, QStringLiteral("3000"), -15);
        ledger(QStringLiteral("IN"), ref, period, QStringLiteral("1000"), -100);
        stock(true, period, 2);
    }
    void supplierInvoice(const QString &ref, int period)
    {
        supplier(QStringLiteral("CI"), ref, period, -230, {-230, 0, 0, 0, 0});
        ledger(QStringLiteral("CI"), ref, period, QStringLiteral("9000"), -230);
        ledger(QStringLiteral("CI"), ref, period, QStringLiteral("2000"), 200);
        ledger(QStringLiteral("CI"), ref, period, QStringLiteral("3000"), 30);
        stock(false, period, 5);
    }
    // A cash book batch: two receipts with their own references, one bank line.
    void receipts(int period)
    {
        ledger(QStringLiteral("CB"), QStringLiteral("BANK"), period, QStringLiteral("6000"), 115);
        ledger(QStringLiteral("CB"), QStringLiteral("R1"), period, QStringLiteral("8000"), -100);
        ledger(QStringLiteral("CB"), QStringLiteral("R2"), period, QStringLiteral("8000"), -15);
        customer(QStringLiteral("CB"), QStringLiteral("R1"), period, -100, {-100, 0, 0, 0, 0});
        customer(QStringLiteral("CB"), QStringLiteral("R2"), period, -15, {0, -15, 0, 0, 0});
    }
    // A journal on the creditors control account: it moves the supplier's
    // purchases column by its signed amount, as an invoice does.
    void supplierJournal(int period)
    {
        supplier(QStringLiteral("JN"), QStringLiteral("J1"), period, -10, {-10, 0, 0, 0, 0});
        ledger(QStringLiteral("JN"), QStringLiteral("J1"), period, QStringLiteral("9000"), -10);
        ledger(QStringLiteral("JN"), QStringLiteral("J2"), period, QStringLiteral("2000"), 10);
    }
    // A cost-ledger row: the job costing of a ledger account's entry.
    void costLedger(const QString &type, const QString &ref, int period, const QString &account, double amount)
    {
        exec(QStringLiteral("INSERT INTO [CostLedgerTrans] ([BranchCode], [LedgCode], [CostLedgCode], [CostCentre], "
                            "[CostLedgCategoryCode], [Amount], [TransactionRef], [Type], [Period]) VALUES (?, ?, "
                            "'CL1', 'JOB1', 'LAB', ?, ?, ?, ?)"),
             {Branch, account, Currency::fromDouble(amount), ref, type, period});
    }
    // A non-stock purchase whose line on the job-costed account 5000 is
    // spread over two jobs in the cost ledger.
    void costedPurchase(const QString &ref, int period)
    {
        supplier(QStringLiteral("CI"), ref, period, -115, {-115, 0, 0, 0, 0});
        ledger(QStringLiteral("CI"), ref, period, QStringLiteral("9000"), -115);
        ledger(QStringLiteral("CI"), ref, period, QStringLiteral("3000"), 15);
        ledger(QStringLiteral("CI"), ref, period, QStringLiteral("5000"), 100);
        costLedger(QStringLiteral("CI"), ref, period, QStringLiteral("5000"), 60);
        costLedger(QStringLiteral("CI"), ref, period, QStringLiteral("5000"), 40);
    }
    void yearEnd()
    {
        ledger(QStringLiteral("YE"), QStringLiteral("Year End"), 0, QStringLiteral("1000"), 100);
        ledger(QStringLiteral("YE"), QStringLiteral("Year End"), 0, QStringLiteral("4000"), -100);
    }

    // Company 01, branch 000, with its accounts and a document of period 1
    // already posted; company 02 holds books that do not balance at all.
    void seed()
    {
        exec(QStringLiteral("INSERT INTO [Company Setup] ([CompanyCode], [BranchCode], [DefaultDrsControl], "
                            "[DefaultCrsControl]) VALUES (?, ?, '8000', '9000')"),
             {Company, Branch});
        for (const char *code : {"1000", "2000", "3000", "4000", "6000", "8000", "9000"})
            exec(QStringLiteral("INSERT INTO [GeneralLedger] ([CompanyCode], [BranchCode], [Code]) VALUES (?, ?, ?)"),
                 {Company, Branch, code});
        // 5000 is job-costed: its entries are spread over the cost ledger.
        exec(QStringLiteral("INSERT INTO [GeneralLedger] ([CompanyCode], [BranchCode], [Code], [CostLedgerCode]) "
                            "VALUES (?, ?, '5000', 'CL1')"),
             {Company, Branch});
        exec(QStringLiteral("INSERT INTO [Debtors] ([CompanyCode], [BranchCode], [Code]) VALUES (?, ?, 'C001')"),
             {Company, Branch});
        exec(QStringLiteral("INSERT INTO [Creditors] ([CompanyCode], [BranchCode], [Code]) VALUES (?, ?, 'S001')"),
             {Company, Branch});
        exec(QStringLiteral("INSERT INTO [StockMast] ([CompanyCode], [BranchCode], [Code], [QtyInStock]) "
                            "VALUES (?, ?, 'ST1', 10)"),
             {Company, Branch});
        invoice(QStringLiteral("100"), 1);

        exec(QStringLiteral("INSERT INTO [GeneralLedger] ([CompanyCode], [BranchCode], [Code], [Actual3]) "
                            "VALUES ('02', '000', '1000', 5)"));
        exec(QStringLiteral("INSERT INTO [LedTrans] ([CompanyCode], [BranchCode], [Code], [Transaction], [Type], "
                            "[Amount], [Period]) VALUES ('02', '000', '1000', '105', 'IN', 7, 3)"));
        exec(QStringLiteral("INSERT INTO [Debtors] ([CompanyCode], [BranchCode], [Code], [BalCurr]) "
                            "VALUES ('02', '000', 'C001', 3)"));
        exec(QStringLiteral("INSERT INTO [DrsTrans] ([CompanyCode], [BranchCode], [Code], [Type], [Amount], [Period]) "
                            "VALUES ('02', '000', 'C001', 'IN', 9, 3)"));
    }

    QStringList faultsAfter(const std::function<void()> &postings)
    {
        const BooksSnapshot before = BooksSnapshot::take(db(), Company);
        postings();
        QStringList out;
        for (const BooksFault &f : checkBooks(db(), before).faults) out << f.toString();
        return out;
    }

    std::shared_ptr<Database> m_db;
    int m_books = 0;
};

TEST_F(CheckBooksTest, BalancedBooksHoldInEveryPeriodAndKindOfPosting)
{
    const BooksSnapshot before = BooksSnapshot::take(db(), Company);
    invoice(QStringLiteral("105"), 3);
    invoice(QStringLiteral("106"), -2);
    invoice(QStringLiteral("107"), -13); // two years back: only Actual0 of the ledger moves
    supplierInvoice(QStringLiteral("77"), 3);
    supplierInvoice(QStringLiteral("78"), -2);
    receipts(3);
    supplierJournal(3);
    yearEnd();
    costedPurchase(QStringLiteral("N1"), 3);
    costLedger(QStringLiteral("CL"), QStringLiteral("ADJ1"), 3, QStringLiteral("5000"), 25); // the cost ledger's own
    EXPECT_TRUE(booksHold(db(), before));
}

TEST_F(CheckBooksTest, NothingPostedIsNoFault)
{
    EXPECT_TRUE(faultsAfter([] {}).isEmpty());
}

// Each case: a sound posting, then one thing spoiled; the faults expected.
TEST_F(CheckBooksTest, FindsEachPlantedFaultAndNothingElse)
{
    struct Case {
        const char *what;
        std::function<void()> postAndSpoil;
        QStringList faults;
    };
    auto money = [this](const char *table, const char *code, const char *column, double amount) {
        addMoney(QString::fromLatin1(table), QString::fromLatin1(code), QString::fromLatin1(column), amount);
    };
    const Case cases[] = {
            {"an invoice whose ledger rows are out by a cent",
             [&] {
                 invoice(QStringLiteral("105"), 3);
                 ledger(QStringLiteral("IN"), QStringLiteral("105"), 3, QStringLiteral("1000"), 0.01);
             },
             {QStringLiteral("document: document IN 105, Amount: expected 0, found 0.01")}},
            {"a ledger period column the posting missed",
             [&] {
                 invoice(QStringLiteral("105"), 3);
                 money("GeneralLedger", "1000", "Actual3", 100);
             },
             {QStringLiteral("ledger: GeneralLedger 000/1000, Actual3: expected -100, found 0")}},
            {"a previous-year entry without its previous-year column",
             [&] {
                 invoice(QStringLiteral("106"), -2);
                 money("GeneralLedger", "1000", "Year1Actual10", 100);
             },
             {QStringLiteral("ledger: GeneralLedger 000/1000, Year1Actual10: expected -100, found 0")}},
            {"a previous-year entry without the balance brought forward",
             [&] {
                 invoice(QStringLiteral("106"), -2);
                 money("GeneralLedger", "3000", "Actual0", 15);
             },
             {QStringLiteral("ledger: GeneralLedger 000/3000, Actual0: expected -15, found 0")}},
            {"a year-end entry in the previous-year columns",
             [&] {
                 yearEnd();
                 money("GeneralLedger", "4000", "Year1Actual12", -100);
             },
             {QStringLiteral("ledger: GeneralLedger 000/4000, Year1Actual12: expected 0, found -100")}},
            {"a ledger row on an account that does not exist",
             [&] {
                 exec(QStringLiteral("INSERT INTO [LedTrans] ([CompanyCode], [BranchCode], [Code], [Transaction], "
                                     "[Type], [Amount], [Period]) VALUES ('01', '000', '7777', '108', 'IN', 5, 3)"));
                 ledger(QStringLiteral("IN"), QStringLiteral("108"), 3, QStringLiteral("1000"), -5);
             },
             {QStringLiteral("ledger: GeneralLedger 000/7777: expected a row, found none")}},
            {"an invoice that missed the customer's period column",
             [&] {
                 invoice(QStringLiteral("105"), 3);
                 money("Debtors", "C001", "Actual3", -115);
             },
             {QStringLiteral("customer: Debtors 000/C001, Actual3: expected a move of 115, found 0")}},
            {"a previous-year invoice in the current year's column",
             [&] {
                 invoice(QStringLiteral("106"), -2);
                 money("Debtors", "C001", "Year1Actual10", -115);
                 money("Debtors", "C001", "Actual10", 115);
             },
             {QStringLiteral("customer: Debtors 000/C001, Actual10: expected a move of 0, found 115"),
              QStringLiteral("customer: Debtors 000/C001, Year1Actual10: expected a move of 115, found 0")}},
            {"a receipt in a customer's statistics",
             [&] {
                 receipts(3);
                 money("Debtors", "C001", "Actual3", -115);
             },
             {QStringLiteral("customer: Debtors 000/C001, Actual3: expected a move of 0, found -115")}},
            {"an invoice in the wrong balance bucket",
             [&] {
                 invoice(QStringLiteral("105"), 3);
                 money("Debtors", "C001", "BalCurr", -115);
                 money("Debtors", "C001", "Bal30Days", 115);
             },
             {QStringLiteral("customer: Debtors 000/C001, BalCurr: expected a move of 115, found 0"),
              QStringLiteral("customer: Debtors 000/C001, Bal30Days: expected a move of 0, found 115")}},
            {"an invoice that left the customer's balance and so its control account apart",
             [&] {
                 invoice(QStringLiteral("105"), 3);
                 money("Debtors", "C001", "BalCurr", -115);
             },
             {QStringLiteral("customer: Debtors 000/C001, BalCurr: expected a move of 115, found 0"),
              QStringLiteral("customer: Debtors 000/C001, balance: expected a move of 115, found 0"),
              QStringLiteral("control: GeneralLedger 000/8000, balance (DefaultDrsControl): expected a move of 0, "
                             "found 115")}},
            {"a supplier invoice that missed the supplier's period column",
             [&] {
                 supplierInvoice(QStringLiteral("77"), 3);
                 money("Creditors", "S001", "Actual3", 230);
             },
             {QStringLiteral("supplier: Creditors 000/S001, Actual3: expected a move of -230, found 0")}},
            {"a supplier's previous-year purchases",
             [&] {
                 supplierInvoice(QStringLiteral("78"), -2);
                 money("Creditors", "S001", "Year1Actual10", 30);
             },
             {QStringLiteral("supplier: Creditors 000/S001, Year1Actual10: expected a move of -230, found -200")}},
            {"a supplier journal that missed the supplier's period column",
             [&] {
                 supplierJournal(3);
                 money("Creditors", "S001", "Actual3", 10);
             },
             {QStringLiteral("supplier: Creditors 000/S001, Actual3: expected a move of -10, found 0")}},
            {"an issue that left the quantity in stock",
             [&] {
                 invoice(QStringLiteral("105"), 3);
                 addQuantity(QStringLiteral("ST1"), QStringLiteral("QtyInStock"), 2);
             },
             {QStringLiteral("stock: StockMast 000/ST1, QtyInStock: expected a move of -2, found 0")}},
            {"an issue that raised the quantity in stock instead of lowering it",
             [&] {
                 invoice(QStringLiteral("105"), 3);
                 addQuantity(QStringLiteral("ST1"), QStringLiteral("QtyInStock"), 4);
             },
             {QStringLiteral("stock: StockMast 000/ST1, QtyInStock: expected a move of -2, found 2")}},
            {"a previous-year issue without its sales figure",
             [&] {
                 invoice(QStringLiteral("106"), -2);
                 addQuantity(QStringLiteral("ST1"), QStringLiteral("Year1Sales10"), -2);
             },
             {QStringLiteral("stock: StockMast 000/ST1, Year1Sales10: expected a move of 2, found 0")}},
            {"a receipt without its purchases figure",
             [&] {
                 supplierInvoice(QStringLiteral("77"), 3);
                 addQuantity(QStringLiteral("ST1"), QStringLiteral("Purch3"), -5);
             },
             {QStringLiteral("stock: StockMast 000/ST1, Purch3: expected a move of 5, found 0")}},
            {"a debtors control entry without a customer",
             [&] {
                 ledger(QStringLiteral("IN"), QStringLiteral("109"), 3, QStringLiteral("8000"), 50);
                 ledger(QStringLiteral("IN"), QStringLiteral("109"), 3, QStringLiteral("1000"), -50);
             },
             {QStringLiteral("control: GeneralLedger 000/8000, balance (DefaultDrsControl): expected a move of 0, "
                             "found 50")}},
            {"a supplier credit note posted to the debtors control account",
             [&] {
                 supplier(QStringLiteral("CC"), QStringLiteral("C9"), 3, 50, {50, 0, 0, 0, 0});
                 ledger(QStringLiteral("CC"), QStringLiteral("C9"), 3, QStringLiteral("8000"), 50);
                 ledger(QStringLiteral("CC"), QStringLiteral("C9"), 3, QStringLiteral("2000"), -50);
             },
             {QStringLiteral("control: GeneralLedger 000/8000, balance (DefaultDrsControl): expected a move of 0, "
                             "found 50"),
              QStringLiteral("control: GeneralLedger 000/9000, balance (DefaultCrsControl): expected a move of 50, "
                             "found 0")}},
            {"a job-costed line whose cost ledger got less than the ledger",
             [&] {
                 costedPurchase(QStringLiteral("N1"), 3);
                 costLedger(QStringLiteral("CI"), QStringLiteral("N1"), 3, QStringLiteral("5000"), -20);
             },
             {QStringLiteral("costledger: document CI N1, GeneralLedger 000/5000, Amount: expected 100, found 80")}},
            {"a job-costed line posted to the ledger alone",
             [&] {
                 ledger(QStringLiteral("JN"), QStringLiteral("J5"), 3, QStringLiteral("5000"), 50);
                 ledger(QStringLiteral("JN"), QStringLiteral("J5"), 3, QStringLiteral("4000"), -50);
             },
             {QStringLiteral("costledger: document JN J5, GeneralLedger 000/5000, Amount: expected 50, found 0")}},
            {"job costing of an entry the ledger never got",
             [&] { costLedger(QStringLiteral("CB"), QStringLiteral("P7"), 3, QStringLiteral("5000"), 30); },
             {QStringLiteral("costledger: document CB P7, GeneralLedger 000/5000, Amount: expected 0, found 30")}},
            {"job costing under another document's reference",
             [&] {
                 costedPurchase(QStringLiteral("N1"), 3);
                 exec(QStringLiteral("UPDATE [CostLedgerTrans] SET [TransactionRef] = 'N2'"));
             },
             {QStringLiteral("costledger: document CI N1, GeneralLedger 000/5000, Amount: expected 100, found 0"),
              QStringLiteral("costledger: document CI N2, GeneralLedger 000/5000, Amount: expected 0, found 100")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshBooks(); // each case on books of its own
        EXPECT_EQ(faultsAfter(c.postAndSpoil), c.faults);
    }
}

} // namespace
