// The sales agent commission (its bands, its profit, its work table and its
// print) and the job cost ledger, summarised and detailed.

#include "order_docs_fixture.h"

#include "printing/reports/job_cost_reports.h"

#include "report/report_document.h"
#include "ui/testing/scripted_msg_gtest.h"

#include "test_values.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

using tavtest::cur;

} // namespace

// Slices of the profit per band, as the acceptance gives them and at the edges.
TEST(CommissionBands, ProfitIsSharedOverTheBands)
{
    const std::vector<CommissionBand> three = {{cur("100"), 0}, {cur("500"), 10}, {cur("900"), 15}};
    struct Case {
        const char *what;
        std::vector<CommissionBand> bands;
        const char *profit;
        std::vector<const char *> accomplished, commission;
    } cases[] = {
            {"inside the top band", three, "750", {"100", "400", "250"}, {"0", "40", "37.5"}},
            {"above the top threshold", three, "1200", {"100", "400", "400"}, {"0", "40", "60"}},
            {"inside the first band", three, "60", {"60", "0", "0"}, {"0", "0", "0"}},
            {"exactly on a threshold", three, "500", {"100", "400", "0"}, {"0", "40", "0"}},
            {"no profit", three, "0", {"0", "0", "0"}, {"0", "0", "0"}},
            {"a loss", three, "-250", {"0", "0", "0"}, {"0", "0", "0"}},
            {"two bands of one threshold",
             {{cur("100"), 0}, {cur("500"), 10}, {cur("500"), 20}},
             "750",
             {"100", "400", "0"},
             {"0", "40", "0"}},
            {"cents", {{cur("1000"), 12.5}}, "333.33", {"333.33"}, {"41.6662"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CommissionShare> shares = shareCommission(cur(c.profit), c.bands);
        ASSERT_EQ(shares.size(), c.bands.size());
        for (size_t i = 0; i < shares.size(); ++i) {
            EXPECT_EQ(shares[i].accomplished, cur(c.accomplished[i])) << i;
            EXPECT_EQ(shares[i].commission, cur(c.commission[i])) << i;
        }
    }
}

namespace {

class CommissionTest : public OrderDocsTest {
protected:
    std::int64_t band(const char *company, const char *branch, const char *agent, const char *type, const char *minimum,
                      double rate)
    {
        db->execute(QStringLiteral("INSERT INTO SalesAgentsCommission (CompanyCode, BranchCode, SalesAgent, "
                                   "ProductType, MinimumSales, CommissionPercentage) VALUES (?, ?, ?, ?, ?, ?)"),
                    {Variant(company), Variant(branch), Variant(agent), Variant(type), Variant(cur(minimum)),
                     Variant(rate)});
        return db->scalar(QStringLiteral("SELECT max(ID) FROM SalesAgentsCommission")).toLongLong();
    }
    // A job card with one item of one unit: its profit is sell - cost.
    void job(const char *company, const char *branch, const char *no, const char *date, const char *agent,
             const char *brand, const char *sell, double cost, bool complete = true, bool invoiced = true,
             bool cancelled = false)
    {
        jobCard(company, branch, no, date, agent, complete, invoiced, cancelled);
        item(company, branch, no, brand, 1, sell, cost);
    }
    void jobCard(const char *company, const char *branch, const char *no, const char *date, const char *agent,
                 bool complete = true, bool invoiced = true, bool cancelled = false)
    {
        db->execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, [Date], SalesAgent, "
                                   "Complete, Invoiced, Cancelled) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {Variant(company), Variant(branch), Variant(no), Variant(date), Variant(agent), Variant(complete),
                     Variant(invoiced), Variant(cancelled)});
    }
    // An item of a job card: quantity units at a unit sell price and a unit cost.
    void item(const char *company, const char *branch, const char *no, const char *brand, double quantity,
              const char *sell, double cost)
    {
        db->execute(QStringLiteral("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Quantity, SellPrice, "
                                   "Cost, Brand) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {Variant(company), Variant(branch), Variant(no), Variant(quantity), Variant(cur(sell)),
                     Variant(cost), Variant(brand)});
    }
    JobCostReportCriteria criteria(const char *agent)
    {
        JobCostReportCriteria c;
        c.fromCriteria = QStringLiteral("2026-11-01");
        c.toCriteria = QStringLiteral("2026-11-30");
        c.technician = QString::fromLatin1(agent);
        return c;
    }
    std::pair<::Currency, ::Currency> result(std::int64_t id)
    {
        Statement st(*db, QStringLiteral("SELECT AccomplishedSales, CommissionPayable FROM rpt.SalesAgentsSales "
                                         "WHERE ID = ?"));
        st.bindAll({Variant(static_cast<long long>(id))});
        EXPECT_TRUE(st.step()) << id;
        return {st.value(0).toCurrency(), st.value(1).toCurrency()};
    }
    void expectBand(std::int64_t id, const char *accomplished, const char *commission)
    {
        const auto [a, c] = result(id);
        EXPECT_EQ(a, cur(accomplished)) << "band " << id;
        EXPECT_EQ(c, cur(commission)) << "band " << id;
    }
};

} // namespace

// The acceptance case on real job cards: the profit of the company's cards
// of the agent and product type in the date range, cancelled cards left out;
// every band row gets its own share by its key, the other company's bands of
// the same agent, type and threshold are not touched.
TEST_F(CommissionTest, BandsOfTheAgentShareTheCompanysJobProfit)
{
    const std::int64_t b100 = band("00", "000", "Ann", "Tyres", "100", 0);
    const std::int64_t b500 = band("00", "000", "Ann", "Tyres", "500", 10);
    const std::int64_t b900 = band("00", "000", "Ann", "Tyres", "900", 15);
    const std::int64_t branch1 = band("00", "001", "Ann", "Tyres", "500", 5);
    const std::int64_t otherType = band("00", "000", "Ann", "Rims", "1000", 10);
    const std::int64_t otherAgent = band("00", "000", "Bob", "Tyres", "1000", 10);
    const std::int64_t otherCompany = band("01", "000", "Ann", "Tyres", "500", 10);

    job("00", "000", "J1", "2026-11-03", "Ann", "Tyres", "1000", 400);                // 600
    job("00", "001", "J2", "2026-11-30", "Ann", "Tyres", "300", 150);                 // 150: the last day counts
    job("00", "000", "J3", "2026-11-10", "Ann", "Tyres", "900", 0, true, true, true); // cancelled
    job("00", "000", "J4", "2026-12-01", "Ann", "Tyres", "900", 0);                   // after the range
    job("00", "000", "J5", "2026-11-10", "Bob", "Tyres", "900", 0);                   // another agent
    job("00", "000", "J6", "2026-11-10", "Ann", "Rims", "80", 30);                    // another product type: 50
    job("01", "000", "J1", "2026-11-03", "Ann", "Tyres", "5000", 0);                  // another company

    ASSERT_FALSE(ComputeSalesAgentCommission(*db, QStringLiteral("00"), criteria("Ann")));
    expectBand(b100, "100", "0");
    expectBand(b500, "400", "40");
    expectBand(b900, "250", "37.5");
    expectBand(branch1, "0", "0"); // a second 500 band of the agent's structure: an empty slice
    expectBand(otherType, "50", "5");
    expectBand(otherAgent, "0", "0"); // not chosen: the fresh copy
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.SalesAgentsSales WHERE ID = ?"),
                         {Variant(static_cast<long long>(otherCompany))})
                      .toLongLong(),
              0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.SalesAgentsSales")).toLongLong(), 6);
    // The structure itself is never written.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SalesAgentsCommission")).toLongLong(), 7);
}

// An agent's bands of one product type entered under two branches form one
// structure: the profit (of every branch's cards) is sliced once over all of
// them in threshold order, not paid again by each branch's bands.
TEST_F(CommissionTest, BandsUnderTwoBranchesSliceTheProfitOnce)
{
    const std::int64_t b100 = band("00", "000", "Bob", "Tyres", "100", 0);
    const std::int64_t b500 = band("00", "000", "Bob", "Tyres", "500", 10);
    const std::int64_t b900 = band("00", "001", "Bob", "Tyres", "900", 15);
    job("00", "000", "J1", "2026-11-03", "Bob", "Tyres", "500", 0);
    job("00", "001", "J2", "2026-11-04", "Bob", "Tyres", "250", 0); // 750 in all

    ASSERT_FALSE(ComputeSalesAgentCommission(*db, QStringLiteral("00"), criteria("Bob")));
    expectBand(b100, "100", "0");
    expectBand(b500, "400", "40");
    expectBand(b900, "250", "37.5");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT money_sum(CommissionPayable) FROM rpt.SalesAgentsSales")).toCurrency(),
              cur("77.5"));
}

// The bands are walked by threshold, as numbers, whatever order they were
// entered in: 1000 comes after 500 and 900, not between 100 and 500.
TEST_F(CommissionTest, BandsAreWalkedByThresholdNotByEntry)
{
    const std::int64_t b1000 = band("00", "000", "Ann", "Tyres", "1000", 20);
    const std::int64_t b100 = band("00", "000", "Ann", "Tyres", "100", 0);
    const std::int64_t b900 = band("00", "000", "Ann", "Tyres", "900", 15);
    const std::int64_t b500 = band("00", "000", "Ann", "Tyres", "500", 10);
    job("00", "000", "J1", "2026-11-03", "Ann", "Tyres", "950", 0);
    ASSERT_FALSE(ComputeSalesAgentCommission(*db, QStringLiteral("00"), criteria("Ann")));
    expectBand(b100, "100", "0");
    expectBand(b500, "400", "40");
    expectBand(b900, "400", "60");
    expectBand(b1000, "50", "10");
}

// An item's price and cost are per unit: its profit is the quantity times the
// difference, as the job card's own totals count it.
TEST_F(CommissionTest, AnItemsProfitCountsEveryUnit)
{
    const std::int64_t low = band("00", "000", "Ann", "Tyres", "100", 0);
    const std::int64_t high = band("00", "000", "Ann", "Tyres", "100000", 10);
    jobCard("00", "000", "J1", "2026-11-03", "Ann");
    item("00", "000", "J1", "Tyres", 3, "100", 60);  // 120
    item("00", "000", "J1", "Tyres", 0.5, "80", 20); // 30
    item("00", "000", "J1", "Rims", 4, "1000", 0);   // another product type
    ASSERT_FALSE(ComputeSalesAgentCommission(*db, QStringLiteral("00"), criteria("Ann")));
    expectBand(low, "100", "0");
    expectBand(high, "50", "5");
}

// Which job cards count: completion and invoicing filters, one product type,
// and the agent "ALL" (every agent). One band far above any profit, so the
// accomplished amount is the profit itself.
TEST_F(CommissionTest, CriteriaChooseTheJobCardsAndTheBands)
{
    const std::int64_t ann = band("00", "000", "Ann", "Tyres", "100000", 10);
    const std::int64_t annRims = band("00", "000", "Ann", "Rims", "100000", 10);
    const std::int64_t bob = band("00", "000", "Bob", "Tyres", "100000", 10);
    job("00", "000", "J1", "2026-11-03", "Ann", "Tyres", "100", 0, true, true); // complete, invoiced
    job("00", "000", "J2", "2026-11-03", "Ann", "Tyres", "20", 0, false, true); // open, invoiced
    job("00", "000", "J3", "2026-11-03", "Ann", "Tyres", "3", 0, true, false);  // complete, not invoiced
    job("00", "000", "J4", "2026-11-03", "Ann", "Rims", "7", 0);
    job("00", "000", "J5", "2026-11-03", "Bob", "Tyres", "40", 0);
    using C = JobCostReportCriteria;
    struct Case {
        const char *what, *agent, *productType;
        C::Completion completion;
        C::Invoicing invoicing;
        const char *ann, *annRims, *bob;
    } cases[] = {
            {"all cards", "Ann", "*", C::Completion::All, C::Invoicing::Both, "123", "7", "0"},
            {"complete", "Ann", "*", C::Completion::Complete, C::Invoicing::Both, "103", "7", "0"},
            {"incomplete", "Ann", "*", C::Completion::Incomplete, C::Invoicing::Both, "20", "0", "0"},
            {"invoiced", "Ann", "*", C::Completion::All, C::Invoicing::Invoiced, "120", "7", "0"},
            {"not invoiced", "Ann", "*", C::Completion::All, C::Invoicing::NotInvoiced, "3", "0", "0"},
            {"complete and invoiced", "Ann", "*", C::Completion::Complete, C::Invoicing::Invoiced, "100", "7", "0"},
            {"one product type", "Ann", "Rims", C::Completion::All, C::Invoicing::Both, "0", "7", "0"},
            {"every agent", "ALL", "*", C::Completion::All, C::Invoicing::Both, "123", "7", "40"},
            {"every agent, one type", "ALL", "Tyres", C::Completion::All, C::Invoicing::Both, "123", "0", "40"},
            {"an agent with a quote in the name", "O\"Brien", "*", C::Completion::All, C::Invoicing::Both, "0", "0",
             "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        JobCostReportCriteria k = criteria(c.agent);
        k.productType = QString::fromLatin1(c.productType);
        k.completion = c.completion;
        k.invoicing = c.invoicing;
        ASSERT_FALSE(ComputeSalesAgentCommission(*db, QStringLiteral("00"), k));
        EXPECT_EQ(result(ann).first, cur(c.ann));
        EXPECT_EQ(result(annRims).first, cur(c.annRims));
        EXPECT_EQ(result(bob).first, cur(c.bob));
    }
}

// Dates that are not dates are refused with the job costing window's own
// messages; the last run's figures stay as they were.
TEST_F(CommissionTest, NonDatesAreRefusedAndChangeNothing)
{
    const std::int64_t id = band("00", "000", "Ann", "Tyres", "1000", 10);
    job("00", "000", "J1", "2026-11-03", "Ann", "Tyres", "100", 0);
    ASSERT_FALSE(ComputeSalesAgentCommission(*db, QStringLiteral("00"), criteria("Ann")));
    struct Case {
        const char *from, *to, *title, *text;
    } cases[] = {
            {"abc", "2026-11-30", "Invalid From Date Specified", "You must specify a valid from date!"},
            {"", "2026-11-30", "Invalid From Date Specified", "You must specify a valid from date!"},
            {"12", "2026-11-30", "Invalid From Date Specified", "You must specify a valid from date!"},
            {"2026-11-01", "2026-02-30", "Invalid To Date Specified", "You must specify a valid to date!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        JobCostReportCriteria k = criteria("Ann");
        k.fromCriteria = QString::fromLatin1(c.from);
        k.toCriteria = QString::fromLatin1(c.to);
        db->execute(QStringLiteral("UPDATE JobCardItems SET SellPrice = 999")); // would change the figures
        const std::optional<MsgRequest> refusal = ComputeSalesAgentCommission(*db, QStringLiteral("00"), k);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(refusal->text, QString::fromLatin1(c.text));
        EXPECT_EQ(refusal->icon, MsgIcon::Exclamation);
        EXPECT_EQ(result(id).first, cur("100"));
    }
    // Through the print: the box, and nothing printed.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Invalid From Date Specified"), vbOK,
                           QStringLiteral("You must specify a valid from date!"), MsgIcon::Exclamation,
                           MsgButtons::OK});
    JobCostReportCriteria k = criteria("Ann");
    k.fromCriteria = QStringLiteral("soon");
    EXPECT_FALSE(PrintSalesAgentCommission(db, QStringLiteral("00"), k, tempPath(QStringLiteral("c.pdf"))));
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("c.pdf"))));
}

// A failure while the commission is worked out: its description in a plain
// box, the normal pointer back, and the work table as the last run left it
// (one transaction, never half computed).
TEST_F(CommissionTest, AFailureLeavesTheLastRunsFigures)
{
    const std::int64_t low = band("00", "000", "Ann", "Tyres", "100", 0);
    const std::int64_t high = band("00", "000", "Ann", "Tyres", "1000", 10);
    job("00", "000", "J1", "2026-11-03", "Ann", "Tyres", "600", 0);
    ASSERT_FALSE(ComputeSalesAgentCommission(*db, QStringLiteral("00"), criteria("Ann")));
    expectBand(high, "500", "50");

    // A new band and a changed threshold, then the job card items are gone: the run fails after
    // it has emptied and refilled the work table.
    band("00", "000", "Aaron", "Tyres", "100", 10);
    db->execute(QStringLiteral("UPDATE SalesAgentsCommission SET MinimumSales = 200 WHERE ID = ?"),
                {Variant(static_cast<long long>(low))});
    db->execute(QStringLiteral("DROP TABLE JobCardItems"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
    EXPECT_FALSE(
            PrintSalesAgentCommission(db, QStringLiteral("00"), criteria("ALL"), tempPath(QStringLiteral("c.pdf"))));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.last().text.startsWith(QStringLiteral("The database engine cannot find the input table")))
            << msg.last().text.toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("c.pdf"))));
    expectBand(low, "100", "0");
    expectBand(high, "500", "50");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.SalesAgentsSales")).toLongLong(), 2);
}

// The printed report: one agent, or every agent for "ALL", with the bands,
// the shares and the totals.
TEST_F(CommissionTest, ThePrintShowsTheAgentsBands)
{
    band("00", "000", "Ann", "Tyres", "100", 0);
    band("00", "000", "Ann", "Tyres", "500", 10);
    band("00", "000", "Ann", "Tyres", "900", 15);
    band("00", "000", "Bob", "Exhausts", "1000", 10);
    job("00", "000", "J1", "2026-11-03", "Ann", "Tyres", "750", 0);
    job("00", "000", "J2", "2026-11-03", "Bob", "Exhausts", "300", 0);
    // One product type chosen: only its bands are worked out, so only they are
    // printed (the others would show the fresh copy's zero commission).
    struct Case {
        const char *agent, *productType;
        QStringList shown, hidden;
    } cases[] = {
            {"Ann",
             "*",
             {"Acme Trading", "Sales Agent Commission", "Ann", "Tyres", "250.00", "37.50", "77.50"},
             {"Bob", "Exhausts"}},
            {"ALL", "*", {"Ann", "Bob", "Exhausts", "300.00", "30.00", "107.50"}, {}},
            {"ALL", "Tyres", {"Ann", "Tyres", "250.00", "37.50", "77.50"}, {"Bob", "Exhausts"}},
            // Agents and product types are matched without regard to case, in
            // the work table as in the bands and the job cards.
            {"ann", "tyres", {"Ann", "Tyres", "250.00", "37.50", "77.50"}, {"Bob", "Exhausts"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.agent) + " " + c.productType);
        JobCostReportCriteria k = criteria(c.agent);
        k.productType = QString::fromLatin1(c.productType);
        const QString pdf = tempPath(
                QStringLiteral("commission-%1-%2.pdf").arg(QLatin1String(c.agent), QLatin1String(c.productType)));
        ASSERT_TRUE(PrintSalesAgentCommission(db, QStringLiteral("00"), k, pdf));
        const QString text = printed(pdf);
        for (const QString &s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden) EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintSalesAgentCommission(db, QStringLiteral("00"), criteria("Ann")));
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->widget()->windowTitle(), QStringLiteral("Sales Agent Commission Report"));
}

namespace {

class JobCostLedgerTest : public OrderDocsTest {
protected:
    void SetUp() override
    {
        OrderDocsTest::SetUp();
        db->executeScript(
                QStringLiteral("INSERT INTO JobCostCentres (JobCostCentre) VALUES ('Workshop'), ('Site Work');"
                               "INSERT INTO CostLedger (BranchCode, Code, LedgName) VALUES ('000', 'LAB', 'Labour'),"
                               " ('000', 'MAT', 'Materials');"
                               "INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode, LedgName) VALUES"
                               " ('LAB', 'FIT', 'Fitting'), ('LAB', 'WLD', 'Welding'), ('MAT', 'STL', 'Steel');"));
        posting("Workshop", "LAB", "FIT", "2026-11-02", "W-1", "100.10");
        posting("Workshop", "LAB", "FIT", "2026-11-03", "W-2", "0.20");
        posting("Workshop", "LAB", "WLD", "2026-11-04", "W-3", "50.00");
        posting("Workshop", "MAT", "STL", "2026-11-05", "W-4", "1234.56");
        posting("Site Work", "LAB", "FIT", "2026-11-06", "S-1", "75.00");
        posting("No Such Centre", "LAB", "FIT", "2026-11-07", "X-1", "999.00");
    }
    void posting(const char *centre, const char *account, const char *category, const char *date, const char *ref,
                 const char *amount)
    {
        db->execute(QStringLiteral("INSERT INTO CostLedgerTrans (BranchCode, LedgCode, CostLedgCode, "
                                   "CostLedgCategoryCode, TransactionDate, Amount, TransactionRef, Type, Description, "
                                   "Period, CostCentre) VALUES ('000', '5000', ?, ?, ?, ?, ?, 'JNL', ?, 5, ?)"),
                    {Variant(account), Variant(category), Variant(date), Variant(cur(amount)), Variant(ref),
                     Variant(QStringLiteral("Posting ") + QLatin1String(ref)), Variant(centre)});
    }
};

} // namespace

// Summarised or detailed, every centre or one: the postings of the job cost
// centres only, with exact totals.
TEST_F(JobCostLedgerTest, SummarisedAndDetailed)
{
    struct Case {
        const char *detail, *centre;
        QStringList shown, hidden;
    } cases[] = {
            {"Summarised",
             "* All *",
             {"Job Cost Ledger - Summary", "Workshop", "Site Work", "Labour", "Fitting", "Welding", "Steel", "100.30",
              "150.30", "1,384.86", "1,459.86"},
             {"W-1", "Posting W-1", "999.00", "No Such Centre"}},
            {"Summarised", "Site Work", {"Site Work", "75.00"}, {"Workshop", "1,234.56"}},
            {"Detailed",
             "* All *",
             {"Job Cost Ledger - Detail", "W-1", "W-2", "W-3", "W-4", "S-1", "Posting W-4", "1,234.56", "1,459.86"},
             {"X-1", "999.00"}},
            {"Detailed", "Workshop", {"W-1", "W-4", "1,384.86"}, {"S-1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.detail), QLatin1String(c.centre)).toStdString());
        JobCostReportCriteria k;
        k.technician = QString::fromLatin1(c.detail);
        k.costCentre = QString::fromLatin1(c.centre);
        const QString pdf = tempPath(QStringLiteral("ledger-%1-%2.pdf")
                                             .arg(QLatin1String(c.detail))
                                             .arg(QString::fromLatin1(c.centre).remove(QLatin1Char('*')).trimmed()));
        ASSERT_TRUE(PrintJobCostLedger(db, QStringLiteral("00"), k, pdf));
        const QString text = printed(pdf);
        for (const QString &s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden) EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    answerPrinterForm("btnOK");
    JobCostReportCriteria k;
    k.technician = QStringLiteral("Summarised");
    ASSERT_TRUE(PrintJobCostLedger(db, QStringLiteral("00"), k));
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->widget()->windowTitle(), QStringLiteral("Job Cost Ledger"));
}

// The printer choice cancelled: the printer warning with its advice, no preview,
// and the report reports nothing printed. The commission's figures are worked
// out before the choice and stay in the work table.
TEST_F(JobCostLedgerTest, ACancelledPrinterChoiceShowsThePrinterWarningAndNoPreview)
{
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    const QString warning = QStringLiteral("Unable to select the specified printer!\n\n"
                                           "Choose a valid printer in the printer settings.");
    for (const bool ledger : {true, false}) {
        SCOPED_TRACE(ledger ? "job cost ledger" : "commission");
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK, warning, MsgIcon::Exclamation,
                               std::nullopt});
        answerPrinterForm("btnCancel");
        JobCostReportCriteria k;
        k.technician = ledger ? QStringLiteral("Detailed") : QStringLiteral("Ann");
        k.fromCriteria = QStringLiteral("2026-11-01");
        k.toCriteria = QStringLiteral("2026-11-30");
        EXPECT_FALSE(ledger ? PrintJobCostLedger(db, QStringLiteral("00"), k)
                            : PrintSalesAgentCommission(db, QStringLiteral("00"), k));
        EXPECT_TRUE(msg.done());
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
}
