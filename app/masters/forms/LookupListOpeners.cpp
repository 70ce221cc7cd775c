#include "masters/forms/LookupListOpeners.h"

#include "masters/keys.h"
#include "masters/messages.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"

#include "db/recordset.h"
#include "ui/MdiChild.h"
#include "ui/msg.h"

#include <QTableView>

namespace km = keys::masters;

namespace {

GridColumn col(const char *field, const QString &heading, int width, bool locked = true)
{
    return GridColumn::of(QString::fromLatin1(field), heading, width, true, locked);
}

const QString &company() { return programState().CurrentCompanyCode; }

void setWidths(SalesAgents *list, int windowTwips, int gridTwips)
{
    list->resize(twipsToPixels(windowTwips), list->height());
    list->grid()->resize(twipsToPixels(gridTwips), list->grid()->height());
}

void bind(SalesAgents *list, const ListSource &src, RecordsetType type)
{
    list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), src.sql, type, src.binds));
}

SalesAgents *orderNumbers(ListKind kind, const char *field, const char *heading, const OrderNumberCriteria &criteria)
{
    if (!HasAccess(8, true)) return nullptr;
    const ListSource src = orderNumbersSource(kind == ListKind::CustomersOrderNumbers ? OrderNumberList::Customer
                                                                                      : OrderNumberList::Internal,
                                              company(), criteria);
    SalesAgents *list = newListWindow();
    list->setCaption(listKindInfo(kind).caption.toString());
    list->model()->setColumns({col(field, QString::fromLatin1(heading), 2100)});
    bind(list, src, RecordsetType::Snapshot);
    list->setEditing(false, false, false);
    list->grid()->resize(twipsToPixels(2400), list->grid()->height());
    list->setTag(criteria.callerKey);
    list->showList();
    return list;
}

} // namespace

SalesAgents *OpenCustomerOrderNumberList(const OrderNumberCriteria &criteria)
{
    return orderNumbers(ListKind::CustomersOrderNumbers, "CustOrderNumber", "Customer Order Number", criteria);
}

SalesAgents *OpenInternalOrderNumberList(const OrderNumberCriteria &criteria)
{
    return orderNumbers(ListKind::InternalOrderNumbers, "IntOrderNumber", "Internal Order Number", criteria);
}

SalesAgents *OpenPurchaseOrderSelectionList(const QString &callerKey, const ListSource &statement,
                                            QWidget *selectionWindow)
{
    if (!HasAccess(8, true)) {
        Msg::show(MastersMessages::accessNotAllowed());
        return nullptr;
    }
    SalesAgents *list = listWindow(ListKind::Select);
    if (!list->readyToRefill()) return list;
    list->setCaption(listKindInfo(ListKind::Select).caption.toString());
    list->model()->setColumns({});
    bind(list, statement, RecordsetType::Snapshot);
    list->setEditing(false, false, false);
    list->setTag(callerKey);
    list->showList();
    if (selectionWindow) {
        QWidget *beside = formWindow(selectionWindow);
        QWidget *win = formWindow(list);
        win->move(beside->x() + beside->width(), win->y());
    }
    list->grid()->setColumnWidth(0, list->width() - list->grid()->x() - twipsToPixels(750));
    list->grid()->setFocus(Qt::OtherFocusReason);
    return list;
}

SalesAgents *OpenAccountTypesList(const QString &)
{
    SalesAgents *list = listWindow(ListKind::AccountTypes);
    if (!list->readyToRefill()) return list;
    list->setCaption(listKindInfo(ListKind::AccountTypes).caption.toString());
    // Headings a clerk reads: "I" puts a type on the income statement, "B" on the balance sheet; the
    // multiplier signs its figures there (1 or -1).
    setWidths(list, 5600, 5400);
    list->model()->setColumns({col("AccountType", QStringLiteral("Account Type"), 2200, false),
                               col("ISBS", QStringLiteral("Income / Balance (I/B)"), 1900, false),
                               col("ReportMult", QStringLiteral("Multiplier"), 1000, false)});
    bind(list, accountTypesSource(), RecordsetType::Dynaset);
    // Every user sees the types; right 25 changes them.
    const bool edit = HasAccess(25, true);
    list->setEditing(edit, edit, false);
    list->showList();
    return list;
}

SalesAgents *OpenDepartmentsList(const QString &callerKey)
{
    SalesAgents *list = listWindow(ListKind::Departments);
    if (!list->readyToRefill()) return list;
    list->setCaption(listKindInfo(ListKind::Departments).caption.toString());
    list->setTag(callerKey);
    setWidths(list, 4000, 3600);
    list->model()->setColumns({col("Departments", QStringLiteral("Department"), 2800, false)});
    bind(list, departmentsSource(), RecordsetType::Dynaset);
    list->setEditing(true, true, false);
    list->showList();
    return list;
}

SalesAgents *OpenParentAccountsList(const QString &callerKey)
{
    const bool fromLedger = callerKey == km::LedgerMasterKey;
    const bool fill = fromLedger || callerKey == km::MainMenuKey;
    SalesAgents *list = listWindow(ListKind::ParentAccounts);
    if (fill && !list->readyToRefill()) return list;
    setWidths(list, 5200, 4900);
    list->setCaption(listKindInfo(ListKind::ParentAccounts).caption.toString());
    list->setTag(callerKey);
    if (fill) {
        // The job-costing menu checks right 24 before it calls; the ledger
        // master file lets the right decide whether the list can be changed.
        const bool edit = !fromLedger || HasAccess(24, true);
        list->model()->setColumns({col("ParentDescription", QStringLiteral("Parent Account"), 2200, !edit),
                                   col("Category", QStringLiteral("Account Type"), 2100, !edit)});
        bind(list, parentAccountsSource(), edit ? RecordsetType::Dynaset : RecordsetType::Snapshot);
        list->setEditing(edit, edit, false);
        list->showList();
    } else if (list->isVisible()) {
        formWindow(list)->raise();
    }
    return list;
}

SalesAgents *OpenCashBookList(const QString &reconciliationBranch)
{
    SalesAgents *list = listWindow(ListKind::SelectCashbook);
    if (!list->readyToRefill()) return list;
    list->setCaption(listKindInfo(ListKind::SelectCashbook).caption.toString());
    list->model()->setColumns({});
    bind(list, bankAccountsSource(company(), reconciliationBranch), RecordsetType::Snapshot);
    list->setEditing(false, false, false);
    list->showList();
    return list;
}
