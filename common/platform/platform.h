#pragma once
// Operating-system services in one place, so the rest of the code never asks
// the system directly: the configuration folder that stands for the "Windows
// directory", the program folder, file existence, starting another program and
// waiting for it, opening a document with the desktop's default program, the
// network file-system test for databases, and the process facts a session row
// records.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>

namespace platform {

// The configuration folder ("Windows directory"): $TAV_WINDIR when set and not
// empty, else the XDG config folder ($XDG_CONFIG_HOME or ~/.config) + "/Tavora",
// created when missing. No trailing "/".
QString windowsDirectory();

// The folder of the running program's executable (no trailing "/").
QString programFolder();

// The platform identifier of the extended version query: 0 on this system, which
// has no such identifier (1 would be the Windows 95/98 family).
std::int32_t GetOsPlatformId();
// True when GetOsPlatformId() is odd: never here, so callers take the path for
// other families (the program's own printer set-up form).
bool IsWindows9x();

// A path is absolute when it starts with "/".
bool pathIsAbsolute(const QString &path);

// "Exists": a file of that name is found that is not hidden (its name does not
// start with ".") and not a folder. Symbolic links are followed.
bool fileExists(const QString &path);

// The same test, telling a missing file from a check that itself failed
// (permission denied on a folder, an I/O error, a loop of links).
enum class FileCheck { Exists, Missing, Failed };
FileCheck checkFile(const QString &path);

// Starting another program and waiting for it to end.
struct RunResult {
    enum class Outcome {
        Finished,      // ended normally; exitCode holds its exit status
        FailedToStart, // not found, not executable, ...
        TimedOut,      // still running when the time was up; it has been killed
        Crashed,       // ended by a signal
    };
    Outcome outcome = Outcome::FailedToStart;
    int exitCode = -1;
    QString errorText; // the system's description when it did not finish normally

    bool succeeded() const { return outcome == Outcome::Finished && exitCode == 0; }
};
// Runs program with args and waits until it exits or timeoutMs passes
// (timeoutMs < 0: no time limit). workingDirectory empty: the current folder.
// Blocks the calling thread; no events are processed meanwhile.
RunResult runAndWait(const QString &program, const QStringList &args, int timeoutMs,
                     const QString &workingDirectory = QString());

// The URL openDocument() hands to the desktop: a text with a scheme
// ("https://...", "file:///...", "mailto:...") as it stands, anything else as a
// local file (a relative path taken from the current folder).
QUrl documentUrl(const QString &pathOrUrl);
// Opens a local file or page, or a URL, with the desktop's default program.
// Returns false when the desktop could not start one.
bool openDocument(const QString &pathOrUrl);

// True when path (or, for a file not yet created, its nearest existing folder)
// lies on a network file system: NFS, SMB/CIFS, AFS, Coda, 9P, Ceph, GlusterFS,
// Lustre, ..., or a FUSE mount of a network kind (sshfs, rclone, gvfs, s3fs, ...).
bool isNetworkFileSystem(const QString &path);
// The rule itself, from a statfs() f_type and, for FUSE, the mount's subtype
// ("sshfs" of "fuse.sshfs"; empty when unknown).
bool isNetworkFileSystemType(std::uint32_t statfsType, const QString &fuseSubtype);

// Facts a session row records.
QString hostName();
std::int64_t processId();
// True when a process with that id runs on this host (a process that exists but
// belongs to another user counts as running). Ids <= 0 are never alive.
bool isProcessAlive(std::int64_t pid);
// When a running process started, as a text that differs between any two
// processes that ever held the same id: the boot's id and the start in clock
// ticks since that boot. Empty when the process does not run (or cannot be read).
QString processStartMark(std::int64_t pid);

} // namespace platform
