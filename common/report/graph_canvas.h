#pragma once
// The graph window ("Graph"): one window for the program's business graphs,
// filled from outside through a GraphSpec (the graph settings the graph
// procedures set) and drawn with Qt Charts: pies and bars, the three-
// dimensional types drawn as shaded two-dimensional ones. The heading spans
// the chart; each legend line is drawn whole (beside a pie, under bars), its
// blanks as written. It prints through the printer choice of the report layer.

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QPainter;
class QPushButton;
class QChart;
class QChartView;
class QGraphicsTextItem;

struct GraphPoint {
    double value = 0; // height of the bar or size of the slice
    QString label;    // text at the point
    QString legend;   // the point's line in the legend (several sets: the set's line)
    int colour = -1;  // 0..15 of the 16-colour palette; -1: the palette colour of the point's index
    int pattern = 0;  // fill pattern number (0 solid)
    int extra = 0;    // the per-point extra value (1, 7)
};

struct GraphSpec {
    // Graph types: 2 three-dimensional pie, 3 two-dimensional bar, 4 three-dimensional bar.
    enum Type { Pie3D = 2, Bar2D = 3, Bar3D = 4 };

    int autoInc = 0;  // automatic point advance (0 off)
    int drawMode = 0; // 0 nothing, 2 draw the graph, 5 print the graph
    int graphType = Bar2D;
    int graphStyle = 0;
    int randomData = 0;
    int drawStyle = 1;  // 1 colour
    int printStyle = 1; // 1 colour, 3 colour with a border
    int gridStyle = 0;  // 3 horizontal and vertical grid lines
    int labels = 0;     // 1 point labels shown
    int tickMarks = 0;
    QString graphTitle;
    QString bottomTitle;
    QString leftTitle;
    int numPoints = 0;
    int numSets = 1;
    // Points by set, 1-based in the accessors below.
    std::vector<std::vector<GraphPoint>> data;

    // Data reset 9: every point's values, labels, legends, colours, patterns and extra values cleared.
    void resetData() { data.clear(); }
    // The point addressed by current set and current point (1-based); grows the data as needed.
    GraphPoint &point(int set, int point);
    const GraphPoint *pointAt(int set, int point) const;

    // The control's 16-colour palette.
    static QColor paletteColour(int index);
};

class GraphCanvas : public QWidget {
    Q_OBJECT
public:
    // The program's single graph window, created on first use.
    static GraphCanvas *instance();
    ~GraphCanvas() override;
    static bool exists();

    // Replaces the graph's settings and draws it (draw mode 5 prints it). A graph
    // procedure that keeps the previous graph's other settings starts from graph().
    void setGraph(const GraphSpec &spec);
    const GraphSpec &graph() const { return m_spec; }
    QChart *chart() const;
    QChartView *chartView() const { return m_view; }

    // Shows the window with the graph drawn: inside the main window as a sub-window
    // of its area, as a report's preview is (a window of its own where there is no
    // main window), in front and active. Shown already, it keeps its place and size.
    void showGraph();

    // Draws the graph on a painter's device (printing, PDF).
    void paintGraph(QPainter &painter, const QRectF &target);
    // Prints the graph on the current printer (one page in the chosen orientation);
    // a failure shows the printer failure message. True when it printed.
    bool printGraph();

public slots:
    void BPrint_Click();
    void Exit_Click();

signals:
    void printed(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit GraphCanvas(QWidget *parent = nullptr);
    void rebuild();
    void placeLegend();
    GraphSpec m_spec;
    QChartView *m_view = nullptr;
    QGraphicsTextItem *m_title = nullptr; // the graph title (and a pie's bottom title) across the chart
    QMargins m_baseMargins;               // the chart's own margins, the legend's room added on the right
    QPushButton *m_print = nullptr;
    QPushButton *m_exit = nullptr;
    static QPointer<GraphCanvas> s_instance;
};
