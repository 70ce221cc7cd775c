#include "graph_canvas.h"

#include "printer_setup.h"
#include "report_job.h"
#include "report_printing.h"

#include "ui/Twips.h"
#include "ui/WindowPlace.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QGraphicsTextItem>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadialGradient>
#include <QStyle>
#include <QStackedBarSeries>
#include <QTextDocument>
#include <QTextOption>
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

// A legend line as written: rich text would run its blanks together ("PAINT
// 125,430.55 52%" for the four blanks between label, amount and share), so
// each blank after the first of a run is a non-breaking one.
QString legendLine(const QString &text)
{
    const QString escaped = plain(text);
    QString out;
    out.reserve(escaped.size());
    QChar previous;
    for (const QChar ch : escaped) {
        out += ch == u' ' && previous == u' ' ? QStringLiteral("&nbsp;") : QString(ch);
        previous = ch;
    }
    return out;
}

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
    // The heading and the legend are placed by the window (placeLegend): the
    // legend beside a pie or under bars, as wide as its longest line, since
    // the chart's own layout gives a legend at most two fifths of its width and
    // cuts longer lines, and a line of the sales graph carries the group's
    // amount and share after its label.
    m_baseMargins = chart()->margins();
    chart()->legend()->detachFromChart();
    chart()->legend()->setAlignment(Qt::AlignLeft);
    m_title = new QGraphicsTextItem(chart());
    m_title->setObjectName(QStringLiteral("GraphTitle"));
    QTextOption centred = m_title->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    m_title->document()->setDefaultTextOption(centred);
    connect(chart(), &QGraphicsWidget::geometryChanged, this, &GraphCanvas::placeLegend);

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

// The chart is deleted with the window's children, after this class's own
// part is gone: its signals must no longer reach placeLegend then.
GraphCanvas::~GraphCanvas() { disconnect(chart(), nullptr, this, nullptr); }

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
    // The heading is the window's own text item across the chart's whole width
    // (the chart's title would share the width left beside the legend).
    chart->setTitle(QString());
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(11);
    m_title->setFont(titleFont);
    m_title->setHtml(plain(m_spec.graphTitle));
    chart->legend()->setVisible(true);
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
            markers[i]->setLabel(legendLine(gp && !gp->legend.isEmpty() ? gp->legend : (gp ? gp->label : QString())));
        }
        m_title->setHtml(m_spec.bottomTitle.isEmpty() ? plain(m_spec.graphTitle)
                                                      : plain(m_spec.graphTitle) + QStringLiteral("<br><small>") +
                                                                plain(m_spec.bottomTitle) + QStringLiteral("</small>"));
        placeLegend();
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
            auto *set = new QBarSet(legendLine(pt.legend.isEmpty() ? pt.label : pt.legend));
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
            auto *set = new QBarSet(legendLine(first ? first->legend : QString()));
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
    placeLegend();
}

void GraphCanvas::placeLegend()
{
    QChart *c = chart();
    QLegend *legend = c->legend();
    const QRectF area = c->rect();
    if (area.isEmpty()) return;
    const qreal gap = m_baseMargins.right();
    // The heading across the top; the graph and its legend below it.
    m_title->setTextWidth(std::max(qreal(0), area.width() - 2 * gap));
    m_title->setPos(area.left() + gap, area.top() + gap / 2);
    const qreal heading = m_title->document()->isEmpty() ? 0 : m_title->boundingRect().height();
    QMargins margins = m_baseMargins;
    margins.setTop(m_baseMargins.top() + int(std::ceil(heading)));
    const qsizetype lines = legend->markers().size();
    if (lines == 0) {
        c->setMargins(margins);
        return;
    }
    // The widest line and the height of one (the legend's preferred size is
    // that of its largest line, with the legend's own margins).
    const QSizeF largest = legend->effectiveSizeHint(Qt::PreferredSize);
    qreal left = 0, top = 0, right = 0, bottom = 0;
    legend->getContentsMargins(&left, &top, &right, &bottom);
    const qreal line = largest.height() - top - bottom;
    const qreal lineWidth = std::ceil(largest.width()) + 2;
    const QRectF below(area.left(), area.top() + margins.top(), area.width(),
                       std::max(qreal(0), area.height() - margins.top() - gap));
    if (m_spec.graphType == GraphSpec::Pie3D) {
        // Beside the pie: one column, at most three fifths of the chart's width.
        // The legend's layout starts a new column once the next line would not
        // fit, so the column is given a line more than it holds.
        const qreal width = std::min(lineWidth, area.width() * 0.6);
        const qreal height = std::min(line * qreal(lines + 1) + top + bottom, below.height());
        const qreal y = std::max(below.top(), below.center().y() - height / 2);
        legend->setGeometry(QRectF(area.right() - gap - width, y, width, height));
        margins.setRight(int(std::ceil(width)) + 2 * m_baseMargins.right());
    } else {
        // Under the bars, which keep the chart's width for their labels: as many
        // columns as the width takes, filled top to bottom, leaving the bars and
        // their axes at least 130 pixels (or three fifths of the height).
        const qreal width = area.width() - 2 * gap;
        const qsizetype columns = std::max(qsizetype(1), qsizetype(width / std::min(lineWidth, width)));
        const qsizetype rows = (lines + columns - 1) / columns;
        const qreal room = std::max(below.height() * 0.4, below.height() - 130);
        const qreal height = std::min(line * (qreal(rows) + 0.5) + top + bottom, room);
        const qreal used = std::min(width, lineWidth * qreal(std::min(columns, lines)));
        legend->setGeometry(QRectF(area.left() + gap + (width - used) / 2, area.bottom() - gap / 2 - height,
                                   std::min(width, lineWidth * qreal(columns)), height));
        margins.setBottom(int(std::ceil(height)) + m_baseMargins.bottom());
    }
    c->setMargins(margins);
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
    request.pageLayout = reportPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait);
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

void GraphCanvas::showGraph()
{
    QMdiSubWindow *sub = formSubWindow(this);
    if (!sub && !isVisible()) {
        showForm(this, ReportEngine::previewHost());
        // Opened afresh: at its designed place (120, 2316 twips), inside the
        // main window as on its own.
        if (formSubWindow(this)) moveFormTwips(this, 120, 2316);
        return;
    }
    // A graph drawn again on the window shown brings it forward as it is
    // (a window maximised for printing stays maximised).
    if (sub) {
        sub->raise();
        if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    } else {
        raise();
        activateWindow();
    }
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
    // Closed by its Exit inside the main window, it takes its frame with it (no
    // empty frame is left) and hands the activation to the window beneath. A
    // close that came from the frame's own close box does nothing more here.
    if (QPointer<QMdiSubWindow> sub = formSubWindow(this)) {
        QMdiArea *area = sub->mdiArea();
        const bool wasActive = area && area->activeSubWindow() == sub;
        sub->close();
        if (wasActive && area) activateTopWindow(area, sub);
    }
}
