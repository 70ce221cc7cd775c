#pragma once
// The cost-ledger allocations of a document's lines. The allocation window
// parks a line's split per user in CostLedgerTransTmp under the document's key
// (DocKey) and the line's number (LineItem); the document's posting copies the
// rows into CostLedgerTrans inside its transaction. One selection of a line's
// rows serves the check and the copy, so the rows checked are the rows posted,
// and the cost ledger gets for each line what the ledger gets.
//
// The cash book, the journal, the supplier stock invoice and credit note and
// the non-stock purchase and return all post through these calls.

#include "errors/message_sink.h"
#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

// A document line whose ledger account carries a cost-ledger code.
struct CostLedgerDocLine {
    int lineItem = 0;
    QString ledgerCode;     // the line's account (named in the message)
    QString costLedgerCode; // the account's cost-ledger code (named in the message)
    Currency amount;        // what the ledger gets for the line, before the document's sign
    // The branch of the line's account. Given, only the rows under the line's
    // account (branch, ledger code and cost-ledger code) are the line's: rows
    // left from an account the line no longer has are neither checked nor
    // posted. Empty: every row of the line is the line's.
    QString branch;
};

// "Cost Ledger Allocations and General Ledger Posting Imbalance": the ledger
// account and its amount against the cost-ledger code and the amount allocated.
MsgRequest costLedgerImbalanceMessage(const QString &ledgerCode, const Currency &ledgerAmount,
                                      const QString &costLedgerCode, const Currency &allocated);

// The first line whose rows do not add up, and its imbalance message.
struct CostLedgerImbalance {
    int lineItem = 0;
    MsgRequest message;
};

// The rows of each line (the user's, of the document) must add up to the
// line's amount to within 0.01. The first line that does not gives the
// imbalance (no rows at all count as 0); every line passing, none. Reads only.
std::optional<CostLedgerImbalance> costLedgerImbalance(Database &db, const QString &user, const QString &docKey,
                                                       const std::vector<CostLedgerDocLine> &lines);
// The same, its message alone.
std::optional<MsgRequest> checkCostLedgerLines(Database &db, const QString &user, const QString &docKey,
                                               const std::vector<CostLedgerDocLine> &lines);

// The posted document's figures carried by every cost-ledger row it writes.
struct CostLedgerPosting {
    vb::Date date;
    QString reference;
    QString type;
    QString description;
    int period = 0;
    int sign = 1; // -1: a return, the allocated amounts negated
};

// Copies the line's rows (the user's, of the document, as checked) into
// CostLedgerTrans with the document's figures. Returns the rows written.
int postCostLedgerLine(Database &db, const QString &user, const QString &docKey, const CostLedgerDocLine &line,
                       const CostLedgerPosting &posting);

// A line stored again: the user's rows of the line under another account
// (branch, ledger code, cost-ledger code; an account without a code keeps
// none) are deleted. Returns the rows deleted.
int dropStaleCostLedgerRows(Database &db, const QString &user, const QString &docKey, int lineItem,
                            const QString &branch, const QString &ledgerCode, const QString &costLedgerCode);
