#pragma once
// The fonts of a report's text items and the wrapping of long texts. Both the
// page builder (which needs a wrapped item's height before it places the band)
// and the painter (which draws the same lines) use these, so the lines broken
// when the pages were laid out are the lines drawn on every device: hinting is
// off, so a text measures the same in millimetres at any resolution.

#include "layout.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPaintDevice;

// The font of a text item: the layout's family and size unless the item sets its own.
QFont reportFont(const ReportLayout &layout, const ReportItem &item);

// Measures texts in millimetres at a fixed reference resolution.
class ReportTextMeasure {
public:
    explicit ReportTextMeasure(const ReportLayout &layout);
    ~ReportTextMeasure();
    ReportTextMeasure(const ReportTextMeasure &) = delete;
    ReportTextMeasure &operator=(const ReportTextMeasure &) = delete;

    // The distance from one line of the item's font to the next, and the height of one line.
    double lineSpacing(const ReportItem &item);
    double lineHeight(const ReportItem &item);
    // The text broken into lines that fit the item's width: at blanks where it can,
    // inside a word longer than the width, and at every line break of the text.
    // No character but the blanks at a break is dropped.
    QStringList wrap(const ReportItem &item, const QString &text);

private:
    struct Metrics;
    Metrics &metrics(const ReportItem &item);
    const ReportLayout &m_layout;
    std::vector<std::unique_ptr<Metrics>> m_metrics;
};
