#include "shell/forms/GetPostingPeriod.h"

#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/messages.h"
#include "ui/msg.h"

int GetPostingPeriod(const vb::Date &PostingDate, const QString &ModuleName, bool AllowClosed,
                     CalendarService &calendar, CompanySettings &settings)
{
    const PeriodLookup lookup = ClassifyPostingPeriod(PostingDate, ModuleName, AllowClosed, calendar, settings);
    markSetupModeWhenCalendarEmpty(lookup, settings);
    if (lookup.refusal) Msg::show(*lookup.refusal);
    return lookup.period;
}

int GetPostingPeriod(const vb::Date &PostingDate, const QString &ModuleName, bool AllowClosed)
{
    return GetPostingPeriod(PostingDate, ModuleName, AllowClosed, calendarService(), currentCompanySettings());
}

bool CheckFinancialCalendarExists(const QString &CallerName, CalendarService &calendar)
{
    Q_UNUSED(CallerName);
    if (FinancialCalendarExists(calendar)) return true;
    Msg::show(StartupMessages::financialCalendarMissing());
    return false;
}

bool CheckFinancialCalendarExists(const QString &CallerName)
{
    return CheckFinancialCalendarExists(CallerName, calendarService());
}
