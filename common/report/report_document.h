#pragma once
// A report that has run: the rows its queries returned (kept, nothing else),
// the pages they were laid out on, and the drawing of any page on demand. A
// page is a list of placed bands (which band, which row, where), so a long
// report holds its rows and a few numbers per line, never the drawing of its
// pages; preview, printer and PDF draw the same pages the same way.
//
// Building the pages (report_builder.cpp) and painting them
// (report_painter.cpp) are apart; this file holds what both read.

#include "layout.h"
#include "db/criteria.h"
#include "value/variant.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Database;
class QPainter;
class QPdfWriter;

class ReportDocument {
public:
    struct Inputs {
        std::shared_ptr<const ReportLayout> layout;
        std::shared_ptr<Database> db;
        std::map<QString, Variant> params; // upper-case names
        std::map<QString, bool> flags;     // lower-case names, effective values
        std::optional<Criteria> selection;
        std::map<QString, Criteria> subreportSelections; // upper-case subreport names
    };

    // Told how far a long run has come (pages laid out, or pages written); returns
    // false to stop the run (the user cancelled).
    using Progress = std::function<bool(int pages)>;

    // Reads every row of the report and its subreports and lays out the pages.
    // Database failures raise their TavError; a computed field with no function
    // or a parameter of the query with no value raise TavError 3061. Returns
    // nullptr when progress stopped the run.
    static std::shared_ptr<ReportDocument> build(const Inputs &inputs, const Progress &progress = {});

    const ReportLayout &layout() const { return *m_in.layout; }
    QString title() const { return m_in.layout->title; }
    int pageCount() const { return int(m_pages.size()); }
    QSizeF pageSizeMM() const { return m_in.layout->pageSizeMM(); }
    // Rows the report's own query returned.
    int rowCount() const;

    // Draws one page (0-based) on a painter whose device origin is the paper's corner.
    // textSink, when given, receives every text drawn with its rectangle (device units).
    using TextSink = std::function<void(const QRectF &rect, const QString &text)>;
    void drawPage(QPainter &painter, int page, const TextSink &textSink = {}) const;
    // The page as a picture at the given resolution (preview).
    QImage renderPage(int page, double dpi) const;
    // The texts of a page in drawing order (what the preview and the PDF show).
    QStringList pageTexts(int page) const;

    // Writes every page to a PDF file; failure raises TavError 75 (path/file access error).
    // False when progress stopped it (the partial file is removed).
    bool writePdf(const QString &path, const Progress &progress = {}) const;
    // Writes every page on a PDF writer set up by the caller, a new page between
    // pages; false when progress stopped it.
    bool writePages(QPdfWriter &writer, QPainter &painter, const Progress &progress = {}) const;

    // One group of the report's own rows, in the order printed: its level (0 is the
    // outermost group), what its header shows (the header's fields, else the group's
    // value), the page its header is on and the values of its own and its enclosing
    // groups' columns. The preview's group tree lists them.
    struct Group {
        int level = 0;
        QString label;
        int page = 0;
        std::vector<Variant> keys; // group columns 0..level
    };
    std::vector<Group> groups() const;
    // The report of one group alone (drill-down): the same layout, parameters and
    // selections, narrowed to the group's rows, laid out anew. Database failures
    // raise their TavError; nullptr when progress stopped the run.
    std::shared_ptr<ReportDocument> drillDown(const Group &group, const Progress &progress = {}) const;
    // The same report on paper turned to the given orientation: the rows read
    // for these pages (the database is not asked again), laid out anew on the
    // turned page. nullptr when progress stopped it.
    std::shared_ptr<ReportDocument> turned(QPageLayout::Orientation to, const Progress &progress = {}) const;

    // Internal layout of the pages (public for the builder and the painter).
    struct Block {
        int dataSet = 0;
        int rows = 0;
        std::vector<Variant> cells; // rows x columns
    };
    struct Placed {
        const ReportBand *band = nullptr;
        int block = 0;
        int row = -1;           // -1: no row
        float x = 0;            // mm, left edge of the band
        float y = 0;            // mm, top of the band
        float grow = 0;         // mm the band grew by for its wrapped texts
        float growFrom = 0;     // mm from the band's top: items starting below this move down by grow
        int totals = -1;        // first of the band's total values in m_totalValues
        int wrap = -1;          // first of the band's wrapped texts in m_wrapped (one per wrap item)
        bool continued = false; // a repeating group header reprinted on a page its group continues on
        float height() const { return float(band->height) + grow; }
    };
    struct Page {
        int first = 0;
        int count = 0;
    };
    struct DataSetInfo {
        const ReportDataSet *dataSet = nullptr;
        QStringList columns; // empty until its query ran
    };

private:
    friend class ReportBuilder;
    ReportDocument() = default;
    bool visible(const ReportCondition &c) const;
    Variant itemValue(const Placed &p, const ReportItem &item, int totalIndex) const;
    // The text an item prints for a placed band (empty: nothing to draw).
    QString itemText(const Placed &p, const ReportItem &item, int totalIndex, int page) const;
    Variant cell(int block, int row, const QString &column) const;
    // A computed field of a row (Empty when no function is registered).
    Variant calc(int block, int row, const QString &name) const;

    Inputs m_in;
    std::vector<DataSetInfo> m_dataSets;
    std::vector<Block> m_blocks;
    std::vector<Placed> m_placed;
    std::vector<Page> m_pages;
    std::vector<Variant> m_totalValues;
    std::vector<QStringList> m_wrapped;
};

// The QVariant of a job parameter as the value layer's Variant (text, numbers,
// Booleans, dates, Currency; invalid or null -> Null).
Variant reportParamValue(const QVariant &value);
