#pragma once
// Purchase order numbers: the company-and-branch counter LastPurchOrdNo of
// [Company Setup], the proposal shown to the clerk, the check that a number is
// unused, its reservation, and taking an order off its job card.
//
// A proposal is only a proposal: the number is reserved when the clerk
// confirms it, in one short write transaction that checks that no line of the
// company carries it and that no other clerk took it since the proposal, then
// raises the counter to the number (a number below the counter leaves it; text
// that is no number leaves it too). The number stays used whether or not its
// order ever writes a line.

#include "errors/message_sink.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>

class Database;

struct OrderNumberProposal {
    QString number;     // counter + 1, padded on the left with "0" to four digits
    double counter = 0; // the counter the proposal was made from
};

// The proposal for the company's branch (normalised here), or the branch
// refusal when the company has no [Company Setup] row for it (nothing created).
std::variant<OrderNumberProposal, MsgRequest> GetNextPurchaseOrderNumber(const std::shared_ptr<Database> &db,
                                                                         const QString &company, const QString &branch);

// True when no line of the company's orders has the number (compared trimmed).
// Database errors reach the caller.
bool CheckPurchaseOrderNumberUnused(Database &db, const QString &company, const QString &number);

// Reserves the number confirmed by the clerk; nothing, or the refusal (no
// change then): an empty number, a number on file or reserved by another clerk
// since the proposal, a number beyond what the counter (a Long) holds (its
// "Overflow", under the program's own title), the branch unknown, a database
// error.
std::optional<MsgRequest> ReservePurchaseOrderNumber(const std::shared_ptr<Database> &db, const QString &company,
                                                     const QString &branch, const QString &number,
                                                     double counterAtProposal);

// Takes every line of the company's order that stands on jobCard off it. The
// message to show: "Order Removed" when lines changed (or none is on a card
// any more), "Order Not Removed" (with the reason) when the order is on
// another card, has no line, or the database refused.
struct RemoveOrderResult {
    bool removed = false;
    MsgRequest message;
};
RemoveOrderResult RemoveOrderFromJobCard(Database &db, const QString &company, const QString &jobCard,
                                         const QString &orderNo);
