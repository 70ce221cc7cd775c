#pragma once
// checkBooks: the standing test of the books after a posting. Take a
// BooksSnapshot before the test's postings, call checkBooks (or booksHold in a
// GoogleTest assertion) after them. Every money figure is read as Currency and
// summed in C++, exactly; quantities are compared to within binary residue.
//
// Rules checked, for one company:
//   document  the LedTrans rows of each document written since the snapshot sum
//             to exactly 0. A document is its Type and Transaction; the cash
//             book and journal batches (CB, JN, PO), whose lines carry their own
//             references, count as one document per type.
//   ledger    every GeneralLedger period column equals the sum of the account's
//             LedTrans rows (same company, branch and code), over all rows:
//             Actual1..12 the rows of periods 1..12; Actual0 every row before
//             period 1 (the balance brought forward); Year1Actual1..12 the rows
//             of periods -11..0 without the year-end ("YE") entries.
//   customer  against the snapshot, each Debtors row moved by exactly its
//   supplier  DrsTrans / CrsTrans rows written since: BalCurr..Bal120Days by the
//             rows' AgeCurr..Age120Days, the balance (their sum) by the rows'
//             Amount, Actual<p> (p 1..12) and Year1Actual<p+12> (p -11..0) by
//             the Amount of the rows the period recalculation counts (customers
//             IN and CN; suppliers CI, CC, PO and JN).
//   stock     each StockMast row moved by its Issues and Receipts rows written
//             since: QtyInStock by received less issued, Sales<p>/Year1Sales and
//             Purch<p>/Year1Purch by QtyIssued and QtyReceived of the period.
//   control   the debtors and creditors control accounts of each branch
//             ([Company Setup] DefaultDrsControl / DefaultCrsControl) moved by
//             exactly the change of the branch's customers' or suppliers'
//             balances (the account's balance: Actual0 plus Actual1..12).
//   costledger the cost ledger against the ledger accounts that carry a
//             cost-ledger code: per document (Type and Transaction /
//             TransactionRef), branch and account (LedTrans.Code /
//             CostLedgerTrans.LedgCode), the LedTrans rows written since the
//             snapshot on an account whose GeneralLedger row has a
//             CostLedgerCode sum to exactly the CostLedgerTrans rows written
//             since; a cost-ledger row of a document and account with no such
//             ledger row is a fault too. The cost ledger's own entries (type
//             "CL") carry no ledger posting and are left out. CostLedgerTrans
//             has no company column: its rows since the snapshot count for the
//             snapshot's company.
//
// Each fault found names the rule, the document or account, the column, the
// value expected and the value found.

#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

class Database;

struct BooksFault {
    QString rule;     // document, ledger, customer, supplier, stock, control, costledger
    QString document; // "IN 105", "CB batch"; empty when the fault is an account's
    QString account;  // "GeneralLedger 000/8000", "Debtors 001/C001"; empty for a document
    QString column;   // "Actual3", "BalCurr", "balance", "Amount"
    QString expected;
    QString found;
    QString toString() const;
};

struct BooksCheck {
    std::vector<BooksFault> faults;
    bool ok() const { return faults.empty(); }
    // One line per fault.
    QString toString() const;
};

class BooksSnapshot {
public:
    // The books of one company as they stand: the last row of each transaction
    // table and every balance and statistics column of its customers,
    // suppliers, stock items and ledger accounts.
    static BooksSnapshot take(Database &db, const QString &companyCode);

    const QString &companyCode() const { return m_company; }

    struct Data;

private:
    QString m_company;
    std::shared_ptr<const Data> m_data;
    friend BooksCheck checkBooks(Database &db, const BooksSnapshot &before);
};

// The books of the snapshot's company now, against the snapshot.
BooksCheck checkBooks(Database &db, const BooksSnapshot &before);

// For EXPECT_TRUE / ASSERT_TRUE: succeeds when checkBooks finds no fault, else
// fails with every fault listed.
::testing::AssertionResult booksHold(Database &db, const BooksSnapshot &before);
