#pragma once
// A report layout: the parsed form of one text file in Reports/ (the format is
// described in Reports/README.md). A layout is declarative: its data query with
// named parameters, page set-up, bands (page, report and group headers and
// footers, detail lines) and the items printed in them. Computed values are
// named C++ functions registered for the layout (report_functions.h), never
// expressions in the file.

#include "base/tav_error.h"

#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

// A syntax or consistency fault in a layout file: the file, the line and what is
// wrong. It is a report failure (the report frame's "report file" error number,
// LayoutErrorNumber), never a program failure: the report procedure's HandleError
// shows it, logs it and leaves the procedure; the program goes on.
class LayoutError : public TavError {
public:
    LayoutError(const QString &file, int line, const QString &message);
    const QString &file() const { return m_file; }
    int line() const { return m_line; }
    const QString &message() const { return m_message; }

private:
    QString m_file;
    int m_line;
    QString m_message;
};

// The error number of an unusable layout file: the report frame's "Report File Not
// Found" entry, whose action leaves the report procedure.
inline constexpr int LayoutErrorNumber = 20504;

enum class BandKind {
    PageHeader,
    ReportHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    ReportFooter,
    PageFooter,
    NoData, // the layout's nodata line, printed in place of the detail lines when there are no rows
};

enum class ItemKind {
    Text,       // a literal text
    Field,      // a column of the current row
    Param,      // a job parameter (the engine's formulas)
    Calc,       // a computed field: a registered C++ function
    Total,      // sum / count / min / max of a column over the group or the report
    PageNumber, // "Page %1 of %2"
    Line,
    Box,
    Image,     // a picture file (the company logo), its path from a param, a field or the layout
    Subreport, // the rows of a linked subreport, printed below the band
    Continued, // a repeating group header's mark on the pages the group continues on
};

enum class TotalFunction { Sum, Count, Min, Max };

// Shown only when a flag is set (or, negated, when it is clear).
struct ReportCondition {
    QString flag;
    bool negated = false;
    bool isSet() const { return !flag.isEmpty(); }
};

struct ReportItem {
    ItemKind kind = ItemKind::Text;
    int line = 0; // line in the layout file
    QString text; // Text: the text; PageNumber: the template
    QString name; // Field/Total: column (or @calc); Param; Calc; Subreport; Image source name
    TotalFunction function = TotalFunction::Sum;
    enum class ImageSource { File, Param, Field } imageSource = ImageSource::File;

    // Geometry in millimetres, relative to the band's top-left corner at the left margin.
    double x = 0, y = 0, w = 0, h = 0; // Line: (x, y) to (w, h) as x2, y2
    Qt::Alignment align = Qt::AlignLeft;
    double fontSize = 0; // points; 0 = the layout's font size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString format; // a named format ("Currency", "Fixed", "Short Date", ...) or a pattern
    bool blankIfZero = false;
    bool wrap = false;      // the text wraps within its width; the band grows to fit
    double penWidth = 0.25; // lines and boxes, millimetres
    QColor color;           // text or line colour (invalid: black)
    QColor fill;            // boxes (invalid: no fill)
    ReportCondition condition;
};

struct ReportBand {
    BandKind kind = BandKind::Detail;
    QString group;        // group column of group headers and footers
    double height = 5;    // millimetres
    bool newPage = false; // group header: start each group on a new page
    bool repeat = false;  // group header: printed again at the top of each page the group runs onto
    ReportCondition condition;
    std::vector<ReportItem> items;
    int line = 0;
};

// The data and bands of the report itself or of one of its subreports.
struct ReportDataSet {
    QString name;                                   // empty for the report itself
    QString sql;                                    // the query; named parameters as :Name
    QString order;                                  // ORDER BY list over the query's output columns
    QStringList groups;                             // group columns, outermost first
    std::vector<std::pair<QString, QString>> links; // subreport parameter <- parent column
    std::vector<ReportBand> bands;
    int line = 0;

    const ReportBand *band(BandKind kind, const QString &group = QString()) const;
};

struct ReportLayout {
    QString name;     // the file's base name
    QString fileName; // full path
    QString title;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(15, 12, 15, 12); // millimetres: left, top, right, bottom
    double fontSize = 9;
    QString fontFamily = QStringLiteral("Sans Serif");
    std::map<QString, bool> flags;                      // declared flags and their defaults
    std::map<QString, std::map<QString, bool>> aliases; // family names -> flag values (upper-case keys)
    std::map<QString, QString> aliasSpelling;           // upper-case alias -> as written
    QStringList params;                                 // declared parameter names
    QString noData;        // the line printed under the headings when the report has no rows
    ReportBand noDataBand; // the band that prints it (built from noData and the page)

    ReportDataSet main;
    std::map<QString, ReportDataSet> subreports; // by name as written

    // Page size in millimetres after orientation.
    QSizeF pageSizeMM() const;
    // The width between the left and right margins, in millimetres.
    double printableWidthMM() const { return pageSizeMM().width() - margins.left() - margins.right(); }
    // The same layout on paper turned to the given orientation: the bands keep
    // their places from the top left corner, the nodata line spans the new width.
    ReportLayout turned(QPageLayout::Orientation to) const;
    const ReportDataSet *subreport(const QString &name) const; // case-insensitive
};

// Parses layout text; fileName is used in error messages. Raises LayoutError.
ReportLayout parseLayout(const QString &text, const QString &fileName);
// Reads and parses a layout file. Raises LayoutError (also when it cannot be read
// or is not UTF-8 text).
ReportLayout loadLayoutFile(const QString &path);
