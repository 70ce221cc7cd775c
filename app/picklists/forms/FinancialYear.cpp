#include "picklists/forms/FinancialYear.h"

#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/financial_year.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "errors/handle_error.h"
#include "ui/msg.h"

void CreateNewFinancialYear()
{
    Database &db = PrimaryDB();
    const vb::Date today = vb::Date::today();
    if (const auto refusal = rollOverRefusal(db, today)) {
        Msg::show(*refusal);
        return;
    }
    if (calendarService().currentExists() && Msg::show(rollOverQuestion()) != vbYes) return;
    // The list window's pending edit is saved first, outside the roll-over.
    if (SalesAgents *list = listWindow(ListKind::FinancialCalendar))
        if (!list->model()->submitRow()) return;
    const RollOverResult r = createNewFinancialYear(db, programState().CurrentCompanyCode, today);
    calendarService().invalidate();
    currentCompanySettings().invalidate();
    if (r.error) {
        HandleError(*r.error, QStringLiteral("Create New Financial Year"));
        ShowFinancialCalendar();
        return;
    }
    if (r.refusal) {
        // Another clerk created the new year after this one was asked.
        Msg::show(*r.refusal);
        ShowFinancialCalendar();
        return;
    }
    ShowFinancialCalendar();
    if (!r.calendarWasEmpty) Msg::show(rollOverDone());
    UnloadSetupForms();
}
