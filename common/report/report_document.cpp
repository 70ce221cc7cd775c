#include "report_document.h"

#include "report_format.h"
#include "report_functions.h"

#include "errors/error_texts.h"

#include <QDate>
#include <QDateTime>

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

// The row a computed field sees.
class DocumentRow : public ReportRow {
public:
    DocumentRow(std::function<Variant(const QString &)> cell, const std::map<QString, Variant> &params)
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

} // namespace

std::vector<ReportDocument::Group> ReportDocument::groups() const
{
    std::vector<Group> out;
    const QStringList &levels = m_in.layout->main.groups;
    for (int page = 0; page < pageCount(); ++page) {
        const Page &pg = m_pages[size_t(page)];
        for (int i = pg.first; i < pg.first + pg.count; ++i) {
            const Placed &p = m_placed[size_t(i)];
            if (p.band->kind != BandKind::GroupHeader || p.continued || m_blocks[size_t(p.block)].dataSet != 0)
                continue;
            int level = -1;
            for (int g = 0; g < levels.size() && level < 0; ++g)
                if (levels[g].compare(p.band->group, Qt::CaseInsensitive) == 0) level = g;
            if (level < 0) continue;
            Group entry{level, QString(), page, {}};
            for (int g = 0; g <= level; ++g) entry.keys.push_back(cell(p.block, p.row, levels[g]));
            QStringList shown;
            for (const ReportItem &item : p.band->items)
                if (item.kind == ItemKind::Field && visible(item.condition)) {
                    const QString t = itemText(p, item, -1, page).trimmed();
                    if (!t.isEmpty()) shown << t;
                }
            entry.label = shown.isEmpty() ? reportValueText(entry.keys.back(), QString()) : shown.join(QLatin1Char(' '));
            out.push_back(std::move(entry));
        }
    }
    return out;
}

std::shared_ptr<ReportDocument> ReportDocument::drillDown(const Group &group, const Progress &progress) const
{
    const QStringList &levels = m_in.layout->main.groups;
    Inputs in = m_in;
    Criteria narrow = in.selection ? *in.selection : Criteria();
    for (size_t g = 0; g < group.keys.size() && g < size_t(levels.size()); ++g) {
        const QString &column = levels[qsizetype(g)];
        narrow = narrow && (group.keys[g].isNull() ? isNull(column) : eq(column, group.keys[g]));
    }
    in.selection = narrow;
    return build(in, progress);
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

Variant ReportDocument::calc(int block, int row, const QString &name) const
{
    const ReportFunction *f = findReportFunction(m_in.layout->name, name);
    if (!f) return Variant();
    DocumentRow r([&](const QString &c) { return cell(block, row, c); }, m_in.params);
    return (*f)(r);
}

Variant ReportDocument::itemValue(const Placed &p, const ReportItem &item, int totalIndex) const
{
    switch (item.kind) {
    case ItemKind::Field:
        if (item.name.startsWith(QLatin1Char('@'))) return calc(p.block, p.row, item.name.mid(1));
        return cell(p.block, p.row, item.name);
    case ItemKind::Param: {
        auto it = m_in.params.find(item.name.toUpper());
        return it == m_in.params.end() ? Variant() : it->second;
    }
    case ItemKind::Calc:
        return calc(p.block, p.row, item.name);
    case ItemKind::Total:
        if (p.totals < 0 || totalIndex < 0) return Variant();
        return m_totalValues[size_t(p.totals + totalIndex)];
    default:
        return Variant();
    }
}

QString ReportDocument::itemText(const Placed &p, const ReportItem &item, int totalIndex, int page) const
{
    switch (item.kind) {
    case ItemKind::Text:
        return item.text;
    case ItemKind::Continued:
        return p.continued ? item.text : QString();
    case ItemKind::PageNumber:
        return QString(item.text)
                .replace(QLatin1String("%1"), QString::number(page + 1))
                .replace(QLatin1String("%2"), QString::number(pageCount()));
    default: {
        const Variant v = itemValue(p, item, totalIndex);
        if (item.blankIfZero && v.isNumeric() && !v.isEmpty() && !v.isText() && v.toDouble() == 0.0) return QString();
        return reportValueText(v, item.format);
    }
    }
}
