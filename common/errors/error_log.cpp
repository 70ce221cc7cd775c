#include "error_log.h"

#include "error_texts.h"
#include "base/tav_error.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace ErrorLog {

namespace {

std::mutex g_mutex; // threads of one program share the descriptor, so the file lock alone does not part them
int g_fd = -1;
QString g_path;

long fileErrorNumber(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return 76; // path not found
    case EACCES:
    case EPERM:
    case EROFS:
        return 70; // permission denied
    case ENAMETOOLONG:
    case EINVAL:
        return 52; // bad file name or number
    case ENOSPC:
    case EDQUOT:
        return 61; // disk full
    case ENXIO:
    case ENODEV:
        return 68; // device unavailable
    default:
        return 75; // path/file access error (a folder, a busy file, ...)
    }
}

void closeLocked()
{
    if (g_fd >= 0) ::close(g_fd);
    g_fd = -1;
    g_path.clear();
}

} // namespace

QString pathFor(const std::optional<QString> &pathToErrFile, const QString &primaryDbPath)
{
    if (pathToErrFile) return *pathToErrFile;
    const qsizetype slash = primaryDbPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = primaryDbPath.lastIndexOf(QLatin1Char('.'));
    if (dot > slash && dot >= 0) return primaryDbPath.left(dot + 1) + QStringLiteral("TXT");
    return primaryDbPath + QStringLiteral(".TXT");
}

void open(const QString &path)
{
    std::lock_guard lock(g_mutex);
    closeLocked();
    if (path.isEmpty()) throw TavError(52, errorDescription(52), path);
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        const long number = fileErrorNumber(errno);
        throw TavError(number, errorDescription(number), path);
    }
    g_fd = fd;
    g_path = path;
}

bool isOpen()
{
    std::lock_guard lock(g_mutex);
    return g_fd >= 0;
}

QString path()
{
    std::lock_guard lock(g_mutex);
    return g_path;
}

bool appendLine(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::lock_guard lock(g_mutex);
    if (g_fd < 0) return false;
    // The lock is held only for this one write; a file system without locks
    // still gets the line, written by one call on a descriptor opened for appending.
    int rc;
    do {
        rc = ::flock(g_fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    const bool locked = rc == 0;
    bool ok = true;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(g_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += n;
    }
    if (locked) ::flock(g_fd, LOCK_UN);
    return ok;
}

void close()
{
    std::lock_guard lock(g_mutex);
    closeLocked();
}

} // namespace ErrorLog
