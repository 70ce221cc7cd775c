#pragma once
// The books the benchmarks of what a clerk waits for run on, each made once
// per run in a temporary file and kept for the run:
//  - the large book: company 00 with branches 000 and 001, 100,000 customers,
//    50,000 stock items and 1,000,000 transactions (400,000 customer
//    transactions, 100,000 of them on customer C1 over periods -47..12,
//    400,000 ledger transactions, 200,000 stock issues), a user BENCH with the
//    password SECRET;
//  - the empty book: the same set-up (company rows, the calendar of the
//    book's year, the ledger accounts the invoice posts to, customer C1, the
//    user) and only the 2,000 stock items the invoice benchmark's lines name.
// The book's financial year is the calendar year of the run (bookYear()), so
// today lies in it as it does for a clerk at work: a window that looks up
// today's period finds it rather than refusing the date with a box.
// Both can post a customer invoice of C1 dated in the book's year to accounts
// 1100, 2200, 4000, 4100, 4500 and 4900, items "ITEM000".. ("ITEM%03d").

#include "db/database.h"
#include "value/vbdate.h"

#include <QString>
#include <memory>

namespace bench {

struct Book {
    QString path;                 // the company file
    QString reportsPath;          // a reports file beside it
    std::shared_ptr<Database> db; // a connection of the benchmark's own
};

inline constexpr int kBookCustomers = 100000;
inline constexpr int kBookItems = 50000;
inline constexpr int kBookAccountRows = 100000; // customer C1's transactions
inline constexpr const char *kBookUser = "BENCH";
inline constexpr const char *kBookPassword = "SECRET";

// The books' financial year (January to December), and a day in it.
int bookYear();
vb::Date bookDate(int month, int day);

Book &largeBook();
Book &emptyBook();

// The code of stock item i ("ITEM000", "ITEM001", ... "ITEM49999").
QString bookItemCode(int i);

} // namespace bench
