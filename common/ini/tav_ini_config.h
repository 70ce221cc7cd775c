#pragma once
// The configuration file "TAV.INI": where it is found and what the main program
// reads from it. Values only; the start-up shows the messages.
//
// [DataBases]  PrimaryDataBase, HistoryDataBase1, HistoryDataBase2, ReportsDataBase,
//              PathToReportsProgram, PathToErrFile ("No db Specified" when missing)
// [intl]       sCurrency ("Not Specified" when missing)

#include "value/locale.h" // CurrencySymbolNotSpecified

#include <QString>
#include <QStringList>

// The default text of a missing database setting, and its test.
inline const QString NoDbSpecified = QStringLiteral("No db Specified");
// The file name looked for in the configuration folder and the program folder.
inline const QString TavIniFileName = QStringLiteral("TAV.INI");

// Field widths the settings are read into: a width holds the characters and a
// terminating null, so a value keeps at most (width - 1) characters.
namespace TavIniWidth {
constexpr int DataBasePath = 80;   // PrimaryDataBase, HistoryDataBase1/2, ReportsDataBase
constexpr int ReportsProgram = 80; // PathToReportsProgram
constexpr int ErrFile = 120;       // PathToErrFile
constexpr int CurrencySymbol = 13; // sCurrency
} // namespace TavIniWidth

// A database setting counts as absent when its first 15 characters are exactly
// "No db Specified" (case-sensitive): "no db specified" and "" are paths.
bool isDbSpecified(const QString &setting);

struct TavIniSettings {
    QString PrimaryDataBase;      // -> PrimaryDBPath
    QString HistoryDataBase1;     // -> HistoryDB1Path
    QString HistoryDataBase2;     // -> HistoryDB2Path
    QString ReportsDataBase;      // -> ReportsDBPath (full value)
    QString PathToReportsProgram; // read for completeness; nothing in the program uses it
    QString PathToErrFile;
    QString CurrencySymbol; // [intl] sCurrency, or CurrencySymbolNotSpecified ("Not Specified");
                            // start-up hands it to Locale::setCurrencySymbol()
};

// Reads every setting of the file at iniPath, with the widths and defaults above.
// A missing file gives every default.
TavIniSettings readTavIni(const QString &iniPath);

// Reads [DataBases] PrimaryDataBase alone (read again after a first-run configuration).
QString readPrimaryDataBase(const QString &iniPath);

// The configuration-file path given on the command line, or an empty text.
// arguments are the command-line arguments after the program name. The first
// "INI=" (any letter case) is looked for in the arguments as if they were joined
// by blanks; it counts only when it does not stand at the very start of that
// command line (so "/INI=path" counts and "INI=path" as the first argument does
// not). The path is the rest of the argument that holds it, blanks included.
QString iniPathFromArguments(const QStringList &arguments);

struct TavIniLocation {
    enum class Outcome {
        Found,            // path is the configuration file to use
        NotFound,         // no path on the command line and no "TAV.INI" in either folder
        NamedFileMissing, // path (from the command line) is not an existing file
        CheckFailed,      // the existence check of path itself failed (e.g. permission denied)
    };
    Outcome outcome = Outcome::NotFound;
    QString path;                 // IniFilePath when Found; the path checked otherwise
    bool fromCommandLine = false; // true when the path came from "INI="
};

// Settles the configuration file: the "INI=" path of the command line (a
// relative one taken in the program folder), else "TAV.INI" in the configuration
// folder (platform::windowsDirectory()), else "TAV.INI" in the program folder;
// then checks that the file exists.
TavIniLocation locateTavIni(const QStringList &arguments);
