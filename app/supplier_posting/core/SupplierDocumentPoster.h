#pragma once
// The posting of a supplier stock invoice or credit note: one poster for both
// kinds, their differences (signs, type codes, step texts, titles, log
// locations) held as data.
//
// check(model) only reads. It refuses what can be refused before anything is
// written (a posted document, a total that disagrees with its lines, carriage
// over a goods value of 0, the period, the supplier, the stock items, the
// purchase accounts, the default accounts) and returns the questions the
// posting needs answered, in this order: line by line, the purchase-account
// question once per stock item whose purchase code is missing or names no
// account (twice when the code is missing and the default names no account
// either) and the "Blank Serial Number" warning of a line whose captured units
// hold a blank serial number (that unit is left out); then the
// duplicate-reference question. No to a question ends the Accept quietly.
//
// post(model, answers, allocation, entry) takes the file's write lock (BEGIN
// IMMEDIATE), repeats every look-up and writes, in that one transaction: per
// line the receipt row, the item's quantity, purchases, supplier, last price
// and (invoice) average cost, its serial units, its cost-ledger rows and its
// purchase account's period column (by P x Q); the supplier's balance and
// CrsTrans row; the ledger rows, with the period columns of the four document
// accounts; the credit note's allocation; and it deletes the document's
// work rows. It returns the supplier reference and the document's branch, or
// the refusal to show after the rollback. A run-time error (a lock held past
// the timeout arrives as 3260, a file that cannot be opened as 3078) is rolled
// back and returned with the step the posting was in; check() returns one met
// among its look-ups the same way.
//
// Money, per line: gross = round(P x Q), net = the line's net (rounded); the
// receipt's TotalCost = U x Q and TotalSell = P x Q at four decimals;
// the purchases row of an account is the sum of its lines' gross, trade
// discount received -(overall discount + sum of line discounts), carriage +C,
// VAT +V, creditors control the negated sum of the others; a credit note
// reverses every sign. The unit cost U = P(1 - d%)(1 - OD%) + P(1 - d%) / G x C.
// Periods 1..12 move Actual<p> and Purch<p>; -11..0 move Actual0 and the
// Year1 columns (p + 12); earlier periods are refused.

#include "invoicing/core/DocumentModel.h"

#include <memory>

class Database;

class SupplierDocumentPoster final : public DocumentPoster {
public:
    explicit SupplierDocumentPoster(std::shared_ptr<Database> db);

    PostCheck check(const DocumentModel &model) override;
    PostResult post(const DocumentModel &model, const PostAnswers &answers,
                    const std::optional<AllocationResult> &allocation,
                    const std::optional<ContractEntryRef> &entry) override;

    // The key of the purchase-account question of a stock item (branch and code as stored).
    static QString purchaseCodeQuestionKey(const QString &branchCode, const QString &stockCode);
    // The key of the same question asked again, when the default account put in
    // for a missing code names no account either.
    static QString purchaseCodeAgainQuestionKey(const QString &branchCode, const QString &stockCode);
    // The key of the duplicate-reference question.
    static QString duplicateReferenceKey();

private:
    std::shared_ptr<Database> m_db;
};

// Makes SupplierDocumentPoster the poster of the supplier invoice and credit note.
void registerSupplierDocumentPosters();
