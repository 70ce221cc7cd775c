#pragma once
// A test with its own error log, a fixed clock, a known configuration path and
// a scripted answerer that fails the test on any box it did not expect.

#include "tav_test.h"

#include "errors/error_log.h"
#include "errors/handle_error.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QFile>
#include <QStringList>

class ErrorsTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        logPath = tempPath(QStringLiteral("Tav.TXT"));
        ErrorLog::open(logPath);
        when = QDateTime(QDate(2026, 3, 4), QTime(13, 5, 9));
        setErrorClock([this] { return when; });
        setIniFilePathProvider([] { return QStringLiteral("/home/clerk/TAV.INI"); });
        msg = std::make_unique<ScriptedMsg>(gtestMsgFailure());
    }
    void TearDown() override
    {
        msg.reset();
        ErrorLog::close();
        setErrorClock({});
        setIniFilePathProvider({});
        TavTest::TearDown();
    }
    QByteArray logBytes() const
    {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList logLines() const
    {
        QStringList lines = QString::fromUtf8(logBytes()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    QString logPath;
    QDateTime when;
    std::unique_ptr<ScriptedMsg> msg;
};
