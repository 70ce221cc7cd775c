#include "tav_test.h"

#include "errors/message_sink.h"
#include "value/locale.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tavtest {
void pointEnvironmentAt(const QString &root, const QString &locale)
{
    const QDir r(root);
    for (const char *sub : {"windir", "config", "data"}) r.mkpath(QString::fromLatin1(sub));
    qputenv("TAV_WINDIR", r.filePath(QStringLiteral("windir")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", r.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", r.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("TAV_LOCALE", locale.toLocal8Bit());
}

bool overwriteMiddlePage(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const qint64 page = 4096;
    f.seek((f.size() / page / 2) * page);
    return f.write(QByteArray(int(page), char(0x5A))) == page;
}
} // namespace tavtest

namespace {
// A message box that no test script expects fails the test. Tests that expect
// boxes install a ScriptedMsg, which takes over until it goes out of scope.
class UnexpectedBoxSink final : public MessageSink {
public:
    int show(const MsgRequest &box) override
    {
        ADD_FAILURE() << "unexpected message box \"" << box.title.toStdString() << "\": " << box.text.toStdString();
        return safeAnswer(box.buttons);
    }
    std::optional<QString> input(const InputRequest &box) override
    {
        ADD_FAILURE() << "unexpected input box \"" << box.title.toStdString() << "\": " << box.prompt.toStdString();
        return std::nullopt;
    }
};
UnexpectedBoxSink g_unexpectedBoxes;
} // namespace

void TavTest::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    tavtest::pointEnvironmentAt(m_dir->path());
    Locale::reset();
    Locale::setCurrencySymbol(CurrencySymbolNotSpecified);
    m_previousSink = setMessageSink(&g_unexpectedBoxes);
}

namespace {
std::vector<std::function<void()>> &tearDownCleanups()
{
    static std::vector<std::function<void()>> cleanups;
    return cleanups;
}
} // namespace

void tavtest::atEveryTearDown(std::function<void()> cleanup) { tearDownCleanups().push_back(std::move(cleanup)); }

void TavTest::TearDown()
{
    for (const std::function<void()> &cleanup : tearDownCleanups()) cleanup();
    setMessageSink(m_previousSink);
    // TAV_TEST_KEEP_FILES=1 keeps each test's folder (printed PDFs, company
    // files) for a look afterwards; its path is printed.
    if (qEnvironmentVariableIsSet("TAV_TEST_KEEP_FILES")) {
        m_dir->setAutoRemove(false);
        std::fprintf(stderr, "kept %s\n", qPrintable(m_dir->path()));
    }
    m_dir.reset();
}

QString TavTest::tempDir() const { return m_dir->path(); }
QString TavTest::tempPath(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
QString TavTest::sourceDir() { return QStringLiteral(TAV_SOURCE_DIR); }
