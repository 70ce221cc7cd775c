#pragma once
// The financial year roll-over of a company database.
//
// One calendar per company database: the roll-over acts on the whole file (its
// FinancialCalendar rows, the clearing periods of its transactions and the year
// end of its [Company Setup] rows), so no company of the file is left a year
// behind.
//
//  - rollOverRefusal: a new year can only be created once its last period has
//    begun: before the first day of period 12 (the day after period 11's end)
//    the answer is "A new financial year can only be created from <that day>."
//    ("Create New Financial Year"); this also refuses a second roll-over of the
//    same year. An empty calendar is never refused.
//  - createNewFinancialYear, in one BEGIN IMMEDIATE transaction: refused as
//    rollOverRefusal refuses, checked again there (another clerk's roll-over
//    since the question was asked); else every period moves back 12 (its end
//    date kept); twelve periods 1 to 12 are added, each
//    ending on the last day of the month i months after the old year end (the
//    last period's end; for an empty calendar the end of the month before
//    today's); EndOfFinPeriod becomes period 12's end; PeriodCleared of cleared
//    cash-book lines, PeriodCleared of every cleared supplier and customer
//    entry and PeriodReconciled of reconciled supplier entries move back 12,
//    the open marker 100 never. Any error rolls everything back and is
//    returned.

#include "base/tav_error.h"
#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>

class Database;

std::optional<MsgRequest> rollOverRefusal(Database &db, const vb::Date &today);

struct RollOverResult {
    bool done = false;
    bool calendarWasEmpty = false;
    vb::Date newYearEnd;
    std::optional<TavError> error; // the failure, everything rolled back
    // Refused as rollOverRefusal refuses, checked again in the roll-over's own
    // transaction: another clerk's roll-over since the clerk was asked has
    // begun a year whose last period has not begun. Nothing is written.
    std::optional<MsgRequest> refusal;
};
RollOverResult createNewFinancialYear(Database &db, const QString &companyCode, const vb::Date &today);

// The question asked before a roll-over of a calendar that holds periods, and
// the message after it.
MsgRequest rollOverQuestion();
MsgRequest rollOverDone();
