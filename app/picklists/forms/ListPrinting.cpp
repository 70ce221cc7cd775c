#include "picklists/forms/ListPrinting.h"

#include "picklists/forms/SalesAgents.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "base/tav_error.h"
#include "db/criteria.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "report/report_job.h"
#include "ui/msg.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace {

MsgRequest listPrintingBox(const char *title, const QString &text)
{
    return {QString::fromLatin1(title), text, MsgIcon::Information, MsgButtons::OK};
}

} // namespace

std::function<void(ListKind)> &openingBalancePrintHook()
{
    static std::function<void(ListKind)> hook;
    return hook;
}

bool PrintCustomerUnits(const QString &customerCode, const QStringList &markedSerials, bool listEmpty,
                        const QString &pdfPath)
{
    if (listEmpty) {
        Msg::show(listPrintingBox("No Units Defined For Customer",
                      QStringLiteral("There are no units defined yet for this customer")));
        return false;
    }
    if (markedSerials.isEmpty()) {
        Msg::show(listPrintingBox("No Units Selected",
                      QStringLiteral("Please select units to print for by clicking on the record selectors of the "
                                     "required units while holding down the Control key.\n\nTo unselect a unit click "
                                     "on that units record selector while holding down the Control key.")));
        return false;
    }
    const QString company = programState().CurrentCompanyCode;
    try {
        ReportJob job; // closed on every way out
        job.open(QStringLiteral("CustomerJobs.rpt"));
        job.setParam(QStringLiteral("CompanyName"),
                     Variant(companySettings(company, MainBranchCode).CompanyName().trimmed()));
        Criteria serials = eq("SerialNo", Variant(markedSerials.first()));
        for (qsizetype i = 1; i < markedSerials.size(); ++i)
            serials = serials || eq("SerialNo", Variant(markedSerials[i]));
        job.setSelection(eq("Code", Variant(customerCode)) && eq("CompanyCode", Variant(company)) && serials);
        if (pdfPath.isEmpty())
            job.outputToWindow(QStringLiteral("Customer Unit Service Schedule And History"));
        else
            job.outputToPdf(pdfPath);
        if (!job.choosePrinter()) return false;
        if (!job.ConnectReportToCompanyDB(PrimaryDBPtr())) return false;
        return job.run();
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Print Customers Units"));
        return false;
    }
}

void PrintList(SalesAgents &list)
{
    const std::optional<ListKind> kind = list.kind();
    if (!kind) return;
    switch (*kind) {
    case ListKind::UnitsAtCustomer: {
        QStringList serials;
        RecordsetModel *m = list.model();
        if (QItemSelectionModel *sel = list.grid()->selectionModel())
            for (const QModelIndex &row : sel->selectedRows()) serials << m->value(row.row(), "SerialNo").toText();
        PrintCustomerUnits(list.context().code, serials, list.isEmptyList());
        return;
    }
    case ListKind::DebtorsTakeOnBalances:
    case ListKind::CreditorsTakeOnBalances:
    case ListKind::LedgerTakeOnBalances:
        if (const auto &print = openingBalancePrintHook()) print(*kind);
        return;
    default:
        return;
    }
}
