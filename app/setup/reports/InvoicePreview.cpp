#include "setup/reports/InvoicePreview.h"

#include "printing/reports/InvoicePrint.h"
#include "setup/messages.h"
#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "report/report_job.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/currency.h"
#include "value/vbdate.h"

namespace {

// The fixed sample: the current company's main-branch row and one item line.
const QString kStageSample = QStringLiteral(
        "INSERT INTO rpt.Invoice (InvoiceHistDetails_CompanyCode, InvoiceHistDetails_BranchCode, CompanyName, "
        "CompanyNameLine2, CompanyAddress1, CompanyAddress2, CompanyAddress3, CompanyPostCode, CompanyTelephone, "
        "CompanyFacsimile, Advert1, Advert2, Advert3, Advert4, CompanyRegNo, VATReg, InvoiceMessage, "
        "InvoiceHistItems_CompanyCode, InvoiceHistItems_BranchCode, Code, InvoiceHistItems_Description, Quantity, "
        "Unit, SellPrice, TotalSell, LineDiscount, DiscountAmount, VAT, InvoiceHistItems_Date, Customer, Reference, "
        "InvoiceHistItems_AuditTrail, Ledger, CustCode, CustName, PostAdd1, PostAdd2, PostAdd3, PostAdd4, PostCode, "
        "DelAdd1, DelAdd2, DelAdd3, DelAdd4, InvoiceHistDetails_Date, InvoiceHistDetails_Description, [User], InvNo, "
        "Rep, Telephone, Fax, DocType, InvType, DispatchedVia, WayBillNo, DeliveryNote, TotalExVAT, Carriage, "
        "DiscPerc, OverAllDiscAmt, VATAmt, OverAllTotal, CustVatRate, IntOrderNo, CustOrdNo, "
        "InvoiceHistDetails_AuditTrail, Terms, CurrencySymbol, CustVATReg) "
        "SELECT CompanyCode, BranchCode, CompanyName, CompanyNameLine2, Address1, Address2, Address3, PostCode, "
        "Telephone, Facsimile, Advert1, Advert2, Advert3, Advert4, CompanyRegNo, VATReg, InvoiceMessage, "
        "?, ?, 'STOCKITEMTEST00', 'Test Description For Item 00', 1200, 'EACH', ?, ?, 0, ?, 2520, ?, 'TEST00', "
        "'INV1', 0, 'TEST01', 'TEST00', 'Test Customer 01', 'Postal Address Line 1', 'Postal Address Line 2', "
        "'Postal Address Line 3', 'Postal Address Line 4', '1234', 'Delivery Address Line1', "
        "'Delivery Address Line 2', 'Delivery Address Line 3', 'Delivery Address Line 4', ?, "
        "'Test descrioption for Accounts', ?, 'IN1', 'Test Rep 1', '+27 21 123 4567', '+27 21 123 4568', 'IN', ?, "
        "'DISPATCHED', 'WAYBILL #', 'DELIVERY NOTE', ?, ?, 0, ?, ?, ?, 14, '1', 'CUSTORDNO', 0, '30 Days', 'R', "
        "'0123456789' FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?");

} // namespace

int stageSampleInvoice(Database &db, const QString &company, const QString &userName, const QString &style)
{
    // The work table made as a posted invoice makes it, then the sample row.
    stageInvoiceDocument(db, company, 0);
    const Variant today(vb::Date::today());
    const Variant zero{Currency()};
    return db.execute(kStageSample,
                      {Variant(company), Variant(MainBranchCode), Variant(Currency(15)),
                       Variant(Currency(18000)), zero, today, today, Variant(userName), Variant(style),
                       Variant(Currency(18000)), zero, zero, Variant(Currency(2520)),
                       Variant(Currency(20520)), Variant(company), Variant(MainBranchCode)});
}

InvoicePreviewResult PreviewInvoiceLayout(const std::shared_ptr<Database> &db, const QString &company,
                                          const QString &userName, const QString &style)
{
    InvoicePreviewResult result;
    ReportJob job;
    // The sample is staged and the preview made under the hourglass; the
    // pointer is normal while the clerk chooses the printer and before any box.
    WaitCursor busy;
    try {
        if (!DropReportsTable(*db, QStringLiteral("Invoice"))) return result;
        result.rows = stageSampleInvoice(*db, company, userName, style);
        const QString layout = invoiceLayoutOfStyle(style);
        if (layout.isEmpty())
            throw TavError(20504,
                           QStringLiteral("Report file not found: no layout for the invoice style \"") + style +
                                   QStringLiteral("\"."),
                           QStringLiteral("Preview Invoice Layout"));
        job.open(layout);
        result.layout = layout;
        job.setParam(QStringLiteral("InvoiceCopyOrig"), Variant(QStringLiteral("TAX INVOICE")));
        job.setParam(QStringLiteral("DocumentType"), Variant(QStringLiteral("Invoice No:")));
        // The logo styles show the company's logo, as the invoices do.
        job.setParam(QStringLiteral("LogoFile"), Variant(invoiceLogoFile()));
        busy.off();
        if (!job.choosePrinter()) {
            job.close();
            return result;
        }
        busy.on();
        job.outputToWindow(QStringLiteral("Customers Invoice Preview"));
        if (job.ConnectReportToReportsDB(db)) result.shown = job.run();
        result.document = job.document();
    } catch (const TavError &e) {
        busy.off();
        Msg::show(SetupMessages::invoicePreviewProblem(e.description()));
    }
    job.close();
    return result;
}
