// Stock recalculation: the statistics columns rebuilt from the landed postings
// change nothing; quantities and average costs replayed from the opening values.

#include "stock/movement_fixture.h"

#include "period_end/core/Recalculation.h"

#include "stock/core/MovementPoster.h"

#include <sqlite3.h>

#include <optional>

namespace {

const vb::Date kPeriod3(2024, 3, 15);
const vb::Date kPeriodM2(2023, 10, 15);

class StockRecalcTest : public StockMovementTest {
protected:
    void post(MovementKind kind, const vb::Date &date, std::vector<MovementLine> lines, const char *ref)
    {
        MovementPoster poster(*db);
        const MovementOutcome r = poster.post(movement(kind, StockMovementMode::Plain, date, std::move(lines), ref), {true});
        ASSERT_TRUE(r.posted()) << (r.refusal ? r.refusal->text.toStdString() : std::string());
    }
    RecalcRange everyBranch(int first = 1, int last = 12)
    {
        RecalcRange r;
        r.first = first;
        r.last = last;
        r.lastCode = QStringLiteral("ZZZZZZZZZZZZZZZ");
        r.branch = QStringLiteral("*");
        return r;
    }
};

TEST_F(StockRecalcTest, StatisticsRebuiltFromThePostingsChangeNothing)
{
    addItem("00", "000", "A1", {{"QtyInStock", 10.0}, {"AvgCost", 5.0}, {"SalesCode", "4000"}});
    addItem("00", "001", "A1", {{"SalesCode", "4000"}});
    addItem("01", "000", "A1", {{"Sales3", 77.0}});
    snapshot();
    post(MovementKind::Receipt, kPeriod3, {line("A1", 10, 7, "70")}, "G1");
    post(MovementKind::Issue, kPeriod3, {line("A1", 4, 6, "24")}, "I1");
    post(MovementKind::Receipt, kPeriodM2, {line("A1", 3, 2, "6")}, "G2");
    post(MovementKind::Issue, kPeriodM2, {line("A1", 1, 2, "2")}, "I2");
    const std::vector<std::string> before =
            rows("SELECT * FROM StockMast ORDER BY CompanyCode, BranchCode, Code");
    RecalcStockIssuePeriods(*db, "00", everyBranch(), nullProgress());
    RecalcStockReceiptPeriods(*db, "00", everyBranch(), nullProgress());
    EXPECT_EQ(rows("SELECT * FROM StockMast ORDER BY CompanyCode, BranchCode, Code"), before);
    EXPECT_TRUE(booksHold(*db, *books));

    // Wrong figures are put right, another company's are left alone.
    db->execute("UPDATE StockMast SET Sales3 = 1, Purch3 = 2, Year1Sales10 = 3");
    RecalcStockIssuePeriods(*db, "00", everyBranch(), nullProgress());
    RecalcStockReceiptPeriods(*db, "00", everyBranch(), nullProgress());
    EXPECT_EQ(rows("SELECT CompanyCode, BranchCode, Sales3, Purch3, Year1Sales10, Year1Purch10 FROM StockMast ORDER BY "
                   "CompanyCode, BranchCode"),
              (std::vector<std::string>{"00|000|4.0|10.0|1.0|3.0", "00|001|0.0|0.0|0.0|0.0", "01|000|1.0|2.0|3.0|0.0"}));
}

TEST_F(StockRecalcTest, ReplayFromTheOpeningValues)
{
    addItem("00", "000", "A1", {{"OpeningBalance", 10.0}, {"OpeningCost", 5.0}, {"QtyInStock", 99.0}, {"AvgCost", 1.0}});
    addItem("00", "001", "A1", {{"OpeningBalance", 2.0}, {"OpeningCost", 3.0}});
    addItem("01", "000", "A1", {{"OpeningBalance", 1.0}, {"OpeningCost", 1.0}, {"QtyInStock", 50.0}});
    auto receipt = [&](const char *branch, const char *date, double qty, double cost, int period) {
        db->execute("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Date, QtyReceived, Cost, TotalCost, "
                    "Period) VALUES ('00', ?, 'A1', ?, ?, ?, ?, ?)",
                    {QString::fromLatin1(branch), QString::fromLatin1(date), qty, cost,
                     Currency::fromDouble(qty * cost), period});
    };
    auto issue = [&](const char *branch, const char *date, double qty, int period) {
        db->execute("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Date, QtyIssued, UnitCost, Cost, Period) "
                    "VALUES ('00', ?, 'A1', ?, ?, 0, 0, ?)",
                    {QString::fromLatin1(branch), QString::fromLatin1(date), qty, period});
    };
    issue("000", "2024-02-01", 4, 2);      // same date as the receipt below: costed after it
    receipt("000", "2024-02-01", 10, 7, 2);
    issue("000", "2023-12-01", 3, 0);      // last year: the opening values stand for it
    issue("001", "2024-05-01", 1, 5);      // another branch's own replay
    RecalcStockAverageCost(*db, "00", everyBranch(), nullProgress());
    EXPECT_EQ(rows("SELECT BranchCode, QtyInStock, AvgCost FROM StockMast WHERE CompanyCode = '00' ORDER BY BranchCode"),
              (std::vector<std::string>{"000|16.0|6.0", "001|1.0|3.0"}));
    EXPECT_EQ(rows("SELECT BranchCode, UnitCost, Cost FROM Issues ORDER BY ID"),
              (std::vector<std::string>{"000|6.0|24", "000|0.0|0", "001|3.0|3"}));
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE CompanyCode = '01'"), "50.0");

    // Issue costs outside the periods asked for are left, the quantities still come from every period.
    db->execute("UPDATE Issues SET UnitCost = 1, Cost = 1");
    db->execute("UPDATE StockMast SET QtyInStock = 0");
    RecalcStockAverageCost(*db, "00", everyBranch(3, 12), nullProgress());
    EXPECT_EQ(rows("SELECT BranchCode, UnitCost, Cost FROM Issues ORDER BY ID"),
              (std::vector<std::string>{"000|1.0|1", "000|1.0|1", "001|3.0|3"}));
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE CompanyCode = '00' AND BranchCode = '000'"), "16.0");
}

// One item per case, each replayed from its own opening values: an item
// without movements keeps its opening values; an issue into negative stock is
// costed at the average before it and the receipt after it sets the average to
// its own cost; a receipt that takes the stock to exactly nil, or one of no
// quantity into nil stock, leaves the average as it was (an average, not a
// total of the two lines, that the issues after it are costed at); an issue's
// cost is its quantity times the average, unrounded but for money's four
// decimals; a receipt weighs in at its quantity times its unit cost.
TEST_F(StockRecalcTest, ReplayCasesOneItemEach)
{
    struct Move {
        const char *date;
        double qty;  // receipts positive or negative, issues as issued
        double cost; // receipts only
        bool receipt;
        std::optional<double> total = std::nullopt; // a receipt's TotalCost: qty x cost unless given
    };
    struct Case {
        const char *code;
        double openingQty, openingCost;
        std::vector<Move> moves;
        std::string item;                // QtyInStock|AvgCost
        std::vector<std::string> issues; // UnitCost|Cost, in date order
    };
    const std::vector<Case> cases = {
            {"E1", 7, 3.25, {}, "7.0|3.25", {}},
            {"E2", 0, 0, {{"2024-02-01", 5, 0, false}, {"2024-03-01", 10, 8, true}}, "5.0|8.0", {"0.0|0"}},
            {"E3", 10, 5, {{"2024-02-01", 10, 7, true}, {"2024-02-10", 4, 0, false}}, "16.0|6.0", {"6.0|24"}},
            {"E4", 10, 5, {{"2024-02-01", -10, 6, true}, {"2024-02-10", 2, 0, false}}, "-2.0|5.0", {"5.0|10"}},
            {"E5", 0, 5, {{"2024-02-01", 0, 9, true}, {"2024-02-10", 1, 0, false}}, "-1.0|5.0", {"5.0|5"}},
            // The cost as computed, to the four decimals of money, not the cent.
            {"E6", 7, 6, {{"2024-02-01", 1, 7, true}, {"2024-02-10", 1, 0, false}}, "7.0|6.125", {"6.125|6.125"}},
            // A receipt averages at its quantity times its unit cost as stored,
            // whatever its line total was rounded to (a stock take's, to the cent).
            {"E7", 1, 6, {{"2024-02-01", 1, 6.125, true, 6.13}}, "2.0|6.0625", {}},
            // A return at more than the average leaves the stock on hand at a
            // negative average; the next receipt weighs that stock in at it (the
            // stock's value carried on), only negative stock takes the receipt's
            // own cost: (2 x -15 + 2 x 10) / 4.
            {"E8",
             10,
             5,
             {{"2024-02-01", -8, 10, true}, {"2024-02-05", 2, 10, true}, {"2024-02-10", 1, 0, false}},
             "3.0|-2.5",
             {"-2.5|-2.5"}},
    };
    for (const Case &c : cases) {
        addItem("00", "000", c.code,
                {{"OpeningBalance", c.openingQty},
                 {"OpeningCost", c.openingCost},
                 {"QtyInStock", 99.0},
                 {"AvgCost", 1.0}});
        for (const Move &m : c.moves) {
            if (m.receipt)
                db->execute("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Date, QtyReceived, Cost, "
                            "TotalCost, Period) VALUES ('00', '000', ?, ?, ?, ?, ?, 2)",
                            {QString::fromLatin1(c.code), QString::fromLatin1(m.date), m.qty, m.cost,
                             Currency::fromDouble(m.total.value_or(m.qty * m.cost))});
            else
                db->execute("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Date, QtyIssued, UnitCost, "
                            "Cost, Period) VALUES ('00', '000', ?, ?, ?, 1, 1, 2)",
                            {QString::fromLatin1(c.code), QString::fromLatin1(m.date), m.qty});
        }
    }
    const std::vector<std::string> untouched = rows("SELECT * FROM StockMast ORDER BY ID");
    RecalcRange none = everyBranch();
    none.firstCode = QStringLiteral("X");
    none.lastCode = QStringLiteral("Y");
    RecalcStockAverageCost(*db, "00", none, nullProgress());
    EXPECT_EQ(rows("SELECT * FROM StockMast ORDER BY ID"), untouched);

    RecalcStockAverageCost(*db, "00", everyBranch(), nullProgress());
    for (const Case &c : cases) {
        const Binds code{QString::fromLatin1(c.code)};
        EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost FROM StockMast WHERE Code = ?", code), c.item) << c.code;
        EXPECT_EQ(rows("SELECT UnitCost || '|' || Cost FROM Issues WHERE StockCode = ? ORDER BY Date", code), c.issues)
                << c.code;
    }
}

// Movements posted as the windows post them: 10 received at 5, 8 sent back at
// 10 (2 left at an average of -15), 2 more at 10 (the posting takes 10), 1
// issued. The replay weighs the 2 on hand in at -15, (2 x -15 + 2 x 10) / 4,
// costs the issue at it, and the books still hold: the quantity on hand and
// the statistics columns are those the postings left.
TEST_F(StockRecalcTest, PostedReturnAboveTheAverageThenReplayed)
{
    addItem("00", "000", "A1", {{"SalesCode", "4000"}});
    snapshot();
    post(MovementKind::Receipt, kPeriod3, {line("A1", 10, 5, "50")}, "G1");
    post(MovementKind::Receipt, kPeriod3, {line("A1", -8, 10, "-80")}, "G2");
    EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost FROM StockMast"), "2.0|-15.0");
    post(MovementKind::Receipt, kPeriod3, {line("A1", 2, 10, "20")}, "G3");
    post(MovementKind::Issue, kPeriod3, {line("A1", 1, 10, "10")}, "I1");
    EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost FROM StockMast"), "3.0|10.0");
    const std::string statistics = one("SELECT Sales3 || '|' || Purch3 FROM StockMast");

    RecalcStockAverageCost(*db, "00", everyBranch(), nullProgress());
    EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost FROM StockMast"), "3.0|-2.5");
    EXPECT_EQ(one("SELECT UnitCost || '|' || Cost FROM Issues"), "-2.5|-2.5");
    EXPECT_EQ(one("SELECT Sales3 || '|' || Purch3 FROM StockMast"), statistics);
    EXPECT_TRUE(booksHold(*db, *books));
}

// Another clerk's sale of the item, committed on a second connection the
// moment the replay's connection starts its first write transaction.
struct SaleOnFirstBegin {
    Database *otherClerk = nullptr;
    bool posted = false;
};

int postSaleOnFirstBegin(unsigned, void *context, void *, void *sqlText)
{
    auto *sale = static_cast<SaleOnFirstBegin *>(context);
    if (sale->posted || !QByteArray(static_cast<const char *>(sqlText)).trimmed().toUpper().startsWith("BEGIN"))
        return 0;
    sale->posted = true;
    sqlite3_exec(sale->otherClerk->handle(),
                 "BEGIN IMMEDIATE; INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Date, QtyIssued, UnitCost, "
                 "Cost, Period) VALUES ('00', '000', 'A1', '2024-03-20', 2, 6, 12, 3); UPDATE StockMast SET QtyInStock = "
                 "QtyInStock - 2 WHERE CompanyCode = '00' AND BranchCode = '000' AND Code = 'A1'; COMMIT;",
                 nullptr, nullptr, nullptr);
    return 0;
}

// A sale another clerk posts while the replay runs is either replayed with the
// item or comes after the item is written: the quantity in stock written never
// leaves it out.
TEST_F(StockRecalcTest, ASaleCommittedDuringTheReplayIsNotLostFromTheQuantity)
{
    addItem("00", "000", "A1", {{"OpeningBalance", 10.0}, {"OpeningCost", 5.0}, {"QtyInStock", 16.0}});
    db->execute("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Date, QtyReceived, Cost, TotalCost, Period) "
                "VALUES ('00', '000', 'A1', '2024-02-01', 10, 7, 70, 2)");
    std::shared_ptr<Database> other = Database::open(db->path());
    SaleOnFirstBegin sale{other.get()};
    sqlite3_trace_v2(db->handle(), SQLITE_TRACE_STMT, postSaleOnFirstBegin, &sale);
    RecalcStockAverageCost(*db, "00", everyBranch(), nullProgress());
    sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(sale.posted);
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "1");
    // 10 + 10 received - 2 sold, at the average of 6.00, the sale costed at it.
    EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost FROM StockMast WHERE Code = 'A1'"), "18.0|6.0");
    EXPECT_EQ(one("SELECT UnitCost || '|' || Cost FROM Issues"), "6.0|12");
}

// Movements posted by the stock window, stock run below zero and received
// again, from opening values equal to the stock it started with: the replay
// gives back the quantity, the average and every issue's cost that the
// postings left, and the books still hold.
TEST_F(StockRecalcTest, TheReplayGivesBackWhatThePostingsLeft)
{
    addItem("00", "000", "A1",
            {{"OpeningBalance", 10.0},
             {"OpeningCost", 5.0},
             {"QtyInStock", 10.0},
             {"AvgCost", 5.0},
             {"SalesCode", "4000"}});
    snapshot();
    post(MovementKind::Receipt, vb::Date(2024, 3, 1), {line("A1", 10, 7, "70")}, "G1");
    post(MovementKind::Issue, vb::Date(2024, 3, 2), {line("A1", 4, 6, "24")}, "I1");
    post(MovementKind::Issue, vb::Date(2024, 3, 3), {line("A1", 20, 6, "120")}, "I2");
    post(MovementKind::Receipt, vb::Date(2024, 3, 4), {line("A1", 10, 8, "80")}, "G2");
    post(MovementKind::Issue, vb::Date(2024, 4, 5), {line("A1", 1, 8, "8")}, "I3");
    const std::vector<std::string> item = rows("SELECT QtyInStock || '|' || AvgCost FROM StockMast");
    const std::vector<std::string> issues = rows("SELECT UnitCost || '|' || Cost FROM Issues ORDER BY ID");
    ASSERT_EQ(item, std::vector<std::string>{"5.0|8.0"});
    ASSERT_EQ(issues, (std::vector<std::string>{"6.0|24", "6.0|120", "8.0|8"}));
    db->execute("UPDATE StockMast SET QtyInStock = 0, AvgCost = 0");
    db->execute("UPDATE Issues SET UnitCost = 0, Cost = 0");
    RecalcStockAverageCost(*db, "00", everyBranch(), nullProgress());
    EXPECT_EQ(rows("SELECT QtyInStock || '|' || AvgCost FROM StockMast"), item);
    EXPECT_EQ(rows("SELECT UnitCost || '|' || Cost FROM Issues ORDER BY ID"), issues);
    EXPECT_TRUE(booksHold(*db, *books));
}

} // namespace
