#pragma once
// Supplier's orders bought for a job card: tying an order to the job card,
// and preparing the batch of movement lines that issues the order's goods to
// the job (one line per order line, loaded by the stock issues window under
// the batch reference, the branch and the user).

#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <functional>
#include <optional>

class Database;

// The batch reference of an order issued to a job card: "Job", the job card
// number, "/" and the order number, run together ("Job57/PO9").
QString jobOrderBatchReference(const QString &jobCard, const QString &orderNo);

// The company's supplier's order whose batch a reference of that form names
// (the text after a "/" of "Job...", the first such order the company has),
// or empty. Database errors reach the caller.
QString jobOrderOfBatch(Database &db, const QString &company, const QString &reference);

// Moves every line of the company's order to the job card, whatever job it
// was on before, while a line of it stands on no job card (the order the
// clerk picked and agreed to). Nothing, or the refusal "Unable To Assign Order
// To Job Card": with the database's description, or naming the card another
// clerk tied the whole order to meanwhile (the order is then unchanged). An
// order all of whose lines are on this card already is left as it is.
std::optional<MsgRequest> AssignOrderToJobCard(Database &db, const QString &company, const QString &jobCard,
                                               const QString &orderNo);

struct JobReceiptsBatchRequest {
    QString company;
    QString branch;      // the movement window's branch: the batch is loaded under it
    QString jobCard;     // the job card the goods go to
    QString orderNo;     // the supplier's order
    QString destination; // the job's customer
    QString user;
    vb::Date today;
};

// Replaces the batch of the order's reference and branch, every user's, with
// the user's batch of one line per order line on the job card that is received
// and not yet billed to the job and whose item the line's branch stocks (a
// line of the order on another card is that card's to issue): the quantity
// received, the order's landed costs, the item's sales account and sell price,
// document type "IS" and today's stock period. Delete and insert are one
// transaction. True when the batch was rebuilt; false (nothing changed) when
// the database refused.
bool BuildJobReceiptsBatch(Database &db, const JobReceiptsBatchRequest &request);

// A supplier's order of a job card, to be issued to it from the job card
// window's order list. The job card window gives its number, the job's
// customer and its branch, and its two ways of being left.
struct JobCardOrder {
    QString jobCard;
    QString customer;
    QString branch;
    QString orderNo;
    // Yes to saving the job card first: the job card window saves its changes
    // and closes; true only when the job card was saved. Without it the job
    // card cannot be saved and the order is not issued.
    std::function<bool()> saveJobCard;
    // No: the job card window closes without saving.
    std::function<void()> unloadJobCard;
};

// How issuing an order to a job card ended: the stock issues window shown on
// the order's batch, or nothing done (the question cancelled, the right to
// issue stock refused, the job card not saved, the batch not built).
enum class IssueOrderResult { Shown, Cancelled, Refused, NotSaved, Failed };
