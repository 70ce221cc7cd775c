#pragma once
// The financial calendars: the current one in the company database and, when
// they are configured, those of the two history databases (whole company
// databases of the two earlier financial years, attached read-only to the
// company database's connection as "hist1" and "hist2").
//
// The periods are read in period order and kept; a calendar is read again when
// its file has changed (another connection's commit, seen through PRAGMA
// data_version, or a write on this connection). Readers get copies and move no
// shared cursor.

#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Database;

// One row of FinancialCalendar.
struct CalendarPeriod {
    std::int64_t id = 0;
    int period = 0;
    std::optional<vb::Date> endDate; // none when the row has no end date
    bool debtors = true;
    bool creditors = true;
    bool generalLedger = true;
    bool stock = true;

    // The module flag named by one of "Debtors", "Creditors", "GeneralLedger",
    // "Stock" (exact names; error 3265 for any other).
    bool isOpenFor(const QString &moduleName) const;
};

// The module names, which are the flag columns of the calendar.
bool isCalendarModuleName(const QString &moduleName);

class CalendarService {
public:
    // The current calendar is FinancialCalendar of db's main file; the history
    // calendars are read from the schemas "hist1" and "hist2" of the same
    // connection when they are attached (setHistoryAttached).
    explicit CalendarService(std::shared_ptr<Database> db);

    Database &database() const { return *m_db; }
    const std::shared_ptr<Database> &databasePtr() const { return m_db; }

    // Marks history calendar n (1 or 2) as configured (its schema is attached).
    void setHistoryAttached(int n, bool attached);
    bool hasHistory(int n) const;

    // The periods in period order (ascending).
    std::vector<CalendarPeriod> current() const;
    // History calendar n (1 or 2): empty when it is not configured.
    std::vector<CalendarPeriod> history(int n) const;

    // True when the current calendar holds at least one row.
    bool currentExists() const { return !current().empty(); }

    // Forgets every copy: the next use reads again.
    void invalidate();

    // The schema of history calendar n ("hist1", "hist2").
    static QString historySchema(int n);

private:
    struct Cache {
        bool loaded = false;
        std::int64_t dataVersion = -1;
        std::int64_t ownChanges = -1;
        std::vector<CalendarPeriod> rows;
    };
    const std::vector<CalendarPeriod> &read(int which) const; // 0 current, 1, 2 history

    std::shared_ptr<Database> m_db;
    bool m_history[3] = {false, false, false};
    mutable Cache m_cache[3];
};
