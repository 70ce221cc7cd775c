#pragma once
// The money of one customer document, worked out before anything is written:
// the sales entries per account and branch, and the document's ledger rows in
// document and home currency.
//
// Every amount is a Currency rounded to the cent, half away from zero:
//  - a line's gross is round(quantity x price), its net the document's own
//    (already rounded), its discount gross - net;
//  - lines of one sales account and branch share one entry, entries in the
//    order of their first lines;
//  - the overall discount O is shared over the entries as round(entry net x
//    overall% / 100), the rounding rest on the entry with the largest net;
//  - sales rows by option: DebitTradeDisc posts each entry's gross and one
//    trade discount row of O plus the lines' discounts; ShowTradeDisc posts
//    the gross and a discount row of gross - (net - share) on the same account;
//    with neither, the entry's net less its share;
//  - carriage and VAT as the document has them;
//  - each row's home amount is round(document amount x exchange rate), and the
//    debtors control row is the negated sum of the other rows' home amounts, so
//    the rows of a document always add up to exactly zero.
// Signs: + debits the account. An invoice credits sales, carriage and VAT and
// debits the control and trade discount; a credit note does the reverse.

#include "value/currency.h"

#include <QString>
#include <vector>

// The [Company Setup] options that shape the sales rows.
struct SalesLedgerOptions {
    bool debitTradeDisc = false;
    bool showTradeDisc = false;
};

// A ledger account: the code as stored on the account and the branch it is kept under.
struct LedgerAccountRef {
    QString code;
    QString branch;
    bool operator==(const LedgerAccountRef &) const = default;
};

// One document line as the ledger sees it (document currency).
struct LedgerLine {
    LedgerAccountRef account; // the line's sales account
    double quantity = 0;
    Currency price;
    Currency net;
};

// The lines of one sales account and branch.
struct SalesEntry {
    LedgerAccountRef account;
    int firstLine = 0; // 1-based number of the entry's first line
    Currency gross;    // sum of round(quantity x price)
    Currency net;      // sum of the lines' nets
    Currency share;    // its share of the overall discount
};

enum class LedgerRole { DebtorsControl, TradeDiscount, Carriage, VatOutput, Sales, SalesDiscount };

// One ledger row of the document, signed (+ debit).
struct LedgerRowAmount {
    LedgerRole role;
    LedgerAccountRef account;
    int entryLine = 0; // sales rows: the entry's first line
    Currency document; // in the document's currency
    Currency home;     // in home currency
};

struct DocumentLedgerInput {
    std::vector<LedgerLine> lines;
    double overallDiscPerc = 0;
    Currency overallDiscount; // O, as the document has it
    Currency carriage;
    Currency vat;
    SalesLedgerOptions options;
    double exchangeRate = 1;
    bool creditNote = false;
    LedgerAccountRef debtorsControl;
    LedgerAccountRef tradeDiscount; // used only with DebitTradeDisc
    LedgerAccountRef carriageAccount;
    LedgerAccountRef vatOutput;
};

struct DocumentLedger {
    std::vector<SalesEntry> entries;
    // Document currency, as an invoice has them (positive for a plain sale).
    Currency goods;         // sum of the lines' nets
    Currency lineDiscounts; // sum of gross - net
    Currency overallDiscount;
    Currency carriage;
    Currency vat;
    Currency total; // goods - overall discount + carriage + VAT
    // In posting order: control, trade discount (DebitTradeDisc), carriage,
    // VAT, then each entry's sales row (and its discount row under ShowTradeDisc).
    std::vector<LedgerRowAmount> rows;

    // The debtors control row's home amount: what the customer's balance moves by.
    Currency controlHome() const;
};

// Money rounded to the cent, halves away from zero.
Currency roundMoney(double amount);
Currency roundMoney(Currency amount);

DocumentLedger buildDocumentLedger(const DocumentLedgerInput &in);
