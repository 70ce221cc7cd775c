#pragma once
// A small company for the job card tests: company "00" with branches "000"
// and "001" ([Company Setup] rows; 000's QuotePrefix "Q", LastQuoteNo 200,
// LastSupplierQuoteNo 5), a calendar of 2024 (month-end periods).
//   Customers: C1 in 000 (contact "Ann", telephone "555"), C7 in 001.
//   Suppliers: S1 in 000.
//   Ledger 000: 5100 job costs (cost-ledger code "CL1"), 5000 expenses (none).
//   Cost ledger: sub-accounts S1, S2 of CL1; contracts C1, C2.
// A second company "01" holds a card "50" of its own.

#include "tav_test.h"

#include "db/database.h"
#include "value/variant.h"

#include <QString>
#include <memory>
#include <ostream>


class JobsTest : public TavTest {
public:
    void SetUp() override;
    void TearDown() override;

    QString text(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds).toText(); }
    long long count(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds).toLongLong(); }
    void exec(const QString &sql, const Binds &binds = {}) { db->execute(sql, binds); }
    // The rows of a query, fields joined by "|", rows by `rowSeparator`.
    QString rows(const QString &sql, const QString &rowSeparator = QStringLiteral(" "));
    // Every row of every table, as text: equal before and after a refusal.
    QString dumpAll();
    // A card of company 00 with the columns the window does not show filled.
    void addCard(const QString &number, const QString &branch = QStringLiteral("000"),
                 const QString &customer = QStringLiteral("C1"));
    void addLine(const QString &number, const QString &description, double quantity, double cost, double sell);
    // The windows' way in: the fixture's company file opened as the program's
    // company database, company 00, user CLERK with every right.
    void openAsPrimary();

    std::shared_ptr<Database> db;
};
