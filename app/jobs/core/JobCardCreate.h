#pragma once
// Creating the header of a new job card, customer quotation or supplier quote
// request under a number the clerk typed. Each check refuses before anything
// is written; the number is checked again inside the writing transaction, so
// of two clerks taking one number at once the second is told it is used.

#include "jobs/messages.h"

#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>

class Database;

struct NewJobCardRequest {
    QString company;
    std::optional<QString> typedNumber; // as the input box gave it; nothing for Cancel
    QString customer;                   // as typed in the window
    QString pickedBranch;               // branch of the customer picked from the list while the code still holds it
    QString windowBranch;               // the window's Branch box
    vb::Date today;
};

struct CreateResult {
    QString number;                    // the document's number when made
    std::optional<MsgRequest> refusal; // why nothing was written
    bool created() const { return !refusal.has_value(); }
};

// Why a new card cannot be made as asked (the number, the customer), without
// writing anything: what the window asks about before the card is written.
std::optional<MsgRequest> checkNewJobCard(Database &db, const NewJobCardRequest &request);
CreateResult createJobCard(Database &db, const NewJobCardRequest &request);

struct NewQuoteRequest {
    QuoteKind kind = QuoteKind::Customer;
    QString company;
    std::optional<QString> typedNumber;
    QString code;   // customer or supplier as typed
    QString branch; // the window's Branch box
    QString user;
    vb::Date today;
};

// The number a quotation or request is offered: its branch's counter plus one.
QString nextQuoteNumber(Database &db, QuoteKind kind, const QString &company, const QString &branch);

// Whether a number is taken: a customer quotation's (its prefix and the
// number) by any quote of the company, a request's by another request.
bool CheckIfQuoteNumberExists(Database &db, const QString &company, const QString &prefix, const QString &number);
bool CheckIfSupplierQuoteNumberExists(Database &db, const QString &company, const QString &number);

// Why a new quotation or request cannot be made as asked (the number, the
// branch, the account), without writing anything: what the window asks about
// before it is written.
std::optional<MsgRequest> checkNewQuote(Database &db, const NewQuoteRequest &request);

// The quotation's QuoteNo is the branch's prefix and the number; a request's
// the number alone. Row and counter (set to the number typed) are one
// transaction.
CreateResult createQuote(Database &db, const NewQuoteRequest &request);
