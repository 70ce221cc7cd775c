#include "platform/platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

QString windowsDirectory()
{
    const QString fromEnv = qEnvironmentVariable("TAV_WINDIR");
    if (!fromEnv.isEmpty()) return QDir::cleanPath(fromEnv);
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!pathIsAbsolute(base)) base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    const QString dir = QDir::cleanPath(base + QStringLiteral("/Tavora"));
    QDir().mkpath(dir);
    return dir;
}

QString programFolder()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

std::int32_t GetOsPlatformId() { return 0; }

bool IsWindows9x() { return (GetOsPlatformId() & 1) != 0; }

bool pathIsAbsolute(const QString &path) { return path.startsWith(QLatin1Char('/')); }

FileCheck checkFile(const QString &path)
{
    if (path.isEmpty()) return FileCheck::Missing;
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0) {
        // A name that is not there, or a path through a plain file, is simply missing;
        // anything else means the check could not be made.
        return (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) ? FileCheck::Missing : FileCheck::Failed;
    }
    if (!S_ISREG(st.st_mode)) return FileCheck::Missing;
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.'))) return FileCheck::Missing;
    return FileCheck::Exists;
}

bool fileExists(const QString &path) { return checkFile(path) == FileCheck::Exists; }

RunResult runAndWait(const QString &program, const QStringList &args, int timeoutMs, const QString &workingDirectory)
{
    RunResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) {
        result.outcome = RunResult::Outcome::FailedToStart;
        result.errorText = process.errorString();
        return result;
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(-1);
            result.outcome = RunResult::Outcome::TimedOut;
            result.errorText = QStringLiteral("The program did not finish in time.");
            return result;
        }
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        result.outcome = RunResult::Outcome::Crashed;
        result.errorText = process.errorString();
        return result;
    }
    result.outcome = RunResult::Outcome::Finished;
    result.exitCode = process.exitCode();
    return result;
}

QUrl documentUrl(const QString &pathOrUrl)
{
    if (!pathOrUrl.startsWith(QLatin1Char('/'))) {
        const QUrl url(pathOrUrl, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1) return url;
    }
    return QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
}

bool openDocument(const QString &pathOrUrl) { return QDesktopServices::openUrl(documentUrl(pathOrUrl)); }

namespace {

// Undoes the octal escapes (\040 for a blank, ...) of /proc/self/mountinfo.
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

// The file-system type of the mount holding path, from /proc/self/mountinfo
// ("fuse.sshfs", "ext4", ...); empty when unknown.
QString mountTypeOf(const QString &canonicalPath)
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QString bestType;
    qsizetype bestLength = -1;
    const QByteArray all = file.readAll();
    for (const QByteArray &line : all.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 7) continue;
        const qsizetype dash = fields.indexOf(QByteArray("-"));
        if (dash < 0 || dash + 1 >= fields.size()) continue;
        const QString mountPoint = unescapeMountField(fields[4]);
        const bool inside = canonicalPath == mountPoint || mountPoint == QLatin1String("/") ||
                            canonicalPath.startsWith(mountPoint + QLatin1Char('/'));
        // Later lines for the same mount point are mounts stacked on top; they win.
        if (inside && mountPoint.size() >= bestLength) {
            bestLength = mountPoint.size();
            bestType = QString::fromUtf8(fields[dash + 1]);
        }
    }
    return bestType;
}

} // namespace

bool isNetworkFileSystemType(std::uint32_t statfsType, const QString &fuseSubtype)
{
    switch (statfsType) {
    case 0x6969u:     // NFS
    case 0x517Bu:     // SMB
    case 0xFF534D42u: // CIFS
    case 0xFE534D42u: // SMB2/SMB3
    case 0x564Cu:     // NCP (NetWare)
    case 0x5346414Fu: // AFS
    case 0x6B414653u: // kAFS
    case 0x73757245u: // Coda
    case 0x01021997u: // 9P
    case 0x00C36400u: // Ceph
    case 0x0BD00BD0u: // Lustre
        return true;
    case 0x65735546u: { // FUSE: depends on what serves it
        static const QStringList networkKinds = {
                QStringLiteral("sshfs"),    QStringLiteral("rclone"),    QStringLiteral("gvfsd-fuse"),
                QStringLiteral("s3fs"),     QStringLiteral("glusterfs"), QStringLiteral("curlftpfs"),
                QStringLiteral("smbnetfs"), QStringLiteral("ceph-fuse"), QStringLiteral("davfs"),
                QStringLiteral("webdav"),   QStringLiteral("gcsfuse"),   QStringLiteral("goofys"),
                QStringLiteral("juicefs"),  QStringLiteral("blobfuse"),  QStringLiteral("s3backer"),
                QStringLiteral("nfs"),      QStringLiteral("cifs"),      QStringLiteral("afpfs"),
        };
        return networkKinds.contains(fuseSubtype, Qt::CaseInsensitive);
    }
    default:
        return false;
    }
}

bool isNetworkFileSystem(const QString &path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    // A file not yet created is judged by the nearest folder that exists.
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath()) return false;
        info = QFileInfo(parent);
    }
    const QString canonical = info.canonicalFilePath();
    struct statfs fs {};
    if (::statfs(QFile::encodeName(canonical).constData(), &fs) != 0) return false;
    const auto type = static_cast<std::uint32_t>(fs.f_type);
    QString subtype;
    if (type == 0x65735546u) {
        const QString mountType = mountTypeOf(canonical);
        subtype = mountType.startsWith(QLatin1String("fuse.")) ? mountType.mid(5) : QString();
    }
    return isNetworkFileSystemType(type, subtype);
}

QString hostName() { return QSysInfo::machineHostName(); }

std::int64_t processId() { return static_cast<std::int64_t>(::getpid()); }

bool isProcessAlive(std::int64_t pid)
{
    if (pid <= 0 || pid != static_cast<std::int64_t>(static_cast<pid_t>(pid))) return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
    return errno == EPERM;
}

QString processStartMark(std::int64_t pid)
{
    if (pid <= 0 || pid != static_cast<std::int64_t>(static_cast<pid_t>(pid))) return QString();
    QFile bootFile(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    QFile statFile(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!bootFile.open(QIODevice::ReadOnly) || !statFile.open(QIODevice::ReadOnly)) return QString();
    const QByteArray boot = bootFile.readAll().trimmed();
    const QByteArray stat = statFile.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so
    // the fields are counted after its last ')'. The start time is field 22,
    // the 20th after the name.
    const qsizetype close = stat.lastIndexOf(')');
    if (boot.isEmpty() || close < 0) return QString();
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20) return QString();
    return QString::fromLatin1(boot + ' ' + fields[19]);
}

} // namespace platform
