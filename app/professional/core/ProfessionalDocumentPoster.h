#pragma once
// The posting of a professional customer invoice or credit note: service
// lines of hours x rate, no stock. One poster for both kinds, their
// differences (counter and prefix, type code, signs, messages, step texts,
// error location) held as data.
//
// check(model) only reads: a posted document, totals that disagree with the
// lines, the period, the branch's setup row, the customer and its exchange
// rate, a charged line whose hours or rate was blank or no number (a type
// mismatch, the posting's run-time error), the default sales, debtors control
// and VAT output accounts of the document's branch. It asks no questions.
//
// post(model, answers, allocation) takes the file's write lock, repeats every
// look-up and writes in that one transaction: the counter of the document
// branch's [Company Setup] row (LastInvNo / LastCreditNoteNo, shared with the
// stock documents), the history lines (one per charged line, each with its
// header's ID) and header, the customer's period column and balance, its
// DrsTrans row, three ledger rows with their accounts' period columns and,
// for a credit note, the allocation of the open items. It returns the number
// and branch, or the refusal to show after the rollback; a run-time error is
// rolled back and returned with the step the posting was in.
//
// Money: each line's value rounded to the cent (half away from zero), sub
// total their sum, VAT the document's, total sub total + VAT, all in the
// document's currency on the history rows. Home currency: the sales row
// round(sub total x rate), the VAT row round(VAT x rate), the debtors control
// row minus their sum, so the rows add up to zero; the customer moves by the
// control row. Periods 1..12 move the current year's columns; 0 and the
// previous year's periods move Actual0 and the Year1 columns (p + 12).

#include "invoicing/core/DocumentModel.h"

#include <memory>

class Database;

class ProfessionalDocumentPoster final : public DocumentPoster {
public:
    explicit ProfessionalDocumentPoster(std::shared_ptr<Database> db);

    PostCheck check(const DocumentModel &model) override;
    PostResult post(const DocumentModel &model, const PostAnswers &answers,
                    const std::optional<AllocationResult> &allocation,
                    const std::optional<ContractEntryRef> &entry) override;
    // The debtors control row's home amount when the customer has a currency of its own.
    std::optional<Currency> foreignHomeTotal(const DocumentModel &model) override;

private:
    std::shared_ptr<Database> m_db;
};

// Makes ProfessionalDocumentPoster the poster of the customer invoice and
// credit note in the professional layout.
void registerProfessionalDocumentPosters();
