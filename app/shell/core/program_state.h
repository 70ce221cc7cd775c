#pragma once
// The run's program-wide values: one of each for the whole program, set by the
// start-up and the login and read everywhere. Before start-up every text is
// empty and every flag False.
//
// Not here:
//  - the database objects (MainWorkspace, PrimaryDB, HistoryDB1, HistoryDB2,
//    ReportsDB, ReportsRS) are owned by the database layer (common/db:
//    MainWorkspace() in db/workspace.h and the databases opened in it);
//  - the company settings and the financial calendar are read through the
//    CompanySettings and CalendarService services, not through recordsets held
//    open for the run;
//  - ErrorLogPath and the open log (ErrorLogFileNo) belong to the error log:
//    ErrorLog::path() in errors/error_log.h;
//  - CurrencySymbol belongs to the regional settings: Locale::currencySymbol()
//    in value/locale.h (start-up sets it from "TAV.INI" with setCurrencySymbol()).
// Each of those has exactly one owner, so no second copy is kept here.

#include <QString>

struct ProgramState {
    // Paths and settings from "TAV.INI" (widths as read there).
    QString IniFilePath;    // the configuration file in use
    QString PrimaryDBPath;  // PrimaryDataBase: the company database file
    QString HistoryDB1Path; // HistoryDataBase1; "No db Specified" when absent
    QString HistoryDB2Path; // HistoryDataBase2; "No db Specified" when absent
    QString ReportsDBPath;  // ReportsDataBase, the full value

    // Modes and flags.
    bool ClothingMode = false;      // "Clothing" on the command line: stock items are styles
    bool SemiColSizeMode = false;   // "SemiColSize" without "Clothing"
    bool EstimatingEnabled = false; // start-up sets it False; nothing sets it True
    bool SupplierPickListReady = false;
    bool StockPickListReady = false;
    bool SupplierEquivalentsPickListReady = false;

    // The user.
    QString CurrentCompanyCode; // 2 characters, set at login ("00" before the first calendar)
    QString CurrentUserName;    // upper-cased login name ("Developer" on the developer path)
    QString UserRights;         // two characters per right: "-1" granted, right n at 2n-1 and 2n

    // Back to the state before start-up (for tests).
    void reset() { *this = ProgramState{}; }
};

// The one instance for the whole run.
ProgramState &programState();
