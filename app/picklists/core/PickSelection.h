#pragma once
// The row a pick list hands to the form that asked for it. The list fills it
// from its current record when the user confirms a row (or drags it); the
// selection rows and drop handlers work from this value alone and never read
// the list.
//
//  - code, name: the texts of the list's first two columns (the code and the
//    name or description; in the clothing mode the style code);
//  - branch: the text of the branch column (the 4th column of the customer,
//    supplier and ledger lists, the branch column of the stock list);
//  - recordBranch: the BranchCode field of the record (the same row);
//  - branchFilter: the stock list's branch combo ("All" or a branch code);
//  - company, id: the record's CompanyCode and ID (0 when it has none);
//  - the stock fields some rows read (Summarise, SummaryOrder, AvgCost,
//    ForeignPrice), and StockCode of a supplier-equivalent row.

#include "value/variant.h"

#include <QString>
#include <cstdint>

struct PickSelection {
    QString caption; // the list's Caption (which list)
    QString code;
    QString name;
    QString branch;
    QString recordBranch;
    QString company;
    std::int64_t id = 0;
    QString branchFilter;

    // Stock Items.
    bool summarise = false; // Summarise (NOT NULL: never Null)
    Variant summaryOrder;   // SummaryOrder as stored (Null allowed)
    double avgCost = 0;     // AvgCost
    Variant foreignPrice;   // ForeignPrice as stored

    // Supplier Equivalents.
    QString stockCode;

    // The drag key of the row: the Caption followed by "Code".
    QString dragKey() const;
};

// The first nine characters of a drag key, as drop targets compare them.
QString dragKeyPrefix(const QString &dragKey);

class QMimeData;

// A drag between the program's windows: the drag key, the row's code and name
// (and branch), carried as the MIME type keys::picklists::DragMimeType.
struct PickDrag {
    QString key;
    QString code;
    QString name;
    QString branch;
};
// A new QMimeData holding the drag under the program's own type alone (no plain text).
QMimeData *pickDragMimeData(const PickDrag &drag);
// The drag a QMimeData holds; key empty when it holds none.
PickDrag readPickDrag(const QMimeData *mime);

// The key of the last drag begun from a list (a pick list: its Caption and
// "Code"; a list window: its Caption). Nothing clears it.
QString &DragSourceKey();
