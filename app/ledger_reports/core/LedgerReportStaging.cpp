#include "ledger_reports/core/LedgerReportStaging.h"

#include "ledger_reports/messages.h"

#include "period_end/core/ProgressSink.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "value/conversions.h"
#include "value/currency.h"
#include "value/format.h"
#include "value/parse.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace ledger_reports {

namespace {

bool any(const QString &text) { return text == QStringLiteral("*"); }

// The master filters of the criteria over the unqualified columns of Debtors
// or Creditors (after "CompanyCode = ? AND "): branch, area, category, agent,
// each unless "*", and the department (unless "*") where the run keeps to it:
// the age analyses only.
Criteria masterFilters(const ReportCriteria &c, bool byDepartment)
{
    Criteria all;
    if (!any(c.branch)) all = all && eq("BranchCode", Variant(c.branch));
    if (!any(c.area)) all = all && eq("Area", Variant(c.area));
    if (!any(c.category)) all = all && eq("CustomerType", Variant(c.category));
    if (!any(c.agent)) all = all && eq("Rep", Variant(c.agent));
    // A blank department selects the accounts of no department (unset or blank).
    if (byDepartment && c.department.trimmed().isEmpty())
        all = all && isBlank("Department");
    else if (byDepartment && !any(c.department))
        all = all && eq("Department", Variant(c.department));
    return all;
}

QString accountCode(const ReportCriteria &c) { return c.accountCode.trimmed(); }

// Runs a statement built from fixed text and appended criteria.
void run(Database &db, const QString &sql, const Binds &binds = {}) { db.execute(sql, binds); }

void drop(Database &db, const QString &table)
{
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + sqlName(QStringLiteral("rpt"), table));
}

// The company's [Company Setup] rows of the run's letterhead: the chosen
// branch's, or every branch's for "*" (each account then prints under its own
// branch's heading). A branch of the accounts printed (`accounts`) that has no
// row of its own takes the main branch's, the row the run's options and
// heading come from: joined to no letterhead, its accounts would print nothing.
void stageLetterhead(Database &db, const ReportCriteria &c, const QString &table, const QString &accounts)
{
    drop(db, table);
    run(db,
        QStringLiteral("CREATE TABLE ") + sqlName(QStringLiteral("rpt"), table) +
                QStringLiteral(
                        " (BranchCode TEXT(3) COLLATE NOCASE, CompanyName TEXT(50), "
                        "CompanyNameLine2 TEXT(50), Address1 TEXT(50), Address2 TEXT(50), Address3 TEXT(50), "
                        "PostCode TEXT(10), Telephone TEXT(20), Facsimile TEXT(20), Advert1 TEXT(100), Advert2 "
                        "TEXT(100), Advert3 TEXT(100), Advert4 TEXT(255), CompanyRegNo TEXT(30), VATReg TEXT(30))"));
    QString sql =
            QStringLiteral("INSERT INTO ") + sqlName(QStringLiteral("rpt"), table) +
            QStringLiteral(
                    " (BranchCode, CompanyName, CompanyNameLine2, Address1, Address2, Address3, "
                    "PostCode, Telephone, Facsimile, Advert1, Advert2, Advert3, Advert4, CompanyRegNo, VATReg) SELECT "
                    "BranchCode, CompanyName, CompanyNameLine2, Address1, Address2, Address3, PostCode, Telephone, "
                    "Facsimile, Advert1, Advert2, Advert3, Advert4, CompanyRegNo, VATReg FROM [Company Setup] WHERE "
                    "CompanyCode = ? AND ");
    Binds binds{Variant(c.company)};
    Criteria branch;
    if (!any(c.branch)) branch = eq("BranchCode", Variant(c.branch));
    branch.appendSql(sql, binds);
    run(db, sql, binds);
    run(db,
        QStringLiteral("INSERT INTO ") + sqlName(QStringLiteral("rpt"), table) +
                QStringLiteral(" (BranchCode, CompanyName, CompanyNameLine2, Address1, Address2, Address3, PostCode, "
                               "Telephone, Facsimile, Advert1, Advert2, Advert3, Advert4, CompanyRegNo, VATReg) SELECT "
                               "a.BranchCode, s.CompanyName, s.CompanyNameLine2, s.Address1, s.Address2, s.Address3, "
                               "s.PostCode, s.Telephone, s.Facsimile, s.Advert1, s.Advert2, s.Advert3, s.Advert4, "
                               "s.CompanyRegNo, s.VATReg FROM (SELECT DISTINCT BranchCode FROM ") +
                sqlName(QStringLiteral("rpt"), accounts) +
                QStringLiteral(") AS a JOIN [Company Setup] AS s ON s.CompanyCode = ? AND s.BranchCode = ? WHERE NOT "
                               "EXISTS (SELECT 1 FROM [Company Setup] AS o WHERE o.CompanyCode = ? AND o.BranchCode = "
                               "a.BranchCode)"),
        {Variant(c.company), Variant(MainBranchCode), Variant(c.company)});
}

// The amount in the customer's own currency of each of the company's
// transactions that carries none (a cash-book receipt writes none), as the
// ageing in that currency takes such a row: its Amount at the currency's rate,
// to the cent; for a customer of no currency (or of a currency without a
// rate) the Amount itself, the figure the ageing keeps. Only a statement in
// the customer's currency prints these amounts (`wanted`); for another the
// table stays empty.
void stageForexFill(Database &db, const QString &company, bool wanted)
{
    drop(db, QStringLiteral("DrsForexFill"));
    run(db, QStringLiteral("CREATE TABLE rpt.DrsForexFill (ID LONG PRIMARY KEY, ForexAmount CURRENCY)"));
    if (!wanted) return;
    Statement rows(db, QStringLiteral("SELECT t.ID, t.Amount, CASE WHEN trim(coalesce(d.ExchangeRate, '')) <> '' THEN "
                                      "fx.ExchangeRate END FROM DrsTrans AS t JOIN Debtors AS d ON d.CompanyCode = "
                                      "t.CompanyCode AND d.BranchCode = t.BranchCode AND d.Code = t.Code LEFT JOIN "
                                      "ForeignExchange AS fx ON fx.ForeignCurrency = trim(d.ExchangeRate) WHERE "
                                      "t.CompanyCode = ? AND abs(coalesce(t.ForexAmount, 0)) < 0.005 AND "
                                      "abs(t.Amount) >= 0.005"));
    rows.bindAll({Variant(company)});
    std::vector<std::pair<std::int64_t, Currency>> filled;
    while (rows.step()) {
        const Currency amount = rows.value(1).toCurrency();
        const double rate = rows.value(2).isNull() ? 0.0 : rows.readDouble(2);
        filled.emplace_back(rows.readInt64(0), rate != 0.0 ? (amount / rate).roundedAway(2) : amount);
    }
    rows.reset();
    Statement &insert = db.cached(QStringLiteral("INSERT INTO rpt.DrsForexFill (ID, ForexAmount) VALUES (?, ?)"));
    for (const auto &[id, forex] : filled) {
        insert.bindAll({Variant(id), Variant(forex)});
        insert.execute();
    }
}

StagedRun age(Database &db, const AgeingFilter &filter, bool netting)
{
    StagedRun out;
    AgeingSteps steps;
    steps.net = netting && filter.ledger == AgeingLedger::Debtors;
    out.ageing = AgeAccounts(db, filter, steps, nullProgress());
    return out;
}

// A run in the customers' own currency ages the stored buckets converted, so
// that the report copies them; once they are copied, the stored ageing goes
// back to the home currency that the master file, the age analyses and every
// later run read.
void restoreHomeAgeing(Database &db, AgeingFilter filter, bool netting)
{
    if (!filter.foreignCurrency) return;
    filter.foreignCurrency = false;
    age(db, filter, netting);
}

// A period box that holds no number (blank or text) would re-age every
// account as at period 0 and print an empty report under that text.
std::optional<MsgRequest> refuseBadPeriod(const ReportCriteria &c)
{
    if (!vb::IsNumericText(c.period.trimmed())) return LedgerReportMessages::invalidPeriod();
    return std::nullopt;
}

// A run in the customer's own currency needs that currency's rate for every
// row without its own foreign amount (a cash-book receipt): without the rate
// such a row would print its home amount among the foreign ones.
std::optional<MsgRequest> refuseMissingRate(Database &db, const AgeingFilter &aged)
{
    if (std::optional<QString> currency = currencyWithoutRate(db, aged))
        return LedgerReportMessages::exchangeRateNotSet(*currency);
    return std::nullopt;
}

std::optional<MsgRequest> refuseBadCriteria(const ReportCriteria &c)
{
    if (std::optional<MsgRequest> period = refuseBadPeriod(c)) return period;
    // A customer statement asks for the code only to bring one customer's
    // balance forward; for one customer on open items, or for a group, a
    // blank code selects no customer and the statement prints empty.
    const bool codeNeeded = c.suppliers() ? c.singleCustomer : c.singleCustomer && c.balanceForward;
    if (codeNeeded && accountCode(c).isEmpty()) return LedgerReportMessages::noAccountCode(c.suppliers());
    return std::nullopt;
}

} // namespace

int reportPeriod(const ReportCriteria &c) { return int(std::floor(TextToNumber(Variant(c.period)))); }

AgeingFilter ageingFilter(const ReportCriteria &c, AgeingScope scope)
{
    AgeingFilter f;
    f.ledger = c.suppliers() ? AgeingLedger::Creditors : AgeingLedger::Debtors;
    f.company = c.company;
    f.period = reportPeriod(c);
    // A group's members are of every branch: every account of the company, nil balances too.
    if (scope == AgeingScope::Group) return f;
    f.branch = c.branch;
    f.area = c.area;
    f.category = c.category;
    f.rep = c.agent;
    if (scope == AgeingScope::AgeAnalysis) f.department = c.department;
    f.includeNil = c.includeNil;
    f.foreignCurrency = !c.suppliers() && c.foreignCurrency;
    // One account's run re-ages that account alone. A customer's statement in
    // its own currency converts the buckets it rebuilds: the stored ageing of
    // every other customer of that currency must not come out converted.
    if (c.singleCustomer && !accountCode(c).isEmpty() && (c.suppliers() || scope == AgeingScope::Printed))
        f.accountCode = accountCode(c);
    return f;
}

QString selectionCriteriaText(const ReportCriteria &c)
{
    return QStringLiteral("Branch = ") + c.branch + QStringLiteral(" ") + c.branchName + QStringLiteral("  Area=") +
           c.area + QStringLiteral("  Category=") + c.category + QStringLiteral("  Agent=") + c.agent;
}

QString forPeriodEndedText(const ReportCriteria &c, CalendarService &calendar)
{
    return c.period + QStringLiteral("    ") +
           vb::Format(Variant(GetPeriodEndDate(Variant(reportPeriod(c)), calendar)), QStringLiteral("Short Date"));
}

StagedRun stageAgeAnalysis(Database &db, const ReportCriteria &c, bool netting, const ClearWorkTable &clear)
{
    if (std::optional<MsgRequest> refusal = refuseBadPeriod(c)) return {refusal, {}};
    const AgeingFilter aged = ageingFilter(c, AgeingScope::AgeAnalysis);
    if (std::optional<MsgRequest> refusal = refuseMissingRate(db, aged)) return {refusal, {}};
    StagedRun out = age(db, aged, netting);
    const QString table = c.suppliers() ? CrsAgeAnalysisTable : DrsAgeAnalysisTable;
    if (clear) {
        if (!clear(table)) {
            restoreHomeAgeing(db, aged, netting);
            out.uncleared = true;
            return out;
        }
    } else {
        drop(db, table);
    }
    Binds binds{Variant(c.company)};
    Criteria selection = masterFilters(c, true);
    if (c.suppliers()) {
        if (c.singleCustomer && !accountCode(c).isEmpty()) selection = selection && eq("Code", Variant(accountCode(c)));
        run(db, QStringLiteral("CREATE TABLE rpt.CrsAgeAnalysis (Code TEXT(10) COLLATE NOCASE, LedgName TEXT(50), "
                               "Department TEXT(50), TELEPHONE TEXT(20), AgeCurr CURRENCY, Age30Days CURRENCY, "
                               "Age60Days CURRENCY, Age90Days CURRENCY, Age120Days CURRENCY, Rep TEXT(50), Area "
                               "TEXT(50), CustomerType TEXT(50), Facsimile TEXT(20))"));
        QString sql = QStringLiteral(
                "INSERT INTO rpt.CrsAgeAnalysis (Code, LedgName, Department, TELEPHONE, AgeCurr, Age30Days, "
                "Age60Days, Age90Days, Age120Days, Rep, Area, CustomerType, Facsimile) SELECT Code, LedgName, "
                "Department, Telephone, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, Rep, Area, "
                "CustomerType, Facsimile FROM Creditors WHERE CompanyCode = ? AND ");
        selection.appendSql(sql, binds);
        if (!c.includeNil)
            sql += QStringLiteral(" AND ABS(money_add(AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days)) > 0.005");
        run(db, sql, binds);
    } else {
        run(db, QStringLiteral("CREATE TABLE rpt.DrsAgeAnalysis (Code TEXT(10) COLLATE NOCASE, LedgName TEXT(50), "
                               "Department TEXT(50), TELEPHONE TEXT(20), AgeCurr CURRENCY, Age30Days CURRENCY, "
                               "Age60Days CURRENCY, Age90Days CURRENCY, Age120Days CURRENCY, Rep TEXT(50), Area "
                               "TEXT(50), CustomerType TEXT(50), Facsimile TEXT(20), Cell TEXT(20))"));
        QString sql = QStringLiteral(
                "INSERT INTO rpt.DrsAgeAnalysis (Code, LedgName, Department, TELEPHONE, AgeCurr, Age30Days, "
                "Age60Days, Age90Days, Age120Days, Rep, Area, CustomerType, Facsimile, Cell) SELECT Code, LedgName, "
                "Department, Telephone, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, Rep, Area, "
                "CustomerType, Facsimile, Cell FROM Debtors WHERE CompanyCode = ? AND ");
        selection.appendSql(sql, binds);
        if (!c.includeNil)
            sql += QStringLiteral(" AND ABS(money_add(AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days)) > 0.005");
        run(db, sql, binds);
    }
    restoreHomeAgeing(db, aged, netting);
    return out;
}

StagedRun stageStatements(Database &db, const ReportCriteria &c, bool netting)
{
    if (std::optional<MsgRequest> refusal = refuseBadCriteria(c)) return {refusal, {}};
    const bool group = groupOfCompanies(c);
    const QString code = accountCode(c);
    const int p = reportPeriod(c);
    const AgeingFilter aged = ageingFilter(c, group ? AgeingScope::Group : AgeingScope::Printed);
    if (std::optional<MsgRequest> refusal = refuseMissingRate(db, aged)) return {refusal, {}};
    StagedRun out = age(db, aged, netting);

    // The customers: the filters, one customer, or the group's own account.
    Criteria selection = masterFilters(c, false);
    if (c.singleCustomer || group) selection = selection && eq("Code", Variant(code));
    drop(db, QStringLiteral("DrsMastFilt"));
    run(db, QStringLiteral("CREATE TABLE rpt.DrsMastFilt (CompanyCode TEXT(2) COLLATE NOCASE, BranchCode TEXT(3) "
                           "COLLATE NOCASE, Code TEXT(10) COLLATE NOCASE, GroupOfCompanies TEXT(10), LedgName "
                           "TEXT(50), AgeCurr CURRENCY, Age30Days CURRENCY, Age60Days CURRENCY, Age90Days CURRENCY, "
                           "Age120Days CURRENCY, PostAdd1 TEXT(50), PostAdd2 TEXT(50), PostAdd3 TEXT(50), PostAdd4 "
                           "TEXT(50), PostCode TEXT(10), Terms LONG, Facsimile TEXT(20))"));
    {
        QString sql = QStringLiteral(
                "INSERT INTO rpt.DrsMastFilt (CompanyCode, BranchCode, Code, GroupOfCompanies, LedgName, AgeCurr, "
                "Age30Days, Age60Days, Age90Days, Age120Days, PostAdd1, PostAdd2, PostAdd3, PostAdd4, PostCode, "
                "Terms, Facsimile) SELECT CompanyCode, BranchCode, Code, GroupOfCompanies, LedgName, AgeCurr, "
                "Age30Days, Age60Days, Age90Days, Age120Days, PostAdd1, PostAdd2, PostAdd3, PostAdd4, PostCode, "
                "Terms, Facsimile FROM Debtors WHERE CompanyCode = ? AND ");
        Binds binds{Variant(c.company)};
        selection.appendSql(sql, binds);
        // Without nil balances a statement leaves out only a customer whose
        // buckets add up to exactly nil (the age analysis, half a cent).
        if (!c.includeNil && !c.singleCustomer && !group)
            sql += QStringLiteral(" AND money_add(AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days) <> 0");
        run(db, sql, binds);
    }

    // A group's buckets: the sums over its members, of every branch.
    QString groupBranch;
    if (group) {
        Criteria members = eq("GroupOfCompanies", Variant(code));
        QString sql = QStringLiteral(
                "SELECT money_sum(AgeCurr), money_sum(Age30Days), money_sum(Age60Days), money_sum(Age90Days), "
                "money_sum(Age120Days) FROM Debtors WHERE CompanyCode = ? AND ");
        Binds binds{Variant(c.company)};
        members.appendSql(sql, binds);
        Statement sums(db, sql);
        sums.bindAll(binds);
        Binds buckets;
        const bool found = sums.step();
        for (int i = 0; i < 5; ++i)
            buckets.emplace_back(found && !sums.value(i).isNull() ? sums.value(i).toCurrency() : Currency());
        sums.reset();
        run(db,
            QStringLiteral("UPDATE rpt.DrsMastFilt SET AgeCurr = ?, Age30Days = ?, Age60Days = ?, Age90Days = ?, "
                           "Age120Days = ?"),
            buckets);
        groupBranch = db.scalar(QStringLiteral("SELECT BranchCode FROM rpt.DrsMastFilt ORDER BY BranchCode LIMIT 1"))
                              .toText();
        // The group's code kept in several branches: one statement, on the
        // first branch's account; another would repeat the group's sums.
        run(db, QStringLiteral("DELETE FROM rpt.DrsMastFilt WHERE BranchCode <> ?"), {Variant(groupBranch)});
    }
    restoreHomeAgeing(db, aged, netting);

    stageForexFill(db, c.company, c.foreignCurrency);

    // Brought forward: the sums of the transactions before the period, per
    // customer (a group's on its own account, over its members).
    drop(db, QStringLiteral("DrsBFWD"));
    run(db, QStringLiteral("CREATE TABLE rpt.DrsBFWD (CompanyCode TEXT(2) COLLATE NOCASE, BranchCode TEXT(3) COLLATE "
                           "NOCASE, CODE TEXT(10) COLLATE NOCASE, SumOfAmount CURRENCY, SumOfForexAmount CURRENCY)"));
    if (c.balanceForward && group) {
        QString sql = QStringLiteral(
                "SELECT money_sum(t.Amount), money_sum(coalesce(x.ForexAmount, t.ForexAmount)) FROM DrsTrans AS t "
                "JOIN Debtors AS d ON d.CompanyCode = t.CompanyCode AND d.BranchCode = t.BranchCode AND d.Code = "
                "t.Code LEFT JOIN rpt.DrsForexFill AS x ON x.ID = t.ID WHERE "
                "t.CompanyCode = ? AND t.Period < ? AND d.GroupOfCompanies = ?");
        Statement sums(db, sql);
        sums.bindAll({Variant(c.company), Variant(p), Variant(code)});
        Currency amount, forex;
        if (sums.step()) {
            amount = sums.value(0).isNull() ? Currency() : sums.value(0).toCurrency();
            forex = sums.value(1).isNull() ? Currency() : sums.value(1).toCurrency();
        }
        sums.reset();
        run(db,
            QStringLiteral("INSERT INTO rpt.DrsBFWD (CompanyCode, BranchCode, CODE, SumOfAmount, SumOfForexAmount) "
                           "SELECT CompanyCode, BranchCode, Code, ?, ? FROM rpt.DrsMastFilt"),
            {Variant(amount), Variant(forex)});
    } else if (c.balanceForward) {
        run(db,
            QStringLiteral("INSERT INTO rpt.DrsBFWD (CompanyCode, BranchCode, CODE, SumOfAmount, SumOfForexAmount) "
                           "SELECT t.CompanyCode, t.BranchCode, t.Code, money_sum(t.Amount), "
                           "money_sum(coalesce(x.ForexAmount, t.ForexAmount)) FROM DrsTrans AS t LEFT JOIN "
                           "rpt.DrsForexFill AS x ON x.ID = t.ID WHERE t.CompanyCode = ? AND t.Period < ? AND "
                           "EXISTS (SELECT 1 FROM "
                           "rpt.DrsMastFilt AS m WHERE m.CompanyCode = t.CompanyCode AND m.BranchCode = t.BranchCode "
                           "AND m.Code = t.Code) GROUP BY t.CompanyCode, t.BranchCode, t.Code"),
            {Variant(c.company), Variant(p)});
    }

    // The lines: open items (and those settled in the period or later), or the
    // period's (balance forward), or one customer's, or all; a group's are its
    // members' lines, moved onto the group's account.
    drop(db, QStringLiteral("DrsTransFilt"));
    run(db, QStringLiteral("CREATE TABLE rpt.DrsTransFilt (Code TEXT(10) COLLATE NOCASE, BranchCode TEXT(3) COLLATE "
                           "NOCASE, CompanyCode TEXT(2) COLLATE NOCASE, Amount CURRENCY, ForexAmount CURRENCY, "
                           "[Date] DATETIME, Paid CURRENCY, PeriodCleared SMALLINT, [Desc] TEXT(255), [Transaction] "
                           "TEXT(50), [Type] TEXT(5))"));
    {
        QString sql = QStringLiteral(
                "INSERT INTO rpt.DrsTransFilt (Code, BranchCode, CompanyCode, Amount, ForexAmount, [Date], Paid, "
                "PeriodCleared, [Desc], [Transaction], [Type]) SELECT t.Code, t.BranchCode, t.CompanyCode, t.Amount, "
                "coalesce(x.ForexAmount, t.ForexAmount), t.[Date], t.Paid, t.PeriodCleared, t.[Desc], "
                "t.[Transaction], t.[Type] FROM DrsTrans AS t LEFT JOIN rpt.DrsForexFill AS x ON x.ID = t.ID WHERE "
                "t.CompanyCode = ?");
        Binds binds{Variant(c.company)};
        // A balance-forward statement lists every line of the period, whatever
        // the settlement boxes say: its brought-forward amount sums every
        // earlier line, settled or not, so a receipt of the period that
        // settles an earlier invoice must print beside it. An open-item
        // statement (and the detailed age analysis) lists the lines of the
        // period and before, as its ageing stands: a document posted in a
        // later period is neither in its buckets nor in its balance due.
        if (c.balanceForward) {
            sql += QStringLiteral(" AND t.Period = ?");
        } else {
            if (c.unsettledOnly && c.settledCurrentPeriod) {
                sql += QStringLiteral(" AND (money_add(t.Amount, t.Paid) <> 0 OR t.PeriodCleared >= ?)");
                binds.emplace_back(p);
            } else if (c.unsettledOnly) {
                sql += QStringLiteral(" AND money_add(t.Amount, t.Paid) <> 0");
            }
            sql += QStringLiteral(" AND t.Period <= ?");
        }
        binds.emplace_back(p);
        if (group) {
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM Debtors AS d WHERE d.CompanyCode = t.CompanyCode AND "
                                  "d.BranchCode = t.BranchCode AND d.Code = t.Code AND d.GroupOfCompanies = ?)");
            binds.emplace_back(code);
        } else {
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM rpt.DrsMastFilt AS m WHERE m.CompanyCode = "
                                  "t.CompanyCode AND m.BranchCode = t.BranchCode AND m.Code = t.Code)");
        }
        run(db, sql, binds);
    }
    if (group)
        run(db, QStringLiteral("UPDATE rpt.DrsTransFilt SET Code = ?, BranchCode = ?"),
            {Variant(code), Variant(groupBranch)});

    stageLetterhead(db, c, QStringLiteral("DrsCompanySetup"), QStringLiteral("DrsMastFilt"));

    // One row per customer and line (a customer without lines: one row),
    // under its own branch's letterhead; the brought-forward amount 0 where
    // the customer has no earlier transaction.
    drop(db, StatementsTable);
    run(db, QStringLiteral(
                    "CREATE TABLE rpt.Statements (SumOfAmount CURRENCY, SumOfForexAmount CURRENCY, BranchCode TEXT(3) "
                    "COLLATE NOCASE, Code TEXT(10) COLLATE NOCASE, LedgName TEXT(50), GroupOfCompanies TEXT(10), "
                    "AgeCurr CURRENCY, Age30Days CURRENCY, Age60Days CURRENCY, Age90Days CURRENCY, Age120Days "
                    "CURRENCY, PostAdd1 TEXT(50), PostAdd2 TEXT(50), PostAdd3 TEXT(50), PostAdd4 TEXT(50), "
                    "DrsMastFilt_PostCode TEXT(10), DrsMastFilt_Facsimile TEXT(20), Amount CURRENCY, ForexAmount "
                    "CURRENCY, [Date] DATETIME, Paid CURRENCY, PeriodCleared SMALLINT, [Desc] TEXT(255), "
                    "[Transaction] TEXT(50), [Type] TEXT(5), CompanyName TEXT(50), CompanyNameLine2 TEXT(50), "
                    "Address1 TEXT(50), Address2 TEXT(50), Address3 TEXT(50), DrsCompanySetup_PostCode TEXT(10), "
                    "Telephone TEXT(20), DrsCompanySetup_Facsimile TEXT(20), Advert1 TEXT(100), Advert2 TEXT(100), "
                    "Advert3 TEXT(100), Advert4 TEXT(255), CompanyRegNo TEXT(30), VATReg TEXT(30))"));
    run(db, QStringLiteral(
                    "INSERT INTO rpt.Statements (SumOfAmount, SumOfForexAmount, BranchCode, Code, LedgName, "
                    "GroupOfCompanies, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, PostAdd1, PostAdd2, "
                    "PostAdd3, PostAdd4, DrsMastFilt_PostCode, DrsMastFilt_Facsimile, Amount, ForexAmount, [Date], "
                    "Paid, PeriodCleared, [Desc], [Transaction], [Type], CompanyName, CompanyNameLine2, Address1, "
                    "Address2, Address3, DrsCompanySetup_PostCode, Telephone, DrsCompanySetup_Facsimile, Advert1, "
                    "Advert2, Advert3, Advert4, CompanyRegNo, VATReg) SELECT coalesce(b.SumOfAmount, 0), "
                    "coalesce(b.SumOfForexAmount, 0), m.BranchCode, m.Code, m.LedgName, m.GroupOfCompanies, "
                    "m.AgeCurr, m.Age30Days, m.Age60Days, m.Age90Days, m.Age120Days, m.PostAdd1, m.PostAdd2, "
                    "m.PostAdd3, m.PostAdd4, m.PostCode, m.Facsimile, t.Amount, t.ForexAmount, t.[Date], t.Paid, "
                    "t.PeriodCleared, t.[Desc], t.[Transaction], t.[Type], s.CompanyName, s.CompanyNameLine2, "
                    "s.Address1, s.Address2, s.Address3, s.PostCode, s.Telephone, s.Facsimile, s.Advert1, s.Advert2, "
                    "s.Advert3, s.Advert4, s.CompanyRegNo, s.VATReg FROM rpt.DrsMastFilt AS m LEFT JOIN "
                    "rpt.DrsTransFilt AS t ON t.CompanyCode = m.CompanyCode AND t.BranchCode = m.BranchCode AND "
                    "t.Code = m.Code JOIN rpt.DrsCompanySetup AS s ON s.BranchCode = m.BranchCode LEFT JOIN "
                    "rpt.DrsBFWD AS b ON b.CompanyCode = m.CompanyCode AND b.BranchCode = m.BranchCode AND b.CODE = "
                    "m.Code"));
    return out;
}

StagedRun stageRemittance(Database &db, const ReportCriteria &c)
{
    if (std::optional<MsgRequest> refusal = refuseBadCriteria(c)) return {refusal, {}};
    const QString code = accountCode(c);
    const int p = reportPeriod(c);
    const bool detailed = detailedAgeAnalysis(c);
    StagedRun out = age(db, ageingFilter(c, AgeingScope::Printed), false);

    Criteria selection = masterFilters(c, false);
    if (c.singleCustomer) selection = selection && eq("Code", Variant(code));
    drop(db, QStringLiteral("CrsMastFilt"));
    run(db, QStringLiteral("CREATE TABLE rpt.CrsMastFilt (CompanyCode TEXT(2) COLLATE NOCASE, BranchCode TEXT(3) "
                           "COLLATE NOCASE, Code TEXT(10) COLLATE NOCASE, LedgName TEXT(50), AgeCurr CURRENCY, "
                           "Age30Days CURRENCY, Age60Days CURRENCY, Age90Days CURRENCY, Age120Days CURRENCY, "
                           "PostAdd1 TEXT(50), PostAdd2 TEXT(50), PostAdd3 TEXT(50), PostAdd4 TEXT(50), PostCode "
                           "TEXT(10), Terms LONG)"));
    {
        QString sql = QStringLiteral(
                "INSERT INTO rpt.CrsMastFilt (CompanyCode, BranchCode, Code, LedgName, AgeCurr, Age30Days, "
                "Age60Days, Age90Days, Age120Days, PostAdd1, PostAdd2, PostAdd3, PostAdd4, PostCode, Terms) SELECT "
                "CompanyCode, BranchCode, Code, LedgName, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, "
                "PostAdd1, PostAdd2, PostAdd3, PostAdd4, PostCode, Terms FROM Creditors WHERE CompanyCode = ? AND ");
        Binds binds{Variant(c.company)};
        selection.appendSql(sql, binds);
        // Without nil balances only a supplier whose buckets add up to exactly nil is left out.
        if (!c.includeNil && !c.singleCustomer)
            sql += QStringLiteral(" AND money_add(AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days) <> 0");
        run(db, sql, binds);
    }

    // Brought forward, one row per supplier printed: 0 on an open-item run;
    // otherwise the sums of the rows reconciled before the period (remittance)
    // or of the rows of earlier periods (detailed age analysis).
    drop(db, QStringLiteral("CrsBFWD"));
    run(db, QStringLiteral("CREATE TABLE rpt.CrsBFWD (CompanyCode TEXT(2) COLLATE NOCASE, BranchCode TEXT(3) COLLATE "
                           "NOCASE, CODE TEXT(10) COLLATE NOCASE, SumOfAmount CURRENCY, SumOfSuppAmount CURRENCY)"));
    if (!c.balanceForward) {
        run(db, QStringLiteral("INSERT INTO rpt.CrsBFWD (CompanyCode, BranchCode, CODE, SumOfAmount, SumOfSuppAmount) "
                               "SELECT CompanyCode, BranchCode, Code, 0, 0 FROM rpt.CrsMastFilt"));
    } else {
        // The detailed age analysis sums the rows of earlier periods, a remittance advice those reconciled earlier.
        run(db,
            QStringLiteral(
                    "INSERT INTO rpt.CrsBFWD (CompanyCode, BranchCode, CODE, SumOfAmount, SumOfSuppAmount) SELECT "
                    "m.CompanyCode, m.BranchCode, m.Code, coalesce(s.SumOfAmount, 0), coalesce(s.SumOfSuppAmount, 0) "
                    "FROM rpt.CrsMastFilt AS m LEFT JOIN (SELECT t.CompanyCode, t.BranchCode, t.Code, "
                    "money_sum(t.Amount) AS SumOfAmount, money_sum(t.SuppAmount) AS SumOfSuppAmount FROM CrsTrans AS "
                    "t WHERE t.CompanyCode = ? AND (CASE WHEN ? THEN t.Period ELSE t.PeriodReconciled END) < ? GROUP "
                    "BY t.CompanyCode, t.BranchCode, t.Code) AS s ON s.CompanyCode = m.CompanyCode AND s.BranchCode = "
                    "m.BranchCode AND s.Code = m.Code"),
            {Variant(c.company), Variant(detailed), Variant(p)});
    }

    drop(db, QStringLiteral("CrsTransFilt"));
    run(db, QStringLiteral("CREATE TABLE rpt.CrsTransFilt (Code TEXT(10) COLLATE NOCASE, BranchCode TEXT(3) COLLATE "
                           "NOCASE, CompanyCode TEXT(2) COLLATE NOCASE, Amount CURRENCY, SuppAmount CURRENCY, [Date] "
                           "DATETIME, Paid CURRENCY, PeriodReconciled SMALLINT, PeriodCleared SMALLINT, [Desc] "
                           "TEXT(255), [Transaction] TEXT(50), [Type] TEXT(5))"));
    {
        QString sql = QStringLiteral(
                "INSERT INTO rpt.CrsTransFilt (Code, BranchCode, CompanyCode, Amount, SuppAmount, [Date], Paid, "
                "PeriodReconciled, PeriodCleared, [Desc], [Transaction], [Type]) SELECT t.Code, t.BranchCode, "
                "t.CompanyCode, t.Amount, t.SuppAmount, t.[Date], t.Paid, t.PeriodReconciled, t.PeriodCleared, "
                "t.[Desc], t.[Transaction], t.[Type] FROM CrsTrans AS t WHERE t.CompanyCode = ? AND EXISTS (SELECT 1 "
                "FROM rpt.CrsMastFilt AS m WHERE m.CompanyCode = t.CompanyCode AND m.BranchCode = t.BranchCode AND "
                "m.Code = t.Code)");
        Binds binds{Variant(c.company)};
        // A balance-forward run lists only rows its brought-forward amount
        // leaves out, whatever the unsettled boxes say: the statement options
        // tick them again while "Balance Forward" stays ticked, and open items
        // of earlier periods would then print both in that amount and as lines.
        if (c.balanceForward && detailed) {
            sql += QStringLiteral(" AND t.PeriodReconciled >= ? AND t.Period = ?");
            binds.insert(binds.end(), {Variant(p), Variant(p)});
        } else if (c.balanceForward) {
            sql += QStringLiteral(" AND t.PeriodReconciled = ?");
            binds.emplace_back(p);
        } else if (c.unsettledOnly && c.settledCurrentPeriod) {
            sql += QStringLiteral(" AND (money_add(t.Amount, t.Paid) <> 0 OR (t.PeriodCleared >= ? AND "
                                  "money_add(t.Amount, t.Paid) = 0)) AND t.Period <= ?");
            binds.insert(binds.end(), {Variant(p), Variant(p)});
        } else if (c.unsettledOnly) {
            sql += QStringLiteral(" AND money_add(t.Amount, t.Paid) <> 0 AND t.Period <= ?");
            binds.emplace_back(p);
        } else {
            sql += QStringLiteral(" AND t.Period <= ?");
            binds.emplace_back(p);
        }
        run(db, sql, binds);
    }

    stageLetterhead(db, c, QStringLiteral("CrsCompanySetup"), QStringLiteral("CrsMastFilt"));

    drop(db, RemittanceTable);
    run(db, QStringLiteral(
                    "CREATE TABLE rpt.Remittance (BranchCode TEXT(3) COLLATE NOCASE, SumOfAmount CURRENCY, "
                    "SumOfSuppAmount CURRENCY, Code TEXT(10) COLLATE NOCASE, LedgName TEXT(50), AgeCurr CURRENCY, "
                    "Age30Days CURRENCY, Age60Days CURRENCY, Age90Days CURRENCY, Age120Days CURRENCY, PostAdd1 "
                    "TEXT(50), PostAdd2 TEXT(50), PostAdd3 TEXT(50), PostAdd4 TEXT(50), CrsMastFilt_PostCode "
                    "TEXT(10), Amount CURRENCY, SuppAmount CURRENCY, [Date] DATETIME, Paid CURRENCY, PeriodCleared "
                    "SMALLINT, PeriodReconciled SMALLINT, [Desc] TEXT(255), [Transaction] TEXT(50), [Type] TEXT(5), "
                    "CompanyName TEXT(50), CompanyNameLine2 TEXT(50), Address1 TEXT(50), Address2 TEXT(50), Address3 "
                    "TEXT(50), CrsCompanySetup_PostCode TEXT(10), Telephone TEXT(20), Facsimile TEXT(20), Advert1 "
                    "TEXT(100), Advert2 TEXT(100), Advert3 TEXT(100), Advert4 TEXT(255), CompanyRegNo TEXT(30), VATReg "
                    "TEXT(30))"));
    run(db, QStringLiteral(
                    "INSERT INTO rpt.Remittance (BranchCode, SumOfAmount, SumOfSuppAmount, Code, LedgName, AgeCurr, "
                    "Age30Days, Age60Days, Age90Days, Age120Days, PostAdd1, PostAdd2, PostAdd3, PostAdd4, "
                    "CrsMastFilt_PostCode, Amount, SuppAmount, [Date], Paid, PeriodCleared, PeriodReconciled, [Desc], "
                    "[Transaction], [Type], CompanyName, CompanyNameLine2, Address1, Address2, Address3, "
                    "CrsCompanySetup_PostCode, Telephone, Facsimile, Advert1, Advert2, Advert3, Advert4, "
                    "CompanyRegNo, VATReg) SELECT m.BranchCode, coalesce(b.SumOfAmount, 0), "
                    "coalesce(b.SumOfSuppAmount, 0), m.Code, m.LedgName, m.AgeCurr, m.Age30Days, m.Age60Days, "
                    "m.Age90Days, m.Age120Days, m.PostAdd1, m.PostAdd2, m.PostAdd3, m.PostAdd4, m.PostCode, t.Amount, "
                    "t.SuppAmount, t.[Date], t.Paid, t.PeriodCleared, t.PeriodReconciled, t.[Desc], t.[Transaction], "
                    "t.[Type], s.CompanyName, s.CompanyNameLine2, s.Address1, s.Address2, s.Address3, s.PostCode, "
                    "s.Telephone, s.Facsimile, s.Advert1, s.Advert2, s.Advert3, s.Advert4, s.CompanyRegNo, s.VATReg "
                    "FROM rpt.CrsMastFilt AS m LEFT JOIN rpt.CrsTransFilt AS t ON t.CompanyCode = m.CompanyCode AND "
                    "t.BranchCode = m.BranchCode AND t.Code = m.Code JOIN rpt.CrsCompanySetup AS s ON s.BranchCode = "
                    "m.BranchCode LEFT JOIN rpt.CrsBFWD AS b ON b.CompanyCode = m.CompanyCode AND b.BranchCode = "
                    "m.BranchCode AND b.CODE = m.Code"));
    return out;
}

} // namespace ledger_reports
