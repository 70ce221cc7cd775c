#pragma once
// The diary's printed schedules, by the view's text: "Day" the job cards
// dated that day (DaySchedule), "Week" the appointments from the view's
// Monday 00:00 up to and including the next Monday 00:00 (WeeklySchedule),
// "Month" one block per day of the month with each customer's name, earliest
// start and count (MonthlySchedule over the session's rpt.MonthsAppointments),
// any other text the week layout over the month's first to last day. The
// preview is titled "Weekly Schedule"; a cancelled printer choice shows the
// printer warning and prints nothing.

#include "value/vbdate.h"

#include <QString>

class Database;

// pdfPath given: the schedule goes to that PDF file without a printer choice.
// True when something was output.
bool printDiarySchedule(Database &db, const QString &viewText, const vb::Date &date, const QString &pdfPath = {});

// Fills rpt.MonthsAppointments for the month of `date`: per day and customer of
// the company (each code once, whatever its branches) the first start time and
// the number of appointments, plus one "08:00" row per day. False when the
// table of an earlier print could not be cleared (the clearing has said why).
bool stageMonthsAppointments(Database &db, const QString &company, const vb::Date &date);
