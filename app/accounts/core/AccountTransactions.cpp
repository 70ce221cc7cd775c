#include "accounts/core/AccountTransactions.h"

#include "accounts/messages.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "value/conversions.h"
#include "value/tolerances.h"

#include <cmath>
#include <limits>

namespace {

// The columns every listing query reads, in this order.
const QString kLineColumns = QStringLiteral("ID, [Date], [Transaction], [Type], [Desc], Amount, Period");
const QString kOrder = QStringLiteral(" ORDER BY [Date], [Transaction], ID");
const QString kReverseOrder = QStringLiteral(" ORDER BY [Date] DESC, [Transaction] DESC, ID DESC");

QString accountCondition() { return QStringLiteral("CompanyCode = ? AND BranchCode = ? AND Code = ?"); }

Binds accountBinds(const AccountKey &key) { return {Variant(key.company), Variant(key.branch), Variant(key.code)}; }

// Rows before (or after) a key in the listing's order, Nulls first. The
// fragments differ only by which parts of the key are Null; every value is bound.
QString referenceBefore(const TransactionOrderKey &k, Binds &binds)
{
    binds.push_back(Variant(static_cast<long long>(k.id)));
    if (k.reference.isNull()) return QStringLiteral("([Transaction] IS NULL AND ID < ?)");
    binds.insert(binds.end() - 1, {k.reference, k.reference});
    return QStringLiteral("([Transaction] IS NULL OR [Transaction] < ? OR ([Transaction] = ? AND ID < ?))");
}

QString referenceAfter(const TransactionOrderKey &k, Binds &binds, bool inclusive)
{
    const QString idTest = inclusive ? QStringLiteral("ID >= ?") : QStringLiteral("ID > ?");
    binds.push_back(Variant(static_cast<long long>(k.id)));
    if (k.reference.isNull())
        return QStringLiteral("([Transaction] IS NOT NULL OR ([Transaction] IS NULL AND %1))").arg(idTest);
    binds.insert(binds.end() - 1, {k.reference, k.reference});
    return QStringLiteral("([Transaction] > ? OR ([Transaction] = ? AND %1))").arg(idTest);
}

QString before(const TransactionOrderKey &k, Binds &binds)
{
    if (k.date.isNull()) return QStringLiteral("([Date] IS NULL AND ") + referenceBefore(k, binds) + QLatin1Char(')');
    binds.push_back(k.date);
    binds.push_back(k.date);
    return QStringLiteral("([Date] IS NULL OR [Date] < ? OR ([Date] = ? AND ") + referenceBefore(k, binds) +
           QStringLiteral("))");
}

QString after(const TransactionOrderKey &k, Binds &binds, bool inclusive)
{
    if (k.date.isNull())
        return QStringLiteral("([Date] IS NOT NULL OR ([Date] IS NULL AND ") + referenceAfter(k, binds, inclusive) +
               QStringLiteral("))");
    binds.push_back(k.date);
    binds.push_back(k.date);
    return QStringLiteral("([Date] > ? OR ([Date] = ? AND ") + referenceAfter(k, binds, inclusive) +
           QStringLiteral("))");
}

TransactionLine readLine(const Statement &st)
{
    TransactionLine line;
    line.id = st.readInt64(0);
    line.date = st.value(1);
    line.rawReference = st.value(2);
    line.reference = NonBlankText(line.rawReference);
    line.type = NonBlankText(st.value(3));
    line.description = NonBlankText(st.value(4));
    const Variant amount = st.value(5);
    line.amount = amount.isNull() ? Currency() : amount.toCurrency();
    line.period = int(st.readInt64(6));
    return line;
}

} // namespace

std::optional<int> enquiryPeriod(const QString &text)
{
    const double value = std::floor(TextToNumber(Variant(text)));
    if (!std::isfinite(value) || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return int(value);
}

bool TransactionSummary::hasBroughtForwardLine() const
{
    // More than 0.009: 0.0091 shows the line, 0.009 does not.
    const std::int64_t raw = broughtForward.raw();
    return (raw < 0 ? -raw : raw) > Tolerance::AllocationCurrency.raw();
}

AccountTransactions::AccountTransactions(Database &db, AccountKind kind, AccountKey key)
        : m_db(db), m_kind(kind), m_key(std::move(key))
{}

TransactionSummary AccountTransactions::summarise(int from, int to) const
{
    return summarise(from, to, std::nullopt).range;
}

RangeSummaries AccountTransactions::summarise(int from, int to, std::optional<int> period) const
{
    // One pass over the account's entries in its (company, branch, code,
    // period, amount) index, reading no table row: the count and sum of each
    // period. The range's figures and those of the single period (the range's
    // own bounds when there is none) follow from them.
    const QString table = accountTables(m_kind).transactions;
    Statement st(m_db, QStringLiteral("SELECT Period, COUNT(*), money_sum(Amount) FROM %1 WHERE %2 GROUP BY Period")
                               .arg(sqlName(table), accountCondition()));
    st.bindAll(accountBinds(m_key));
    RangeSummaries out;
    TransactionSummary one;
    // A period's rows counted into a summary of from..to (a row of no period
    // counts only in the account's rows and total).
    auto add = [](TransactionSummary &s, int first, int last, const Variant &p, std::int64_t n, Currency sum) {
        s.rows += n;
        s.total += sum;
        if (p.isNull()) return;
        const std::int64_t at = p.toLongLong();
        if (at >= first && at <= last) s.inRange += n;
        if (at < first) {
            s.rowsBefore += n;
            s.broughtForward += sum;
        }
        if (at > last) s.rowsAfter += n;
    };
    const int p = period.value_or(from);
    while (st.step()) {
        const Variant at = st.value(0);
        const std::int64_t n = st.readInt64(1);
        const Variant v = st.readCurrency(2);
        const Currency sum = v.isNull() ? Currency() : v.toCurrency();
        add(out.range, from, to, at, n, sum);
        add(one, p, p, at, n, sum);
    }
    if (period) out.period = one;
    return out;
}

Currency AccountTransactions::balanceBefore(const TransactionOrderKey &key) const
{
    Binds binds = accountBinds(m_key);
    const QString condition = before(key, binds);
    Statement st(m_db, QStringLiteral("SELECT money_sum(Amount) FROM %1 WHERE %2 AND %3")
                               .arg(sqlName(accountTables(m_kind).transactions), accountCondition(), condition));
    st.bindAll(binds);
    if (!st.step()) return Currency();
    const Variant v = st.readCurrency(0);
    return v.isNull() ? Currency() : v.toCurrency();
}

std::vector<TransactionLine> AccountTransactions::firstPage(int from, int to, int limit) const
{
    if (limit <= 0 || from > to) return {};
    return firstPage(summarise(from, to), from, to, limit);
}

std::vector<TransactionLine> AccountTransactions::firstPage(const TransactionSummary &summary, int from, int to,
                                                            int limit) const
{
    // A new listing: its range's last line is read afresh.
    m_rangeEnd.reset();
    if (limit <= 0 || from > to || summary.inRange == 0) return {};
    // The first line of the range and the sum of every row before it, read
    // from the nearer end of the account: from the last row back when fewer
    // rows lie after the range than before it (the usual case: recent
    // periods), else from the first row on.
    const bool fromEnd = summary.rowsAfter + summary.inRange < summary.rowsBefore;
    Statement st(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
                               .arg(kLineColumns, sqlName(accountTables(m_kind).transactions), accountCondition(),
                                    fromEnd ? kReverseOrder : kOrder));
    st.bindAll(accountBinds(m_key));
    std::int64_t seen = 0;
    Currency passed; // the amounts of the rows read up to and including the line
    std::optional<TransactionLine> first;
    while (st.step()) {
        TransactionLine line = readLine(st);
        const bool inRange = line.period >= from && line.period <= to;
        if (!fromEnd && inRange) {
            first = std::move(line);
            break;
        }
        passed += line.amount;
        if (fromEnd && inRange && ++seen == summary.inRange) {
            first = std::move(line);
            break;
        }
    }
    if (!first) return {}; // rows went since the summary: the next refill reads them afresh
    const Currency opening = fromEnd ? summary.total - passed : passed;
    return scan(from, to, first->orderKey(), true, opening, limit);
}

std::vector<TransactionLine> AccountTransactions::nextPage(int from, int to, const TransactionLine &last,
                                                           int limit) const
{
    if (limit <= 0 || from > to) return {};
    return scan(from, to, last.orderKey(), false, last.balance, limit);
}

std::vector<TransactionLine> AccountTransactions::scan(int from, int to,
                                                       const std::optional<TransactionOrderKey> &start,
                                                       bool includeStart, Currency opening, int limit) const
{
    // Every row from the start on in order: rows outside the range move the
    // running balance at their place; the scan stops at the page's last line
    // or at the last line of the range.
    Binds binds = accountBinds(m_key);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                          .arg(kLineColumns, sqlName(accountTables(m_kind).transactions), accountCondition());
    if (start) sql += QStringLiteral(" AND ") + after(*start, binds, includeStart);
    // The last line of the range bounds the scan.
    const std::optional<TransactionOrderKey> rangeLast = rangeEnd(from, to);
    if (!rangeLast) return {};
    const TransactionOrderKey &end = *rangeLast;
    Binds endBinds;
    const QString endCondition = before(end, endBinds);
    sql += QStringLiteral(" AND (") + endCondition + QStringLiteral(" OR ID = ?)");
    for (const Variant &v : endBinds) binds.push_back(v);
    binds.push_back(Variant(static_cast<long long>(end.id)));
    // Plain date bounds, implied by the conditions above, let the account's
    // index start and stop the scan at the page's dates.
    if (start && !start->date.isNull()) {
        sql += QStringLiteral(" AND [Date] >= ?");
        binds.push_back(start->date);
        if (!end.date.isNull()) {
            sql += QStringLiteral(" AND [Date] <= ?");
            binds.push_back(end.date);
        }
    }
    sql += kOrder;

    Statement st(m_db, sql);
    st.bindAll(binds);
    std::vector<TransactionLine> lines;
    Currency balance = opening;
    while (int(lines.size()) < limit && st.step()) {
        TransactionLine line = readLine(st);
        balance += line.amount;
        if (line.period < from || line.period > to) continue;
        line.balance = balance;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<TransactionOrderKey> AccountTransactions::rangeEnd(int from, int to) const
{
    if (m_rangeEnd && m_rangeEnd->from == from && m_rangeEnd->to == to) return m_rangeEnd->last;
    Binds binds = accountBinds(m_key);
    binds.push_back(Variant(from));
    binds.push_back(Variant(to));
    Statement st(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND Period BETWEEN ? AND ? "
                                      "ORDER BY [Date] DESC, [Transaction] DESC, ID DESC LIMIT 1")
                               .arg(kLineColumns, sqlName(accountTables(m_kind).transactions), accountCondition()));
    st.bindAll(binds);
    RangeEnd end{from, to, std::nullopt};
    if (st.step()) end.last = readLine(st).orderKey();
    m_rangeEnd = end;
    return end.last;
}

ListingPlan planListing(const AccountTransactions &transactions, const QString &fromText, const QString &toText,
                        const std::function<int()> &currentPeriod, std::optional<int> likelyPeriod)
{
    ListingPlan plan;
    plan.label = AccountMessages::noDataToDisplay();
    const std::optional<int> from = enquiryPeriod(fromText);
    const std::optional<int> to = enquiryPeriod(toText);
    if (!from || !to) return plan;
    plan.from = *from;
    plan.to = *to;
    const RangeSummaries first = transactions.summarise(plan.from, plan.to, likelyPeriod);
    plan.summary = first.range;
    if (plan.summary.rows == 0) return plan;

    bool fellBack = false;
    while (plan.summary.inRange > kMaxListingLines) {
        plan.messages.push_back(AccountMessages::tooManyTransactions(plan.summary.inRange));
        if (fellBack) {
            plan.show = ListingPlan::Show::TooMany;
            plan.label = AccountMessages::tooManyRecordsLabel();
            return plan;
        }
        fellBack = true;
        const int p = currentPeriod ? currentPeriod() : 0;
        const int period = (p > 0 && p < 100) ? p : 1;
        plan.periodText = QString::number(period);
        plan.from = plan.to = period;
        // The period counted in the first pass needs no second one.
        plan.summary = first.period && likelyPeriod == period ? *first.period : transactions.summarise(period, period);
    }
    if (!plan.summary.hasBroughtForwardLine() && plan.summary.inRange == 0) return plan;
    plan.show = ListingPlan::Show::Lines;
    plan.label.clear();
    return plan;
}
