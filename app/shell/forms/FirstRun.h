#pragma once
// First run and new company: starting the configuration program TavConfig
// unattended, the first row of [Company Setup], and the first financial
// calendar.
//
// TavConfig is run as a child process and waited for until it exits (with a
// time limit), with the configuration file in use passed as its own argument:
//   TavConfig Auto INIONLY INI=<path>   creates the missing company and reports
//                                      databases from the templates and writes
//                                      the [DataBases] keys of <path>;
//   TavConfig Auto INI=<path>           completes the new company (its name).
// Exit code 0 means done; anything else (or no exit in time) is a failure that
// the caller reports with a message.

#include "value/vbdate.h"

#include <QString>
#include <QStringList>

class Database;

namespace FirstRun {

// The placeholder company name of the first [Company Setup] row; TavConfig's
// "Auto" run replaces it.
inline const QString PlaceholderCompanyName = QStringLiteral("New Company");
inline const QString MainBranchName = QStringLiteral("Main Branch");
// How long start-up waits for TavConfig (milliseconds).
inline constexpr int kDefaultTavConfigTimeoutMs = 60000;

// The TavConfig program: the one set by setTavConfigProgram, else "TavConfig"
// in the program folder, else in "../config/" of it (the build tree). Empty
// when none is found.
QString tavConfigProgram();
void setTavConfigProgram(const QString &path); // empty: look it up again
void setTavConfigTimeoutMs(int ms);            // <= 0: the default
int tavConfigTimeoutMs();

// The arguments of an unattended run.
QStringList tavConfigArguments(bool iniOnly, const QString &iniPath);

// Runs TavConfig unattended and waits for it. True when it reported success;
// otherwise the "Configuration Not Completed" message has been shown.
bool runTavConfig(bool iniOnly, const QString &iniPath);

// Writes the first [Company Setup] row: company "00", branch "000" "Main
// Branch", the placeholder name, EndOfFinPeriod = today. Only for an empty
// table (the caller checks).
void writeFirstCompanyRow(Database &db, const vb::Date &today);
// Empties FinancialCalendar and the new company's ("00") Users (its calendar
// is built next; the login creates the first user).
void emptyCalendarAndUsers(Database &db);

// The first calendar's base date: the last day of the month before today's.
vb::Date initialCalendarBaseDate(const vb::Date &today);
// The end date of period i (1..12): the last day of the month i months after the base date.
vb::Date initialPeriodEndDate(const vb::Date &baseDate, int i);

// Builds the twelve periods of the first calendar in one transaction. On an
// error the transaction is rolled back, HandleError is called with location
// "Create New Financial Year" (its code is ignored) and false returned; the
// calendar then stays empty. The periods carry CurrentCompanyCode (normalised),
// which start-up sets to the new company before building.
bool BuildInitialFinancialCalendar(Database &db, const vb::Date &today);

// Sets EndOfFinPeriod of the company's main-branch row (the company's first row
// when it has no main branch; no other company's row is ever changed).
void setEndOfFinPeriod(Database &db, const QString &companyCode, const vb::Date &endOfYear);

} // namespace FirstRun
