#include "tav_test.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

using PlatformTest = TavTest;

TEST_F(PlatformTest, WindowsDirectoryHonoursTavWindir)
{
    const QString dir = tempPath("custom-windir");
    qputenv("TAV_WINDIR", dir.toLocal8Bit());
    EXPECT_EQ(platform::windowsDirectory(), dir);
}

TEST_F(PlatformTest, WindowsDirectoryFallsBackToTheXdgConfigFolder)
{
    qunsetenv("TAV_WINDIR");
    const QString xdg = tempPath("xdg");
    qputenv("XDG_CONFIG_HOME", xdg.toLocal8Bit());
    const QString dir = platform::windowsDirectory();
    EXPECT_EQ(dir, xdg + "/Tavora");
    EXPECT_TRUE(QDir(dir).exists()); // created when missing

    qputenv("TAV_WINDIR", ""); // empty counts as not set
    EXPECT_EQ(platform::windowsDirectory(), xdg + "/Tavora");
}

TEST_F(PlatformTest, ProgramFolderIsTheExecutablesFolder)
{
    EXPECT_EQ(platform::programFolder(), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(QFile::exists(QCoreApplication::applicationFilePath()));
}

TEST_F(PlatformTest, NeverWindows9x)
{
    EXPECT_EQ(platform::GetOsPlatformId(), 0);
    EXPECT_FALSE(platform::IsWindows9x());
}

TEST_F(PlatformTest, AbsolutePaths)
{
    EXPECT_TRUE(platform::pathIsAbsolute("/etc/tav/TAV.INI"));
    EXPECT_FALSE(platform::pathIsAbsolute("sub/TAV.INI"));
    EXPECT_FALSE(platform::pathIsAbsolute("C:\\Tav\\TAV.INI"));
    EXPECT_FALSE(platform::pathIsAbsolute(""));
}

TEST_F(PlatformTest, FileExistence)
{
    const QString file = tempPath("Tav.MDB");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile hidden(tempPath(".hidden.MDB"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    QDir(tempDir()).mkdir("folder.MDB");
    ASSERT_TRUE(QFile::link(file, tempPath("link.MDB")));
    // Two links pointing at each other: the check itself fails.
    ASSERT_TRUE(QFile::link(tempPath("loopB"), tempPath("loopA")));
    ASSERT_TRUE(QFile::link(tempPath("loopA"), tempPath("loopB")));

    using platform::FileCheck;
    struct Case {
        QString path;
        FileCheck expected;
    };
    const Case cases[] = {
            {file, FileCheck::Exists},
            {tempPath("link.MDB"), FileCheck::Exists},
            {tempPath(".hidden.MDB"), FileCheck::Missing},
            {tempPath("folder.MDB"), FileCheck::Missing},
            {tempPath("none.MDB"), FileCheck::Missing},
            {file + "/below", FileCheck::Missing},
            {QString(), FileCheck::Missing},
            {tempPath("loopA"), FileCheck::Failed},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(platform::checkFile(c.path), c.expected) << c.path.toStdString();
        EXPECT_EQ(platform::fileExists(c.path), c.expected == FileCheck::Exists) << c.path.toStdString();
    }
}

TEST_F(PlatformTest, RunAndWaitTellsExitFailureAndTimeoutApart)
{
    using Outcome = platform::RunResult::Outcome;

    const auto ok = platform::runAndWait("/bin/sh", {"-c", "exit 0"}, 10000);
    EXPECT_EQ(ok.outcome, Outcome::Finished);
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_TRUE(ok.succeeded());

    const auto failed = platform::runAndWait("/bin/sh", {"-c", "exit 3"}, 10000);
    EXPECT_EQ(failed.outcome, Outcome::Finished);
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_FALSE(failed.succeeded());

    const auto missing = platform::runAndWait(tempPath("no-such-program"), {}, 10000);
    EXPECT_EQ(missing.outcome, Outcome::FailedToStart);
    EXPECT_FALSE(missing.errorText.isEmpty());

    const auto crashed = platform::runAndWait("/bin/sh", {"-c", "kill -9 $$"}, 10000);
    EXPECT_EQ(crashed.outcome, Outcome::Crashed);
    EXPECT_FALSE(crashed.succeeded());

    // The child writes its pid and then hangs; the timeout ends it.
    const QString pidFile = tempPath("child.pid");
    const auto late = platform::runAndWait("/bin/sh", {"-c", "echo $$ > \"$0\"; exec sleep 30", pidFile}, 300);
    EXPECT_EQ(late.outcome, Outcome::TimedOut);
    EXPECT_FALSE(late.succeeded());
    QFile pf(pidFile);
    ASSERT_TRUE(pf.open(QIODevice::ReadOnly));
    const qint64 childPid = pf.readAll().trimmed().toLongLong();
    ASSERT_GT(childPid, 0);
    EXPECT_FALSE(platform::isProcessAlive(childPid)); // killed and reaped
}

TEST_F(PlatformTest, RunAndWaitUsesTheWorkingFolder)
{
    const auto r = platform::runAndWait("/bin/sh", {"-c", "touch here.txt"}, 10000, tempDir());
    ASSERT_TRUE(r.succeeded());
    EXPECT_TRUE(QFile::exists(tempPath("here.txt")));
}

TEST_F(PlatformTest, DocumentUrls)
{
    EXPECT_EQ(platform::documentUrl("/usr/share/doc/tav/index.html"),
              QUrl::fromLocalFile("/usr/share/doc/tav/index.html"));
    EXPECT_EQ(platform::documentUrl("https://example.org/help"), QUrl("https://example.org/help"));
    EXPECT_EQ(platform::documentUrl("file:///tmp/a.html"), QUrl("file:///tmp/a.html"));
    EXPECT_EQ(platform::documentUrl("/tmp/a b#c.html").toLocalFile(), QStringLiteral("/tmp/a b#c.html"));
    EXPECT_EQ(platform::documentUrl("help/index.html"),
              QUrl::fromLocalFile(QDir::current().absoluteFilePath("help/index.html")));
}

TEST_F(PlatformTest, NetworkFileSystemTypes)
{
    struct Case {
        std::uint32_t type;
        const char *subtype;
        bool network;
    };
    const Case cases[] = {
            {0x6969u, "", true},          // NFS
            {0x517Bu, "", true},          // SMB
            {0xFF534D42u, "", true},      // CIFS
            {0xFE534D42u, "", true},      // SMB2
            {0x65735546u, "sshfs", true}, // FUSE sshfs
            {0x65735546u, "gvfsd-fuse", true},
            {0x65735546u, "ntfs-3g", false}, // FUSE serving a local disk
            {0x65735546u, "", false},
            {0xEF53u, "", false},     // ext4
            {0x58465342u, "", false}, // XFS
            {0x01021994u, "", false}, // tmpfs
            {0x9123683Eu, "", false}, // btrfs
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::isNetworkFileSystemType(c.type, QString::fromUtf8(c.subtype)), c.network)
                << std::hex << c.type << " " << c.subtype;

    // The test folder is local, and so is a file not yet created in it.
    EXPECT_FALSE(platform::isNetworkFileSystem(tempDir()));
    EXPECT_FALSE(platform::isNetworkFileSystem(tempPath("not/yet/Tav.MDB")));
}

TEST_F(PlatformTest, ProcessFacts)
{
    EXPECT_FALSE(platform::hostName().isEmpty());
    EXPECT_EQ(platform::processId(), QCoreApplication::applicationPid());
    EXPECT_TRUE(platform::isProcessAlive(platform::processId()));
    EXPECT_TRUE(platform::isProcessAlive(1)); // init runs as another user or as us
    EXPECT_FALSE(platform::isProcessAlive(0));
    EXPECT_FALSE(platform::isProcessAlive(-5));
    EXPECT_FALSE(platform::isProcessAlive(std::int64_t(1) << 40));

    QProcess child;
    child.start("/bin/sh", {"-c", "exit 0"});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = child.processId();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(platform::isProcessAlive(pid));
}

TEST_F(PlatformTest, ProcessStartMarkTellsProcessesOfOneIdApart)
{
    const QString mine = platform::processStartMark(platform::processId());
    ASSERT_FALSE(mine.isEmpty());
    EXPECT_EQ(platform::processStartMark(platform::processId()), mine); // the same process: the same mark
    EXPECT_NE(platform::processStartMark(1), mine);
    EXPECT_EQ(platform::processStartMark(0), QString());

    // A process whose name holds blanks and parentheses reads as well.
    const QString odd = tempPath("a) (b c");
    ASSERT_TRUE(QFile::link("/bin/sleep", odd));
    QProcess child;
    child.start(odd, {"5"});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = child.processId();
    const QString childMark = platform::processStartMark(pid);
    EXPECT_FALSE(childMark.isEmpty());
    // Marks tell apart processes of one id; processes of different ids may share
    // one when they started within the same clock tick (this test process and
    // its child often do), so only the boot part is compared here.
    EXPECT_EQ(childMark.section(QLatin1Char(' '), 0, 0), mine.section(QLatin1Char(' '), 0, 0));
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(platform::processStartMark(pid), QString()); // gone
}
