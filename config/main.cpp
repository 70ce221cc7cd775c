// TavConfig: the configuration program.
//
// Command line and exit codes (the main program Tav32 relies on these; keep them stable):
//
//   TavConfig                          interactive: the options window, then the configuration window.
//   TavConfig Auto INIONLY INI=<path>  first run, unattended, no question: creates the company and
//                                      reports databases from the templates where they are missing,
//                                      writes PrimaryDataBase,
//                                      ReportsDataBase and PathToErrFile into [DataBases] of <path>
//                                      (other sections and keys kept), and exits.
//   TavConfig Auto INI=<path>          new company, unattended: the same, then writes the default
//                                      company name into the company's row of [Company Setup]
//                                      (company "00" branch "000", else the first row; an empty
//                                      table gets that first row), and exits.
//
//   - The words "Auto" and "INIONLY" are found in any letter case in the arguments other than
//     the "INI=" one; they may come as one argument ("Auto INIONLY") or as two. "Auto" counts
//     only as a word of its own, not inside a longer word.
//   - "INI=<path>" (or "/INI=<path>") is one argument of its own; the path is the rest of that
//     argument, blanks included; a relative path is taken from the working folder.
//   - The paths an unattended run uses are those <path> names; a setting that is missing,
//     blank or "No db Specified" takes the default file in <path>'s folder (Tav.MDB,
//     TavRepo.MDB, TavErr.TXT). Without "INI=", the configuration folder ($TAV_WINDIR, else the
//     XDG config folder + "/Tavora") and its TAV.INI are used. Nothing is written into the
//     program folder, and an existing database is never replaced by an unattended run.
//   - Exit code 0: the configuration is written (and, for "Auto", the company completed).
//     Exit code 1: it was not; the reason has been shown in a message box and written to the
//     standard error output.
//   - An interactive run exits with 0 when the user leaves. Given "INI=<path>", its window starts
//     on <path> and the default files beside it (nothing is read from it until the user asks).

#include "StartConfiguration.h"

#include "ui/ProgramStart.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Ending the program (a finished unattended run, Quit) leaves the event loop
    // with the code, or returns before it when the loop has not started yet.
    return runProgram(app, ProgramStartup{QStringLiteral("TavConfig"), {}, tavconfig::StartConfiguration, true});
}
