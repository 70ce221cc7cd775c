// The graph window: pie and bar graphs from the graph settings, one window for
// all graphs, printing after the printer choice only.

#include "tav_test.h"

#include "report/graph_canvas.h"
#include "report/printer_setup.h"
#include "report/report_job.h"
#include "ui/WindowPlace.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QPointer>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTimer>
#include <QValueAxis>

#include <functional>

using GraphCanvasTest = TavTest;

namespace {
GraphSpec pieSpec()
{
    GraphSpec s;
    s.graphType = GraphSpec::Pie3D;
    s.graphStyle = 6;
    s.labels = 1;
    s.graphTitle = QStringLiteral("Acme Trading");
    s.bottomTitle = QStringLiteral("Stock Value By Product Group");
    s.numPoints = 3;
    const char *labels[] = {"Pumps", "Valves", "Others"};
    const double values[] = {5000, 3000, 800};
    for (int p = 1; p <= 3; ++p) {
        GraphPoint &pt = s.point(1, p);
        pt.value = values[p - 1];
        pt.label = QString::fromLatin1(labels[p - 1]);
        pt.legend = pt.label + QStringLiteral(" legend");
        pt.colour = p + 8;
    }
    return s;
}

void clickPrinterForm(const char *button)
{
    QTimer::singleShot(0, [button] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible())
                w->findChild<QPushButton *>(QString::fromLatin1(button))->click();
    });
}
} // namespace

TEST_F(GraphCanvasTest, DrawsPieAndBarGraphsInOneWindow)
{
    GraphCanvas *canvas = GraphCanvas::instance();
    EXPECT_EQ(canvas->windowTitle(), QStringLiteral("Graph"));
    // Exit and Print are picture buttons of 1332 x 852 twips (89 x 57 pixels).
    for (const char *name : {"Exit", "BPrint"}) {
        SCOPED_TRACE(name);
        auto *b = canvas->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->size(), QSize(89, 57));
        EXPECT_FALSE(b->icon().isNull());
    }
    canvas->setGraph(pieSpec());
    canvas->show();
    auto *pie = qobject_cast<QPieSeries *>(canvas->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 3);
    EXPECT_DOUBLE_EQ(pie->slices()[0]->value(), 5000);
    EXPECT_EQ(pie->slices()[1]->label(), QStringLiteral("Valves"));
    EXPECT_EQ(canvas->chart()->legend()->markers(pie)[2]->label(), QStringLiteral("Others legend"));
    // The three-dimensional look is a shaded fill.
    EXPECT_NE(pie->slices()[0]->brush().gradient(), nullptr);

    // A second graph replaces the first in the same window.
    GraphSpec bar;
    bar.graphType = GraphSpec::Bar3D;
    bar.leftTitle = QStringLiteral("Value");
    bar.bottomTitle = QStringLiteral("Branch");
    bar.numSets = 2;
    bar.numPoints = 2;
    for (int s = 1; s <= 2; ++s)
        for (int p = 1; p <= 2; ++p) {
            bar.point(s, p).value = s * 100 + p;
            bar.point(s, p).label = QStringLiteral("Branch %1").arg(p);
            bar.point(s, p).legend = QStringLiteral("Group %1").arg(s);
        }
    canvas->setGraph(bar);
    EXPECT_EQ(GraphCanvas::instance(), canvas);
    auto *bars = qobject_cast<QBarSeries *>(canvas->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets()[1]->label(), QStringLiteral("Group 2"));
    EXPECT_DOUBLE_EQ(bars->barSets()[1]->at(0), 201);
    canvas->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(GraphCanvas::exists());
}

TEST_F(GraphCanvasTest, PrintsOnlyAfterThePrinterChoice)
{
    setCurrentReportPrinter(PrintToPdfName);
    const QString pdf = tempPath(QStringLiteral("graph.pdf"));
    setPdfFileNameAsker([&](const QString &) { return pdf; });
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->setGraph(pieSpec());
    canvas->show();
    std::vector<bool> printed;
    QObject::connect(canvas, &GraphCanvas::printed, canvas, [&](bool ok) { printed.push_back(ok); });

    clickPrinterForm("btnCancel");
    canvas->findChild<QPushButton *>(QStringLiteral("BPrint"))->click();
    EXPECT_TRUE(printed.empty());
    EXPECT_FALSE(canvas->isMaximized());
    EXPECT_FALSE(QFile::exists(pdf));

    clickPrinterForm("btnOK");
    canvas->findChild<QPushButton *>(QStringLiteral("BPrint"))->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0]);
    EXPECT_TRUE(canvas->windowState() & Qt::WindowMaximized);
    EXPECT_GT(QFile(pdf).size(), 1000);
    if (qEnvironmentVariableIsSet("TAV_KEEP_GRAPH_PDF")) QFile::copy(pdf, qEnvironmentVariable("TAV_KEEP_GRAPH_PDF"));

    canvas->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(GraphCanvas::exists());
    setPdfFileNameAsker({});
}

// A bar below zero (a group sold at a loss in a gross profit graph) is drawn
// below the axis: the value axis reaches down to it, for one set or several,
// and a graph of losses only has its axis below zero.
TEST_F(GraphCanvasTest, BarsBelowZeroAreDrawnBelowTheAxis)
{
    struct Case {
        const char *what;
        int type, sets;
        std::vector<double> values; // per set, the points in order
        double low, high;           // the values the axis must reach
    } cases[] = {
            {"one set, 2D", GraphSpec::Bar2D, 1, {-50, 100, 30}, -50, 100},
            {"one set, 3D", GraphSpec::Bar3D, 1, {120, -10}, -10, 120},
            {"two sets", GraphSpec::Bar2D, 2, {40, -75, 60, 10}, -75, 60},
            {"losses only", GraphSpec::Bar2D, 1, {-20, -5}, -20, 0},
            {"no loss", GraphSpec::Bar2D, 1, {20, 5}, 0, 20},
    };
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GraphSpec g;
        g.graphType = c.type;
        g.numSets = c.sets;
        g.numPoints = int(c.values.size()) / c.sets;
        for (int s = 1; s <= c.sets; ++s)
            for (int p = 1; p <= g.numPoints; ++p) {
                GraphPoint &pt = g.point(s, p);
                pt.value = c.values[size_t((s - 1) * g.numPoints + p - 1)];
                pt.label = QStringLiteral("P%1").arg(p);
            }
        canvas->setGraph(g);
        QValueAxis *axis = nullptr;
        for (QAbstractAxis *a : canvas->chart()->axes(Qt::Vertical)) axis = qobject_cast<QValueAxis *>(a);
        ASSERT_NE(axis, nullptr);
        EXPECT_LE(axis->min(), c.low);
        EXPECT_GE(axis->max(), c.high);
        // The axis starts at zero when nothing is below it.
        if (c.low >= 0) { EXPECT_EQ(axis->min(), 0); }
    }
    canvas->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(GraphCanvas::exists());
}

// The chart draws its texts as rich text; names from the data ("<Unassigned>",
// "B&B", a company "Smith <Pty> Ltd") are shown as they are written, not read as markup.
TEST_F(GraphCanvasTest, TextsFromTheDataAreShownAsWritten)
{
    auto drawnTexts = [](GraphCanvas *canvas) {
        QCoreApplication::processEvents();
        QStringList out;
        for (QGraphicsItem *item : canvas->chart()->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item)) out << text->toPlainText();
        return out;
    };
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->resize(900, 700);
    canvas->show();

    GraphSpec pie = pieSpec();
    pie.graphTitle = QStringLiteral("Smith <Pty> & Sons");
    pie.bottomTitle = QStringLiteral("Value <R>");
    pie.point(1, 1).label = QStringLiteral("<Unassigned>");
    pie.point(1, 1).legend = QStringLiteral("<Unassigned> legend");
    canvas->setGraph(pie);
    QStringList texts = drawnTexts(canvas);
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("Smith <Pty> & Sons"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("Value <R>"))) << texts.join(u'|').toStdString();
    // The slice's label (it may be elided where the slice is narrow) and its legend line.
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("<Unassign"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("<Unassigned> legend"))) << texts.join(u'|').toStdString();

    GraphSpec bar;
    bar.graphType = GraphSpec::Bar2D;
    bar.graphTitle = QStringLiteral("Smith <Pty> & Sons");
    bar.leftTitle = QStringLiteral("Value <R>");
    bar.bottomTitle = QStringLiteral("Branch <all>");
    bar.numSets = 2;
    bar.numPoints = 2;
    for (int s = 1; s <= 2; ++s)
        for (int p = 1; p <= 2; ++p) {
            bar.point(s, p).value = s * 100 + p;
            bar.point(s, p).label = p == 1 ? QStringLiteral("B&B <North>") : QStringLiteral("South");
            bar.point(s, p).legend = QStringLiteral("Group <%1>").arg(s);
        }
    canvas->setGraph(bar);
    texts = drawnTexts(canvas);
    for (const char *want : {"Smith <Pty> & Sons", "Value <R>", "Branch <all>", "B&B <North>", "Group <2>"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want << " in " << texts.join(u'|').toStdString();

    canvas->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Print sets the print style to colour before it prints: a bar graph drawn in
// colour with a border (the stock holding graph's print style) prints without
// the border's black outline.
TEST_F(GraphCanvasTest, PrintDrawsTheGraphInColourPrintStyle)
{
    setCurrentReportPrinter(PrintToPdfName);
    const QString pdf = tempPath(QStringLiteral("graph.pdf"));
    setPdfFileNameAsker([&](const QString &) { return pdf; });
    GraphSpec bar;
    bar.graphType = GraphSpec::Bar3D;
    bar.printStyle = 3;
    bar.numSets = 2;
    bar.numPoints = 2;
    for (int s = 1; s <= 2; ++s)
        for (int p = 1; p <= 2; ++p) bar.point(s, p).value = s * 10 + p;
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->setGraph(bar);
    canvas->show();
    const auto outlines = [canvas] {
        QList<QColor> out;
        if (auto *series = qobject_cast<QBarSeries *>(canvas->chart()->series().value(0)))
            for (QBarSet *set : series->barSets()) out << set->pen().color();
        return out;
    };
    const QList<QColor> bordered = outlines();
    ASSERT_EQ(bordered.size(), 2);
    for (const QColor &c : bordered) EXPECT_EQ(c, QColor(Qt::black));

    std::vector<QList<QColor>> printedWith;
    QObject::connect(canvas, &GraphCanvas::printed, canvas, [&](bool) { printedWith.push_back(outlines()); });
    clickPrinterForm("btnOK");
    canvas->findChild<QPushButton *>(QStringLiteral("BPrint"))->click();
    ASSERT_EQ(printedWith.size(), 1u);
    EXPECT_EQ(canvas->graph().printStyle, 1);
    ASSERT_EQ(printedWith[0].size(), 2);
    for (const QColor &c : printedWith[0]) EXPECT_NE(c, QColor(Qt::black));
    // The graph's data is the same graph.
    auto *series = qobject_cast<QBarSeries *>(canvas->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    EXPECT_DOUBLE_EQ(series->barSets()[1]->at(1), 22);

    canvas->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setPdfFileNameAsker({});
}

// Inside the main window the graph opens as a sub-window of its area, as a
// report's preview does; minimised, the graph keeps its size; printing
// maximises it there; the frame's own close box unloads it, and the next
// graph opens at its designed place and size, not maximised; its Exit unloads
// it with its frame.
TEST_F(GraphCanvasTest, InsideTheMainWindowItIsASubWindowThatPrintingMaximises)
{
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    ReportEngine::setPreviewHost(&area);
    setCurrentReportPrinter(PrintToPdfName);
    setPdfFileNameAsker([&](const QString &) { return tempPath(QStringLiteral("graph.pdf")); });
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->setGraph(pieSpec());
    canvas->showGraph();
    QPointer<QMdiSubWindow> sub = formSubWindow(canvas);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->mdiArea(), &area);
    EXPECT_EQ(area.activeSubWindow(), sub.data());
    const QSize chartSize = canvas->chartView()->size();
    sub->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas->chartView()->size(), chartSize);
    sub->showNormal();

    clickPrinterForm("btnOK");
    canvas->findChild<QPushButton *>(QStringLiteral("BPrint"))->click();
    ASSERT_TRUE(sub->isMaximized());
    EXPECT_TRUE(sub->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(GraphCanvas::exists());
    EXPECT_FALSE(sub);
    EXPECT_TRUE(area.subWindowList().isEmpty());

    canvas = GraphCanvas::instance();
    canvas->setGraph(pieSpec());
    canvas->showGraph();
    sub = formSubWindow(canvas);
    ASSERT_TRUE(sub);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->pos(), QPoint(8, 154));
    EXPECT_EQ(canvas->size(), QSize(503, 400));
    clickPrinterForm("btnOK");
    canvas->findChild<QPushButton *>(QStringLiteral("BPrint"))->click();
    EXPECT_TRUE(sub->isMaximized());

    canvas->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(GraphCanvas::exists());
    EXPECT_FALSE(sub);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    setPdfFileNameAsker({});
    ReportEngine::setPreviewHost(nullptr);
}

// The window opens at its designed place and size (120, 2316; 7548 x 6000
// twips). Closing a maximised window, by its own close command too, puts it
// back to normal and unloads it: the next graph opens afresh at that size.
TEST_F(GraphCanvasTest, TheNextGraphAfterAMaximisedCloseOpensAtTheDesignedSize)
{
    const QRect designed(8, 154, 503, 400);
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->setGraph(pieSpec());
    canvas->show();
    EXPECT_EQ(canvas->geometry(), designed);
    canvas->showMaximized();
    EXPECT_TRUE(canvas->close());
    EXPECT_FALSE(canvas->windowState() & Qt::WindowMaximized);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(GraphCanvas::exists());

    canvas = GraphCanvas::instance();
    canvas->setGraph(pieSpec());
    canvas->show();
    EXPECT_FALSE(canvas->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(canvas->geometry(), designed);
    canvas->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each legend line is drawn whole at the window's opening size, its blanks as
// the graph procedure wrote them: a sales graph's line carries the group's
// amount and its share after the label, and a line cut short ("PAINT
// 125,430.55 5...") hides the figures the graph is read for. Pies and bars alike.
TEST_F(GraphCanvasTest, LegendLinesAreDrawnWholeAtTheOpeningSize)
{
    const QStringList legends = {
            QStringLiteral("ELECTRICAL    5,100.00    2%"),
            QStringLiteral("PAINT    125,430.55    52%"),
            QStringLiteral("PLUMBING FITTINGS    78,250.10    32%"),
            QStringLiteral("TOOLS    30,000.00    12%"),
    };
    const double values[] = {5100, 125430.55, 78250.10, 30000};
    auto legendTexts = [](GraphCanvas *canvas) {
        QCoreApplication::processEvents();
        QStringList out;
        std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                out << text->toPlainText().replace(QChar(0x00A0), QLatin1Char(' '));
            for (QGraphicsItem *child : item->childItems()) walk(child);
        };
        walk(canvas->chart()->legend());
        return out;
    };
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->show();
    for (const GraphSpec::Type type : {GraphSpec::Pie3D, GraphSpec::Bar2D}) {
        SCOPED_TRACE(int(type));
        GraphSpec s;
        s.graphType = type;
        s.labels = 1;
        s.graphTitle = QStringLiteral("Acme Trading");
        s.bottomTitle = QStringLiteral("Relative Product Type Sales");
        s.numPoints = int(legends.size());
        for (int p = 1; p <= s.numPoints; ++p) {
            GraphPoint &pt = s.point(1, p);
            pt.value = values[p - 1];
            pt.label = legends[p - 1].section(QStringLiteral("    "), 0, 0);
            pt.legend = legends[p - 1];
            pt.colour = p;
        }
        canvas->setGraph(s);
        const QStringList drawn = legendTexts(canvas);
        for (const QString &line : legends)
            EXPECT_TRUE(drawn.contains(line)) << line.toStdString() << " in " << drawn.join(u'|').toStdString();
        // The headings too are whole (they span the chart above the graph and its legend).
        QStringList all;
        for (QGraphicsItem *item : canvas->chart()->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                all << text->toPlainText();
        for (const char *heading : {"Acme Trading", "Relative Product Type Sales"})
            EXPECT_TRUE(all.join(u'|').contains(QString::fromLatin1(heading)))
                    << heading << " in " << all.join(u'|').toStdString();
        // The legend stands beside or under the graph, inside the chart, clear of the plot.
        QLegend *legend = canvas->chart()->legend();
        const QRectF chartBox = canvas->chart()->sceneBoundingRect();
        const QRectF plot = canvas->chart()->mapRectToScene(canvas->chart()->plotArea());
        int lines = 0;
        for (QGraphicsItem *item : legend->childItems())
            for (QGraphicsItem *marker : item->childItems()) {
                const QRectF box = marker->sceneBoundingRect();
                EXPECT_TRUE(chartBox.contains(box));
                EXPECT_FALSE(plot.intersects(box));
                ++lines;
            }
        EXPECT_EQ(lines, legends.size());
    }
    canvas->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Inside the main window the graph opens at its designed place in the main
// window's area (120, 2316 twips), at its designed size; shown again while it
// is open it keeps the place the clerk gave it.
TEST_F(GraphCanvasTest, InsideTheMainWindowItOpensAtItsDesignedPlace)
{
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    ReportEngine::setPreviewHost(&area);
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->setGraph(pieSpec());
    canvas->showGraph();
    QPointer<QMdiSubWindow> sub = formSubWindow(canvas);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->pos(), QPoint(8, 154));
    EXPECT_EQ(canvas->size(), QSize(503, 400));

    sub->move(40, 30);
    canvas->setGraph(pieSpec());
    canvas->showGraph();
    EXPECT_EQ(sub->pos(), QPoint(40, 30));

    canvas->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportEngine::setPreviewHost(nullptr);
}

