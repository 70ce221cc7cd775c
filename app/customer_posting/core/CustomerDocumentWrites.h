#pragma once
// The writes every customer document posting makes once its look-ups are
// done, whatever its lines are (stock or service): the counter of the
// document branch's [Company Setup] row, the history header, the customer's
// balance and transaction, the ledger rows with their accounts' period
// columns and the credit note's allocation of open items. Each runs inside the
// caller's transaction and names its step in the caller's step text; a row
// the look-ups found that has gone raises 3021.

#include "customer_posting/core/CustomerPostingAmounts.h"
#include "invoicing/core/DocumentModel.h"

#include "db/database.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class CompanySettings;

// The posting period of a customer document dated date (the company's main
// branch settings), or the refusal box: a closed or unknown period, or a date
// before the previous financial year, whose columns the postings do not reach.
// markSetupWhenEmpty: an empty calendar puts the company in set-up mode.
struct CustomerDocumentPeriod {
    int period = 100;
    std::optional<MsgRequest> refusal;
};
// main: the company's main-branch row (heldMainRow), read once per posting.
CustomerDocumentPeriod customerDocumentPeriod(CompanySettings &main, vb::Date date, bool markSetupWhenEmpty);

// A table a posting opens before it writes (the read of no row that opens it,
// "SELECT 1 FROM <table> LIMIT 0"), and the step text that names the opening.
// openPostingFiles opens each in turn under its own step (step is set first): a table that cannot be read (gone,
// renamed) ends the posting with the error, named by the step that opened it, before anything is written.
struct PostingFile {
    const char *probe;
    const char *step;
};
void openPostingFiles(Database &db, std::initializer_list<PostingFile> files, QString &step);

// Moves a ledger account's column of the posting period by amount, and its
// Actual0 with it for a previous year's period; raises 3021 when the account
// has gone.
void moveLedgerAccountPeriod(Database &db, const QString &company, const QString &branch, const QString &code,
                             int period, Currency amount);

// The customer of a document (company, branch, code) and its currency's rate.
struct DocumentCustomer {
    QString code;     // as stored
    QString vatReg;
    QString currency; // trimmed; "" for the home currency
    double rate = 1;  // 0 when the currency has no row or a rate of 0 or below
    QString currencySymbol;
};
std::optional<DocumentCustomer> findDocumentCustomer(Database &db, const QString &company, const QString &branch,
                                                     const QString &code);

// Where and for whom the document is written, as the look-ups found it.
struct CustomerDocumentTarget {
    QString company;
    QString docBranch;
    QString userName;
    QString customerCode; // as stored
    QString customerVatReg;
    double rate = 1;
    QString currencySymbol;
    int period = 0;
    const CompanySettings *settings = nullptr; // the document branch's row
    const DocumentLedger *ledger = nullptr;    // the document's money
};

// What sets one kind's rows apart.
struct CustomerDocumentStyle {
    bool creditNote = false;
    QString type;                   // DrsTrans/LedTrans Type, the header's DocType
    int headerSign = 1;             // the header's amounts: the ledger's document amounts times this
    bool nonBlankDescription = true; // the header's Description through NonBlankText
    bool writeTerms = false;         // the header carries the credit terms
    bool customerInLedgerDesc = false; // ledger rows (but a sales row before its discount) prefix the customer
    // The steps of a ledger row: the account's update and the new row.
    std::function<std::pair<QString, QString>(const LedgerRowAmount &)> ledgerSteps;
};

class CustomerDocumentWriter {
public:
    CustomerDocumentWriter(Database &db, const DocumentModel &model, CustomerDocumentTarget target,
                           CustomerDocumentStyle style, QString &step);

    // Raises the counter (creditNote: LastCreditNoteNo, else LastInvNo) of the
    // target's row and returns the prefix followed by the new value.
    QString takeNumber(const QString &stepText);
    // The history header; its ID is headerId() afterwards.
    void header(const QString &number, const QString &stepText);
    // The customer's period column and balance buckets, and the DrsTrans row:
    // an invoice's whole amount is current; a credit note's follows its
    // allocation (in home currency, as the window made it: each bucket to the
    // cent, the rounding rest in the newest bucket that holds something), Paid
    // closing it and PeriodCleared the period when the allocation was marked
    // all cleared, else 100.
    void customer(const QString &number, const AllocationResult &allocation);
    // The LedTrans rows of the ledger, then each account's period column (and
    // Actual0 in a previous year) by the sum of its rows.
    void ledger(const QString &number);
    // The allocated open items; false when one has gone or owes less than its allocation.
    bool allocations(const AllocationResult &allocation);

    std::int64_t headerId() const { return m_headerId; }

protected:
    void exec(const QString &sql, const Binds &binds);
    // Updates one row found by the look-ups; raises 3021 when it has gone.
    void execOne(const QString &sql, const Binds &binds);

    Database &m_db;
    const DocumentModel &m_model;
    const CustomerDocumentTarget m_target;
    const CustomerDocumentStyle m_style;
    QString &m_step;
    std::int64_t m_headerId = 0;
};
