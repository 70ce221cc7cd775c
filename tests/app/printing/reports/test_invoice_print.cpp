// The posted invoice and credit note on paper: the document found by company,
// branch, kind and number, staged in the session's own work table, printed
// through the layout of the branch's invoice style with the heading and copies
// of the print kind, and the copy reopened from the enquiries.
#include "common/report/report_test_support.h"
#include "printing/reports/InvoicePrint.h"
#include "shell/forms/FirstRun.h"

#include "errors/error_log.h"
#include "errors/program_end.h"

#include "db/statement.h"
#include "report/report_document.h"
#include "report/report_job.h"
#include "report/report_preview.h"
#include "schema/schema_builder.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cups/cups.h>
#include <functional>

namespace {

struct Line {
    const char *code;
    const char *description;
    double quantity;
    double price;
    const char *stockBranch = nullptr; // the header's branch when null
};

class InvoicePrintTest : public ReportTestBase {
protected:
    void SetUp() override
    {
        ReportTestBase::SetUp();
        createCompanyDatabase(tempPath(QStringLiteral("company.db")));
        db = connection(QStringLiteral("rpt1.db"));
        for (const char *branch : {"000", "001"})
            db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, CompanyName, "
                                       "InvoiceType) VALUES ('00', ?, 'Acme Trading (Pty) Ltd', 'Stock Type 1 Logo')"),
                        {Variant(branch)});
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, CompanyName, InvoiceType) "
                                   "VALUES ('01', '000', 'Other Company', 'Plain A4')"));
        setPdfFileNameAsker([this](const QString &) { return nextPdf; });
    }

    // Another program's connection to the company, with its own work-table file.
    std::shared_ptr<Database> connection(const QString &rpt)
    {
        auto c = Database::open(tempPath(QStringLiteral("company.db")));
        c->attach(tempPath(rpt), QStringLiteral("rpt"), AttachMode::Create);
        return c;
    }

    void setStyle(const char *style, const char *branch = "001", const char *company = "00")
    {
        db->execute(
                QStringLiteral("UPDATE [Company Setup] SET InvoiceType = ? WHERE CompanyCode = ? AND BranchCode = ?"),
                {Variant(style), Variant(company), Variant(branch)});
    }

    // A posted document as the customer posting writes it: the header, then its
    // lines under their stock branch with the header's ID. Totals at 15 % VAT.
    qint64 addDocument(const char *company, const char *branch, const char *docType, const char *number,
                       const char *customer, const std::vector<Line> &lines)
    {
        ::Currency goods;
        for (const Line &l : lines) goods += ::Currency::fromDouble(l.quantity * l.price);
        const ::Currency vat = goods * 0.15;
        const int sign = QLatin1String(docType) == QLatin1String("CN") ? -1 : 1;
        db->execute(
                QStringLiteral("INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, CustCode, InvNo, [Date], "
                               "CustName, PostAdd1, DocType, TotalExVAT, VATAmt, OverAllTotal, CompanyName, VATReg) "
                               "VALUES (?, ?, ?, ?, '2024-04-15', ?, '12 Long Street', ?, ?, ?, ?, "
                               "'Acme Trading (Pty) Ltd', '4000111222')"),
                {Variant(company), Variant(branch), Variant(customer), Variant(number),
                 Variant(QStringLiteral("Customer ") + QString::fromLatin1(customer)), Variant(docType),
                 Variant(goods * std::int64_t(sign)), Variant(vat * std::int64_t(sign)),
                 Variant((goods + vat) * std::int64_t(sign))});
        const qint64 id = db->lastInsertRowId();
        for (const Line &l : lines)
            db->execute(QStringLiteral("INSERT INTO InvoiceHistItems (CompanyCode, BranchCode, Code, Description, "
                                       "Quantity, SellPrice, TotalSell, Reference, Customer, VAT, HeaderID) VALUES "
                                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, 15, ?)"),
                        {Variant(company), Variant(l.stockBranch ? l.stockBranch : branch), Variant(l.code),
                         Variant(l.description), Variant(l.quantity), Variant(::Currency::fromDouble(l.price)),
                         Variant(::Currency::fromDouble(l.quantity * l.price)), Variant(number), Variant(customer),
                         Variant(static_cast<long long>(id))});
        return id;
    }

    // The text of every page of a document.
    static QString textOf(const std::shared_ptr<ReportDocument> &doc)
    {
        QStringList all;
        if (doc)
            for (int p = 0; p < doc->pageCount(); ++p) all << doc->pageTexts(p);
        return all.join(u'\n');
    }

    std::shared_ptr<Database> db;
    QString nextPdf;
};

// The copies a job asked the print server for (-1: not known).
int jobCopies(int jobId)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(jobId).toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "copies");
    int copies = -1;
    if (ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/")) {
        if (ipp_attribute_t *a = ippFindAttribute(response, "copies", IPP_TAG_INTEGER)) copies = ippGetInteger(a, 0);
        ippDelete(response);
    }
    return copies;
}

// The two-line invoice INV42 of branch 001 on paper: heading, label, number,
// both lines and the totals; the INV42 of branch 000 and of another company,
// and a line of a document of the same number elsewhere, never leak in.
TEST_F(InvoicePrintTest, TheDocumentOfItsOwnBranchIsPrintedToPaper)
{
    addDocument("00", "000", "IN", "INV42", "C1", {{"LEAK0", "Branch zero line", 1, 999}});
    addDocument("01", "001", "IN", "INV42", "C1", {{"LEAK1", "Other company line", 1, 888}});
    addDocument("00", "001", "IN", "INV42", "C2",
                {{"A1", "Widget, blue", 2, 30}, {"B7", "Gear box 40:1", 1, 125.5, "000"}});
    nextPdf = tempPath(QStringLiteral("inv42.pdf"));
    answerPrinterForm("btnOK");
    const InvoicePrintResult r = PrintInvoiceDocument(
            db, {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("Invoice"), QStringLiteral(" INV42 ")},
            QStringLiteral("Original"), false, 3);
    EXPECT_TRUE(r.printed);
    EXPECT_EQ(r.layout, QStringLiteral("InvTyp1L"));
    EXPECT_EQ(r.copies, 1); // an original is one copy whatever the copies field says
    EXPECT_EQ(r.lines, 2);
    const QString text = pdfText(nextPdf);
    for (const char *wanted : {"TAX INVOICE", "Invoice No:", "INV42", "Customer C2", "Widget, blue", "Gear box 40:1",
                               "185.50", "27.83", "213.33"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted << "\n" << text.toStdString();
    for (const char *leaked : {"COPY", "LEAK0", "LEAK1", "Branch zero line", "Other company line", "999"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(leaked))) << leaked;
    EXPECT_EQ(pdfPageCount(nextPdf), 1);
    // The work table holds this document only, the line of another stock branch included.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Code || '@' || InvoiceHistItems_BranchCode || '/' || "
                                        "InvoiceHistDetails_BranchCode, ' ') FROM rpt.Invoice"))
                      .toText(),
              QStringLiteral("A1@001/001 B7@000/001"));
}

// A posted document printed from its history while the company's setup carries
// four advertisement lines: the work table's every header field is the
// document's own, in its own column (the fourth advertisement, which history
// keeps no copy of, empty), and the PDF shows the document's lines and texts,
// not the setup's of today.
TEST_F(InvoicePrintTest, AHistoryPrintKeepsEveryHeaderFieldInItsOwnColumn)
{
    db->execute(QStringLiteral("UPDATE [Company Setup] SET Advert1 = 'Setup advert one', Advert2 = 'Setup advert "
                               "two', Advert3 = 'Setup advert three', Advert4 = 'Setup advert four' WHERE "
                               "CompanyCode = '00'"));
    setStyle("Logo A4 VAT");
    const qint64 id = addDocument("00", "001", "IN", "INV61", "C2", {{"A1", "Widget, blue", 2, 30}});
    db->execute(QStringLiteral("UPDATE InvoiceHistDetails SET Advert1 = 'Kept advert one', Advert2 = 'Kept advert "
                               "two', Advert3 = 'Kept advert three', CompanyRegNo = 'REG-2019/7', VATReg = "
                               "'VAT-55501', InvoiceMessage = 'Thank you for your order', WayBillNo = 'WB-881', "
                               "DispatchedVia = 'Road freight', DeliveryNote = 'DN-12', CurrencySymbol = 'R', Terms "
                               "= '30 days', CustVATReg = 'CVAT-9', CompanyTelephone = '021 555 0101', "
                               "CompanyFacsimile = '021 555 0102', [Time] = '1899-12-30 10:15:00', AuditTrail = 77 "
                               "WHERE ID = ?"),
                {Variant(static_cast<long long>(id))});
    nextPdf = tempPath(QStringLiteral("inv61.pdf"));
    answerPrinterForm("btnOK");
    const InvoicePrintResult r = PrintInvoiceDocument(
            db, {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("Invoice"), QStringLiteral("INV61")},
            QStringLiteral("Original"), false, 1);
    ASSERT_TRUE(r.printed);
    EXPECT_EQ(r.layout, QStringLiteral("InvA4VL"));

    // Every column of the header lands under its own name in the work table.
    std::vector<QString> columns;
    {
        Statement info(*db, QStringLiteral("SELECT name FROM pragma_table_info('InvoiceHistDetails')"));
        while (info.step()) columns.push_back(info.readText(0));
    }
    QStringList staged;
    {
        Statement info(*db, QStringLiteral("SELECT name FROM pragma_table_info('Invoice', 'rpt')"));
        while (info.step()) staged << info.readText(0);
    }
    ASSERT_GT(columns.size(), 50u);
    for (const QString &c : columns) {
        SCOPED_TRACE(c.toStdString());
        const QString as = staged.contains(c) ? c : QStringLiteral("InvoiceHistDetails_") + c;
        ASSERT_TRUE(staged.contains(as));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM rpt.Invoice AS w JOIN InvoiceHistDetails AS d ON "
                                            "d.ID = ? WHERE w.[%1] IS d.[%2]")
                                     .arg(as, c),
                             {Variant(static_cast<long long>(id))})
                          .toLongLong(),
                  1);
    }
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Advert4 FROM rpt.Invoice")).isNull());

    const QString text = pdfText(nextPdf);
    for (const char *wanted : {"INV61", "Customer C2", "Widget, blue", "Kept advert one", "Kept advert two",
                               "Kept advert three", "REG-2019/7", "VAT-55501", "Thank you for your order",
                               "CVAT-9", "60.00", "69.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Setup advert"))) << text.toStdString();
}

// Heading, label and copies of each document kind and print kind.
TEST_F(InvoicePrintTest, HeadingLabelAndCopiesFollowTheKinds)
{
    struct Case {
        const char *kind, *print;
        double printCopies;
        bool customer;
        const char *heading, *label;
        int copies;
    } cases[] = {
            {"Invoice", "Original", 5, true, "TAX INVOICE", "Invoice No:", 1},
            {"Invoice", "Copy", 3, true, "COPY TAX INVOICE", "Invoice No:", 2},
            {"Invoice", "Copy", 1, true, "COPY TAX INVOICE", "Invoice No:", 1},
            {"Invoice", "Copy", 0, true, "COPY TAX INVOICE", "Invoice No:", 1},
            {"Credit Note", "Original", 1, true, "TAX CREDIT NOTE", "Credit Note No:", 1},
            {"Credit Note", "Copy", 4, true, "COPY TAX CREDIT NOTE", "Credit Note No:", 3},
            // The field less one, at least one, then the whole number (half to even).
            {"Invoice", "Copy", 1.4, true, "COPY TAX INVOICE", "Invoice No:", 1},
            {"Invoice", "Copy", 2.5, true, "COPY TAX INVOICE", "Invoice No:", 2},
            {"Invoice", "Copy", 3.5, true, "COPY TAX INVOICE", "Invoice No:", 2},
            {"Invoice", "Copy", 3.6, true, "COPY TAX INVOICE", "Invoice No:", 3},
            {"Invoice", "copy", 3, true, "", "Invoice No:", 0},
            {"Credit Note", "Reprint", 3, true, "", "Credit Note No:", 0},
            {"Supp Invoice", "Original", 1, false, "", "", 0},
            {"Supp Credit Note", "Original", 1, false, "", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.print);
        const InvoicePrintWording w =
                invoicePrintWording(QString::fromLatin1(c.kind), QString::fromLatin1(c.print), c.printCopies);
        EXPECT_EQ(w.customerDocument, c.customer);
        EXPECT_EQ(w.heading, QString::fromLatin1(c.heading));
        EXPECT_EQ(w.documentType, QString::fromLatin1(c.label));
        EXPECT_EQ(w.copies, c.copies);
    }
}

// A copy with the copies field at 3 goes to the printer as two copies headed
// "COPY TAX INVOICE"; a preview ignores the copies; a print kind that is neither
// previews with no heading and sends nothing to the printer.
TEST_F(InvoicePrintTest, CopiesGoToThePrinterAndPreviewsIgnoreThem)
{
    addDocument("00", "001", "IN", "INV42", "C2", {{"A1", "Widget, blue", 2, 30}});
    const DocumentRef doc{QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("Invoice"),
                          QStringLiteral("INV42")};
    nextPdf = tempPath(QStringLiteral("copy.pdf"));
    answerPrinterForm("btnOK");
    InvoicePrintResult r = PrintInvoiceDocument(db, doc, QStringLiteral("Copy"), false, 3);
    EXPECT_TRUE(r.printed);
    EXPECT_EQ(r.copies, 2);
    EXPECT_TRUE(pdfText(nextPdf).contains(QStringLiteral("COPY TAX INVOICE")));

    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    answerPrinterForm("btnOK");
    r = PrintInvoiceDocument(db, doc, QStringLiteral("Copy"), true, 3);
    EXPECT_TRUE(r.printed);
    EXPECT_EQ(r.copies, 0);
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->widget()->windowTitle(), QStringLiteral("Customers Invoice Preview"));
    EXPECT_TRUE(textOf(r.document).contains(QStringLiteral("COPY TAX INVOICE")));

    nextPdf = tempPath(QStringLiteral("none.pdf"));
    answerPrinterForm("btnOK");
    r = PrintInvoiceDocument(db, doc, QStringLiteral("Reprint"), false, 3);
    EXPECT_FALSE(r.printed);
    EXPECT_FALSE(QFileInfo::exists(nextPdf));

    // A cancelled printer choice: the printer warning, nothing printed.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
    answerPrinterForm("btnCancel");
    r = PrintInvoiceDocument(db, doc, QStringLiteral("Original"), false, 1);
    EXPECT_FALSE(r.printed);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(QFileInfo::exists(nextPdf));
}

// At a real printer: the original is one copy, a copy with the copies field
// at 3 is one job of two copies, each page headed "COPY TAX INVOICE".
TEST_F(InvoicePrintTest, ThePrinterIsAskedForTheCopiesOfThePrintKind)
{
    const TestCupsServer server = TestCupsServer::find();
    REQUIRE_TEST_CUPS_SERVER(server);
    cups::setServer(server.server);
    setCurrentReportPrinter(server.queue);
    addDocument("00", "001", "IN", "INV42", "C2", {{"A1", "Widget, blue", 2, 30}});
    const DocumentRef doc{QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("Invoice"),
                          QStringLiteral("INV42")};
    struct Case {
        const char *print;
        int printCopies, copies;
        const char *heading;
    } cases[] = {
            {"Original", 3, 1, "TAX INVOICE"}, {"Copy", 3, 2, "COPY TAX INVOICE"}, {"Copy", 0, 1, "COPY TAX INVOICE"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.print) + " " + std::to_string(c.printCopies));
        answerPrinterForm("btnOK");
        const InvoicePrintResult r = PrintInvoiceDocument(db, doc, QString::fromLatin1(c.print), false, c.printCopies);
        ASSERT_TRUE(r.printed);
        ASSERT_TRUE(r.document);
        EXPECT_TRUE(r.document->pageTexts(0).contains(QString::fromLatin1(c.heading)));
        EXPECT_EQ(r.copies, c.copies);
        ASSERT_GT(r.printJobId, 0);
        EXPECT_EQ(jobCopies(r.printJobId), c.copies);
    }
}

// Every invoice style opens its layout (the three families), the document's
// branch row decides, a branch without a row takes the company's main branch,
// and a style outside the table is error 20504: nothing is offered or printed.
TEST_F(InvoicePrintTest, TheBranchsInvoiceStyleChoosesTheLayout)
{
    addDocument("00", "001", "IN", "INV42", "C2", {{"A1", "Consulting, April", 3, 450}});
    addDocument("00", "002", "CN", "CRN9", "C2", {{"A1", "Returned widget", 1, 30}});
    const DocumentRef doc{QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("Invoice"),
                          QStringLiteral("INV42")};
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    struct Case {
        const char *style, *layout, *file;
        bool vatColumn; // each line's VAT rate in a column of its own
    } cases[] = {
            {"Stock Type 1", "InvTyp1P", "InvTyp1L.rpt", false},
            {"Stock Type 1 Logo", "InvTyp1L", "InvTyp1L.rpt", false},
            {"Stock Type 2", "InvTyp2P", "InvTyp1L.rpt", false},
            {"Stock Type 2 Logo", "InvTyp2L", "InvTyp1L.rpt", false},
            {"Logo A4", "InvA4L", "InvA4VL.rpt", false},
            {"Logo A4 VAT", "InvA4VL", "InvA4VL.rpt", true},
            // Plain A4 is a layout of its own: neither the logo nor the VAT column of "Logo A4 VAT".
            {"Plain A4", "InvA4P", "InvA4VL.rpt", false},
            {"Plain A4 VAT", "InvA4V", "InvA4VL.rpt", true},
            {"A4 VAT Export", "InvExp", "InvA4VL.rpt", true},
            {"Professional1", "Professional1", "Professional1.rpt", false},
            {"Professional2", "Professional2", "Professional1.rpt", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        setStyle(c.style);
        answerPrinterForm("btnOK");
        const InvoicePrintResult r = PrintInvoiceDocument(db, doc, QStringLiteral("Original"), true, 1);
        EXPECT_TRUE(r.printed);
        EXPECT_EQ(r.layout, QString::fromLatin1(c.layout));
        EXPECT_EQ(QFileInfo(ReportEngine::findLayout(r.layout)).fileName(), QString::fromLatin1(c.file));
        const QString text = textOf(r.document);
        for (const char *wanted : {"TAX INVOICE", "Invoice No:", "INV42", "Consulting, April", "1,552.50"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted << "\n" << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("VAT %")), c.vatColumn) << text.toStdString();
    }
    // Branch 002 has no row: the main branch's style.
    setStyle("Logo A4", "000");
    answerPrinterForm("btnOK");
    InvoicePrintResult r = PrintInvoiceDocument(
            db, {QStringLiteral("00"), QStringLiteral("002"), QStringLiteral("Credit Note"), QStringLiteral("CRN9")},
            QStringLiteral("Original"), true, 1);
    EXPECT_EQ(r.layout, QStringLiteral("InvA4L"));
    EXPECT_TRUE(textOf(r.document).contains(QStringLiteral("TAX CREDIT NOTE")));
    EXPECT_TRUE(textOf(r.document).contains(QStringLiteral("Credit Note No:")));

    // Outside the table (the letter case counts): "Report File Not Found", no printer form.
    const int previews = int(area.subWindowList().size());
    for (const char *style : {"plain a4", "Stock Type 3", ""}) {
        SCOPED_TRACE(style);
        setStyle(style);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        r = PrintInvoiceDocument(db, doc, QStringLiteral("Original"), true, 1);
        EXPECT_TRUE(msg.done());
        EXPECT_FALSE(r.printed);
        EXPECT_TRUE(r.layout.isEmpty());
    }
    EXPECT_EQ(int(area.subWindowList().size()), previews);
}

// A new company's first set-up row, as start-up writes it, carries an invoice style whose layout exists: its
// first posted invoice prints before anyone chooses a style.
TEST_F(InvoicePrintTest, ANewCompanysFirstInvoicePrintsWithTheStyleItStartsWith)
{
    db->execute(QStringLiteral("DELETE FROM [Company Setup]"));
    FirstRun::writeFirstCompanyRow(*db, vb::Date(2024, 4, 1));
    addDocument("00", "000", "IN", "INV1", "C2", {{"A1", "First sale", 2, 50}});
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    answerPrinterForm("btnOK");
    const InvoicePrintResult r = PrintInvoiceDocument(
            db, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("Invoice"), QStringLiteral("INV1")},
            QStringLiteral("Original"), true, 1);
    EXPECT_TRUE(r.printed);
    EXPECT_EQ(r.layout, QStringLiteral("InvA4VL"));
    const QString text = textOf(r.document);
    for (const char *wanted : {"TAX INVOICE", "INV1", "First sale", "115.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted << "\n" << text.toStdString();
}

// A supplier document has no printed form: no printer form, no work table.
TEST_F(InvoicePrintTest, SupplierDocumentsPrintNothing)
{
    addDocument("00", "001", "IN", "41", "C2", {{"A1", "Widget", 1, 30}});
    for (const char *kind : {"Supp Invoice", "Supp Credit Note"}) {
        const InvoicePrintResult r = PrintInvoiceDocument(
                db, {QStringLiteral("00"), QStringLiteral("001"), QString::fromLatin1(kind), QStringLiteral("41")},
                QStringLiteral("Original"), false, 1);
        EXPECT_FALSE(r.printed);
        EXPECT_FALSE(db->tableExists(QStringLiteral("Invoice"), QStringLiteral("rpt")));
    }
}

// Two programs printing different invoices at the same moment: each stages in
// its own work-table file, so neither prints the other's document, also when
// both have staged before either prints.
TEST_F(InvoicePrintTest, TwoProgramsPrintingAtOnceEachPrintTheirOwn)
{
    addDocument("00", "000", "IN", "INV7", "C1", {{"A1", "First clerk's widget", 1, 10}});
    addDocument("00", "000", "IN", "INV8", "C1", {{"B1", "Second clerk's gear", 1, 20}, {"B2", "Gear oil", 2, 5}});
    auto other = connection(QStringLiteral("rpt2.db"));
    const DocumentRef first{QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("Invoice"),
                            QStringLiteral("INV7")};
    const DocumentRef second{QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("Invoice"),
                             QStringLiteral("INV8")};
    EXPECT_EQ(stageInvoiceDocument(*db, QStringLiteral("00"), findInvoiceDocument(*db, first)), 1);
    EXPECT_EQ(stageInvoiceDocument(*other, QStringLiteral("00"), findInvoiceDocument(*other, second)), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Code) FROM rpt.Invoice")).toText(), QStringLiteral("A1"));

    nextPdf = tempPath(QStringLiteral("first.pdf"));
    answerPrinterForm("btnOK");
    EXPECT_TRUE(PrintInvoiceDocument(db, first, QStringLiteral("Original"), false, 1).printed);
    const QString firstPdf = nextPdf;
    nextPdf = tempPath(QStringLiteral("second.pdf"));
    answerPrinterForm("btnOK");
    EXPECT_TRUE(PrintInvoiceDocument(other, second, QStringLiteral("Original"), false, 1).printed);
    const QString a = pdfText(firstPdf), b = pdfText(nextPdf);
    EXPECT_TRUE(a.contains(QStringLiteral("First clerk's widget")));
    EXPECT_FALSE(a.contains(QStringLiteral("Second clerk's gear")));
    EXPECT_TRUE(b.contains(QStringLiteral("Second clerk's gear")));
    EXPECT_TRUE(b.contains(QStringLiteral("Gear oil")));
    EXPECT_FALSE(b.contains(QStringLiteral("First clerk's widget")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(InvNo) FROM rpt.Invoice")).toText(),
              QStringLiteral("INV7"));
}

// The copy reopened from an enquiry row: always a preview of a copy; the kind
// named first, then the other kind of the same number; a row of
// the line's stock branch finds the document whose line stands there.
TEST_F(InvoicePrintTest, TheReprintPreviewsTheCopyOfTheRowsDocument)
{
    addDocument("00", "000", "CN", "77", "C1", {{"A1", "Returned widget", 1, 30}});
    addDocument("00", "001", "IN", "77", "C2", {{"B1", "Branch one invoice line", 1, 40}});
    addDocument("00", "001", "CN", "77", "C2", {{"B2", "Branch one credit line", 1, 50}});
    addDocument("00", "000", "IN", "INV5", "C1", {{"S1", "Item from the far store", 1, 60, "002"}});
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    struct Case {
        const char *branch, *number, *kind;
        const char *heading, *line, *total;
    } cases[] = {
            {"000", "77", "Credit Note", "COPY TAX CREDIT NOTE", "Returned widget", "34.50"},
            {"000", "77", "Invoice", "COPY TAX CREDIT NOTE", "Returned widget", "34.50"}, // no invoice 77 at 000
            {"001", "77", "Invoice", "COPY TAX INVOICE", "Branch one invoice line", "46.00"},
            {"001", "77", "Credit Note", "COPY TAX CREDIT NOTE", "Branch one credit line", "57.50"},
            {"002", "INV5", "Invoice", "COPY TAX INVOICE", "Item from the far store", "69.00"},
            // no credit note INV5: an invoice's negative line (an issue row of a negative quantity)
            {"000", "INV5", "Credit Note", "COPY TAX INVOICE", "Item from the far store", "69.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.branch) + " " + c.number + " " + c.kind);
        answerPrinterForm("btnOK");
        const InvoicePrintResult r = ReprintInvoiceExternal(db, QStringLiteral("00"), QString::fromLatin1(c.branch),
                                                            QString::fromLatin1(c.number), QStringLiteral("Copy"), true,
                                                            QString::fromLatin1(c.kind));
        EXPECT_TRUE(r.printed);
        EXPECT_EQ(r.lines, 1);
        const QString text = textOf(r.document);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.heading))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.line))) << text.toStdString();
        // A credit note's stored (negative) totals print as the amount credited.
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.total))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("-%1").arg(QString::fromLatin1(c.total))));
    }
    EXPECT_EQ(area.subWindowList().size(), 6);
}

// The copy reopened from an enquiry row is a document of the row's own
// customer: another customer's document of the same number (invoice and credit
// note numbers are counted apart, and numbers taken on from an earlier system
// may repeat) is never shown. The account transactions name the row's kind
// exactly: a credit note row whose credit note has no history previews an
// empty credit note, not the invoice of that number; the issues enquiry only
// guesses the kind from the row's sign, so there the other kind follows.
TEST_F(InvoicePrintTest, TheReopenedCopyIsOfTheRowsCustomerAndKind)
{
    addDocument("00", "000", "IN", "78", "C2",
                {{"S1", "Invoice to C2", 2, 10}, {"S2", "Returned on C2's invoice", -1, 10}});
    addDocument("00", "000", "CN", "78", "C3", {{"S3", "Credit to C3", 1, 20}});
    addDocument("00", "000", "IN", "79", "C3", {{"S4", "Invoice to C3", 1, 30}});
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    struct Case {
        bool account; // the account transactions, else the issues enquiry
        const char *number, *kind, *customer;
        const char *shows; // a line of the document shown; null: an empty copy
        const char *heading;
    } cases[] = {
            // the issues enquiry: the returned line's sign guesses a credit note; C2's own invoice is the one
            {false, "78", "Credit Note", "C2", "Invoice to C2", "COPY TAX INVOICE"},
            {false, "78", "Credit Note", "C3", "Credit to C3", "COPY TAX CREDIT NOTE"},
            // the account transactions: C2's credit note 79 has no history, C3's invoice 79 is not shown
            {true, "79", "Credit Note", "C2", nullptr, "COPY TAX CREDIT NOTE"},
            {true, "79", "Invoice", "C3", "Invoice to C3", "COPY TAX INVOICE"},
            // nor the credit note of the number for the invoice row of the same customer when it has none
            {true, "78", "Invoice", "C3", nullptr, "COPY TAX INVOICE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.account ? "account " : "issues ") + c.number + " " + c.kind + " " + c.customer);
        answerPrinterForm("btnOK");
        const QString number = QString::fromLatin1(c.number), kind = QString::fromLatin1(c.kind),
                      customer = QString::fromLatin1(c.customer);
        const InvoicePrintResult r =
                c.account ? PrintAccountDocumentCopy(db, QStringLiteral("00"), QStringLiteral("000"), number, kind,
                                                     customer)
                          : ReprintInvoiceExternal(db, QStringLiteral("00"), QStringLiteral("000"), number,
                                                   QStringLiteral("Copy"), true, kind, customer);
        EXPECT_TRUE(r.printed);
        const QString text = textOf(r.document);
        if (c.shows) {
            EXPECT_TRUE(text.contains(QString::fromLatin1(c.shows))) << text.toStdString();
        } else {
            EXPECT_EQ(r.lines, 0) << text.toStdString();
        }
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.heading))) << text.toStdString();
        for (const char *other : {"Invoice to C2", "Credit to C3", "Invoice to C3"}) {
            if (!c.shows || QLatin1String(other) != QLatin1String(c.shows)) {
                EXPECT_FALSE(text.contains(QString::fromLatin1(other))) << other;
            }
        }
    }
}

// A number that has no history previews an empty document without a word,
// and the work table no longer holds the document printed before it: printed
// as a document, and reopened from an issues enquiry row.
TEST_F(InvoicePrintTest, ANumberWithoutHistoryPreviewsAnEmptyDocumentWithoutAMessage)
{
    addDocument("00", "001", "IN", "INV42", "C1", {{"A1", "Widget, blue", 2, 30}});
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    const DocumentRef known{QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("Invoice"),
                            QStringLiteral("INV42")};
    const std::function<InvoicePrintResult(const QString &)> roads[] = {
            [&](const QString &number) {
                return PrintInvoiceDocument(db, {known.company, known.branch, known.kind, number},
                                            QStringLiteral("Copy"), true, 1);
            },
            [&](const QString &number) {
                return ReprintInvoiceExternal(db, known.company, known.branch, number, QStringLiteral("Copy"), true);
            },
    };
    for (const auto &print : roads) {
        ScriptedMsg msg(gtestMsgFailure());
        answerPrinterForm("btnOK");
        InvoicePrintResult r = print(known.number);
        ASSERT_EQ(r.lines, 1);
        answerPrinterForm("btnOK");
        r = print(QStringLiteral(" INV999 "));
        EXPECT_TRUE(r.printed);
        EXPECT_EQ(r.lines, 0);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.Invoice")).toLongLong(), 0);
        EXPECT_FALSE(textOf(r.document).contains(QStringLiteral("Widget, blue")));
        EXPECT_TRUE(msg.done());
    }
}

// A failure of the issues enquiry's reprint is told under its own location and
// leaves the reprint, whatever the answer: the program goes on. The same failure
// of the account transactions' copy (the document print) ends the program, as
// the print's answer 3 does.
TEST_F(InvoicePrintTest, AFailedReprintIsToldUnderItsOwnLocationAndLeavesTheProgramRunning)
{
    addDocument("00", "001", "IN", "INV42", "C1", {{"A1", "Widget", 1, 10}});
    // The lines' table gone: the staging fails with "no table", whose answer is 3.
    db->execute(QStringLiteral("DROP TABLE InvoiceHistItems"));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    ScopedExitFunction exit;
    auto logged = [this] {
        QFile log(tempPath(QStringLiteral("errors.txt")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    };
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Tavora"), vbOK);
        InvoicePrintResult r;
        EXPECT_NO_THROW(r = ReprintInvoiceExternal(db, QStringLiteral("00"), QStringLiteral("001"),
                                                   QStringLiteral("INV42"), QStringLiteral("Copy"), true));
        EXPECT_FALSE(r.printed);
        EXPECT_TRUE(msg.done());
        EXPECT_TRUE(logged().contains(QStringLiteral("Called From - Print Stock Type Invoice")))
                << logged().toStdString();
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Tavora"), vbOK);
        EXPECT_THROW(PrintInvoiceDocument(db,
                                          DocumentRef{QStringLiteral("00"), QStringLiteral("001"),
                                                      QStringLiteral("Invoice"), QStringLiteral("INV42")},
                                          QStringLiteral("Copy"), true, 1),
                     ProgramEnded);
        EXPECT_TRUE(logged().contains(QStringLiteral("Called From - Print Invoice And Credit Note")));
    }
}

} // namespace

// Landscape confirmed in the printer form: the invoice prints on landscape
// paper, its lines running on to the next page, none lost, and its totals
// after the last of them.
TEST_F(InvoicePrintTest, AnInvoicePrintedInLandscapeKeepsEveryLineAndItsTotals)
{
    std::vector<Line> lines;
    for (int i = 0; i < 30; ++i) lines.push_back({"A1", "Widget, blue", 1, 10});
    addDocument("00", "001", "IN", "INV42", "C2", lines);
    nextPdf = tempPath(QStringLiteral("landscape.pdf"));
    answerPrinterForm("btnOK", true);
    ASSERT_TRUE(PrintInvoiceDocument(db,
                                     {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("Invoice"),
                                      QStringLiteral("INV42")},
                                     QStringLiteral("Original"), false, 1)
                        .printed);
    const QSizeF page = pdfPageSize(nextPdf);
    EXPECT_GT(page.width(), page.height());
    const QString text = pdfText(nextPdf);
    EXPECT_EQ(text.count(QStringLiteral("Widget, blue")), 30) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total\\s+345\\.00")))) << text.toStdString();
    EXPECT_EQ(pdfPageCount(nextPdf), 2);
}
