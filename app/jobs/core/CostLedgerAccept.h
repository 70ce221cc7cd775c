#pragma once
// Accepting a cost-ledger allocation. For a document line the lines typed
// replace the line's parked rows (CostLedgerTransTmp of the user, the
// document's key and the line); free entries are posted straight into the
// cost ledger as "CL" rows with their date, period, reference and
// description. Every line's sub-account and contract (and, for free entries,
// its ledger account and that account's cost-ledger code) is checked before
// anything is written; the writes are one transaction. Amounts are rounded to
// the cent, half away from zero; a line of 0 is skipped unchecked. The total
// handed back is the sum of what was written.

#include "errors/message_sink.h"
#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

struct CostLedgerEntryLine {
    QString branchCode;
    QString ledgerCode;
    QString costLedgerCode;
    QString contract;   // CostCentre
    QString subAccount; // CostLedgCategoryCode
    QString amountText; // as typed
};

struct CostLedgerFreeEntry {
    QString dateText;
    std::optional<vb::Date> date; // the date read from dateText (nothing: not a date)
    int period = 0;               // the date's posting period (100: refused, its message already shown)
    QString reference;
    QString description;
};

struct CostLedgerAcceptRequest {
    QString company;
    QString user;
    QString docKey;
    int lineItem = 1;
    std::vector<CostLedgerEntryLine> lines;
    std::optional<CostLedgerFreeEntry> freeEntry; // set: free entries, posted directly
};

struct CostLedgerAcceptResult {
    Currency total;
    std::optional<MsgRequest> refusal;
    bool accepted() const { return !refusal.has_value(); }
};

// The amount of a typed line: its number rounded to the cent, half away from zero.
Currency costLedgerAmount(const QString &text);

// Whether a line counts towards the total allocated: it names both a contract
// and a sub-account.
bool costLedgerLineCounts(const CostLedgerEntryLine &line);
// The running "Total Allocated To Cost Ledger": the lines that count, each
// amount as Accept writes it (so the figure shown is
// the one handed back); nothing when a typed amount is beyond the money range.
std::optional<Currency> costLedgerAllocatedTotal(const std::vector<CostLedgerEntryLine> &lines);

CostLedgerAcceptResult acceptCostLedgerAllocation(Database &db, const CostLedgerAcceptRequest &request);
