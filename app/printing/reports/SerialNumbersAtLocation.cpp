// The serial numbers at location report: the standard steps with the criteria
// read as the selection after the printer choice.
#include "printing/reports/SerialNumbersAtLocation.h"

#include "base/tav_error.h"
#include "report/report_job.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/conversions.h"

namespace {

bool isEmptyCriterion(const QString &text) { return NonBlankText(Variant(text)).trimmed().isEmpty(); }

} // namespace

Criteria serialNumbersAtLocationSelection(const QString &company, const QString &location, const QString &unitType)
{
    const Criteria own = eq(QStringLiteral("CompanyCode"), Variant(company));
    // Neither criterion chosen: every unit of the company, not only those
    // whose location happens to be empty.
    if (isEmptyCriterion(unitType) && isEmptyCriterion(location)) return own;
    if (isEmptyCriterion(unitType)) return own && eq(QStringLiteral("Location"), Variant(location));
    if (isEmptyCriterion(location)) return own && eq(QStringLiteral("UnitType"), Variant(unitType.trimmed()));
    return own && eq(QStringLiteral("Location"), Variant(location.trimmed())) &&
           eq(QStringLiteral("UnitType"), Variant(unitType.trimmed()));
}

void PrintSerialNumbersAtLocation(const std::shared_ptr<Database> &db, const QString &company,
                                  const QString &companyName, const QString &location, const QString &unitType)
{
    WaitCursor busy;
    ReportJob job;
    try {
        busy.on();
        job.open(QStringLiteral("SerialNumbersByLocation.rpt"));
        job.setParam(QStringLiteral("CompanyName"), Variant(companyName.trimmed()));
        job.outputToWindow(QStringLiteral("Serial Numbers At Location"));
        busy.off();
        // Refused: the one line "Unable to select the specified printer!", the job closed.
        if (!job.choosePrinter(ReportJob::PrinterWarning::OneLine)) return;
        busy.on();
        job.setSelection(serialNumbersAtLocationSelection(company, location, unitType));
        if (!job.ConnectReportToCompanyDB(db)) {
            job.close();
            return;
        }
        job.run();
        job.close();
    } catch (const TavError &e) {
        busy.off();
        job.close();
        Msg::show(QString(), e.description());
    }
}
