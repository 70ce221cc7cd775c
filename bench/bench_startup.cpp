// Start-up and login to the main menu on the large book (100,000 customers,
// 50,000 items, 1,000,000 transactions: bench_book.h): the program's start-up
// as Tav32 runs it (TAV.INI read, the company and reports databases opened and
// checked, the calendar, the login window loaded), then the login of user
// BENCH typed into the login window and Login pressed (the password checked
// against its stored hash, the session row written, the work rows of dead
// sessions cleared, the pick lists built, the main menu opened and shown).
// The raw side does the same reads and writes with the bare API: both files
// opened, their template versions read, the company's set-up rows, calendar
// and users read, a session row written, and the first screen (64 rows, in
// list order) of each pick list the login builds.
// hash_ms: the password hash check alone (Argon2id, slow by design), timed
// apart; ratio: (layer - hash) / raw. Targets: layer under 1 s; ratio <= 3.

#include "picklists/core/PickListSources.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/program_state.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/StartProgram.h"
#include "shell/forms/TaLogin.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/tav32_app.h"

#include "db/workspace.h"
#include "errors/error_log.h"
#include "errors/program_end.h"
#include "ui/FormRegistry.h"
#include "ui/ProgramStart.h"

#include "bench_app.h"
#include "bench_book.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using bench::Clock;
using bench::msSince;

// Everything a run of the program left: its windows, databases and state.
void endRun()
{
    try {
        Sessions::endCurrentSession();
        FormRegistry::global().beginQuit();
        for (QWidget *w : FormRegistry::global().loadedForms()) delete w;
        FormRegistry::global().clear();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->hide();
            w->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } catch (const ProgramEnded &) {
    }
    OpenDatabases::closeAll();
    MainWorkspace().closeAll();
    ErrorLog::close();
    programState().reset();
}

TaLogin *loginWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *login = qobject_cast<TaLogin *>(w); login && login->isVisible()) return login;
    return nullptr;
}

// The program's start-up and login; the main menu it opened (nullptr when none).
QWidget *startAndLogin()
{
    StartProgram({});
    TaLogin *login = loginWindow();
    if (!login) return nullptr;
    login->findChild<QLineEdit *>(QStringLiteral("UserName"))->setText(QString::fromLatin1(bench::kBookUser));
    login->findChild<QLineEdit *>(QStringLiteral("UserPassWord"))->setText(QString::fromLatin1(bench::kBookPassword));
    login->Command2_Click();
    QWidget *menu = login->mainMenu();
    if (menu) QCoreApplication::processEvents();
    return menu;
}

// The same reads and writes with the bare API.
void rawStartAndLogin(const bench::Book &b, const std::vector<QByteArray> &lists)
{
    sqlite3 *company = nullptr, *reports = nullptr;
    if (sqlite3_open_v2(b.path.toUtf8().constData(), &company, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        bench::raw::fail(company, "open", "company file");
    if (sqlite3_open_v2(b.reportsPath.toUtf8().constData(), &reports, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        bench::raw::fail(reports, "open", "reports file");
    auto readAll = [](sqlite3 *h, const char *sql) {
        bench::raw::Stmt st(h, sql);
        while (st.step())
            for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_value(st, c));
    };
    readAll(company, "PRAGMA user_version");
    readAll(reports, "PRAGMA user_version");
    readAll(company, "SELECT * FROM [Company Setup] WHERE CompanyCode = '00'");
    readAll(company, "SELECT * FROM FinancialCalendar WHERE CompanyCode = '00' ORDER BY PeriodEndDate");
    readAll(company, "SELECT * FROM Users WHERE CompanyCode = '00' ORDER BY BranchCode, UserName");
    {
        bench::raw::Stmt session(company, "INSERT INTO Sessions (HostName, UserName, ProcessId, ProcessStart, "
                                          "LoginTime) VALUES ('bench', 'BENCH', 1, NULL, '2024-04-15 10:00:00')");
        session.run();
        const sqlite3_int64 id = sqlite3_last_insert_rowid(company);
        bench::raw::Stmt gone(company, "DELETE FROM Sessions WHERE SessionId = ?");
        gone.int64(1, id);
        gone.run();
    }
    for (const QByteArray &sql : lists) {
        bench::raw::Stmt st(company, sql.constData());
        for (int n = 0; n < 64 && st.step(); ++n) {
            const int code = sqlite3_column_count(st) > 4 ? 3 : 0;
            const QString c = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, code)));
            const QString m = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, code + 1)));
            benchmark::DoNotOptimize(c);
            benchmark::DoNotOptimize(m);
        }
    }
    sqlite3_close_v2(reports);
    sqlite3_close_v2(company);
}

void BM_StartupAndLogin_LargeBook(benchmark::State &state)
{
    bench::widgetsApp();
    static const bool prepared = [] {
        prepareProgram(tav32Startup());
        return true;
    }();
    benchmark::DoNotOptimize(prepared);
    bench::Book &b = bench::largeBook();
    endRun(); // whatever another benchmark opened
    QTemporaryDir windir;
    qputenv("TAV_WINDIR", windir.path().toUtf8());
    {
        QFile ini(windir.filePath(QStringLiteral("TAV.INI")));
        if (!ini.open(QIODevice::WriteOnly)) {
            state.SkipWithError("TAV.INI");
            return;
        }
        ini.write(QStringLiteral("[DataBases]\nPrimaryDataBase=%1\nReportsDataBase=%2\n")
                          .arg(b.path, b.reportsPath)
                          .toUtf8());
    }
    ScopedExitFunction noExit;
    // The pick lists a login builds, learnt from a first run.
    std::vector<QByteArray> lists;
    try {
        if (!startAndLogin()) state.SkipWithError("no main menu after the login");
        for (PickListKind kind : {PickListKind::Customers, PickListKind::Suppliers, PickListKind::GeneralLedger,
                                  PickListKind::StockItems})
            if (CustPickList *list = pickList(kind); list && list->recordset())
                lists.push_back(list->recordset()->name().toUtf8());
    } catch (const ProgramEnded &) {
        state.SkipWithError("the program ended during start-up");
    }
    endRun();
    const QString stored =
            b.db->scalar(QStringLiteral("SELECT PassWord FROM Users WHERE CompanyCode = '00'")).toText();
    double rawMs = 0, layerMs = 0, hashMs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawStartAndLogin(b, lists);
        rawMs += msSince(t);
        t = Clock::now();
        QWidget *menu = nullptr;
        try {
            menu = startAndLogin();
        } catch (const ProgramEnded &) {
        }
        const double l = msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
        if (!menu) state.SkipWithError("no main menu after the login");
        endRun();
        t = Clock::now();
        if (!PasswordHash::verify(QString::fromLatin1(bench::kBookPassword), Variant(stored)))
            state.SkipWithError("the stored hash does not match");
        hashMs += msSince(t);
    }
    bench::finish(state, rawMs, layerMs - hashMs);
    state.counters["layer_ms"] = benchmark::Counter(layerMs, benchmark::Counter::kAvgIterations);
    state.counters["hash_ms"] = benchmark::Counter(hashMs, benchmark::Counter::kAvgIterations);
    state.counters["pick_lists"] = double(lists.size());
    qunsetenv("TAV_WINDIR");
}
BENCHMARK(BM_StartupAndLogin_LargeBook)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
