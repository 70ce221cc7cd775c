// The database utility's SQL window running a long script: 4,000 INSERT
// statements typed into its box and run with Execute, as a clerk runs a
// script of fixes (each statement executed, its "OK : " line and its count
// line added to the result box, which already holds an earlier run's lines);
// against bare SQLite executing the same statements one by one on the same
// file with the same journal settings. The result box's lines must cost no
// more than their own length: a box rebuilt for every line grows with the
// square of the script. Target: ratio <= 5.
// Reports raw_ms, layer_ms and ratio (layer / raw).

#include "forms/ExecuteSql.h"

#include "db/database.h"
#include "schema/schema_builder.h"

#include "bench_app.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::finish;
using bench::msSince;

constexpr int kSqlWindowStatements = 4000;

QStringList sqlWindowScriptLines(int from)
{
    QStringList lines;
    for (int i = 0; i < kSqlWindowStatements; ++i)
        lines << QStringLiteral("INSERT INTO Fixes (A, B) VALUES (%1, 'fix %1')").arg(from + i);
    return lines;
}

void BM_SqlWindow_LongScript(benchmark::State &state)
{
    bench::widgetsApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("company.db"));
    createCompanyDatabase(path);
    std::shared_ptr<Database> db = Database::open(path);
    db->execute(QStringLiteral("CREATE TABLE Fixes (A INTEGER, B TEXT(20))"));
    ExecuteSql window(*db);
    // An earlier run's lines stand in the box already.
    window.instruction()->setPlainText(sqlWindowScriptLines(0).join(QLatin1Char('\n')));
    window.execute();

    sqlite3 *bare = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &bare) != SQLITE_OK)
        bench::raw::fail(bare, "open", path.toUtf8().constData());
    bench::raw::exec(bare, "PRAGMA journal_mode=WAL");
    bench::raw::exec(bare, "PRAGMA synchronous=NORMAL");

    int from = kSqlWindowStatements;
    double rawMs = 0;
    double layerMs = 0;
    for (auto _ : state) {
        const QStringList lines = sqlWindowScriptLines(from);
        from += kSqlWindowStatements;
        window.instruction()->setPlainText(lines.join(QLatin1Char('\n')));
        Clock::time_point t = Clock::now();
        window.execute();
        const double layer = msSince(t);

        std::vector<std::string> sql;
        for (const QString &line : sqlWindowScriptLines(from)) sql.push_back(line.toStdString());
        from += kSqlWindowStatements;
        t = Clock::now();
        for (const std::string &s : sql) bench::raw::exec(bare, s.c_str());
        const double plain = msSince(t);

        state.SetIterationTime((layer + plain) / 1000.0);
        layerMs += layer;
        rawMs += plain;
    }
    sqlite3_close(bare);
    finish(state, rawMs, layerMs);
}
BENCHMARK(BM_SqlWindow_LongScript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
