#include "accounts/forms/AccountSteps.h"

#include "accounts/keys.h"

#include "accounts/core/SideViews.h"
#include "accounts/forms/AccountMasterFile.h"
#include "accounts/core/StockMovements.h"
#include "accounts/forms/CustIssues.h"
#include "accounts/forms/CustomerSalesAnalysis.h"
#include "accounts/forms/EnquirySubject.h"
#include "masters/forms/ContextActions.h"
#include "masters/forms/MasterFileOpeners.h"
#include "masters/forms/RtClick.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "shell/core/OpenDatabases.h"
#include "stock/forms/StockMasterFile.h"
#include "stock/forms/StockStatisticsWindow.h"

#include "db/database.h"
#include "db/recordset.h"
#include "ui/FormFields.h"
#include "ui/MdiChild.h"
#include "ui/RecordsetModel.h"

#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace {

void installMasterFileHooks(MasterKind master, AccountKind kind)
{
    MasterFileFormHooks &hooks = masterFileFormHooks(master);
    hooks.open = [kind]() -> QWidget * { return AccountMasterFile::openForm(kind); };
    hooks.positionOn = [kind](const QString &branch, const QString &code) {
        AccountMasterFile *form = AccountMasterFile::openInstance(kind);
        return form && form->positionOn(code, branch, true);
    };
    hooks.repoint = [kind] {
        if (AccountMasterFile *form = AccountMasterFile::openInstance(kind))
            form->reloadRows(form->currentAccount().id);
    };
    hooks.close = [kind] {
        if (AccountMasterFile *form = AccountMasterFile::openInstance(kind)) form->close();
    };
}

// A stock item as the enquiries take it: its key and its description.
EnquirySubject stockSubject(const StockItemKey &item)
{
    const Variant name = PrimaryDB().scalar(
            QStringLiteral("SELECT StockName FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"),
            {Variant(item.company), Variant(item.branch), Variant(item.code)});
    return {AccountKey{item.company, item.branch, item.code, 0}, name.isNull() ? QString() : name.toText()};
}

} // namespace

void installAccountSteps()
{
    installMasterFileHooks(MasterKind::Debtors, AccountKind::Customer);
    installMasterFileHooks(MasterKind::Creditors, AccountKind::Supplier);

    MasterFileHooks &hooks = masterFileHooks();
    hooks.showContextMenu = [](AccountMasterFile &form, QPoint globalPos, const QString &context) {
        RtClick::showFor(context, &form, globalPos);
    };
    // The menu's Delete on the form: the menu's question, then the form's own Delete of the row shown.
    registerContextHandler(ContextKind::MasterFileForm, MenuItem::Delete, [](const ContextRequest &request) {
        if (auto *form = qobject_cast<AccountMasterFile *>(request.source.data())) form->deleteFromMenu();
    });
    // A pick in the addresses opened from the customer master file writes
    // nothing and puts the list away (the supplier's leave the list as it is).
    addListRow(ListKind::AlternativeAddresses,
               {QStringLiteral("DebtorsMaster"), keys::accounts::DebtorsMasterFile.toString(), TagClear::None, nullptr,
                AfterPick::Minimise, QString()});
    // The addresses of the account shown: its own branch and code.
    hooks.showAlternativeAddresses = [](AccountKind kind, const AccountKey &account) {
        ShowAlternativeAddresses(kind == AccountKind::Customer ? QStringLiteral("DebtorsMaster")
                                                               : QStringLiteral("CreditorsMaster"),
                                 account.branch, account.code);
    };
    hooks.showCustomerQuotes = [](const AccountKey &customer, const QString &name) {
        JobCardFilter filter;
        filter.customerCode = customer.code;
        if (SalesAgents *list = ShowCustomerQuotePickList(filter)) {
            // The quotations of this customer alone (its company and branch), in
            // quote number order, which the list's search box follows.
            const PagedQuery quotes = customerQuotesQuery(customer);
            list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), quotes.allSql(), RecordsetType::Snapshot,
                                                           quotes.binds));
            list->setCaption(QStringLiteral("Quotes For ") + (name.trimmed().isEmpty() ? QStringLiteral(" ") : name));
            // The window as wide as the list it was opened at, so the caption shows whole.
            QWidget *frame = formWindow(list);
            frame->resize(std::max(frame->width(), twipsToPixels(5300)), frame->height());
            if (const QWidget *area = frame->parentWidget())
                if (frame->x() + frame->width() > area->width())
                    frame->move(std::max(0, area->width() - frame->width()), frame->y());
        }
    };

    // The units whose last movement went to the account, in the list window's units instance.
    hooks.showUnits = [](AccountKind kind, const AccountKey &account) {
        const bool customer = kind == AccountKind::Customer;
        SalesAgents *list = listWindow(customer ? ListKind::UnitsAtCustomer : ListKind::UnitsAtSupplier);
        if (!list->readyToRefill()) return;
        list->resize(twipsToPixels(9200), list->height());
        list->grid()->resize(twipsToPixels(8700), list->grid()->height());
        list->setCaption(customer ? QStringLiteral("Units And Serial Numbers At This Customer")
                                  : QStringLiteral("Units And Serial Numbers At This Supplier"));
        list->model()->setColumns({GridColumn::of(QStringLiteral("StockCode"), QStringLiteral("Model"), 1500),
                                   GridColumn::of(QStringLiteral("Desc"), QStringLiteral("Desc"), 3500),
                                   GridColumn::of(QStringLiteral("SerialNo"), QStringLiteral("SerialNo"), 2000),
                                   GridColumn::of(QStringLiteral("Date"), QStringLiteral("Date"), 1200)});
        const PagedQuery units = accountUnitsQuery(kind, account);
        list->setRecordset(
                std::make_unique<Recordset>(PrimaryDB(), units.allSql(), RecordsetType::Snapshot, units.binds));
        list->setEditing(false, false, false);
        // The account is captured with the list: its commands and its Print act on it, whatever
        // the master file shows later.
        ListContext context;
        context.branchCode = account.branch;
        context.code = account.code;
        context.masterFile = customer ? QStringLiteral("Debtor") : QStringLiteral("Creditor");
        list->setContext(context);
        list->setHelpContext(12010);
        // Both units lists show Print (the supplier's prints nothing) and the
        // diary's Calendar, in a row with Exit above the grid, clear of each other.
        QPushButton *print = list->printButton();
        QPushButton *exit = list->exitButton();
        QPushButton *calendar = list->calendarButton();
        print->show();
        calendar->show();
        exit->move(print->geometry().right() + 5, print->y());
        calendar->move(exit->geometry().right() + 5, print->y());
        list->grid()->setToolTip(customer ? QStringLiteral("Click on a unit, then right click to present options "
                                                           "for the unit.")
                                          : QString());
        list->showList();
    };
    // The serial numbers a movement's document moved of its stock item.
    movementSerialNumbersList() = [](const PagedQuery &serials) {
        SalesAgents *list = listWindow(ListKind::SerialNumbersForStockItem);
        if (!list->readyToRefill()) return;
        list->setTag(QStringLiteral("Issues/Receipts"));
        list->setCaption(QStringLiteral("Serial Numbers For Stock Item"));
        list->resize(twipsToPixels(5804), list->height());
        list->grid()->resize(twipsToPixels(5400), list->grid()->height());
        auto hidden = [](const char *field, int width = 0) {
            return GridColumn::of(QString::fromLatin1(field), QString::fromLatin1(field), width, false);
        };
        list->model()->setColumns(
                {hidden("ID"), hidden("CompanyCode"), hidden("BranchCode"),
                 GridColumn::of(QStringLiteral("SerialNo"), QStringLiteral("Serial #")), hidden("StockCode"),
                 hidden("Destination"), hidden("Date", 1100), hidden("Reference", 1000), hidden("DocType", 700),
                 GridColumn::of(QStringLiteral("SalesAccount")), GridColumn::of(QStringLiteral("Period")),
                 GridColumn::of(QStringLiteral("DestinationType"))});
        list->setRecordset(
                std::make_unique<Recordset>(PrimaryDB(), serials.allSql(), RecordsetType::Snapshot, serials.binds));
        list->setEditing(false, false, false);
        list->showList();
    };
    // The stock statistics windows' movement and quantity enquiries, and the
    // item the stock master file shows, which those windows follow.
    stockEnquirySteps().CustIssues = [](const QString &caption, const StockItemKey &item) {
        CustIssues::openFor(caption, stockSubject(item));
    };
    stockEnquirySteps().CustomerSalesAnalysis = [](const QString &caption, const StockItemKey &item) {
        CustomerSalesAnalysis::openFor(caption, stockSubject(item));
    };
    stockMasterSubject() = []() -> std::optional<EnquirySubject> {
        const StockMasterFile *form = StockMasterFile::openInstance();
        const std::optional<StockItemKey> item = form ? form->currentKey() : std::nullopt;
        if (!item) return std::nullopt;
        return stockSubject(*item);
    };
}
