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
// rep and department unless "*"; one account when its code is given. Unless
// nil balances are included, the rebuild leaves out every transaction row
// whose own five buckets add up to 0.005 or less in absolute value (the
// clearing still takes every selected account). The account's transactions
// are those of its own company, branch and code, whatever the letter case of
// the codes a row carries.
//
// In foreign currency (foreignCurrency set, customers only) a customer with a
// currency code has each row's buckets converted before they are shifted: times
// the row's ForexAmount / Amount, or, when either is within 0.005 of 0 (a
// cash-book receipt carries no ForexAmount), divided by the currency's rate,
// to four decimals. Supplier rows are never converted.
//
// A run can also net the customers' buckets (netAgeingBuckets, every customer
// of the company) and copy the buckets to the balance buckets (BalCurr ..
// Bal120Days) of the selection, all in the same transaction.

#include "errors/message_sink.h"
#include "period_end/core/ProgressSink.h"
#include "value/currency.h"
#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <array>
#include <exception>
#include <optional>
#include <vector>

class CalendarService;
class CompanySettings;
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
    int period = 0;               // the period the ageing stands at
    bool foreignCurrency = false; // customers in their own currency

    // One account alone, as at a period: no other filter.
    static AgeingFilter oneAccount(AgeingLedger ledger, const QString &company, const QString &branch,
                                   const QString &code, int period);
    // Every account of the ledger in the company, in every branch, nil
    // balances included, as at a period: no other criterion.
    static AgeingFilter wholeLedger(AgeingLedger ledger, const QString &company, int period);
};

// The filter's accounts as a WHERE text on the master table (alias m): the
// company always, then branch, area, category (CustomerType), rep and
// department unless "*" (a blank department: the accounts of none), and the
// one account when its code is given; the values are appended to binds in
// that order.
QString ageingSelection(const AgeingFilter &filter, std::vector<Variant> &binds);

// For a run in the customers' own currency: the currency code of the first
// selected customer that has a row to convert at the currency's rate (one
// without its own foreign amount) while that currency has no rate (none, or
// 0). Such a row has no figure in that currency; none found: nothing.
std::optional<QString> currencyWithoutRate(Database &db, const AgeingFilter &filter);

// The steps of one run, in this order.
enum class AgeingStep { Clear, Rebuild, Net, Copy };
struct AgeingSteps {
    bool clear = true;
    bool rebuild = true;
    bool net = false; // customers only; ignored for suppliers
    // The netting step's text shows even when the step does not net (the
    // customers' full run names all four steps in turn).
    bool showNetStep = false;
    bool copy = false; // account buckets to the balance buckets
};

struct AgeingRun {
    int accountsCleared = 0; // selected accounts whose buckets were cleared
    int accountsWritten = 0; // accounts given non-nil buckets
    int accountsNetted = 0;  // customers whose buckets the netting changed
    int accountsCopied = 0;  // accounts whose buckets were copied to the balances
    // "Master File Not Found" notes, to show after the commit.
    std::vector<MsgRequest> notes;
};

// Clears and rebuilds the selection's buckets; database errors raise after the
// transaction is rolled back.
AgeingRun AgeAccounts(Database &db, const AgeingFilter &filter);

// The steps asked for, in one BEGIN IMMEDIATE transaction, with the step under
// way reported to the sink (and, when failedAt is given, left there when a step
// raises). A failure rolls everything back and raises.
AgeingRun AgeAccounts(Database &db, const AgeingFilter &filter, const AgeingSteps &steps, ProgressSink &progress,
                      AgeingStep *failedAt = nullptr);

// Sets each negative bucket (oldest first) off against the positive buckets,
// oldest first; the sum of the five stays the same. Exact comparisons with 0.
// Buckets: current, 30, 60, 90, 120.
void netAgeingBuckets(std::array<Currency, 5> &buckets);

// The step texts of a full run ("Zeroing debtors ages", ...).
QString ageingStepText(AgeingLedger ledger, AgeingStep step);

// The error that ended a step after the clearing (the rebuild, the netting or
// the copy), as the box of its own that comes before the step's message: its
// description under the program's title, OK alone. A failed clearing shows
// its step's message alone.
MsgRequest ageingErrorBox(const std::exception &e);

// --- The full run of the routine procedures window

struct FullAgeingResult {
    bool completed = false;
    int period = 0;
    AgeingRun run;
    // Why the run stopped (after the rollback); none when it completed.
    std::optional<MsgRequest> failure;
    // The error itself, shown before the step's message when the rebuild,
    // the netting or the copy failed (a failed clearing says only its step).
    std::optional<MsgRequest> error;
};

// The other filters of a full run: area, category, rep and department as the
// open reports window of that ledger holds them, "*" otherwise; the suppliers'
// one account when the window narrows to a single supplier (customers are
// never narrowed to one). The window's "Print In Foreign Currency" is not
// among them: a full run copies the ageing to the balance buckets, which hold
// the account's balance in the home currency that every posting adds to.
struct AgeingReportFilters {
    QString area = QStringLiteral("*");
    QString category = QStringLiteral("*");
    QString rep = QStringLiteral("*");
    QString department = QStringLiteral("*");
    QString supplierCode; // empty: every supplier
};

// Ages every account of the company as at today's general-ledger period
// (closed periods allowed): clear, rebuild, netting (customers, when the
// company's main-branch settings ask for it) and copy to the balances, in one
// transaction. A refused date ends the run before anything is written, with the
// reason.
FullAgeingResult RunFullAgeing(Database &db, CalendarService &calendar, const CompanySettings &settings,
                               AgeingLedger ledger, const vb::Date &today, const AgeingReportFilters &filters,
                               ProgressSink &progress);
