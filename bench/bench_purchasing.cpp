// Opening a purchase order of 5,000 lines in the purchase order window, in a
// company file that also holds 20,000 lines of other orders, against bare
// SQLite reading the same rows: the order's lines by order number, every one
// of the 48 columns the window's lines query names, stepped to the end (the
// window's totals read every line of the order).
//
// The window side is what a clerk waits for after "Continue Create": the
// window built (its lines opened, the saved layout applied, the totals summed
// from every line, the notes read), shown, and every visible cell of its first
// screen asked of the model as the grid asks when it paints.
// The company file is the program's company database, as after a login, so the
// window's look-ups beside its own reads (the branch name) find its rows.
// Target: ratio (window / raw) <= 3. Each iteration runs the raw read and the
// opening one after the other, so both see the same load.

#include "purchasing/core/OrderQueries.h"
#include "purchasing/core/PurchaseSelection.h"
#include "purchasing/forms/PurchOrdCapture.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "db/database.h"
#include "ui/RecordsetModel.h"

#include "bench_app.h"
#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QHeaderView>
#include <QTableView>

namespace {

using bench::Clock;

constexpr int kOrderLines = 5000;
constexpr int kOtherLines = 20000;

struct Company {
    bench::CompanyFile file{QStringLiteral("purchasing.db")};

    Company()
    {
        Database &db = *file.db;
        db.execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName) "
                                  "VALUES ('00', '000', 'Main Branch', 'Acme Trading')"));
        db.beginTrans();
        // The other orders' lines interleaved with the order's, as a busy file holds them.
        for (int i = 0; i < kOrderLines + kOtherLines; ++i) {
            const bool ours = i % 5 == 0;
            db.execute(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, "
                                      "OrderNo, Supplier, SupplierBranchCode, JobOrBatchNo, Notes, QtyToOrder, "
                                      "OrdPrice, ExpTotC, ForeignPri, SurchDisc, ForeignFob, ForeignTot, "
                                      "ForeignFactor, OrderDate, ExpectedDt) VALUES ('00', '000', ?, ?, ?, 'SUP1', "
                                      "'000', '0', 'note', 10, 30, 300, 2.5, 1.1, 25, 27.5, 12, '2024-03-05', "
                                      "'2024-04-05')"),
                       {QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Item %1").arg(i),
                        ours ? QStringLiteral("0042") : QStringLiteral("%1").arg(1000 + i % 997)});
        }
        db.execute(QStringLiteral("INSERT INTO PurchaseOrdersDetails (CompanyCode, BranchCode, OrderNo, OrderNotes) "
                                  "VALUES ('00', '000', '0042', 'Deliver before noon')"));
        db.commitTrans();
        db.execute(QStringLiteral("ANALYZE"));
    }
};

// Every visible cell of the grid's first screen, asked as the view asks when it paints.
void askFirstScreen(const QTableView *grid)
{
    const QAbstractItemModel *m = grid->model();
    int rows = grid->rowAt(grid->viewport()->height() - 1);
    rows = rows < 0 ? m->rowCount() : rows + 1;
    for (int r = 0; r < rows && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            if (grid->isColumnHidden(c)) continue;
            const QModelIndex i = m->index(r, c);
            benchmark::DoNotOptimize(m->data(i, Qt::DisplayRole));
            benchmark::DoNotOptimize(m->data(i, Qt::TextAlignmentRole));
        }
}

void BM_PurchaseOrderWindow_Open5000Lines(benchmark::State &state)
{
    bench::widgetsApp();
    Company company;
    OpenDatabases::closeAll();
    OpenDatabases::openPrimary(company.file.db->path());
    PrimaryDB().execute(QStringLiteral("PRAGMA cache_size = -65536"));
    programState().CurrentCompanyCode = QStringLiteral("00");
    programState().CurrentUserName = QStringLiteral("VOLE");
    PurchaseSelection selection;
    selection.forValue = QStringLiteral("0042");
    selection.branch = QStringLiteral("000");
    selection.branchTyped = QStringLiteral("000");
    selection.branchName = QStringLiteral("Main Branch");
    const ListSource src = orderLinesSource(QStringLiteral("00"), selection);
    sqlite3 *h = company.file.db->handle();
    // The same query on the raw API, its values bound as the window binds them.
    QByteArray sql = src.sql.toUtf8();
    double rawMs = 0, layerMs = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        {
            bench::raw::Stmt st(h, sql.constData());
            sqlite3_bind_text(st, 1, "00", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, "0042", -1, SQLITE_STATIC);
            for (int i = 3; i <= 7; ++i) sqlite3_bind_int(st, i, 0);
            rows = 0;
            while (st.step()) {
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_value(st, c));
                ++rows;
            }
        }
        rawMs += bench::msSince(t);

        t = Clock::now();
        auto *window = new PurchOrdCapture(PrimaryDBPtr(), selection, OrderView::ContinueCreate);
        window->show();
        askFirstScreen(window->grid());
        const double l = bench::msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
        window->model()->revertRow();
        delete window;
    }
    if (rows != kOrderLines) state.SkipWithError("the order's lines were not all read");
    OpenDatabases::closeAll();
    bench::finish(state, rawMs, layerMs);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PurchaseOrderWindow_Open5000Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
