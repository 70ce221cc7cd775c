#pragma once
// A small company for the cash book tests: company "00", branches "000" and
// "001", a calendar of 2024 (month-end periods) with 2023 in the first history
// database.
//
//   Ledger (both branches): 1100 debtors control, 2100 creditors control,
//   2200 VAT output, 2210 VAT input, 4000 sales, 4600 discount allowed,
//   4610 discount received, 5000 expenses, 5100 job costs (cost-ledger code
//   "CL1"), 8400 bank (Type "Bank").
//   [Company Setup] 000 and 001: those defaults, LastJournalNo 12,
//   AutoIncrJournalRef true, EndOfFinPeriod 2024-12-31.
//   Cost ledger CL1: sub-accounts LAB, MAT; contracts JOB1, JOB2.
//   Customers C1 (VAT 14) in 000, C2 in 001; suppliers S1 (VAT 14) in 000.
//   Open items: invoice "INV100" of C1 (100.00, ID returned by invoiceId()),
//   supplier invoice "SI200" of S1 (-200.00).

#include "tav_test.h"

#include "check_books.h"

#include "cashbook/core/CashBookEntry.h"
#include "cashbook/core/CashBookPosting.h"

#include "db/database.h"
#include "value/variant.h"

#include <QString>
#include <memory>
#include <ostream>

// Texts in failure messages read as text.

namespace cashbook {
Currency cur(const char *text);
vb::Date period3Date();  // 2024-03-15
vb::Date periodM2Date(); // 2023-10-15 (period -2)

std::shared_ptr<Database> createCompany(const QString &folder);
std::shared_ptr<Database> openCompany(const QString &folder);
// Every row of every table, as text: equal before and after a refused posting.
QString dumpAll(Database &db);

// A line as the window stores it: amount signed (debit +, credit -).
CashBookLine line(const QString &ledger, const char *amount, const QString &sub = QString(),
                  const QString &reference = QStringLiteral("R1"), const QString &branch = QStringLiteral("000"));
// The allocation of a whole line to one open item (all in the current bucket).
AllocationResult wholeAllocation(std::int64_t transactionId, const Currency &amount, bool cleared = true);
} // namespace cashbook

class CashBookTest : public TavTest {
public:
    void SetUp() override;
    void TearDown() override;

    Variant scalar(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds); }
    Currency money(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds).toCurrency(); }
    QString text(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds).toText(); }
    void exec(const QString &sql, const Binds &binds = {}) { db->execute(sql, binds); }
    QString row(const QString &sql, const Binds &binds = {});
    void setOption(const char *field, const Variant &value, const QString &branch = QStringLiteral("000"));

    std::int64_t invoiceId();         // C1's INV100
    std::int64_t supplierInvoiceId(); // S1's SI200

    // Posts the entry with the request's period (3 unless told) and user "CLERK".
    CashBookPostResult post(const CashBookEntry &entry, int period = 3, bool systemReference = false);
    void expectBooks();

    std::shared_ptr<Database> db;
    std::unique_ptr<BooksSnapshot> books;
};

// The company opened as the program opens it, for the window tests: the
// primary database, company "00", user "CLERK" with every right; every form
// loaded is deleted at the end.
class CashBookProgramTest : public CashBookTest {
public:
    void SetUp() override;
    void TearDown() override;
};
