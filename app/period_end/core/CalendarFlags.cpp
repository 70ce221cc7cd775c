#include "period_end/core/CalendarFlags.h"

#include "shell/core/CalendarService.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/transaction.h"

std::optional<bool> togglePeriodFlag(Database &db, CalendarService &calendar, const QString &company,
                                     std::int64_t rowId, const QString &module)
{
    std::optional<bool> open;
    for (const CalendarPeriod &row : calendar.current()) {
        if (row.id != rowId) continue;
        open = !row.isOpenFor(module);
        Transaction t(db);
        db.execute(QStringLiteral("UPDATE FinancialCalendar SET %1 = ? WHERE ID = ? AND CompanyCode = ?")
                           .arg(sqlName(module)),
                   {Variant(*open), Variant(row.id), Variant(company)});
        t.commit();
        break;
    }
    calendar.invalidate();
    return open;
}
