#include "report_text.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr double kReferenceDpi = 1200;

// The device texts are measured on: a tiny picture that reports the reference resolution.
QPaintDevice &referenceDevice()
{
    static QImage device = [] {
        QImage img(QSize(4, 4), QImage::Format_RGB32);
        const int dpm = int(std::lround(kReferenceDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

constexpr double kMmPerDot = 25.4 / kReferenceDpi;

} // namespace

QFont reportFont(const ReportLayout &layout, const ReportItem &item)
{
    QFont f(layout.fontFamily);
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(item.fontSize > 0 ? item.fontSize : layout.fontSize);
    f.setBold(item.bold);
    f.setItalic(item.italic);
    f.setUnderline(item.underline);
    return f;
}

struct ReportTextMeasure::Metrics {
    double size;
    bool bold, italic, underline;
    QFont font;
    QFontMetricsF fm;
};

ReportTextMeasure::ReportTextMeasure(const ReportLayout &layout) : m_layout(layout) {}

ReportTextMeasure::~ReportTextMeasure() = default;

ReportTextMeasure::Metrics &ReportTextMeasure::metrics(const ReportItem &item)
{
    const double size = item.fontSize > 0 ? item.fontSize : m_layout.fontSize;
    for (const auto &m : m_metrics)
        if (m->size == size && m->bold == item.bold && m->italic == item.italic && m->underline == item.underline)
            return *m;
    const QFont f = reportFont(m_layout, item);
    m_metrics.push_back(std::make_unique<Metrics>(
            Metrics{size, item.bold, item.italic, item.underline, f, QFontMetricsF(f, &referenceDevice())}));
    return *m_metrics.back();
}

double ReportTextMeasure::lineSpacing(const ReportItem &item) { return metrics(item).fm.lineSpacing() * kMmPerDot; }

double ReportTextMeasure::lineHeight(const ReportItem &item) { return metrics(item).fm.height() * kMmPerDot; }

QStringList ReportTextMeasure::wrap(const ReportItem &item, const QString &text)
{
    QStringList lines;
    Metrics &m = metrics(item);
    const double width = item.w / kMmPerDot;
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &paragraph : plain.split(QLatin1Char('\n'))) {
        if (m.fm.horizontalAdvance(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, m.font, &referenceDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // The blank a line breaks at belongs to neither line.
            while (part.endsWith(QLatin1Char(' '))) part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}
