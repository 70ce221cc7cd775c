// Posting stock issues, receipts and transfers: quantities, average cost,
// statistics by period, the movement rows, numbering, serial numbers and job
// cards, each posting all or nothing.

#include "stock/movement_fixture.h"

#include "stock/core/MovementPoster.h"
#include "stock/core/MovementRows.h"
#include "stock/core/SerialMoves.h"

#include "db/transaction.h"

#include <algorithm>
#include <set>
#include <thread>

namespace {

const vb::Date kPeriod3(2024, 3, 15);
const vb::Date kPeriodM2(2023, 10, 15);

class MovementPosterTest : public StockMovementTest {
protected:
    MovementOutcome post(const StockMovement &m, bool yes = false)
    {
        MovementPoster poster(*db);
        return poster.post(m, {yes});
    }
    std::string qty(const char *branch, const char *code)
    {
        return one("SELECT QtyInStock FROM StockMast WHERE CompanyCode = '00' AND BranchCode = ? AND Code = ?",
                   {QString::fromLatin1(branch), QString::fromLatin1(code)});
    }
    void setCounter(int company00, int company01)
    {
        db->execute("UPDATE [Company Setup] SET IssueUseAutoIncrement = 1, LastIssueNo = ? WHERE CompanyCode = '00' "
                    "AND BranchCode = '000'",
                    {company00});
        db->execute("UPDATE [Company Setup] SET IssueUseAutoIncrement = 1, LastIssueNo = ? WHERE CompanyCode = '01'",
                    {company01});
    }
    std::string counter(const char *company)
    {
        return one("SELECT LastIssueNo FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = '000'",
                   {QString::fromLatin1(company)});
    }
};

TEST_F(MovementPosterTest, ReceiptMovesTheAverageThenAnIssueCountsAsASaleOfItsPeriod)
{
    addItem("00", "000", "A1", {{"QtyInStock", 10.0}, {"AvgCost", 5.0}, {"SalesCode", "4000"}});
    snapshot();
    MovementOutcome r = post(movement(MovementKind::Receipt, StockMovementMode::Plain, kPeriod3,
                                      {line("A1", 10, 7, "70", "0", "0")}, "GRN1"));
    ASSERT_TRUE(r.posted()) << r.refusal->text.toStdString();
    EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost || '|' || LastPaid || '|' || Purch3 FROM StockMast"),
              "20.0|6.0|7.0|10.0");

    StockMovement issue = movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3,
                                   {line("a1", 2, 6, "12", "9.5", "19")}, "ISS1");
    r = post(issue);
    ASSERT_TRUE(r.posted());
    EXPECT_EQ(r.reference, "ISS1");
    EXPECT_EQ(one("SELECT QtyInStock || '|' || Sales3 FROM StockMast"), "18.0|2.0");
    EXPECT_EQ(rows("SELECT CompanyCode, BranchCode, StockCode, Destination, SalesAccount, QtyIssued, Reference, "
                   "date([Date]), UnitCost, Cost, UnitSell, Proceeds, Period, DocType, IssueType FROM Issues"),
              Rows({"00|000|A1|C1|4000|2.0|ISS1|2024-03-15|6.0|12|9.5|19|3|IS|IssueToDebtor"}));
    EXPECT_EQ(rows("SELECT ReceiptType, DocType, Destination, Cost, TotalCost FROM Receipts"),
              Rows({"ReceiptCreditor|RS|C1|7.0|70"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(MovementPosterTest, WeightedAverageCostRules)
{
    struct Case {
        double stock, avg, qty, unit;
        const char *total;
        double expected;
    } cases[] = {
            {0, 0, 4, 3, "10", 2.5},       // first receipt: total / quantity
            {-4, 2, 6, 3.5, "21", 3.5},    // negative stock: the unit cost
            {-5, 2, 5, 3.5, "17.5", 3.5},  // -5 plus 5: rule 1, not rule 2
            {0, 3, 0, 9, "0", 3},          // 0 plus 0 keeps the average
            {0, 0, 0, 9, "0", 9},          // 0 plus 0 at no average takes the unit cost
            {10, -1, 2, 4, "8", 4},        // negative average: the unit cost
            {10, 5, 10, 1, "70", 6},       // the total, not q x c
            {10, 5, 2, 4, "8", 58.0 / 12}, // stock and quantity received differ: (8 + 5 x 10) / (10 + 2)
            // 0.1 + 0.2 on hand less 0.3 leaves a binary residue, not a divisor: the average is kept.
            {0.1 + 0.2, 10, -0.3, 12, "-3.6", 10},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(weightedAverageCost(c.stock, c.avg, c.qty, c.unit, cur(c.total)), c.expected)
                << c.stock << " " << c.avg << " " << c.qty;
}

TEST_F(MovementPosterTest, UnitSellSetsTheSellingPriceOnlyWhenAboveZero)
{
    addItem("00", "000", "A1", {{"SellPrice", Variant(cur("8"))}});
    addItem("00", "000", "B1", {{"SellPrice", Variant(cur("8"))}});
    snapshot();
    ASSERT_TRUE(post(movement(MovementKind::Receipt, StockMovementMode::Plain, kPeriod3,
                              {line("A1", 1, 2, "2", "0", "0"), line("B1", 1, 2, "2", "12.5", "12.5")}))
                        .posted());
    EXPECT_EQ(rows("SELECT Code || ':' || SellPrice FROM StockMast ORDER BY Code"), Rows({"A1:8", "B1:12.5"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(MovementPosterTest, StatisticsColumnByPeriod)
{
    struct Case {
        vb::Date date;
        const char *purchColumn;
    } cases[] = {{vb::Date(2024, 3, 1), "Purch3"},
                 {vb::Date(2023, 1, 10), "Year1Purch1"},
                 {vb::Date(2023, 12, 31), "Year1Purch12"},
                 {kPeriodM2, "Year1Purch10"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.purchColumn);
        db->execute("DELETE FROM StockMast");
        addItem("00", "000", "A1");
        snapshot();
        ASSERT_TRUE(post(movement(MovementKind::Receipt, StockMovementMode::Plain, c.date, {line("A1", 4, 1, "4")}))
                            .posted());
        ASSERT_TRUE(post(movement(MovementKind::Issue, StockMovementMode::Plain, c.date, {line("A1", 1, 1, "1")}))
                            .posted());
        const QString purch = QString::fromLatin1(c.purchColumn);
        QString sales = purch;
        sales.replace("Purch", "Sales");
        EXPECT_EQ(
                one(QStringLiteral("SELECT [%1] || '|' || [%2] || '|' || QtyInStock FROM StockMast").arg(purch, sales)),
                "4.0|1.0|3.0");
        EXPECT_TRUE(booksHold(*db, *books));
    }
}

TEST_F(MovementPosterTest, AMovementOfTheYearBeforeLastMovesStockButNoStatistics)
{
    // The second history database holds 2022: its dates are periods -23 to -12.
    attachHistory(QStringLiteral("hist2.db"), History2Schema, 2022);
    addItem("00", "000", "A1", {{"QtyInStock", 5.0}, {"AvgCost", 2.0}});
    snapshot();
    const vb::Date june2022(2022, 6, 15);
    ASSERT_TRUE(
            post(movement(MovementKind::Receipt, StockMovementMode::Plain, june2022, {line("A1", 5, 4, "20")}, "GRN9"))
                    .posted());
    ASSERT_TRUE(post(movement(MovementKind::Issue, StockMovementMode::Plain, june2022, {line("A1", 3, 3, "9")}, "ISS9"))
                        .posted());
    EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost FROM StockMast"), "7.0|3.0");
    // Not a figure of either year kept on the item moved.
    QStringList figures;
    for (const char *word : {"Sales", "Purch", "Year1Sales", "Year1Purch"})
        for (int n = 1; n <= 12; ++n) figures << QStringLiteral("[%1%2]").arg(QLatin1String(word)).arg(n);
    EXPECT_EQ(one("SELECT " + figures.join(" + ") + " FROM StockMast"), "0.0");
    EXPECT_EQ(rows("SELECT Period FROM Receipts UNION ALL SELECT Period FROM Issues"), Rows({"-18", "-18"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(MovementPosterTest, AnUnknownCodeOnTheThirdLineLeavesNoTrace)
{
    addItem("00", "000", "A1", {{"QtyInStock", 5.0}});
    addItem("00", "000", "B1", {{"QtyInStock", 5.0}});
    addItem("00", "001", "X", {{"QtyInStock", 5.0}}); // another branch's item is not this branch's
    const StockMovement m = movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3,
                                     {line("A1", 1), line("B1", 1), line("X", 1)});
    MovementPoster poster(*db);
    const MovementCheck c = poster.check(m);
    ASSERT_TRUE(c.refusal);
    EXPECT_EQ(c.refusal->title, "Invalid Stock Code Specified");
    EXPECT_EQ(c.refusal->text, "Stock Code - X - Not Found!");
    const MovementOutcome r = poster.post(m);
    ASSERT_FALSE(r.posted());
    EXPECT_EQ(r.refusal->text, "Stock Code - X - Not Found!");
    EXPECT_EQ(rows("SELECT QtyInStock FROM StockMast ORDER BY ID"), Rows({"5.0", "5.0", "5.0"}));
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");
}

TEST_F(MovementPosterTest, LinesWithoutAStockCodeAreNamedAndLeftOut)
{
    addItem("00", "000", "A1");
    snapshot();
    StockMovement m = movement(MovementKind::Receipt, StockMovementMode::Plain, kPeriod3,
                               {line("", 1), line("A1", 2, 1, "2"), line("  ", 1)});
    MovementPoster poster(*db);
    const MovementCheck c = poster.check(m);
    ASSERT_TRUE(c.ok());
    ASSERT_EQ(c.warnings.size(), 2u);
    EXPECT_EQ(c.warnings[0].text, "There is no stock code specified for record number 1.");
    EXPECT_EQ(c.warnings[1].text, "There is no stock code specified for record number 3.");
    ASSERT_TRUE(poster.post(m).posted());
    EXPECT_EQ(one("SELECT count(*) FROM Receipts"), "1");
    EXPECT_TRUE(booksHold(*db, *books));

    // No line with a code: refused, and no number taken.
    setCounter(41, 7);
    m.lines = {line("", 1)};
    const MovementOutcome r = poster.post(m);
    ASSERT_FALSE(r.posted());
    EXPECT_EQ(r.refusal->title, "No Data To Update");
    EXPECT_EQ(r.refusal->text, "There are no records to update!");
    EXPECT_EQ(counter("00"), "41");
}

TEST_F(MovementPosterTest, ATransferPostsBothBranchesOrNeither)
{
    addItem("00", "000", "A1", {{"QtyInStock", 10.0}, {"AvgCost", 4.0}});
    addItem("00", "001", "A1", {{"QtyInStock", 0.0}});
    addItem("00", "000", "B1", {{"QtyInStock", 10.0}});
    snapshot();
    StockMovement m =
            movement(MovementKind::Issue, StockMovementMode::Transfer, kPeriod3, {line("A1", 3, 4, "12")}, "T1");
    m.header.toBranch = "1";
    m.header.destination = "TRFR";
    ASSERT_TRUE(post(m).posted());
    EXPECT_EQ(rows("SELECT BranchCode || '|' || QtyInStock || '|' || Sales3 || '|' || Purch3 || '|' || AvgCost "
                   "FROM StockMast WHERE Code = 'A1' ORDER BY BranchCode"),
              Rows({"000|7.0|3.0|0.0|4.0", "001|3.0|0.0|3.0|4.0"}));
    EXPECT_EQ(rows("SELECT BranchCode, Destination, DocType, IssueType FROM Issues"), Rows({"000|001|IB|InterBranch"}));
    EXPECT_EQ(rows("SELECT BranchCode, Destination, DocType, ReceiptType FROM Receipts"),
              Rows({"001|001|IB|InterBranch"}));
    EXPECT_TRUE(booksHold(*db, *books));

    // B1 is not kept at 001: neither branch changes.
    m.lines = {line("A1", 1, 4, "4"), line("B1", 1, 1, "1")};
    const MovementOutcome r = post(m);
    ASSERT_FALSE(r.posted());
    EXPECT_EQ(r.refusal->text, "Stock Code - B1 - Not Found!");
    EXPECT_EQ(rows("SELECT QtyInStock FROM StockMast ORDER BY ID"), Rows({"7.0", "3.0", "10.0"}));
    EXPECT_EQ(one("SELECT count(*) FROM Issues") + one("SELECT count(*) FROM Receipts"), "11");
}

TEST_F(MovementPosterTest, NumbersComeFromTheCompanysCounterInsideThePosting)
{
    addItem("00", "000", "A1");
    setCounter(41, 7);
    snapshot();
    MovementOutcome r = post(movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3, {line("A1", 1)}, "42"));
    ASSERT_TRUE(r.posted());
    EXPECT_EQ(r.reference, "42");
    EXPECT_EQ(counter("00"), "42");
    EXPECT_EQ(counter("01"), "7");
    // A receipt takes the next number whatever the window proposed.
    r = post(movement(MovementKind::Receipt, StockMovementMode::Plain, kPeriod3, {line("A1", 1, 1, "1")}, "42"));
    ASSERT_TRUE(r.posted());
    EXPECT_EQ(r.reference, "43");
    EXPECT_EQ(rows("SELECT Reference FROM Issues UNION ALL SELECT Reference FROM Receipts"), Rows({"42", "43"}));
    // The counter is a whole number of any size: a plain issue goes on past 32,767.
    setCounter(32767, 7);
    r = post(movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3, {line("A1", 1)}, "42"));
    ASSERT_TRUE(r.posted()) << r.refusal->text.toStdString();
    EXPECT_EQ(r.reference, "32768");
    EXPECT_EQ(counter("00"), "32768");
    EXPECT_TRUE(booksHold(*db, *books));
}

// The counter is read as the window reads it to propose the reference: one
// that holds the text "1,234" (shown as 1235) goes on at 1235, not back at 2,
// a reference already used; one that holds no number starts again at 1. At
// the most its Long column holds the issue posts nothing.
TEST_F(MovementPosterTest, TheCounterIsReadAsANumberAndNeverSetBack)
{
    addItem("00", "000", "A1");
    snapshot();
    const std::pair<const char *, const char *> cases[] = {{"1,234", "1235"}, {"no number", "1"}};
    for (const auto &[stored, reference] : cases) {
        SCOPED_TRACE(stored);
        db->execute("UPDATE [Company Setup] SET IssueUseAutoIncrement = 1, LastIssueNo = ? WHERE CompanyCode = '00' "
                    "AND BranchCode = '000'",
                    {QString::fromLatin1(stored)});
        const MovementOutcome r =
                post(movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3, {line("A1", 1)}, "9"));
        ASSERT_TRUE(r.posted()) << r.refusal->text.toStdString();
        EXPECT_EQ(r.reference, QString::fromLatin1(reference));
        EXPECT_EQ(counter("00"), reference);
    }
    setCounter(2147483647, 7);
    const MovementOutcome r =
            post(movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3, {line("A1", 1)}, "9"));
    EXPECT_FALSE(r.posted());
    EXPECT_EQ(counter("00"), "2147483647");
    EXPECT_EQ(rows("SELECT Reference FROM Issues ORDER BY ID"), Rows({"1235", "1"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

// A job's reference is weighed against the counter read as a number: past a
// counter that holds the text "1,234" it raises the counter, so the next plain
// issue does not take the job's number a second time; below it, the counter
// stays. A reference past what the Long counter holds posts nothing.
TEST_F(MovementPosterTest, AJobReferenceRaisesACounterHeldAsText)
{
    addItem("00", "000", "A1", {{"QtyInStock", 10.0}});
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', 'C7')");
    snapshot();
    const auto setText = [this](const char *stored) {
        db->execute("UPDATE [Company Setup] SET IssueUseAutoIncrement = 1, LastIssueNo = ? WHERE CompanyCode = '00' "
                    "AND BranchCode = '000'",
                    {QString::fromLatin1(stored)});
    };
    StockMovement job = movement(MovementKind::Issue, StockMovementMode::Job, kPeriod3, {line("A1", 1)}, "2000");
    job.header.jobCard = "57";
    setText("1,234");
    ASSERT_TRUE(post(job).posted());
    EXPECT_EQ(counter("00"), "2000");
    MovementOutcome plain =
            post(movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3, {line("A1", 1)}, "9"));
    ASSERT_TRUE(plain.posted());
    EXPECT_EQ(plain.reference, QStringLiteral("2001"));

    setText("5,000");
    ASSERT_TRUE(post(job).posted());
    EXPECT_EQ(counter("00"), "5,000");

    job.header.reference = "2147483648";
    EXPECT_FALSE(post(job).posted());
    EXPECT_EQ(counter("00"), "5,000");
    EXPECT_EQ(rows("SELECT Reference FROM Issues ORDER BY ID"), Rows({"2000", "2001", "2000"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(MovementPosterTest, AJobReferenceIsKeptAndRaisesTheCounterNeverLowersIt)
{
    addItem("00", "000", "A1", {{"QtyInStock", 10.0}});
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', 'C7')");
    setCounter(41, 7);
    snapshot();
    // A return from a job numbered past 32,767.
    StockMovement ret =
            movement(MovementKind::Receipt, StockMovementMode::Job, kPeriod3, {line("A1", 1, 1, "1")}, "40000");
    ret.header.jobCard = "57";
    ASSERT_TRUE(post(ret).posted());
    EXPECT_EQ(counter("00"), "40000");
    ret.header.reference = "125";
    ASSERT_TRUE(post(ret).posted());
    EXPECT_EQ(counter("00"), "40000");

    // A non-numeric reference asks; without the Yes nothing is saved.
    StockMovement issue =
            movement(MovementKind::Issue, StockMovementMode::Job, kPeriod3, {line("A1", 1)}, "Job57/0042");
    issue.header.jobCard = "57";
    MovementPoster poster(*db);
    const MovementCheck c = poster.check(issue);
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE(c.question);
    EXPECT_EQ(c.question->title, "Non Numeric Reference");
    EXPECT_EQ(c.question->buttons, MsgButtons::YesNo);
    EXPECT_FALSE(poster.post(issue).posted());
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");
    const MovementOutcome yes = poster.post(issue, {true});
    ASSERT_TRUE(yes.posted());
    EXPECT_EQ(yes.reference, "Job57/0042");
    EXPECT_EQ(counter("00"), "40000");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(MovementPosterTest, EightClerksNeverShareOrSkipANumber)
{
    addItem("00", "000", "A1", {{"QtyInStock", 100.0}});
    setCounter(41, 7);
    snapshot();
    std::vector<QString> refs(8);
    std::vector<std::thread> clerks;
    for (int i = 0; i < 8; ++i)
        clerks.emplace_back([this, i, &refs] {
            auto own = Database::open(path);
            MovementPoster poster(*own);
            StockMovement m = movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3, {line("A1", 1)}, "42");
            const MovementOutcome r = poster.post(m);
            refs[size_t(i)] = r.posted() ? r.reference : QStringLiteral("refused: ") + r.refusal->text;
        });
    for (std::thread &t : clerks) t.join();
    std::set<QString> got(refs.begin(), refs.end());
    std::set<QString> want;
    for (int n = 42; n <= 49; ++n) want.insert(QString::number(n));
    EXPECT_EQ(got, want);
    EXPECT_EQ(counter("00"), "49");
    EXPECT_EQ(qty("000", "A1"), "92.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

class SerialMovesTest : public MovementPosterTest {
protected:
    void capture(const StockMovement &m, const MovementLine &l, std::initializer_list<const char *> serials)
    {
        for (const char *s : serials)
            db->execute(
                    "INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, "
                    "SerialNumber, DocKey) VALUES ('00', ?, ?, ?, ?, ?)",
                    {m.header.branch, l.stockCode, serialCaptureReference(l.lineId), QString::fromLatin1(s), m.docKey});
    }
};

TEST_F(SerialMovesTest, EachLineMovesOnlyItsOwnUnits)
{
    addItem("00", "000", "S1", {{"QtyInStock", 5.0}, {"SerialNumber", true}, {"SalesCode", "4000"}});
    db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) VALUES "
                "('00', '000', 'S1', 'U1', 1), ('00', '000', 'S1', 'U2', 1), ('00', '000', 'S1', 'U3', 1)");
    snapshot();
    StockMovement m = movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3, {line("S1", 2), line("S1", 1)});
    m.header.moveSerials = true;
    capture(m, m.lines[0], {"U1", " U2 "});
    capture(m, m.lines[1], {"U3"});
    ASSERT_TRUE(post(m).posted());
    EXPECT_EQ(rows("SELECT SerialNo || '|' || InStock FROM SerialNumbers ORDER BY SerialNo"),
              Rows({"U1|0", "U2|0", "U3|0"}));
    EXPECT_EQ(rows("SELECT SerialNo, BranchCode, Destination, SalesAccount, Reference, DocType, Period, "
                   "DestinationType FROM SerialNumberTransactions ORDER BY SerialNo"),
              Rows({"U1|000|C1|4000|R1|IS|3|IssueToDebtor", "U2|000|C1|4000|R1|IS|3|IssueToDebtor",
                    "U3|000|C1|4000|R1|IS|3|IssueToDebtor"}));
    EXPECT_EQ(one("SELECT count(*) FROM SerialNumberCapture"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(SerialMovesTest, ATransferMovesTheUnitToTheReceivingBranchInStock)
{
    addItem("00", "000", "S1", {{"QtyInStock", 5.0}, {"SerialNumber", true}});
    addItem("00", "001", "S1", {{"SerialNumber", true}});
    db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) VALUES "
                "('00', '000', 'S1', 'U1', 1), ('01', '000', 'S1', 'U1', 1)");
    snapshot();
    StockMovement m = movement(MovementKind::Issue, StockMovementMode::Transfer, kPeriod3, {line("S1", 1)});
    m.header.toBranch = "001";
    m.header.moveSerials = true;
    capture(m, m.lines[0], {"U1"});
    ASSERT_TRUE(post(m).posted());
    EXPECT_EQ(rows("SELECT CompanyCode || '|' || BranchCode || '|' || InStock FROM SerialNumbers ORDER BY "
                   "CompanyCode"),
              Rows({"00|001|1", "01|000|1"}));
    EXPECT_EQ(rows("SELECT BranchCode, Destination, DocType, DestinationType FROM SerialNumberTransactions"),
              Rows({"000|000->001|IB|InterBranch"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(SerialMovesTest, BlankSerialsAreWarnedAndSkippedAndAJobIssueNamesTheJobsCustomer)
{
    addItem("00", "000", "S1", {{"QtyInStock", 5.0}, {"SerialNumber", true}});
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', "
                "'C001')");
    snapshot();
    StockMovement m = movement(MovementKind::Issue, StockMovementMode::Job, kPeriod3, {line("S1", 3)}, "J1");
    m.header.jobCard = "57";
    m.header.moveSerials = true;
    capture(m, m.lines[0], {"U1", "  ", "U3"});
    MovementPoster poster(*db);
    const MovementCheck c = poster.check(m);
    ASSERT_TRUE(c.ok());
    ASSERT_EQ(c.warnings.size(), 1u);
    EXPECT_EQ(c.warnings[0].title, "Blank Serial Number");
    ASSERT_TRUE(poster.post(m).posted());
    EXPECT_EQ(rows("SELECT SerialNo, Destination, DestinationType FROM SerialNumberTransactions ORDER BY SerialNo"),
              Rows({"U1|C001|IssueToJob", "U3|C001|IssueToJob"}));
    EXPECT_EQ(rows("SELECT SerialNo || '|' || BranchCode || '|' || InStock || '|' || [Desc] FROM SerialNumbers "
                   "ORDER BY SerialNo"),
              Rows({"U1|000|0|Item S1", "U3|000|0|Item S1"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(SerialMovesTest, AUnitIssuedByAnotherClerkSinceItWasCapturedRefusesTheWholeIssue)
{
    // Two clerks capture the same unit on their own issues; the second to
    // post finds it gone and posts nothing, so its quantity and cost leave
    // stock once.
    addItem("00", "000", "S1", {{"QtyInStock", 5.0}, {"AvgCost", 10.0}, {"SerialNumber", true}});
    addItem("00", "000", "A1", {{"QtyInStock", 5.0}});
    db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) VALUES "
                "('00', '000', 'S1', 'U1', 1)");
    snapshot();
    StockMovement first = movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3,
                                   {line("A1", 1), line("S1", 1, 10, "10")}, "ISS1");
    first.header.moveSerials = true;
    capture(first, first.lines[1], {"U1"});
    StockMovement other =
            movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3, {line("S1", 1, 10, "10")}, "ISS2");
    other.docKey = QStringLiteral("Issues#2");
    other.header.moveSerials = true;
    capture(other, other.lines[0], {"U1"});
    ASSERT_TRUE(post(other).posted());

    const MovementOutcome r = post(first);
    EXPECT_FALSE(r.posted());
    EXPECT_EQ(r.refusal ? r.refusal->text : QString(),
              QStringLiteral("An error occurred updating the Issues - No changes have been saved!\n"
                             "Error updating serial numbers!\n"
                             "Serial Number U1 of item S1 is no longer in stock - it has been issued since it "
                             "was captured."));
    EXPECT_EQ(one("SELECT InStock FROM SerialNumbers"), "0");
    EXPECT_EQ(rows("SELECT Reference FROM SerialNumberTransactions"), Rows({"ISS2"}));
    EXPECT_EQ(rows("SELECT Reference || '|' || StockCode FROM Issues"), Rows({"ISS2|S1"}));
    EXPECT_EQ(qty("000", "S1"), "4.0");
    EXPECT_EQ(qty("000", "A1"), "5.0");
    EXPECT_EQ(one("SELECT count(*) FROM SerialNumberCapture WHERE DocKey = 'Issues#1'"), "1");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(SerialMovesTest, AUnitMovesOnlyFromWhereItStands)
{
    // A registered unit is issued (or transferred) from stock and received
    // into stock; the other way round it was moved meanwhile and the move
    // raises the serial step's error naming it. A unit the register does not
    // know yet moves either way, and one issued and received back may be
    // issued again.
    struct Case {
        const char *name;
        int inStock; // -1: not registered
        UnitArrival arrival;
        const char *toBranch;
        const char *refusal; // empty: moved
        const char *standsAt = "000"; // the unit's branch in the register (none: Null)
    } cases[] = {
            {"issue in stock", 1, UnitArrival::Issued, "", ""},
            {"issue out of stock", 0, UnitArrival::Issued, "", "no longer in stock - it has been issued"},
            {"transfer out of stock", 0, UnitArrival::Issued, "001", "no longer in stock - it has been issued"},
            {"receipt out of stock", 0, UnitArrival::ReceivedIntoBranch, "", ""},
            {"receipt in stock", 1, UnitArrival::ReceivedIntoBranch, "", "already in stock - it has been received"},
            {"issue unknown", -1, UnitArrival::Issued, "", ""},
            {"receipt unknown", -1, UnitArrival::ReceivedIntoBranch, "", ""},
            // Taken to another branch meanwhile: not issued (nor transferred)
            // from this one; received here it comes back.
            {"issue at another branch", 1, UnitArrival::Issued, "", "no longer at branch 000 - it has been moved",
             "001"},
            {"transfer at another branch", 1, UnitArrival::Issued, "002", "no longer at branch 000 - it has been moved",
             "001"},
            {"receipt from another branch", 0, UnitArrival::ReceivedIntoBranch, "", "", "001"},
            {"issue at this branch typed short", 1, UnitArrival::Issued, "", "", "0"},
            {"issue at no branch", 1, UnitArrival::Issued, "", "", nullptr},
    };
    addItem("00", "000", "S1", {{"SerialNumber", true}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db->execute("DELETE FROM SerialNumbers");
        db->execute("DELETE FROM SerialNumberTransactions");
        if (c.inStock >= 0)
            db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) VALUES "
                        "('00', ?, 'S1', 'U1', ?)",
                        {c.standsAt ? Variant(QString::fromLatin1(c.standsAt)) : Variant::null(), c.inStock});
        SerialMove move{"00", "000", "S1", "Serial item", "", vb::Date(2024, 3, 1), "C1", "IS", "R1", 3, "", {}};
        move.toBranch = QString::fromLatin1(c.toBranch);
        Transaction t(*db);
        try {
            EXPECT_EQ(moveUnits(*db, move, c.arrival, {{1, "U1", 0}}), 1);
            EXPECT_STREQ(c.refusal, "");
        } catch (const TavError &e) {
            EXPECT_STRNE(c.refusal, "") << e.description().toStdString();
            EXPECT_EQ(e.number(), kSerialStepFailed);
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Serial Number U1 of item S1 is ") + c.refusal))
                    << e.description().toStdString();
        }
    }

    // Issued, returned and issued again by documents of one kind.
    db->execute("DELETE FROM SerialNumbers");
    db->execute("DELETE FROM SerialNumberTransactions");
    Transaction t(*db);
    SerialMove move{"00", "000", "S1", "Serial item", "", vb::Date(2024, 3, 1), "C1", "IN", "INV1", 3, "", {}};
    moveUnits(*db, move, UnitArrival::Issued, {{1, "U1", 0}});
    move.docType = QStringLiteral("CN");
    moveUnits(*db, move, UnitArrival::ReceivedIntoBranch, {{1, "U1", 0}});
    move.docType = QStringLiteral("IN");
    moveUnits(*db, move, UnitArrival::Issued, {{1, "U1", 0}});
    t.commit();
    EXPECT_EQ(rows("SELECT DocType FROM SerialNumberTransactions ORDER BY ID"), Rows({"IN", "CN", "IN"}));
    EXPECT_EQ(one("SELECT InStock FROM SerialNumbers"), "0");
}

TEST_F(SerialMovesTest, TheDestinationTypeIsTheCallersArgument)
{
    // An invoice's move, whatever window is open: the caller names the kind.
    addItem("00", "000", "S1", {{"SerialNumber", true}});
    Transaction t(*db);
    const int moved = moveUnits(
            *db,
            {"00", "000", "S1", "Serial item", "", vb::Date(2024, 3, 1), "C1", "IN", "INV7", 3, "IssueToDebtor", {}},
            UnitArrival::Issued, {{1, "U9", 12}, {2, "", 0}});
    t.commit();
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(rows("SELECT SerialNo, Destination, SalesAccount, DocType, DestinationType FROM "
                   "SerialNumberTransactions"),
              Rows({"U9|C1| |IN|IssueToDebtor"}));
    EXPECT_EQ(one("SELECT WarrantyDurationMonths || '|' || InStock FROM SerialNumbers"), "12|0");
}

TEST_F(SerialMovesTest, AReceiptRegistersItsUnitsInTheReceivingBranch)
{
    addItem("00", "001", "S1", {{"SerialNumber", true}});
    db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) VALUES "
                "('00', '000', 'S1', 'U1', 0)");
    snapshot();
    StockMovement m = movement(MovementKind::Receipt, StockMovementMode::Other, kPeriod3, {line("S1", 2, 1, "2")});
    m.header.branch = "001";
    m.header.moveSerials = true;
    capture(m, m.lines[0], {"U1", "U2"});
    ASSERT_TRUE(post(m).posted());
    EXPECT_EQ(rows("SELECT SerialNo || '|' || BranchCode || '|' || InStock FROM SerialNumbers ORDER BY SerialNo"),
              Rows({"U1|001|1", "U2|001|1"}));
    EXPECT_EQ(rows("SELECT DISTINCT DocType || '|' || DestinationType FROM SerialNumberTransactions"),
              Rows({"RS|ReceiptDebtor"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(MovementPosterTest, AJobIssueWritesTheJobsItemsAndMarksTheOrderBilled)
{
    addItem("00", "000", "A1", {{"QtyInStock", 10.0}, {"PurchaseCode", "5000"}, {"Brand", ""}});
    addItem("00", "000", "B1", {{"QtyInStock", 10.0}});
    db->execute("UPDATE [Company Setup] SET JobCostingAddPurchaseCode = 1, JobCostingAddStockBrand = 1 WHERE "
                "CompanyCode = '00'");
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', 'C7')");
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, JobOrBatchNo) VALUES "
                "('00', '000', 'A1', 'PO9', '57'), ('01', '000', 'A1', 'PO9', '57')");
    snapshot();
    StockMovement m = movement(MovementKind::Issue, StockMovementMode::Job, kPeriod3,
                               {line("A1", 2, 3, "6", "5", "10"), line("B1", 1, 1, "1")}, "Job57/PO9");
    m.header.jobCard = "57";
    m.header.orderNo = "PO9";
    MovementPoster poster(*db);
    const MovementCheck c = poster.check(m);
    ASSERT_TRUE(c.ok());
    ASSERT_EQ(c.warnings.size(), 1u);
    EXPECT_EQ(c.warnings[0].text, "Unable to update Order as Issued to Job card in respect of Item B1");
    ASSERT_TRUE(poster.post(m).posted());
    EXPECT_EQ(rows("SELECT Description, Comments, JobCardNo, UsedYesNo, Quantity, Cost, SellPrice, StockLinked, "
                   "JobCategory, FinPeriod, Brand FROM JobCardItems ORDER BY ID"),
              Rows({"A1|Item A1|57|1|2.0|3.0|5|1|5000|3| ", "B1|Item B1|57|1|1.0|1.0|0|1| |3| "}));
    EXPECT_EQ(rows("SELECT CompanyCode || BilledToJob FROM PurchaseOrders ORDER BY CompanyCode"), Rows({"001", "010"}));
    EXPECT_EQ(rows("SELECT DISTINCT Destination || '|' || IssueType FROM Issues"), Rows({"57|IssueToJob"}));
    // The card's cost and sell values follow its new lines, though the card itself is not saved.
    EXPECT_EQ(rows("SELECT Cost || '|' || SellPrice FROM JobCards"), Rows({"7|10"}));
    EXPECT_TRUE(booksHold(*db, *books));

    // A job card the company does not have.
    m.header.jobCard = "58";
    const MovementOutcome r = poster.post(m);
    ASSERT_FALSE(r.posted());
    EXPECT_EQ(r.refusal->title, "Invalid Job Card Number");
    EXPECT_EQ(r.refusal->text, "Job card 58 was not found.");
}

TEST_F(MovementPosterTest, AReturnFromAJobLowersOrRemovesItsItemAndClearsItsBatchOnly)
{
    addItem("00", "000", "A1", {{"QtyInStock", 0.0}});
    db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, Quantity, Cost, "
                "SellPrice) VALUES ('00', '000', '57', 'A1', 5, 4, 6), ('00', '000', '57', 'A1', 1, 4, 6)");
    db->execute("INSERT INTO ReceiptsBatch (CompanyCode, BranchCode, StockCode, Reference, [User]) VALUES "
                "('00', '000', 'A1', 'GRN5', 'clerk'), ('00', '000', 'A1', 'GRN5', 'other')");
    snapshot();
    StockMovement m =
            movement(MovementKind::Receipt, StockMovementMode::Job, kPeriod3, {line("A1", 2, 1, "2")}, "GRN5");
    m.header.jobCard = "57";
    m.header.batchReference = "GRN5";
    m.lines[0].auditTrail = 1;

    // A return names a job card of the company, as an issue does.
    const MovementOutcome unknown = post(m);
    ASSERT_FALSE(unknown.posted());
    EXPECT_EQ(unknown.refusal->title, "Invalid Job Card Number");
    EXPECT_EQ(unknown.refusal->text, "Job card 57 was not found.");
    EXPECT_EQ(one("SELECT count(*) FROM Receipts"), "0");
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', 'C7')");

    // Returning 2 of 5 leaves 3 on the job; this user's batch goes, another user's stays.
    ASSERT_TRUE(post(m).posted());
    EXPECT_EQ(rows("SELECT ID || ':' || Quantity FROM JobCardItems ORDER BY ID"), Rows({"1:3.0", "2:1.0"}));
    EXPECT_EQ(rows("SELECT [User] FROM ReceiptsBatch"), Rows({"other"}));
    EXPECT_EQ(rows("SELECT Cost || '|' || SellPrice FROM JobCards"), Rows({"16|24"}));

    // More than the item holds is refused; all of it removes the item.
    m.lines[0].quantity = 4;
    const MovementOutcome r = post(m);
    ASSERT_FALSE(r.posted());
    EXPECT_EQ(r.refusal->title, "Invalid Quantity");
    m.lines[0].quantity = 3;
    ASSERT_TRUE(post(m).posted());
    EXPECT_EQ(rows("SELECT ID FROM JobCardItems"), Rows({"2"}));
    EXPECT_EQ(rows("SELECT Cost || '|' || SellPrice FROM JobCards"), Rows({"4|6"}));
    EXPECT_EQ(qty("000", "A1"), "5.0");
    EXPECT_EQ(rows("SELECT DISTINCT Destination || '|' || ReceiptType FROM Receipts"), Rows({"57|ReceiptJob"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

// Two batches returning one job card line (two clerks, or one clerk under two
// goods received numbers): the second finds the line gone from the card and is
// refused, so the goods come back into stock once.
TEST_F(MovementPosterTest, AJobLineAlreadyReturnedIsNotReceivedAgain)
{
    addItem("00", "000", "A1", {{"QtyInStock", 0.0}});
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', 'C7')");
    db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, Quantity, StockLinked) "
                "VALUES ('00', '000', '57', 'A1', 2, 1)");
    snapshot();
    StockMovement first =
            movement(MovementKind::Receipt, StockMovementMode::Job, kPeriod3, {line("A1", 2, 1, "2")}, "GRN7");
    first.header.jobCard = "57";
    first.lines[0].auditTrail = 1;
    StockMovement second = first;
    second.header.reference = "GRN8";
    ASSERT_TRUE(post(first).posted());
    EXPECT_EQ(one("SELECT count(*) FROM JobCardItems"), "0");

    const MovementOutcome again = post(second);
    ASSERT_FALSE(again.posted());
    EXPECT_EQ(again.refusal->title, "Invalid Quantity");
    EXPECT_EQ(again.refusal->text, "Only 0 of item A1 stand on job card 57: no more than that can be returned.");
    EXPECT_EQ(qty("000", "A1"), "2.0");
    EXPECT_EQ(one("SELECT count(*) FROM Receipts"), "1");
    EXPECT_TRUE(booksHold(*db, *books));
}

// A return's line names the job card line it takes off (its AuditTrail): the
// line must stand on the job card the window names and be of the stock item
// received. A job number or stock code retyped after the batch was loaded is
// refused, so no card loses a line for goods that came back from another card
// or as another item.
TEST_F(MovementPosterTest, AJobLineOfAnotherCardOrItemIsNotReturned)
{
    addItem("00", "000", "A1", {{"QtyInStock", 0.0}});
    addItem("00", "000", "B1", {{"QtyInStock", 0.0}});
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', 'C7'), "
                "('00', '000', '58', 'C7')");
    db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, Quantity, StockLinked) "
                "VALUES ('00', '000', '57', 'A1', 2, 1)");
    snapshot();
    const struct {
        const char *jobCard, *code, *refusal;
    } cases[] = {
            {"58", "A1", "Only 0 of item A1 stand on job card 58: no more than that can be returned."},
            {"57", "B1", "Only 0 of item B1 stand on job card 57: no more than that can be returned."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.jobCard) + " " + c.code);
        StockMovement m =
                movement(MovementKind::Receipt, StockMovementMode::Job, kPeriod3, {line(c.code, 2, 1, "2")}, "GRN7");
        m.header.jobCard = QString::fromLatin1(c.jobCard);
        m.lines[0].auditTrail = 1;
        const MovementOutcome r = post(m);
        ASSERT_FALSE(r.posted());
        EXPECT_EQ(r.refusal->title, "Invalid Quantity");
        EXPECT_EQ(r.refusal->text, c.refusal);
    }
    EXPECT_EQ(rows("SELECT JobCardNo || '|' || Description || '|' || Quantity FROM JobCardItems"), Rows({"57|A1|2.0"}));
    EXPECT_EQ(one("SELECT count(*) FROM Receipts"), "0");
    EXPECT_EQ(qty("000", "B1"), "0.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// Goods issued to a job card from one branch and returned through the card
// (whose batch stands at the card's branch) come back to the branch they left,
// at the cost they left at: received into another branch, one branch would
// keep the loss and the other a quantity it never had.
TEST_F(MovementPosterTest, AJobLineComesBackOnlyToTheBranchItWasIssuedFrom)
{
    addItem("00", "000", "A1", {{"QtyInStock", 10.0}, {"AvgCost", 3.0}});
    addItem("00", "001", "A1", {{"QtyInStock", 10.0}, {"AvgCost", 7.0}});
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', 'C7')");
    snapshot();
    // The clerk typed branch 001 in the issues window opened for card 57 of 000.
    StockMovement issue =
            movement(MovementKind::Issue, StockMovementMode::Job, kPeriod3, {line("A1", 2, 7, "14")}, "J1");
    issue.header.branch = "001";
    issue.header.jobCard = "57";
    ASSERT_TRUE(post(issue).posted());
    const std::string itemId = one("SELECT ID FROM JobCardItems");

    // Returned into the card's branch: refused, nothing moves.
    StockMovement back =
            movement(MovementKind::Receipt, StockMovementMode::Job, kPeriod3, {line("A1", 2, 7, "14")}, "GRN1");
    back.header.jobCard = "57";
    back.lines[0].auditTrail = std::stoll(itemId);
    const MovementOutcome wrong = post(back);
    ASSERT_FALSE(wrong.posted());
    EXPECT_EQ(wrong.refusal->title, "Invalid Branch");
    EXPECT_EQ(wrong.refusal->text,
              "Item A1 was issued to job card 57 from branch 001: it can be returned only into branch 001.");
    EXPECT_EQ(qty("000", "A1"), "10.0");
    EXPECT_EQ(one("SELECT count(*) FROM Receipts"), "0");
    EXPECT_EQ(one("SELECT Quantity FROM JobCardItems"), "2.0");

    // Into the branch it came from: the books are as they were.
    back.header.branch = "001";
    ASSERT_TRUE(post(back).posted());
    EXPECT_EQ(qty("001", "A1"), "10.0");
    EXPECT_EQ(qty("000", "A1"), "10.0");
    EXPECT_EQ(one("SELECT AvgCost FROM StockMast WHERE BranchCode = '001'"), "7.0");
    EXPECT_EQ(one("SELECT count(*) FROM JobCardItems"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(MovementPosterTest, ARefusedDateRefusesBeforeAnythingIsWritten)
{
    addItem("00", "000", "A1");
    db->execute("UPDATE FinancialCalendar SET Stock = 0 WHERE Period = 3");
    setCounter(41, 7);
    const StockMovement m = movement(MovementKind::Issue, StockMovementMode::Plain, kPeriod3, {line("A1", 1)});
    MovementPoster poster(*db);
    EXPECT_TRUE(poster.check(m).refusal);
    EXPECT_FALSE(poster.post(m).posted());
    EXPECT_EQ(counter("00"), "41");
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");
}

TEST_F(MovementPosterTest, ADatabaseErrorInThePrePassIsARefusal)
{
    addItem("00", "000", "A1");
    // Without the table (the history database, which has one too, detached).
    db->detach(History1Schema);
    db->execute("DROP TABLE JobCards");
    // Each kind says so in its own words around the database's description:
    // the issue's fixed line before it, the receipt's after it.
    const QString description = QStringLiteral("The database engine cannot find the input table or query.");
    const struct {
        MovementKind kind;
        const char *title;
        QString before, after;
    } cases[] = {{MovementKind::Receipt, "Error Updating Receipts", QString(),
                  QStringLiteral("\nAn Error occurred updating Receipts - No changes have been saved!")},
                 {MovementKind::Issue, "Error Updating Issues",
                  QStringLiteral("An error occurred updating the Issues - No changes have been saved!\n"), QString()}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.title);
        StockMovement m = movement(k.kind, StockMovementMode::Job, kPeriod3, {line("A1", 1)});
        m.header.jobCard = "57";
        MovementPoster poster(*db);
        const MovementCheck c = poster.check(m);
        ASSERT_TRUE(c.refusal);
        EXPECT_EQ(c.refusal->title, k.title);
        EXPECT_TRUE(c.refusal->text.startsWith(k.before + description)) << c.refusal->text.toStdString();
        EXPECT_TRUE(c.refusal->text.endsWith(k.after)) << c.refusal->text.toStdString();
        EXPECT_EQ(c.refusal->icon, MsgIcon::Critical);
        EXPECT_FALSE(poster.post(m).posted());
        EXPECT_EQ(one("SELECT count(*) FROM Receipts") + one("SELECT count(*) FROM Issues"), "00");
    }
}

// Another clerk returns part of a job card line (its quantity is then what a
// subtraction leaves, a hair off the figure shown); this clerk returns what is
// left on the card. That is all of it: the return posts and the line goes from
// the card, with no sliver of a quantity left standing on it. More than is left
// is still refused.
TEST_F(MovementPosterTest, AReturnOfWhatAnotherClerkLeftOnTheCardTakesTheLineOff)
{
    const struct {
        double onCard, otherReturns, thisReturns;
        const char *refusal; // empty: posted
    } cases[] = {
            {0.7, 0.4, 0.3, ""}, // 0.7 - 0.4 leaves a hair under 0.3
            {1.0, 0.7, 0.3, ""}, // 1.0 - 0.7 leaves a hair over 0.3
            {1.0, 0.7, 0.31, "Only 0.3 of item A1 stand on job card 57: no more than that can be returned."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.onCard << " - " << c.otherReturns << ", then " << c.thisReturns);
        db->execute("DELETE FROM JobCardItems");
        db->execute("DELETE FROM JobCards");
        db->execute("DELETE FROM StockMast");
        db->execute("DELETE FROM Receipts");
        addItem("00", "000", "A1", {{"QtyInStock", 0.0}});
        db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', "
                    "'C7')");
        db->execute("INSERT INTO JobCardItems (ID, CompanyCode, BranchCode, JobCardNo, Description, Quantity, "
                    "StockLinked) VALUES (1, '00', '000', '57', 'A1', ?, 1)",
                    {c.onCard});
        snapshot();
        StockMovement mine =
                movement(MovementKind::Receipt, StockMovementMode::Job, kPeriod3, {line("A1", c.thisReturns)}, "GRN8");
        mine.header.jobCard = "57";
        mine.lines[0].auditTrail = 1;
        {
            // The other clerk, on a connection of its own, returns part of the line first.
            auto other = Database::open(tempPath("company.db"));
            StockMovement theirs = movement(MovementKind::Receipt, StockMovementMode::Job, kPeriod3,
                                            {line("A1", c.otherReturns)}, "GRN7");
            theirs.header.jobCard = "57";
            theirs.lines[0].auditTrail = 1;
            ASSERT_TRUE(MovementPoster(*other).post(theirs, {}).posted());
        }
        const MovementOutcome r = post(mine);
        if (*c.refusal) {
            ASSERT_FALSE(r.posted());
            EXPECT_EQ(r.refusal->text, c.refusal);
            EXPECT_EQ(one("SELECT count(*) FROM Receipts WHERE Reference = 'GRN8'"), "0");
            EXPECT_EQ(one("SELECT count(*) FROM JobCardItems"), "1");
        } else {
            if (!r.posted()) {
                ADD_FAILURE() << "refused: " << r.refusal->text.toStdString();
                continue;
            }
            EXPECT_EQ(one("SELECT count(*) FROM JobCardItems"), "0");
            EXPECT_NEAR(db->scalar("SELECT QtyReceived FROM Receipts WHERE Reference = 'GRN8'").toDouble(),
                        c.thisReturns, 1e-9);
            EXPECT_NEAR(db->scalar("SELECT QtyInStock FROM StockMast WHERE Code = 'A1'").toDouble(), c.onCard, 1e-9);
        }
        EXPECT_TRUE(booksHold(*db, *books));
    }
}

} // namespace
