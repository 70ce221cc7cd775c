// Header values copied onto every loaded line of an order.

#include "stock/movement_fixture.h"

#include "purchasing/core/Allocations.h"

#include "db/sessions.h"

namespace {

class AllocationsTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, JobOrBatchNo, "
                    "ForeignFactor, DeliveryPeriod) VALUES "
                    "('00', '001', 'A1', '0042', '', 1, 0), ('00', '001', 'B1', '0042', '', 1, 0), "
                    "('00', '001', 'C1', '0099', '', 1, 0)");
        lines = {1, 2};
    }
    HeaderAllocationResult allocate(PurchaseOrderAllocation a, OrderHeader h)
    {
        HeaderAllocationRequest r;
        r.company = "00";
        r.lines = lines;
        r.allocation = a;
        r.header = std::move(h);
        r.sessionId = session;
        return allocateHeaderValue(db, r);
    }
    std::string column(const char *name)
    {
        return one(QStringLiteral("SELECT group_concat(v, '|') FROM (SELECT coalesce(%1, '<null>') AS v FROM "
                                  "PurchaseOrders ORDER BY ID)")
                           .arg(QLatin1String(name)));
    }
    std::vector<std::int64_t> lines;
    std::int64_t session = 0;
};

TEST_F(AllocationsTest, ARefusedValueChangesNothing)
{
    using A = PurchaseOrderAllocation;
    struct Case {
        A allocation;
        OrderHeader header;
        const char *title;
    };
    OrderHeader blank;
    OrderHeader badDate;
    badDate.orderDate = "not a date";
    badDate.expectedDate = "31/31/2024";
    OrderHeader zero;
    zero.exchangeRate = "0";
    zero.localFob = "1000";
    zero.foreignFob = "";
    const Case cases[] = {
            {A::OrderNo, blank, "Invalid Order Number"},
            {A::IndentNo, blank, "Invalid Indent Number"},
            {A::SuppCode, blank, "Invalid Supplier Code"},
            {A::OrderDate, badDate, "Invalid Order Date"},
            {A::ExpectedDate, badDate, "Invalid Expected Date"},
            {A::ExchangeRate, zero, "Invalid Exchange Rate"},
            {A::LocalFOB, blank, "Invalid Local Currency Amount"},
            {A::LocalFOB, zero, "No Foreign Currency Amount"},
    };
    const std::string before = one("SELECT group_concat(quote(OrderNo) || quote(IndentNo) || quote(Supplier) || "
                                   "quote(OrderDate) || quote(ExpectedDt) || quote(ForeignFactor), '/') FROM "
                                   "PurchaseOrders");
    for (const Case &c : cases) {
        const HeaderAllocationResult r = allocate(c.allocation, c.header);
        ASSERT_TRUE(r.refusal) << c.title;
        EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
    }
    EXPECT_EQ(one("SELECT group_concat(quote(OrderNo) || quote(IndentNo) || quote(Supplier) || quote(OrderDate) || "
                  "quote(ExpectedDt) || quote(ForeignFactor), '/') FROM PurchaseOrders"),
              before);
}

TEST_F(AllocationsTest, TheValueGoesOntoEveryLoadedLineOnly)
{
    OrderHeader h;
    h.orderNo = " 0043 ";
    h.orderJobCard = "57";
    h.indentNo = "IND7";
    h.suppCode = "S1";
    h.branchCode = "";
    h.exchangeRate = "-1.5";
    using A = PurchaseOrderAllocation;
    for (A a : {A::OrderNo, A::IndentNo, A::SuppCode, A::ExchangeRate}) {
        const HeaderAllocationResult r = allocate(a, h);
        EXPECT_FALSE(r.refusal);
        EXPECT_FALSE(r.error);
        EXPECT_EQ(r.linesWritten, 2);
    }
    EXPECT_EQ(column("OrderNo"), "0043|0043|0099");
    EXPECT_EQ(column("JobOrBatchNo"), "57|57|");
    EXPECT_EQ(column("IndentNo"), "IND7|IND7|<null>");
    EXPECT_EQ(column("Supplier"), "S1|S1|<null>");
    EXPECT_EQ(column("quote(SupplierBranchCode)"), "' '|' '|NULL");
    EXPECT_EQ(column("ForeignFactor"), "-1.5|-1.5|1.0");
}

TEST_F(AllocationsTest, TheLocalAmountWritesTheFiveDecimalFactorShown)
{
    OrderHeader h;
    h.localFob = "1000";
    h.foreignFob = "3";
    const HeaderAllocationResult r = allocate(PurchaseOrderAllocation::LocalFOB, h);
    ASSERT_TRUE(r.exchangeRateText);
    EXPECT_EQ(*r.exchangeRateText, "333.33333");
    EXPECT_EQ(column("ForeignFactor"), "333.33333|333.33333|1.0");
}

TEST_F(AllocationsTest, AnExpectedDateOutsideTheCalendarWritesPeriod100OnEveryLine)
{
    OrderHeader h;
    h.expectedDate = "2030-06-01";
    const HeaderAllocationResult r = allocate(PurchaseOrderAllocation::ExpectedDate, h);
    EXPECT_FALSE(r.refusal);
    EXPECT_TRUE(r.periodRefusal);
    EXPECT_EQ(column("DeliveryPeriod"), "100|100|0");
    h.expectedDate = "2024-03-10";
    const HeaderAllocationResult ok = allocate(PurchaseOrderAllocation::ExpectedDate, h);
    EXPECT_FALSE(ok.periodRefusal);
    EXPECT_EQ(column("DeliveryPeriod"), "3|3|0");
    EXPECT_EQ(column("ExpectedDt"), "2024-03-10|2024-03-10|<null>");
}

// An order without lines is no error: each value is still checked, the local
// amount still gives the exchange rate shown, and nothing else happens (no
// period is looked up for an expected date, so its refusal is not shown).
TEST_F(AllocationsTest, AnOrderWithoutLinesOnlyChecksTheValueAndShowsTheRate)
{
    lines.clear();
    OrderHeader h;
    h.orderNo = "0043";
    h.indentNo = "IND7";
    h.suppCode = "S1";
    h.orderDate = "2024-03-05";
    h.expectedDate = "2030-06-01"; // outside the calendar
    h.exchangeRate = "2";
    h.localFob = "1000";
    h.foreignFob = "3";
    const auto stored = [this] {
        return one("SELECT group_concat(quote(OrderNo) || quote(IndentNo) || quote(Supplier) || quote(OrderDate) || "
                   "quote(ExpectedDt) || quote(DeliveryPeriod) || quote(ForeignFactor), '/') FROM PurchaseOrders");
    };
    const std::string before = stored();
    using A = PurchaseOrderAllocation;
    for (A a : {A::OrderNo, A::IndentNo, A::SuppCode, A::OrderDate, A::ExpectedDate, A::ExchangeRate, A::LocalFOB}) {
        const HeaderAllocationResult r = allocate(a, h);
        EXPECT_FALSE(r.refusal) << int(a);
        EXPECT_FALSE(r.periodRefusal) << int(a);
        EXPECT_FALSE(r.error) << int(a);
        EXPECT_EQ(r.linesWritten, 0) << int(a);
        EXPECT_EQ(r.exchangeRateText.value_or(QString()), a == A::LocalFOB ? QString("333.33333") : QString())
                << int(a);
    }
    EXPECT_EQ(stored(), before);
    // Still checked first: a blank value is refused as on an order with lines.
    h.indentNo.clear();
    EXPECT_TRUE(allocate(A::IndentNo, h).refusal);
}

TEST_F(AllocationsTest, ALineLockedByAnotherClerkLeavesEveryLineAsItWas)
{
    ASSERT_TRUE(RowLocks::kept(*db));
    session = Sessions::registerSession(*db, "CLERK");
    const std::int64_t other = Sessions::registerSession(*db, "OTHER");
    ASSERT_EQ(RowLocks::take(*db, "PurchaseOrders", 2, other), 0);
    OrderHeader h;
    h.indentNo = "IND9";
    const HeaderAllocationResult r = allocate(PurchaseOrderAllocation::IndentNo, h);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.linesWritten, 0);
    EXPECT_EQ(column("IndentNo"), "<null>|<null>|<null>");
}

} // namespace
