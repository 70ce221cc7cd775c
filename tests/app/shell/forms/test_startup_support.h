#pragma once
// Helpers of the start-up tests: a configuration file and databases in the
// test's folder, a stand-in for TavConfig, and a start-up run that reports how
// the program ended.

#include "tav_test.h"

#include "shell/forms/FirstRun.h"
#include "shell/core/OpenDatabases.h"
#include "shell/forms/StartProgram.h"
#include "shell/forms/TaLoad.h"

#include "db/database.h"
#include "db/workspace.h"
#include "errors/error_log.h"
#include "errors/program_end.h"
#include "platform/platform.h"
#include "shell/core/program_state.h"
#include "schema/schema_builder.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <optional>

class StartupTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        resetProgram();
        setStartupToday(QDate(2024, 3, 15));
        // The login window is not part of these tests: the hand-over is recorded.
        handedOver = false;
        setStartupHandOver([this] { handedOver = true; });
        // A TavConfig that must not be started unless a test says so.
        FirstRun::setTavConfigProgram(tempPath("no-such-program/TavConfig"));
    }
    void TearDown() override
    {
        closeWindows();
        resetProgram();
        setStartupToday(QDate());
        setStartupHandOver({});
        FirstRun::setTavConfigProgram(QString());
        FirstRun::setTavConfigTimeoutMs(0);
        TavTest::TearDown();
    }

    static void resetProgram()
    {
        OpenDatabases::closeAll();
        MainWorkspace().closeAll();
        ErrorLog::close();
        programState().reset();
    }

    static void closeWindows()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The visible windows other than the splash (the hand-over's).
    static int visibleWindows()
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<TaLoad *>(w)) ++n;
        return n;
    }
    static bool splashVisible()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<TaLoad *>(w)) return true;
        return false;
    }

    // Writes a configuration file: [DataBases] keys (empty value: key left out) and extra text.
    void writeIni(const QString &path, const QString &primary, const QString &reports, const QString &extra = QString())
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString text = QStringLiteral("[DataBases]\n");
        if (!primary.isEmpty()) text += QStringLiteral("PrimaryDataBase=") + primary + QLatin1Char('\n');
        if (!reports.isEmpty()) text += QStringLiteral("ReportsDataBase=") + reports + QLatin1Char('\n');
        text += extra;
        f.write(text.toUtf8());
    }

    // A company database with a company row and, when asked, a calendar.
    void makeCompany(const QString &path, bool withCompany = true, bool withCalendar = true)
    {
        createCompanyDatabase(path);
        auto db = Database::open(path);
        if (withCompany)
            db->execute(
                    QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                                   "EndOfFinPeriod) VALUES ('00', '000', 'Main Branch', 'Acme Ltd', '2024-12-31')"));
        if (withCalendar)
            for (int m = 1; m <= 12; ++m)
                db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (?, ?)"),
                            {m, Variant(vb::Date(QDate(2024, m, QDate(2024, m, 1).daysInMonth())))});
        db->close();
    }

    // A complete configuration in the test folder: TAV.INI, company and reports databases.
    // The configuration folder (the "Windows directory") of the test.
    static QString windir() { return platform::windowsDirectory(); }
    QString windirIni() const { return windir() + QStringLiteral("/TAV.INI"); }

    QString makeConfiguration(const QString &extra = QString())
    {
        makeCompany(tempPath("Company.MDB"));
        createReportsDatabase(tempPath("Reports.MDB"));
        const QString ini = windirIni();
        writeIni(ini, tempPath("Company.MDB"), tempPath("Reports.MDB"), extra);
        return ini;
    }

    // A stand-in for TavConfig: records its arguments (one a line) and exits with exitCode.
    QString fakeTavConfig(int exitCode, const QString &moreShell = QString())
    {
        QDir().mkpath(tempPath("fake"));
        const QString path = tempPath("fake/TavConfig");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n%2\nexit %3\n")
                        .arg(tempPath("fake/args.txt"), moreShell)
                        .arg(exitCode)
                        .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FirstRun::setTavConfigProgram(path);
        return path;
    }
    QStringList fakeTavConfigArguments()
    {
        QFile f(tempPath("fake/args.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    bool handedOver = false;

    // Runs the start-up; the exit code when it ended the program, none when it handed over.
    std::optional<int> start(const QStringList &arguments)
    {
        ScopedExitFunction noExit;
        try {
            StartProgram(arguments);
        } catch (const ProgramEnded &e) {
            return e.exitCode();
        }
        return std::nullopt;
    }
};
