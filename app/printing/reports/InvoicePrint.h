#pragma once
// The posted customer invoice or credit note on paper: the original after
// posting, the copies, and the copy previewed again from the account
// enquiries.
//
// A document is found by its company, branch, kind and number, never by its
// number alone: two branches (or companies) count their documents apart, so
// "INV42" may stand at several of them. Its header (InvoiceHistDetails) and
// its lines (InvoiceHistItems by HeaderID: a line stands under its stock
// branch, which may differ from the header's) are staged in the session's own
// work table rpt.Invoice, so two clerks printing at once each print their own.
//
// The layout is chosen by InvoiceType of the document's branch row of
// [Company Setup] (the company's "000" row when the branch has none):
//   "Stock Type 1" InvTyp1P     "Stock Type 1 Logo" InvTyp1L
//   "Stock Type 2" InvTyp2P     "Stock Type 2 Logo" InvTyp2L     (one stock layout)
//   "Logo A4" InvA4L  "Logo A4 VAT" InvA4VL  "Plain A4" InvA4P
//   "Plain A4 VAT" InvA4V  "A4 VAT Export" InvExp                (one A4 layout)
//   "Professional1", "Professional2"                            (one professional layout)
// compared exactly (case and blanks count). Any other value is run-time error
// 20504 (no layout), handed to HandleError; nothing prints.

#include <QString>
#include <memory>

class Database;
class ReportDocument;

// A posted customer document. kind is the kind word: "Invoice" or "Credit Note"
// ("Supp Invoice" and "Supp Credit Note" have no printed form and print nothing);
// number is InvoiceHistDetails.InvNo as posted, its surrounding blanks ignored;
// customer, when given, is the customer the document must be made out to
// (an enquiry row's own customer, so no other customer's document of the same
// number is shown).
struct DocumentRef {
    QString company;
    QString branch;
    QString kind;
    QString number;
    QString customer;
};

// The wording and the copies of one print:
//   kind           print kind  DocumentType       InvoiceCopyOrig         copies
//   "Invoice"      "Original"  "Invoice No:"      "TAX INVOICE"           1
//   "Invoice"      "Copy"      "Invoice No:"      "COPY TAX INVOICE"      printCopies - 1, at least 1
//   "Credit Note"  "Original"  "Credit Note No:"  "TAX CREDIT NOTE"       1
//   "Credit Note"  "Copy"      "Credit Note No:"  "COPY TAX CREDIT NOTE"  printCopies - 1, at least 1
//   either         other       as above           ""                      0
// printCopies is the document form's copies field as its text reads; a copy
// takes one less, at least one, as a whole number (half to even).
struct InvoicePrintWording {
    bool customerDocument = false; // "Invoice" or "Credit Note"
    QString docType;               // "IN" / "CN"
    QString documentType;          // the number's label
    QString heading;
    int copies = 0;
};
InvoicePrintWording invoicePrintWording(const QString &documentKind, const QString &printKind, double printCopies);

// The company's logo for the layouts' LogoFile parameter: Logo.png beside the
// layouts, "" when none has been put there (the logo is then left out).
QString invoiceLogoFile();

// The layout name of an invoice style (the table above); empty for any other value.
QString invoiceLayoutOfStyle(const QString &invoiceType);

// The document's header row (InvoiceHistDetails.ID), 0 when there is none.
qint64 findInvoiceDocument(Database &db, const DocumentRef &doc);

// Replaces rpt.Invoice with the lines of the document whose header is headerId,
// each line followed by the whole header; the columns both tables carry are
// named InvoiceHistItems_<Field> and InvoiceHistDetails_<Field>. Returns the
// number of lines staged (0 for headerId 0). Raises TavError on a database failure.
int stageInvoiceDocument(Database &db, const QString &company, qint64 headerId);

struct InvoicePrintResult {
    bool printed = false; // shown in a preview, or sent to the printer
    QString layout;       // the layout opened (empty: none)
    int copies = 0;       // the copies asked of the printer (0 for a preview)
    int lines = 0;        // the lines staged
    int printJobId = 0;   // the print server's job (0: none, or a PDF file)
    std::shared_ptr<ReportDocument> document;
};

// Prints the document: the preview "Customers Invoice Preview" when preview is
// true (copies ignored), else the printer with the copies of the wording. The
// printer is confirmed first (a cancel shows the printer warning). A run-time
// error goes to HandleError with the location "Print Invoice And Credit Note":
// 1 retries the step, 3 ends the program, anything else closes the job and
// leaves. A document with no history prints empty, as the original did; a
// print kind other than "Original"/"Copy" has no copies and prints only as a
// preview. Failures are reported to the user here, never to the caller.
InvoicePrintResult PrintInvoiceDocument(const std::shared_ptr<Database> &db, const DocumentRef &doc,
                                        const QString &printKind, bool preview, double printCopies);

// The copy of a posted document reopened from the issues enquiry: the document
// of that number at the enquiry row's branch, made out to the row's customer
// (any customer when none is given), of the kind named, then of the other kind
// (the row's sign only guesses the kind: an invoice may hold a returned line),
// or, when the branch holds no such header, the document one of whose lines
// stands at that branch (an issue row is the line's stock branch). Printed as PrintInvoiceDocument prints it, with
// one difference: a run-time error goes to HandleError with the location
// "Print Stock Type Invoice", 1 retries the step and any other answer leaves
// the reprint (the program goes on). Nothing else is written.
InvoicePrintResult ReprintInvoiceExternal(const std::shared_ptr<Database> &db, const QString &company,
                                          const QString &branch, const QString &number, const QString &printKind,
                                          bool preview, const QString &kindWord = QStringLiteral("Invoice"),
                                          const QString &customer = QString());

// The copy of a document reopened from the account transactions ("Invoice" or
// "Credit Note"), previewed: found as ReprintInvoiceExternal finds it but of the
// row's own kind only (the row's type names it), printed by
// PrintInvoiceDocument with its location and answers. A row whose document has
// no history previews an empty copy of its kind.
InvoicePrintResult PrintAccountDocumentCopy(const std::shared_ptr<Database> &db, const QString &company,
                                            const QString &branch, const QString &number, const QString &kindWord,
                                            const QString &customer = QString());
