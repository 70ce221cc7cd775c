#pragma once
// A report that has run: the rows its queries returned (kept, nothing else),
// the pages they were laid out on, and the drawing of any page on demand. A
// page is a list of placed bands (which band, which row, where), so a long
// report holds its rows and a few numbers per line, never the drawing of its
// pages; preview, printer and PDF draw the same pages the same way.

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
class QPrinter;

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

    // Reads every row of the report and its subreports and lays out the pages.
    // Database failures raise their TavError; a computed field with no function
    // or a parameter of the query with no value raise TavError 3061.
    static std::shared_ptr<ReportDocument> build(const Inputs &inputs);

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
    void writePdf(const QString &path) const;
    // Prints every page on a printer set up by the caller (copies, name, orientation).
    bool print(QPrinter &printer) const;

    // Internal layout of the pages (public for the builder in the .cpp).
    struct Block {
        int dataSet = 0;
        int rows = 0;
        std::vector<Variant> cells; // rows x columns
    };
    struct Placed {
        const ReportBand *band = nullptr;
        int block = 0;
        int row = -1;    // -1: no row
        float x = 0;     // mm, left edge of the band
        float y = 0;     // mm, top of the band
        int totals = -1; // first of the band's total values in m_totalValues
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
    Variant cell(int block, int row, const QString &column) const;

    Inputs m_in;
    std::vector<DataSetInfo> m_dataSets;
    std::vector<Block> m_blocks;
    std::vector<Placed> m_placed;
    std::vector<Page> m_pages;
    std::vector<Variant> m_totalValues;
};

// The QVariant of a job parameter as the value layer's Variant (text, numbers,
// Booleans, dates, Currency; invalid or null -> Null).
Variant reportParamValue(const QVariant &value);
