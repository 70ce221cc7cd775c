// Sales by agent with commission and purchases by buyer: the rows each
// selects, the commission (credit notes as reductions), the refusals before
// anything runs, and what is printed.

#include "analysis_reports_fixture.h"

#include "ledger_reports/core/AnalysisStaging.h"
#include "ledger_reports/reports/SalesAnalysisReports.h"

#include "errors/error_log.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"

#include "test_values.h"

#include <QFile>

using namespace ledger_reports;
using tavtest::cur;

namespace {

QString typed(int y, int m, int d) { return vb::Format(Variant(vb::Date(y, m, d)), QStringLiteral("Short Date")); }

class SalesAnalysisTest : public AnalysisReportsTest {
protected:
    void header(const char *company, const char *branch, const char *no, const char *date, const char *rep,
                const char *total, const char *vat, const char *docType = "IN")
    {
        db->execute(
                QStringLiteral("INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, CustCode, CustName, InvNo, "
                               "[Date], Rep, OverAllTotal, VATAmt, DocType, Description) VALUES (?, ?, 'C1', "
                               "'Cape Fixtures', ?, ?, ?, ?, ?, ?, 'Goods')"),
                {Variant(company), Variant(branch), Variant(no), Variant(date), rep ? Variant(rep) : Variant::null(),
                 Variant(cur(total)), Variant(cur(vat)), Variant(docType)});
    }
    long long staged(const char *table)
    {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.%1").arg(QLatin1String(table))).toLongLong();
    }
    QString stagedDocuments()
    {
        QStringList out;
        Statement st(*db, QStringLiteral("SELECT InvNo, DocType FROM rpt.SalesRepsCommission ORDER BY InvNo"));
        while (st.step()) out << st.readText(0) + QLatin1Char('/') + st.readText(1);
        return out.join(QLatin1Char(' '));
    }
    ReportCriteria agentCriteria(const char *agent, const char *rate)
    {
        ReportCriteria c = criteria();
        c.panel = ReportPanel::SalesAgentsCommission;
        c.agent = QString::fromLatin1(agent);
        c.commissionRate = QString::fromLatin1(rate);
        c.reportingDate = typed(2023, 12, 1);
        c.finYearEnd = typed(2024, 1, 31);
        return c;
    }
};

} // namespace

// Agent A1 at 2.5 per cent: invoices net 600.00 and 400.00 on the first and
// the last day of a range over the year's end, a credit note net 200.00;
// commission 20.00 on net sales 800.00. The credit note counts as a reduction
// whichever sign its header was stored with. Documents of another agent,
// branch or company, or dated a day outside the range, stay out.
TEST_F(SalesAnalysisTest, AgentCommissionIsOnNetSalesLessCreditNotes)
{
    for (const char *cnSign : {"-", ""}) {
        SCOPED_TRACE(std::string("credit note stored with sign ") + cnSign);
        db->execute(QStringLiteral("DELETE FROM InvoiceHistDetails"));
        header("00", "000", "INV1", "2023-12-01", "A1", "690", "90");
        header("00", "000", "INV2", "2024-01-31", "A1", "460", "60");
        header("00", "000", "CRN1", "2024-01-15", "A1", (QByteArray(cnSign) + "230").constData(),
               (QByteArray(cnSign) + "30").constData(), "CN");
        header("00", "000", "INV3", "2024-02-01", "A1", "999", "0");
        header("00", "000", "INV4", "2023-11-30", "A1", "999", "0");
        header("00", "000", "INV5", "2024-01-10", "B2", "999", "0");
        header("00", "001", "INV6", "2024-01-10", "A1", "999", "0");
        header("01", "000", "INV7", "2024-01-10", "A1", "999", "0");

        answerPrinterForm("btnOK");
        ASSERT_TRUE(PrintSalesAgentSales(db, agentCriteria("A1", " 2.5 ")));
        EXPECT_EQ(stagedDocuments(), QStringLiteral("CRN1/CN INV1/IN INV2/IN"));
        EXPECT_EQ(shownTitle(), QStringLiteral("Sales Agents Sales Preview"));
        const QString text = shownPdfText();
        EXPECT_TRUE(text.contains(QStringLiteral("Acme Trading"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("2.5%"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Net sales\\s+800\\.00")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Commission\\s+20\\.00")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("CRN1.*-200\\.00")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total commission\\s+20\\.00"))))
                << text.toStdString();
    }
}

// "*" for the agent: every agent of the branch, documents without an agent
// included; a rate of 0 gives none. The branch is compared as typed: "*"
// names no branch and selects nothing, another branch only its own.
TEST_F(SalesAnalysisTest, EveryAgentOfTheBranchAsTyped)
{
    header("00", "000", "INV1", "2024-01-05", "A1", "115", "15");
    header("00", "000", "INV2", "2024-01-05", "B2", "230", "30");
    header("00", "000", "INV3", "2024-01-05", nullptr, "345", "45");
    header("00", "001", "INV4", "2024-01-05", "A1", "460", "60");
    header("01", "000", "INV5", "2024-01-05", "A1", "999", "0");
    const struct {
        const char *branch, *documents, *netSales;
    } cases[] = {
            {"000", "INV1/IN INV2/IN INV3/IN", "600.00"},
            {" 001 ", "INV4/IN", "400.00"},
            {"*", "", "0.00"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.branch);
        ReportCriteria c = agentCriteria("*", "0");
        c.branch = QString::fromLatin1(k.branch);
        answerPrinterForm("btnOK");
        ASSERT_TRUE(PrintSalesAgentSales(db, c));
        EXPECT_EQ(stagedDocuments(), QString::fromLatin1(k.documents));
        const QString text = shownPdfText();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total net sales\\s+") +
                                                     QRegularExpression::escape(QString::fromLatin1(k.netSales)))))
                << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total commission\\s+0\\.00"))))
                << text.toStdString();
    }
}

// The commission is the agent's whole net sales at the rate, rounded to the
// cent once: three documents of 0.10 at 2.5 per cent give 0.01 (not three
// times nothing); the report's total is the sum of the agents' commissions.
TEST_F(SalesAnalysisTest, CommissionIsRoundedOnTheAgentsNetSales)
{
    for (const char *no : {"INV1", "INV2", "INV3"}) header("00", "000", no, "2024-01-05", "A1", "0.10", "0");
    header("00", "000", "INV4", "2024-01-05", "B2", "1150", "150");
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintSalesAgentSales(db, agentCriteria("*", "2.5")));
    const QString text = shownPdfText();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Net sales\\s+0\\.30\\s+Commission\\s+0\\.01"))))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Commission\\s+25\\.00")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total commission\\s+25\\.01")))) << text.toStdString();
}

// An agent typed in two cases on different documents is one agent: one group
// with the net sales of both spellings and its commission shown once, whatever
// other agent sorts between the two spellings.
TEST_F(SalesAnalysisTest, AnAgentInTwoCasesIsOneGroup)
{
    header("00", "000", "INV1", "2024-01-05", "ANN", "100", "0");
    header("00", "000", "INV2", "2024-01-05", "Bob", "100", "0");
    header("00", "000", "INV3", "2024-01-05", "ann", "100", "0");
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintSalesAgentSales(db, agentCriteria("*", "10")));
    const QString text = shownPdfText();
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("Commission\\s+\\d"))), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Net sales\\s+200\\.00\\s+Commission\\s+20\\.00"))))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total commission\\s+30\\.00")))) << text.toStdString();
}

// A named agent takes the documents of that agent in any letter case, as
// the report groups them: choosing "ANN" gives the same figures as the ANN
// group of the "*" report.
TEST_F(SalesAnalysisTest, ANamedAgentInAnyLetterCase)
{
    header("00", "000", "INV1", "2024-01-05", "ANN", "100", "0");
    header("00", "000", "INV2", "2024-01-05", "Bob", "100", "0");
    header("00", "000", "INV3", "2024-01-05", "ann", "100", "0");
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintSalesAgentSales(db, agentCriteria("ANN", "10")));
    EXPECT_EQ(stagedDocuments(), QStringLiteral("INV1/IN INV3/IN"));
    const QString text = shownPdfText();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total commission\\s+20\\.00")))) << text.toStdString();
}

// A rate or a date that is not one is refused before anything runs: the last
// run's work table stays, no printer form, no preview.
TEST_F(SalesAnalysisTest, RateAndDatesAreCheckedFirst)
{
    header("00", "000", "INV1", "2024-01-05", "A1", "115", "15");
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintSalesAgentSales(db, agentCriteria("A1", "1")));
    ASSERT_EQ(previews(), 1);
    header("00", "000", "INV2", "2024-01-06", "A1", "115", "15");
    struct Case {
        const char *rate, *from, *to, *title, *text;
    } cases[] = {
            {"abc", "2024-01-01", "2024-01-31", "Invalid Commission Rate", "The commission rate must be a number."},
            {"", "2024-01-01", "2024-01-31", "Invalid Commission Rate", "The commission rate must be a number."},
            {"2,5%", "2024-01-01", "2024-01-31", "Invalid Commission Rate", "The commission rate must be a number."},
            // A decimal comma typed by habit is no rate, never a commission of 25%.
            {"2,5", "2024-01-01", "2024-01-31", "Invalid Commission Rate", "The commission rate must be a number."},
            {"2.5", "", "2024-01-31", "No From Date Specified", "You must specify a From Date to print for!"},
            {"2.5", "31 Feb", "", "No From Date Specified", "You must specify a From Date to print for!"},
            {"2.5", "2024-01-01", "soon", "No To Date Specified", "You must specify a To Date to print for!"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.title);
        ReportCriteria c = agentCriteria("A1", k.rate);
        c.reportingDate = QString::fromLatin1(k.from);
        c.finYearEnd = QString::fromLatin1(k.to);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QString::fromLatin1(k.title), vbOK, QString::fromLatin1(k.text), MsgIcon::Exclamation,
                               MsgButtons::OK});
        EXPECT_FALSE(PrintSalesAgentSales(db, c));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(previews(), 1);
        EXPECT_EQ(stagedDocuments(), QStringLiteral("INV1/IN"));
    }
}

// A cancelled printer choice shows the long printer warning and prints
// nothing, in both reports; a missing layout ends in HandleError's message
// under "Account Transactions" (the error log's line), never in an uncaught
// exception.
TEST_F(SalesAnalysisTest, CancelledPrinterAndMissingLayout)
{
    header("00", "000", "INV1", "2024-01-05", "A1", "115", "15");
    const ExpectedBox printerWarning{
            QStringLiteral("Printer Selection Error"), vbOK,
            QStringLiteral(
                    "Unable to select the specified printer!\n\nChoose a valid printer in the printer settings."),
            MsgIcon::Exclamation, MsgButtons::OK};
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(printerWarning);
        answerPrinterForm("btnCancel");
        EXPECT_FALSE(PrintSalesAgentSales(db, agentCriteria("A1", "1")));
        msg.expect(QStringLiteral("Tavora"), vbOK).expect(printerWarning);
        answerPrinterForm("btnCancel");
        EXPECT_FALSE(PrintBuyerSales(db, criteria(ReportMode::Suppliers)));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(previews(), 0);
    }
    {
        QDir(tempDir()).mkpath(QStringLiteral("Empty"));
        ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
        ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        EXPECT_FALSE(PrintSalesAgentSales(db, agentCriteria("A1", "1")));
        msg.expect(QStringLiteral("Tavora"), vbOK).expect(QStringLiteral("Report File Not Found"), vbOK);
        EXPECT_FALSE(PrintBuyerSales(db, criteria(ReportMode::Suppliers)));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(previews(), 0);
        ErrorLog::close();
        QFile log(tempPath(QStringLiteral("errors.txt")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("Called From - Account Transactions")), 2);
    }
}

namespace {

class BuyerSalesTest : public SalesAnalysisTest {
protected:
    void SetUp() override
    {
        SalesAnalysisTest::SetUp();
        db->execute(QStringLiteral("UPDATE [Company Setup] SET DefaultVatInPut = '9500'"));
        for (const char *company : {"00", "01"})
            db->execute(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES (?, "
                                       "'000', 'S1', ?)"),
                        {Variant(company), Variant(QStringLiteral("Steel Supplies ") + QLatin1String(company))});
    }
    // A supplier document and, when vat is given, its VAT-input ledger line;
    // every document also has a line on the purchases account.
    void document(const char *company, const char *ref, const char *rep, const char *amount, const char *vat)
    {
        db->execute(
                QStringLiteral("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                               "Amount, Rep, [Desc]) VALUES (?, '000', 'S1', '2024-03-04', ?, 'CI', ?, ?, 'Steel')"),
                {Variant(company), Variant(ref), Variant(cur(amount)), Variant(rep)});
        auto ledger = [&](const char *account, const char *value) {
            db->execute(QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], "
                                       "Type, Amount) VALUES (?, '000', ?, '2024-03-04', ?, 'CI', ?)"),
                        {Variant(company), Variant(account), Variant(ref), Variant(cur(value))});
        };
        ledger("2000", amount);
        if (vat) ledger("9500", vat);
    }
    ReportCriteria buyerCriteria(const char *buyer, const char *branch = "000")
    {
        ReportCriteria c = criteria(ReportMode::Suppliers);
        c.panel = ReportPanel::BuyersReports;
        c.agent = QString::fromLatin1(buyer);
        c.branch = QString::fromLatin1(branch);
        return c;
    }
    // Prints the buyer report, its statement's box answered OK and the printer chosen.
    bool printBuyers(const ReportCriteria &c)
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Tavora"), vbOK);
        answerPrinterForm("btnOK");
        const bool printed = PrintBuyerSales(db, c);
        EXPECT_TRUE(msg.done());
        return printed;
    }
    QString stagedPairs()
    {
        QStringList out;
        Statement st(*db, QStringLiteral("SELECT [Transaction], LedTrans_CODE, CrsTrans_CODE, CrsTrans_Amount, "
                                         "LedTrans_Amount, LedgName FROM rpt.BuyersReports ORDER BY [Transaction], "
                                         "CrsTrans_CODE"));
        while (st.step())
            out << QStringList{st.readText(0),
                               st.readText(1),
                               st.readText(2),
                               money(st.value(3).toCurrency()),
                               money(st.value(4).toCurrency()),
                               st.readText(5)}
                            .join(QLatin1Char('|'));
        return out.join(QLatin1Char(' '));
    }
};

} // namespace

// The buyer's documents paired with their VAT-input line, the supplier's name
// beside them; another company's and a document without a VAT line stay
// out. "*" takes every buyer.
TEST_F(BuyerSalesTest, BuyerDocumentsWithTheirInputVAT)
{
    document("00", "P1", "Jo", "-115", "15");
    document("00", "P2", "Max", "-230", "30");
    document("00", "P3", "Jo", "-50", nullptr);
    document("01", "P4", "Jo", "-345", "45");

    ASSERT_TRUE(printBuyers(buyerCriteria("Jo")));
    EXPECT_EQ(stagedPairs(), QStringLiteral("P1|9500|S1|-115.00|15.00|Steel Supplies 00"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Buyers Reports Preview"));
    const QString text = shownPdfText();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("P1\\s+S1\\s+Steel Supplies 00"))))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Buyer total\\s+-115\\.00\\s+15\\.00"))))
            << text.toStdString();

    ASSERT_TRUE(printBuyers(buyerCriteria("*")));
    EXPECT_EQ(stagedPairs(), QStringLiteral("P1|9500|S1|-115.00|15.00|Steel Supplies 00 "
                                            "P2|9500|S1|-230.00|30.00|Steel Supplies 00"));
    const QString all = shownPdfText();
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Total\\s+-345\\.00\\s+45\\.00")))) << all.toStdString();
}

// A buyer typed in two cases is one buyer: one group and one total, whatever
// other buyer sorts between the two spellings.
TEST_F(BuyerSalesTest, ABuyerInTwoCasesIsOneGroup)
{
    document("00", "P1", "JO", "-115", "15");
    document("00", "P2", "Max", "-230", "30");
    document("00", "P3", "jo", "-50", "5");
    ASSERT_TRUE(printBuyers(buyerCriteria("*")));
    const QString text = shownPdfText();
    EXPECT_EQ(text.count(QStringLiteral("Buyer total")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Buyer total\\s+-165\\.00\\s+20\\.00"))))
            << text.toStdString();
}

// A named buyer takes that buyer's documents in any letter case.
TEST_F(BuyerSalesTest, ANamedBuyerInAnyLetterCase)
{
    document("00", "P1", "JO", "-115", "15");
    document("00", "P2", "Max", "-230", "30");
    document("00", "P3", "jo", "-50", "5");
    ASSERT_TRUE(printBuyers(buyerCriteria("Jo")));
    EXPECT_EQ(stagedPairs(), QStringLiteral("P1|9500|S1|-115.00|15.00|Steel Supplies 00 "
                                            "P3|9500|S1|-50.00|5.00|Steel Supplies 00"));
}

// The finished statement is shown first, in a plain box titled as the program
// with an OK button, its values written in (a quote doubled); the work table
// is built only once the box is closed.
TEST_F(BuyerSalesTest, TheFinishedStatementIsShownBeforeItRuns)
{
    document("00", "P1", "O'Brien", "-115", "15");
    document("00", "P2", "Max", "-230", "30");
    for (const char *buyer : {"O'Brien", "*"}) {
        SCOPED_TRACE(buyer);
        db->execute(QStringLiteral("DROP TABLE IF EXISTS rpt.BuyersReports"));
        bool stagedWhileShown = true;
        QMetaObject::invokeMethod(
                &area,
                [this, &stagedWhileShown] {
                    stagedWhileShown = db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.sqlite_master WHERE name = "
                                                                 "'BuyersReports'"))
                                               .toLongLong() != 0;
                },
                Qt::QueuedConnection);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
        answerPrinterForm("btnOK");
        ASSERT_TRUE(PrintBuyerSales(db, buyerCriteria(buyer)));
        EXPECT_TRUE(msg.done());
        ASSERT_EQ(msg.shown().size(), 1);
        const QString text = msg.shown().first().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("INSERT INTO rpt.BuyersReports "))) << text.toStdString();
        const QString where = QStringLiteral(" WHERE c.CompanyCode = '00' AND l.Code = '9500'");
        EXPECT_TRUE(
                text.endsWith(buyer == QLatin1String("*") ? where : where + QStringLiteral(" AND c.Rep = 'O''Brien'")))
                << text.toStdString();
        EXPECT_FALSE(stagedWhileShown);
        EXPECT_EQ(staged("BuyersReports"), buyer == QLatin1String("*") ? 2 : 1);
    }
}

// The window's branch names only whose input-VAT account is read: a branch
// without a set-up row of its own reads the main branch's, as the report's
// heading does, instead of listing nothing.
TEST_F(BuyerSalesTest, ABranchWithoutItsOwnSetUpReadsTheMainBranchsVATAccount)
{
    document("00", "P1", "Jo", "-115", "15");
    for (const char *branch : {"000", "*", "002"}) {
        SCOPED_TRACE(branch);
        ASSERT_TRUE(printBuyers(buyerCriteria("*", branch)));
        EXPECT_EQ(stagedPairs(), QStringLiteral("P1|9500|S1|-115.00|15.00|Steel Supplies 00"));
    }
}

// Two suppliers' documents under one reference on one day in one branch (each
// supplier numbers its own invoices): each is paired with its own VAT-input
// line only, found by the description its posting gave the line (the
// document's own, or the supplier's code followed by it), so the report's VAT
// is what the account received. Paired by reference alone, each document
// took both lines and the VAT came out twice.
TEST_F(BuyerSalesTest, TwoSuppliersUnderOneReferenceKeepTheirOwnVAT)
{
    db->execute(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', "
                               "'S2', 'Paper Mill')"));
    struct {
        const char *supplier, *ref, *amount, *vat, *desc, *ledgerDesc;
    } docs[] = {{"S1", "1001", "-115", "15", "Steel plate", "Steel plate"},
                {"S2", "1001", "-23", "3", "Copy paper", "Copy paper"},
                {"S1", "2002", "-57.50", "7.50", "Bolts", "S1Bolts"},
                {"S2", "2002", "-11.50", "1.50", "Envelopes", "S2Envelopes"}};
    for (const auto &d : docs) {
        db->execute(QStringLiteral("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                                   "Amount, Rep, [Desc]) VALUES ('00', '000', ?, '2024-03-04', ?, 'CI', ?, 'Jo', ?)"),
                    {Variant(d.supplier), Variant(d.ref), Variant(cur(d.amount)), Variant(d.desc)});
        db->execute(QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                                   "Amount, [Desc]) VALUES ('00', '000', '9500', '2024-03-04', ?, 'CI', ?, ?)"),
                    {Variant(d.ref), Variant(cur(d.vat)), Variant(d.ledgerDesc)});
    }
    ASSERT_TRUE(printBuyers(buyerCriteria("*")));
    EXPECT_EQ(stagedPairs(), QStringLiteral("1001|9500|S1|-115.00|15.00|Steel Supplies 00 "
                                            "1001|9500|S2|-23.00|3.00|Paper Mill "
                                            "2002|9500|S1|-57.50|7.50|Steel Supplies 00 "
                                            "2002|9500|S2|-11.50|1.50|Paper Mill"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT money_sum(LedTrans_Amount) FROM rpt.BuyersReports")).toCurrency(),
              db->scalar(QStringLiteral("SELECT money_sum(Amount) FROM LedTrans WHERE Code = '9500'")).toCurrency());
}

// A selection that finds nothing still prints: the agent report of a range
// without documents and the buyer report of documents without an input-VAT
// line each open their preview, with no rows and the totals at nil.
TEST_F(BuyerSalesTest, NothingSelectedStillPrints)
{
    header("00", "000", "INV1", "2024-02-01", "A1", "115", "15"); // a day after the range
    document("00", "P1", "Jo", "-115", nullptr);
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintSalesAgentSales(db, agentCriteria("*", "10")));
    EXPECT_EQ(staged("SalesRepsCommission"), 0);
    ASSERT_EQ(previews(), 1);
    EXPECT_EQ(shownTitle(), QStringLiteral("Sales Agents Sales Preview"));
    EXPECT_EQ(shown()->rowCount(), 0);
    const QString agents = shownPdfText();
    EXPECT_TRUE(agents.contains(QRegularExpression(QStringLiteral("Total commission\\s+0\\.00"))))
            << agents.toStdString();

    ASSERT_TRUE(printBuyers(buyerCriteria("*")));
    EXPECT_EQ(staged("BuyersReports"), 0);
    ASSERT_EQ(previews(), 2);
    EXPECT_EQ(shownTitle(), QStringLiteral("Buyers Reports Preview"));
    EXPECT_EQ(shown()->rowCount(), 0);
}

// The computed fields: the net of a document without VAT, a credit note
// always a reduction; the commission at the rate in per cent.
TEST(SalesAgentFields, NetExVATAndCommission)
{
    struct Case {
        const char *total, *vat, *docType, *net;
    } cases[] = {
            {"1150", "150", "IN", "1000"}, {"-230", "-30", "CN", "-200"}, {"230", "30", "CN", "-200"},
            {"230", "30", "cn ", "-200"},  {"-115", "-15", "IN", "-100"}, {"0", "0", "CN", "0"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.docType);
        EXPECT_EQ(netExVAT(cur(k.total), cur(k.vat), QString::fromLatin1(k.docType)), cur(k.net));
    }
    EXPECT_EQ(commissionOn(cur("800"), 2.5), cur("20"));
    EXPECT_EQ(commissionOn(cur("-200"), 2.5), cur("-5"));
    EXPECT_EQ(commissionOn(cur("800"), 0), cur("0"));
    EXPECT_EQ(commissionOn(cur("0.30"), 2.5), cur("0.01")); // 0.0075, half away from zero
    EXPECT_EQ(commissionOn(cur("0.10"), 2.5), cur("0"));
}
