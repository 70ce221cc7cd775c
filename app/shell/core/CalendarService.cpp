#include "shell/core/CalendarService.h"

#include "shell/core/CompanySettings.h" // DatabaseStamp
#include "db/database.h"
#include "db/engine_errors.h"
#include "db/sql_names.h"
#include "db/statement.h"

bool isCalendarModuleName(const QString &moduleName)
{
    return moduleName == QLatin1String("Debtors") || moduleName == QLatin1String("Creditors") ||
           moduleName == QLatin1String("GeneralLedger") || moduleName == QLatin1String("Stock");
}

bool CalendarPeriod::isOpenFor(const QString &moduleName) const
{
    if (moduleName == QLatin1String("Debtors")) return debtors;
    if (moduleName == QLatin1String("Creditors")) return creditors;
    if (moduleName == QLatin1String("GeneralLedger")) return generalLedger;
    if (moduleName == QLatin1String("Stock")) return stock;
    throwTavError(3265, moduleName);
}

CalendarService::CalendarService(std::shared_ptr<Database> db) : m_db(std::move(db)) { m_history[0] = true; }

QString CalendarService::historySchema(int n) { return n == 1 ? QStringLiteral("hist1") : QStringLiteral("hist2"); }

void CalendarService::setHistoryAttached(int n, bool attached)
{
    if (n != 1 && n != 2) return;
    m_history[n] = attached;
    m_cache[n] = Cache{};
}

bool CalendarService::hasHistory(int n) const { return (n == 1 || n == 2) && m_history[n]; }

void CalendarService::invalidate()
{
    for (auto &c : m_cache) c = Cache{};
}

std::vector<CalendarPeriod> CalendarService::current() const { return read(0); }

std::vector<CalendarPeriod> CalendarService::history(int n) const
{
    if (!hasHistory(n)) return {};
    return read(n);
}

const std::vector<CalendarPeriod> &CalendarService::read(int which) const
{
    const QString schema = which == 0 ? QStringLiteral("main") : historySchema(which);
    Cache &cache = m_cache[which];
    const DatabaseStamp stamp = DatabaseStamp::of(*m_db, schema);
    if (cache.loaded && cache.dataVersion == stamp.dataVersion && cache.ownChanges == stamp.ownChanges)
        return cache.rows;
    cache.rows.clear();
    // The connection's prepared statement (its columns named, so its types
    // never change), reset whether read to its end or left by an error.
    Statement &st = m_db->cached(QStringLiteral("SELECT ID, Period, PeriodEndDate, Debtors, Creditors, GeneralLedger, "
                                                "Stock FROM %1 ORDER BY Period ASC, ID ASC")
                                         .arg(sqlName(schema, QStringLiteral("FinancialCalendar"))));
    const auto flagOf = [&](int col) { return st.isNull(col) ? true : st.value(col).toBool(); };
    try {
        while (st.step()) {
            CalendarPeriod p;
            p.id = st.readInt64(0);
            p.period = int(st.readInt64(1));
            if (!st.isNull(2)) p.endDate = st.value(2).toDate().datePart();
            p.debtors = flagOf(3);
            p.creditors = flagOf(4);
            p.generalLedger = flagOf(5);
            p.stock = flagOf(6);
            cache.rows.push_back(p);
        }
    } catch (...) {
        st.reset();
        cache.rows.clear();
        throw;
    }
    st.reset();
    cache.dataVersion = stamp.dataVersion;
    cache.ownChanges = stamp.ownChanges;
    cache.loaded = true;
    return cache.rows;
}
