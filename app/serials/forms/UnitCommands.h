#pragma once
// The commands of a customer's unit list ("Units And Serial Numbers At This
// Customer", SerialNoUnitMenu) and of a unit's job summary ("Jobs For Unit",
// UnitJobSummaryMenu). Every command takes the customer the list captured
// when it opened (its ListContext) and the unit of the list's current row.
//
//  - "Unit Details": the register with the customer's units in its combo (those
//    that stand at the customer now), the service summary shown, the unit
//    loaded; "Create New Serial Number / Unit": the same without loading, so a
//    unit typed and saved gets its first movement to the customer; both open
//    the register without its own right, which guards only its other doors;
//  - "Unit Job Card Summary": the list "Jobs For Unit : <stock code> Serial
//    Number : <serial>" with one row per service item and one column per job
//    card of the unit (ascending by number, headed "<number> :<date>"), each
//    column keeping its card's number;
//  - "Print List Of Units At Customer": the units report.
// An empty unit list says so and opens nothing.
//
// The job summary's commands act on the customer and unit the summary was
// opened for:
//  - "Create New Job Card": an empty card of the customer for the unit's next
//    service under a number the clerk types, linked to the unit, opened in the
//    job card window;
//  - "Copy To Next Service": the card of the current column copied to the
//    unit's next service, the copy opened;
//  - "Edit / Update Job": the card of the current column opened.
// With the service-item column current the last two say "No Job Selected".

#include <QString>

class SalesAgents;

void SerialNumberDetails_Click(SalesAgents &list);
void SerialNumberNew_Click(SalesAgents &list);
void SerialNumberJobCards_Click(SalesAgents &list);
void SerialNumberPrintUnits_Click(SalesAgents &list, const QString &pdfPath = QString());
void UnitJobSummaryCreateNew_Click(SalesAgents &summary);
void UnitJobSummaryCopy_Click(SalesAgents &summary);
void UnitJobSummaryEdit_Click(SalesAgents &summary);

// The job card number of a column of the job summary list ("" for the
// service-item column or a list of another kind).
QString jobCardNumberOfColumn(const SalesAgents &list, int column);

void installUnitCommands();
