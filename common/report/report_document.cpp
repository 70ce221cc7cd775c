#include "report_document.h"

#include "report_format.h"
#include "report_functions.h"

#include "db/database.h"
#include "db/statement.h"
#include "errors/error_texts.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>

Variant reportParamValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return Variant::null();
    if (v.metaType() == QMetaType::fromType<Currency>()) return Variant(v.value<Currency>());
    if (v.metaType() == QMetaType::fromType<Variant>()) return v.value<Variant>();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Variant(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Variant(static_cast<long long>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant(v.toDouble());
    case QMetaType::QDate:
        return Variant(vb::Date(v.toDate()));
    case QMetaType::QDateTime:
        return Variant(vb::Date(v.toDateTime()));
    default:
        return Variant(v.toString());
    }
}

namespace {

[[noreturn]] void tooFewParameters(const QString &what, const QString &layout)
{
    throw TavError(3061, QStringLiteral("Too few parameters: %1").arg(what), layout);
}

// The query with its :Name parameters turned into ? placeholders; names in order.
QString positionalSql(const QString &sql, QStringList &names)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < n && sql[j] != close) ++j;
            out += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = i;
            while (j < n && sql[j] != QLatin1Char('\n')) ++j;
            i = j;
            out += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_'))) ++j;
            names << sql.mid(i + 1, j - i - 1);
            out += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

struct Accumulator {
    TotalFunction function = TotalFunction::Sum;
    QString column;
    ::Currency sumCurrency;
    double sumDouble = 0;
    long long sumLong = 0;
    bool sawCurrency = false, sawDouble = false, sawLong = false;
    long long count = 0;
    Variant min, max;

    void reset()
    {
        sumCurrency = ::Currency();
        sumDouble = 0;
        sumLong = 0;
        sawCurrency = sawDouble = sawLong = false;
        count = 0;
        min = max = Variant();
    }
    void add(const Variant &v)
    {
        if (column == u"*") {
            ++count;
            return;
        }
        if (v.isNull() || v.isEmpty()) return;
        ++count;
        switch (function) {
        case TotalFunction::Count:
            break;
        case TotalFunction::Sum:
            switch (v.type()) {
            case Variant::Type::Currency:
                sumCurrency += *v.get<::Currency>();
                sawCurrency = true;
                break;
            case Variant::Type::Long:
                sumLong += *v.get<std::int64_t>();
                sawLong = true;
                break;
            case Variant::Type::Boolean:
                sumLong += v.toLongLong();
                sawLong = true;
                break;
            default:
                sumDouble += v.toDouble();
                sawDouble = true;
                break;
            }
            break;
        case TotalFunction::Min:
            if (min.isEmpty() || compareValues(v, min).sign < 0) min = v;
            break;
        case TotalFunction::Max:
            if (max.isEmpty() || compareValues(v, max).sign > 0) max = v;
            break;
        }
    }
    Variant result() const
    {
        switch (function) {
        case TotalFunction::Count:
            return Variant(count);
        case TotalFunction::Min:
            return min.isEmpty() ? Variant::null() : min;
        case TotalFunction::Max:
            return max.isEmpty() ? Variant::null() : max;
        case TotalFunction::Sum:
            if (sawDouble) return Variant(sumDouble + sumCurrency.toDouble() + double(sumLong));
            if (sawCurrency) return Variant(sumCurrency + ::Currency(std::int64_t(sumLong)));
            if (sawLong) return Variant(sumLong);
            return Variant(::Currency());
        }
        return Variant::null();
    }
};

} // namespace

// The row a computed field sees.
class DocumentRow : public ReportRow {
public:
    DocumentRow(const ReportDocument &doc, std::function<Variant(const QString &)> cell,
                const std::map<QString, Variant> &params)
            : m_cell(std::move(cell)), m_params(params)
    {}
    Variant value(const QString &column) const override { return m_cell(column); }
    Variant param(const QString &name) const override
    {
        auto it = m_params.find(name.toUpper());
        return it == m_params.end() ? Variant() : it->second;
    }

private:
    std::function<Variant(const QString &)> m_cell;
    const std::map<QString, Variant> &m_params;
};

class ReportBuilder {
public:
    explicit ReportBuilder(ReportDocument &d) : d(d), L(*d.m_in.layout) {}

    void run()
    {
        const QSizeF page = L.pageSizeMM();
        m_pageHeader = visibleBand(L.main.band(BandKind::PageHeader));
        m_pageFooter = visibleBand(L.main.band(BandKind::PageFooter));
        m_footerTop = page.height() - L.margins.bottom() - (m_pageFooter ? m_pageFooter->height : 0);
        m_left = L.margins.left();

        d.m_dataSets.push_back({&L.main, {}});
        for (const auto &[name, ds] : L.subreports) d.m_dataSets.push_back({&ds, {}});

        const int block = query(0, -1, -1);
        startPage();
        runDataSet(block, m_left);
        finishPage();
    }

private:
    const ReportBand *visibleBand(const ReportBand *b) const { return b && d.visible(b->condition) ? b : nullptr; }

    int dataSetIndex(const ReportDataSet *ds) const
    {
        for (size_t i = 0; i < d.m_dataSets.size(); ++i)
            if (d.m_dataSets[i].dataSet == ds) return int(i);
        return -1;
    }

    Variant param(const QString &name) const
    {
        auto it = d.m_in.params.find(name.toUpper());
        if (it != d.m_in.params.end()) return it->second;
        auto f = d.m_in.flags.find(name.toLower());
        if (f != d.m_in.flags.end()) return Variant(f->second);
        return Variant();
    }

    // Runs the query of a data set (a subreport: with its links to the parent row).
    int query(int dsIndex, int parentBlock, int parentRow)
    {
        const ReportDataSet &ds = *d.m_dataSets[size_t(dsIndex)].dataSet;
        QStringList names;
        QString sql = positionalSql(ds.sql, names);
        Binds binds;
        for (const QString &name : names) {
            Variant v;
            bool found = false;
            if (parentBlock >= 0) {
                QString column = name;
                for (const auto &[p, c] : ds.links)
                    if (p.compare(name, Qt::CaseInsensitive) == 0) column = c;
                const QStringList &cols = d.m_dataSets[size_t(d.m_blocks[size_t(parentBlock)].dataSet)].columns;
                if (cols.contains(column, Qt::CaseInsensitive)) {
                    v = d.cell(parentBlock, parentRow, column);
                    found = true;
                }
            }
            if (!found) {
                v = param(name);
                found = !v.isEmpty();
            }
            if (!found) tooFewParameters(QStringLiteral("the report parameter %1 has no value").arg(name), L.name);
            binds.push_back(v);
        }
        const Criteria *selection = nullptr;
        if (ds.name.isEmpty()) {
            if (d.m_in.selection) selection = &*d.m_in.selection;
        } else {
            auto it = d.m_in.subreportSelections.find(ds.name.toUpper());
            if (it != d.m_in.subreportSelections.end()) selection = &it->second;
        }
        if (selection && !selection->isTrue()) {
            Criteria::Sql where = selection->toSql();
            sql = QStringLiteral("SELECT * FROM (%1) AS report_rows WHERE %2").arg(sql, where.where);
            binds.insert(binds.end(), where.values.begin(), where.values.end());
        }
        if (!ds.order.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + ds.order;

        Statement st(*d.m_in.db, sql);
        st.bindAll(binds);
        ReportDocument::Block block;
        block.dataSet = dsIndex;
        const int ncols = st.columnCount();
        QStringList &cols = d.m_dataSets[size_t(dsIndex)].columns;
        if (cols.isEmpty()) {
            for (int c = 0; c < ncols; ++c) cols << st.columnName(c);
            checkColumns(ds, cols);
        }
        while (st.step()) {
            for (int c = 0; c < ncols; ++c) block.cells.push_back(st.value(c));
            ++block.rows;
        }
        d.m_blocks.push_back(std::move(block));
        return int(d.m_blocks.size()) - 1;
    }

    // Every column the layout prints, totals or groups on must be one the query returns;
    // checked once per data set, before anything is drawn.
    void checkColumns(const ReportDataSet &ds, const QStringList &cols) const
    {
        auto need = [&](const QString &column, int line) {
            if (!cols.contains(column, Qt::CaseInsensitive))
                throw TavError(3265,
                               QStringLiteral("Item not found in this collection: %1 (%2:%3)")
                                       .arg(column, L.fileName)
                                       .arg(line),
                               L.name);
        };
        for (const QString &g : ds.groups) need(g, ds.line);
        for (const ReportBand &b : ds.bands)
            for (const ReportItem &it : b.items) {
                const bool calc = it.name.startsWith(QLatin1Char('@'));
                if ((it.kind == ItemKind::Field && !calc) || (it.kind == ItemKind::Total && !calc && it.name != u"*") ||
                    (it.kind == ItemKind::Image && it.imageSource == ReportItem::ImageSource::Field))
                    need(it.name, it.line);
            }
    }

    Variant rowValue(int block, int row, const QString &name) const
    {
        if (name.startsWith(QLatin1Char('@'))) return calc(block, row, name.mid(1));
        return d.cell(block, row, name);
    }

    Variant calc(int block, int row, const QString &name) const
    {
        const ReportFunction *f = findReportFunction(L.name, name);
        if (!f)
            tooFewParameters(QStringLiteral("no function is registered for the computed field %1").arg(name), L.name);
        DocumentRow r(
                d, [&](const QString &c) { return d.cell(block, row, c); }, d.m_in.params);
        return (*f)(r);
    }

    void startPage()
    {
        ReportDocument::Page p;
        p.first = int(d.m_placed.size());
        d.m_pages.push_back(p);
        m_y = L.margins.top();
        m_body = false;
        m_headerIndex = -1;
        m_firstMainRow = -1;
        if (m_pageHeader) {
            m_headerIndex = int(d.m_placed.size());
            d.m_placed.push_back({m_pageHeader, 0, m_lastMainRow, float(m_left), float(m_y), -1});
            m_y += m_pageHeader->height;
        }
        // The headers of the groups still running, when they repeat on each page.
        for (const ReportDocument::Placed &r : m_repeating) {
            d.m_placed.push_back({r.band, r.block, r.row, r.x, float(m_y), -1});
            m_y += r.band->height;
        }
    }

    void finishPage()
    {
        if (m_headerIndex >= 0 && m_firstMainRow >= 0) d.m_placed[size_t(m_headerIndex)].row = m_firstMainRow;
        if (m_pageFooter) d.m_placed.push_back({m_pageFooter, 0, m_lastMainRow, float(m_left), float(m_footerTop), -1});
        ReportDocument::Page &p = d.m_pages.back();
        p.count = int(d.m_placed.size()) - p.first;
    }

    void place(const ReportBand *band, int block, int row, double x, int totals = -1)
    {
        if (!band || !d.visible(band->condition)) return;
        if (m_body &&
            (m_y + band->height > m_footerTop + 1e-6 || (band->newPage && band->kind == BandKind::GroupHeader))) {
            finishPage();
            startPage();
        }
        d.m_placed.push_back({band, block, row, float(x), float(m_y), totals});
        m_y += band->height;
        m_body = true;
        if (block == 0 && row >= 0) {
            if (m_firstMainRow < 0) m_firstMainRow = row;
            m_lastMainRow = row;
        }
        for (const ReportItem &item : band->items) {
            if (item.kind != ItemKind::Subreport || !d.visible(item.condition)) continue;
            const ReportDataSet *sub = L.subreport(item.name);
            if (++m_depth > 8) tooFewParameters(QStringLiteral("subreport %1 nests too deep").arg(item.name), L.name);
            const int subBlock = query(dataSetIndex(sub), block, row);
            runDataSet(subBlock, x + item.x);
            --m_depth;
        }
    }

    void runDataSet(int block, double x)
    {
        const int dsIndex = d.m_blocks[size_t(block)].dataSet;
        const ReportDataSet &ds = *d.m_dataSets[size_t(dsIndex)].dataSet;
        const int rows = d.m_blocks[size_t(block)].rows;
        const int groups = int(ds.groups.size());

        // Accumulators of every total in the group footers (per level) and the report footer.
        std::vector<const ReportBand *> footers(size_t(groups) + 1, nullptr); // [0] report, [i+1] group i
        footers[0] = ds.band(BandKind::ReportFooter);
        for (int g = 0; g < groups; ++g) footers[size_t(g) + 1] = ds.band(BandKind::GroupFooter, ds.groups[g]);
        std::vector<std::vector<Accumulator>> acc(footers.size());
        for (size_t i = 0; i < footers.size(); ++i) {
            if (!footers[i]) continue;
            for (const ReportItem &it : footers[i]->items)
                if (it.kind == ItemKind::Total) {
                    Accumulator a;
                    a.function = it.function;
                    a.column = it.name;
                    acc[i].push_back(a);
                }
        }
        auto snapshot = [&](size_t level) {
            if (acc[level].empty()) return -1;
            const int start = int(d.m_totalValues.size());
            for (const Accumulator &a : acc[level]) d.m_totalValues.push_back(a.result());
            return start;
        };
        auto placeFooter = [&](int g, int row) {
            place(footers[size_t(g) + 1], block, row, x, snapshot(size_t(g) + 1));
            const ReportBand *header = ds.band(BandKind::GroupHeader, ds.groups[g]);
            m_repeating.erase(std::remove_if(m_repeating.begin(), m_repeating.end(),
                                             [&](const ReportDocument::Placed &r) {
                                                 return r.band == header && r.block == block;
                                             }),
                              m_repeating.end());
        };

        place(ds.band(BandKind::ReportHeader), block, rows ? 0 : -1, x);
        const ReportBand *detail = ds.band(BandKind::Detail);
        for (int r = 0; r < rows; ++r) {
            int changed = 0;
            if (r > 0) {
                changed = groups;
                for (int g = 0; g < groups; ++g) {
                    const Variant a = d.cell(block, r, ds.groups[g]);
                    const Variant b = d.cell(block, r - 1, ds.groups[g]);
                    const bool bothNull = (a.isNull() || a.isEmpty()) && (b.isNull() || b.isEmpty());
                    const CriteriaCompare cmp = compareValues(a, b);
                    if (!bothNull && (cmp.unknown || cmp.sign != 0)) {
                        changed = g;
                        break;
                    }
                }
                for (int g = groups - 1; g >= changed; --g) placeFooter(g, r - 1);
            }
            for (int g = changed; g < groups; ++g) {
                for (Accumulator &a : acc[size_t(g) + 1]) a.reset();
                const ReportBand *header = ds.band(BandKind::GroupHeader, ds.groups[g]);
                place(header, block, r, x);
                if (header && header->repeat && d.visible(header->condition))
                    m_repeating.push_back({header, block, r, float(x), 0, -1});
            }
            for (auto &level : acc)
                for (Accumulator &a : level) a.add(a.column == u"*" ? Variant() : rowValue(block, r, a.column));
            place(detail, block, r, x);
        }
        if (rows > 0)
            for (int g = groups - 1; g >= 0; --g) placeFooter(g, rows - 1);
        place(footers[0], block, rows ? rows - 1 : -1, x, snapshot(0));
    }

    ReportDocument &d;
    const ReportLayout &L;
    const ReportBand *m_pageHeader = nullptr;
    const ReportBand *m_pageFooter = nullptr;
    double m_footerTop = 0;
    double m_left = 0;
    double m_y = 0;
    bool m_body = false;
    int m_headerIndex = -1;
    int m_firstMainRow = -1;
    int m_lastMainRow = -1;
    int m_depth = 0;
    std::vector<ReportDocument::Placed> m_repeating; // group headers that repeat on each page
};

std::shared_ptr<ReportDocument> ReportDocument::build(const Inputs &inputs)
{
    std::shared_ptr<ReportDocument> doc(new ReportDocument());
    doc->m_in = inputs;
    // Every computed field the layout prints must have its function before any row is read.
    auto checkCalcs = [&](const ReportDataSet &ds) {
        for (const ReportBand &b : ds.bands)
            for (const ReportItem &it : b.items) {
                QString name;
                if (it.kind == ItemKind::Calc)
                    name = it.name;
                else if ((it.kind == ItemKind::Field || it.kind == ItemKind::Total) &&
                         it.name.startsWith(QLatin1Char('@')))
                    name = it.name.mid(1);
                if (!name.isEmpty() && !findReportFunction(inputs.layout->name, name))
                    tooFewParameters(QStringLiteral("no function is registered for the computed field %1").arg(name),
                                     inputs.layout->name);
            }
    };
    checkCalcs(inputs.layout->main);
    for (const auto &[n, ds] : inputs.layout->subreports) checkCalcs(ds);
    ReportBuilder(*doc).run();
    return doc;
}

int ReportDocument::rowCount() const { return m_blocks.empty() ? 0 : m_blocks[0].rows; }

bool ReportDocument::visible(const ReportCondition &c) const
{
    if (!c.isSet()) return true;
    bool value = false;
    auto it = m_in.flags.find(c.flag.toLower());
    if (it != m_in.flags.end()) value = it->second;
    return c.negated ? !value : value;
}

Variant ReportDocument::cell(int block, int row, const QString &column) const
{
    const Block &b = m_blocks[size_t(block)];
    if (row < 0 || row >= b.rows) return Variant::null();
    const QStringList &cols = m_dataSets[size_t(b.dataSet)].columns;
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].compare(column, Qt::CaseInsensitive) == 0)
            return b.cells[size_t(row) * size_t(cols.size()) + size_t(i)];
    throw TavError(3265, QStringLiteral("Item not found in this collection: %1").arg(column), m_in.layout->name);
}

Variant ReportDocument::itemValue(const Placed &p, const ReportItem &item, int totalIndex) const
{
    switch (item.kind) {
    case ItemKind::Field:
        if (item.name.startsWith(QLatin1Char('@'))) {
            ReportItem c = item;
            c.kind = ItemKind::Calc;
            c.name = item.name.mid(1);
            return itemValue(p, c, totalIndex);
        }
        return cell(p.block, p.row, item.name);
    case ItemKind::Param: {
        auto it = m_in.params.find(item.name.toUpper());
        return it == m_in.params.end() ? Variant() : it->second;
    }
    case ItemKind::Calc: {
        const ReportFunction *f = findReportFunction(m_in.layout->name, item.name);
        if (!f) return Variant();
        DocumentRow r(
                *this, [&](const QString &c) { return cell(p.block, p.row, c); }, m_in.params);
        return (*f)(r);
    }
    case ItemKind::Total:
        if (p.totals < 0 || totalIndex < 0) return Variant();
        return m_totalValues[size_t(p.totals + totalIndex)];
    default:
        return Variant();
    }
}

namespace {

struct FontKey {
    double size;
    bool bold, italic, underline;
    bool operator==(const FontKey &o) const
    {
        return size == o.size && bold == o.bold && italic == o.italic && underline == o.underline;
    }
};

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

    struct PageFont {
        FontKey key;
        QFont font;
        QFontMetricsF metrics;
    };
    std::vector<PageFont> fonts;
    fonts.reserve(16);
    auto fontFor = [&](const ReportItem &it) -> const PageFont & {
        const FontKey k{it.fontSize > 0 ? it.fontSize : L.fontSize, it.bold, it.italic, it.underline};
        for (const PageFont &f : fonts)
            if (f.key == k) return f;
        QFont f(L.fontFamily);
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(k.size);
        f.setBold(k.bold);
        f.setItalic(k.italic);
        f.setUnderline(k.underline);
        fonts.push_back(PageFont{k, f, QFontMetricsF(f, dev)});
        return fonts.back();
    };

    for (int i = page.first; i < page.first + page.count; ++i) {
        const Placed &p = m_placed[size_t(i)];
        int totalIndex = 0;
        for (const ReportItem &it : p.band->items) {
            const int myTotal = it.kind == ItemKind::Total ? totalIndex++ : -1;
            if (!visible(it.condition)) continue;
            const double bx = p.x + it.x;
            const double by = p.y + it.y;
            switch (it.kind) {
            case ItemKind::Line: {
                QPen pen(it.color.isValid() ? it.color : QColor(Qt::black));
                pen.setWidthF(std::max(it.penWidth * sx, 1.0));
                painter.setPen(pen);
                painter.drawLine(QPointF((p.x + it.x) * sx, (p.y + it.y) * sy),
                                 QPointF((p.x + it.w) * sx, (p.y + it.h) * sy));
                continue;
            }
            case ItemKind::Box: {
                QPen pen(it.color.isValid() ? it.color : QColor(Qt::black));
                pen.setWidthF(it.penWidth * sx);
                painter.setPen(it.penWidth > 0 ? pen : QPen(Qt::NoPen));
                painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(QRectF(bx * sx, by * sy, it.w * sx, it.h * sy));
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

            QString text;
            if (it.kind == ItemKind::Text)
                text = it.text;
            else if (it.kind == ItemKind::PageNumber)
                text = QString(it.text)
                               .replace(QLatin1String("%1"), QString::number(pageIndex + 1))
                               .replace(QLatin1String("%2"), QString::number(pageCount()));
            else {
                const Variant v = itemValue(p, it, myTotal);
                bool zero = false;
                if (it.blankIfZero && v.isNumeric() && !v.isEmpty() && !v.isText()) zero = v.toDouble() == 0.0;
                text = zero ? QString() : reportValueText(v, it.format);
            }
            if (text.isEmpty()) continue;
            const PageFont &pf = fontFor(it);
            painter.setFont(pf.font);
            painter.setPen(it.color.isValid() ? it.color : QColor(Qt::black));
            const QFontMetricsF &fm = pf.metrics;
            const double h = it.h > 0 ? it.h * sy : fm.height();
            const QRectF r(bx * sx, by * sy, it.w * sx, h);
            if (fm.horizontalAdvance(text) > r.width()) text = fm.elidedText(text, Qt::ElideRight, r.width());
            painter.drawText(r, int(it.align | Qt::AlignTop) | Qt::TextSingleLine, text);
            if (textSink) textSink(r, text);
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

void ReportDocument::writePdf(const QString &path) const
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(title());
    writer.setCreator(QStringLiteral("Tavora"));
    writer.setPageLayout(QPageLayout(m_in.layout->pageSize, m_in.layout->orientation, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&writer)) throw TavError(75, errorDescription(75), path);
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0) writer.newPage();
        drawPage(p, i);
    }
    if (!p.end()) throw TavError(75, errorDescription(75), path);
}

bool ReportDocument::print(QPrinter &printer) const
{
    printer.setFullPage(true);
    printer.setDocName(title());
    QPainter p;
    if (!p.begin(&printer)) return false;
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0) printer.newPage();
        drawPage(p, i);
    }
    return p.end();
}
