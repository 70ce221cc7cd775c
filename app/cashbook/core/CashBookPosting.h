#pragma once
// The posting of a cash book, journal or purchase journal entry: one engine
// for the three modes, their differences held as data (the type code "CB",
// "JN" or "PO"; customer rows always "JN" outside the cash book; a purchase
// journal's supplier row stays open with Paid 0; supplier purchases; the
// journal reference).
//
// Everything is written in one BEGIN IMMEDIATE transaction: for each line its
// LedTrans row and its account's period column, a CashBookTrans row for a
// "Bank" account (not reconciled: Cleared 0, PeriodCleared 100, BankAmount 0,
// Difference = Amount), the line's cost-ledger analysis (the entry's rows of
// the line under its account, branch and cost-ledger code, copied with bound
// values), and on a control account the customer's or supplier's transaction
// with the account's Bal* buckets; then every line's allocation through the
// open-item write; in purchase-order mode the order lines' SupplierUpdated;
// and, for a journal with the system reference, the company-wide journal
// counter ([Company Setup] "000".LastJournalNo), reserved and read back inside
// the transaction so that every row carries J<n> and no two entries share n.
//
// Accounts are found by company, the line's branch and code; the control
// accounts are those of the line's branch row. Balances and period columns
// move relatively (money_add). Period 1..12 moves Actual<p>; a period of the
// previous year (-11..0) moves Actual0 and Year1Actual<p+12> of a ledger
// account and Year1Actual<p+12> of a supplier.
//
// Supplier purchases: a journal or purchase journal moves the supplier's
// period column by its supplier row's signed amount (a credit, as an
// invoice, lowers it); the cash book leaves it alone.
//
// A refusal (missing account, an allocation the open item no longer takes) or
// a run-time error rolls everything back and comes back as the message to
// show; nothing is shown here.

#include "cashbook/core/CashBookEntry.h"
#include "errors/message_sink.h"

#include <QString>
#include <optional>

class Database;

struct CashBookPostRequest {
    QString company;
    QString user;
    int period = 0;
    // Journal mode: the "Use System Journal Reference" box. Ignored in the
    // other modes (a purchase journal never touches the counter).
    bool systemReference = false;
};

// The line a refusal names, and which of its codes was not found.
struct CashBookRefusedLine {
    int lineItem = 0;
    enum class Code { Ledger, SubAccount } code = Code::Ledger;
};

struct CashBookPostResult {
    bool posted = false;
    // The reserved journal number (journal mode with the system reference).
    std::optional<long long> journalNumber;
    // The message to show after the rollback.
    std::optional<MsgRequest> refusal;
    // A refusal for an account of one line that does not exist: that line.
    std::optional<CashBookRefusedLine> refusedLine;
};

CashBookPostResult postCashBookEntry(Database &db, const CashBookEntry &entry, const CashBookPostRequest &request);
