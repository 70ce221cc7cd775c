#pragma once
// The posting of a customer stock invoice or credit note: one poster for both
// kinds, their differences (signs, texts, type codes) held as data.
//
// check(model) only reads. It refuses what can be refused before anything is
// written (a posted document, a total that disagrees with its rounded parts,
// the period, the branch row, the ledger, the customer, the exchange rate,
// the stock items, accounts and order rows, an order line with less open
// than its invoice line was offered) and returns the questions the
// posting needs answered: the sales-account question once per stock item
// whose sales code is missing or names no account (No ends the Accept
// quietly), and a warning per line with a blank captured serial number. A
// refusal that would only follow from a Yes is left to post().
//
// post(model, answers, allocation, entry) takes the file's write lock (BEGIN
// IMMEDIATE), repeats every look-up, raises the counter of the [Company Setup]
// row of the company and the document's branch and writes, in that one
// transaction: the history header and lines (each line with its header's ID),
// the stock issues or returns with the items' quantities, sales and serial
// units, the sales-order deliveries (invoice), the customer's balance and
// transaction, the ledger rows with their accounts' period columns, the
// credit note's allocation and the contract billing entry's billed date. It
// returns the number and branch, or the refusal to show after the rollback;
// a case that needs a question not answered Yes refuses (No stops quietly).
// A run-time error (a lock held past the timeout arrives as 3260) is rolled
// back and returned with the step the posting was in.
//
// Money: see CustomerPostingAmounts.h. Periods 1..12 move the current-year
// columns, 0 and the previous year's periods move Actual0 and the Year1
// columns (p + 12) of ledger accounts, the customer and the stock items.

#include "invoicing/core/DocumentModel.h"
#include "stock/core/SerialCapture.h"

#include <memory>
#include <optional>
#include <vector>

class Database;

class CustomerDocumentPoster final : public DocumentPoster {
public:
    struct Options {
        // The command line's "SemiColSize": a summarised line's stock item is
        // the first six characters of its code.
        bool semiColSizeMode = false;
    };

    explicit CustomerDocumentPoster(std::shared_ptr<Database> db);
    CustomerDocumentPoster(std::shared_ptr<Database> db, Options options);

    PostCheck check(const DocumentModel &model) override;
    PostResult post(const DocumentModel &model, const PostAnswers &answers,
                    const std::optional<AllocationResult> &allocation,
                    const std::optional<ContractEntryRef> &entry) override;
    // The debtors control row's home amount when the customer has a currency of its own.
    std::optional<Currency> foreignHomeTotal(const DocumentModel &model) override;

    // The key of the sales-account question of a stock item (branch and code as stored).
    static QString salesCodeQuestionKey(const QString &branchCode, const QString &stockCode);
    // The key of the blank-serial warning of a line.
    static QString blankSerialWarningKey(std::int64_t lineId);

private:
    std::shared_ptr<Database> m_db;
    Options m_options;
};

// The "Blank Serial Number" warning of a document line whose captured units
// hold a blank serial number (the posting leaves that row out), none when
// every unit has one. The customer and the supplier postings ask it in check().
std::optional<PostQuestion> blankSerialWarning(std::int64_t lineId, const std::vector<CapturedUnit> &units);

// Makes CustomerDocumentPoster the poster of the customer invoice and the
// customer credit note (with the program's SemiColSize mode).
void registerCustomerDocumentPosters();
