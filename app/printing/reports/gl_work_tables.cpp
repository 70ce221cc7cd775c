#include "printing/reports/gl_work_tables.h"

#include "report/report_job.h"
#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PostingPeriods.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "value/day_bounds.h"
#include "value/format.h"
#include "value/locale.h"

#include <QStringList>

namespace {

using Binds = std::vector<Variant>;

const QString kLedgerMasterData = QStringLiteral("LedgerMasterData");

// A period column by its whitelisted name; a period the ledger has no column
// for cannot reach here (the builders refuse it first), so none is a fault.
QString column(const QString &alias, const QString &prefix, int period)
{
    const std::optional<QString> name = Periods::periodColumn(prefix, period);
    if (!name) throw TavError(3265, QStringLiteral("Item not found in this collection."));
    return alias + QStringLiteral(".[") + *name + QStringLiteral("]");
}

QString previousYearColumn(const QString &alias, const QString &prefix, int period)
{
    const std::optional<QString> name = Periods::previousYearColumn(prefix, period);
    if (!name) throw TavError(3265, QStringLiteral("Item not found in this collection."));
    return alias + QStringLiteral(".[") + *name + QStringLiteral("]");
}

// The actual of a period: current-year column n, or the previous year's column n + 12.
QString actualColumn(int period)
{
    return period >= 1 ? column(QStringLiteral("gl"), QStringLiteral("Actual"), period)
                       : previousYearColumn(QStringLiteral("gl"), QStringLiteral("Actual"), period);
}

// The exact sum of the terms (money_add takes two or more).
QString moneySum(QStringList terms)
{
    if (terms.size() == 1) terms << QStringLiteral("0");
    return QStringLiteral("money_add(") + terms.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// The account's department equal to the one asked for (bound), compared as
// every text of the books is, without regard to case: the account's department
// is typed freely, the one asked for is picked from the departments list. An
// account without a department has an empty one.
QString departmentCondition() { return QStringLiteral(" AND COALESCE(gl.Department, '') = ? COLLATE NOCASE"); }

// The ledger filter after the company condition (gl.CompanyCode = ?, bound
// first): the branch when not blank; the account range when both ends hold
// text; the department unless all (or, for the statements, blank).
QString ledgerFilter(const GLReportCriteria &c, Binds &binds, bool withAccounts, bool blankDepartmentIsAll)
{
    QString where;
    binds.push_back(Variant(c.companyCode));
    if (!c.branchCode.trimmed().isEmpty()) {
        where += QStringLiteral(" AND gl.BranchCode = ?");
        binds.push_back(Variant(NormaliseBranchCode(c.branchCode)));
    }
    if (withAccounts && !c.fromAccount.trimmed().isEmpty() && !c.toAccount.trimmed().isEmpty()) {
        where += QStringLiteral(" AND gl.Code BETWEEN ? AND ?");
        binds.push_back(Variant(c.fromAccount.trimmed()));
        binds.push_back(Variant(c.toAccount.trimmed()));
    }
    const QString department = c.department.trimmed();
    if (c.department != AllDepartments && !(blankDepartmentIsAll && department.isEmpty())) {
        where += departmentCondition();
        binds.push_back(Variant(department));
    }
    return where;
}

// Drops the work table and creates it again by its CREATE TABLE statement.
// False when it could not be dropped: the clearing has reported that itself,
// so the report ends there without a word of its own.
[[nodiscard]] bool recreate(Database &db, const QString &table, const QString &create)
{
    if (!DropReportsTable(db, table)) return false;
    db.execute(create);
    return true;
}

LedgerBuild notCleared()
{
    LedgerBuild out;
    out.notCleared = true;
    return out;
}

struct Range {
    int from = 0;
    int to = 0;
};

std::optional<Range> periodRange(const GLReportCriteria &c, std::optional<MsgRequest> &refusal)
{
    refusal = checkReportPeriods(c.fromPeriod, c.toPeriod);
    if (refusal) return std::nullopt;
    return Range{*reportPeriod(c.fromPeriod), *reportPeriod(c.toPeriod)};
}

} // namespace

vb::Date ledgerPeriodEndDate(CalendarService &calendar, int period)
{
    if (period >= 1) return GetPeriodEndDate(Variant(period), calendar);
    // A calendar rolled into a new year holds last year's periods itself.
    if (const vb::Date own = GetPeriodEndDate(Variant(period), calendar); own != vb::Date()) return own;
    if (calendar.hasHistory(1))
        for (const CalendarPeriod &r : calendar.history(1))
            if (r.period == period + Periods::History1Offset && r.endDate) return *r.endDate;
    const vb::Date current = GetPeriodEndDate(Variant(period + Periods::History1Offset), calendar);
    if (current == vb::Date()) return current;
    return vb::DateAdd(QStringLiteral("m"), -12, current);
}

QString reportDate(const vb::Date &date) { return vb::Format(Variant(date), QStringLiteral("Short Date")); }

QString ledgerYearText(CalendarService &calendar, int toPeriod)
{
    if (toPeriod > 0)
        return QStringLiteral(" For The Year Ended ") + reportDate(ledgerPeriodEndDate(calendar, Periods::LastOfYear));
    return QStringLiteral(" (") + reportDate(ledgerPeriodEndDate(calendar, toPeriod)) +
           QStringLiteral(") For The Year Ended ") + reportDate(ledgerPeriodEndDate(calendar, 0));
}

LedgerBuild buildStatementData(Database &db, CalendarService &calendar, const GLReportCriteria &c,
                               const vb::Date &endOfFinPeriod)
{
    LedgerBuild out;
    const std::optional<Range> range = periodRange(c, out.refusal);
    if (!range) return out;
    const bool current = range->from >= 1;
    // The month columns: the To period's actual and budget (the previous year's
    // budget is the budget column numbered T + 12, as the statements read it).
    const QString monthActual = actualColumn(range->to);
    const QString monthBudget =
            column(QStringLiteral("gl"), QStringLiteral("Budget"), current ? range->to : range->to + 12);
    QStringList actuals, budgets;
    if (current) actuals << column(QStringLiteral("gl"), QStringLiteral("Actual"), 0);
    for (int n = range->from; n <= range->to; ++n) {
        actuals << actualColumn(n);
        budgets << column(QStringLiteral("gl"), QStringLiteral("Budget"), current ? n : n + 12);
    }
    // Each amount summed exactly, then multiplied by its category's factor once; an account without a
    // type, whose type has no category or whose category has no factor keeps the ledger's own sign, so it
    // still shows its figures.
    const auto signedSum = [](const QStringList &terms) {
        return QStringLiteral("ROUND(") + moneySum(terms) +
               QStringLiteral(" * COALESCE(NULLIF(ac.ReportMult, 0), 1), 4)");
    };
    const QString figures = QStringList{signedSum({monthActual}), signedSum({monthBudget}), signedSum(actuals),
                                        signedSum(budgets)}
                                    .join(QStringLiteral(", "));
    Binds binds;
    const QString filter = ledgerFilter(c, binds, false, true);
    const QString sql = QStringLiteral("INSERT INTO rpt.LedgerMasterData SELECT gl.BranchCode, gl.Code, gl.LedgName, "
                                       "gl.[Type], gl.Category, ac.ISBS, ac.ReportMult, ") +
                        figures +
                        QStringLiteral(" FROM GeneralLedger AS gl LEFT JOIN [Account Categories] AS ac ON gl.[Type] = "
                                       "ac.AccountType WHERE gl.CompanyCode = ?") +
                        filter + QStringLiteral(" ORDER BY gl.BranchCode, gl.Code");
    if (!recreate(db, kLedgerMasterData,
                  QStringLiteral(
                          "CREATE TABLE rpt.LedgerMasterData (BranchCode TEXT(3), Code TEXT(10), LedgName TEXT(50), "
                          "[Type] TEXT(50), Category TEXT(50), ISBS TEXT(1), ReportMult DOUBLE, ActualMonthToDate "
                          "CURRENCY, BudgetMonthToDate CURRENCY, ActualYearToDate CURRENCY, BudgetYearToDate "
                          "CURRENCY)")))
        return notCleared();
    db.execute(sql, binds);

    // The headings print the To period as the clerk typed it, as the trial
    // balances do; the figures took the number it holds.
    const QString &to = c.toPeriod;
    const QString year = ledgerYearText(calendar, range->to);
    out.heading = (c.byPeriod ? QStringLiteral("Income Statement To The End Of Financial Period ")
                              : QStringLiteral("Income Statement For The Period Ended ")) +
                  to + year;
    out.secondHeading = QStringLiteral("Balance Sheet As At End Of Financial Period ") + to +
                        QStringLiteral(" For The Year Ended ") +
                        reportDate(range->to > 0 ? endOfFinPeriod : ledgerPeriodEndDate(calendar, range->to));
    return out;
}

LedgerBuild buildTwelveMonthData(Database &db, CalendarService &calendar, const GLReportCriteria &c,
                                 const vb::Date &endOfFinPeriod)
{
    LedgerBuild out;
    QString schema = QStringLiteral("main");
    QString heading;
    vb::Date yearEnd = endOfFinPeriod;
    switch (c.dataSource) {
    case GLDataSource::Actual:
        heading = QStringLiteral("12 Month Trial Balance Actual");
        break;
    case GLDataSource::Budget:
        heading = QStringLiteral("12 Month Trial Balance Budgeted Figures");
        break;
    case GLDataSource::Archive1:
    case GLDataSource::Archive2: {
        const int n = c.dataSource == GLDataSource::Archive1 ? 1 : 2;
        if (!db.isAttached(CalendarService::historySchema(n))) {
            out.refusal = GLReportMessages::noArchiveDatabase(n);
            return out;
        }
        schema = CalendarService::historySchema(n);
        heading = n == 1 ? QStringLiteral("12 Month Trial Balance Previous Year")
                         : QStringLiteral("12 Month Trial Balance Previous Year 2");
        // The archive year ends where its own calendar's last period ends (a
        // leap year's February included); an archive without a calendar is
        // taken to have ended one (two) years before the current one.
        yearEnd = vb::DateAdd(QStringLiteral("m"), -12 * n, endOfFinPeriod);
        const std::vector<CalendarPeriod> periods = calendar.history(n);
        for (auto p = periods.rbegin(); p != periods.rend(); ++p)
            if (p->endDate) {
                yearEnd = *p->endDate;
                break;
            }
        break;
    }
    }
    const bool budget = c.dataSource == GLDataSource::Budget;
    QStringList columns;
    columns << (budget ? QStringLiteral("0") : column(QStringLiteral("gl"), QStringLiteral("Actual"), 0));
    for (int n = 1; n <= 12; ++n)
        columns << column(QStringLiteral("gl"), budget ? QStringLiteral("Budget") : QStringLiteral("Actual"), n);
    const QString figures = columns.join(QStringLiteral(", "));
    const QString ledger = sqlName(schema, QStringLiteral("GeneralLedger"));
    const QString categories = sqlName(schema, QStringLiteral("Account Categories"));
    Binds binds;
    const QString filter = ledgerFilter(c, binds, true, false);
    const QString sql = QStringLiteral("INSERT INTO rpt.LedgerMasterData SELECT gl.BranchCode, gl.Code, gl.LedgName, "
                                       "ac.ISBS, ") +
                        figures + QStringLiteral(" FROM ") + ledger + QStringLiteral(" AS gl LEFT JOIN ") + categories +
                        QStringLiteral(" AS ac ON gl.[Type] = ac.AccountType WHERE gl.CompanyCode = ?") + filter +
                        QStringLiteral(" ORDER BY gl.BranchCode, gl.Code");
    if (!recreate(db, kLedgerMasterData,
                  QStringLiteral(
                          "CREATE TABLE rpt.LedgerMasterData (BranchCode TEXT(3), Code TEXT(10), LedgName TEXT(50), "
                          "ISBS TEXT(1), OpeningBalance CURRENCY, Actual1 CURRENCY, Actual2 CURRENCY, Actual3 "
                          "CURRENCY, Actual4 CURRENCY, Actual5 CURRENCY, Actual6 CURRENCY, Actual7 CURRENCY, Actual8 "
                          "CURRENCY, Actual9 CURRENCY, Actual10 CURRENCY, Actual11 CURRENCY, Actual12 CURRENCY)")))
        return notCleared();
    db.execute(sql, binds);
    out.heading = heading + QStringLiteral(" For The Year Ended ") + reportDate(yearEnd);
    // An archive's page names its own year's last period, as its heading does.
    const bool archive = c.dataSource == GLDataSource::Archive1 || c.dataSource == GLDataSource::Archive2;
    // The To period as the clerk typed it, as in the one-month report.
    out.forPeriodEnded = c.toPeriod + QStringLiteral("    ") +
                         reportDate(archive ? yearEnd : ledgerPeriodEndDate(calendar, Periods::LastOfYear));
    return out;
}

LedgerBuild buildMonthData(Database &db, CalendarService &calendar, const GLReportCriteria &c)
{
    LedgerBuild out;
    const std::optional<Range> range = periodRange(c, out.refusal);
    if (!range) return out;
    if (c.dataSource != GLDataSource::Actual) {
        out.refusal = GLReportMessages::archiveNotSupported();
        return out;
    }
    const bool current = range->from >= 1;
    QStringList actuals, budgets;
    if (current) actuals << column(QStringLiteral("gl"), QStringLiteral("Actual"), 0);
    for (int n = range->from; n <= range->to; ++n) {
        actuals << actualColumn(n);
        if (current) budgets << column(QStringLiteral("gl"), QStringLiteral("Budget"), n);
    }
    const QString monthBudget = current ? column(QStringLiteral("gl"), QStringLiteral("Budget"), range->to)
                                        : QStringLiteral("0");
    const QString figures = QStringList{actualColumn(range->to), monthBudget, moneySum(actuals),
                                        current ? moneySum(budgets) : QStringLiteral("0")}
                                    .join(QStringLiteral(", "));
    Binds binds;
    const QString filter = ledgerFilter(c, binds, true, false);
    const QString sql = QStringLiteral("INSERT INTO rpt.LedgerMasterData SELECT gl.BranchCode, gl.Code, gl.LedgName, "
                                       "ac.ISBS, gl.Department, ") +
                        figures +
                        // Every account of the selection, with a type or without.
                        QStringLiteral(" FROM GeneralLedger AS gl LEFT JOIN [Account Categories] AS ac ON gl.[Type] "
                                       "= ac.AccountType WHERE gl.CompanyCode = ?") +
                        filter + QStringLiteral(" ORDER BY gl.BranchCode, gl.Code");
    if (!recreate(db, kLedgerMasterData,
                  QStringLiteral(
                          "CREATE TABLE rpt.LedgerMasterData (BranchCode TEXT(3), Code TEXT(10), LedgName TEXT(50), "
                          "ISBS TEXT(1), Department TEXT(50), ActualMonthToDate CURRENCY, BudgetMonthToDate "
                          "CURRENCY, ActualYearToDate CURRENCY, BudgetYearToDate CURRENCY)")))
        return notCleared();
    db.execute(sql, binds);
    out.heading = (c.department != AllDepartments ? QStringLiteral("Department Balances To Period ")
                                                  : QStringLiteral("Trial Balance To Period ")) +
                  c.toPeriod + ledgerYearText(calendar, range->to);
    // The heading and the period's line print the To period as typed; the
    // figures took the number it holds.
    out.forPeriodEnded = c.toPeriod + QStringLiteral("    ") + reportDate(ledgerPeriodEndDate(calendar, range->to));
    return out;
}

LedgerBuild buildLedgerTransactionData(Database &db, const GLReportCriteria &c)
{
    LedgerBuild out;
    out.refusal = checkLedgerTransactionsCriteria(c);
    if (out.refusal) return out;
    const QString branch = NormaliseBranchCode(c.branchCode);
    const QString fromAccount = c.fromAccount.trimmed();
    const QString toAccount = c.toAccount.trimmed();
    Variant from, to;
    if (c.byPeriod) {
        from = Variant(*wholePeriod(c.fromPeriod));
        to = Variant(*wholePeriod(c.toPeriod));
    } else {
        vb::Date f, t;
        Locale::parseShortDate(c.fromPeriod.trimmed(), f);
        Locale::parseShortDate(c.toPeriod.trimmed(), t);
        const DayBounds days = dayBounds(f, t);
        from = days.from;
        to = days.through;
    }
    // The range by period number or by date: fixed conditions, the values bound.
    const QString before = c.byPeriod ? QStringLiteral(" AND Period < ?") : QStringLiteral(" AND [Date] < ?");
    const QString within =
            c.byPeriod ? QStringLiteral(" AND lt.Period BETWEEN ? AND ?") : QStringLiteral(" AND lt.[Date] BETWEEN ? AND ?");

    // Each account's balance before the range: every earlier row of its key.
    if (!recreate(db, QStringLiteral("LedgBFWD"),
                  QStringLiteral("CREATE TABLE rpt.LedgBFWD (CompanyCode TEXT(2), BranchCode TEXT(3), CODE TEXT(10), "
                                 "SumOfAmount CURRENCY)")))
        return notCleared();
    db.execute(QStringLiteral("INSERT INTO rpt.LedgBFWD SELECT CompanyCode, BranchCode, Code, money_sum(Amount) "
                              "FROM LedTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code BETWEEN ? AND ?") +
                       before + QStringLiteral(" GROUP BY CompanyCode, BranchCode, Code"),
               {Variant(c.companyCode), Variant(branch), Variant(fromAccount), Variant(toAccount), from});

    // The rows of the range, in the order account, date, reference.
    Binds binds{Variant(c.companyCode), Variant(branch), Variant(fromAccount), Variant(toAccount), from, to};
    QString department;
    if (c.department != AllDepartments) {
        department = departmentCondition();
        binds.push_back(Variant(c.department.trimmed()));
    }
    if (!recreate(db, QStringLiteral("LedgTrans"),
                  QStringLiteral("CREATE TABLE rpt.LedgTrans (LedgName TEXT(50), CompanyCode TEXT(2), BranchCode "
                                 "TEXT(3), Code TEXT(10), [DATE] "
                                 "DATETIME, [Transaction] TEXT(50), [Type] TEXT(5), [DESC] TEXT(255), Amount CURRENCY, "
                                 "Period INTEGER)")))
        return notCleared();
    // The account's own code: a row posted under the code in another case
    // (found by the case-blind lookup) stands under its account all the same.
    db.execute(QStringLiteral("INSERT INTO rpt.LedgTrans SELECT gl.LedgName, gl.CompanyCode, gl.BranchCode, gl.Code, "
                              "lt.[Date], lt.[Transaction], lt.[Type], lt.[Desc], lt.Amount, lt.Period FROM LedTrans "
                              "AS lt INNER JOIN GeneralLedger AS gl ON lt.CompanyCode = gl.CompanyCode AND "
                              "lt.BranchCode = gl.BranchCode AND lt.Code = gl.Code WHERE lt.CompanyCode = ? AND "
                              "lt.BranchCode = ? AND lt.Code BETWEEN ? AND ?") +
                       within + department +
                       QStringLiteral(" ORDER BY gl.Code, lt.[Date], lt.[Transaction], lt.ID"),
               binds);

    // The table the layout reads: each row with its account's brought-forward sum
    // (the keys compared as the books compare them, without regard to case).
    if (!recreate(db, QStringLiteral("AccTrans"),
                  QStringLiteral("CREATE TABLE rpt.AccTrans (LedgName TEXT(50), CompanyCode TEXT(2), BranchCode "
                                 "TEXT(3), Code TEXT(10), [DATE] "
                                 "DATETIME, [Transaction] TEXT(50), [Type] TEXT(5), [DESC] TEXT(255), Amount CURRENCY, "
                                 "Period INTEGER, LedgBFWD_CompanyCode TEXT(2), LedgBFWD_BranchCode TEXT(3), "
                                 "LedgBFWD_CODE TEXT(10), SumOfAmount CURRENCY)")))
        return notCleared();
    db.execute(QStringLiteral("INSERT INTO rpt.AccTrans SELECT t.LedgName, t.CompanyCode, t.BranchCode, t.Code, "
                              "t.[DATE], t.[Transaction], t.[Type], t.[DESC], t.Amount, t.Period, b.CompanyCode, "
                              "b.BranchCode, b.CODE, b.SumOfAmount FROM rpt.LedgTrans AS t LEFT JOIN rpt.LedgBFWD AS b "
                              "ON t.CompanyCode = b.CompanyCode COLLATE NOCASE AND t.BranchCode = b.BranchCode "
                              "COLLATE NOCASE AND t.Code = b.CODE COLLATE NOCASE "
                              "ORDER BY t.rowid"));
    // By date the heading names the two dates as dates, not as periods.
    const QString fromWords = c.byPeriod ? QStringLiteral("  Transactions From Period ")
                                         : QStringLiteral("  Transactions From ");
    const QString toWords = c.byPeriod ? QStringLiteral("  To Period ") : QStringLiteral("  To ");
    out.heading = QStringLiteral(" Ledger Account ") + c.fromAccount + QStringLiteral(" - ") + c.toAccount +
                  fromWords + c.fromPeriod + toWords + c.toPeriod;
    return out;
}
