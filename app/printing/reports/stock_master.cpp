#include "printing/reports/stock_master.h"
#include "printing/reports/graph_shares.h"

#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/field_info.h"
#include "db/pivot.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "errors/trap.h"
#include "report/report_job.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/vbdate.h"

#include <QStringList>
#include <cmath>

namespace {

const QString kLocation = QStringLiteral("Stock Master File Reports");
const QString kPreviewTitle = QStringLiteral("Stock Master File Report Preview");
const QString kWorkTable = QStringLiteral("StockMast");

bool blank(const QString &text) { return text.trimmed().isEmpty(); }

// The conditions on the company's items that the window's fields call for.
// The code range and the zero-stock condition play no part in a graph; the
// units condition of the list with serial numbers is on the joined units (below).
Criteria itemConditions(const StockReportCriteria &c, const StockMasterPlan &plan, bool graph)
{
    std::vector<Criteria> parts;
    if (!blank(c.branchCode)) parts.push_back(eq("BranchCode", Variant(c.branchCode.trimmed())));
    if (!blank(c.productGroup)) parts.push_back(eq("ProductType", Variant(c.productGroup.trimmed())));
    if (!graph && !blank(c.fromStockCode))
        parts.push_back(between("Code", Variant(c.fromStockCode.trimmed()), Variant(c.toStockCode.trimmed())));
    if (!graph && !c.includeNil && plan.shape != StockMastShape::ItemListWithSerials)
        parts.push_back(ne("QtyInStock", Variant(0)));
    Criteria all;
    for (const Criteria &p : parts) all = all.isTrue() ? p : (all && p);
    return all;
}

// The company's items that meet the conditions, as the source of every shape:
// "(SELECT ... FROM StockMast WHERE CompanyCode = ? AND ...) AS StockMast".
QString itemSource(const StockReportCriteria &c, const Criteria &conditions, Binds &binds)
{
    QString sql = QStringLiteral("(SELECT * FROM StockMast WHERE CompanyCode = ?");
    binds.push_back(Variant(c.company));
    if (!conditions.isTrue()) {
        const Criteria::Sql where = conditions.toSql();
        sql += QStringLiteral(" AND ") + where.where;
        binds.insert(binds.end(), where.values.begin(), where.values.end());
    }
    sql += QStringLiteral(") AS StockMast");
    return sql;
}

// A company table's columns with their declared types, for a work table whose
// values read back as the company table's (SellPrice as money, quantities as numbers).
void stageSummary(Database &db, StockMastShape shape, const QString &source, const Binds &binds)
{
    switch (shape) {
    case StockMastShape::BranchSummary:
        db.execute(QStringLiteral(
                "CREATE TABLE rpt.StockMast (BranchCode TEXT(3), TotalCost CURRENCY, TotalSell CURRENCY)"));
        db.execute(QStringLiteral("INSERT INTO rpt.StockMast (BranchCode, TotalCost, TotalSell) SELECT BranchCode, "
                                  "money_sum(AvgCost * QtyInStock), money_sum(SellPrice * QtyInStock) FROM ") +
                           source + QStringLiteral(" GROUP BY BranchCode ORDER BY BranchCode"),
                   binds);
        break;
    case StockMastShape::BranchGroupSummary:
        db.execute(QStringLiteral("CREATE TABLE rpt.StockMast (BranchCode TEXT(3), ProductType TEXT(50), "
                                  "TotalCost CURRENCY, TotalSell CURRENCY)"));
        db.execute(QStringLiteral("INSERT INTO rpt.StockMast (BranchCode, ProductType, TotalCost, TotalSell) SELECT "
                                  "BranchCode, ProductType, money_sum(AvgCost * QtyInStock), "
                                  "money_sum(SellPrice * QtyInStock) FROM ") +
                           source +
                           QStringLiteral(" GROUP BY BranchCode, ProductType ORDER BY BranchCode, ProductType"),
                   binds);
        break;
    default:
        db.execute(QStringLiteral(
                "CREATE TABLE rpt.StockMast (ProductType TEXT(50), TotalCost CURRENCY, TotalSell CURRENCY)"));
        db.execute(QStringLiteral("INSERT INTO rpt.StockMast (ProductType, TotalCost, TotalSell) SELECT ProductType, "
                                  "money_sum(AvgCost * QtyInStock), money_sum(SellPrice * QtyInStock) FROM ") +
                           source + QStringLiteral(" GROUP BY ProductType ORDER BY ProductType"),
                   binds);
        break;
    }
}

// The items with their units on hand: one row per unit, one row with empty
// unit columns for an item without any. The units' own company, branch and
// stock code keep the names of their table.
void stageItemsWithSerials(Database &db, const StockReportCriteria &c, const QString &source, Binds binds)
{
    db.execute(QStringLiteral(
            "CREATE TABLE rpt.StockMast (CompanyCode TEXT(2), BranchCode TEXT(3), Code TEXT(15), StockName TEXT(50), "
            "QtyInStock DOUBLE, SellPrice CURRENCY, AvgCost DOUBLE, ProductType TEXT(50), Unit TEXT(10), "
            "StockCode TEXT(15), SelectOnHandSerialNumbers_BranchCode TEXT(3), "
            "SelectOnHandSerialNumbers_CompanyCode TEXT(2), [Desc] TEXT(50), SerialNo TEXT(50), [Date] DATETIME, "
            "WarrantyDurationMonths SMALLINT, InStock BOOLEAN)"));
    binds.push_back(Variant(c.company));
    binds.push_back(Variant(c.includeNil));
    db.execute(QStringLiteral("INSERT INTO rpt.StockMast SELECT StockMast.CompanyCode, StockMast.BranchCode, "
                              "StockMast.Code, StockMast.StockName, StockMast.QtyInStock, StockMast.SellPrice, "
                              "StockMast.AvgCost, StockMast.ProductType, StockMast.UNIT, u.StockCode, u.BranchCode, "
                              "u.CompanyCode, u.[Desc], u.SerialNo, u.[Date], u.WarrantyDurationMonths, u.InStock "
                              "FROM ") +
                       source +
                       QStringLiteral(" LEFT JOIN SelectOnHandSerialNumbers AS u ON u.CompanyCode = ? AND "
                                      "u.CompanyCode = StockMast.CompanyCode AND u.BranchCode = StockMast.BranchCode "
                                      "AND u.StockCode = StockMast.Code WHERE ? <> 0 OR u.InStock <> 0 OR "
                                      "(u.InStock IS NULL AND StockMast.QtyInStock <> 0) "
                                      "ORDER BY StockMast.BranchCode, StockMast.Code, u.SerialNo"),
               binds);
}

// The company's serial-numbered units, for the layouts that list them.
void stageSerialNumbers(Database &db, const StockReportCriteria &c)
{
    const QString columns = workTableColumns(db, QStringLiteral("main.SerialNumbers"));
    db.execute(QStringLiteral("CREATE TABLE rpt.SerialNumbers (") + columns + QLatin1Char(')'));
    db.execute(QStringLiteral("INSERT INTO rpt.SerialNumbers SELECT * FROM SerialNumbers WHERE CompanyCode = ?"),
               {Variant(c.company)});
}

QString shortDate(const vb::Date &d) { return vb::Format(Variant(d), QStringLiteral("Short Date")); }

// The leading whole part of a number as text ("Int" then trimmed).
QString wholeText(double value) { return QString::number(std::floor(value), 'f', 0); }

// The palette colour of point k of n: k while the graph has at most 15 points,
// else k - 15 x Int(k / 15), which runs 1 to 14, 0, 1, ...
int paletteIndex(int k, int n) { return n <= 15 ? k : k - 15 * (k / 15); }

StockGraphResult pieGraph(Database &db, const StockReportCriteria &c, bool byGroup, const QString &companyName,
                          const QString &currencySymbol, GraphSpec spec)
{
    struct Row {
        std::int64_t rowid;
        QString group;
        Variant cost;
    };
    auto readRows = [&] {
        std::vector<Row> rows;
        Statement s(db,
                    byGroup ? QStringLiteral("SELECT rowid, ProductType, TotalCost FROM rpt.StockMast ORDER BY rowid")
                            : QStringLiteral("SELECT rowid, BranchCode, TotalCost FROM rpt.StockMast ORDER BY rowid"));
        while (s.step()) rows.push_back({s.value(0).toLongLong(), s.value(1).toText(), s.readCurrency(2)});
        return rows;
    };
    std::vector<Row> rows = readRows();
    if (rows.size() < 2) return StockReportMessages::noDataToGraph();
    // The slices' total, 1 when below 1; each slice's share of it is worked
    // out exactly on the amounts.
    ::Currency total;
    for (const Row &r : rows) total += r.cost.isNull() ? ::Currency() : r.cost.toCurrency();
    if (total < ::Currency(1)) total = ::Currency(1);
    auto share = [&total](const Variant &cost) {
        return graphShareOf(cost.isNull() ? ::Currency() : cost.toCurrency(), total);
    };

    // Slices under the threshold fold into one "Others" row, added last.
    const double threshold = TextToNumber(Variant(c.removeLessThan));
    bool othersAdded = false;
    if (threshold > 0) {
        ::Currency others;
        Transaction t(db);
        for (const Row &r : rows) {
            if (!shareBelow(share(r.cost), threshold)) continue;
            others += r.cost.isNull() ? ::Currency() : r.cost.toCurrency();
            db.execute(QStringLiteral("DELETE FROM rpt.StockMast WHERE rowid = ?"),
                       {Variant(static_cast<long long>(r.rowid))});
        }
        othersAdded = others > ::Currency();
        if (othersAdded)
            db.execute(byGroup ? QStringLiteral("INSERT INTO rpt.StockMast (ProductType, TotalCost) VALUES (?, ?)")
                               : QStringLiteral("INSERT INTO rpt.StockMast (BranchCode, TotalCost) VALUES (?, ?)"),
                       {Variant(QStringLiteral("Others")), Variant(others)});
        t.commit();
        rows = readRows();
    }

    spec.resetData();
    spec.autoInc = 0;
    spec.graphType = GraphSpec::Pie3D;
    spec.randomData = 0;
    spec.drawMode = 2;
    spec.graphTitle = companyName.trimmed();
    spec.bottomTitle = byGroup ? QStringLiteral("Product Categories Relative Stock Holding At Cost")
                               : QStringLiteral("Branches Relative Stock Holding At Cost");
    spec.labels = 1;
    spec.numPoints = int(rows.size());
    spec.numSets = 1;
    const int n = int(rows.size());
    for (int k = 1; k <= n; ++k) {
        const Row &r = rows[size_t(k - 1)];
        const double value = TextToNumber(r.cost);
        GraphPoint &p = spec.point(1, k);
        p.value = value;
        p.colour = paletteIndex(k, n);
        const QString group = r.group.trimmed();
        // The folded slice (the last row) is no branch: it is labelled "Others" alone.
        const bool folded = othersAdded && k == n;
        p.label = NonBlankText(Variant(byGroup || folded ? group : QStringLiteral("Branch ") + group));
        // The legend starts with the group as it stands: a slice without a
        // group begins with the four blanks before its amount.
        p.legend = group + QStringLiteral("    ") + currencySymbol + wholeText(value) + QStringLiteral("    ") +
                   QString::number(wholePercent(share(r.cost))) + QStringLiteral("%");
        p.extra = 1;
    }
    return spec;
}

StockGraphResult barGraph(Database &db, const QString &companyName, GraphSpec spec)
{
    PivotSpec ps;
    ps.rowKeys = {QStringLiteral("BranchCode")};
    ps.columnKey = QStringLiteral("ProductType");
    ps.value = QStringLiteral("TotalCost");
    const PivotTable table = pivot(
            db, QStringLiteral("SELECT BranchCode, ProductType, TotalCost FROM rpt.StockMast ORDER BY BranchCode"), {},
            ps);
    const int n = int(table.columns.size());
    const int sets = int(table.rows.size());
    if (n <= 1) return StockReportMessages::singleGroupGraph();
    if (sets * n > 3800) return StockReportMessages::tooManyGraphPoints();

    spec.resetData();
    spec.autoInc = 0;
    spec.graphType = GraphSpec::Bar3D;
    spec.graphStyle = 6;
    spec.randomData = 0;
    spec.drawMode = 2;
    spec.drawStyle = 1;
    spec.printStyle = 3;
    spec.graphTitle = companyName.trimmed();
    spec.labels = 1;
    spec.gridStyle = 3;
    spec.numPoints = n;
    spec.numSets = sets;
    spec.bottomTitle = QStringLiteral("Product Types");
    spec.leftTitle = QStringLiteral("Stock Holding At Cost");
    spec.tickMarks = 1;
    for (int s = 1; s <= sets; ++s) {
        const PivotRow &row = table.rows[size_t(s - 1)];
        for (int i = 1; i <= n; ++i) {
            GraphPoint &p = spec.point(s, i);
            const Variant cell = row.cells[size_t(i - 1)];
            p.value = cell.isNull() ? 0.0 : TextToNumber(cell);
            p.label = NonBlankText(Variant(table.columns[size_t(i - 1)].toText().trimmed()));
            p.colour = paletteIndex(i, n);
            p.pattern = s == 1 ? 0 : s + 16;
            p.extra = 7;
        }
        // The set's line in the legend (the graph window reads it from the set's first point).
        spec.point(s, 1).legend =
                NonBlankText(Variant(QStringLiteral("Branch ") + row.keys.front().toText().trimmed()));
    }
    return spec;
}

TrapPolicy reportPolicy()
{
    TrapPolicy policy;
    // 1 retries the failed step, 3 ends the program; 2 closes the job and leaves, as any other code.
    policy.action = reportTrapAction;
    return policy;
}

} // namespace

StockMasterPlan planStockMasterReport(const StockReportCriteria &c)
{
    StockMasterPlan plan;
    plan.reorder = c.reportSelection == stockreports::ReorderReport;
    const QString costs = c.showCosts ? QString() : QStringLiteral("NoCosts");
    if (plan.reorder) {
        // The reorder report lists items whatever the summary and serial boxes say.
        plan.shape = StockMastShape::ItemList;
        plan.layout = (c.byBranchByStockCode ? QStringLiteral("StMaBCRO") : QStringLiteral("StMaCBRO")) + costs;
        return plan;
    }
    if (c.groupStockAcrossBranches || c.productGroupSummary) {
        plan.summary = true;
        if (c.groupStockAcrossBranches && c.productGroupSummary) {
            plan.shape = StockMastShape::BranchGroupSummary;
            plan.layout = QStringLiteral("StMaSuBP");
        } else if (c.groupStockAcrossBranches) {
            plan.shape = StockMastShape::BranchSummary;
            plan.layout = QStringLiteral("StMaSuBr");
        } else {
            plan.shape = StockMastShape::GroupSummary;
            plan.layout = QStringLiteral("StMaSuPr");
        }
        return plan;
    }
    plan.shape = c.printSerialNumbers ? StockMastShape::ItemListWithSerials : StockMastShape::ItemList;
    if (c.byBranchByStockCode)
        plan.layout = c.printSerialNumbers ? QStringLiteral("StMaBrCS") : QStringLiteral("StMaBrCd");
    else
        plan.layout = c.printSerialNumbers ? QStringLiteral("StMaCdBS") : QStringLiteral("StMaCdBr");
    plan.layout += costs;
    return plan;
}

bool reorderWithoutNilItems(const StockReportCriteria &c)
{
    return c.reportSelection == stockreports::ReorderReport && !c.includeNil;
}

bool stageStockMast(Database &db, const StockReportCriteria &c, const StockMasterPlan &plan, bool graph)
{
    // Each work table is removed before its transaction begins: a removal that
    // fails shows the error handler's box with nothing of the company's held.
    if (!DropReportsTable(db, kWorkTable)) return false;
    Transaction t(db);
    Binds binds;
    const QString source = itemSource(c, itemConditions(c, plan, graph), binds);
    switch (plan.shape) {
    case StockMastShape::ItemList: {
        const QString columns = workTableColumns(db, QStringLiteral("main.StockMast"));
        db.execute(QStringLiteral("CREATE TABLE rpt.StockMast (") + columns + QLatin1Char(')'));
        db.execute(QStringLiteral("INSERT INTO rpt.StockMast SELECT * FROM ") + source, binds);
        break;
    }
    case StockMastShape::ItemListWithSerials:
        stageItemsWithSerials(db, c, source, binds);
        break;
    default:
        stageSummary(db, plan.shape, source, binds);
        break;
    }
    t.commit();
    if (!graph && c.printSerialNumbers && !plan.reorder) {
        if (!DropReportsTable(db, QStringLiteral("SerialNumbers"))) return false;
        Transaction serials(db);
        stageSerialNumbers(db, c);
        serials.commit();
    }
    return true;
}

StockReportHeadings stockReportHeadings(const std::shared_ptr<Database> &db, const StockReportCriteria &c)
{
    StockReportHeadings h;
    h.companyName = CompanySettings(db, c.company).CompanyName().trimmed();
    h.reportGenerated = reportGeneratedText();
    CalendarService calendar(db);
    h.forPeriodEnded = c.period + QStringLiteral("    ") + shortDate(GetPeriodEndDate(Variant(c.period), calendar));
    h.selectionCriteria = QStringLiteral("Branch = ") + c.branchCode + QLatin1Char(' ') + c.branchName +
                          QStringLiteral("  Product Group=") + c.productGroup;
    return h;
}

std::optional<MsgRequest> PrintStockMasterReports(const std::shared_ptr<Database> &db, const StockReportCriteria &c,
                                                  const StockReportOutput &output)
{
    const StockMasterPlan plan = planStockMasterReport(c);
    const TrapPolicy policy = reportPolicy();
    auto step = [&](const std::function<void()> &f) { return trap(kLocation, f, policy) == TrapResult::Done; };

    bool staged = false;
    if (!step([&] { staged = stageStockMast(*db, c, plan, false); }) || !staged) return std::nullopt;
    ReportJob job;
    if (!step([&] { job.open(plan.layout); })) return std::nullopt;
    StockReportHeadings h;
    if (!step([&] { h = stockReportHeadings(db, c); })) return std::nullopt;
    if (!step([&] {
            job.setParam(QStringLiteral("CompanyName"), Variant(h.companyName));
            job.setParam(QStringLiteral("ReportGenerated"), Variant(h.reportGenerated));
            job.setParam(QStringLiteral("ForPeriodEnded"), Variant(h.forPeriodEnded));
            job.setParam(QStringLiteral("SelectionCriteria"), Variant(h.selectionCriteria));
            if (plan.reorder && c.belowMinimumOnly) job.setSelection(le("QuantityToReOrder", Variant(0)));
            if (output.pdfPath.isEmpty())
                job.outputToWindow(kPreviewTitle);
            else
                job.outputToPdf(output.pdfPath);
        }))
        return std::nullopt;
    if (output.pdfPath.isEmpty()) {
        bool chosen = false;
        if (!step([&] { chosen = job.choosePrinter(); }) || !chosen) return std::nullopt;
    }
    bool connected = false;
    if (!step([&] { connected = job.ConnectReportToReportsDB(db) && job.ConnectSubreportsToReportsDB(db); }) ||
        !connected) {
        job.close();
        return std::nullopt;
    }
    step([&] { job.run(); });
    job.close();
    return std::nullopt;
}

StockGraphResult buildStockValueGraph(Database &db, const StockReportCriteria &c, const QString &companyName,
                                      const QString &currencySymbol, const GraphSpec &base)
{
    const StockMasterPlan plan = planStockMasterReport(c);
    if (!plan.summary) return StockReportMessages::invalidGroupSelection();
    const bool bars = plan.shape == StockMastShape::BranchGroupSummary;
    // A work table that could not be removed ends the pie with its message, the bars silently.
    if (!stageStockMast(db, c, plan, true))
        return bars ? StockGraphResult(std::monostate())
                    : StockGraphResult(StockReportMessages::unableToRemoveTemporaryTable());
    if (bars) return barGraph(db, companyName, base);
    return pieGraph(db, c, plan.shape == StockMastShape::GroupSummary, companyName, currencySymbol, base);
}

std::optional<MsgRequest> ShowStockValueGraph(const std::shared_ptr<Database> &db, const StockReportCriteria &c)
{
    std::optional<MsgRequest> stop;
    trap(
            kLocation,
            [&] {
                // Settings a graph leaves alone keep the previous graph's while the window is open.
                const GraphSpec base = GraphCanvas::exists() ? GraphCanvas::instance()->graph() : GraphSpec();
                const QString symbol = Locale::currencySymbolSpecified() ? Locale::currencySymbol() : QString();
                const StockGraphResult r =
                        buildStockValueGraph(*db, c, CompanySettings(db, c.company).CompanyName(), symbol, base);
                if (const auto *message = std::get_if<MsgRequest>(&r)) {
                    stop = *message;
                    return;
                }
                if (std::holds_alternative<std::monostate>(r)) return;
                GraphCanvas *canvas = GraphCanvas::instance();
                canvas->setGraph(std::get<GraphSpec>(r));
                canvas->showGraph();
            },
            reportPolicy());
    return stop;
}

namespace StockReportMessages {

MsgRequest invalidGroupSelection()
{
    return {QStringLiteral("Invalid Group Selection"),
            QStringLiteral("You have requested a graph to be printed but have not selected an appropriate grouping "
                           "method."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest reorderWithoutNilQuestion()
{
    return {QStringLiteral("Possible Report Selection Error"),
            QStringLiteral("You have selected to print the reorder report but have requested not to include items "
                           "that are at 0 quantity on hand!\n\nThis is obviously dangerous as you could be excluding "
                           "products that are at 0 quantity and need to be reordered!\n\nAre you sure you want to "
                           "continue?"),
            MsgIcon::Exclamation, MsgButtons::YesNo, 0};
}

MsgRequest belowMinimumOnlyQuestion()
{
    return {QStringLiteral("Below Minimum Only"),
            QStringLiteral("Do you want to print only items that are below minimum level?"), MsgIcon::Question,
            MsgButtons::YesNo, 0};
}

MsgRequest noDataToGraph()
{
    return {QStringLiteral("No Data To Graph"), QStringLiteral("There is no data to display in the graph"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest singleGroupGraph()
{
    return {QStringLiteral("Impractical Graph Data"),
            QStringLiteral("The data selected for this graph is to be presented in a 3d bar graph.\nHowever there is "
                           "only a single branch or inventory product category and it is therefore not practical to "
                           "display the data in a 3d bar graph.\nEither separate your inventory into more than 1 "
                           "category or into more than 1 branch."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest unableToRemoveTemporaryTable()
{
    return {QStringLiteral("Unable To Remove Temporary Table"), QStringLiteral("Unable to remove temporary table!"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest tooManyGraphPoints()
{
    return {QStringLiteral("Impractical Graph Data"),
            QStringLiteral("The data selected for this graph is to be presented in a 3d bar graph.\nHowever there are "
                           "too many points to graph!\n\nYou need to group more point together.\n\nContact Tav "
                           "support"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest branchListOpenError()
{
    return {QStringLiteral("Pick List Open Error"), QStringLiteral("Unable to open the branch pick list."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

} // namespace StockReportMessages
