#pragma once
// The fixture every test uses. Each test gets its own temporary folder, and the
// configuration folder ("Windows directory"), the XDG folders and the locale
// are pointed at it, so no test reads or writes the user's own files. The
// locale is rebuilt ("en_US", no currency symbol) and any message box that the
// test has not scripted fails it.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>

// Texts print as quoted text in a failed expectation, not as bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class TavTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's own temporary folder.
    QString tempDir() const;
    // A path inside the test's temporary folder.
    QString tempPath(const QString &name) const;
    // The repository's source folder (schema/, Reports/).
    static QString sourceDir();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    class MessageSink *m_previousSink = nullptr;
};

namespace tavtest {
// Runs `cleanup` at the end of every test (TavTest::TearDown, after the
// fixture's own TearDown), whether the test passed or stopped at a failed
// ASSERT: what one test leaves behind never reaches the next.
void atEveryTearDown(std::function<void()> cleanup);
// Points TAV_WINDIR, XDG_CONFIG_HOME, XDG_DATA_HOME and TAV_LOCALE at folders under root.
void pointEnvironmentAt(const QString &root, const QString &locale = QStringLiteral("en_US"));
// Damages a database file as a disk fault would: one page in the middle of the
// file overwritten with junk. False when the file cannot be written.
bool overwriteMiddlePage(const QString &path);
} // namespace tavtest
