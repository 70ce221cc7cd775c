#pragma once
// The ageing of customers' and suppliers' open items as at a period: every
// selected account's five buckets (AgeCurr, Age30Days, Age60Days, Age90Days,
// Age120Days) cleared and rebuilt from its transaction rows up to that period,
// in one BEGIN IMMEDIATE transaction, so a failure leaves every bucket as it
// was.
//
// Rebuilding: a row of the period itself adds its own split; a row d periods
// older adds its bucket i to bucket min(i + d, 4), so it moves one bucket older
// per period and everything four or more periods old gathers in Age120Days;
// rows of later periods are left out. An account whose new buckets add up, in
// absolute values, to 0.005 or less keeps the zeros of the clearing.
//
// Selection (AgeingFilter, passed by the caller instead of being read from a
// report selection window): the company always; the branch, area, category,
// rep and department unless "*"; one account when its code is given; and,
// unless nil balances are included, only accounts whose balance (BalCurr ..
// Bal120Days) is not nil. The account's transactions are those of its own
// company, branch and code.

#include <QString>

class Database;

enum class AgeingLedger { Debtors, Creditors };

struct AgeingFilter {
    AgeingLedger ledger = AgeingLedger::Debtors;
    QString company;
    QString branch = QStringLiteral("*");
    QString accountCode; // empty: every account of the selection
    QString area = QStringLiteral("*");
    QString category = QStringLiteral("*");
    QString rep = QStringLiteral("*");
    QString department = QStringLiteral("*");
    bool includeNil = true;
    int period = 0; // the period the ageing stands at

    // One account alone, as at a period: no other filter.
    static AgeingFilter oneAccount(AgeingLedger ledger, const QString &company, const QString &branch,
                                   const QString &code, int period);
};

struct AgeingRun {
    int accountsCleared = 0; // selected accounts whose buckets were cleared
    int accountsWritten = 0; // accounts given non-nil buckets
};

// Clears and rebuilds the selection's buckets; database errors raise after the
// transaction is rolled back.
AgeingRun AgeAccounts(Database &db, const AgeingFilter &filter);
