#pragma once
// The start-up of the main program: shows the splash, reads the command line,
// settles and reads TAV.INI, opens the error log, the workspace and the
// databases (or repairs databases and ends), configures a first run or a new
// company with TavConfig, builds the first financial calendar, and hands over
// to the login (showLoginOrMainWindow, StartupHandOff.h).
//
// Runs inside an existing QApplication and returns once the hand-over is done
// (the caller then runs the event loop). Every way start-up ends the program
// goes through terminateProgram (errors/program_end.h).

#include <QString>
#include <QStringList>
#include <functional>

// The command-line words. The arguments are searched as one command line (the
// arguments joined by blanks), ignoring case, each word wherever it stands,
// also inside another word or inside the configuration path. The configuration
// path after "INI=" is the rest of its own argument (iniPathFromArguments).
struct StartupCommandLine {
    QString iniPath;             // from "INI=", empty when none
    bool clothing = false;       // "Clothing"
    bool semiColSize = false;    // "SemiColSize"
    bool repair = false;         // "/REPAIR"
    bool repairPrimary = false;  // "/PrimaryDataBase"
    bool repairReports = false;  // "/ReportsDataBase"
    bool repairHistory1 = false; // "/HistoryDataBase1"
    bool repairHistory2 = false; // "/HistoryDataBase2"
    bool calibration = false;    // "Calibration" (acted on only in developer builds)

    static StartupCommandLine parse(const QStringList &arguments);
};

// The start-up. arguments are the command-line arguments after the program name.
void StartProgram(const QStringList &arguments);

// The splash captions of the configuration steps.
namespace StartupCaptions {
inline const QString Config = QStringLiteral("Please be patient while Tavora completes its configuration - Config....");
inline const QString NewCompany =
        QStringLiteral("Please be patient while Tavora completes its configuration - New company....");
inline const QString FinancialCalendar =
        QStringLiteral("Please be patient while Tavora completes its configuration - Financial calendar....");
} // namespace StartupCaptions

// The user name of the developer start.
inline const QString DeveloperUserName = QStringLiteral("Developer");

// What start-up calls at the hand-over: showLoginOrMainWindow() (and on the
// developer start showMainMenuWithoutLogin()) unless replaced here, as tests
// and the scenario runner do. An empty function restores the default.
void setStartupHandOver(std::function<void()> handOver);

// Today's date as start-up sees it (tests fix it); an invalid date restores the clock.
void setStartupToday(const class QDate &date);
