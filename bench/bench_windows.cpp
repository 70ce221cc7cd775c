// Windows a clerk opens on the large book (bench_book.h), against bare SQLite
// doing the same reads in the same run:
//  - the customer pick list shown to its first screen: the list built as the
//    program builds it (its records opened in code order, the grid model
//    bound, the grid laid out) and every cell of its first screen asked of
//    the model as the grid asks when it paints; against the raw query
//    stepping the same rows (those the first screen shows) reading code and
//    name. Target: ratio <= 3, under 100 ms. Timed apart, as the raw side
//    has no counterpart of them: show_ms, the window brought up from its
//    minimised state (showFor), and paint_ms, the grid then drawn once.
//  - the customer transactions window on customer C1's 100,000 rows: opened
//    from its opener as the master file opens it (the listing planned, the
//    "Too Many Records To Display" fallback to one period, the first page
//    of lines with running balances, the grid shown) and every cell of its
//    first screen asked of the model; against a plain read of the same lines
//    with the raw API (the count of each period, the lines the window holds
//    in the listing's order, and the sum of the account's rows before the
//    first of them). Target: ratio <= 3, under 100 ms.
//  - the customer pick list's code search, key by key: the list opened afresh
//    (untimed), then a customer's code typed into its code search box one
//    character at a time, each key's search (the row found, made current and
//    brought into view) timed alone; against the same reads with the raw API
//    for each key (the first code at or after the text in the customer's
//    branch, the rows before it counted as a grid needs to scroll there, and
//    the screen of rows from it). Reports the median and the worst key of the
//    list's side (median_ms, worst_ms) beside the raw side's (raw_median_ms,
//    raw_worst_ms); ratio is median over raw median. Target: the worst key
//    within a few times the median, never the whole list read again.
// Each reports raw_ms, layer_ms and ratio (layer / raw).

#include "accounts/forms/CustAccTrans.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "db/database.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"

#include "bench_app.h"
#include "bench_boxes.h"
#include "bench_book.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <random>
#include <vector>

namespace bench {

// The program's state for a clerk of company 00 on the large book: the book
// opened as the company database.
void programOnLargeBook()
{
    widgetsApp();
    Book &b = largeBook();
    if (!PrimaryDBOpen() || PrimaryDB().path() != b.path) {
        OpenDatabases::closeAll();
        OpenDatabases::openPrimary(b.path);
        PrimaryDB().execute(QStringLiteral("PRAGMA cache_size = -65536"));
    }
    ProgramState &state = programState();
    state.CurrentCompanyCode = QStringLiteral("00");
    state.CurrentUserName = QString::fromLatin1(kBookUser);
}

// The rows of a grid's first screen: those whose top lies inside its viewport.
int firstScreenRows(const QTableView *grid)
{
    const int last = grid->rowAt(grid->viewport()->height() - 1);
    return last < 0 ? grid->model()->rowCount() : last + 1;
}

// Every visible cell of the first rows, asked of the model as the view asks when it paints.
void askFirstScreen(const QTableView *grid, int rows)
{
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; r < rows && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            if (grid->isColumnHidden(c)) continue;
            const QModelIndex i = m->index(r, c);
            benchmark::DoNotOptimize(m->data(i, Qt::DisplayRole));
            benchmark::DoNotOptimize(m->data(i, Qt::TextAlignmentRole));
        }
}

// The customer pick list built as the program builds it and shown for an invoice.
CustPickList *shownCustomerPickList()
{
    BuildCustomerPickGrid();
    CustPickList *list = pickList(PickListKind::Customers);
    list->showFor(QStringLiteral("Invoice"));
    QCoreApplication::processEvents();
    return list;
}

} // namespace bench

namespace {

using bench::Clock;
using bench::finish;
using bench::msSince;

void BM_CustomerPickListWindow_FirstScreen(benchmark::State &state)
{
    bench::programOnLargeBook();
    sqlite3 *h = bench::largeBook().db->handle();
    // A first build and show, to learn how many rows the first screen holds.
    CustPickList *list = bench::shownCustomerPickList();
    const int rows = bench::firstScreenRows(list->grid());
    const QByteArray sql = codeOrderStatement(PickListKind::Customers).toUtf8();
    double rawMs = 0, layerMs = 0, showMs = 0, paintMs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        {
            bench::raw::Stmt st(h, sql.constData());
            const int code = 3, name = 4; // Debtors: ID, CompanyCode, BranchCode, Code, LedgName, ...
            for (int n = 0; n < rows && st.step(); ++n) {
                const QString c = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, code)),
                                                    sqlite3_column_bytes(st, code));
                const QString m = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, name)),
                                                    sqlite3_column_bytes(st, name));
                benchmark::DoNotOptimize(c);
                benchmark::DoNotOptimize(m);
            }
        }
        rawMs += msSince(t);
        list->minimise();
        QCoreApplication::processEvents();
        t = Clock::now();
        BuildCustomerPickGrid();
        list = pickList(PickListKind::Customers);
        double l = msSince(t);
        auto shown = Clock::now();
        list->showFor(QStringLiteral("Invoice"));
        showMs += msSince(shown);
        t = Clock::now();
        bench::askFirstScreen(list->grid(), rows);
        l += msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
        t = Clock::now();
        QCoreApplication::processEvents();
        list->grid()->viewport()->repaint();
        paintMs += msSince(t);
    }
    finish(state, rawMs, layerMs);
    state.counters["show_ms"] = benchmark::Counter(showMs, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = rows;
    list->minimise();
}
BENCHMARK(BM_CustomerPickListWindow_FirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

// The raw side of one key of the code search: the first code at or after the
// text in the branch, the rows of the list before it, and a screen of rows
// from it (code and name).
struct RawKeySearch {
    bench::raw::Stmt atOrAfter, before, screen;
    explicit RawKeySearch(sqlite3 *h)
            : atOrAfter(h, "SELECT Code FROM Debtors WHERE CompanyCode = '00' AND BranchCode = ? AND Code >= ? "
                           "ORDER BY Code LIMIT 1"),
              before(h, "SELECT count(*) FROM Debtors WHERE (CompanyCode, BranchCode, Code) < ('00', ?, ?)"),
              screen(h, "SELECT Code, LedgName FROM Debtors WHERE (CompanyCode, BranchCode, Code) >= ('00', ?, ?) "
                        "ORDER BY CompanyCode, BranchCode, Code LIMIT ?")
    {}
    void run(const QByteArray &branch, const QByteArray &typed, int rows)
    {
        atOrAfter.text(1, branch.constData());
        atOrAfter.text(2, typed.constData());
        QByteArray found;
        if (atOrAfter.step())
            found = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(atOrAfter, 0)),
                               sqlite3_column_bytes(atOrAfter, 0));
        atOrAfter.reset();
        if (found.isEmpty()) return;
        before.text(1, branch.constData());
        before.text(2, found.constData());
        if (before.step()) benchmark::DoNotOptimize(sqlite3_column_int64(before, 0));
        before.reset();
        screen.text(1, branch.constData());
        screen.text(2, found.constData());
        screen.int64(3, rows);
        while (screen.step())
            for (int c : {0, 1}) {
                const QString t = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(screen, c)),
                                                    sqlite3_column_bytes(screen, c));
                benchmark::DoNotOptimize(t);
            }
        screen.reset();
    }
};

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_CustomerPickListWindow_CodeSearchKeyByKey(benchmark::State &state)
{
    bench::programOnLargeBook();
    sqlite3 *h = bench::largeBook().db->handle();
    CustPickList *list = bench::shownCustomerPickList();
    const int rows = bench::firstScreenRows(list->grid());
    RawKeySearch raw(h);
    // Customers C000002 .. C100000: three in five in branch 000, the others in 001.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> pick(2, bench::kBookCustomers);
    std::vector<double> layerKeys, rawKeys;
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        const int i = pick(rng);
        const QString code = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
        const QByteArray branch = i % 5 < 3 ? "000" : "001";
        // A list opened afresh, as a clerk's first search of it meets it.
        list->minimise();
        QCoreApplication::processEvents();
        list = bench::shownCustomerPickList();
        QLineEdit *box = list->codeSearchBox();
        box->clear();
        double iteration = 0;
        for (qsizetype n = 1; n <= code.size(); ++n) {
            const QString typed = code.left(n);
            auto t = Clock::now();
            raw.run(branch, typed.toUtf8(), rows);
            const double r = msSince(t);
            rawKeys.push_back(r);
            rawMs += r;
            box->setText(typed);
            t = Clock::now();
            list->CodeSearch_KeyUp();
            const double l = msSince(t);
            layerKeys.push_back(l);
            layerMs += l;
            iteration += l;
        }
        state.SetIterationTime(iteration / 1000.0);
        if (list->grid()->currentIndex().data().toString().trimmed() != code)
            state.SkipWithError("the search did not find the code");
    }
    finish(state, rawMs, layerMs);
    const double layerMedian = median(layerKeys), rawMedian = median(rawKeys);
    state.counters["median_ms"] = layerMedian;
    state.counters["worst_ms"] = layerKeys.empty() ? 0 : *std::max_element(layerKeys.begin(), layerKeys.end());
    state.counters["raw_median_ms"] = rawMedian;
    state.counters["raw_worst_ms"] = rawKeys.empty() ? 0 : *std::max_element(rawKeys.begin(), rawKeys.end());
    state.counters["ratio"] = rawMedian > 0 ? layerMedian / rawMedian : 0;
    state.counters["keys"] = double(layerKeys.size());
    list->minimise();
}
BENCHMARK(BM_CustomerPickListWindow_CodeSearchKeyByKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The lines of a period range of customer C1 read plainly: how many rows each
// period holds, the first `lines` lines of the range in the listing's order
// with their running balances, the balance brought forward to the first of
// them summed from the account's rows before it.
std::int64_t rawListing(sqlite3 *h, int from, int to, std::int64_t lines)
{
    bench::raw::Stmt perPeriod(h, "SELECT Period, COUNT(*), SUM(Amount) FROM DrsTrans WHERE CompanyCode = '00' AND "
                                  "BranchCode = '000' AND Code = 'C1' GROUP BY Period");
    std::int64_t inRange = 0;
    while (perPeriod.step())
        if (sqlite3_column_int(perPeriod, 0) >= from && sqlite3_column_int(perPeriod, 0) <= to)
            inRange += sqlite3_column_int64(perPeriod, 1);
    benchmark::DoNotOptimize(inRange);
    bench::raw::Stmt rows(h, "SELECT ID, [Date], [Transaction], [Type], [Desc], Amount, Period FROM DrsTrans WHERE "
                             "CompanyCode = '00' AND BranchCode = '000' AND Code = 'C1' AND Period BETWEEN ? AND ? "
                             "ORDER BY [Date], [Transaction], ID");
    rows.int64(1, from);
    rows.int64(2, to);
    bench::raw::Stmt before(h, "SELECT SUM(Amount) FROM DrsTrans WHERE CompanyCode = '00' AND BranchCode = '000' AND "
                               "Code = 'C1' AND ([Date] < ?1 OR ([Date] = ?1 AND ([Transaction] < ?2 OR "
                               "([Transaction] = ?2 AND ID < ?3))))");
    std::int64_t n = 0;
    double balance = 0;
    while (n < lines && rows.step()) {
        if (n == 0) {
            sqlite3_bind_value(before, 1, sqlite3_column_value(rows, 1));
            sqlite3_bind_value(before, 2, sqlite3_column_value(rows, 2));
            sqlite3_bind_value(before, 3, sqlite3_column_value(rows, 0));
            if (before.step()) balance = sqlite3_column_double(before, 0);
        }
        balance += sqlite3_column_double(rows, 5);
        for (int c : {1, 2, 3, 4}) {
            const QString t = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(rows, c)),
                                                sqlite3_column_bytes(rows, c));
            benchmark::DoNotOptimize(t);
        }
        benchmark::DoNotOptimize(balance);
        ++n;
    }
    return n;
}

void BM_CustomerTransactionsWindow_100000Rows(benchmark::State &state)
{
    bench::programOnLargeBook();
    sqlite3 *h = bench::largeBook().db->handle();
    const std::int64_t id =
            PrimaryDB()
                    .scalar(QStringLiteral("SELECT ID FROM Debtors WHERE CompanyCode = '00' AND Code = 'C1'"))
                    .toLongLong();
    const EnquirySubject subject{AccountKey{QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), id},
                                 QStringLiteral("Customer One")};
    // Every opening tells the clerk that the account's rows fall back to one period.
    bench::ExpectedBoxes boxes(QStringLiteral("Too Many Records To Display"));
    // Each opening is of a closed window, as the master file opens it: a window
    // left open would keep the period it fell back to and plan nothing.
    const QString instance = CustAccTrans::instanceName(AccountKind::Customer);
    const auto closeWindow = [&] {
        FormRegistry::global().close(instance);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // A first opening, to learn the range it falls back to, the lines it holds and its first screen.
    CustAccTrans *form = CustAccTrans::openFor(AccountKind::Customer, subject);
    QCoreApplication::processEvents();
    const int from = form->findChild<QLineEdit *>(QStringLiteral("FromPeriod"))->text().toInt();
    const int to = form->findChild<QLineEdit *>(QStringLiteral("ToPeriod"))->text().toInt();
    const QAbstractItemModel *listing = form->grid()->model();
    const bool bfwd = listing->index(0, 3).data().toString() == QLatin1String("Balance BFWD");
    const std::int64_t lines = listing->rowCount() - (bfwd ? 1 : 0);
    const int rows = bench::firstScreenRows(form->grid());
    closeWindow();
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        const std::int64_t n = rawListing(h, from, to, lines);
        rawMs += msSince(t);
        if (n < lines) state.SkipWithError("the raw read found fewer lines");
        t = Clock::now();
        form = CustAccTrans::openFor(AccountKind::Customer, subject);
        bench::askFirstScreen(form->grid(), rows);
        const double l = msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
        QCoreApplication::processEvents();
        closeWindow();
    }
    boxes.check(state, state.iterations() + 1);
    finish(state, rawMs, layerMs);
    state.counters["lines"] = double(lines);
    state.counters["period_from"] = from;
    state.counters["period_to"] = to;
}
BENCHMARK(BM_CustomerTransactionsWindow_100000Rows)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
