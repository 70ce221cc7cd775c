#pragma once
// TavConfig's start-up and the values that live for its whole run.
//
// An interactive run (no "Auto" on the command line) shows ConfigurationOptions;
// an unattended run (the word "Auto" in the command line, any letter case) shows
// ConfigurationDetails on the defaults of the configuration in use and creates
// the configuration at once. See main.cpp for the command line the main program
// passes and the exit codes it reads.

#include <QString>
#include <QStringList>

namespace tavconfig {

// The fixed, non-blank company name an unattended run writes into a new company.
inline const QString DefaultCompanyName = QStringLiteral("New Tavora Company");
// The initial label of the shortcut.
inline const QString DefaultShortcutLabel = QStringLiteral("Tavora");
// The initial program group.
inline const QString DefaultProgramGroup = QStringLiteral("Tav");

// Default file names of a configuration.
inline const QString DefaultIniFileName = QStringLiteral("TAV.INI");
inline const QString DefaultPrimaryDbName = QStringLiteral("Tav.MDB");
inline const QString DefaultReportsDbName = QStringLiteral("TavRepo.MDB");
inline const QString DefaultErrorFileName = QStringLiteral("TavErr.TXT");
// The main program's file name.
inline const QString Tav32ProgramName = QStringLiteral("Tav32");

// Window captions.
inline const QString OptionsCaption = QStringLiteral("TavConfig - Configuration Options");
inline const QString DetailsCaption = QStringLiteral("TavConfig - Configuration Details");

// Exit codes of the program.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitNotConfigured = 1;

// What the command line asks for.
struct CommandLine {
    bool unattended = false; // the word "Auto" in any letter case (not inside a longer word, "_" joining one)
    bool iniOnly = false;    // "INIONLY" in any letter case, anywhere in the words
    QString iniPath;         // the configuration file named by an "INI=" argument, made absolute; empty when none

    // The words are looked for in the arguments other than the "INI=" one, joined
    // by blanks, so a configuration path holding "auto" changes nothing. An
    // argument starting with "INI=" or "/INI=" (any letter case) names the
    // configuration file: the rest of that argument, blanks included.
    static CommandLine parse(const QStringList &arguments);
};

// The run's values.
struct State {
    CommandLine commandLine;
    bool UnattendedMode = false; // set from the command line at start; nothing resets it
    QString ChosenPrimaryDBPath; // the company database whose name was last read
    bool ended = false;          // the program has been ended by a procedure
    int exitCode = ExitSuccess;  // the code it was ended with

    void reset() { *this = State{}; }
};
State &state();

// The folder of the default files: the folder of the configuration file the
// main program passed, else the configuration folder (the "Windows directory").
// Nothing is written into the program folder.
QString defaultFolder();
// The main program the shortcut starts when no program is named: Tav32 beside
// TavConfig, or in the build tree's app/ folder beside config/.
QString defaultTav32Path();
// Opens the program's help window (ui/HelpWindow.h) at its start page: the help
// pages beside the program, up its folders (build tree) or in the source tree.
// False when no help pages are found.
bool showHelp();

// The program's entry: reads the command line and shows the first window (an
// unattended run also creates the configuration, which normally ends the program).
void StartConfiguration(const QStringList &arguments);

// Ends the program at once with exitCode: every window closes without the exit
// question, and the orderly program end runs (terminateProgram).
void endTavConfig(int exitCode);

} // namespace tavconfig
