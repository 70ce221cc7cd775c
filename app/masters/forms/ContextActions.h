#pragma once
// What the context menu's items do, by context: the handlers the menu (RtClick)
// runs and the master pick lists' toolbar runs without a menu. Each takes the
// context text (the Tag) and the window the menu was shown for, acts on that
// window's current row, record or field, and shows its own questions and
// refusals (nothing here runs inside a transaction while a box is open).
//
// Built here:
//  - master pick lists ("Customers", "Suppliers", "General Ledger", "Stock
//    Items"): Insert / Add opens the new-record dialog for the kind; Delete asks
//    "Confirm Deletion" and deletes the current record unless it has
//    transactions at its company and branch ("Transaction Records Exist"), then
//    re-reads the list and re-points the open master-file form; Master File
//    opens the kind's master file on the current record (the whole code, its
//    branch) and minimises the list; Change Name asks "New Name : " and renames
//    that one row of the company; Stock Alternatives shows the supplier
//    equivalents list;
//  - the list windows: Copy puts the current row's first column on the
//    clipboard; Delete removes the current row (no row: the no-record message)
//    and re-reads the list; the branch list of the company set-up deletes a
//    branch (never the main one, never one in use; no row: nothing, no
//    message), renames it, and adds one through the dialog; the bills of
//    material rename a finished good and add one; the user list adds a user;
//  - the period frames: running totals in a Cumulative window;
//  - the document form's background ("StkNameSelect"): the stock master file
//    on the item with the description typed in the form's StkNameSelect box
//    (blank: "Invalid Description"), the stock dialog when there is none;
//  - the purchase-order header boxes: Copy puts the text of the box the clerk
//    is in (of the window that showed the menu) on the clipboard, Paste puts
//    the clipboard's text into it; the purchase-order grid's Paste negates
//    PurchaseOrderDragMode.
//
// The windows of other areas register the handlers only they can run (a
// document line's delete that recomputes the totals, the line memo, the
// purchase-order allocations and layouts, the company set-up's new company,
// a master-file form's delete): registerContextHandler(kind, item, handler).
// An item whose context names it but whose handler is not there yet is shown
// disabled (pendingContextHandlers() lists them).
//
// Every handler runs trapped: an unexpected failure goes to HandleError with
// the location "RtClick" and never ends the program.

#ifndef Q_MOC_RUN
#include "masters/core/ChangeOrder.h"
#include "masters/core/ContextTable.h"
#endif

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

struct ContextRequest {
    QString tag;
    QPointer<QWidget> source; // the window that showed the menu, or whose toolbar ran the item
};

using ContextHandler = std::function<void(const ContextRequest &request)>;

// The purchase-order form's procedures the menu calls (supplied by the
// purchasing area; an item whose procedure is missing stays disabled). Each
// takes the window that showed the menu.
//  - Change Order on a header box asks its "Confirm Allocate ..." question;
//    Yes runs allocate (which checks the box itself and writes every line);
//  - Show Columns (the grid's Change Order) runs showLayout, Hide Column (its
//    Memo Edit) hideColumn;
//  - Reset Layout (the layout editor's Change Order) asks "Reset Form Layout";
//    Yes runs resetLayout.
struct PurchaseOrderHooks {
    std::function<void(QWidget *form, PurchaseOrderAllocation allocation)> allocate;
    std::function<void(QWidget *form)> showLayout;
    std::function<void(QWidget *form)> hideColumn;
    std::function<void(QWidget *editor)> resetLayout;
};
PurchaseOrderHooks &purchaseOrderHooks();

// A handler of another area for an item in a kind of context (replaces an earlier one).
void registerContextHandler(ContextKind kind, MenuItem item, ContextHandler handler);

// True when the item does something in the context and its handler is there.
bool contextItemAvailable(const MenuContext &context, MenuItem item, const MenuOptions &options = {});
// Runs an item (trapped). Nothing happens for an item that is not available.
void runContextItem(MenuItem item, const ContextRequest &request);

// The items that a context offers but whose handler another area still has to register.
QStringList pendingContextHandlers();

// The options the menu is built with now (clothing mode, PurchaseOrderDragMode).
MenuOptions currentMenuOptions();

// The company details window, when open, reads its branch rows again (a branch
// made or deleted from its branch list), staying on the branch it shows.
void reloadCompanyDetails();

// The running totals of a period frame in a Cumulative window: the shared one
// for "DrsSalesCurrent", a new one for every other frame. The figures are the
// frame's twelve texts in period order.
void showRunningTotals(const QString &context, const QStringList &figures);
// The twelve texts of a frame of a statistics window or the ledger master file
// (labels SalesCurr_0.., boxes Budget_0.., labels SalesHist1_0.., SalesHist2_0..).
QStringList periodFigures(QWidget *window, PeriodFrame frame);
