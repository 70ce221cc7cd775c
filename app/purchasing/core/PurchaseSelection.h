#pragma once
// What the selection window asked for when an order was retrieved. The
// purchase order window keeps this copy for the order it shows: whatever
// happens to the selection window afterwards, the loaded order keeps its type,
// key and filter.

#include "purchasing/keys.h"

#include <QString>

enum class OrderType { Local, Import };
enum class OrderKey { IndentNo, OrderNo, Supplier, StockCode };
enum class OrderFilter { All, OutStanding, Received };
// How the order window shows the lines: creating (new or continued), costing, checking in.
enum class OrderView { CreateNew, ContinueCreate, Costing, CheckIn };

struct PurchaseSelection {
    OrderType type = OrderType::Local;
    OrderKey key = OrderKey::OrderNo;
    OrderFilter filter = OrderFilter::All;
    QString forValue;        // the For field as typed
    QString branchTyped;     // the branch as typed ("1")
    QString branch;          // normalised ("001")
    QString branchName;
    QString jobCard;         // only through the job card paths; empty otherwise
    // Costing and checking in: only the lines of `type` are taken. An indent
    // names the lines of one order type: an import whose indent is typed equal
    // to a local order's number is not costed or received with it.
    bool typeOnly = false;
};

// The stored order type of a line (PurchaseOrders.Imported).
inline bool storedAsImported(OrderType type) { return type == OrderType::Import; }

// The window's caption for a view (both creating views share one caption, and so one layout).
inline QString viewCaption(OrderView view)
{
    switch (view) {
    case OrderView::Costing: return keys::purchasing::CaptionCosting.toString();
    case OrderView::CheckIn: return keys::purchasing::CaptionCheckIn.toString();
    default: return keys::purchasing::CaptionCreateNew.toString();
    }
}

// The layout name of an order type.
inline QString layoutName(OrderType type)
{
    return (type == OrderType::Local ? keys::purchasing::LayoutLocal : keys::purchasing::LayoutImport).toString();
}
