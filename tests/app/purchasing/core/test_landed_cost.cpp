// Landed costing of an indent: the three passes over current divisors, duty
// per duty-rate group, the header boxes, and what a refusal leaves.

#include "stock/movement_fixture.h"

#include "purchasing/core/DutyRates.h"
#include "purchasing/core/LandedCost.h"
#include "purchasing/core/OrderReceiving.h"

#include "stock/core/JobOrders.h"

#include "db/sessions.h"

#include <array>

namespace {

class LandedCostTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        selection.type = OrderType::Import;
        selection.key = OrderKey::IndentNo;
        selection.forValue = "IND1";
        boxes.exchangeRate = "2";
    }
    // A line of indent IND1: received quantity, foreign price, duty rate.
    void addLine(double received, double foreignPrice, double dutyRate = 0, const char *company = "00",
                 double surchDisc = 0, double unitLC = 0)
    {
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, IndentNo, QtyToOrder, "
                    "QtyReceived, OrdPrice, ForeignPri, SurchDisc, DutyRate, UnitLC) VALUES (?, '000', 'A1', 'IND1', "
                    "?, ?, 1.5, ?, ?, ?, ?)",
                    {QString::fromLatin1(company), received, received, foreignPrice, surchDisc, dutyRate, unitLC});
        if (QLatin1String(company) == QLatin1String("00")) lines.push_back(db->lastInsertRowId());
    }
    CostingResult cost()
    {
        groups = RetrieveDutyRates(*db, "00", selection);
        for (const auto &[rate, duty] : typedDuty)
            for (int i = 0; i < groups.count(); ++i)
                if (groups.rows()[size_t(i)].rate == rate) groups.setDutyAmount(i, duty);
        CostingRequest r;
        r.company = "00";
        r.lines = lines;
        r.selection = selection;
        r.windowBranch = "000";
        r.boxes = boxes;
        r.header = header;
        r.sessionId = session;
        r.forPosting = forPosting;
        return runCosting(db, r, groups);
    }
    std::string column(const char *name)
    {
        return one(QStringLiteral("SELECT group_concat(v, '|') FROM (SELECT round(%1, 6) AS v FROM PurchaseOrders "
                                  "WHERE CompanyCode = '00' ORDER BY rowid)")
                           .arg(QLatin1String(name)));
    }
    PurchaseSelection selection;
    CostingBoxes boxes;
    OrderHeader header;
    DutyRateGroups groups;
    std::vector<std::pair<double, double>> typedDuty;
    std::vector<std::int64_t> lines;
    std::int64_t session = 0;
    bool forPosting = false;
};

TEST_F(LandedCostTest, LocalAmountAndShippingAreSpreadOverTheLinesForeignTotal)
{
    addLine(3, 100); // foreign 300
    addLine(1, 100); // foreign 100
    boxes.localFob = "800";
    boxes.shippingCosts = "40";
    // The supplier-currency amount typed, right or wrong, is not the divisor.
    for (const char *typed : {"400", "500"}) {
        boxes.foreignFob = QString::fromLatin1(typed);
        const CostingResult r = cost();
        ASSERT_FALSE(r.refusal) << typed;
        ASSERT_FALSE(r.error) << typed;
        EXPECT_TRUE(r.messages.empty()) << typed;
        EXPECT_EQ(column("ForeignTot"), "300.0|100.0") << typed;
        EXPECT_EQ(column("LocalFOB"), "600.0|200.0") << typed;
        EXPECT_EQ(column("CostVal"), "30.0|10.0") << typed;
        EXPECT_EQ(column("LandedCost"), "630.0|210.0") << typed;
        EXPECT_EQ(column("UnitLC"), "210.0|210.0") << typed;
        EXPECT_EQ(column("ForeignFactor"), "2.0|2.0") << typed;
        EXPECT_EQ(column("ExpTotC"), "4.5|1.5") << typed;
        ASSERT_TRUE(r.totals);
        EXPECT_EQ(r.totals->shippingCosts, "40.00") << typed;
        EXPECT_EQ(r.totals->foreignFob, "400.00") << typed;
        EXPECT_EQ(r.totals->localFob, "800.00") << typed;
        EXPECT_EQ(r.totals->totalCostOfIndent, "840.00") << typed;
    }
}

// Checking in an indent called up with its outstanding lines: a line whose
// received quantity was typed in full owes nothing any more, yet it is still
// one of the loaded lines, and the header boxes the later passes apportion
// are the sums of the loaded lines.
TEST_F(LandedCostTest, ALoadedLineThatNoLongerMatchesTheSelectionStillCountsInTheTotals)
{
    selection.filter = OrderFilter::OutStanding;
    addLine(3, 100); // foreign 300, received in full: owes nothing
    addLine(1, 100); // foreign 100
    db->execute("UPDATE PurchaseOrders SET QtyToOrder = 2, BalOwing = 1 WHERE rowid = ?",
                {Variant(static_cast<long long>(lines[1]))});
    boxes.foreignFob = "400";
    boxes.localFob = "800";
    boxes.shippingCosts = "40";
    const CostingResult r = cost();
    ASSERT_FALSE(r.refusal);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(column("LocalFOB"), "600.0|200.0");
    EXPECT_EQ(column("CostVal"), "30.0|10.0");
    EXPECT_EQ(column("LandedCost"), "630.0|210.0");
    EXPECT_EQ(column("UnitLC"), "210.0|210.0");
    ASSERT_TRUE(r.totals);
    EXPECT_EQ(r.totals->foreignFob, "400.00");
    EXPECT_EQ(r.totals->localFob, "800.00");
    EXPECT_EQ(r.totals->shippingCosts, "40.00");
    EXPECT_EQ(r.totals->expectedLocalFob, "7.50");
}

TEST_F(LandedCostTest, EachGroupsDutyIsSpreadOverItsOwnLines)
{
    addLine(1, 100, 5);
    addLine(3, 100, 5);
    addLine(2, 100, 10);
    boxes.localFob = "1200";
    // The groups as retrieved: rate, foreign total, duty.
    groups = RetrieveDutyRates(*db, "00", selection);
    ASSERT_EQ(groups.count(), 2); // nothing costed yet: the groups hold foreign totals of 0
    EXPECT_EQ(groups.rows()[1].foreignTotal, 0);
    db->execute("UPDATE PurchaseOrders SET ForeignTot = QtyReceived * ForeignPri");
    groups = RetrieveDutyRates(*db, "00", selection);
    ASSERT_EQ(groups.count(), 2);
    EXPECT_EQ(groups.rows()[0].rate, 5);
    EXPECT_EQ(groups.rows()[0].foreignTotal, 400);
    EXPECT_EQ(groups.rows()[1].foreignTotal, 200);
    EXPECT_EQ(groups.TotalDutyForGroup(7), 0);

    typedDuty = {{5, 80}};
    const CostingResult r = cost();
    ASSERT_FALSE(r.error);
    EXPECT_EQ(column("DutyVal"), "20.0|60.0|0.0");
    EXPECT_EQ(r.totals->dutyCosts, "80.00");
    EXPECT_EQ(r.groups.TotalDutyForGroup(5), 80);
    EXPECT_EQ(r.groups.TotalForeignTotForGroup(5), 400);
}

// The groups follow the retrieval's option: received lines only, lines with
// a balance owing only, or every line the key names.
TEST_F(LandedCostTest, TheGroupsSumOnlyTheLinesTheRetrievalOptionTakes)
{
    addLine(1, 100, 5);  // received, nothing owing
    addLine(3, 100, 5);  // owing
    addLine(2, 100, 10); // received and owing
    db->execute("UPDATE PurchaseOrders SET ForeignTot = QtyReceived * ForeignPri, Received = 0, BalOwing = 0");
    db->execute("UPDATE PurchaseOrders SET Received = 1 WHERE rowid IN (?, ?)",
                {Variant(static_cast<long long>(lines[0])), Variant(static_cast<long long>(lines[2]))});
    db->execute("UPDATE PurchaseOrders SET BalOwing = 50 WHERE rowid IN (?, ?)",
                {Variant(static_cast<long long>(lines[1])), Variant(static_cast<long long>(lines[2]))});
    const struct {
        OrderFilter filter;
        std::vector<std::array<double, 2>> groups; // rate, foreign total
    } cases[] = {
            {OrderFilter::All, {{5, 400}, {10, 200}}},
            {OrderFilter::Received, {{5, 100}, {10, 200}}},
            {OrderFilter::OutStanding, {{5, 300}, {10, 200}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.filter));
        selection.filter = c.filter;
        const DutyRateGroups g = RetrieveDutyRates(*db, "00", selection);
        ASSERT_EQ(g.count(), int(c.groups.size()));
        for (size_t i = 0; i < c.groups.size(); ++i) {
            EXPECT_EQ(g.rows()[i].rate, c.groups[i][0]);
            EXPECT_EQ(g.rows()[i].foreignTotal, c.groups[i][1]);
        }
    }
    // No line the option takes: no group, and every look-up gives 0.
    db->execute("UPDATE PurchaseOrders SET Received = 0");
    selection.filter = OrderFilter::Received;
    const DutyRateGroups none = RetrieveDutyRates(*db, "00", selection);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.TotalForeignTotForGroup(5), 0);
    EXPECT_EQ(none.TotalDutyForGroup(5), 0);
}

// Lines without a duty rate (stored as 0) are a group of their own: the
// breakdown shows it, and a duty typed for it lands on those lines alone.
TEST_F(LandedCostTest, LinesWithoutADutyRateAreAGroupThatTakesItsTypedDuty)
{
    addLine(1, 100);     // no rate, foreign 100
    addLine(3, 100);     // no rate, foreign 300
    addLine(2, 100, 10); // foreign 200
    boxes.localFob = "1200";
    typedDuty = {{0, 40}};
    const CostingResult r = cost();
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.groups.count(), 2);
    EXPECT_EQ(r.groups.rows()[0].rate, 0);
    EXPECT_EQ(r.groups.rows()[0].foreignTotal, 400);
    EXPECT_EQ(column("DutyVal"), "10.0|30.0|0.0");
    ASSERT_TRUE(r.totals);
    EXPECT_EQ(r.totals->dutyCosts, "40.00");
}

TEST_F(LandedCostTest, ALineWithNothingReceivedCarriesNoValueAndKeepsItsUnitCost)
{
    addLine(2, 50);
    addLine(0, 80, 0, "00", 0, 7.25);
    addLine(1, 100, 0, "00", 1.1); // surcharge: 110 %
    boxes.localFob = "420";
    boxes.shippingCosts = "21";
    const CostingResult r = cost();
    ASSERT_FALSE(r.error);
    EXPECT_EQ(column("ForeignFob"), "100.0|0.0|100.0");
    EXPECT_EQ(column("ForeignTot"), "100.0|0.0|110.0");
    EXPECT_EQ(column("LocalFOB"), "200.0|0.0|220.0");
    EXPECT_EQ(column("CostVal"), "10.0|0.0|11.0");
    EXPECT_EQ(column("LandedCost"), "210.0|0.0|231.0");
    EXPECT_EQ(column("UnitLC"), "105.0|7.25|231.0");
}

TEST_F(LandedCostTest, AnImportWithoutLocalAmountShowsTheMessageOnEveryPassAndChangesNoLine)
{
    addLine(2, 50);
    const CostingResult r = cost();
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.messages.size(), 3u);
    EXPECT_EQ(r.messages[0].text, "You must enter a Local Currency Amount");
    EXPECT_EQ(column("LandedCost"), "0.0");
    EXPECT_EQ(column("ForeignTot"), "100.0"); // the cross cast still runs
}

// An import at exchange rate 0 whose lines carry no factor: the first pass
// spreads the typed local amount, its totals then read a local amount of 0
// (foreign total x 0) and derive no rate from it, so the later passes stop
// with the message and the lines keep the first pass's shares.
TEST_F(LandedCostTest, AnImportAtRateZeroLandsTheTypedAmountOnceThenAsksForIt)
{
    addLine(3, 100);
    addLine(1, 100);
    boxes.exchangeRate = "0";
    boxes.foreignFob = "400";
    boxes.localFob = "800";
    const CostingResult r = cost();
    ASSERT_FALSE(r.refusal);
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.messages.size(), 2u);
    for (const MsgRequest &m : r.messages) EXPECT_EQ(m.text, "You must enter a Local Currency Amount");
    EXPECT_EQ(column("LocalFOB"), "600.0|200.0");
    EXPECT_EQ(column("ForeignFactor"), "0.0|0.0");
    EXPECT_EQ(column("LandedCost"), "600.0|200.0");
    ASSERT_TRUE(r.totals);
    EXPECT_EQ(r.totals->localFob, "0.00");
    EXPECT_EQ(r.totals->foreignFob, "400.00");
    EXPECT_EQ(r.totals->exchangeRate, "0");
}

TEST_F(LandedCostTest, ABoxThatIsNoNumberStopsTheRunBeforeAnyWrite)
{
    addLine(2, 50);
    boxes.localFob = "100";
    boxes.shippingCosts = "forty";
    const CostingResult r = cost();
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, "Invalid Amount");
    EXPECT_EQ(r.refusal->text, "Shipping Costs must be a number!");
    EXPECT_EQ(column("ForeignTot"), "0.0");
    boxes.shippingCosts = "";
    boxes.exchangeRate = "2x";
    ASSERT_TRUE(cost().refusal);
    boxes.exchangeRate = " 2 ";
    EXPECT_FALSE(cost().refusal);
}

// A header amount past what money holds (a run of digits) would land on the
// lines as costs no receipt can post: refused before any write, the exchange
// rate (a factor) left out of it.
TEST_F(LandedCostTest, AHeaderAmountPastMoneyStopsTheRunBeforeAnyWrite)
{
    addLine(2, 50);
    const struct {
        QString CostingBoxes::*box;
        const char *typed;
        bool refused;
    } cases[] = {
            {&CostingBoxes::shippingCosts, "100000000000000000000", true},
            {&CostingBoxes::localFob, "922337203685478", true},
            {&CostingBoxes::foreignFob, "-99999999999999999999", true},
            {&CostingBoxes::shippingCosts, "922337203685000", false},
            {&CostingBoxes::exchangeRate, "100000000000000000000", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes = CostingBoxes{"100", "2", "100", "0"};
        boxes.*c.box = QString::fromLatin1(c.typed);
        db->execute("UPDATE PurchaseOrders SET ForeignTot = 0");
        const CostingResult r = cost();
        ASSERT_EQ(bool(r.refusal), c.refused);
        if (!c.refused) continue;
        EXPECT_EQ(r.refusal->title, "Amount Too Large");
        EXPECT_TRUE(r.refusal->text.endsWith("The order has not been costed."));
        EXPECT_EQ(column("ForeignTot"), "0.0");
    }
}

// Amounts money holds can still land past it: an exchange factor so large that
// the local amount it makes of the lines' foreign total passes money stops the
// second pass with the overflow error. A run for posting is undone whole; the
// Cost button's run keeps the first pass, whose figures money holds.
TEST_F(LandedCostTest, ALandedCostPastMoneyStopsThePassAndAPostingRunUndoesAll)
{
    addLine(2, 50);
    boxes = CostingBoxes{"100", "10000000000000", "100", "0"};
    for (const bool posting : {true, false}) {
        SCOPED_TRACE(posting);
        forPosting = posting;
        const CostingResult r = cost();
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->number(), 6);
        EXPECT_EQ(column("LandedCost"), posting ? "0.0" : "100.0");
    }
    // Two lines each within money whose landed costs together pass it.
    addLine(2, 50);
    boxes = CostingBoxes{"200", "1", "500000000000000", "500000000000000"};
    forPosting = false;
    const CostingResult r = cost();
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number(), 6);
    EXPECT_EQ(column("LandedCost"), "100.0|0.0");
}

TEST_F(LandedCostTest, ALocalOrderTakesTheHeadersFactorAndNeedsNoLocalAmount)
{
    selection.type = OrderType::Local;
    addLine(2, 50);
    boxes.exchangeRate = "3";
    const CostingResult res = cost();
    ASSERT_FALSE(res.error);
    // The expected date and indent boxes are empty: each pass copies the
    // header onto the lines afresh, so each pass meets both refusals again.
    ASSERT_EQ(res.messages.size(), 6u);
    for (std::size_t pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(res.messages[2 * pass].title, "Invalid Expected Date") << pass;
        EXPECT_EQ(res.messages[2 * pass + 1].title, "Invalid Indent Number") << pass;
    }
    EXPECT_EQ(column("ForeignFactor"), "3.0");
    EXPECT_EQ(column("LocalFOB"), "300.0");
}

// A local order typed the way a clerk types it, quantity and order price with
// no supplier's price, is costed at the order price (rate 1) and received into
// stock at it; a supplier's price given is what the line costs.
TEST_F(LandedCostTest, ALocalOrdersLineWithoutASuppliersPriceIsCostedAtItsOrderPrice)
{
    db->execute("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', '5000', "
                "'Purchases')");
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, PurchaseCode) VALUES ('00', '000', "
                "'A1', 'Item A', '5000')");
    selection.type = OrderType::Local;
    header.expectedDate = "2024-03-10";
    header.indentNo = "IND1";
    boxes.exchangeRate = "1";
    const struct {
        double foreignPrice;
        const char *landed; // 2 received at the order price 1.5 or at the supplier's price
        const char *stock;  // the item's quantity and average cost after the receipt
    } cases[] = {
            {0, "3.0", "2.0|1.5"},
            {4, "8.0", "2.0|4.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.foreignPrice);
        lines.clear();
        db->execute("DELETE FROM PurchaseOrders");
        db->execute("UPDATE StockMast SET QtyInStock = 0, AvgCost = 0");
        addLine(2, c.foreignPrice);
        boxes.localFob = boxes.foreignFob = boxes.shippingCosts = "";
        const CostingResult res = cost();
        ASSERT_FALSE(res.error);
        EXPECT_TRUE(res.messages.empty());
        EXPECT_EQ(column("LandedCost"), c.landed);
        ReceiveRequest r{"00", "2024-03-15", lines};
        r.type = OrderType::Local;
        const ReceiptCheck check = checkReceipt(*db, r);
        ASSERT_TRUE(check.ok()) << check.refusal->text.toStdString();
        ASSERT_TRUE(postReceipt(*db, r, {}).posted());
        EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost FROM StockMast WHERE Code = 'A1'"), c.stock);
    }
}

// A local order at exchange rate 0: the rate is refused on the first pass
// only, as the totals then put the first line's rate in the box. Lines with a
// factor keep it; lines without one (0) read rate 1, which the next passes
// give them.
TEST_F(LandedCostTest, ALocalOrderAtExchangeRateZeroIsRefusedOnceAndKeepsItsFactors)
{
    selection.type = OrderType::Local;
    header.expectedDate = "2024-03-10";
    header.indentNo = "IND1";
    for (const auto &[factor, kept] : {std::pair{"0", "1.0"}, {"2", "2.0"}}) {
        SCOPED_TRACE(factor);
        lines.clear();
        db->execute("DELETE FROM PurchaseOrders");
        addLine(2, 50);
        db->execute("UPDATE PurchaseOrders SET ForeignFactor = ?", {QString::fromLatin1(factor)});
        boxes.exchangeRate = "0";
        const CostingResult res = cost();
        ASSERT_FALSE(res.error);
        int refusals = 0;
        for (const MsgRequest &m : res.messages)
            if (m.title == "Invalid Exchange Rate") {
                EXPECT_EQ(m.text, "You must enter a valid Exchange Rate!");
                ++refusals;
            }
        EXPECT_EQ(refusals, 1);
        EXPECT_EQ(column("ForeignFactor"), kept);
    }
}

TEST_F(LandedCostTest, ALineLockedByAnotherClerkStopsTheRunWithNoLineHalfWritten)
{
    addLine(2, 50);
    addLine(1, 10);
    boxes.localFob = "100";
    session = Sessions::registerSession(*db, "CLERK");
    const std::int64_t other = Sessions::registerSession(*db, "OTHER");
    ASSERT_EQ(RowLocks::take(*db, "PurchaseOrders", lines[1], other), 0);
    const CostingResult r = cost();
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number(), 3260);
    EXPECT_EQ(column("ForeignTot"), "0.0|0.0");
}

TEST_F(LandedCostTest, AnotherCompanysLinesAreNeitherGroupedNorCosted)
{
    addLine(2, 50, 5);
    addLine(9, 50, 5, "01");
    db->execute("UPDATE PurchaseOrders SET ForeignTot = QtyReceived * ForeignPri");
    groups = RetrieveDutyRates(*db, "00", selection);
    ASSERT_EQ(groups.count(), 1);
    EXPECT_EQ(groups.rows()[0].foreignTotal, 100);
    selection.filter = OrderFilter::Received;
    EXPECT_EQ(RetrieveDutyRates(*db, "00", selection).count(), 0);
}

TEST_F(LandedCostTest, TheJobCardsReceiptBatchTakesTheCostedLandedCosts)
{
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, SalesCode, SellPrice) VALUES "
                "('00', '000', 'A1', 'Item A', '4000', 9)");
    addLine(4, 25);
    db->execute("UPDATE PurchaseOrders SET OrderNo = '0050', JobOrBatchNo = '57', Description = 'Item A'");
    boxes.localFob = "300";
    boxes.exchangeRate = "3";
    boxes.shippingCosts = "20";
    ASSERT_FALSE(cost().error);
    JobReceiptsBatchRequest r;
    r.company = "00";
    r.branch = "000";
    r.jobCard = "57";
    r.orderNo = "0050";
    r.destination = "C1";
    r.user = "CLERK";
    r.today = vb::Date(QDate(2024, 3, 5));
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, r));
    EXPECT_EQ(one("SELECT QtyReceived || '|' || Cost || '|' || TotalCost FROM ReceiptsBatch"), "4.0|80.0|320");
}

} // namespace

// The header boxes from the loaded lines: the supplier, dates, job card and
// rate of the first line; the five sums; the indent's total as the sum of the
// three boxes as shown; and a rate of 0 derived from the local and supplier's
// amounts in five decimals.
TEST_F(LandedCostTest, TheHeaderBoxesAreTheLinesSumsAndTheFirstLinesValues)
{
    db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'S1', "
                "'Steel Supplies'), ('00', '000', 'S2', NULL)");
    selection.key = OrderKey::OrderNo;
    selection.forValue = "0050";
    const auto addTotalsLine = [this](const char *supplier, double foreignTot, double factor, double costVal,
                                      double dutyVal) {
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier, StockCode, QtyToOrder, "
                    "OrdPrice, ExpTotC, ForeignTot, ForeignFactor, CostVal, DutyVal, OrderDate, ExpectedDt, "
                    "JobOrBatchNo, Imported) VALUES ('00', '000', '0050', ?, 'A1', 2, 1.5, 3, ?, ?, ?, ?, "
                    "'2024-03-01', '2024-03-20', '57', 1)",
                    {QString::fromLatin1(supplier), foreignTot, factor, costVal, dutyVal});
        lines.push_back(db->lastInsertRowId());
    };
    const struct {
        const char *name;
        const char *supplier; // of the first line
        const char *rateBox;  // before
        double secondFactor;
        const char *suppName; // "": none, as for a supplier not on file (the box keeps its text)
        const char *rate, *local, *shipping, *duty, *indent;
    } cases[] = {
            // The first line carries no rate, the box reads 0: 1234.50 / 1000.00.
            {"rate derived", "S1", "7", 2.469, "Steel Supplies", "1.23450", "1234.50", "0.01", "0.01", "1234.52"},
            // The first line's rate stands: nothing to derive.
            {"rate of the first line", "S9", "0", 0, "", "0", "0.00", "0.01", "0.01", "0.02"},
            // On file without a name: the name box is blanked.
            {"supplier without a name", "S2", "0", 0, " ", "0", "0.00", "0.01", "0.01", "0.02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        db->execute("DELETE FROM PurchaseOrders");
        addTotalsLine(c.supplier, 500, 0, 0.003, 0.003);
        addTotalsLine(c.supplier, 500, c.secondFactor, 0.003, 0.003);
        const OrderTotals t = RetrieveTotals(*db, "00", selection, "000", QString::fromLatin1(c.rateBox), lines);
        ASSERT_TRUE(t.hasLines);
        EXPECT_EQ(t.suppCode, QString::fromLatin1(c.supplier));
        EXPECT_EQ(t.suppName.value_or(QString()), QString::fromLatin1(c.suppName));
        EXPECT_EQ(t.expectedDate, "3/20/2024"); // as the short date shows it
        EXPECT_EQ(t.orderDate, "3/1/2024");
        EXPECT_EQ(t.jobCard, "57");
        EXPECT_EQ(t.exchangeRate, c.rate);
        EXPECT_EQ(t.expectedLocalFob, "6.00");
        EXPECT_EQ(t.foreignFob, "1000.00");
        EXPECT_EQ(t.localFob, c.local);
        EXPECT_EQ(t.shippingCosts, c.shipping);
        EXPECT_EQ(t.dutyCosts, c.duty);
        EXPECT_EQ(t.totalCostOfIndent, c.indent);
    }

    // No line: every box 0.00 and the rate box as it was.
    const OrderTotals none = RetrieveTotals(*db, "00", selection, "000", "7.5", {});
    EXPECT_FALSE(none.hasLines);
    EXPECT_EQ(none.exchangeRate, "7.5");
    for (const QString &b : {none.expectedLocalFob, none.localFob, none.foreignFob, none.shippingCosts, none.dutyCosts,
                             none.totalCostOfIndent})
        EXPECT_EQ(b, "0.00");
}

TEST_F(LandedCostTest, TheTotalsSumOnlyTheRequestedBoxes)
{
    // Two lines: ExpTotC 3 each, ForeignTot 500 at factor 2, CostVal 7, DutyVal 11.
    for (int i = 0; i < 2; ++i) {
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, IndentNo, StockCode, QtyToOrder, OrdPrice, "
                    "ExpTotC, ForeignTot, ForeignFactor, CostVal, DutyVal, Imported) VALUES ('00', '000', 'IND1', "
                    "'A1', 2, 1.5, 3, 500, 2, 7, 11, 1)");
        lines.push_back(db->lastInsertRowId());
    }
    const struct {
        const char *request;
        const char *expected, *local, *foreign, *shipping, *duty, *indent;
    } cases[] = {
            {"ALL", "6.00", "2000.00", "1000.00", "14.00", "22.00", "2036.00"},
            // A request word is found anywhere in the request, whatever its case.
            {"ShippingCosts", "0.00", "0.00", "0.00", "14.00", "0.00", "14.00"},
            {"dutycosts and foreigntot", "0.00", "0.00", "1000.00", "0.00", "22.00", "22.00"},
            // "ExpectedLocalFOB" holds "LocalFOB": both sums.
            {"ExpectedLocalFOB", "6.00", "2000.00", "0.00", "0.00", "0.00", "2000.00"},
            {"LocalFOB", "0.00", "2000.00", "0.00", "0.00", "0.00", "2000.00"},
            // Only "ALL" exactly asks for every sum.
            {"all", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        const OrderTotals t = RetrieveTotals(*db, "00", selection, "000", "0", lines, QString::fromLatin1(c.request));
        EXPECT_EQ(t.expectedLocalFob, c.expected);
        EXPECT_EQ(t.localFob, c.local);
        EXPECT_EQ(t.foreignFob, c.foreign);
        EXPECT_EQ(t.shippingCosts, c.shipping);
        EXPECT_EQ(t.dutyCosts, c.duty);
        EXPECT_EQ(t.totalCostOfIndent, c.indent);
        // The first line's factor stands in the rate box whatever was requested.
        EXPECT_EQ(t.exchangeRate, "2");
    }
}
