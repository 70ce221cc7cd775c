// A posted customer document printed by the program's own print: the form
// prints the original and the copies of the document it has just posted (its
// own branch's number, never an equally numbered document of another branch),
// a credit note prints after its allocation, also under an empty prefix, and
// the account transactions reopen a copy of it.

#include "customer_posting/forms/accept_fixture.h"

#include "accounts/forms/CustAccTrans.h"
#include "accounts/forms/EnquirySubject.h"
#include "printing/reports/DocumentPrintSteps.h"
#include "professional/core/ProfessionalDocumentPoster.h"

#include "common/report/report_test_support.h"
#include "report/report_document.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTableWidget>

using namespace posting;

namespace {

const ExpectedBox kConfirm{QStringLiteral("Confirm Transaction Update"), vbYes};

// Confirms the printer form each time it shows, while it lives.
class PrinterFormAnswers {
public:
    PrinterFormAnswers()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible()) {
                    w->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                    ++shown;
                }
        });
        m_timer.start(10);
    }
    int shown = 0;

private:
    QTimer m_timer;
};

class PostedDocumentPrintTest : public DocumentAcceptTest {
protected:
    void SetUp() override
    {
        DocumentAcceptTest::SetUp();
        OpenDatabases::attachReportWork();
        ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
        ReportEngine::open();
        ReportEngine::setPreviewHost(&area);
        setCurrentReportPrinter(PrintToPdfName);
        setPdfFileNameAsker([this](const QString &) {
            pdfs << tempPath(QStringLiteral("print%1.pdf").arg(pdfs.size() + 1));
            return pdfs.back();
        });
        installDocumentPrinting();
    }
    void TearDown() override
    {
        accountEnquiryHooks().reprintDocument = {};
        accountEnquiryHooks().reprintIssueDocument = {};
        setPdfFileNameAsker({});
        ReportEngine::setPreviewHost(nullptr);
        ReportEngine::close();
        ReportEngine::setReportsFolder(QString());
        DocumentAcceptTest::TearDown();
    }

    QMdiArea area;
    QStringList pdfs;
};

TEST_F(PostedDocumentPrintTest, ThePostedInvoiceIsPrintedUnderItsOwnNumberWithItsCopies)
{
    // INV42 of the main branch, posted first: the same number the second branch's invoice will get.
    setInvoicePrinter({});
    EXPECT_EQ(postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("B1"), 1, 77)})),
              QStringLiteral("INV42"));
    installDocumentPrinting();
    exec("UPDATE StockMast SET VAT = 14 WHERE BranchCode = '001'");
    takeBooks();

    ASSERT_TRUE(SetUpDocumentForm(DocumentKind::CustomerInvoice));
    Invoice *form = documentForm(DocumentKind::CustomerInvoice);
    ASSERT_NE(form, nullptr);
    type(form, "DrsBranchCode", QStringLiteral("001"));
    type(form, "CodeSelect", QStringLiteral("C2"));
    type(form, "InvDate", QStringLiteral("4/15/2024"));
    type(form, "StkBranchCode", QStringLiteral("001"));
    typeLine(form, QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("30"));
    type(form, "PrintCopies", QStringLiteral("3"));

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(kConfirm);
    msg.expect(ExpectedBox{QStringLiteral("Invoice Processed"), vbOK, QStringLiteral("Invoice Processed - INV42")});
    PrinterFormAnswers printer;
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(printer.shown, 2);

    // The original, then the copy (two copies to a printer; one file for "Print to PDF").
    ASSERT_EQ(pdfs.size(), 2);
    const QString original = pdfText(pdfs[0]), copy = pdfText(pdfs[1]);
    for (const QString &text : {original, copy}) {
        EXPECT_TRUE(text.contains(QStringLiteral("Invoice No:")));
        EXPECT_TRUE(text.contains(QStringLiteral("INV42")));
        EXPECT_TRUE(text.contains(QStringLiteral("Item A North"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("68.40"))); // 60.00 + 14 % VAT
        EXPECT_FALSE(text.contains(QStringLiteral("Goods B1"))) << text.toStdString();
    }
    EXPECT_TRUE(original.contains(QStringLiteral("TAX INVOICE")));
    EXPECT_FALSE(original.contains(QStringLiteral("COPY")));
    EXPECT_TRUE(copy.contains(QStringLiteral("COPY TAX INVOICE")));
    expectBooks();
}

TEST_F(PostedDocumentPrintTest, ACreditNoteUnderAnEmptyPrefixPrintsItsLinesAndItsCopyReopens)
{
    setOption("CrnPrefix", QStringLiteral(""));
    setOption("InvoiceType", QStringLiteral("Logo A4 VAT"));
    // The allocation window's part: the whole credit in the current bucket, then the posting.
    setCreditNoteAllocator([&](const CreditNoteHandOver &h) {
        AllocationResult a;
        a.buckets[0] = h.amount;
        a.period = h.period;
        auto poster = DocumentPosters::make(DocumentKind::CustomerCreditNote, PrimaryDBPtr());
        ASSERT_TRUE(poster);
        ASSERT_FALSE(poster->check(h.form->model()).refused());
        const PostResult r = poster->post(h.form->model(), {}, a, std::nullopt);
        ASSERT_TRUE(r.posted());
        h.posted(*r.outcome);
    });

    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(SetUpDocumentForm(DocumentKind::CustomerCreditNote));
    Invoice *form = documentForm(DocumentKind::CustomerCreditNote);
    ASSERT_NE(form, nullptr);
    type(form, "CodeSelect", QStringLiteral("C1"));
    type(form, "InvDate", QStringLiteral("4/15/2024"));
    typeLine(form, QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("100"));
    msg.expect(kConfirm);
    {
        PrinterFormAnswers printer;
        form->Accept_Click();
        EXPECT_EQ(printer.shown, 1);
    }
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(text("SELECT InvNo FROM InvoiceHistDetails WHERE DocType = 'CN'"), QStringLiteral("42"));
    ASSERT_EQ(pdfs.size(), 1);
    const QString printed = pdfText(pdfs[0]);
    EXPECT_TRUE(printed.contains(QStringLiteral("TAX CREDIT NOTE")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Credit Note No:")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Item A"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("100.00")));

    // View Invoice on the credit note's row of the account transactions: a preview of its copy.
    const std::int64_t id = scalar("SELECT ID FROM Debtors WHERE CompanyCode = '00' AND Code = 'C1'").toLongLong();
    CustAccTrans *enquiry = CustAccTrans::openFor(
            AccountKind::Customer,
            {AccountKey{QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), id}, QStringLiteral("C1")});
    ASSERT_NE(enquiry, nullptr);
    QAbstractItemModel *rows = enquiry->grid()->model();
    int cn = -1;
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->index(r, 2).data().toString().trimmed() == u"CN") cn = r;
    ASSERT_GE(cn, 0);
    enquiry->grid()->setCurrentIndex(rows->index(cn, 2));
    {
        PrinterFormAnswers printer;
        enquiry->ViewInvoice_Click();
        EXPECT_EQ(printer.shown, 1);
    }
    ReportPreview *preview = nullptr;
    for (QMdiSubWindow *w : area.subWindowList())
        if (auto *p = qobject_cast<ReportPreview *>(w->widget())) preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Customers Invoice Preview"));
    const QStringList page = preview->document()->pageTexts(0);
    EXPECT_TRUE(page.contains(QStringLiteral("COPY TAX CREDIT NOTE"))) << page.join(u'|').toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Item A")));
    EXPECT_EQ(pdfs.size(), 1); // a preview, nothing to the printer
    expectBooks();
}

// The copies field is read as a number within a 16-bit whole number's range: a
// text that reads as a number beyond it ("1e9", "9e9" fit the three places)
// asks for no copy, as a blank or a word does, never a billion pages; "1e4" is
// 10000 and in range; a fraction is handed on as it reads.
TEST_F(PostedDocumentPrintTest, ACopiesFieldBeyondItsRangeAsksForNoCopy)
{
    const struct {
        const char *typed;
        QStringList prints; // print kind and copies field handed to the print, in order
    } cases[] = {
            {"3", {"Original 3", "Copy 3"}},
            {"1e4", {"Original 10000", "Copy 10000"}},
            {"1e9", {"Original 0"}},
            {"9e9", {"Original 0"}},
            {"-9", {"Original -9"}},
            {"x", {"Original 0"}},
            // A fraction is read as typed: more than 1 asks for the copy.
            {"1.4", {"Original 1.4", "Copy 1.4"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList prints;
        setInvoicePrinter([&](const QString &, const QString &, const QString &, const QString &kind, bool,
                              const QString &, double printCopies) {
            prints << kind + QLatin1Char(' ') + QString::number(printCopies);
            return QString();
        });
        ASSERT_TRUE(SetUpDocumentForm(DocumentKind::CustomerInvoice));
        Invoice *form = documentForm(DocumentKind::CustomerInvoice);
        ASSERT_NE(form, nullptr);
        type(form, "CodeSelect", QStringLiteral("C1"));
        type(form, "InvDate", QStringLiteral("4/15/2024"));
        typeLine(form, QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("10"));
        type(form, "PrintCopies", QString::fromLatin1(c.typed));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(kConfirm);
        msg.expect(ExpectedBox{QStringLiteral("Invoice Processed"), vbOK});
        form->Accept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(prints, c.prints);
    }
    setInvoicePrinter({});
}

} // namespace

TEST_F(PostedDocumentPrintTest, AProfessionalInvoicePrintsItsServiceLinesOnTheProfessionalLayout)
{
    setOption("InvoiceType", QStringLiteral("Professional1"));
    setOption("DefaultTaxRate", 15);
    registerProfessionalDocumentPosters();
    ASSERT_TRUE(SetUpDocumentForm(DocumentKind::CustomerInvoice));
    Invoice *form = documentForm(DocumentKind::CustomerInvoice);
    ASSERT_NE(form, nullptr);
    type(form, "CodeSelect", QStringLiteral("C1"));
    type(form, "InvDate", QStringLiteral("4/15/2024"));
    auto *lines = form->findChild<QTableWidget *>(QStringLiteral("ServiceLines"));
    lines->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Quarterly review")));
    lines->setItem(0, 0, new QTableWidgetItem(QStringLiteral("3")));
    lines->setItem(0, 2, new QTableWidgetItem(QStringLiteral("120")));

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Invoice Processed"), vbOK, QStringLiteral("Invoice Processed - INV42")});
    PrinterFormAnswers printer;
    form->ProInvoiceAccept_Click();
    EXPECT_TRUE(msg.done());
    DocumentPosters::set(DocumentKind::CustomerInvoice, DocumentLayout::Professional, {});

    ASSERT_EQ(pdfs.size(), 1);
    const QString text = pdfText(pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("INV42"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Quarterly review"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("414.00"))) << text.toStdString(); // 360.00 + 15 % VAT
    expectBooks();
}
