#include "period_end/core/CalendarFlags.h"

#include "shell/core/CalendarService.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/transaction.h"

std::optional<bool> togglePeriodFlag(Database &db, CalendarService &calendar, std::int64_t rowId, const QString &module)
{
    std::optional<bool> open;
    for (const CalendarPeriod &row : calendar.current()) {
        if (row.id != rowId) continue;
        open = !row.isOpenFor(module);
        Transaction t(db);
        // The file's one calendar, whichever company of the file made it.
        db.execute(QStringLiteral("UPDATE FinancialCalendar SET %1 = ? WHERE ID = ?").arg(sqlName(module)),
                   {Variant(*open), Variant(row.id)});
        t.commit();
        break;
    }
    calendar.invalidate();
    return open;
}
