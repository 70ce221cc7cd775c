#pragma once
// The creditors non-stock purchase and return: a supplier's document for
// goods or services that are not stock, its amount before VAT spread over
// ledger accounts by the entry's distribution lines.
//
// An entry is keyed by company, supplier (DrsCrsNonStock.AccountCode) and
// reference; its lines are the DrsCrsNonStock rows of that key in ID order,
// and a line's number within the entry (0 for the first) keys its cost-ledger
// rows (CostLedgerTransTmp: the entry's key nonStockEntryKey, the user and
// LineItem), which live as long as the entry's lines.
//
// postNonStock takes the total and the lines in whole cents, as the window
// shows them, and the VAT as what that total leaves of those lines. It
// checks the header before anything is written (total, date and
// period, supplier, branch, reference), then in one transaction: the
// supplier's balance (an update touching no row refuses), the return's
// allocation (through writeOpenItem), the CrsTrans row, the creditors
// control, VAT input (|V| > 0.005) and each line's account (|A| > 0.005) with
// their LedTrans rows, the lines' cost-ledger rows (a line on an account with
// a cost-ledger code whose rows under that account do not add up to its
// amount refuses the entry); and it deletes the entry's lines and everyone's
// cost-ledger work rows of the entry, so a posted reference comes back empty.
// A return reverses every sign; its CrsTrans row counts itself paid by its
// buckets and is cleared in p only when the allocation marked all cleared.
// Periods 1..12 move Actual<p>; 0 moves Actual0 and Year1Actual12 of the
// ledger and Year1Actual12 of the supplier; earlier periods are refused.

#include "accounts/core/AllocationResult.h"
#include "errors/message_sink.h"
#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

struct NonStockLine {
    QString ledgerCode;
    Currency amount;
    int lineItem = 0; // the line's number within the entry
};

struct NonStockEntry {
    bool creditNote = false; // a return
    QString company;
    QString user;
    QString supplier;
    QString branch;
    QString reference;
    QString description;
    std::optional<vb::Date> date; // none: the text is no date
    Currency total;               // with VAT
    Currency vat;                 // the total less the lines
    std::vector<NonStockLine> lines;
};

struct NonStockResult {
    bool posted = false;
    // The boxes to show in order (nothing was written).
    std::vector<MsgRequest> refusal;
};

// The header checks, in order (total, date and period, supplier, branch,
// reference): the boxes of the first that fails, else none and the period.
// A company without a financial calendar is put into set-up mode here (the
// one write), as the period look-up of every posting does.
std::vector<MsgRequest> checkNonStockHeader(Database &db, const NonStockEntry &entry, int *period = nullptr);

NonStockResult postNonStock(Database &db, const NonStockEntry &entry,
                            const std::optional<AllocationResult> &allocation = std::nullopt);

// The entry's lines (company, supplier, reference) as stored, in ID order and numbered from 0.
std::vector<NonStockLine> loadNonStockLines(Database &db, const QString &company, const QString &supplier,
                                            const QString &reference);
// The line amounts' sum and the VAT the entry's total leaves: total - lines.
Currency nonStockVat(const Currency &total, const std::vector<NonStockLine> &lines);
