// The serial numbers at location report: the standard steps with the criteria
// read as the selection after the printer choice.
#include "printing/reports/SerialNumbersAtLocation.h"

#include "base/tav_error.h"
#include "report/printer_setup.h"
#include "report/report_job.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QGuiApplication>

namespace {

bool isEmptyCriterion(const QString &text) { return NonBlankText(Variant(text)).trimmed().isEmpty(); }

// Restores the pointer however the report ends.
struct BusyPointer {
    bool on = false;
    void set()
    {
        if (!on) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        on = true;
    }
    void restore()
    {
        if (on) QGuiApplication::restoreOverrideCursor();
        on = false;
    }
    ~BusyPointer() { restore(); }
};

} // namespace

Criteria serialNumbersAtLocationSelection(const QString &company, const QString &location, const QString &unitType)
{
    const Criteria own = eq(QStringLiteral("CompanyCode"), Variant(company));
    if (isEmptyCriterion(unitType)) return own && eq(QStringLiteral("Location"), Variant(location));
    if (isEmptyCriterion(location)) return own && eq(QStringLiteral("UnitType"), Variant(unitType.trimmed()));
    return own && eq(QStringLiteral("Location"), Variant(location.trimmed())) &&
           eq(QStringLiteral("UnitType"), Variant(unitType.trimmed()));
}

void PrintSerialNumbersAtLocation(const std::shared_ptr<Database> &db, const QString &company,
                                  const QString &companyName, const QString &location, const QString &unitType)
{
    BusyPointer busy;
    ReportJob job;
    try {
        busy.set();
        job.open(QStringLiteral("SerialNumbersByLocation.rpt"));
        job.setParam(QStringLiteral("CompanyName"), Variant(companyName.trimmed()));
        job.outputToWindow(QStringLiteral("Serial Numbers At Location"));
        busy.restore();
        if (!ChooseReportPrinter()) {
            Msg::show(QStringLiteral("Printer Selection Error"),
                      QStringLiteral("Unable to select the specified printer!"), MsgIcon::Exclamation);
            job.close();
            return;
        }
        busy.set();
        job.setSelection(serialNumbersAtLocationSelection(company, location, unitType));
        if (!job.ConnectReportToCompanyDB(db)) {
            job.close();
            return;
        }
        job.run();
        job.close();
    } catch (const TavError &e) {
        busy.restore();
        job.close();
        Msg::show(QString(), e.description());
    }
}
