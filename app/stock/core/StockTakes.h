#pragma once
// The stock take: a snapshot of the company's quantities in stock under one
// stock take ID, the counts typed beside them, and the write-off of the
// differences as stock movements.
//
// A stock take ID is unique in the whole StockTake table (across companies).
// A row whose StockCount is Null has not been counted. The write-off handles
// one stock take (an optional branch and product group narrowing it, as it was
// retrieved), refuses while any of its rows is uncounted, and in one BEGIN
// IMMEDIATE transaction moves each item's quantity by count less snapshot,
// writes a Receipts row for a surplus and an Issues row for a shortage (kind
// and destination "W/OFF", document type "WO", amounts to the cent, the
// statistics of the period moved like any movement) and marks the rows posted.
// A take with a posted row is refused inside the transaction, so two clerks
// cannot write one take off twice.

#include "errors/message_sink.h"
#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Database;

// The first of "0", "1", "2" ... that no stock take uses.
QString nextStockTakeId(Database &db);

struct SnapshotRequest {
    QString id;           // empty: the next automatic ID
    QString branch;       // empty: every branch; "1" selects "001"
    QString productGroup; // empty: every group
    vb::Date date;
};
struct SnapshotResult {
    QString id;
    int items = 0;
    // "Stock take <id> holds <n> items." when taken; otherwise the refusal
    // (an ID in use, no item matching, or the database's error).
    MsgRequest message;
    bool taken = false;
};
SnapshotResult takeStockSnapshot(Database &db, const QString &company, const SnapshotRequest &request);

// A retrieval's selection; empty fields select everything of the company.
struct StockTakeSelection {
    QString id;
    QString branch;
    QString productGroup;
};
// The SQL and binds of the selection's rows, in branch and code order.
struct StockTakeQuery {
    QString sql;
    std::vector<Variant> binds;
};
StockTakeQuery stockTakeQuery(const QString &company, const StockTakeSelection &selection);

struct StockTakeState {
    int rows = 0;
    bool anyPosted = false;
    std::optional<vb::Date> date; // the first row's StockTakeDate
};
StockTakeState stockTakeState(Database &db, const QString &company, const StockTakeSelection &selection);

struct WriteOffResult {
    int rowsPosted = 0;
    // Shown before the refusal: the period's own message.
    std::vector<MsgRequest> notices;
    // Items no longer in the master file: their rows stay unposted.
    std::vector<MsgRequest> warnings;
    std::optional<MsgRequest> refusal;
    // Refused because the take was written off meanwhile (by another clerk).
    bool writtenOffMeanwhile = false;

    bool done() const { return !refusal; }
};
// progress(done, total) is told the rows to go through (done 0) and then each
// row handled, for the window's gauge.
WriteOffResult writeOffStockTake(Database &db, const QString &company, const StockTakeSelection &selection,
                                 const vb::Date &date, const std::function<void(int, int)> &progress = {});
