#pragma once
// Runs one test of this same executable in a child process, as a second clerk
// or program: the variables given are added to the environment, and the child
// creates no windows (TAV_TEST_NO_GUI). The caller waits for it and reads its
// exit code.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>
#include <memory>
#include <utility>
#include <vector>

namespace tavtest {

inline std::unique_ptr<QProcess> startChildTest(const QString &testName,
                                                const std::vector<std::pair<QString, QString>> &variables)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : variables) env.insert(name, value);
    env.insert(QStringLiteral("TAV_TEST_NO_GUI"), QStringLiteral("1"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
}

// Waits until a child has made the file it signals with; false after timeoutMs.
inline bool waitForFile(const QString &path, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        if (t.elapsed() > timeoutMs) return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace tavtest
