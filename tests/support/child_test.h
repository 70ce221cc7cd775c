#pragma once
// Runs one test of this same executable in a child process, as a second clerk
// or program: the variables given are added to the environment, and the child
// creates no windows (TAV_TEST_NO_GUI). The caller waits for it and reads its
// exit code.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QString>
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

} // namespace tavtest
