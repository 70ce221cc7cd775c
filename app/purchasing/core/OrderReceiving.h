#pragma once
// Receiving an indent into stock: the order lines loaded in the purchase order
// window become stock receipts, the stock items' new figures, the serial
// numbers captured for them and, for lines that came short, back orders.
//
// checkReceipt() is the read-only pre-pass the window runs after its own
// preconditions and the costing: it gives the refusal to show, the lines
// already received (a question each, then one more before receiving again),
// the blank serial numbers to warn about and the lines that came short (the
// back-order question each); a line received at a price whose landed cost is
// 0 (a costing that landed nothing) is refused, naming the grid column of
// the price the costing reads by its heading, so that no priced goods go
// into stock at cost 0. A back order stands in no indent until it is given
// one of its own. postReceipt() then writes everything in one
// BEGIN IMMEDIATE transaction, reading the lines, items and accounts again;
// a refusal or error rolls it all back and is returned, never shown.

#include "purchasing/core/PurchaseSelection.h"

#include "errors/message_sink.h"
#include "stock/core/SerialCapture.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

class Database;

struct ReceiveRequest {
    QString company;
    QString receivedDate;             // the window's ReceivedDate box, as typed
    std::vector<std::int64_t> lines;  // the loaded order lines (rowids), in the window's order
    // The loaded order's type (the window gives it): a back order is of this
    // type, and a local order's line without a supplier's price is priced by
    // its order price.
    OrderType type = OrderType::Import;
    // The grid's heading of each field, by which a refusal names a column (a
    // field without one is named as it is).
    std::map<QString, QString> headings;
};

struct ReceiptLineNote {
    std::int64_t line = 0;
    QString stockCode;
    QString description;
};

struct ReceiptCheck {
    std::optional<MsgRequest> refusal;          // nothing may be received
    std::vector<ReceiptLineNote> alreadyReceived; // in line order
    std::vector<MsgRequest> warnings;           // blank serial numbers: shown, the receipt goes on
    std::vector<std::int64_t> shortLines;       // ordered more than received: the back-order question each
    int period = 0;

    bool ok() const { return !refusal; }
};

struct ReceiptAnswers {
    // The lines the check found received already, answered Yes to receiving
    // again; a line received since the check (by another clerk) is refused.
    std::set<std::int64_t> receiveAgain;
    std::set<std::int64_t> backOrderLines;  // the short lines answered Yes
};

struct ReceiptOutcome {
    std::optional<MsgRequest> refusal; // rolled back
    int receiptsWritten = 0;
    std::vector<QString> backOrders;   // the back-order numbers created, in order

    bool posted() const { return !refusal; }
};

ReceiptCheck checkReceipt(Database &db, const ReceiveRequest &request);
ReceiptOutcome postReceipt(Database &db, const ReceiveRequest &request, const ReceiptAnswers &answers);

// The serial numbers captured for an order line, which receiving takes into
// the register: the order's capture (DocKey "PO:" and the indent), the line's
// reference "L" and its ID, its branch and item.
CaptureKey orderLineCaptureKey(const QString &company, const QString &indentNo, std::int64_t lineId,
                               const QString &branch, const QString &stockCode);
// Gives an order line another indent number. The serial numbers captured for
// the line are kept under its indent (orderLineCaptureKey), so they move with
// it to the new indent's capture, in the same transaction as the write:
// receiving reads them there. Returns the lines written (0 or 1).
int setOrderLineIndentNo(Database &db, const QString &company, std::int64_t lineId, const QString &indentNo);
// The move alone, for a writer of the line's row that writes the indent
// itself (the order window's grid): run in the row write's transaction,
// before the write, while the line still holds its old indent.
void moveOrderLineCapture(Database &db, const QString &company, std::int64_t lineId, const QString &newIndentNo);
// A line typed on the order window has no ID until it is stored: the serial
// numbers captured for it meanwhile wait under a provisional document key of
// the window (line reference "L0"). Once the line is stored (in the same
// transaction as its insert) they move to the stored line's capture.
inline constexpr const char *kUnstoredLineReference = "L0";
void adoptUnstoredLineSerials(Database &db, const QString &company, const QString &provisionalDocKey,
                              std::int64_t lineId);

// The order number of the next back order of `orderNo`: "/A" appended when it
// has no "/", else the character after the first "/" stepped on as typed (a
// letter of either case or a digit) with what follows it dropped, and past Z
// (z, 9) ZA, ZB... (4711 -> 4711/A, 4711/A -> 4711/B, 4711/AB -> 4711/B,
// 4711/b -> 4711/c, 4711/1 -> 4711/2, 4711/Z -> 4711/ZA, 4711/ZA -> 4711/ZB).
QString nextBackOrderNumber(const QString &orderNo);
