#include "errors_fixture.h"

#include "errors/error_texts.h"
#include "base/tav_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <thread>
#include <unistd.h>

using ErrorLogTest = ErrorsTest;

TEST(ErrorLogPath, SpecifiedPathOrTheDatabasePathWithTxt)
{
    struct Case {
        std::optional<QString> errFile;
        const char *primary;
        const char *expected;
    };
    const Case cases[] = {
            {std::nullopt, "/data/Tav.MDB", "/data/Tav.TXT"},
            {std::nullopt, "/data/Tav.mdb", "/data/Tav.TXT"}, // extension found without regard to case
            {std::nullopt, "/data/My.Files/Co1.Mdb", "/data/My.Files/Co1.TXT"},
            {std::nullopt, "/data/My.Files/company", "/data/My.Files/company.TXT"},
            {QStringLiteral("/logs/errors.log"), "/data/Tav.MDB", "/logs/errors.log"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorLog::pathFor(c.errFile, QString::fromUtf8(c.primary)), QString::fromUtf8(c.expected))
                << c.primary;
}

TEST_F(ErrorLogTest, ReopeningAppendsAndNeverTruncates)
{
    ASSERT_TRUE(ErrorLog::appendLine(QStringLiteral("first")));
    ErrorLog::open(logPath);
    ASSERT_TRUE(ErrorLog::appendLine(QStringLiteral("second ✓")));
    EXPECT_EQ(logBytes(), QByteArray("first\nsecond \xE2\x9C\x93\n"));
    EXPECT_EQ(ErrorLog::path(), logPath);
}

TEST_F(ErrorLogTest, OpeningFailuresAreFileErrorsThatEndWithoutALogLine)
{
    long number = 0;
    try {
        ErrorLog::open(tempPath(QStringLiteral("no such folder/Tav.TXT")));
    } catch (const TavError &e) {
        number = e.number();
    }
    EXPECT_EQ(number, 76);
    EXPECT_FALSE(ErrorLog::isOpen());

    msg->expect(QStringLiteral("Tavora"), vbOK);
    EXPECT_EQ(HandleError(number, QStringLiteral("OrvaneInit Main")), ErrorCode::End);

    try {
        ErrorLog::open(QString());
        ADD_FAILURE() << "an empty path opened";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 52);
    }
}

TEST_F(ErrorLogTest, LogInAFolderWithoutWriteAccessIsPermissionDenied)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    const QString folder = tempPath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    try {
        ErrorLog::open(folder + QStringLiteral("/Tav.TXT"));
        ADD_FAILURE() << "opened in a read-only folder";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 70);
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

namespace {

// A line of one writer: its tag, its sequence number and a long filler, so that
// a line cut or mixed with another writer's is seen.
QString testLine(const QString &tag, int i)
{
    return QStringLiteral("%1 %2 ").arg(tag).arg(i, 5, 10, QLatin1Char('0')) + QString(3000, tag[0]) +
           QStringLiteral(" end");
}

void checkWholeLines(const QStringList &lines, const QStringList &tags, int perWriter)
{
    ASSERT_EQ(lines.size(), tags.size() * perWriter);
    QHash<QString, int> next;
    for (const QString &line : lines) {
        const QString tag = line.section(QLatin1Char(' '), 0, 0);
        ASSERT_TRUE(tags.contains(tag)) << line.left(40).toStdString();
        ASSERT_EQ(line, testLine(tag, next.value(tag))) << "cut or mixed line: " << line.left(40).toStdString();
        next[tag] = next.value(tag) + 1;
    }
    for (const QString &tag : tags) EXPECT_EQ(next.value(tag), perWriter) << tag.toStdString();
}

} // namespace

TEST_F(ErrorLogTest, ThreadsAppendWholeLines)
{
    const QStringList tags = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    const int perWriter = 300;
    std::vector<std::thread> threads;
    for (const QString &tag : tags)
        threads.emplace_back([tag, perWriter] {
            for (int i = 0; i < perWriter; ++i) ErrorLog::appendLine(testLine(tag, i));
        });
    for (auto &t : threads) t.join();
    checkWholeLines(logLines(), tags, perWriter);
}

// Run as a child program by the test below: opens the shared log on its own and
// appends its lines, as a second clerk's program does.
TEST(ErrorLogChild, AppendLines)
{
    const QString path = qEnvironmentVariable("TAV_LOG_CHILD_PATH");
    if (path.isEmpty()) GTEST_SKIP() << "run only as a child of TwoProgramsShareOneLog";
    const QString tag = qEnvironmentVariable("TAV_LOG_CHILD_TAG");
    const int count = qEnvironmentVariableIntValue("TAV_LOG_CHILD_COUNT");
    ErrorLog::open(path);
    for (int i = 0; i < count; ++i) ASSERT_TRUE(ErrorLog::appendLine(testLine(tag, i)));
    ErrorLog::close();
}

TEST_F(ErrorLogTest, TwoProgramsShareOneLog)
{
    ErrorLog::close();
    const QStringList tags = {QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")};
    const int perWriter = 400;
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QString &tag : tags) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAV_LOG_CHILD_PATH"), logPath);
        env.insert(QStringLiteral("TAV_LOG_CHILD_TAG"), tag);
        env.insert(QStringLiteral("TAV_LOG_CHILD_COUNT"), QString::number(perWriter));
        env.insert(QStringLiteral("TAV_TEST_NO_GUI"), QStringLiteral("1"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ErrorLogChild.AppendLines")});
        children.push_back(std::move(p));
    }
    for (auto &p : children) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    checkWholeLines(logLines(), tags, perWriter);
}
