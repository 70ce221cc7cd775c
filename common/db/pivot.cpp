#include "db/pivot.h"

#include "db/database.h"
#include "db/engine_errors.h"

#include <algorithm>
#include <map>

namespace {

// How keys compare: Null first, then numbers by value, dates, and texts
// ignoring case (as the database's NOCASE keys).
int rank(const Variant &v)
{
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return 0;
    case Variant::Type::Boolean:
    case Variant::Type::Long:
    case Variant::Type::Double:
    case Variant::Type::Currency:
        return 1;
    case Variant::Type::Date:
        return 2;
    case Variant::Type::String:
        return 3;
    }
    return 4;
}

int comparePivotKeys(const Variant &a, const Variant &b)
{
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 1: {
        if (a.type() == Variant::Type::Currency && b.type() == Variant::Type::Currency) {
            const Currency x = a.toCurrency(), y = b.toCurrency();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case 2: {
        const vb::Date x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case 3:
        return QString::compare(a.toText(), b.toText(), Qt::CaseInsensitive);
    default:
        return 0;
    }
}

struct KeyLess {
    bool operator()(const Variant &a, const Variant &b) const { return comparePivotKeys(a, b) < 0; }
};
struct KeysLess {
    bool operator()(const std::vector<Variant> &a, const std::vector<Variant> &b) const
    {
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (const int c = comparePivotKeys(a[i], b[i])) return c < 0;
        return a.size() < b.size();
    }
};

// One aggregate being built.
struct Accumulator {
    PivotAggregate kind = PivotAggregate::Sum;
    Variant value = Variant::null();
    std::int64_t count = 0;

    void add(const Variant &v)
    {
        if (v.isNull() || v.isEmpty()) return;
        ++count;
        switch (kind) {
        case PivotAggregate::Count:
            value = Variant(static_cast<long long>(count));
            return;
        case PivotAggregate::Min:
            if (value.isNull() || comparePivotKeys(v, value) < 0) value = v;
            return;
        case PivotAggregate::Max:
            if (value.isNull() || comparePivotKeys(v, value) > 0) value = v;
            return;
        case PivotAggregate::Sum:
            break;
        }
        if (value.isNull()) {
            value = v.type() == Variant::Type::Boolean ? Variant(v.toDouble()) : v;
            return;
        }
        const bool currency = value.type() == Variant::Type::Currency || v.type() == Variant::Type::Currency;
        const bool whole = value.type() == Variant::Type::Long && v.type() == Variant::Type::Long;
        if (whole)
            value = Variant(static_cast<long long>(value.toLongLong() + v.toLongLong()));
        else if (currency && value.type() != Variant::Type::Double && v.type() != Variant::Type::Double)
            value = Variant(value.toCurrency() + v.toCurrency());
        else
            value = Variant(value.toDouble() + v.toDouble());
    }
};

int requireColumn(const Statement &st, const QString &name)
{
    const int index = st.columnIndex(name);
    if (index < 0) throwTavError(3265, name);
    return index;
}

} // namespace

int PivotTable::columnOf(const Variant &key) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (comparePivotKeys(columns[i], key) == 0) return int(i);
    return -1;
}

Variant PivotTable::cell(int row, const Variant &key) const
{
    if (row < 0 || size_t(row) >= rows.size()) return Variant::null();
    const int column = columnOf(key);
    if (column < 0) return Variant::null();
    return rows[size_t(row)].cells[size_t(column)];
}

PivotTable pivot(Database &db, const QString &query, const Binds &binds, const PivotSpec &spec)
{
    Statement st(db, query);
    st.bindAll(binds);
    return pivot(st, spec);
}

PivotTable pivot(Statement &st, const PivotSpec &spec)
{
    std::vector<int> keyCols;
    for (const QString &k : spec.rowKeys) keyCols.push_back(requireColumn(st, k));
    const int columnCol = requireColumn(st, spec.columnKey);
    const int valueCol = requireColumn(st, spec.value);

    struct Building {
        std::vector<Variant> keys;
        Accumulator total;
        std::map<Variant, Accumulator, KeyLess> cells;
    };
    std::vector<Building> rows;
    std::map<std::vector<Variant>, size_t, KeysLess> rowIndex;
    std::map<Variant, bool, KeyLess> seenColumns;

    std::map<Variant, size_t, KeyLess> fixedIndex;
    if (spec.fixedColumns)
        for (size_t i = 0; i < spec.fixedColumns->size(); ++i) fixedIndex.emplace((*spec.fixedColumns)[i], i);

    while (st.step()) {
        std::vector<Variant> keys;
        keys.reserve(keyCols.size());
        for (int c : keyCols) keys.push_back(st.value(c));
        auto [it, inserted] = rowIndex.emplace(keys, rows.size());
        if (inserted) {
            Building b;
            b.keys = std::move(keys);
            b.total.kind = spec.aggregate;
            rows.push_back(std::move(b));
        }
        Building &row = rows[it->second];
        const Variant column = st.value(columnCol);
        const Variant value = st.value(valueCol);
        row.total.add(value);
        if (spec.fixedColumns && !fixedIndex.count(column)) continue;
        seenColumns.emplace(column, true);
        Accumulator &cell = row.cells[column];
        cell.kind = spec.aggregate;
        cell.add(value);
    }

    PivotTable table;
    table.rowKeyNames = spec.rowKeys;
    if (spec.fixedColumns)
        table.columns = *spec.fixedColumns;
    else
        for (const auto &[key, seen] : seenColumns) table.columns.push_back(key);
    table.rows.reserve(rows.size());
    for (Building &b : rows) {
        PivotRow out;
        out.keys = std::move(b.keys);
        out.total = b.total.value;
        out.cells.reserve(table.columns.size());
        for (const Variant &column : table.columns) {
            const auto found = b.cells.find(column);
            out.cells.push_back(found == b.cells.end() ? Variant::null() : found->second.value);
        }
        table.rows.push_back(std::move(out));
    }
    return table;
}
