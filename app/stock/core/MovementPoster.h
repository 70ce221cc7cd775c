#pragma once
// Posting of stock movements: issues, receipts and transfers between branches.
//
// check() is the pre-pass the window runs before anything is written: it
// reads only, and gives either a refusal, or the warnings to show and the one
// question to ask (a non-numeric reference under automatic numbering). post()
// then writes the whole movement in one BEGIN IMMEDIATE transaction: it looks
// everything up again, reserves the number, and moves per line the item's
// quantity and statistics, writes the Issues / Receipts row, the serial
// numbers and the job card's item; a transfer writes the issue in the sending
// branch and the receipt in the receiving branch, both or neither. A refusal
// or error rolls everything back.
//
// Numbering (the company's main-branch row): with IssueUseAutoIncrement on,
// an issue, a receipt or a transfer takes LastIssueNo + 1, reserved inside the
// transaction, whatever the window proposed (a transfer's receipts take its
// issue number). A job issue or return keeps its reference: a numeric one
// raises the counter to it when it is higher, a non-numeric one needs the
// user's Yes to leave the counter alone.

#include "stock/core/StockMovement.h"

#include "errors/message_sink.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

struct MovementCheck {
    std::optional<MsgRequest> refusal; // nothing may be posted
    std::vector<MsgRequest> warnings;  // shown in order; the posting goes on
    // Asked last (Yes/No): the reference is not numeric under automatic
    // numbering. Yes: post with MovementAnswers::ignoreSequence.
    std::optional<MsgRequest> question;

    bool ok() const { return !refusal; }
};

struct MovementAnswers {
    bool ignoreSequence = false; // Yes to the non-numeric reference question
};

struct MovementOutcome {
    QString reference; // the reference the movement was posted under
    std::optional<MsgRequest> refusal;

    bool posted() const { return !refusal; }
};

class MovementPoster {
public:
    explicit MovementPoster(Database &db) : m_db(db) {}

    MovementCheck check(const StockMovement &movement);
    MovementOutcome post(const StockMovement &movement, const MovementAnswers &answers = {});

private:
    Database &m_db;
};
