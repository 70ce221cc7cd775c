#pragma once
// The window side of the financial year roll-over (shell/core/financial_year.h):
// a roll-over before period 12 has begun is refused ahead of its question; a
// calendar with periods asks first (No changes nothing); the roll-over runs;
// a failure goes to HandleError ("Create New Financial Year") and the calendar
// shows unchanged; a success on a calendar that had periods says so; the
// calendar window shows the new periods and the set-up windows are closed.

void CreateNewFinancialYear();
