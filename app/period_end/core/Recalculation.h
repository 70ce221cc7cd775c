#pragma once
// The module recalculations: the ageing split of transaction rows repaired,
// the period of every transaction row derived again from its date, the period
// totals of the master files rebuilt from their transactions, and the stock
// quantities and average costs replayed from the opening values. Every routine
// keeps to one company.

#include "period_end/core/AgeAccounts.h"
#include "period_end/core/ProgressSink.h"

#include "errors/message_sink.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class CalendarService;
class CompanySettings;
class Database;

// --- Repair of the transaction rows' ageing split

// Where a row's five buckets differ from its Amount by more than 0.01, the
// difference goes into AgeCurr (one UPDATE for the company's rows). Returns
// the rows repaired.
int RepairTransactionAgeing(Database &db, AgeingLedger ledger, const QString &company);

// --- Period re-derivation

// One transaction table: its date and period columns and, for the order
// tables, a second pair.
struct PeriodColumns {
    QString table;
    QString dateColumn;
    QString periodColumn;
    QString secondDate;   // empty: one pair only
    QString secondPeriod;
};

// The module whose calendar flag dates the table's rows ("Debtors",
// "Creditors", "GeneralLedger", "Stock"); empty for a table not recalculated.
QString moduleOfTable(const QString &table);

// The tables of a module recalculation, in the order they are re-derived.
enum class RecalcModule { GeneralLedger, Creditors, Debtors, Stock };
std::vector<PeriodColumns> periodTablesOf(RecalcModule module);

// A question to the user; true for Yes (go on).
using AskUser = std::function<bool(const MsgRequest &)>;

// The two questions about a date that gets no period.
MsgRequest refusedDateQuestion(const QString &table, const QString &dateText);
MsgRequest refusedSecondDateQuestion(const QString &table);
// A run-time error that ends a walk: its description in an OK box with no
// title of its own.
MsgRequest recalculationError(const QString &description);

// Derives every row's period(s) again from its date(s) (closed periods
// allowed). A blank date leaves the row alone; a refused date asks (no
// transaction open while asking), after the look-up's own message where it has
// one (given to ask too, its answer not used); No stops and returns false, with
// the rows written before it kept. A database error (a date that is no date,
// a locked row, a missing column) is shown through ask as an OK box and ends
// the walk as a No does. Changed rows are written in short batches, each only
// while its date(s) still hold what was read.
bool RecalcTransactionPeriods(Database &db, CalendarService &calendar, const CompanySettings &settings,
                              const PeriodColumns &columns, ProgressSink &progress, const AskUser &ask);

// --- Period totals

struct RecalcRange {
    int first = 0;
    int last = 12;
    QString firstCode = QStringLiteral("0");
    QString lastCode = QStringLiteral("ZZZZZZ");
    QString branch = QStringLiteral("000"); // "*": every branch
};

// The period columns of the master file rebuilt from its transactions:
// current-year columns First..Last (within 1..12, and Actual0 for the ledger),
// the previous year whole, and for the ledger Actual0 as the sum of every entry
// before period 1 for accounts with such entries. "YE" entries are left out of
// the ledger's previous-year columns; customers count IN and CN, suppliers CI,
// CC, PO and JN (every row whose posting moves the purchases column); stock
// counts every issue (Sales) and receipt (Purch). Each member writes in one
// transaction; a failure leaves its columns as they were.
void RecalcLedgerPeriodActuals(Database &db, const QString &company, const RecalcRange &range,
                               ProgressSink &progress);
void RecalcDebtorPeriodSales(Database &db, const QString &company, const RecalcRange &range, ProgressSink &progress);
void RecalcCreditorPeriodPurchases(Database &db, const QString &company, const RecalcRange &range,
                                   ProgressSink &progress);
void RecalcStockIssuePeriods(Database &db, const QString &company, const RecalcRange &range, ProgressSink &progress);
void RecalcStockReceiptPeriods(Database &db, const QString &company, const RecalcRange &range,
                               ProgressSink &progress);

// --- Stock replay

// Quantity in stock and average cost of each item of the range replayed from
// its opening values over every movement of periods 1..12, receipts before
// issues of the same date; the cost of the issues of periods first..last is
// rewritten at the average of their date. Each item's movements are read and
// its rows written in one short transaction.
void RecalcStockAverageCost(Database &db, const QString &company, const RecalcRange &range, ProgressSink &progress);

// --- The window's checks

// The first check of every module ("Invalid Begin or End Period Specified").
std::optional<MsgRequest> periodRangeRefusal(int first, int last);
// The stock module's own check (first period 1..12).
std::optional<MsgRequest> stockPeriodRangeRefusal(int first, int last);
MsgRequest recalculationAborted();

// --- One module's recalculation, as the recalculate window runs it

struct ModuleRecalcOptions {
    RecalcModule module = RecalcModule::GeneralLedger;
    RecalcRange range;
    bool dontUpdateIssueCosts = true; // stock: leave the replay out
    // The periods whose issues the stock replay costs again: the period boxes'
    // numbers rounded to whole numbers, where the period totals take them down
    // (a box of 1.5 re-costs from period 2). None: the range's own periods.
    std::optional<int> replayFirst;
    std::optional<int> replayLast;
};

// Runs the module's steps in order, the step texts to the sink (the totals of
// every branch's accounts, customers, suppliers or items); returns the message
// that stopped it ("Recalculation Of Periods Aborted" after a No), or none.
// Database errors of a step raise; the steps before it stay done.
std::optional<MsgRequest> RunModuleRecalculation(Database &db, CalendarService &calendar,
                                                 const CompanySettings &settings, const ModuleRecalcOptions &options,
                                                 ProgressSink &progress, const AskUser &ask);
