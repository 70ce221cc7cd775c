// Building a report's pages: the queries run and their rows are kept, then
// every band is placed on a page: group headers and footers with their totals,
// detail lines, subreports, wrapped texts that make a band grow, group headers
// that repeat on the pages their group continues on, and the rules that keep a
// page readable (a footer never stands alone at the top of a page, a group
// header never alone at its bottom, no repeated headings over no lines).

#include "report_document.h"
#include "report_functions.h"
#include "report_text.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "errors/error_texts.h"

#include <algorithm>
#include <climits>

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
        if (c == QLatin1Char('\'')) { // a string: kept as it is ('' is two strings side by side)
            int j = i + 1;
            while (j < n && sql[j] != c) ++j;
            out += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) { // a quoted name
            const qsizetype end = readSqlName(sql, i, nullptr);
            const int stop = end > i ? int(end) : n; // an unclosed quote runs to the end
            out += sql.mid(i, stop - i);
            i = stop - 1;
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

// Thrown inside the builder when the progress callback stops the run.
struct BuildCancelled {};

constexpr int kNoEnd = INT_MAX;

} // namespace

class ReportBuilder {
public:
    // rows: a document of the same report whose rows are laid out again instead
    // of running the queries (the queries run in the same order whatever the page).
    ReportBuilder(ReportDocument &d, const ReportDocument::Progress &progress, const ReportDocument *rows = nullptr)
            : d(d), L(*d.m_in.layout), m_progress(progress), m_rows(rows)
    {}

    void run()
    {
        const QSizeF page = L.pageSizeMM();
        m_pageHeader = visibleBand(L.main.band(BandKind::PageHeader));
        m_pageFooter = visibleBand(L.main.band(BandKind::PageFooter));
        m_footerTop = page.height() - L.margins.bottom() - (m_pageFooter ? m_pageFooter->height : 0);
        m_left = L.margins.left();
        if (layoutWraps()) m_measure = std::make_unique<ReportTextMeasure>(L);

        d.m_dataSets.push_back({&L.main, {}});
        for (const auto &[name, ds] : L.subreports) d.m_dataSets.push_back({&ds, {}});
        if (m_rows)
            for (size_t i = 0; i < d.m_dataSets.size(); ++i) d.m_dataSets[i].columns = m_rows->m_dataSets[i].columns;

        const int block = query(0, -1, -1);
        startPage(m_nextSeq);
        runDataSet(block, m_left);
        finishPage();
    }

private:
    // A repeating group header while its group runs: reprinted, marked continued,
    // at the top of each page the group continues on.
    struct Running {
        ReportDocument::Placed header;
        int startSeq = 0;    // the header's own placement
        int endSeq = kNoEnd; // the group's last placement, once it has ended
    };

    const ReportBand *visibleBand(const ReportBand *b) const { return b && d.visible(b->condition) ? b : nullptr; }

    bool layoutWraps() const
    {
        auto wraps = [](const ReportDataSet &ds) {
            for (const ReportBand &b : ds.bands)
                for (const ReportItem &it : b.items)
                    if (it.wrap) return true;
            return false;
        };
        if (wraps(L.main)) return true;
        for (const auto &[name, ds] : L.subreports)
            if (wraps(ds)) return true;
        return false;
    }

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

    void reportProgress()
    {
        if (m_progress && !m_progress(int(d.m_pages.size()))) throw BuildCancelled{};
    }

    // Runs the query of a data set (a subreport: with its links to the parent row).
    int query(int dsIndex, int parentBlock, int parentRow)
    {
        if (m_rows) {
            // The next block the first run read; a different data set there is a
            // builder fault, never a report's.
            const size_t next = d.m_blocks.size();
            if (next >= m_rows->m_blocks.size() || m_rows->m_blocks[next].dataSet != dsIndex)
                throw TavError(3265, QStringLiteral("the report's rows cannot be laid out again"), L.name);
            d.m_blocks.push_back(m_rows->m_blocks[next]);
            return int(next);
        }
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
            if ((++block.rows & 0xFFF) == 0) reportProgress();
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
        if (name.startsWith(QLatin1Char('@'))) {
            if (!findReportFunction(L.name, name.mid(1)))
                tooFewParameters(QStringLiteral("no function is registered for the computed field %1").arg(name.mid(1)),
                                 L.name);
            return d.calc(block, row, name.mid(1));
        }
        return d.cell(block, row, name);
    }

    // --- pages ---------------------------------------------------------------

    int push(const ReportDocument::Placed &p)
    {
        d.m_placed.push_back(p);
        m_seq.push_back(m_nextSeq);
        return m_nextSeq++;
    }

    bool running(const Running &r, int atSeq) const { return r.startSeq < atSeq && r.endSeq >= atSeq; }

    // The height of the page header and of the repeated headers a page that
    // starts at atSeq would print above its first band.
    double pageTop(int atSeq) const
    {
        double y = L.margins.top() + (m_pageHeader ? m_pageHeader->height : 0);
        for (const Running &r : m_running)
            if (running(r, atSeq)) y += r.header.height();
        return y;
    }

    // Starts a page whose first band is the placement atSeq: the page header,
    // then the repeating headers of the groups running at that band.
    void startPage(int atSeq)
    {
        reportProgress();
        ReportDocument::Page p;
        p.first = int(d.m_placed.size());
        d.m_pages.push_back(p);
        m_pageStart = d.m_placed.size();
        m_y = L.margins.top();
        if (m_pageHeader) {
            push({m_pageHeader, 0, m_lastMainRow, float(m_left), float(m_y)});
            m_y += m_pageHeader->height;
        }
        // Groups that ended before this page are never reprinted again.
        m_running.erase(
                std::remove_if(m_running.begin(), m_running.end(), [&](const Running &r) { return r.endSeq < atSeq; }),
                m_running.end());
        for (const Running &r : m_running) {
            if (!running(r, atSeq)) continue;
            ReportDocument::Placed c = r.header;
            c.y = float(m_y);
            c.continued = true;
            push(c);
            m_y += c.height();
        }
        m_bodyStart = d.m_placed.size();
    }

    void finishPage()
    {
        // Headings over no lines: a page that holds no detail line prints no repeated headers.
        bool detail = false;
        for (size_t i = m_bodyStart; i < d.m_placed.size() && !detail; ++i) {
            const BandKind k = d.m_placed[i].band->kind;
            detail = k == BandKind::Detail || k == BandKind::NoData;
        }
        if (!detail && m_bodyStart > m_pageStart) {
            float removed = 0;
            for (size_t i = m_pageStart; i < d.m_placed.size();) {
                ReportDocument::Placed &p = d.m_placed[i];
                if (p.continued) {
                    removed += p.height();
                    d.m_placed.erase(d.m_placed.begin() + std::ptrdiff_t(i));
                    m_seq.erase(m_seq.begin() + std::ptrdiff_t(i));
                    if (i < m_bodyStart) --m_bodyStart;
                    continue;
                }
                p.y -= removed;
                ++i;
            }
        }
        // The page header and footer show the first and last row of the report on the page.
        int first = -1, last = -1;
        for (size_t i = m_pageStart; i < d.m_placed.size(); ++i) {
            const ReportDocument::Placed &p = d.m_placed[i];
            if (p.block != 0 || p.row < 0 || p.continued || p.band == m_pageHeader) continue;
            if (first < 0) first = p.row;
            last = p.row;
        }
        if (m_pageHeader && first >= 0) d.m_placed[m_pageStart].row = first;
        if (last >= 0) m_lastMainRow = last;
        if (m_pageFooter) push({m_pageFooter, 0, m_lastMainRow, float(m_left), float(m_footerTop)});
        ReportDocument::Page &page = d.m_pages.back();
        page.count = int(d.m_placed.size()) - page.first;
    }

    // Ends the page and starts the next one. With a position on this page, the
    // bands from there on move to the next page with it (they keep their
    // distances to each other).
    void breakPage(size_t pos)
    {
        const size_t end = d.m_placed.size();
        pos = std::min(pos, end);
        const int atSeq = pos < end ? m_seq[pos] : m_nextSeq;
        std::vector<ReportDocument::Placed> tail(d.m_placed.begin() + std::ptrdiff_t(pos), d.m_placed.end());
        std::vector<int> tailSeq(m_seq.begin() + std::ptrdiff_t(pos), m_seq.end());
        d.m_placed.resize(pos);
        m_seq.resize(pos);
        finishPage();
        startPage(atSeq);
        if (tail.empty()) return;
        const float dy = float(m_y) - tail.front().y;
        for (size_t i = 0; i < tail.size(); ++i) {
            tail[i].y += dy;
            d.m_placed.push_back(tail[i]);
            m_seq.push_back(tailSeq[i]);
        }
        m_y = tail.back().y + tail.back().height();
    }

    // Where the page should break before a band of height h that does not fit:
    // at the placement keepSeq when it is on this page below something else and
    // what moves with it fits on the next page; otherwise right here.
    size_t breakPosition(int keepSeq, double h) const
    {
        const size_t end = d.m_placed.size();
        if (keepSeq < 0) return end;
        for (size_t i = end; i-- > m_bodyStart;) {
            if (m_seq[i] != keepSeq) continue;
            if (i == m_bodyStart) return end; // it already heads the page
            const double moving = m_y - d.m_placed[i].y + h;
            return moving <= m_footerTop - pageTop(keepSeq) + 1e-6 ? i : end;
        }
        return end;
    }

    // The wrapped texts of a band and how much it grows for them.
    void wrapTexts(ReportDocument::Placed &p)
    {
        if (!m_measure) return;
        bool any = false;
        for (const ReportItem &it : p.band->items) any = any || it.wrap;
        if (!any) return;
        p.wrap = int(d.m_wrapped.size());
        double grow = 0, from = 1e9;
        for (const ReportItem &it : p.band->items) {
            if (!it.wrap) continue;
            QStringList lines;
            if (d.visible(it.condition)) {
                lines = m_measure->wrap(it, d.itemText(p, it, -1, 0));
                const double one = it.h > 0 ? it.h : m_measure->lineHeight(it);
                if (lines.size() > 1) {
                    const double need = (lines.size() - 1) * m_measure->lineSpacing(it) + m_measure->lineHeight(it);
                    grow = std::max(grow, need - one);
                }
                from = std::min(from, it.y + one);
            }
            if (lines.size() <= 1) lines.clear(); // fits on its line: drawn as it is
            d.m_wrapped.push_back(std::move(lines));
        }
        p.grow = float(grow);
        p.growFrom = float(from);
    }

    // Places a band at the current position, on the next page when it does not fit
    // (with the bands from keepSeq on, see breakPosition). Returns its placement, or -1.
    int place(const ReportBand *band, int block, int row, double x, int totals = -1, int keepSeq = -1)
    {
        if (!band || !d.visible(band->condition)) return -1;
        ReportDocument::Placed p{band, block, row, float(x), 0};
        p.totals = totals;
        wrapTexts(p);
        const double h = p.height();
        const bool onBody = d.m_placed.size() > m_bodyStart;
        if (onBody && band->newPage && band->kind == BandKind::GroupHeader)
            breakPage(d.m_placed.size());
        else if (onBody && m_y + h > m_footerTop + 1e-6)
            breakPage(breakPosition(keepSeq, h));
        p.y = float(m_y);
        const int seq = push(p);
        m_y += h;
        for (const ReportItem &item : band->items) {
            if (item.kind != ItemKind::Subreport || !d.visible(item.condition)) continue;
            const ReportDataSet *sub = L.subreport(item.name);
            if (++m_depth > 8) tooFewParameters(QStringLiteral("subreport %1 nests too deep").arg(item.name), L.name);
            const int subBlock = query(dataSetIndex(sub), block, row);
            runDataSet(subBlock, x + item.x, seq);
            --m_depth;
        }
        return seq;
    }

    // The rows of a block with their groups and totals. lead: the placement the
    // first lines stay with (a subreport's parent band).
    void runDataSet(int block, double x, int lead = -1)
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
        // A footer stays with the last detail line (and the group headers printed with it).
        int lastDetailKeep = -1;
        auto placeFooter = [&](int g, int row) {
            place(footers[size_t(g) + 1], block, row, x, snapshot(size_t(g) + 1), lastDetailKeep);
            const ReportBand *header = ds.band(BandKind::GroupHeader, ds.groups[g]);
            for (Running &r : m_running)
                if (r.header.band == header && r.header.block == block && r.endSeq == kNoEnd) r.endSeq = m_nextSeq - 1;
        };

        const int reportHeader = place(ds.band(BandKind::ReportHeader), block, rows ? 0 : -1, x, -1, lead);
        if (lead < 0) lead = reportHeader;
        if (rows == 0 && dsIndex == 0 && !L.noData.isEmpty()) place(&L.noDataBand, block, -1, x, -1, lead);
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
            // A group header stays with the first detail line of its group; the
            // first line with the report header or the subreport's parent band.
            int firstHeader = r == 0 ? lead : -1;
            for (int g = changed; g < groups; ++g) {
                for (Accumulator &a : acc[size_t(g) + 1]) a.reset();
                const ReportBand *header = ds.band(BandKind::GroupHeader, ds.groups[g]);
                const int seq = place(header, block, r, x, -1, firstHeader);
                if (seq < 0) continue;
                if (firstHeader < 0) firstHeader = seq;
                if (header->repeat) {
                    for (size_t i = d.m_placed.size(); i-- > m_pageStart;)
                        if (m_seq[i] == seq) {
                            m_running.push_back({d.m_placed[i], seq, kNoEnd});
                            break;
                        }
                }
            }
            for (auto &level : acc)
                for (Accumulator &a : level) a.add(a.column == u"*" ? Variant() : rowValue(block, r, a.column));
            const int seq = place(detail, block, r, x, -1, firstHeader);
            if (seq >= 0) lastDetailKeep = firstHeader >= 0 ? firstHeader : seq;
            if ((r & 0xFFF) == 0xFFF) reportProgress();
        }
        if (rows > 0)
            for (int g = groups - 1; g >= 0; --g) placeFooter(g, rows - 1);
        place(footers[0], block, rows ? rows - 1 : -1, x, snapshot(0), lastDetailKeep);
    }

    ReportDocument &d;
    const ReportLayout &L;
    const ReportDocument::Progress &m_progress;
    const ReportDocument *m_rows;
    std::unique_ptr<ReportTextMeasure> m_measure;
    const ReportBand *m_pageHeader = nullptr;
    const ReportBand *m_pageFooter = nullptr;
    double m_footerTop = 0;
    double m_left = 0;
    double m_y = 0;
    size_t m_pageStart = 0; // the current page's first placement
    size_t m_bodyStart = 0; // its first placement below the page header and repeated headers
    int m_lastMainRow = -1;
    int m_depth = 0;
    std::vector<int> m_seq; // the placement number of each entry of d.m_placed (kept when bands move)
    int m_nextSeq = 0;
    std::vector<Running> m_running;
};

std::shared_ptr<ReportDocument> ReportDocument::build(const Inputs &inputs, const Progress &progress)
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
    try {
        ReportBuilder(*doc, progress).run();
    } catch (const BuildCancelled &) {
        return nullptr;
    }
    return doc;
}

std::shared_ptr<ReportDocument> ReportDocument::turned(QPageLayout::Orientation to, const Progress &progress) const
{
    std::shared_ptr<ReportDocument> doc(new ReportDocument());
    doc->m_in = m_in;
    doc->m_in.layout = std::make_shared<const ReportLayout>(m_in.layout->turned(to));
    try {
        ReportBuilder(*doc, progress, this).run();
    } catch (const BuildCancelled &) {
        return nullptr;
    }
    return doc;
}
