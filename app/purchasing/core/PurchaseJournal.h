#pragma once
// The purchase journal of an indent: the supplier's charge for the indent's
// loaded order lines laid out for the cash book's journal window, which posts
// it. One debit per purchase account and supplier (the lines' landed costs),
// a "VAT INPUT" debit beside it when the supplier is VAT-registered (each
// item's own VAT percentage), and one credit per supplier on the creditors
// control account, its whole amount in the current ageing bucket.
//
// Each purchase group's net and VAT are rounded to the cent (half away from
// zero) and a supplier's credit is the sum of its groups' rounded amounts, so
// the journal always balances. The VAT input and creditors control accounts
// are those of the supplier branch's [Company Setup] row (the main branch's
// when the branch has none). Nothing here writes or shows anything.

#include "cashbook/core/CashBookEntry.h"

#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;

// The purchase order window's boxes and its loaded lines.
struct JournalRequest {
    QString company;
    QString indentNo;
    QString receivedDate;
    QString supplierReference;
    std::vector<std::int64_t> lines; // rowids, in the window's order
};

// What the cash book's journal window is given.
struct PurchaseJournal {
    QString caption = QStringLiteral("Purchase Order");
    QString tag = QStringLiteral("PurchaseOrders");
    vb::Date entryDate;
    std::vector<CashBookLine> lines;
    std::vector<std::int64_t> orderLines; // the lines its Accept marks SupplierUpdated
    QString branch;                       // the header's branch: the last supplier line's
};

// The window's boxes, before the costing: a blank indent number, a received
// date that is no date, a blank supplier reference, or no loaded lines.
std::optional<MsgRequest> journalPreconditions(const JournalRequest &request);

// A loaded line already flagged SupplierUpdated: the question asked for it.
struct JournalBuild {
    std::optional<MsgRequest> refusal;
    std::vector<MsgRequest> alreadyUpdated;        // asked in order; No stops
    std::vector<std::int64_t> alreadyUpdatedLines; // the lines asked for: a Yes covers these
    PurchaseJournal journal;

    bool ok() const { return !refusal; }
};

// Reads the lines, their items, purchase accounts and suppliers (the stock
// period of the received date first) and lays out the journal.
JournalBuild BuildAccountsScreen(Database &db, const JournalRequest &request);
