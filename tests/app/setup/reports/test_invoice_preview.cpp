// The accounts set-up window's invoice preview: one sample invoice headed with
// the current company's main-branch details, in the layout of the chosen style.
#include "common/report/report_test_support.h"
#include "setup/reports/InvoicePreview.h"

#include "report/report_document.h"
#include "report/report_job.h"
#include "schema/schema_builder.h"
#include "ui/testing/hourglass_probe.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/currency.h"
#include "value/vbdate.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>

namespace {

class InvoicePreviewTest : public ReportTestBase {
protected:
    void SetUp() override
    {
        ReportTestBase::SetUp();
        createCompanyDatabase(tempPath(QStringLiteral("company.db")));
        db = Database::open(tempPath(QStringLiteral("company.db")));
        db->attach(tempPath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
        db->execute(
                QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, CompanyName, Address1) VALUES "
                               "('00', '000', 'Acme Trading', '1 Main Road'), ('00', '001', 'Acme North', 'x'), "
                               "('01', '000', 'Other Company', 'y')"));
    }
    QString text(const std::shared_ptr<ReportDocument> &doc)
    {
        QStringList all;
        if (doc)
            for (int p = 0; p < doc->pageCount(); ++p) all << doc->pageTexts(p);
        return all.join('\n');
    }
    std::shared_ptr<Database> db;
};

TEST_F(InvoicePreviewTest, TheSampleInvoiceOfTheCurrentCompanysMainBranchIsPreviewed)
{
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    answerPrinterForm("btnOK");
    ScriptedMsg none(gtestMsgFailure());
    const InvoicePreviewResult r =
            PreviewInvoiceLayout(db, QStringLiteral("00"), QStringLiteral("ANNA"), QStringLiteral("Plain A4"));
    // One sample: the current company's "000" row only, never one per company.
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.layout, QStringLiteral("InvA4P"));
    EXPECT_TRUE(r.shown);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.Invoice")).toLongLong(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [User] || '/' || InvType || '/' || CompanyName FROM rpt.Invoice"))
                      .toText(),
              QStringLiteral("ANNA/Plain A4/Acme Trading"));
    // Both dates of the sample are today's.
    const Variant today(vb::Date::today());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.Invoice WHERE InvoiceHistItems_Date = ? AND "
                                        "InvoiceHistDetails_Date = ?"),
                         {today, today})
                      .toLongLong(),
              1);
    const QString printed = text(r.document);
    for (const char *wanted : {"TAX INVOICE", "Invoice No:", "IN1", "STOCKITEMTEST00", "20,520.00", "Acme Trading"})
        EXPECT_TRUE(printed.contains(QLatin1String(wanted))) << wanted << "\n"
                                                             << printed.toStdString() << "\n"
                                                             << r.layout.toStdString();
    EXPECT_FALSE(printed.contains(QLatin1String("Other Company")));
}

TEST_F(InvoicePreviewTest, TheSampleIsStagedUnderTheHourglassAndThePrinterChosenWithoutIt)
{
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    bool hourglassWhileChoosing = true;
    answerPrinterForm("btnOK", false, [&] { hourglassWhileChoosing = HourglassProbe::hourglassShown(); });
    ScriptedMsg none(gtestMsgFailure());
    HourglassProbe probe(db->handle(), {"INSERT INTO rpt.Invoice"});
    const InvoicePreviewResult r =
            PreviewInvoiceLayout(db, QStringLiteral("00"), QStringLiteral("ANNA"), QStringLiteral("Logo A4"));
    EXPECT_TRUE(r.shown);
    EXPECT_EQ(probe.underHourglass, 1);
    EXPECT_EQ(probe.withoutHourglass, 0);
    EXPECT_FALSE(hourglassWhileChoosing);
    EXPECT_FALSE(HourglassProbe::hourglassShown());
}

TEST_F(InvoicePreviewTest, AStyleWithoutALayoutGivesTheProblemMessageAndNoPreview)
{
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Invoice Preview Problem"), vbOK, std::nullopt, MsgIcon::Exclamation});
    const InvoicePreviewResult r =
            PreviewInvoiceLayout(db, QStringLiteral("00"), QStringLiteral("ANNA"), QStringLiteral("No Such Style"));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.shown().first().text.contains(QStringLiteral("no layout for the invoice style")));
    EXPECT_TRUE(msg.shown().first().text.startsWith(
            QStringLiteral("Tav encountered a problem printing a preview of your Invoice layout.\n\n")));
    EXPECT_TRUE(msg.shown().first().text.endsWith(QStringLiteral(".\n\nRectify this and try again!")));
    EXPECT_FALSE(r.shown);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// A company without a main-branch row: the work table is made empty and the
// layout is previewed without an invoice.
TEST_F(InvoicePreviewTest, WithoutAMainBranchRowTheLayoutIsPreviewedEmpty)
{
    db->execute(QStringLiteral("DELETE FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = '000'"));
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    answerPrinterForm("btnOK");
    ScriptedMsg none(gtestMsgFailure());
    const InvoicePreviewResult r =
            PreviewInvoiceLayout(db, QStringLiteral("00"), QStringLiteral("ANNA"), QStringLiteral("Logo A4"));
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.Invoice")).toLongLong(), 0);
    EXPECT_TRUE(r.shown);
    EXPECT_FALSE(text(r.document).contains(QLatin1String("STOCKITEMTEST00")));
}

// A logo put beside the layouts is on the sample of a logo style, as on the
// invoices themselves, and stays off the plain styles.
TEST_F(InvoicePreviewTest, TheCompanysLogoIsOnTheSampleOfALogoStyle)
{
    const QString folder = tempPath(QStringLiteral("Reports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(
            QFile::copy(sourceDir() + QStringLiteral("/Reports/InvA4VL.rpt"), folder + QStringLiteral("/InvA4VL.rpt")));
    QImage logo(360, 200, QImage::Format_RGB32);
    logo.fill(QColor(20, 70, 140));
    ASSERT_TRUE(logo.save(folder + QStringLiteral("/Logo.png")));
    ReportEngine::setReportsFolder(folder);
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    // Inside the letterhead's logo box (15 mm left and 12 mm top margins, the box 36 x 20 mm), at 40 dpi.
    const QPoint inLogo(int(30 / 25.4 * 40), int(20 / 25.4 * 40));
    const auto colourAtLogo = [&](const char *style) {
        answerPrinterForm("btnOK");
        ScriptedMsg none(gtestMsgFailure());
        const InvoicePreviewResult r =
                PreviewInvoiceLayout(db, QStringLiteral("00"), QStringLiteral("ANNA"), QString::fromLatin1(style));
        EXPECT_TRUE(r.shown) << style;
        return r.document ? r.document->renderPage(0, 40).pixelColor(inLogo) : QColor();
    };
    EXPECT_EQ(colourAtLogo("Logo A4"), QColor(20, 70, 140));
    EXPECT_EQ(colourAtLogo("Logo A4 VAT"), QColor(20, 70, 140));
    EXPECT_EQ(colourAtLogo("Plain A4 VAT"), QColor(Qt::white));
    EXPECT_EQ(colourAtLogo("Plain A4"), QColor(Qt::white));

    // The same point of the logo layout printed with the logo given: the probe sees it.
    ReportJob job;
    job.open(QStringLiteral("InvA4L"));
    job.setParam(QStringLiteral("InvoiceCopyOrig"), QVariant(QStringLiteral("TAX INVOICE")));
    job.setParam(QStringLiteral("DocumentType"), QVariant(QStringLiteral("Invoice No:")));
    job.setParam(QStringLiteral("LogoFile"), QVariant(folder + QStringLiteral("/Logo.png")));
    ASSERT_TRUE(job.ConnectReportToReportsDB(db));
    job.outputToPdf(tempPath(QStringLiteral("logo.pdf")));
    ASSERT_TRUE(job.run());
    EXPECT_EQ(job.document()->renderPage(0, 40).pixelColor(inLogo), QColor(20, 70, 140));
}

} // namespace

// Every column of the sample: the company's main-branch details under the
// work table's names, then the fixed sample values.
TEST_F(InvoicePreviewTest, TheSampleRowCarriesTheCompanyDetailsAndTheFixedValues)
{
    db->execute(QStringLiteral(
            "UPDATE [Company Setup] SET CompanyNameLine2 = 'Line Two', Address2 = '2 Side St', Address3 = "
            "'Townsville', "
            "PostCode = '7700', Telephone = '021 555', Facsimile = '021 556', Advert1 = 'Ad one', Advert2 = 'Ad two', "
            "Advert3 = 'Ad three', Advert4 = 'Ad four', CompanyRegNo = 'REG9', VATReg = 'VAT9', InvoiceMessage = "
            "'Thank you' "
            "WHERE CompanyCode = '00' AND BranchCode = '000'"));
    ASSERT_EQ(stageSampleInvoice(*db, QStringLiteral("00"), QStringLiteral("ANNA"), QStringLiteral("Logo A4")), 1);
    const struct {
        const char *column;
        const char *text;
    } texts[] = {
            {"InvoiceHistDetails_CompanyCode", "00"},
            {"InvoiceHistDetails_BranchCode", "000"},
            {"CompanyName", "Acme Trading"},
            {"CompanyNameLine2", "Line Two"},
            {"CompanyAddress1", "1 Main Road"},
            {"CompanyAddress2", "2 Side St"},
            {"CompanyAddress3", "Townsville"},
            {"CompanyPostCode", "7700"},
            {"CompanyTelephone", "021 555"},
            {"CompanyFacsimile", "021 556"},
            {"Advert1", "Ad one"},
            {"Advert2", "Ad two"},
            {"Advert3", "Ad three"},
            {"Advert4", "Ad four"},
            {"CompanyRegNo", "REG9"},
            {"VATReg", "VAT9"},
            {"InvoiceMessage", "Thank you"},
            {"InvoiceHistItems_CompanyCode", "00"},
            {"InvoiceHistItems_BranchCode", "000"},
            {"Code", "STOCKITEMTEST00"},
            {"InvoiceHistItems_Description", "Test Description For Item 00"},
            {"Unit", "EACH"},
            {"Customer", "TEST00"},
            {"Reference", "INV1"},
            {"Ledger", "TEST01"},
            {"CustCode", "TEST00"},
            {"CustName", "Test Customer 01"},
            {"PostAdd1", "Postal Address Line 1"},
            {"PostAdd2", "Postal Address Line 2"},
            {"PostAdd3", "Postal Address Line 3"},
            {"PostAdd4", "Postal Address Line 4"},
            {"PostCode", "1234"},
            {"DelAdd1", "Delivery Address Line1"},
            {"DelAdd2", "Delivery Address Line 2"},
            {"DelAdd3", "Delivery Address Line 3"},
            {"DelAdd4", "Delivery Address Line 4"},
            {"InvoiceHistDetails_Description", "Test descrioption for Accounts"},
            {"[User]", "ANNA"},
            {"InvNo", "IN1"},
            {"Rep", "Test Rep 1"},
            {"Telephone", "+27 21 123 4567"},
            {"Fax", "+27 21 123 4568"},
            {"DocType", "IN"},
            {"InvType", "Logo A4"},
            {"DispatchedVia", "DISPATCHED"},
            {"WayBillNo", "WAYBILL #"},
            {"DeliveryNote", "DELIVERY NOTE"},
            {"IntOrderNo", "1"},
            {"CustOrdNo", "CUSTORDNO"},
            {"Terms", "30 Days"},
            {"CurrencySymbol", "R"},
            {"CustVATReg", "0123456789"},
    };
    for (const auto &c : texts)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT %1 FROM rpt.Invoice").arg(QLatin1String(c.column))).toText(),
                  QLatin1String(c.text))
                << c.column;
    const struct {
        const char *column;
        double value;
    } numbers[] = {
            {"Quantity", 1200},
            {"LineDiscount", 0},
            {"VAT", 2520},
            {"InvoiceHistItems_AuditTrail", 0},
            {"DiscPerc", 0},
            {"CustVatRate", 14},
            {"InvoiceHistDetails_AuditTrail", 0},
    };
    for (const auto &c : numbers)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT %1 FROM rpt.Invoice").arg(QLatin1String(c.column))).toDouble(),
                  c.value)
                << c.column;
    const struct {
        const char *column;
        int units;
    } amounts[] = {
            {"SellPrice", 15}, {"TotalSell", 18000},  {"DiscountAmount", 0}, {"TotalExVAT", 18000},
            {"Carriage", 0},   {"OverAllDiscAmt", 0}, {"VATAmt", 2520},      {"OverAllTotal", 20520},
    };
    for (const auto &c : amounts)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT %1 FROM rpt.Invoice").arg(QLatin1String(c.column))).toCurrency(),
                  Currency(c.units))
                << c.column;
}

// The printer choice cancelled: the printer warning, no preview, and the
// sample stays staged for the next try.
TEST_F(InvoicePreviewTest, ACancelledPrinterChoiceWarnsAndShowsNoPreview)
{
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    answerPrinterForm("btnCancel");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Printer Selection Error"), vbOK, std::nullopt, MsgIcon::Exclamation});
    const InvoicePreviewResult r =
            PreviewInvoiceLayout(db, QStringLiteral("00"), QStringLiteral("ANNA"), QStringLiteral("Logo A4"));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.shown().first().text.startsWith(QStringLiteral("Unable to select the specified printer!\n\n")));
    EXPECT_FALSE(r.shown);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_FALSE(HourglassProbe::hourglassShown());
}
