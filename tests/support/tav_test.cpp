#include "tav_test.h"

#include <QDir>
#include <cstdlib>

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
} // namespace tavtest

void TavTest::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    tavtest::pointEnvironmentAt(m_dir->path());
}

void TavTest::TearDown() { m_dir.reset(); }

QString TavTest::tempDir() const { return m_dir->path(); }
QString TavTest::tempPath(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
QString TavTest::sourceDir() { return QStringLiteral(TAV_SOURCE_DIR); }
