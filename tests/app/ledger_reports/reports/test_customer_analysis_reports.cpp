// A customer's unit service history and product sales: the rows each selects
// (the customer or the group, the company, both end days), the weekly and
// monthly groups, the refusals before anything runs, and what is printed.

#include "analysis_reports_fixture.h"

#include "ledger_reports/reports/CustomerAnalysisReports.h"

#include "ui/testing/scripted_msg_gtest.h"

#include "test_values.h"

using namespace ledger_reports;
using tavtest::cur;

namespace {

class CustomerAnalysisTest : public AnalysisReportsTest {
protected:
    void SetUp() override
    {
        AnalysisReportsTest::SetUp();
        debtor("00", "C1", "Cape Fixtures", "GRP");
        debtor("00", "C2", "Cape Fittings", "GRP");
        debtor("00", "C3", "Durban Tools", "Other");
        debtor("01", "C1", "Other Company's C1", "GRP");
        db->execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES "
                                   "('00', '000', 'PUMP', 'Borehole pump'), ('00', '000', 'HOSE', 'Garden hose')"));
    }
    void debtor(const char *company, const char *code, const char *name, const char *group)
    {
        db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, GroupOfCompanies) "
                                   "VALUES (?, '000', ?, ?, ?)"),
                    {Variant(company), Variant(code), Variant(name), Variant(group)});
    }
    void jobCard(const char *company, const char *no, const char *customer, const char *date)
    {
        db->execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date], "
                                   "Details1, StockCode, SellPrice) VALUES (?, '000', ?, ?, ?, 'Service', 'PUMP', 10)"),
                    {Variant(company), Variant(no), Variant(customer), Variant(date)});
    }
    void issue(const char *company, const char *ref, const char *customer, const char *date, const char *stock,
               double qty, const char *proceeds)
    {
        db->execute(QStringLiteral("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, QtyIssued, "
                                   "Reference, [Date], Proceeds) VALUES (?, '000', ?, ?, ?, ?, ?, ?)"),
                    {Variant(company), Variant(stock), Variant(customer), Variant(qty), Variant(ref), Variant(date),
                     Variant(cur(proceeds))});
    }
    ReportCriteria forCustomer(ReportPanel panel, const char *code, bool box)
    {
        ReportCriteria c = criteria();
        c.panel = panel;
        c.accountCode = QString::fromLatin1(code);
        c.unsettledOnly = box;
        c.reportingDate = QStringLiteral("2024-07-01");
        c.finYearEnd = QStringLiteral("2024-07-31");
        return c;
    }
    // The job card numbers or issue references printed, in order.
    QStringList printed(const QRegularExpression &pattern)
    {
        QStringList out;
        for (const QString &t : shownTexts())
            if (pattern.match(t).hasMatch()) out << t;
        return out;
    }
};

} // namespace

// One customer's job cards dated in the range (both end days), typed with
// blanks around the code; the group's customers' cards with the group's name
// in the heading. Another company's customer of the same code, another
// customer and a card a day outside the range stay out.
TEST_F(CustomerAnalysisTest, UnitHistoryOfACustomerOrAGroup)
{
    jobCard("00", "J1", "C1", "2024-07-01");
    jobCard("00", "J2", "C1", "2024-07-31");
    jobCard("00", "J3", "C1", "2024-08-01");
    jobCard("00", "J4", "C2", "2024-07-10");
    jobCard("00", "J5", "C3", "2024-07-10");
    jobCard("00", "J0", "C1", "2024-06-30");
    jobCard("01", "J6", "C1", "2024-07-10");
    const QRegularExpression jobNo(QStringLiteral("^J\\d$"));

    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintCustomerUnitHistory(db, forCustomer(ReportPanel::UnitServiceHistory, " C1 ", true)));
    EXPECT_EQ(shownTitle(), QStringLiteral("Customer Unit Service History"));
    EXPECT_EQ(printed(jobNo), (QStringList{QStringLiteral("J1"), QStringLiteral("J2")}));
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("GRP")));

    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintCustomerUnitHistory(db, forCustomer(ReportPanel::UnitServiceHistory, "GRP", false)));
    EXPECT_EQ(printed(jobNo), (QStringList{QStringLiteral("J1"), QStringLiteral("J2"), QStringLiteral("J4")}));
    const QString text = shownPdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("GRP"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cape Fittings"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Other Company"))) << text.toStdString();
}

// A service card carries its unit's serial number in Details1 and the work
// done in Details2: each line of the history shows the unit (stock code and
// serial number) and the work, each under its own heading.
TEST_F(CustomerAnalysisTest, UnitHistoryShowsTheUnitAndTheWorkDone)
{
    db->execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date], Details1, "
                               "Details2, StockCode, SellPrice) VALUES ('00', '000', 'J1', 'C1', '2024-07-10', "
                               "'SN-7781', 'Replaced bearings', 'PUMP', 10)"));
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintCustomerUnitHistory(db, forCustomer(ReportPanel::UnitServiceHistory, "C1", true)));
    const QStringList texts = shownTexts();
    for (const char *shown : {"PUMP", "SN-7781", "Replaced bearings", "Serial No", "Work done"})
        EXPECT_TRUE(texts.contains(QLatin1String(shown))) << shown << "\n" << texts.join(QLatin1Char('|')).toStdString();
}

// Only the customer's issues dated in the range, grouped by the week of the
// year or by month, with the range as typed in the heading.
TEST_F(CustomerAnalysisTest, ProductSalesByWeekAndByMonth)
{
    issue("00", "I1", "C1", "2024-07-01", "PUMP", 1, "1500");
    issue("00", "I2", "C1", "2024-07-31", "HOSE", 3, "90");
    issue("00", "I3", "C1", "2024-08-01", "HOSE", 5, "150");
    issue("00", "I0", "C1", "2024-06-30", "HOSE", 5, "150");
    issue("00", "I4", "C2", "2024-07-15", "HOSE", 7, "210");
    issue("01", "I5", "C1", "2024-07-15", "HOSE", 9, "270");
    const QRegularExpression ref(QStringLiteral("^I\\d$"));

    answerPrinterForm("btnOK");
    ReportCriteria weekly = forCustomer(ReportPanel::CustomerProductSales, "c1", true);
    weekly.reportingDate = QStringLiteral(" 2024-07-01 ");
    ASSERT_TRUE(PrintCustomerProductSales(db, weekly));
    EXPECT_EQ(shownTitle(), QStringLiteral("Customer Product Sales Report"));
    EXPECT_EQ(printed(ref), (QStringList{QStringLiteral("I1"), QStringLiteral("I2")}));
    QString text = shownPdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("2024-07-01 TO 2024-07-31"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Week 27 of 2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Week 31 of 2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total\\s+4\\.00\\s+1,590\\.00")))) << text.toStdString();

    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintCustomerProductSales(db, forCustomer(ReportPanel::CustomerProductSales, "C1", false)));
    EXPECT_EQ(printed(ref), (QStringList{QStringLiteral("I1"), QStringLiteral("I2")}));
    text = shownPdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("July 2024"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Week 27"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Month total\\s+4\\.00\\s+1,590\\.00"))))
            << text.toStdString();
}

// The checks before anything runs, in their order; nothing is printed.
TEST_F(CustomerAnalysisTest, RefusalsComeFirst)
{
    struct Case {
        bool productSales, box;
        const char *code, *from, *to, *title, *text;
        MsgIcon icon;
    } cases[] = {
            {true, false, "  ", "2024-07-01", "2024-07-31", "No Customer Specified",
             "You must specify a customer to print for!", MsgIcon::Information},
            {true, false, "C1", "", "", "No From Date Specified", "You must specify a From Date to print for!",
             MsgIcon::Exclamation},
            {true, true, "C1", "2024-07-01", " ", "No To Date Specified", "You must specify a To Date to print for!",
             MsgIcon::Exclamation},
            {false, true, "", "2024-07-01", "2024-07-31", "No Customer Specified",
             "You must specify a customer to print for!", MsgIcon::Information},
            {false, false, "", "2024-07-01", "2024-07-31", "No Group Specified",
             "You must specify a Group Of Companies to print for in the field!", MsgIcon::Information},
            {false, true, "C1", "32/13/2024", "2024-07-31", "No From Date Specified",
             "You must specify a From Date to print for!", MsgIcon::Exclamation},
            {false, false, "GRP", "2024-07-01", "July", "No To Date Specified",
             "You must specify a To Date to print for!", MsgIcon::Exclamation},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        ReportCriteria c = forCustomer(k.productSales ? ReportPanel::CustomerProductSales
                                                      : ReportPanel::UnitServiceHistory,
                                       k.code, k.box);
        c.reportingDate = QString::fromLatin1(k.from);
        c.finYearEnd = QString::fromLatin1(k.to);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QString::fromLatin1(k.title), vbOK, QString::fromLatin1(k.text), k.icon,
                               MsgButtons::OK});
        EXPECT_FALSE(k.productSales ? PrintCustomerProductSales(db, c) : PrintCustomerUnitHistory(db, c));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(previews(), 0);
}

// A cancelled printer choice shows the long printer message and prints
// nothing, for both reports; a report whose tables cannot be reached warns
// that it cannot connect to the company's database and prints nothing.
TEST_F(CustomerAnalysisTest, CancelledPrinterAndUnreachableTables)
{
    jobCard("00", "J1", "C1", "2024-07-01");
    issue("00", "I1", "C1", "2024-07-01", "PUMP", 1, "1500");
    const struct {
        QStringList before; // the statements run first
        const char *button; // of the printer form
        const char *title, *text;
    } cases[] = {
            {{},
             "btnCancel",
             "Printer Selection Error",
             "Unable to select the specified printer!\n\nChoose a valid printer in the printer settings."},
            {{QStringLiteral("ALTER TABLE Issues RENAME TO IssuesElsewhere"),
              QStringLiteral("ALTER TABLE JobCards RENAME TO JobCardsElsewhere")},
             "btnOK",
             "Reporting Setup Problem Detected",
             "Cannot connect report to the Tav database - check that the application is setup or installed correctly"},
    };
    for (const auto &k : cases) {
        for (const QString &statement : k.before) db->execute(statement);
        for (const bool productSales : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                                 .arg(QLatin1String(k.title),
                                      productSales ? QStringLiteral("product sales") : QStringLiteral("unit history"))
                                 .toStdString());
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(ExpectedBox{QString::fromLatin1(k.title), vbOK, QString::fromLatin1(k.text),
                                   MsgIcon::Exclamation, MsgButtons::OK});
            answerPrinterForm(k.button);
            EXPECT_FALSE(
                    productSales
                            ? PrintCustomerProductSales(db, forCustomer(ReportPanel::CustomerProductSales, "C1", true))
                            : PrintCustomerUnitHistory(db, forCustomer(ReportPanel::UnitServiceHistory, "C1", true)));
            EXPECT_TRUE(msg.done());
        }
    }
    EXPECT_EQ(previews(), 0);
}
