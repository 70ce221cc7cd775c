#include "setup/reports/BranchExportPreview.h"

#include "ledger_reports/reports/AnalysisReportRun.h"
#include "shell/core/CompanySettings.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "errors/trap.h"
#include "report/report_job.h"

#include <QFileInfo>

namespace {

const QString kLocation = QStringLiteral("Branch Export Preview");

} // namespace

QString receivingCompanyName(int branch, const QString &receivingPath)
{
    const QString name = QFileInfo(receivingPath.trimmed()).completeBaseName();
    if (!receivingPath.trimmed().isEmpty() && !name.isEmpty()) return name;
    return QStringLiteral("Company ") + exportBranchCode(branch);
}

QString branchExportCaption(ExportTable table, int branch, const QString &receivingPath)
{
    QString head;
    switch (table) {
    case ExportTable::Drs: head = QStringLiteral("Debtors Transactions Export For "); break;
    case ExportTable::Crs: head = QStringLiteral("Creditors Transactions Export For "); break;
    case ExportTable::Led: head = QStringLiteral("General Ledger Transactions Export For "); break;
    case ExportTable::CostLed: return QString();
    }
    return head + receivingCompanyName(branch, receivingPath);
}

QString branchExportPreviewTitle(ExportTable table, int branch)
{
    switch (table) {
    case ExportTable::Drs: return QStringLiteral("Customers Export Preview");
    case ExportTable::Crs: return QStringLiteral("Suppliers Export Preview");
    case ExportTable::Led: return QStringLiteral("General Ledger Export Preview");
    case ExportTable::CostLed: return QStringLiteral("Cost Ledger Export Preview - Branch ") + exportBranchCode(branch);
    }
    return {};
}

QString branchExportLayout(ExportTable table)
{
    switch (table) {
    case ExportTable::Drs: return QStringLiteral("DrsJourn.rpt");
    case ExportTable::Crs: return QStringLiteral("CrsJourn.rpt");
    case ExportTable::Led: return QStringLiteral("LedgerTrail.rpt");
    case ExportTable::CostLed: return QStringLiteral("CostLedgerTrail.rpt");
    }
    return {};
}

QString branchExportWorkTable(ExportTable table)
{
    switch (table) {
    case ExportTable::Drs: return QStringLiteral("DebtorsJournals");
    case ExportTable::Crs: return QStringLiteral("CreditorsJournals");
    case ExportTable::Led: return QStringLiteral("LedgTrans");
    case ExportTable::CostLed: return QString();
    }
    return {};
}

int StageBranchExportRows(Database &db, ExportTable table, int branch, std::int64_t fromId)
{
    const QString work = branchExportWorkTable(table);
    if (work.isEmpty()) return 0;
    db.execute(QStringLiteral("CREATE TABLE rpt.") + sqlName(work) + QStringLiteral(" AS SELECT * FROM ") +
                       sqlName(exportTableName(table)) +
                       QStringLiteral(" WHERE BranchCode = ? AND ID > ? ORDER BY ID"),
               {Variant(exportBranchCode(branch)), Variant(fromId)});
    return int(db.scalar(QStringLiteral("SELECT count(*) FROM rpt.") + sqlName(work)).toLongLong());
}

bool PrintBranchExportPreview(const std::shared_ptr<Database> &db, ExportTable table, int branch,
                              const QString &company, std::int64_t fromId, const QString &receivingPath)
{
    TrapScope trap(kLocation, ledger_reports::reportRunPolicy());
    const QString work = branchExportWorkTable(table);
    if (!work.isEmpty()) {
        bool dropped = false;
        if (!trap.step([&] { dropped = DropReportsTable(*db, work); }) || !dropped) return false;
        if (!trap.step([&] { StageBranchExportRows(*db, table, branch, fromId); })) return false;
    }
    ReportJob job;
    if (!trap.step([&] {
            job.open(branchExportLayout(table));
            job.setParam(QStringLiteral("CompanyName"),
                         Variant(CompanySettings(db, company, MainBranchCode).text(QStringLiteral("CompanyName")).trimmed()));
            if (table != ExportTable::CostLed)
                job.setParam(QStringLiteral("ReportCaption"), Variant(branchExportCaption(table, branch, receivingPath)));
            job.setParam(QStringLiteral("ReportGenerated"), Variant(reportGeneratedText()));
            job.setParam(QStringLiteral("ReportInfo"), Variant(QStringLiteral("From ID %1").arg(fromId)));
            if (table == ExportTable::CostLed)
                job.setSelection(gt(QStringLiteral("ID"), Variant(fromId)) &&
                                 eq(QStringLiteral("BranchCode"), Variant(exportBranchCode(branch))));
        })) {
        job.close();
        return false;
    }
    ledger_reports::ReportTail tail;
    tail.title = branchExportPreviewTitle(table, branch);
    tail.workTables = !work.isEmpty();
    // A cancelled printer choice: "Unable to select the specified printer!" alone.
    tail.warning = ReportJob::PrinterWarning::OneLine;
    return ledger_reports::finishReport(trap, job, db, tail);
}
