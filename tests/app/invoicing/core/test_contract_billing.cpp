// Contract billing schedules: saving, loading, the workbench and the billing run.

#include "invoicing/fake_poster.h"
#include "invoicing/invoicing_fixture.h"

#include "invoicing/core/ContractBilling.h"

#include <thread>

using namespace invtest;

namespace {

class ContractBillingTest : public InvoicingDbTest {
protected:
    void SetUp() override
    {
        InvoicingDbTest::SetUp();
        addStock({});
        for (const char *c : {"C1", "C2", "C3"}) {
            CustomerSpec s;
            s.code = QString::fromLatin1(c);
            addCustomer(s);
        }
    }
    // An invoice for a customer with one line of S1.
    DocumentModel invoice(const char *customer, double qty = 3, const char *price = "12.5", double disc = 20)
    {
        DocumentModel m = newModel();
        m.header.accountCode = QString::fromLatin1(customer);
        m.addLine(stockLine("S1", qty, price, 14, disc));
        m.totals = computeTotals(m);
        return m;
    }
    int entries(const char *schedule)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM ContractBillingDetails WHERE InvNo = ?"),
                     {Variant(QString::fromLatin1(schedule))});
    }
    int items(const char *schedule)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM ContractBillingItems WHERE Reference = ?"),
                     {Variant(QString::fromLatin1(schedule))});
    }
};

TEST_F(ContractBillingTest, SavingTwiceReplacesTheEntryWhole)
{
    DocumentModel m = invoice("C1");
    m.addLine(stockLine("S1", 1, "5"));
    ASSERT_FALSE(saveContractEntry(*db, m, QStringLiteral("  Monthly ")).has_value());
    EXPECT_EQ(entries("Monthly"), 1);
    EXPECT_EQ(items("Monthly"), 2);

    DocumentModel again = invoice("C1", 1, "7");
    ASSERT_FALSE(saveContractEntry(*db, again, QStringLiteral("Monthly")).has_value());
    EXPECT_EQ(entries("Monthly"), 1);
    EXPECT_EQ(items("Monthly"), 1);

    // Another name makes a second entry; another customer leaves this one alone.
    ASSERT_FALSE(saveContractEntry(*db, again, QStringLiteral("Weekly")).has_value());
    ASSERT_FALSE(saveContractEntry(*db, invoice("C2"), QStringLiteral("Monthly")).has_value());
    EXPECT_EQ(entries("Monthly"), 2);
    EXPECT_EQ(items("Monthly"), 2);
    EXPECT_EQ(entries("Weekly"), 1);

    // Refusals write nothing.
    EXPECT_EQ(saveContractEntry(*db, again, QStringLiteral("  "))->title, QStringLiteral("No Schedule Name Specified"));
    DocumentModel mixed = invoice("C3");
    mixed.lines[0].stockBranch = QStringLiteral("001");
    const auto refused = saveContractEntry(*db, mixed, QStringLiteral("Monthly"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->title, QStringLiteral("Update Contract Billing"));
    EXPECT_EQ(entries("Monthly"), 2);
}

TEST_F(ContractBillingTest, ALoadedLineIsNettedPerUnitAndTotalsAreRecomputed)
{
    // 3 x 12.5 less 20 % = 2.5 per unit: net 30.00.
    ASSERT_FALSE(saveContractEntry(*db, invoice("C1"), QStringLiteral("Monthly")).has_value());
    // A stored total that disagrees (as an old row copied from history would) is not used.
    db->execute(QStringLiteral("UPDATE ContractBillingItems SET TotalCost = 35, TotalSell = 1"));
    db->execute(QStringLiteral("UPDATE ContractBillingDetails SET OverAllTotal = 999, Carriage = 10"));
    const auto loaded = loadContractEntry(
            *db, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), QStringLiteral("Monthly")},
            newModel());
    ASSERT_TRUE(std::holds_alternative<DocumentModel>(loaded));
    const DocumentModel &m = std::get<DocumentModel>(loaded);
    ASSERT_EQ(m.lines.size(), 1u);
    EXPECT_EQ(m.lines[0].net, money("30"));
    EXPECT_EQ(m.lines[0].total, money("34.2"));
    EXPECT_DOUBLE_EQ(m.lines[0].discAmount, 2.5);
    EXPECT_EQ(m.totals.goods, money("30"));
    EXPECT_EQ(m.totals.vat, money("5.6")); // 4.20 on the line, 1.40 on the carriage
    EXPECT_EQ(m.totals.total, money("45.6"));
    EXPECT_EQ(m.header.accountName, QStringLiteral("Customer One"));
    EXPECT_EQ(m.header.date, vb::Date(2024, 3, 5));

    const auto none = loadContractEntry(
            *db, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C9"), QStringLiteral("Monthly")},
            newModel());
    ASSERT_TRUE(std::holds_alternative<MsgRequest>(none));
    EXPECT_EQ(std::get<MsgRequest>(none).text, QStringLiteral("No contract billing details for 000 C9"));
}

TEST_F(ContractBillingTest, NonStockLinesComeBackAsNonStock)
{
    DocumentModel m = invoice("C1");
    DocumentLine service = stockLine("LABOUR", 2, "50");
    service.nonStock = true;
    m.addLine(service);
    ASSERT_FALSE(saveContractEntry(*db, m, QStringLiteral("Monthly")).has_value());
    const auto loaded = loadContractEntry(
            *db, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), QStringLiteral("Monthly")},
            newModel());
    const DocumentModel &back = std::get<DocumentModel>(loaded);
    ASSERT_EQ(back.lines.size(), 2u);
    EXPECT_FALSE(back.lines[0].nonStock);
    EXPECT_TRUE(back.lines[1].nonStock);
    EXPECT_EQ(back.lines[1].account, QStringLiteral("1000")); // the default sales account
}

TEST_F(ContractBillingTest, WorkbenchDatesNotesAndCrosstab)
{
    ASSERT_FALSE(saveContractEntry(*db, invoice("C1"), QStringLiteral("Monthly")).has_value());
    ASSERT_FALSE(saveContractEntry(*db, invoice("C2", 1, "10", 0), QStringLiteral("Monthly")).has_value());
    DocumentModel branch1 = invoice("C1", 2, "4", 0);
    branch1.header.accountBranch = QStringLiteral("001");
    branch1.lines[0].stockBranch = QStringLiteral("001");
    ASSERT_FALSE(saveContractEntry(*db, branch1, QStringLiteral("Monthly")).has_value());
    ASSERT_FALSE(saveContractEntry(*db, invoice("C3"), QStringLiteral("Other")).has_value());

    EXPECT_EQ(scheduleNames(*db, QStringLiteral("00")),
              QStringList({QStringLiteral("Monthly"), QStringLiteral("Other")}));
    EXPECT_EQ(setScheduleDate(*db, QStringLiteral("00"), QStringLiteral(" Monthly "), vb::Date(2024, 4, 30)), 3);
    EXPECT_EQ(setScheduleNotes(*db, QStringLiteral("00"), QStringLiteral("Monthly"), QStringLiteral("April")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractBillingDetails WHERE [Date] = '2024-04-30' AND "
                                   "Description = 'April'")),
              3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractBillingItems WHERE [Date] = '2024-04-30'")), 3);

    const ScheduleCrosstab x = scheduleCrosstab(*db, QStringLiteral("00"), QStringLiteral("Monthly"));
    EXPECT_EQ(x.codes, QStringList({QStringLiteral("S1")}));
    ASSERT_EQ(x.rows.size(), 3u);
    EXPECT_EQ(x.rows[0].customer, QStringLiteral("C1"));
    EXPECT_EQ(x.rows[0].branch, QStringLiteral("000"));
    EXPECT_EQ(x.rows[0].amounts.at(QStringLiteral("S1")), money("30"));
    EXPECT_EQ(x.rows[1].branch, QStringLiteral("001"));
    EXPECT_EQ(x.rows[1].amounts.at(QStringLiteral("S1")), money("8"));
    EXPECT_EQ(x.rows[2].customer, QStringLiteral("C2"));
}

TEST_F(ContractBillingTest, ARunBillsEachEntryOnceAndARerunSkipsTheBilled)
{
    for (const char *c : {"C1", "C2", "C3"})
        ASSERT_FALSE(saveContractEntry(*db, invoice(c), QStringLiteral("Monthly")).has_value());
    FakePoster poster(db);
    poster.failFor = {QStringLiteral("C2")};
    std::vector<ContractEntryKey> failedEntries;
    BillingRunHooks hooks;
    hooks.failed = [&](const ContractEntryKey &k, const std::vector<MsgRequest> &boxes,
                       const std::optional<PostError> &) {
        failedEntries.push_back(k);
        EXPECT_EQ(boxes.size(), 1u);
        return true; // Yes: abort the run
    };
    BillingRunResult r = runContractBilling(*db, newModel(), QStringLiteral("Monthly"), poster, hooks);
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(r.failed, 1);
    EXPECT_TRUE(r.aborted);
    ASSERT_EQ(failedEntries.size(), 1u);
    EXPECT_EQ(failedEntries[0].customerCode, QStringLiteral("C2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), 1);

    poster.failFor.clear();
    r = runContractBilling(*db, newModel(), QStringLiteral("Monthly"), poster, hooks);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT CustCode) FROM InvoiceHistDetails")), 3);

    // A new billing date bills them all again, once.
    setScheduleDate(*db, QStringLiteral("00"), QStringLiteral("Monthly"), vb::Date(2024, 4, 30));
    r = runContractBilling(*db, newModel(), QStringLiteral("Monthly"), poster, hooks);
    EXPECT_EQ(r.posted, 3);
    r = runContractBilling(*db, newModel(), QStringLiteral("Monthly"), poster, hooks);
    EXPECT_EQ(r.posted, 0);
    EXPECT_EQ(r.skipped, 3);
    // Each posted model carried the entry's totals, computed afresh.
    EXPECT_EQ(poster.postedModels.back().totals.total, money("34.2"));
}

TEST_F(ContractBillingTest, NoAnswersTheRunGoesOnAndAFailedLoadIsNotPosted)
{
    for (const char *c : {"C1", "C2", "C3"})
        ASSERT_FALSE(saveContractEntry(*db, invoice(c), QStringLiteral("Monthly")).has_value());
    // C2's entry has lost its lines: its load fails and nothing is posted for it.
    db->execute(QStringLiteral("DELETE FROM ContractBillingItems WHERE Customer = 'C2'"));
    FakePoster poster(db);
    int asked = 0;
    BillingRunHooks hooks;
    hooks.failed = [&](const ContractEntryKey &k, const std::vector<MsgRequest> &boxes,
                       const std::optional<PostError> &) {
        ++asked;
        EXPECT_EQ(k.customerCode, QStringLiteral("C2"));
        EXPECT_EQ(boxes.at(0).text, QStringLiteral("No contract billing items for 000 C2"));
        return false; // No: go on
    };
    const BillingRunResult r = runContractBilling(*db, newModel(), QStringLiteral("Monthly"), poster, hooks);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(poster.posts, 2);
    EXPECT_FALSE(r.aborted);
}

TEST_F(ContractBillingTest, TwoRunsAtOnceBillEachEntryOnce)
{
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        CustomerSpec s;
        s.code = QStringLiteral("K%1").arg(i);
        addCustomer(s);
        ASSERT_FALSE(saveContractEntry(*db, invoice(qPrintable(s.code)), QStringLiteral("Big")).has_value());
    }
    BillingRunResult results[2];
    auto run = [&](int which) {
        auto conn = Database::open(dbPath);
        FakePoster poster(conn);
        results[which] = runContractBilling(*conn, newModel(), QStringLiteral("Big"), poster, {});
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    EXPECT_EQ(results[0].posted + results[1].posted, n);
    EXPECT_EQ(results[0].skipped + results[1].skipped, n);
    EXPECT_EQ(results[0].failed + results[1].failed, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), n);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT CustCode) FROM InvoiceHistDetails")), n);
}

} // namespace
