#include "printing/reports/stocktake_sheets.h"

#include "printing/reports/stock_sales.h"

#include "shell/core/CompanySettings.h"
#include "ui/msg.h"
#include "value/conversions.h"

Criteria stockTakeSelection(const StockTakeReportCriteria &c, bool excludeZero)
{
    const QString all = QStringLiteral("*");
    Criteria s = eq(QStringLiteral("CompanyCode"), Variant(c.company));
    // The branch as the stock take window retrieved its rows ("1" is "001"),
    // so the report prints the rows the window shows.
    if (c.branch != all) {
        const QString branch = NonBlankText(Variant(c.branch)).trimmed();
        s = s && eq(QStringLiteral("BranchCode"), Variant(branch.isEmpty() ? branch : NormaliseBranchCode(branch)));
    }
    if (c.productType != all)
        s = s && eq(QStringLiteral("ProductType"), Variant(NonBlankText(Variant(c.productType)).trimmed()));
    if (excludeZero) s = s && gt(QStringLiteral("QtyInStock"), Variant(0));
    if (c.id.trimmed() != all) s = s && eq(QStringLiteral("StockTakeID"), Variant(c.id.trimmed()));
    return s;
}

namespace StockTakeReportMessages {

MsgRequest printByBinLocation()
{
    return {QStringLiteral("Print By Bin Location"),
            QStringLiteral("Would you like to print the report in Bin Location order?"), MsgIcon::Question,
            MsgButtons::YesNo, 0};
}

MsgRequest excludeZeroQuantities()
{
    return {QStringLiteral("Exclude Zero Quantities"),
            QStringLiteral("Would you like to exclude 0 quantites (and negative quantities) from the report?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

} // namespace StockTakeReportMessages

bool PrintStockTakeSheets(const std::shared_ptr<Database> &db, const StockTakeReportCriteria &c)
{
    const bool byBin = Msg::show(StockTakeReportMessages::printByBinLocation()) == vbYes;
    const bool excludeZero = Msg::show(StockTakeReportMessages::excludeZeroQuantities()) == vbYes;
    return runStockReport(db, {StockSalesLocations::StockTakeReports,
                               byBin ? QStringLiteral("StTakCntByBin.rpt") : QStringLiteral("StTakCnt.rpt"),
                               QStringLiteral("Stock Take Count Sheets Preview"),
                               {{QStringLiteral("CompanyCode"), Variant(c.company)}},
                               stockTakeSelection(c, excludeZero)});
}

bool PrintStockTakeReconciliation(const std::shared_ptr<Database> &db, const StockTakeReportCriteria &c)
{
    StockReportRun run{StockSalesLocations::StockTakeReports,
                       QStringLiteral("StTakRec.rpt"),
                       QStringLiteral("Stock Take Reconciliation Preview"),
                       {{QStringLiteral("CompanyCode"), Variant(c.company)}},
                       stockTakeSelection(c, false)};
    run.selectionAfterConnect = true;
    return runStockReport(db, run);
}
