// Purchase order numbers: the proposal from the branch's counter, the
// reservation of a confirmed number (also between clerks), and taking an
// order off its job card.

#include "stock/movement_fixture.h"

#include "purchasing/core/OrderNumbers.h"

#include <QThread>
#include <algorithm>
#include <mutex>
#include <set>

namespace {

class OrderNumbersTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        setCounter("001", Variant(41.0));
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, JobOrBatchNo) VALUES "
                    "('00', '001', 'A1', '0043', '57'), ('00', '001', 'B1', '0043', '57'), "
                    "('01', '000', 'A1', '0050', '12')");
    }
    void setCounter(const char *branch, const Variant &value)
    {
        db->execute("UPDATE [Company Setup] SET LastPurchOrdNo = ? WHERE CompanyCode = '00' AND BranchCode = ?",
                    {value, QString::fromLatin1(branch)});
    }
    std::string counter(const char *branch = "001")
    {
        return one("SELECT LastPurchOrdNo FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = ?",
                   {QString::fromLatin1(branch)});
    }
    OrderNumberProposal propose(const char *branch = "1")
    {
        auto p = GetNextPurchaseOrderNumber(db, "00", QString::fromLatin1(branch));
        EXPECT_TRUE(std::holds_alternative<OrderNumberProposal>(p));
        return std::holds_alternative<OrderNumberProposal>(p) ? std::get<OrderNumberProposal>(p)
                                                              : OrderNumberProposal{};
    }
};

TEST_F(OrderNumbersTest, TheProposalIsTheCounterPlusOnePaddedToFourDigits)
{
    struct Case {
        Variant counter;
        const char *proposal;
    };
    const Case cases[] = {
            {Variant(41.0), "0042"}, {Variant(9999.0), "10000"}, {Variant(0.0), "0001"}, {Variant(123456.0), "123457"}};
    for (const Case &c : cases) {
        setCounter("001", c.counter);
        EXPECT_EQ(propose().number, QString::fromLatin1(c.proposal)) << c.proposal;
    }
}

TEST_F(OrderNumbersTest, ABranchWithoutASetupRowIsRefusedAndNothingIsCreated)
{
    auto p = GetNextPurchaseOrderNumber(db, "00", "7");
    ASSERT_TRUE(std::holds_alternative<MsgRequest>(p));
    EXPECT_EQ(std::get<MsgRequest>(p).text, "Branch - 007 - not found!");
    EXPECT_TRUE(ReservePurchaseOrderNumber(db, "00", "7", "0001", 0).has_value());
    EXPECT_EQ(one("SELECT count(*) FROM [Company Setup] WHERE BranchCode = '007'"), "0");
}

TEST_F(OrderNumbersTest, ConfirmingANumberMovesTheCounterOnlyUpAndOnlyForNumbers)
{
    struct Case {
        const char *number;
        bool accepted;
        const char *counterAfter;
        const char *message;
    };
    const Case cases[] = {
            {"0042", true, "42", nullptr},
            {"ABC", true, "41", nullptr},
            {"0040", true, "41", nullptr},
            {"  ", false, "41", "You must specify a new Order Number in the For field!"},
            {"0043", false, "41",
             "This Order Number already exists - 0043\n\nYou must use a unique Purchase Order "
             "Number!"},
            {"0050", true, "50", nullptr}, // another company's number is free here
            {"A\"1'", true, "41", nullptr},
            // The counter is a Long: the greatest number it holds is taken; one
            // beyond is refused as the counter would overflow (no default title).
            {"2147483647", true, "2147483647", nullptr},
            {"2147483648", false, "41", "Overflow"},
    };
    for (const Case &c : cases) {
        setCounter("001", Variant(41.0));
        const auto refusal = ReservePurchaseOrderNumber(db, "00", "1", QString::fromUtf8(c.number), 41);
        EXPECT_EQ(!refusal.has_value(), c.accepted) << c.number;
        if (c.message) {
            ASSERT_TRUE(refusal) << c.number;
            EXPECT_EQ(refusal->text, QString::fromUtf8(c.message));
        }
        if (refusal && refusal->text == QLatin1String("Overflow")) {
            EXPECT_EQ(refusal->title, QString());
            EXPECT_EQ(refusal->icon, MsgIcon::None);
        }
        EXPECT_EQ(counter(), c.counterAfter) << c.number;
        EXPECT_EQ(counter("000"), "0") << "the main branch's counter stays: " << c.number;
    }
}

TEST_F(OrderNumbersTest, OfTwoClerksConfirmingOneProposalOnlyTheFirstGetsIt)
{
    const OrderNumberProposal first = propose();
    const OrderNumberProposal second = propose();
    ASSERT_EQ(first.number, second.number);
    EXPECT_FALSE(ReservePurchaseOrderNumber(db, "00", "1", first.number, first.counter));
    const auto refusal = ReservePurchaseOrderNumber(db, "00", "1", second.number, second.counter);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, "Purchase Order Number Used");
    EXPECT_EQ(counter(), "42");
    const OrderNumberProposal next = propose();
    EXPECT_EQ(next.number, "0043");
    EXPECT_TRUE(ReservePurchaseOrderNumber(db, "00", "1", next.number, next.counter)) << "0043 is on file already";
}

TEST_F(OrderNumbersTest, ConcurrentReservationsNeverRepeatANumber)
{
    setCounter("001", Variant(1000.0));
    std::mutex m;
    std::vector<QString> taken;
    std::vector<QThread *> threads;
    constexpr int kThreads = 4, kEach = 250;
    for (int t = 0; t < kThreads; ++t)
        threads.push_back(QThread::create([&] {
            auto own = Database::open(path);
            own->setBusyTimeout(30000);
            for (int i = 0; i < kEach;) {
                auto p = GetNextPurchaseOrderNumber(own, "00", "001");
                const OrderNumberProposal proposal = std::get<OrderNumberProposal>(p);
                if (ReservePurchaseOrderNumber(own, "00", "001", proposal.number, proposal.counter)) continue;
                std::lock_guard<std::mutex> lock(m);
                taken.push_back(proposal.number);
                ++i;
            }
            own->close();
        }));
    for (QThread *t : threads) t->start();
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    ASSERT_EQ(taken.size(), size_t(kThreads * kEach));
    EXPECT_EQ(std::set<QString>(taken.begin(), taken.end()).size(), taken.size());
    EXPECT_EQ(counter(), std::to_string(1000 + kThreads * kEach));
}

// Two clerks on their own connections: each keeps the number it took, whether
// or not its order writes a line, and the next proposal follows the later.
TEST_F(OrderNumbersTest, TwoClerksEachKeepTheNumberTheyTook)
{
    setCounter("001", Variant(100.0));
    auto other = Database::open(path);
    const OrderNumberProposal a = propose();
    ASSERT_FALSE(ReservePurchaseOrderNumber(db, "00", "1", a.number, a.counter));
    const auto pb = GetNextPurchaseOrderNumber(other, "00", "1");
    ASSERT_TRUE(std::holds_alternative<OrderNumberProposal>(pb));
    const OrderNumberProposal b = std::get<OrderNumberProposal>(pb);
    ASSERT_FALSE(ReservePurchaseOrderNumber(other, "00", "1", b.number, b.counter));
    EXPECT_EQ(a.number, "0101");
    EXPECT_EQ(b.number, "0102");
    other->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo) VALUES ('00', '001', '0102')");
    EXPECT_EQ(counter(), "102");
    EXPECT_EQ(propose().number, "0103");
    other->close();
}

TEST_F(OrderNumbersTest, RemovingAnOrderFromItsJobCardClearsTheCompanysLinesOnly)
{
    const RemoveOrderResult removed = RemoveOrderFromJobCard(*db, "00", "57", " 0043 ");
    EXPECT_TRUE(removed.removed);
    EXPECT_EQ(removed.message.text, "Order removed from Job Card successfully.");
    EXPECT_EQ(rows("SELECT CompanyCode || ':' || JobOrBatchNo FROM PurchaseOrders ORDER BY rowid"),
              Rows({"00:", "00:", "01:12"}));

    const RemoveOrderResult none = RemoveOrderFromJobCard(*db, "00", "12", "0050");
    EXPECT_FALSE(none.removed);
    EXPECT_EQ(none.message.title, "Order Not Removed");
    EXPECT_EQ(none.message.text, "Unable to remove order 0050 from job card.\n\nNo line of this order was found.");
    EXPECT_EQ(one("SELECT JobOrBatchNo FROM PurchaseOrders WHERE CompanyCode = '01'"), "12");
}

// Only the lines on the card asked for are untied: an order on another card
// keeps it (the refusal names that card); an order already on no card counts
// as removed.
TEST_F(OrderNumbersTest, RemovingAnOrderLeavesItOnAnotherJobCard)
{
    struct Case {
        const char *jobs; // the two lines' JobOrBatchNo before
        bool removed;
        const char *reason; // the refusal's reason; empty when removed
        const char *after;
    } cases[] = {
            {"13", false, "Order Number 0043 has been assigned to Job Card 13 by another user meanwhile.", "13|13"},
            {"", true, "", "|"},
            {"0", true, "", "0|0"},
            {" 57 ", true, "", "|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jobs);
        db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = ? WHERE OrderNo = '0043'", {QString::fromLatin1(c.jobs)});
        const RemoveOrderResult r = RemoveOrderFromJobCard(*db, "00", "57", "0043");
        EXPECT_EQ(r.removed, c.removed);
        if (!c.removed) {
            EXPECT_EQ(r.message.text, QStringLiteral("Unable to remove order 0043 from job card.\n\n") +
                                              QString::fromLatin1(c.reason));
        }
        EXPECT_EQ(one("SELECT group_concat(JobOrBatchNo, '|') FROM (SELECT JobOrBatchNo FROM PurchaseOrders "
                      "WHERE OrderNo = '0043' ORDER BY rowid)"),
                  c.after);
    }
}

} // namespace
