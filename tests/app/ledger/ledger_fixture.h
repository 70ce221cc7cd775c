#pragma once
// The ledger tests' fixture: the accounts fixture (companies "00" and "01",
// the year ending February, user ANNA of company 00) with bank lines and
// supplier transactions written as the postings leave them.

#include "accounts/accounts_fixture.h"

#include "value/currency.h"

class LedgerFixture : public AccountsFixture {
protected:
    // A bank line as posted: not reconciled (BankAmount 0, Difference = Amount, PeriodCleared 100).
    std::int64_t addBankLine(const QString &company, const QString &code, const vb::Date &date, const QString &ref,
                             const char *amount, int period, const QString &branch = QStringLiteral("000"))
    {
        db->execute(QStringLiteral("INSERT INTO CashBookTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], "
                                   "TransType, Amount, Period) VALUES (?, ?, ?, ?, ?, 'CB', ?, ?)"),
                    {Variant(company), Variant(branch), Variant(code), Variant(date), Variant(ref),
                     Variant(Currency::fromDouble(QString::fromLatin1(amount).toDouble())), Variant(period)});
        return db->lastInsertRowId();
    }

    std::int64_t addSupplierTrans(const QString &company, const QString &code, const vb::Date &date,
                                  const QString &ref, const char *amount, int period,
                                  const QString &branch = QStringLiteral("000"))
    {
        return addTrans("CrsTrans", company, branch, code, date, ref, QStringLiteral("CI"),
                        Variant(Currency::fromDouble(QString::fromLatin1(amount).toDouble())), period);
    }

    static Currency money(const char *text) { return Currency::fromDouble(QString::fromLatin1(text).toDouble()); }
};
