#pragma once
// Reconciling one bank account (bank mode: its CashBookTrans rows) or one
// supplier (creditors mode: its CrsTrans rows) of the current company against
// an outside statement for one financial period. Values in, rows, figures,
// results or refusals out; nothing here shows a box.
//
// Both modes present their rows in one shape (ReconRow): in creditors mode the
// CrsTrans fields SuppAmount, Allocate, Clear and PeriodReconciled play the
// parts of the bank's BankAmount, Difference, Cleared and PeriodCleared, so a
// mark lands in those supplier fields. Every statement names the company and
// binds its values; every write is one short transaction of its own.
//
//  - checkReconRetrieval / checkReconStatement: the checks of the retrieval
//    and of the printed statement, in their order; the first that fails is the
//    refusal. A period that is not a whole number is refused like one out of
//    range (retrieval -11..12; statement: bank 1..12, creditors -10..12).
//  - retrieveReconRows: the rows dated in the range, and those of the period
//    or before that were not cleared before it; by date, then reference. In
//    creditors mode every listed row first gets Allocate = Amount - SuppAmount
//    (its reconciliation difference), in one transaction.
//  - reconFigures: opening balance per books and per statement (dated before
//    From), balance per books and per statement (dated up to To); the
//    statement sums count rows cleared before (opening) or in (closing) the
//    period; the creditors opening balance per ledger counts cleared rows only.
//  - markReconRow: a double click or a match marks the row seen on the
//    statement (Clear) or takes the mark off (Unclear), on the row as stored
//    now: a row already so (another clerk's mark meanwhile) is not written
//    and comes back as stored; setStatementAmount: an amount typed as seen on
//    the statement (0: nothing seen, the row stays or becomes uncleared).
//    Each returns the row as written, the row as stored just before (a
//    window whose list showed it otherwise takes its balance from the stored
//    rows again), and how far the running balance per statement moves: by
//    what the row adds to that figure after the mark less what it added
//    before, so the balance shown stays the one a new retrieval gives (a
//    listed row cleared in a later period or dated after To is in no balance
//    of the period until a mark brings it in).
//  - matchReconItem: the first uncleared retrieved row (in the rows' order) of
//    that reference (blanks at its ends aside, case aside) and amount, to the
//    cent; in bank mode, when none, the one uncleared row of the account in
//    CashBookTrans (several: nothing changes); the row is marked as a double
//    click marks it and the balance per statement moves by the same rule;
//    a listed row found marked meanwhile is passed over and handed back, and
//    one the list shows marked that another clerk unmarked meanwhile is
//    matched in the list (in both modes), as the stored rows now stand.
//  - addReconciledToPaymentBatch: the supplier's rows reconciled in exactly
//    the period, of the period or before, not fully paid, not in the
//    "AutoPay" batch already and not being settled by a work row (a batch
//    taken up, an allocation not yet posted), copied into it with the amount
//    to pay in Allocate (-(SuppAmount + Paid)); the number added.

#include "errors/message_sink.h"
#include "value/currency.h"
#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Database;

enum class ReconMode { Bank, Creditors };

// What the window holds, as typed.
struct ReconInput {
    ReconMode mode = ReconMode::Bank;
    QString branch;
    QString code;
    QString fromText;
    QString toText;
    QString periodText;
};

// A checked selection.
struct ReconSelection {
    ReconMode mode = ReconMode::Bank;
    QString company;
    QString branch;
    QString code;
    vb::Date from;
    vb::Date to;
    int period = 0;
};

struct ReconCheck {
    std::optional<MsgRequest> refusal;
    ReconSelection selection;
};

ReconCheck checkReconRetrieval(const ReconInput &input, const QString &company);
ReconCheck checkReconStatement(const ReconInput &input, const QString &company);

// The number of a period text: a whole number, else none.
std::optional<int> reconPeriodNumber(const QString &text);

// One transaction as the grid shows it (creditors fields under the bank names).
struct ReconRow {
    std::int64_t id = 0;
    QString branch;
    QString company;
    QString code;
    Variant date;
    QString reference;
    QString type;
    Currency amount;
    Currency statementAmount; // BankAmount / SuppAmount
    Currency difference;      // Difference / Allocate
    QString user;
    QString desc;
    int period = 0;
    bool cleared = false;     // Cleared / Clear
    QString accType;
    int periodCleared = 100;  // PeriodCleared / PeriodReconciled
    std::int64_t auditTrail = 0;
};

struct ReconFigures {
    Currency openingBooks;
    Currency openingStatement;
    Currency books;
    Currency statement;
};

std::vector<ReconRow> retrieveReconRows(Database &db, const ReconSelection &selection);
ReconFigures reconFigures(Database &db, const ReconSelection &selection);
// The row of that ID in the company as stored now.
std::optional<ReconRow> readReconRow(Database &db, ReconMode mode, const QString &company, std::int64_t id);

enum class MarkKind { Clear, Unclear };

struct MarkResult {
    bool written = false;      // false: the row is gone, or already as the mark would make it
    std::optional<ReconRow> stored; // not written: the row as stored, when it is there
    std::optional<ReconRow> before; // written: the row as stored just before the write
    ReconRow row;              // as written
    Currency statementChange;  // how far the balance per statement moves
};

// Both mark in the selection's period; the change of the balance per statement
// is what the row adds to that figure after the mark less what it added before.
MarkResult markReconRow(Database &db, const ReconSelection &selection, std::int64_t id, MarkKind kind);
MarkResult setStatementAmount(Database &db, const ReconSelection &selection, std::int64_t id, Currency seen);

struct MatchResult {
    enum class Outcome { Marked, NotFound, Several } outcome = Outcome::NotFound;
    int rowIndex = -1; // the retrieved row marked; -1 for a direct match in CashBookTrans
    MarkResult mark;
    // The row marked is a listed one that the list showed marked (another
    // clerk took the mark off since the retrieval): the balance shown no
    // longer follows the stored rows.
    bool listedRowChanged = false;
    // Retrieved rows of that reference and amount that another clerk marked
    // since the retrieval (index, row as stored): passed over, to be shown so.
    std::vector<std::pair<int, ReconRow>> markedMeanwhile;
};
MatchResult matchReconItem(Database &db, const ReconSelection &selection, const std::vector<ReconRow> &rows,
                           const QString &reference, Currency amount);

int addReconciledToPaymentBatch(Database &db, const ReconSelection &selection, const QString &user);
