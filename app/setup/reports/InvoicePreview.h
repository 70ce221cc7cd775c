#pragma once
// The accounts set-up window's invoice preview: one made-up invoice with one
// line, headed with the company's main-branch details, staged in the session's
// work table rpt.Invoice (the same columns a posted invoice is staged with)
// and shown in the layout of the chosen invoice style, with the company's logo
// where the style has one, in the preview window "Customers Invoice Preview".
//
// Only the current company's "000" row is staged (one sample, never one per
// company). A style without a layout gives "Invoice Preview Problem" with the
// report-file error's text; a cancelled printer choice its printer warning;
// the print job is closed on every path.

#include <QString>
#include <memory>

class Database;
class ReportDocument;

struct InvoicePreviewResult {
    bool shown = false;
    QString layout; // the layout opened ("" none)
    int rows = 0;   // the sample rows staged
    std::shared_ptr<ReportDocument> document;
};

// Stages the sample invoice; the rows written (0 when the company has no "000" row).
int stageSampleInvoice(Database &db, const QString &company, const QString &userName, const QString &style);

// PreviewInvoiceLayout: stages the sample and previews the style's layout.
InvoicePreviewResult PreviewInvoiceLayout(const std::shared_ptr<Database> &db, const QString &company,
                                          const QString &userName, const QString &style);
