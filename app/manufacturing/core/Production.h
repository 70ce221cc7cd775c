#pragma once
// Production: a work ticket's raw materials issued into work in progress
// against its bill of materials, and the finished goods received into stock.
//
// Life of a ticket (JobNo, free text of the clerk's, reusable once received):
// new (no WorkInProgress row), open (one row per material per issuing run),
// received (its rows dated, copied into WorkInProgressControl and deleted from
// WorkInProgress in one transaction). Everything is scoped to one company.
//
// The work list of an issuing run in preparation is the session's own table
// rpt.WorkInProgressTmp (in the session's work-table file, so two clerks never
// share it): each retrieval replaces it, the clerk changes "Quantity To
// Issue", the issuing run reads it.
//
// Every run checks what it can before its transaction (fields, period, stock
// items), then writes all its rows in one transaction, reading each stock
// quantity afresh inside it and moving stock relatively. A refusal comes back
// as the message to show and leaves every table as it was; a database error
// is raised (the transaction rolled back) for the window to report.

#include "errors/message_sink.h"
#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;

namespace production {

// One material of the work list.
struct WorkListRow {
    std::int64_t id = 0;
    QString branch, company, finishedGood, rawMaterial, issueNo, jobNo;
    double quantityIssued = 0;   // already issued to the ticket
    double quantityRequired = 0; // for the whole production quantity
    double quantityToIssue = 0;  // the clerk's to change; negative returns material
    double unitCost = 0;         // the bill line's CostValue
};

// The header of an issuing run as typed.
struct IssueFields {
    QString ticket;
    QString dateText;
    QString finishedGood;
    QString quantityText;
    QString issueRef;
};
// The first failing check of the five, in the order the clerk meets them.
std::optional<MsgRequest> checkIssueFields(const IssueFields &fields);

struct ShortItemsRequest {
    QString company;
    QString ticket;
    QString finishedGood;
    QString issueRef;
    double quantityToProduce = 0;
};
struct ShortItemsResult {
    std::optional<MsgRequest> refusal; // the work list is then empty
    // The quantity the list was worked out for: the ticket's own once it has
    // been issued, else the one asked.
    double quantityToProduce = 0;
    std::vector<WorkListRow> rows;
};
// Replaces the session's work list with every line of the company's bill of
// the finished good (every branch): the quantity required for the production
// quantity, what the ticket has had of it, and the rest to issue.
ShortItemsResult retrieveShortItems(Database &db, const ShortItemsRequest &request);

// The session's work list, in bill order.
std::vector<WorkListRow> readWorkList(Database &db);
// The clerk's quantity to issue of one row of the list. Below zero it hands
// the material back to stock from the ticket, which can give back no more
// than the row has had of it: more is refused and the row keeps its quantity.
std::optional<MsgRequest> setQuantityToIssue(Database &db, std::int64_t rowId, double quantity);
// Empties the session's work list.
void clearWorkList(Database &db);

// The quantity a row issues (negative: returned to stock) for a stock of
// qtyInStock: a return as asked; an issue whole when forced, else no more
// than the stock there is (none when the stock is already below zero).
double quantityToMove(double quantityToIssue, double qtyInStock, bool forceNegative);

struct IssueRunRequest {
    QString company;
    QString ticket;
    QString finishedGood;
    QString issueRef;
    vb::Date date;
    double quantityToProduce = 0;
    bool forceNegative = false;
};
struct RunResult {
    std::optional<MsgRequest> refusal;
    int rowsWritten = 0; // WorkInProgress rows written (issue), or the ticket's rows received
};
// Issues the session's work list into production and empties the list.
RunResult issueIntoProduction(Database &db, const IssueRunRequest &request);

// An open row of a ticket, as the receive list shows it.
struct TicketRow {
    std::int64_t id = 0;
    QString branch, finishedGood, rawMaterial, issueNo;
    double quantityIssued = 0;
    double finishedGoodsRequired = 0;
    Currency originalCost, actualCost;
    std::optional<vb::Date> dateOfIssue;
};
// A ticket is received one finished good at a time: the good of its first
// open row (its code in any letter case, as issuing takes it), with that
// good's rows and their cost only. Rows a later run wrote
// under the same number for another good stay open for their own receipt.
struct OpenTicket {
    std::vector<TicketRow> rows; // in table order; empty: nothing in production
    QString finishedGood;        // of the first row, trimmed
    QString finishedGoodKey;     // of the first row as stored: selects the rows received
    QString branch;              // of the first row
    QString description;         // the bill's description of the finished good
    double quantity = 0;         // the ticket's quantity to produce
    Currency totalCost;          // the exact sum of the rows' ActualCost
};
// The ticket's open rows of its first finished good and their totals (the
// ticket number trimmed).
OpenTicket readOpenTicket(Database &db, const QString &company, const QString &ticket);

struct ReceiveRequest {
    QString company;
    QString ticket;
    vb::Date date;
    double quantityProduced = 0;
    // The quantity typed is no number at all (a blank one is none): the
    // receipt fails as any receipt of a figure it cannot read.
    bool quantityUnreadable = false;
};
// Receives the ticket's finished goods into stock at the ticket's total cost,
// dates its rows and moves them into the production history.
RunResult receiveIntoStock(Database &db, const ReceiveRequest &request);

} // namespace production
