// Painting a report's pages: the placed bands of a page drawn on any painter
// (the preview's picture, a PDF file, the spool file of a print job), so every
// output shows the same pages.

#include "report_document.h"
#include "report_text.h"

#include "errors/error_texts.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <deque>

namespace {

struct PageFont {
    double size;
    bool bold, italic, underline;
    QFont font;
    QFontMetricsF metrics;
};

// The distance from the band's top at which an item starts (lines: their upper end).
double itemTop(const ReportItem &it) { return it.kind == ItemKind::Line ? std::min(it.y, it.h) : it.y; }

} // namespace

void ReportDocument::drawPage(QPainter &painter, int pageIndex, const TextSink &textSink) const
{
    if (pageIndex < 0 || pageIndex >= pageCount()) return;
    const ReportLayout &L = *m_in.layout;
    QPaintDevice *dev = painter.device();
    const double sx = dev->logicalDpiX() / 25.4;
    const double sy = dev->logicalDpiY() / 25.4;
    const Page &page = m_pages[size_t(pageIndex)];

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    std::deque<PageFont> fonts; // references stay valid as fonts are added
    auto fontFor = [&](const ReportItem &it) -> const PageFont & {
        const double size = it.fontSize > 0 ? it.fontSize : L.fontSize;
        for (const PageFont &f : fonts)
            if (f.size == size && f.bold == it.bold && f.italic == it.italic && f.underline == it.underline) return f;
        const QFont f = reportFont(L, it);
        fonts.push_back(PageFont{size, it.bold, it.italic, it.underline, f, QFontMetricsF(f, dev)});
        return fonts.back();
    };
    std::unique_ptr<ReportTextMeasure> measure;

    auto drawText = [&](const ReportItem &it, const QRectF &r, const QString &text, bool elide) {
        const PageFont &pf = fontFor(it);
        painter.setFont(pf.font);
        painter.setPen(it.color.isValid() ? it.color : QColor(Qt::black));
        QString shown = text;
        if (elide && pf.metrics.horizontalAdvance(shown) > r.width())
            shown = pf.metrics.elidedText(shown, Qt::ElideRight, r.width());
        painter.drawText(r, int(it.align | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip, shown);
        if (textSink) textSink(r, shown);
    };

    for (int i = page.first; i < page.first + page.count; ++i) {
        const Placed &p = m_placed[size_t(i)];
        int totalIndex = 0;
        int wrapIndex = 0;
        bool markedContinued = false;
        const ReportItem *firstText = nullptr;
        for (const ReportItem &it : p.band->items) {
            const int myTotal = it.kind == ItemKind::Total ? totalIndex++ : -1;
            const int myWrap = it.wrap ? wrapIndex++ : -1;
            if (it.kind == ItemKind::Continued) markedContinued = true;
            if (!visible(it.condition)) continue;
            // Items below a wrapped text move down as far as its band grew.
            const double dy = p.grow > 0 && itemTop(it) >= p.growFrom - 1e-6 ? p.grow : 0;
            const double bx = p.x + it.x;
            const double by = p.y + it.y + dy;
            switch (it.kind) {
            case ItemKind::Line: {
                QPen pen(it.color.isValid() ? it.color : QColor(Qt::black));
                pen.setWidthF(std::max(it.penWidth * sx, 1.0));
                painter.setPen(pen);
                // A vertical line that reaches the band's bottom stretches with the band.
                double y2 = p.y + it.h + dy;
                if (dy == 0 && p.grow > 0 && it.h >= p.band->height - 0.01) y2 += p.grow;
                painter.drawLine(QPointF((p.x + it.x) * sx, (p.y + it.y + dy) * sy),
                                 QPointF((p.x + it.w) * sx, y2 * sy));
                continue;
            }
            case ItemKind::Box: {
                QPen pen(it.color.isValid() ? it.color : QColor(Qt::black));
                pen.setWidthF(it.penWidth * sx);
                painter.setPen(it.penWidth > 0 ? pen : QPen(Qt::NoPen));
                painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
                double h = it.h;
                if (dy == 0 && p.grow > 0 && it.y + it.h >= p.band->height - 0.01) h += p.grow;
                painter.drawRect(QRectF(bx * sx, by * sy, it.w * sx, h * sy));
                painter.setBrush(Qt::NoBrush);
                continue;
            }
            case ItemKind::Image: {
                QString path;
                if (it.imageSource == ReportItem::ImageSource::File)
                    path = it.name;
                else if (it.imageSource == ReportItem::ImageSource::Param) {
                    auto pv = m_in.params.find(it.name.toUpper());
                    path = pv == m_in.params.end() || pv->second.isNull() ? QString() : pv->second.toText();
                } else
                    path = cell(p.block, p.row, it.name).toText();
                path = path.trimmed();
                if (path.isEmpty()) continue;
                QImage img(path);
                if (img.isNull()) continue;
                QRectF target(bx * sx, by * sy, it.w * sx, it.h * sy);
                QSizeF s = img.size();
                s.scale(target.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(target.topLeft(), s), img);
                continue;
            }
            case ItemKind::Subreport:
                continue;
            default:
                break;
            }

            if (!firstText && it.kind != ItemKind::Continued) firstText = &it;
            const QString text = itemText(p, it, myTotal, pageIndex);
            if (text.isEmpty()) continue;
            const PageFont &pf = fontFor(it);
            const double lineH = it.h > 0 ? it.h * sy : pf.metrics.height();
            const QStringList *lines = myWrap >= 0 && p.wrap >= 0 ? &m_wrapped[size_t(p.wrap + myWrap)] : nullptr;
            if (lines && !lines->isEmpty()) {
                // The lines broken when the pages were laid out, one below the other.
                if (!measure) measure = std::make_unique<ReportTextMeasure>(L);
                const double spacing = measure->lineSpacing(it) * sy;
                for (int l = 0; l < lines->size(); ++l)
                    drawText(it, QRectF(bx * sx, by * sy + l * spacing, it.w * sx, lineH), lines->at(l), false);
                continue;
            }
            drawText(it, QRectF(bx * sx, by * sy, it.w * sx, lineH), text, !it.wrap);
        }
        // A repeated group header without its own mark says "(continued)" after
        // the last text of its first line (at the right margin at the latest).
        if (p.continued && !markedContinued) {
            ReportItem mark;
            mark.italic = true;
            const QString text = QStringLiteral("(continued)");
            const double lineY = firstText ? firstText->y : 0;
            double after = 0; // mm from the band's left edge
            for (const ReportItem &it : p.band->items) {
                if (it.kind == ItemKind::Line || it.kind == ItemKind::Box || it.kind == ItemKind::Image ||
                    it.kind == ItemKind::Subreport || it.kind == ItemKind::Continued || !visible(it.condition) ||
                    std::abs(it.y - lineY) > 1)
                    continue;
                const double width = fontFor(it).metrics.horizontalAdvance(itemText(p, it, -1, pageIndex)) / sx;
                const double right = it.align & Qt::AlignRight     ? it.x + it.w
                                     : it.align & Qt::AlignHCenter ? it.x + (it.w + std::min(width, it.w)) / 2
                                                                   : it.x + std::min(width, it.w);
                after = std::max(after, right);
            }
            const double markWidth = fontFor(mark).metrics.horizontalAdvance(text) / sx;
            const double rightEdge = L.pageSizeMM().width() - L.margins.right() - p.x;
            const double x = std::min(after + 3, rightEdge - markWidth);
            drawText(mark,
                     QRectF((p.x + x) * sx, (p.y + lineY) * sy, markWidth * sx + 2, fontFor(mark).metrics.height()),
                     text, false);
        }
    }
    painter.restore();
}

QImage ReportDocument::renderPage(int page, double dpi) const
{
    const QSizeF mm = pageSizeMM();
    QImage img(QSize(int(std::ceil(mm.width() / 25.4 * dpi)), int(std::ceil(mm.height() / 25.4 * dpi))),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    drawPage(p, page);
    p.end();
    return img;
}

QStringList ReportDocument::pageTexts(int page) const
{
    QStringList out;
    QImage img(QSize(8, 8), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
    QPainter p(&img);
    drawPage(p, page, [&](const QRectF &, const QString &t) { out << t; });
    return out;
}

bool ReportDocument::writePages(QPdfWriter &writer, QPainter &painter, const Progress &progress) const
{
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0) writer.newPage();
        drawPage(painter, i);
        if (progress && !progress(i + 1)) return false;
    }
    return true;
}

bool ReportDocument::writePdf(const QString &path, const Progress &progress) const
{
    bool complete = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setTitle(title());
        writer.setCreator(QStringLiteral("Tavora"));
        writer.setPageLayout(QPageLayout(m_in.layout->pageSize, m_in.layout->orientation, QMarginsF(0, 0, 0, 0)));
        QPainter p;
        if (!p.begin(&writer)) throw TavError(75, errorDescription(75), path);
        complete = writePages(writer, p, progress);
        if (!p.end()) throw TavError(75, errorDescription(75), path);
    }
    if (!complete) QFile::remove(path);
    return complete;
}
