#include "graph_canvas.h"

#include "printer_setup.h"
#include "report_printing.h"

#include "ui/Twips.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLinearGradient>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadialGradient>
#include <QStyle>
#include <QStackedBarSeries>
#include <QBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

QPointer<GraphCanvas> GraphCanvas::s_instance;

GraphPoint &GraphSpec::point(int set, int pointIndex)
{
    set = std::max(set, 1);
    pointIndex = std::max(pointIndex, 1);
    if (int(data.size()) < set) data.resize(size_t(set));
    auto &points = data[size_t(set) - 1];
    if (int(points.size()) < pointIndex) points.resize(size_t(pointIndex));
    return points[size_t(pointIndex) - 1];
}

const GraphPoint *GraphSpec::pointAt(int set, int pointIndex) const
{
    if (set < 1 || set > int(data.size())) return nullptr;
    const auto &points = data[size_t(set) - 1];
    if (pointIndex < 1 || pointIndex > int(points.size())) return nullptr;
    return &points[size_t(pointIndex) - 1];
}

QColor GraphSpec::paletteColour(int index)
{
    static const QColor palette[16] = {
            QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
            QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
            QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
            QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255),
    };
    return palette[((index % 16) + 16) % 16];
}

namespace {

// The point's colour; the default walks the palette from blue, skipping black and white.
QColor colourOf(const GraphPoint &p, int index)
{
    if (p.colour >= 0) return GraphSpec::paletteColour(p.colour);
    return GraphSpec::paletteColour(1 + index % 14);
}

QBrush brushFor(const QColor &c, int pattern, bool shaded, bool radial)
{
    if (pattern > 0) {
        static const Qt::BrushStyle styles[] = {Qt::BDiagPattern,     Qt::FDiagPattern, Qt::CrossPattern,
                                                Qt::DiagCrossPattern, Qt::HorPattern,   Qt::VerPattern,
                                                Qt::Dense4Pattern,    Qt::Dense6Pattern};
        return QBrush(c, styles[(pattern - 1) % 8]);
    }
    if (!shaded) return QBrush(c);
    // The three-dimensional look: a highlight fading into a darker edge.
    if (radial) {
        QRadialGradient g(0.35, 0.35, 0.9);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, c.lighter(150));
        g.setColorAt(1, c.darker(140));
        return QBrush(g);
    }
    QLinearGradient g(0, 0, 1, 0);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(0.6, c);
    g.setColorAt(1, c.darker(160));
    return QBrush(g);
}

// The chart draws every text (titles, labels, legend) as rich text; names from
// the data are shown as written, so their "<" and "&" are escaped.
QString plain(const QString &text) { return text.toHtmlEscaped(); }

} // namespace

GraphCanvas *GraphCanvas::instance()
{
    if (!s_instance) s_instance = new GraphCanvas();
    return s_instance;
}

bool GraphCanvas::exists() { return !s_instance.isNull(); }

GraphCanvas::GraphCanvas(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("GraphCanvas"));
    setWindowTitle(QStringLiteral("Graph"));
    setAttribute(Qt::WA_DeleteOnClose);
    // 120, 2316 twips; 7548 x 6000 twips (15 twips to the pixel).
    setGeometry(8, 154, 503, 400);

    // Two picture buttons of the designed size (1332 x 852 twips).
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("Exit"));
    m_exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_print = new QPushButton(QStringLiteral("&Print"), this);
    m_print->setObjectName(QStringLiteral("BPrint"));
    m_print->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                      style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    for (QPushButton *b : {m_exit, m_print}) {
        b->setFixedSize(twipsToPixels(1332), twipsToPixels(852));
        b->setIconSize(QSize(24, 24));
    }
    m_view = new QChartView(new QChart(), this);
    m_view->setObjectName(QStringLiteral("Graph1"));
    m_view->setRenderHint(QPainter::Antialiasing);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_exit);
    buttons->addWidget(m_print);
    buttons->addStretch();
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->addLayout(buttons);
    main->addWidget(m_view, 1);

    connect(m_exit, &QPushButton::clicked, this, &GraphCanvas::Exit_Click);
    connect(m_print, &QPushButton::clicked, this, &GraphCanvas::BPrint_Click);
}

QChart *GraphCanvas::chart() const { return m_view->chart(); }

void GraphCanvas::setGraph(const GraphSpec &spec)
{
    m_spec = spec;
    rebuild();
    if (m_spec.drawMode == 5) emit printed(printGraph());
}

void GraphCanvas::rebuild()
{
    QChart *chart = m_view->chart();
    chart->removeAllSeries();
    // A removed axis is handed back to its caller: the last graph's axes are deleted here.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(plain(m_spec.graphTitle));
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(11);
    chart->setTitleFont(titleFont);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    const bool shaded = m_spec.graphType == GraphSpec::Pie3D || m_spec.graphType == GraphSpec::Bar3D;
    const int sets = std::max(1, std::max(m_spec.numSets, int(m_spec.data.size())));
    int points = m_spec.numPoints;
    for (const auto &s : m_spec.data) points = std::max(points, int(s.size()));

    if (m_spec.graphType == GraphSpec::Pie3D) {
        auto *series = new QPieSeries();
        for (int p = 1; p <= points; ++p) {
            const GraphPoint *gp = m_spec.pointAt(1, p);
            const GraphPoint pt = gp ? *gp : GraphPoint();
            auto *slice = series->append(plain(pt.label), std::max(pt.value, 0.0));
            slice->setBrush(brushFor(colourOf(pt, p - 1), pt.pattern, shaded, true));
            slice->setPen(QPen(m_spec.printStyle == 3 ? Qt::black : Qt::darkGray, 1));
            slice->setLabelVisible(m_spec.labels == 1 && !pt.label.isEmpty());
        }
        series->setPieSize(0.75);
        chart->addSeries(series);
        const auto markers = chart->legend()->markers(series);
        for (int i = 0; i < markers.size(); ++i) {
            const GraphPoint *gp = m_spec.pointAt(1, i + 1);
            markers[i]->setLabel(plain(gp && !gp->legend.isEmpty() ? gp->legend : (gp ? gp->label : QString())));
        }
        chart->setTitle(m_spec.bottomTitle.isEmpty() ? plain(m_spec.graphTitle)
                                                     : plain(m_spec.graphTitle) + QStringLiteral("<br><small>") +
                                                               plain(m_spec.bottomTitle) + QStringLiteral("</small>"));
        return;
    }

    // Bars: the points along the bottom axis, one bar per set at each point.
    QStringList categories;
    for (int p = 1; p <= points; ++p) {
        const GraphPoint *gp = m_spec.pointAt(1, p);
        categories << plain(gp ? gp->label : QString());
    }
    QAbstractBarSeries *series = nullptr;
    // The axis spans zero and every value: a bar below zero (a loss) is drawn below it.
    double top = 0, bottom = 0;
    if (sets == 1) {
        // One set: each bar its own colour, as the control colours points.
        auto *stacked = new QStackedBarSeries();
        for (int p = 1; p <= points; ++p) {
            const GraphPoint *gp = m_spec.pointAt(1, p);
            const GraphPoint pt = gp ? *gp : GraphPoint();
            auto *set = new QBarSet(plain(pt.legend.isEmpty() ? pt.label : pt.legend));
            for (int q = 1; q <= points; ++q) *set << (q == p ? pt.value : 0.0);
            set->setBrush(brushFor(colourOf(pt, p - 1), pt.pattern, shaded, false));
            set->setPen(QPen(m_spec.printStyle == 3 ? Qt::black : Qt::darkGray, 1));
            stacked->append(set);
            top = std::max(top, pt.value);
            bottom = std::min(bottom, pt.value);
        }
        series = stacked;
    } else {
        auto *bars = new QBarSeries();
        for (int s = 1; s <= sets; ++s) {
            const GraphPoint *first = m_spec.pointAt(s, 1);
            auto *set = new QBarSet(plain(first ? first->legend : QString()));
            for (int p = 1; p <= points; ++p) {
                const GraphPoint *gp = m_spec.pointAt(s, p);
                *set << (gp ? gp->value : 0.0);
                top = std::max(top, gp ? gp->value : 0.0);
                bottom = std::min(bottom, gp ? gp->value : 0.0);
            }
            const GraphPoint pt = first ? *first : GraphPoint();
            set->setBrush(brushFor(colourOf(pt, s - 1), pt.pattern, shaded, false));
            set->setPen(QPen(m_spec.printStyle == 3 ? Qt::black : Qt::darkGray, 1));
            bars->append(set);
        }
        series = bars;
    }
    series->setLabelsVisible(m_spec.labels == 1 && sets > 1);
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis();
    x->append(categories);
    x->setTitleText(plain(m_spec.bottomTitle));
    x->setGridLineVisible(m_spec.gridStyle == 3);
    auto *y = new QValueAxis();
    y->setTitleText(plain(m_spec.leftTitle));
    y->setRange(bottom * 1.1, top > 0 || bottom < 0 ? top * 1.1 : 1);
    y->setGridLineVisible(m_spec.gridStyle == 3 || m_spec.gridStyle == 1);
    y->applyNiceNumbers();
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

void GraphCanvas::paintGraph(QPainter &painter, const QRectF &target)
{
    // Drawn at a size of its own, so labels and legend have room whatever the window's size.
    QChart *c = chart();
    const QSizeF before = c->size();
    const QSizeF drawn(700, 700 * target.height() / std::max(1.0, target.width()));
    c->resize(drawn);
    c->scene()->render(&painter, target, QRectF(c->pos(), drawn));
    c->resize(before);
}

bool GraphCanvas::printGraph()
{
    PrintRequest request;
    request.title = QStringLiteral("Graph");
    request.pageLayout = QPageLayout(QPageSize(QPageSize::A4), PrinterDevMode().orientation, QMarginsF(0, 0, 0, 0));
    const PrintResult result = printToCurrentPrinter(request, [this](QPdfWriter &writer, QPainter &p) {
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        // A landscape-shaped graph across the page's width, at the top.
        const double inset = page.width() * 0.05;
        const double width = page.width() - 2 * inset;
        paintGraph(p, QRectF(page.left() + inset, page.top() + inset, width,
                             std::min(width * 0.7, page.height() - 2 * inset)));
        return true;
    });
    if (result.status == PrintResult::Status::Failed) printFailureMessage(result.reason);
    return result.printed();
}

void GraphCanvas::BPrint_Click()
{
    if (!ChooseReportPrinter()) return;
    showMaximized();
    // The graph is drawn again in the colour print style (no bordered
    // outlines, whatever style the graph was shown in) and printed.
    m_spec.printStyle = 1;
    m_spec.drawMode = 5;
    rebuild();
    const bool ok = printGraph();
    m_spec.drawMode = 0;
    emit printed(ok);
}

void GraphCanvas::Exit_Click() { close(); }

void GraphCanvas::closeEvent(QCloseEvent *event)
{
    // The window state goes back to normal before it unloads, so the next graph opens at normal size.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    event->accept();
}
