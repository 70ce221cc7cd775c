// The posted customer invoice or credit note: staged in rpt.Invoice by its
// header's ID, printed through the layout of the branch's invoice style.
#include "printing/reports/InvoicePrint.h"

#include "customer_posting/keys.h"
#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "errors/trap.h"
#include "report/report_job.h"
#include "value/rounding.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>

namespace {

const QString kLocation = QStringLiteral("Print Invoice And Credit Note");
// The issues enquiry's reprint answers for its errors under a location of its own.
const QString kReprintLocation = QStringLiteral("Print Stock Type Invoice");
const QString kPreviewTitle = QStringLiteral("Customers Invoice Preview");
const QString kInvoiceKind = QStringLiteral("Invoice");
const QString kCreditNoteKind = QStringLiteral("Credit Note");

// The invoice styles and their layouts (names of the layout families).
constexpr std::array<std::pair<const char *, const char *>, 11> kStyles{{
        {"Stock Type 1", "InvTyp1P"},
        {"Stock Type 1 Logo", "InvTyp1L"},
        {"Stock Type 2", "InvTyp2P"},
        {"Stock Type 2 Logo", "InvTyp2L"},
        {"Logo A4", "InvA4L"},
        {"Logo A4 VAT", "InvA4VL"},
        {"Plain A4", "InvA4P"},
        {"Plain A4 VAT", "InvA4V"},
        {"A4 VAT Export", "InvExp"},
        {"Professional1", "Professional1"},
        {"Professional2", "Professional2"},
}};

// The work table: the line fields of InvoiceHistItems, then every field of
// InvoiceHistDetails, with the schema's declared types (so amounts stay
// Currency in the layout's totals). Names both tables carry are qualified.
// Advert4 is the company's fourth advertisement line, which the layout
// preview stages from the company; a posted document keeps no copy of it.
const QString kCreateWorkTable = QStringLiteral(
        "CREATE TABLE rpt.Invoice (InvoiceHistItems_CompanyCode TEXT(2), InvoiceHistItems_BranchCode TEXT(3), "
        "Code TEXT(15), InvoiceHistItems_Description LONGTEXT, Quantity DOUBLE, Unit TEXT(10), CostPrice DOUBLE, "
        "SellPrice CURRENCY, TotalSell CURRENCY, TotalCost CURRENCY, LineDiscount DOUBLE, DiscountAmount CURRENCY, "
        "VAT DOUBLE, InvoiceHistItems_Date DATETIME, InvoiceHistItems_Time DATETIME, Customer TEXT(10), "
        "Reference TEXT(20), InvoiceHistItems_AuditTrail LONG, Ledger TEXT(10), "
        "ID LONG, InvoiceHistDetails_CompanyCode TEXT(2), InvoiceHistDetails_BranchCode TEXT(3), CustCode TEXT(10), "
        "InvNo TEXT(20), InvoiceHistDetails_Date DATETIME, CustName TEXT(50), PostAdd1 TEXT(50), PostAdd2 TEXT(50), "
        "PostAdd3 TEXT(50), PostAdd4 TEXT(50), PostCode TEXT(10), DelAdd1 TEXT(50), DelAdd2 TEXT(50), "
        "DelAdd3 TEXT(50), DelAdd4 TEXT(50), InvoiceHistDetails_Description TEXT(50), [User] TEXT(20), "
        "Rep TEXT(50), InvType TEXT(50), Fax TEXT(20), Telephone TEXT(20), Carriage CURRENCY, DiscPerc DOUBLE, "
        "OverAllDiscAmt CURRENCY, VATAmt CURRENCY, OverAllTotal CURRENCY, TotalExVAT CURRENCY, CustVatRate DOUBLE, "
        "IntOrderNo TEXT(20), CustOrdNo TEXT(20), CompanyName TEXT(50), CompanyNameLine2 TEXT(50), "
        "CompanyAddress1 TEXT(50), CompanyAddress2 TEXT(50), CompanyAddress3 TEXT(50), CompanyPostCode TEXT(10), "
        "CompanyTelephone TEXT(20), CompanyFacsimile TEXT(20), Advert1 TEXT(100), Advert2 TEXT(100), "
        "Advert3 TEXT(100), Advert4 TEXT(255), CompanyRegNo TEXT(30), VATReg TEXT(30), DocType TEXT(5), "
        "InvoiceMessage TEXT(255), "
        "WayBillNo TEXT(30), DispatchedVia TEXT(50), DeliveryNote TEXT(20), CurrencySymbol TEXT(13), "
        "Terms TEXT(30), CustVATReg TEXT(30), InvoiceHistDetails_Time DATETIME, "
        "InvoiceHistDetails_AuditTrail LONG)");

// The lines in the order they were written, each with its header.
const QString kStageDocument = QStringLiteral(
        "INSERT INTO rpt.Invoice SELECT i.CompanyCode, i.BranchCode, i.Code, i.Description, i.Quantity, i.Unit, "
        "i.CostPrice, i.SellPrice, i.TotalSell, i.TotalCost, i.LineDiscount, i.DiscountAmount, i.VAT, i.[Date], "
        "i.[Time], i.Customer, i.Reference, i.AuditTrail, i.Ledger, d.ID, d.CompanyCode, d.BranchCode, d.CustCode, "
        "d.InvNo, d.[Date], d.CustName, d.PostAdd1, d.PostAdd2, d.PostAdd3, d.PostAdd4, d.PostCode, d.DelAdd1, "
        "d.DelAdd2, d.DelAdd3, d.DelAdd4, d.Description, d.[User], d.Rep, d.InvType, d.Fax, d.Telephone, "
        "d.Carriage, d.DiscPerc, d.OverAllDiscAmt, d.VATAmt, d.OverAllTotal, d.TotalExVAT, d.CustVatRate, "
        "d.IntOrderNo, d.CustOrdNo, d.CompanyName, d.CompanyNameLine2, d.CompanyAddress1, d.CompanyAddress2, "
        "d.CompanyAddress3, d.CompanyPostCode, d.CompanyTelephone, d.CompanyFacsimile, d.Advert1, d.Advert2, "
        "d.Advert3, NULL, d.CompanyRegNo, d.VATReg, d.DocType, d.InvoiceMessage, d.WayBillNo, d.DispatchedVia, "
        "d.DeliveryNote, d.CurrencySymbol, d.Terms, d.CustVATReg, d.[Time], d.AuditTrail "
        "FROM InvoiceHistItems AS i INNER JOIN InvoiceHistDetails AS d ON d.ID = i.HeaderID AND "
        "d.CompanyCode = i.CompanyCode WHERE d.CompanyCode = ? AND d.ID = ? ORDER BY i.rowid");

// 1 retries the failed step, 3 ends the program; 2 closes the job and leaves, as any other code.
TrapPolicy reportPolicy()
{
    TrapPolicy policy;
    policy.action = reportTrapAction;
    return policy;
}

// The issues enquiry's reprint: 1 retries the failed step; any other answer
// (3 too) leaves the reprint and the program goes on.
TrapPolicy reprintPolicy()
{
    TrapPolicy policy;
    policy.action = [](int code) { return code == 1 ? TrapAction::Retry : TrapAction::Leave; };
    return policy;
}

// The row of the document's branch, else the company's main branch.
QString invoiceStyle(const std::shared_ptr<Database> &db, const QString &company, const QString &branch)
{
    CompanySettings own(db, company, branch);
    if (own.exists()) return own.text(QStringLiteral("InvoiceType"));
    return CompanySettings(db, company, MainBranchCode).text(QStringLiteral("InvoiceType"));
}

} // namespace

InvoicePrintWording invoicePrintWording(const QString &documentKind, const QString &printKind, double printCopies)
{
    InvoicePrintWording w;
    const bool invoice = documentKind == kInvoiceKind;
    const bool creditNote = documentKind == kCreditNoteKind;
    if (!invoice && !creditNote) return w;
    w.customerDocument = true;
    w.docType = (invoice ? keys::customer_posting::TypeInvoice : keys::customer_posting::TypeCreditNote).toString();
    w.documentType = invoice ? QStringLiteral("Invoice No:") : QStringLiteral("Credit Note No:");
    const QString what = invoice ? QStringLiteral("TAX INVOICE") : QStringLiteral("TAX CREDIT NOTE");
    if (printKind == u"Original") {
        w.heading = what;
        w.copies = 1;
    } else if (printKind == u"Copy") {
        w.heading = QStringLiteral("COPY ") + what;
        // One less than the field, at least one; the printer takes a whole
        // number of copies (the field holds no more than a 16-bit number).
        const double n = printCopies - 1;
        w.copies = n > 1 ? vb::CInt(std::min(n, 32767.0)) : 1;
    }
    return w;
}

QString invoiceLogoFile()
{
    const QFileInfo logo(ReportEngine::reportsFolder() + QStringLiteral("/Logo.png"));
    return logo.isFile() ? logo.absoluteFilePath() : QString();
}

QString invoiceLayoutOfStyle(const QString &invoiceType)
{
    for (const auto &[style, layout] : kStyles)
        if (invoiceType == QLatin1String(style)) return QString::fromLatin1(layout);
    return QString();
}

qint64 findInvoiceDocument(Database &db, const DocumentRef &doc)
{
    const InvoicePrintWording w = invoicePrintWording(doc.kind, QString(), 0);
    if (!w.customerDocument) return 0;
    QString sql = QStringLiteral("SELECT ID FROM InvoiceHistDetails WHERE CompanyCode = ? AND BranchCode = ? AND "
                                 "DocType = ? AND InvNo = ?");
    Binds binds{Variant(doc.company), Variant(NormaliseBranchCode(doc.branch)), Variant(w.docType),
                Variant(doc.number.trimmed())};
    if (!doc.customer.isEmpty()) {
        sql += QStringLiteral(" AND CustCode = ?");
        binds.push_back(Variant(doc.customer));
    }
    const Variant id = db.scalar(sql + QStringLiteral(" ORDER BY ID LIMIT 1"), binds);
    return id.isNull() ? 0 : id.toLongLong();
}

int stageInvoiceDocument(Database &db, const QString &company, qint64 headerId)
{
    // Only the session's own file is written: no transaction, so the company
    // file is never locked against other clerks while a document is staged
    // (the copy is one statement; a failure leaves at most an empty table).
    db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.Invoice"));
    db.execute(kCreateWorkTable);
    return headerId ? db.execute(kStageDocument, {Variant(company), Variant(static_cast<long long>(headerId))}) : 0;
}

namespace {

// The document print under the location and the answers of the procedure that asked for it.
InvoicePrintResult printInvoiceDocumentUnder(const std::shared_ptr<Database> &db, const DocumentRef &doc,
                                             const QString &printKind, bool preview, double printCopies,
                                             const QString &location, const TrapPolicy &policy)
{
    InvoicePrintResult result;
    const InvoicePrintWording w = invoicePrintWording(doc.kind, printKind, printCopies);
    // The supplier kinds have no printed form.
    if (!w.customerDocument) return result;

    ReportJob job;
    auto step = [&](const std::function<void()> &f) { return trap(location, f, policy) == TrapResult::Done; };

    // The work table first: the document's lines and header.
    if (!DropReportsTable(*db, QStringLiteral("Invoice"))) return result;
    if (!step([&] { result.lines = stageInvoiceDocument(*db, doc.company, findInvoiceDocument(*db, doc)); }))
        return result;

    // The layout of the branch's style; a style outside the table has none.
    if (!step([&] {
            const QString style = invoiceStyle(db, doc.company, doc.branch);
            const QString layout = invoiceLayoutOfStyle(style);
            if (layout.isEmpty())
                throw TavError(20504,
                               QStringLiteral("Report file not found: no layout for the invoice style \"") + style +
                                       QStringLiteral("\"."),
                               location);
            job.open(layout);
            result.layout = layout;
        }))
        return result;
    if (!step([&] {
            job.setParam(QStringLiteral("InvoiceCopyOrig"), Variant(w.heading));
            job.setParam(QStringLiteral("DocumentType"), Variant(w.documentType));
            job.setParam(QStringLiteral("LogoFile"), Variant(invoiceLogoFile()));
        })) {
        job.close();
        return result;
    }
    // The printer is confirmed before the output is chosen.
    bool chosen = false;
    if (!step([&] { chosen = job.choosePrinter(); }) || !chosen) {
        job.close();
        return result;
    }
    if (preview) {
        job.outputToWindow(kPreviewTitle);
    } else if (w.copies > 0) {
        job.outputToPrinter(w.copies);
        result.copies = w.copies;
    } else {
        // A print kind that is neither the original nor a copy asks for no copies.
        job.close();
        return result;
    }
    bool connected = false;
    if (!step([&] { connected = job.ConnectReportToReportsDB(db); }) || !connected) {
        job.close();
        return result;
    }
    step([&] { result.printed = job.run(); });
    result.document = job.document();
    result.printJobId = job.printJobId();
    job.close();
    return result;
}

// The copy of an enquiry row's document: found (see ReprintInvoiceExternal) and
// printed under the caller's location and answers.
InvoicePrintResult reprintEnquiryDocumentUnder(const std::shared_ptr<Database> &db, const QString &company,
                                               const QString &branch, const QString &number, const QString &printKind,
                                               bool preview, const QString &kindWord, bool otherKindToo,
                                               const QString &customer, const QString &location,
                                               const TrapPolicy &policy)
{
    const QString trimmed = number.trimmed();
    const QString at = NormaliseBranchCode(branch);
    // The kinds to look for, in order.
    // The other kind of the same number after it where the row only guesses
    // the kind: an issue row's sign names a credit note for an invoice's
    // negative line too.
    QStringList kinds{kindWord};
    if (otherKindToo && kindWord == kInvoiceKind)
        kinds << kCreditNoteKind;
    else if (otherKindToo && kindWord == kCreditNoteKind)
        kinds << kInvoiceKind;
    // Not found at all: the kind named, which prints empty (as a number without history does).
    DocumentRef found{company, at, kindWord, trimmed, customer};
    const TrapResult looked = trap(
            location,
            [&] {
                for (const QString &kind : kinds) {
                    const DocumentRef ref{company, at, kind, trimmed, customer};
                    if (findInvoiceDocument(*db, ref)) {
                        found = ref;
                        return;
                    }
                }
                // No header at that branch: the document one of whose lines stands there.
                for (const QString &kind : kinds) {
                    const InvoicePrintWording w = invoicePrintWording(kind, QString(), 0);
                    QString sql = QStringLiteral(
                            "SELECT d.BranchCode FROM InvoiceHistItems AS i INNER JOIN InvoiceHistDetails AS d "
                            "ON d.ID = i.HeaderID AND d.CompanyCode = i.CompanyCode WHERE i.CompanyCode = ? "
                            "AND i.BranchCode = ? AND i.Reference = ? AND d.DocType = ? AND d.InvNo = ?");
                    Binds binds{Variant(company), Variant(at), Variant(trimmed), Variant(w.docType), Variant(trimmed)};
                    if (!customer.isEmpty()) {
                        sql += QStringLiteral(" AND d.CustCode = ?");
                        binds.push_back(Variant(customer));
                    }
                    const Variant headerBranch = db->scalar(sql + QStringLiteral(" ORDER BY d.ID LIMIT 1"), binds);
                    if (!headerBranch.isNull()) {
                        found = DocumentRef{company, headerBranch.toText(), kind, trimmed, customer};
                        return;
                    }
                }
            },
            policy);
    if (looked != TrapResult::Done) return {};
    return printInvoiceDocumentUnder(db, found, printKind, preview, 1, location, policy);
}

} // namespace

InvoicePrintResult PrintInvoiceDocument(const std::shared_ptr<Database> &db, const DocumentRef &doc,
                                        const QString &printKind, bool preview, double printCopies)
{
    return printInvoiceDocumentUnder(db, doc, printKind, preview, printCopies, kLocation, reportPolicy());
}

InvoicePrintResult ReprintInvoiceExternal(const std::shared_ptr<Database> &db, const QString &company,
                                          const QString &branch, const QString &number, const QString &printKind,
                                          bool preview, const QString &kindWord, const QString &customer)
{
    return reprintEnquiryDocumentUnder(db, company, branch, number, printKind, preview, kindWord, true, customer,
                                       kReprintLocation, reprintPolicy());
}

InvoicePrintResult PrintAccountDocumentCopy(const std::shared_ptr<Database> &db, const QString &company,
                                            const QString &branch, const QString &number, const QString &kindWord,
                                            const QString &customer)
{
    return reprintEnquiryDocumentUnder(db, company, branch, number, QStringLiteral("Copy"), true, kindWord, false,
                                       customer, kLocation, reportPolicy());
}
