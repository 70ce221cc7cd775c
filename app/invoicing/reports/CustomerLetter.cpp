// The customer letter: the customer's notes staged line by line (wrapped to the
// page) in the session's work table, then the CustomerLetter layout.

#include "invoicing/forms/InvoiceMemo.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/transaction.h"
#include "report/report_job.h"

#include <QStringList>

namespace {

// Lines of at most `width` characters, broken at blanks where possible.
QStringList wrapped(const QString &text, int width)
{
    QStringList out;
    for (const QString &para : text.split(QLatin1Char('\n'))) {
        QString line = para;
        line.remove(QLatin1Char('\r'));
        while (line.size() > width) {
            int cut = line.lastIndexOf(QLatin1Char(' '), width);
            if (cut <= 0) cut = width;
            out << line.left(cut);
            line = line.mid(cut).trimmed();
        }
        out << line;
    }
    return out;
}

} // namespace

bool printCustomerLetter(Database &db, const CustomerNotesKey &customer, const QString &pdfPath)
{
    const QString notes =
            db.scalar(QStringLiteral("SELECT InternalNotes FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND "
                                     "Code = ?"),
                      {Variant(customer.companyCode), Variant(customer.branchCode), Variant(customer.code)})
                    .toText();
    {
        Transaction t(db);
        db.execute(
                QStringLiteral("CREATE TABLE IF NOT EXISTS rpt.CustomerLetterLines (LineNo INTEGER, LineText TEXT)"));
        db.execute(QStringLiteral("DELETE FROM rpt.CustomerLetterLines"));
        int n = 0;
        for (const QString &line : wrapped(notes, 80))
            db.execute(QStringLiteral("INSERT INTO rpt.CustomerLetterLines (LineNo, LineText) VALUES (?, ?)"),
                       {Variant(++n), Variant(line)});
        t.commit();
    }
    ReportJob job;
    job.open(QStringLiteral("CustomerLetter"));
    job.setParam(QStringLiteral("CompanyCode"), Variant(customer.companyCode));
    job.setSelection(eq(QStringLiteral("Code"), Variant(customer.code)) &&
                     eq(QStringLiteral("BranchCode"), Variant(customer.branchCode)));
    if (pdfPath.isEmpty()) {
        job.outputToWindow(QStringLiteral("Customers Letter"));
        if (!job.choosePrinter()) return false;
    } else {
        job.outputToPdf(pdfPath);
    }
    job.ConnectReportToCompanyDB(db.shared_from_this());
    return job.run();
}
