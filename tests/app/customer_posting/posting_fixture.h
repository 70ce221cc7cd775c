#pragma once
// A small company for the customer posting tests: company "00" with the
// branches "000" and "001", a calendar of 2024 (month-end periods) with 2023
// in the first history database, the ledger accounts the defaults name, two
// customers (one in US dollars at 2), stock items, and helpers that build
// documents the way the document form does.
//
//   Ledger (both branches): 1100 debtors control, 2200 VAT output, 4000 and
//   4100 sales, 4500 carriage, 4900 trade discount.
//   [Company Setup] 000 and 001: InvPrefix "INV", LastInvNo 41, CrnPrefix
//   "CRN", LastCreditNoteNo 41, the defaults above, EndOfFinPeriod 2024-12-31.
//   Customers: C1 and F1 (currency USD, rate 2, symbol "$") in 000, C2 in 001.
//   Stock (000): A1 (AvgCost 10, 4000, 100 in stock), B1 (AvgCost 20, 4000,
//   50), N1 (no sales code, AvgCost 5, 10), S1 (serial-numbered, AvgCost 100,
//   4000, 5); (001): A1 (AvgCost 12, 4100, 40).
//   Supplier side (both branches): ledger 2100 creditors control, 1500 VAT
//   input, 5000 and 5100 purchases, 5500 carriage, 5900 trade discount
//   received, named by the creditor defaults (DefaultPurchaseAccount 5000);
//   suppliers V1 in 000 and V2 in 001; purchase codes 5000 (B1: 5100, N1 none).

#include "tav_test.h"

#include "check_books.h"

#include "invoicing/core/DocumentModel.h"

#include "db/database.h"
#include "value/variant.h"

#include <QString>
#include <memory>

namespace posting {
// An amount written as text ("-126.50").
Currency cur(const char *text);

// Dates of the periods the tests use.
vb::Date period3Date();  // 2024-03-15
vb::Date period4Date();  // 2024-04-15
vb::Date periodM2Date(); // 2023-10-15: period -2 (the previous year's tenth)

// Builds the company database at path (schema, seed rows, the 2023 calendar
// in hist1 beside it) and returns it opened, hist1 attached.
std::shared_ptr<Database> createCompany(const QString &folder);
// Opens an existing company of createCompany (another clerk's connection).
std::shared_ptr<Database> openCompany(const QString &folder);

// A stock line as the form stores it (figures recomputed).
DocumentLine line(const QString &code, double supplied, double price, double discPerc = 0, double vatPerc = 14,
                  const QString &stockBranch = QStringLiteral("000"));
// A customer document of the company for customer code/branch, lines added
// with fresh ids and the totals recomputed.
DocumentModel document(DocumentKind kind, const std::vector<DocumentLine> &lines,
                       const QString &customer = QStringLiteral("C1"), const QString &branch = QStringLiteral("000"),
                       vb::Date date = period4Date());
// Recomputes lines and totals after a change.
void recalc(DocumentModel &model);

// Every row of every table of the file, as text: equal before and after a
// refused posting when nothing was written. The tables named in `leaveOut`
// are left out (an allocation's work rows, which its window drops as it
// closes).
QString dumpAll(Database &db, const QStringList &leaveOut = {});
} // namespace posting

class PostingTest : public TavTest {
public:
    void SetUp() override;
    void TearDown() override;

    Variant scalar(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds); }
    Currency money(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds).toCurrency(); }
    double number(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds).toDouble(); }
    QString text(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds).toText(); }
    void exec(const QString &sql, const Binds &binds = {}) { db->execute(sql, binds); }
    // The first row of a query, its columns as the layer reads them (money and
    // numbers with a period decimal and no trailing zeros), joined by "|".
    QString row(const QString &sql, const Binds &binds = {});
    void setOption(const char *field, const Variant &value, const QString &branch = QStringLiteral("000"));

    // The poster's check and post; post answers Yes to every question asked unless told otherwise.
    PostCheck check(const DocumentModel &model);
    PostResult post(const DocumentModel &model, const PostAnswers &answers = {},
                    const std::optional<AllocationResult> &allocation = std::nullopt,
                    const std::optional<ContractEntryRef> &entry = std::nullopt);
    // check, answer every question Yes, post; expects the document posted and returns its number.
    QString postOk(const DocumentModel &model, const std::optional<AllocationResult> &allocation = std::nullopt);

    // The books hold against the snapshot taken when the company was built
    // (checkBooks: documents balance, period columns agree with their rows,
    // customers, stock and the control account moved by exactly the rows).
    void expectBooks();
    // Takes the snapshot again (after a test adds rows of its own).
    void takeBooks();

    // The ledger rows of a document, "code branch amount" in row order.
    QStringList ledgerRows(const QString &number);
    // A customer's account as the ageing and the open items tell it:
    // "BalCurr|Bal30Days|Bal60Days|Bal90Days|Bal120Days|Actual4 open: n", n its
    // transactions with Amount + Paid not 0.
    QString account(const QString &code);

    std::shared_ptr<Database> db;
    std::unique_ptr<BooksSnapshot> books;
};
