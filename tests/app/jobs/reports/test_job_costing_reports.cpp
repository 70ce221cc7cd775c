// The job costing reports over the job cards (job costs, work in progress, the
// job card list, technician productivity and commission) and the cost ledger
// reports: their checks, their work tables and what they print.

#include "printing/reports/order_docs_fixture.h"

#include "jobs/reports/CostLedgerReports.h"
#include "jobs/reports/JobCostingReports.h"

#include "db/statement.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/vbdate.h"

#include "test_values.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

namespace jcr = jobcostreports;
using C = JobCostReportCriteria;

C numbers(const char *from, const char *to)
{
    C c;
    c.range = C::Range::JobCardNumber;
    c.fromCriteria = QString::fromLatin1(from);
    c.toCriteria = QString::fromLatin1(to);
    return c;
}

C dates(const char *from, const char *to)
{
    C c = numbers(from, to);
    c.range = C::Range::Date;
    return c;
}

// Company 00: customers C1 (000, "Harbour Motors") and C2 (001, "Hill Farm");
// cards 1, 20 and 100 of C1, 7 of C2 (invoiced, complete), 30 of a customer
// without a Debtors row in its branch; company 01 has a card 20 of its own.
class JobCostingReportsTest : public OrderDocsTest {
protected:
    void SetUp() override
    {
        OrderDocsTest::SetUp();
        customer("00", "000", "C1", "Harbour Motors");
        customer("00", "001", "C2", "Hill Farm");
        customer("01", "000", "C1", "Other Company Customer");
        card("00", "000", "1", "C1", "2024-06-03", "Ann", false, false, "Workshop", "Service gearbox");
        card("00", "000", "20", "C1", "2024-06-10", "Bob", false, false, "Site", "Replace pump");
        // Its midnight written out, as rows brought in from other files hold it.
        card("00", "000", "100", "C1", "2024-06-12 00:00:00", "Ann", false, false, "Workshop", "Rewire panel");
        card("00", "001", "7", "C2", "2024-07-01", "Ann", true, true, "Workshop", "Fence repair");
        card("00", "000", "30", "C2", "2024-06-15", "Bob", false, false, "Workshop", "Wrong branch customer");
        card("01", "000", "20", "C1", "2024-06-10", "Ann", false, false, "Workshop", "Other company card");
        item("00", "000", "1", "Oil", 2, 10.5, "15", false);
        item("00", "000", "1", "Labour", 1.5, 200, "350", true);
        item("00", "000", "20", "Pump", 1, 900, "1250", false);
        item("00", "000", "100", "Cable", 10, 3, "5", false);
        item("00", "001", "7", "Posts", 4, 25, "40", true);
        item("01", "000", "20", "Other", 1, 1, "1", false);
    }

    void card(const char *company, const char *branch, const char *no, const char *cust, const char *date,
              const char *tech, bool complete, bool invoiced, const char *centre, const char *details)
    {
        db->execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date], "
                                   "Technicians, Complete, Invoiced, JobCostCentre, Details2, Cost, SellPrice, "
                                   "Quantity) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 777, 888, 3)"),
                    {Variant(company), Variant(branch), Variant(no), Variant(cust), Variant(date), Variant(tech),
                     Variant(complete), Variant(invoiced), Variant(centre), Variant(details)});
    }
    void item(const char *company, const char *branch, const char *no, const char *description, double qty, double cost,
              const char *sell, bool invoiced)
    {
        db->execute(QStringLiteral("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, "
                                   "Comments, Quantity, Cost, SellPrice, Invoiced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {Variant(company), Variant(branch), Variant(no), Variant(description),
                     Variant(QStringLiteral("note ") + QLatin1String(description)), Variant(qty), Variant(cost),
                     Variant(tavtest::cur(sell)), Variant(invoiced)});
    }
    QString column(const QString &sql)
    {
        QStringList out;
        Statement st(*db, sql);
        while (st.step()) out << st.value(0).toText();
        return out.join(QLatin1Char(','));
    }
};

} // namespace

// The checks of Print, in their order; whole card numbers only, dates only
// when the range is by date.
TEST(JobCostingChecks, RangeChecks)
{
    struct Case {
        C criteria;
        const char *title; // nullptr: accepted
    } cases[] = {
            {numbers("", ""), "No From Value Specified"},
            {numbers("  ", "5"), "No From Value Specified"},
            {numbers("1", " "), "No To Value Specified"},
            {numbers("1a", "20"), "Invalid From Job Card Number"},
            {numbers("1", "2.5"), "Invalid To Job Card Number"},
            {numbers("0", "0"), nullptr},
            {numbers(" 1 ", "20"), nullptr},
            {dates("soon", "2024-06-30"), "Invalid From Date Specified"},
            {dates("2024-06-01", "later"), "Invalid To Date Specified"},
            {dates("2024-06-01", "2024-06-30"), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.criteria.fromCriteria.toStdString() + " / " + c.criteria.toCriteria.toStdString());
        const std::optional<MsgRequest> refusal = jcr::checkRange(c.criteria);
        if (!c.title) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(refusal->icon, MsgIcon::Exclamation);
    }
}

// A report that does not read the number range (the job cost ledger, the
// sales agents report) asks only that both fields are filled; dates are
// still checked when the range is by date.
TEST(JobCostingChecks, RangeUnreadAsNumbers)
{
    EXPECT_FALSE(jcr::checkRange(numbers("first", "last"), false).has_value());
    EXPECT_EQ(jcr::checkRange(numbers("", "last"), false)->title, QStringLiteral("No From Value Specified"));
    EXPECT_EQ(jcr::checkRange(numbers("1", " "), false)->title, QStringLiteral("No To Value Specified"));
    EXPECT_EQ(jcr::checkRange(dates("soon", "2024-06-30"), false)->title,
              QStringLiteral("Invalid From Date Specified"));
    for (const QString &kind : {jcr::JobCostLedger, jcr::SalesAgentsReport})
        EXPECT_FALSE(jcr::readsJobCardNumbers(kind)) << kind.toStdString();
    for (const QString &kind : {jcr::JobCosts, jcr::JobCardList, jcr::WorkInProgressCosting,
                                jcr::TechnicianProductivity, jcr::TechnicianCommission})
        EXPECT_TRUE(jcr::readsJobCardNumbers(kind)) << kind.toStdString();
}

TEST(JobCostingChecks, SelectionDescription)
{
    C c = numbers("1", "20");
    EXPECT_EQ(jcr::selectionDescription(c), QStringLiteral("JobCard Number Between 1 And 20"));
    c = dates("01/06/2024", "30/06/2024");
    c.completion = C::Completion::Incomplete;
    c.invoicing = C::Invoicing::Invoiced;
    c.costCentre = QStringLiteral(" Workshop ");
    EXPECT_EQ(jcr::selectionDescription(c),
              QStringLiteral("Date Between 01/06/2024 And 30/06/2024, Not Complete JobCards, Invoiced JobCards, "
                             "Cost Centre = Workshop"));
}

// Which cards and items the work table takes: numbers compare as numbers
// (100 is not between 1 and 20), the company's cards only, the conditions in
// turn; work in progress leaves invoiced items out; the list needs the card's
// customer in the card's branch.
TEST_F(JobCostingReportsTest, WorkTableRows)
{
    struct Case {
        const char *what;
        QString kind;
        C criteria;
        const char *rows; // card numbers (list) or item descriptions, in rowid order
    } cases[] = {
            {"numbers as numbers", jcr::JobCosts, numbers("1", "20"), "Labour,Oil,Posts,Pump"},
            {"work in progress", jcr::WorkInProgressCosting, numbers("1", "20"), "Oil,Pump"},
            {"by date", jcr::JobCosts, dates("2024-06-10", "2024-06-12"), "Pump,Cable"},
            // Card 20 of the day after the last day stays out.
            {"by date, the day after left out", jcr::JobCosts, dates("2024-06-03", "2024-06-09"), "Labour,Oil"},
            {"list", jcr::JobCardList, numbers("0", "1000"), "1,7,20,100"},
            {"complete", jcr::JobCardList, numbers("0", "1000"), "7"},
            {"incomplete and not invoiced", jcr::JobCardList, numbers("0", "1000"), "1,20,100"},
            {"cost centre", jcr::JobCosts, numbers("0", "1000"), "Pump"},
            {"nothing left uninvoiced", jcr::WorkInProgressCosting, numbers("7", "7"), ""},
    };
    cases[5].criteria.completion = C::Completion::Complete;
    cases[6].criteria.completion = C::Completion::Incomplete;
    cases[6].criteria.invoicing = C::Invoicing::NotInvoiced;
    cases[7].criteria.costCentre = QStringLiteral("Site ");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int staged = jcr::StageJobCostingReport(*db, QStringLiteral("00"), c.kind, c.criteria);
        const QString got =
                column(c.kind == jcr::JobCardList ? QStringLiteral("SELECT JobCardNo FROM rpt.JobCostingReport "
                                                                   "ORDER BY CAST(JobCardNo AS INTEGER)")
                                                  : QStringLiteral("SELECT Description FROM rpt.JobCostingReport "
                                                                   "ORDER BY CAST(JobCardNo AS INTEGER), Description"));
        EXPECT_EQ(got, QString::fromLatin1(c.rows));
        EXPECT_EQ(staged, got.isEmpty() ? 0 : got.count(QLatin1Char(',')) + 1);
    }
}

// The item columns keep their names; the card's own Quantity, Cost and
// SellPrice are renamed; the list carries the customer's name.
TEST_F(JobCostingReportsTest, WorkTableColumns)
{
    jcr::StageJobCostingReport(*db, QStringLiteral("00"), jcr::JobCosts, numbers("1", "1"));
    EXPECT_EQ(column(QStringLiteral("SELECT printf('%g|%g|%g|%g|%g|%g|%g|%g|', Quantity, Cost, SellPrice, "
                                    "JobCards_Quantity, JobCards_Cost, JobCards_SellPrice, LineCost, LineSell) "
                                    "|| Technicians FROM rpt.JobCostingReport WHERE Description = 'Oil'")),
              QStringLiteral("2|10.5|15|3|777|888|21|30|Ann"));
    jcr::StageJobCostingReport(*db, QStringLiteral("00"), jcr::JobCardList, numbers("1", "20"));
    EXPECT_EQ(column(QStringLiteral("SELECT JobCardNo || '=' || LedgName || '=' || Cost FROM rpt.JobCostingReport "
                                    "ORDER BY CAST(JobCardNo AS INTEGER)")),
              QStringLiteral("1=Harbour Motors=777,7=Hill Farm=777,20=Harbour Motors=777"));
}

// Each session stages into its own work file: two clerks printing at once
// each keep their own rows.
TEST_F(JobCostingReportsTest, TwoSessionsKeepTheirOwnRows)
{
    std::shared_ptr<Database> other = Database::open(tempPath(QStringLiteral("company.db")));
    other->attach(tempPath(QStringLiteral("rpt2.db")), QStringLiteral("rpt"), AttachMode::Create);
    jcr::StageJobCostingReport(*db, QStringLiteral("00"), jcr::JobCosts, numbers("1", "1"));
    jcr::StageJobCostingReport(*other, QStringLiteral("00"), jcr::JobCosts, numbers("100", "100"));
    EXPECT_EQ(column(QStringLiteral("SELECT Description FROM rpt.JobCostingReport")), QStringLiteral("Oil,Labour"));
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT group_concat(Description) FROM rpt.JobCostingReport")).toText(),
              QStringLiteral("Cable"));
}

// What the three work-table reports print.
TEST_F(JobCostingReportsTest, PrintedReports)
{
    struct Case {
        QString kind;
        C criteria;
        QStringList shown, hidden;
    } cases[] = {
            {jcr::JobCardList,
             numbers("1", "20"),
             {"Acme Trading", "Job Card List", "Harbour Motors", "Hill Farm", "Service gearbox", "Fence repair"},
             {"Rewire panel", "Other company card", "Wrong branch customer"}},
            {jcr::JobCosts,
             numbers("1", "20"),
             {"Job Costs", "Oil", "Labour", "Pump", "21.00", "1,250.00", "1,321.00"},
             {"Cable"}},
            {jcr::WorkInProgressCosting, numbers("1", "20"), {"Work In Progress Costing", "Oil", "Pump"}, {"Labour"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const QString pdf = tempPath(c.kind + QStringLiteral(".pdf"));
        ASSERT_TRUE(jcr::PrintJobCostingReport(db, QStringLiteral("00"), c.kind, c.criteria, pdf));
        const QString text = printed(pdf);
        for (const QString &s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden) EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
    // A refused range: the box, nothing staged or printed.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("No From Value Specified"), vbOK,
                           QStringLiteral("You must specify a from value!"), MsgIcon::Exclamation, MsgButtons::OK});
    db->execute(QStringLiteral("DROP TABLE rpt.JobCostingReport"));
    EXPECT_FALSE(jcr::PrintJobCostingReport(db, QStringLiteral("00"), jcr::JobCosts, numbers("", "5"),
                                            tempPath(QStringLiteral("none.pdf"))));
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("none.pdf"))));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.sqlite_master WHERE name = 'JobCostingReport'"))
                      .toLongLong(),
              0);

    // The preview window's title.
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    answerPrinterForm("btnOK");
    ASSERT_TRUE(jcr::PrintJobCostingReport(db, QStringLiteral("00"), jcr::JobCardList, numbers("1", "20")));
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->widget()->windowTitle(), QStringLiteral("Job Costing Report Preview"));
}

// Productivity: the technician's cards only ("All": every one; a blank choice
// names no technician, so no card), the range by number, the description
// printed.
TEST_F(JobCostingReportsTest, TechnicianProductivity)
{
    const C incomplete = [] {
        C k = numbers("1", "20");
        k.completion = C::Completion::Incomplete;
        return k;
    }();
    struct Case {
        const char *technician;
        C range;
        const char *description;
        QStringList shown, hidden;
    } cases[] = {
            {"Ann",
             numbers("1", "20"),
             "JobCard Number Between 1 And 20",
             {"Service gearbox", "Fence repair", "Ann", "421.00"},
             {"Replace pump", "Rewire panel", "Bob"}},
            {"All",
             numbers("1", "20"),
             "JobCard Number Between 1 And 20",
             {"Service gearbox", "Replace pump", "Ann", "Bob"},
             {"Rewire panel", "Other company card"}},
            {"",
             numbers("1", "20"),
             "JobCard Number Between 1 And 20",
             {"No job cards match this selection"},
             {"Service gearbox", "Replace pump", "Rewire panel"}},
            // Only the cards not complete: Ann's card 7 is complete.
            {"Ann",
             incomplete,
             "JobCard Number Between 1 And 20, Not Complete JobCards",
             {"Service gearbox"},
             {"Fence repair", "Replace pump"}},
            // By the card's own date, the last day kept however it is held.
            {"All",
             dates("2024-06-10", "2024-06-12"),
             "Date Between 2024-06-10 And 2024-06-12",
             {"Replace pump", "Rewire panel"},
             {"Service gearbox", "Fence repair", "Other company card"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        SCOPED_TRACE(c.technician);
        C k = c.range;
        k.technician = QString::fromLatin1(c.technician);
        const QString pdf = tempPath(QStringLiteral("prod-%1.pdf").arg(++n));
        ASSERT_TRUE(jcr::PrintTechnicianProductivityReport(db, QStringLiteral("00"), k, pdf));
        const QString text = printed(pdf);
        EXPECT_TRUE(text.contains(QLatin1String(c.description))) << text.toStdString();
        for (const QString &s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden) EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
}

namespace {

class CommissionReportTest : public JobCostingReportsTest {
protected:
    void invoice(const char *branch, const char *docType, const char *no, const char *date, const char *card,
                 const char *total, const char *vat)
    {
        db->execute(QStringLiteral("INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, DocType, InvNo, [Date], "
                                   "CustCode, CustName, DeliveryNote, OverAllTotal, VATAmt, TotalExVAT) "
                                   "VALUES ('00', ?, ?, ?, ?, 'C1', 'Harbour Motors', ?, ?, ?, ?)"),
                    {Variant(branch), Variant(docType), Variant(no), Variant(date), Variant(card),
                     Variant(tavtest::cur(total)), Variant(tavtest::cur(vat)),
                     Variant(tavtest::cur(total) - tavtest::cur(vat))});
    }
    QString staged()
    {
        return column(QStringLiteral("SELECT ThisJobCardNo || ':' || InvNo || ':' || NetExVAT || ':' || CardCost || "
                                     "':' || Profit || ':' || Commission FROM rpt.InvoiceHistoryDetailsJobCards "
                                     "ORDER BY rowid"));
    }
};

} // namespace

// A card invoiced and credited on one date counts its item cost once; credit
// notes reduce; staging writes nothing to the job cards, the print brings the
// invoiced cards' cost up to date; the range by number compares numbers; the
// technician narrows.
TEST_F(CommissionReportTest, ItemCostOncePerCard)
{
    invoice("000", "IN", "I1", "2024-06-20", "1", "500", "50");    // net 450
    invoice("000", "CN", "K1", "2024-06-20", "1", "100", "10");    // net -90
    invoice("000", "IN", "I2", "2024-06-21", "20", "1000", "100"); // net 900
    invoice("000", "IN", "I3", "2024-06-21", "100", "80", "0");
    invoice("000", "IN", "I4", "2024-06-21", "", "70", "0"); // no job card
    const QString before = column(QStringLiteral("SELECT JobCardNo || '=' || Cost FROM JobCards ORDER BY rowid"));

    C k = numbers("1", "20");
    k.technician = QStringLiteral("All");
    EXPECT_EQ(jcr::StageTechnicianCommission(*db, QStringLiteral("00"), k, 10), 3);
    // Card 1's items cost 2 x 10.50 + 1.5 x 200 = 321, once.
    EXPECT_EQ(staged(), QStringLiteral("1:I1:450:321:129:12.9,1:K1:-90:0:-90:-9,20:I2:900:900:0:0"));
    k.technician = QStringLiteral("Bob");
    EXPECT_EQ(jcr::StageTechnicianCommission(*db, QStringLiteral("00"), k, 10), 1);
    k.technician.clear(); // no technician chosen: no card carries a blank one
    EXPECT_EQ(jcr::StageTechnicianCommission(*db, QStringLiteral("00"), k, 10), 0);
    k = dates("2024-06-21", "2024-06-21");
    k.technician = QStringLiteral("All");
    EXPECT_EQ(jcr::StageTechnicianCommission(*db, QStringLiteral("00"), k, 0), 2); // invoice date: I2, I3
    k = dates("2024-06-20", "2024-06-20");
    k.technician = QStringLiteral("All");
    EXPECT_EQ(jcr::StageTechnicianCommission(*db, QStringLiteral("00"), k, 0), 2); // I1, K1: not the day after
    EXPECT_EQ(column(QStringLiteral("SELECT JobCardNo || '=' || Cost FROM JobCards ORDER BY rowid")), before);

    // The print: the rate asked (typed with blanks), the report, the cost of
    // the invoiced cards 1 and 20 of the range brought up to date.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(ExpectedInput{QStringLiteral("Input Commission Rate"), QStringLiteral(" 10 "),
                                  QStringLiteral("Commission rate (%)")});
    const QString pdf = tempPath(QStringLiteral("commission.pdf"));
    k = numbers("1", "20");
    k.technician = QStringLiteral("All");
    ASSERT_TRUE(jcr::PrintTechnicianCommissionReport(db, QStringLiteral("00"), k, pdf));
    EXPECT_TRUE(msg.done());
    const QString text = printed(pdf);
    for (const char *s : {"Technician Commission", "JobCard Number Between 1 And 20", "I1", "K1", "I2", "321.00",
                          "12.90", "3.90", "10.00"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("I3")));
    const QString recosted = QStringLiteral("1=321,20=900,100=777,7=777,30=777,20=777");
    EXPECT_EQ(column(QStringLiteral("SELECT JobCardNo || '=' || Cost FROM JobCards ORDER BY rowid")), recosted);

    // Cancel at the rate: the report still runs, with no commission.
    msg.expectInput(QStringLiteral("Input Commission Rate"), std::nullopt);
    const QString cancelled = tempPath(QStringLiteral("cancelled.pdf"));
    ASSERT_TRUE(jcr::PrintTechnicianCommissionReport(db, QStringLiteral("00"), k, cancelled));
    EXPECT_TRUE(msg.done());
    const QString atNothing = printed(cancelled);
    EXPECT_TRUE(atNothing.contains(QStringLiteral("I1")) && atNothing.contains(QStringLiteral("321.00")));
    EXPECT_FALSE(atNothing.contains(QStringLiteral("12.90")));
    EXPECT_EQ(column(QStringLiteral("SELECT JobCardNo || '=' || Cost FROM JobCards ORDER BY rowid")), recosted);
}

// The card options narrow the invoices staged for the commission, the range
// by date taking the invoice's date: "Not Invoiced Job Cards" keeps only the
// documents of cards marked not invoiced, the cost centre and completion keep
// those of the cards that match.
TEST_F(CommissionReportTest, TheCardOptionsNarrowTheInvoices)
{
    invoice("000", "IN", "I1", "2024-06-20", "1", "500", "50");
    invoice("000", "IN", "I2", "2024-06-21", "20", "1000", "100");
    invoice("001", "IN", "I7", "2024-06-21", "7", "80", "0"); // card 7: complete and invoiced
    using Comp = C::Completion;
    using Inv = C::Invoicing;
    const struct {
        const char *name;
        bool byDate;
        Comp completion;
        Inv invoicing;
        const char *costCentre;
        const char *invoices;
    } cases[] = {
            {"all", false, Comp::All, Inv::Both, "* All *", "I1,I2,I7"},
            {"not invoiced", false, Comp::All, Inv::NotInvoiced, "* All *", "I1,I2"},
            {"invoiced", false, Comp::All, Inv::Invoiced, "* All *", "I7"},
            {"incomplete", false, Comp::Incomplete, Inv::Both, "* All *", "I1,I2"},
            {"cost centre", false, Comp::All, Inv::Both, " Site ", "I2"},
            // The cards' own dates (June 3 to July 1) do not count here.
            {"invoice date", true, Comp::All, Inv::Both, "* All *", "I2,I7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        C k = c.byDate ? dates("2024-06-21", "2024-06-21") : numbers("1", "20");
        k.completion = c.completion;
        k.invoicing = c.invoicing;
        k.costCentre = QString::fromLatin1(c.costCentre);
        k.technician = QStringLiteral("All");
        jcr::StageTechnicianCommission(*db, QStringLiteral("00"), k, 0);
        EXPECT_EQ(column(QStringLiteral("SELECT InvNo FROM rpt.InvoiceHistoryDetailsJobCards ORDER BY InvNo")),
                  QString::fromLatin1(c.invoices));
    }
}

// Which cards the commission print recosts: those with items that a document
// of the card's branch carries, by card number (as numbers) or by the
// document's date; the card options and the technician do not narrow it; each
// item counts once however many documents a card has.
TEST_F(CommissionReportTest, RecostsTheInvoicedCardsOfTheRange)
{
    invoice("000", "IN", "I1", "2024-06-20", "1", "500", "50");
    invoice("000", "CN", "K1", "2024-06-20", "1", "100", "10");
    invoice("000", "IN", "I2", "2024-06-21", "20", "1000", "100");
    invoice("000", "IN", "I3", "2024-06-21 00:00:00", "100", "80", "0");
    invoice("000", "IN", "I7", "2024-06-21", "7", "80", "0");   // card 7 is of branch 001
    invoice("000", "IN", "I30", "2024-06-21", "30", "80", "0"); // card 30 has no items
    const struct {
        const char *name;
        C criteria;
        const char *costs; // cards 1, 20, 100, 7, 30 of company 00 and 20 of company 01
    } cases[] = {
            {"numbers", numbers("1", "20"), "321,900,777,777,777,777"},
            {"numbers, other options",
             [] {
                 C k = numbers("1", "200");
                 k.completion = C::Completion::Complete;
                 k.invoicing = C::Invoicing::Invoiced;
                 k.costCentre = QStringLiteral("Site");
                 k.technician = QStringLiteral("Nobody");
                 return k;
             }(),
             "321,900,30,777,777,777"},
            {"invoice date", dates("2024-06-21", "2024-06-21"), "777,900,30,777,777,777"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("UPDATE JobCards SET Cost = 777"));
        jcr::RecostInvoicedJobCards(*db, QStringLiteral("00"), c.criteria);
        EXPECT_EQ(column(QStringLiteral("SELECT Cost FROM JobCards ORDER BY rowid")), QString::fromLatin1(c.costs));
    }
}

// Both technician reports preview under their own titles; a cancelled
// printer choice shows the printer warning and previews nothing, and the
// commission's recosting, done before the choice, stays.
TEST_F(CommissionReportTest, PreviewTitlesAndACancelledPrinterChoice)
{
    invoice("000", "IN", "I1", "2024-06-20", "1", "500", "50");
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    C k = numbers("1", "20");
    k.technician = QStringLiteral("All");
    ScriptedMsg msg(gtestMsgFailure());
    for (const bool commission : {false, true}) {
        SCOPED_TRACE(commission ? "commission" : "productivity");
        if (commission) msg.expectInput(QStringLiteral("Input Commission Rate"), QStringLiteral("5"));
        answerPrinterForm("btnOK");
        ASSERT_TRUE(commission ? jcr::PrintTechnicianCommissionReport(db, QStringLiteral("00"), k)
                               : jcr::PrintTechnicianProductivityReport(db, QStringLiteral("00"), k));
        EXPECT_TRUE(msg.done());
        ASSERT_EQ(area.subWindowList().size(), 1);
        EXPECT_EQ(area.subWindowList().first()->widget()->windowTitle(),
                  commission ? QStringLiteral("Technician Commission Report Preview")
                             : QStringLiteral("Technician Productivity Report Preview"));
        qDeleteAll(area.subWindowList());
    }

    db->execute(QStringLiteral("UPDATE JobCards SET Cost = 777"));
    const QString warning = QStringLiteral("Unable to select the specified printer!\n\n"
                                           "Choose a valid printer in the printer settings.");
    for (const bool commission : {false, true}) {
        SCOPED_TRACE(commission ? "commission cancelled" : "productivity cancelled");
        if (commission) msg.expectInput(QStringLiteral("Input Commission Rate"), QStringLiteral("5"));
        msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK, warning, MsgIcon::Exclamation,
                               std::nullopt});
        answerPrinterForm("btnCancel");
        EXPECT_FALSE(commission ? jcr::PrintTechnicianCommissionReport(db, QStringLiteral("00"), k)
                                : jcr::PrintTechnicianProductivityReport(db, QStringLiteral("00"), k));
        EXPECT_TRUE(msg.done());
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
    // Card 1, invoiced in the range, was recosted from its items all the same.
    EXPECT_EQ(column(QStringLiteral("SELECT Cost FROM JobCards WHERE CompanyCode = '00' AND JobCardNo = '1'")),
              QStringLiteral("321"));
}

namespace {

using CL = CostLedgerReportCriteria;

// Cost ledger postings of accounts A1, B2 (sub-accounts S1, S2) in contracts
// C1 and C2, dated in June 2024, periods 2 to 5 and -3 (an earlier year).
class CostLedgerReportsTest : public OrderDocsTest {
protected:
    void SetUp() override
    {
        OrderDocsTest::SetUp();
        db->execute(QStringLiteral("INSERT INTO CostLedger (BranchCode, Code, LedgerCode, LedgName) VALUES "
                                   "('000', 'A1', '5100', 'Materials'), ('000', 'B2', '5200', 'Transport')"));
        db->execute(QStringLiteral("INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode, LedgName) VALUES "
                                   "('A1', 'S1', 'Steel'), ('A1', 'S2', 'Timber'), ('B2', 'S1', 'Trucks')"));
        posting("A1", "S1", "C1", "2024-06-03", 4, "100.00", "R-C1-early");
        posting("A1", "S2", "C1", "2024-06-10", 4, "250.50", "R-C1-mid");
        posting("A1", "S1", "C2", "2024-06-10", 5, "75.00", "R-C2-mid");
        posting("B2", "S1", "C1", "2024-06-20", 2, "40.00", "R-C1-late");
        posting("B2", "S1", "C1", "2023-01-15", -3, "12.25", "R-C1-lastyear");
        // The last day of the listing below, held with a time of day as rows
        // brought in from other files hold it.
        posting("A1", "S1", "C1", "2024-06-15 14:30:00", 6, "9.00", "R-C1-lastday");
    }
    void posting(const char *account, const char *sub, const char *contract, const char *date, int period,
                 const char *amount, const char *ref)
    {
        db->execute(QStringLiteral("INSERT INTO CostLedgerTrans (BranchCode, LedgCode, CostLedgCode, "
                                   "CostLedgCategoryCode, CostCentre, TransactionDate, TransactionRef, Type, Amount, "
                                   "User, Description, Period) VALUES ('000', '5100', ?, ?, ?, ?, ?, 'CL', ?, 'CLERK', "
                                   "?, ?)"),
                    {Variant(account), Variant(sub), Variant(contract), Variant(date), Variant(ref),
                     Variant(tavtest::cur(amount)), Variant(QStringLiteral("Posting ") + QLatin1String(ref)),
                     Variant(period)});
    }
    CL listing(const char *from, const char *to, const char *contract)
    {
        CL c;
        c.fromAccount = QStringLiteral("A1");
        c.toAccount = QStringLiteral("B2");
        c.fromSub = QStringLiteral("S1");
        c.toSub = QStringLiteral("S2");
        c.fromDate = QString::fromLatin1(from);
        c.toDate = QString::fromLatin1(to);
        c.contract = QString::fromLatin1(contract);
        return c;
    }
    CL condensed(const char *period, const char *contract = "All")
    {
        CL c = listing(period, "2024-06-30", contract);
        c.condensed = true;
        return c;
    }
};

} // namespace

TEST(CostLedgerChecks, Checks)
{
    struct Case {
        bool condensed;
        const char *from, *to;
        const char *title; // nullptr: accepted
    } cases[] = {
            {false, "someday", "2024-06-30", "Invalid From Date"},
            {false, "", "2024-06-30", "Invalid From Date"},
            {false, "2024-06-01", "later", "Invalid To Date"},
            {false, "2024-06-30", "2024-06-01", nullptr},
            {true, "", "", "Invalid Period Specified"},
            {true, "100", "", "Invalid Period Specified"},
            {true, "four", "", "Invalid Period Specified"},
            {true, "4", "not a date", nullptr},
            {true, "-2", "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.to);
        CL k;
        k.condensed = c.condensed;
        k.fromDate = QString::fromLatin1(c.from);
        k.toDate = QString::fromLatin1(c.to);
        const std::optional<MsgRequest> refusal = costledgerreports::check(k);
        if (!c.title) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->title, QString::fromLatin1(c.title));
    }
    CL k;
    k.condensed = true;
    k.fromDate = QStringLiteral("100");
    EXPECT_EQ(costledgerreports::check(k)->text, QStringLiteral("You must specify a valid period to print for!"));
}

// The contract: exactly "All" takes every contract; anything else, "All" with
// blanks around it included, is one contract, compared without the blanks.
TEST(CostLedgerChecks, TheContractIsAllOnlyWhenTypedExactly)
{
    struct Case {
        const char *typed;
        const char *posting; // the contract of a posting that is otherwise chosen
        bool chosen;
    } cases[] = {
            {"All", "C1", true},  {"All", "All", true},  {" All ", "All", true}, {" All ", "C1", false},
            {" C1 ", "C1", true}, {" C1 ", "C2", false}, {"All ", "C2", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string("'") + k.typed + "' / " + k.posting);
        CL c;
        c.fromAccount = c.toAccount = QStringLiteral("A1");
        c.fromSub = c.toSub = QStringLiteral("S1");
        c.fromDate = c.toDate = QStringLiteral("2024-06-10");
        c.contract = QString::fromLatin1(k.typed);
        const Criteria s = costledgerreports::selection(c);
        const auto row = [&](const QString &column) -> Variant {
            if (column == QLatin1String("CostLedger_Code")) return Variant(QStringLiteral("A1"));
            if (column == QLatin1String("CategoryCode")) return Variant(QStringLiteral("S1"));
            if (column == QLatin1String("TransactionDate")) return Variant(vb::Date(2024, 6, 10));
            if (column == QLatin1String("CostCentre")) return Variant(QString::fromLatin1(k.posting));
            return Variant::null();
        };
        EXPECT_EQ(s.matches(row), k.chosen);
    }
}

// The listing between two dates for one contract, the condensed report up to
// a period (earlier years included), "All" exact, Summarise without lines.
TEST_F(CostLedgerReportsTest, PrintedReports)
{
    struct Case {
        const char *what;
        CL criteria;
        QStringList shown, hidden;
    } cases[] = {
            {"listing of contract C1",
             listing("2024-06-01", "2024-06-15", "C1"),
             {"Cost Ledger Transactions", "R-C1-early", "R-C1-mid", "R-C1-lastday", "359.50",
              "From Cost Ledger A1 To Cost Ledger B2 From Sub Account S1 To Sub Account S2 Between 2024-06-01 And "
              "2024-06-15 For Contracts C1"},
             {"R-C2-mid", "R-C1-late", "R-C1-lastyear"}},
            {"listing of every contract",
             listing("2024-06-01", "2024-06-30", "All"),
             {"R-C1-early", "R-C2-mid", "R-C1-late", "R-C1-lastday", "474.50"},
             {"R-C1-lastyear"}},
            {"lower-case all is a contract", listing("2024-06-01", "2024-06-30", "all"), {}, {"R-C1-early"}},
            {"condensed to period 4",
             condensed("4"),
             {"Condensed Costing Report", "Up to period", "R-C1-early", "R-C1-mid", "R-C1-late", "R-C1-lastyear",
              "402.75"},
             {"R-C2-mid"}},
            {"condensed, summarised", condensed("4"), {"Materials", "350.50", "52.25", "402.75"}, {"R-C1-early"}},
    };
    cases[4].criteria.summarise = true;
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = tempPath(QStringLiteral("cl%1.pdf").arg(++n));
        ASSERT_TRUE(costledgerreports::PrintCostLedgerReport(db, QStringLiteral("00"), c.criteria, pdf));
        // pdftotext lays blanks out by position: compare with single blanks.
        const QString text = printed(pdf).simplified();
        for (const QString &s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden) EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
    EXPECT_EQ(costledgerreports::selectionText(listing("1/6/2024", "30/6/2024", "C1")),
              QStringLiteral("From Cost Ledger A1 To Cost Ledger B2  From Sub Account S1 To Sub Account S2  Between "
                             "1/6/2024 And 30/6/2024 For Contracts C1"));
    // The refused period 100: the message and nothing printed.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Invalid Period Specified"), vbOK,
                           QStringLiteral("You must specify a valid period to print for!"), MsgIcon::Exclamation,
                           MsgButtons::OK});
    EXPECT_FALSE(costledgerreports::PrintCostLedgerReport(db, QStringLiteral("00"), condensed("100"),
                                                          tempPath(QStringLiteral("refused.pdf"))));
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("refused.pdf"))));
}
