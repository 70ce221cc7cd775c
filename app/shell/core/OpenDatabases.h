#pragma once
// The databases start-up opens for the whole run, and the services over them.
//
//  - PrimaryDB(): the company database (one connection in MainWorkspace()). On
//    its connection are attached, read-only, the history databases that
//    TAV.INI names ("hist1" = HistoryDataBase1, "hist2" = HistoryDataBase2),
//    and the session's own work-table database "rpt" (a temporary file removed
//    at the end of the run) where report procedures create their work tables,
//    always schema-qualified (rpt.<table>).
//  - ReportsDB(): the reports database, or nullptr when the user chose to go on
//    without reports.
//  - calendarService(): the current and history financial calendars.
//  - companySettings(company, branch): a row of [Company Setup];
//    currentCompanySettings() is the main-branch row of CurrentCompanyCode
//    ("00" before a login).
//
// Every accessor but ReportsDB() raises error 91 (object not set) before
// start-up has opened the company database. A failure to open or attach a
// database is raised with that file attached (TavError::file), so the error
// handler's message names it.

#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"

#include <QString>
#include <memory>

class Database;

// Schema names of the attached databases.
inline const QString History1Schema = QStringLiteral("hist1");
inline const QString History2Schema = QStringLiteral("hist2");
inline const QString ReportWorkSchema = QStringLiteral("rpt");

Database &PrimaryDB();
std::shared_ptr<Database> PrimaryDBPtr();
// True while the company database is open.
bool PrimaryDBOpen();
// True when history database n (1 or 2) is attached.
bool HistoryDBOpen(int n);
std::shared_ptr<Database> ReportsDB();

CalendarService &calendarService();
CompanySettings companySettings(const QString &companyCode, const QString &branchCode = MainBranchCode);
// The main-branch row of the current company (cached; re-read when the database changes).
CompanySettings &currentCompanySettings();

namespace OpenDatabases {
// Opens the company database in MainWorkspace() and makes it the program's
// (raises the opening errors of the database layer; a file built from another
// version of the templates is refused: requireCurrentTemplate; start-up has
// upgraded an older one before).
void openPrimary(const QString &path);
// Attaches history database n read-only (its file must exist: 3024 otherwise;
// a file of another template version is refused and left detached).
void attachHistory(int n, const QString &path);
// Opens the reports database in MainWorkspace(), outside its transactions (a
// file of another template version is refused).
void openReports(const QString &path);
// Creates the session's work-table database (a temporary file) and attaches it as "rpt".
void attachReportWork();
// The path of the session's work-table file (empty before attachReportWork).
QString reportWorkPath();
// Closes everything opened here (the program's end and the tests).
void closeAll();
} // namespace OpenDatabases
