#include "recordset.h"

#include "db/database.h"
#include "db/engine_errors.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <tuple>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::int64_t kPageRows = 100; // rows per fetch
constexpr size_t kCachedPages = 32;     // pages kept per keyset (shared by clones)
constexpr int kReadAhead = 8;           // pages read at once when walking forward

QString quoteName(const QString &name)
{
    // "Table", "[Table Name]" or "schema.Table" -> [schema].[Table]
    QString t = name.trimmed();
    QStringList parts;
    if (t.startsWith(u'[') && t.endsWith(u']') && t.count(u'[') == 1)
        parts << t.mid(1, t.size() - 2);
    else {
        for (QString p : t.split(u'.')) {
            p = p.trimmed();
            if (p.startsWith(u'[') && p.endsWith(u']')) p = p.mid(1, p.size() - 2);
            parts << p;
        }
    }
    QString out;
    for (const QString &p : parts) {
        if (p.contains(u']')) throwTavError(3078, name);
        if (!out.isEmpty()) out += u'.';
        out += u'[' + p + u']';
    }
    return out;
}

QString bareName(const QString &name)
{
    QString t = name.trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']')) t = t.mid(1, t.size() - 2);
    return t;
}

// The top-level shape of a SELECT text: where its clauses start. Quoted strings,
// bracketed names, comments and parenthesised sub-queries are skipped over.
struct SqlShape {
    bool select = false;
    bool with = false;
    bool distinct = false;
    bool grouped = false;
    bool compound = false;
    bool limit = false;
    qsizetype from = -1;      // position of the top-level FROM
    qsizetype orderBody = -1; // first character after ORDER BY
    qsizetype orderEnd = -1;  // where the ORDER BY text ends (LIMIT or the end)
};

SqlShape sqlShape(const QString &sql)
{
    SqlShape s;
    int depth = 0;
    QString prevWord;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    bool firstWord = true;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            const QChar q = c;
            ++i;
            while (i < n) {
                if (sql[i] == q) {
                    if (i + 1 < n && sql[i + 1] == q) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            continue;
        }
        if (c == u'[') {
            while (i < n && sql[i] != u']') ++i;
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        if (c == u'(') {
            ++depth;
            ++i;
            continue;
        }
        if (c == u')') {
            --depth;
            ++i;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$')) ++i;
            if (depth != 0) continue;
            const QString w = sql.mid(start, i - start).toUpper();
            if (firstWord) {
                s.select = w == QLatin1String("SELECT");
                s.with = w == QLatin1String("WITH");
                firstWord = false;
            } else if (w == QLatin1String("DISTINCT") && prevWord == QLatin1String("SELECT")) {
                s.distinct = true;
            } else if (w == QLatin1String("FROM") && s.from < 0) {
                s.from = start;
            } else if (w == QLatin1String("GROUP") || w == QLatin1String("HAVING") || w == QLatin1String("WINDOW")) {
                s.grouped = true;
            } else if (w == QLatin1String("UNION") || w == QLatin1String("INTERSECT") || w == QLatin1String("EXCEPT")) {
                s.compound = true;
            } else if (w == QLatin1String("BY") && prevWord == QLatin1String("ORDER")) {
                s.orderBody = i;
                s.orderEnd = n;
            } else if (w == QLatin1String("LIMIT")) {
                s.limit = true;
                if (s.orderBody >= 0) s.orderEnd = start;
            }
            prevWord = w;
            continue;
        }
        ++i;
    }
    return s;
}

QString orderText(const QString &sql, const SqlShape &shape)
{
    if (shape.orderBody < 0) return QString();
    QString t = sql.mid(shape.orderBody, shape.orderEnd - shape.orderBody).trimmed();
    while (t.endsWith(u';')) t.chop(1);
    return t.trimmed();
}

// "[a], [b]" of a table's primary key columns (qualified by table when given),
// or its rowid when it has none.
QString primaryKeyOrder(const std::vector<FieldInfo> &fields, const QString &table)
{
    std::vector<const FieldInfo *> pk;
    for (const auto &f : fields)
        if (f.primaryKeyPosition > 0) pk.push_back(&f);
    std::sort(pk.begin(), pk.end(), [](auto a, auto b) { return a->primaryKeyPosition < b->primaryKeyPosition; });
    const QString prefix = table.isEmpty() ? QString() : table + u'.';
    QString order;
    for (auto f : pk) order += (order.isEmpty() ? QString() : QStringLiteral(", ")) + prefix + u'[' + f->name + u']';
    return order.isEmpty() ? prefix + QStringLiteral("rowid") : order;
}

// Leaves a statement ready for its next use however the step ended.
struct ResetOnExit {
    Statement &st;
    ~ResetOnExit()
    {
        try {
            st.reset();
        } catch (...) {}
    }
};

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// A page of rows as read from the engine. Only the columns read so far through
// the recordset (or all of them, once a whole row was needed: Edit, a find by
// predicate, a copied snapshot) are copied; the others are copied when first
// read, by reading the page again. Each field is one compact cell: a
// number, boolean, currency or date already typed by its declared type, or text
// kept as UTF-8 in one buffer per page that becomes a QString only when the field
// is read, so walking a list costs what reading its shown columns costs. A value
// of an unusual kind (text in a numeric column) is kept as a Variant beside.
struct RecordsetCell {
    enum Kind : std::uint8_t { Null, Boolean, Long, Double, Currency, Date, Text, Other };
    std::int64_t data = 0;   // the value; Text: offset in the arena; Other: index in others
    std::int32_t length = 0; // Text: bytes
    Kind kind = Null;
};

struct RecordsetPage {
    std::int64_t first = 0;           // keyset position of the page's first row
    std::vector<std::int64_t> rowids; // the keyset's rowids at first.. in order
    std::vector<char> present;        // false: the row was deleted by someone else
    int columns = 0;
    std::vector<char> loaded; // per column: copied from the engine
    bool allLoaded = false;
    std::vector<RecordsetCell> cells; // rows x columns (columns not loaded stay Null)
    std::string arena;                // text cells
    std::vector<Variant> others;

    Variant value(int row, int col) const
    {
        const RecordsetCell &c = cells[size_t(row) * size_t(columns) + size_t(col)];
        switch (c.kind) {
        case RecordsetCell::Null:
            return Variant::null();
        case RecordsetCell::Boolean:
            return Variant(c.data != 0);
        case RecordsetCell::Long:
            return Variant(static_cast<long long>(c.data));
        case RecordsetCell::Double: {
            double d;
            std::memcpy(&d, &c.data, sizeof d);
            return Variant(d);
        }
        case RecordsetCell::Currency:
            return Variant(::Currency::fromRaw(c.data));
        case RecordsetCell::Date:
            return Variant(vb::Date::fromSeconds(c.data));
        case RecordsetCell::Text:
            return Variant(QString::fromUtf8(arena.data() + c.data, c.length));
        case RecordsetCell::Other:
            break;
        }
        return others[size_t(c.data)];
    }
};

// One row of a page.
namespace {
using Page = RecordsetPage;

struct RowRef {
    std::shared_ptr<const RecordsetPage> page;
    int row = 0;
    explicit operator bool() const { return page && page->present[size_t(row)]; }
    Variant value(int col) const { return page->value(row, col); }
};

} // namespace

struct Recordset::Shared {
    Database *db = nullptr;
    QString source;
    RecordsetType type = RecordsetType::Dynaset;
    Binds params;
    bool updatable = false;
    bool materialised = false; // rows copied at open (snapshots of joins, aggregates, views)
    QString copySql;           // the statement whose rows are copied

    QString table; // the base table as named in the source
    QString quotedTable;
    struct Column {
        QString name;   // the field's name in this recordset
        QString origin; // the base table's column ("" for an expression)
        FieldInfo info;
    };
    std::vector<Column> cols;

    QString keysetSql; // SELECT rowid ... in the recordset's order
    QString orderBy;   // the order as text usable against the base table; "" unknown
    QString index;     // table recordsets: the current index
    std::vector<QString> indexColumns;

    std::vector<std::int64_t> keys;
    size_t orderedCount = 0; // keys taken in order at open; later ones were added
    std::uint64_t version = 1;

    std::unordered_map<std::int64_t, size_t> posMap;
    std::uint64_t posMapVersion = 0;
    int linearLookups = 0;
    std::uint64_t linearVersion = 0;

    // How each column is copied into a page.
    enum class Copy : std::uint8_t { Text, Long, Double, Boolean, Currency, Other };
    std::vector<Copy> copyAs;
    std::vector<char> wanted; // per column: copied into pages read from now on
    std::vector<int> wantedList;
    bool allWanted = false;
    int columnMisses = 0;                                          // pages read again for a column they lacked
    std::unordered_map<std::int64_t, std::shared_ptr<Page>> pages; // by page number
    std::deque<std::int64_t> pageOrder;                            // oldest first
    int readAhead = 1;
    std::uint64_t stamp = 1;                   // changes whenever a cached row may have changed
    std::vector<std::shared_ptr<Page>> copied; // copied snapshots: every page

    std::int64_t maxReached = -1;
    bool populated = false;
    std::int64_t added = 0;
    std::int64_t rowsFetched = 0;

    std::unique_ptr<Statement> pageIn, pageRange, probe;
    std::unique_ptr<Statement> rowRead;   // a row afresh: its columns, then quote() of each
    std::unique_ptr<Statement> imageRead; // quote() of each column of a row
    std::map<QString, std::unique_ptr<Statement>> writes;
    Statement *insertStmt = nullptr; // the last INSERT used, for the fields in insertMask
    std::vector<char> insertMask;

    std::int64_t size() const { return std::int64_t(keys.size()); }

    QString selectList() const
    {
        QString s = QStringLiteral("rowid");
        for (const auto &c : cols) s += QLatin1String(", [") + c.origin + u']';
        return s;
    }

    void prepareColumns()
    {
        copyAs.clear();
        for (const auto &c : cols) {
            switch (c.info.type) {
            case FieldType::Text:
            case FieldType::Memo:
            case FieldType::Unknown:
                copyAs.push_back(Copy::Text);
                break;
            case FieldType::Byte:
            case FieldType::Integer:
            case FieldType::Long:
                copyAs.push_back(Copy::Long);
                break;
            case FieldType::Single:
            case FieldType::Double:
                copyAs.push_back(Copy::Double);
                break;
            case FieldType::Boolean:
                copyAs.push_back(Copy::Boolean);
                break;
            case FieldType::Currency:
                copyAs.push_back(Copy::Currency);
                break;
            default:
                copyAs.push_back(Copy::Other);
                break;
            }
        }
        wanted.assign(cols.size(), 0);
        wantedList.clear();
        allWanted = false;
        if (materialised) wantAll();
    }

    void want(int col)
    {
        if (wanted[size_t(col)]) return;
        wanted[size_t(col)] = 1;
        wantedList.clear();
        for (size_t c = 0; c < wanted.size(); ++c)
            if (wanted[c]) wantedList.push_back(int(c));
        allWanted = wantedList.size() == wanted.size();
    }

    void wantAll()
    {
        if (allWanted) return;
        wanted.assign(cols.size(), 1);
        wantedList.clear();
        for (size_t c = 0; c < cols.size(); ++c) wantedList.push_back(int(c));
        allWanted = true;
    }

    std::shared_ptr<Page> newPage(std::int64_t first, size_t rows)
    {
        auto page = std::make_shared<Page>();
        page->first = first;
        page->columns = int(cols.size());
        page->loaded = wanted;
        page->allLoaded = allWanted;
        size_t textBytes = 0;
        for (int c : wantedList)
            if (copyAs[size_t(c)] == Copy::Text)
                textBytes += cols[size_t(c)].info.size > 0 ? size_t(cols[size_t(c)].info.size) : 16;
        page->arena.reserve(rows * textBytes);
        page->present.assign(rows, 0);
        page->cells.resize(rows * cols.size());
        return page;
    }

    // Copies the statement's current row (the wanted columns, numbered from
    // firstCol on) into row r of page.
    void readRow(Page &page, size_t r, Statement &st, int firstCol)
    {
        sqlite3_stmt *h = st.handle();
        RecordsetCell *rowCells = page.cells.data() + r * cols.size();
        for (const int c : wantedList) {
            RecordsetCell *cell = rowCells + c;
            sqlite3_value *v = sqlite3_column_value(h, firstCol + c);
            const int storage = sqlite3_value_type(v);
            if (storage == SQLITE_NULL) {
                cell->kind = RecordsetCell::Null;
                continue;
            }
            // The common cases are copied directly; they read as readColumnValue()
            // reads them. Anything else goes through readColumnValue().
            const Copy how = copyAs[size_t(c)];
            if (storage == SQLITE_TEXT && how == Copy::Text) {
                const char *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
                const int n = sqlite3_value_bytes(v);
                cell->kind = RecordsetCell::Text;
                cell->data = std::int64_t(page.arena.size());
                cell->length = n;
                page.arena.append(t, size_t(n));
                continue;
            }
            if (storage == SQLITE_INTEGER && how == Copy::Long) {
                cell->kind = RecordsetCell::Long;
                cell->data = sqlite3_value_int64(v);
                continue;
            }
            if ((storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) && how == Copy::Double) {
                const double d = sqlite3_value_double(v);
                cell->kind = RecordsetCell::Double;
                std::memcpy(&cell->data, &d, sizeof d);
                continue;
            }
            if ((storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) && how == Copy::Boolean) {
                cell->kind = RecordsetCell::Boolean;
                cell->data = sqlite3_value_double(v) != 0.0 ? 1 : 0;
                continue;
            }
            if (storage == SQLITE_FLOAT && how == Copy::Currency) {
                cell->kind = RecordsetCell::Currency;
                cell->data = ::Currency::fromDouble(sqlite3_value_double(v)).raw();
                continue;
            }
            Variant value = readColumnValue(v, cols[size_t(c)].info.type);
            switch (value.type()) {
            case Variant::Type::Empty:
            case Variant::Type::Null:
                cell->kind = RecordsetCell::Null;
                break;
            case Variant::Type::Boolean:
                cell->kind = RecordsetCell::Boolean;
                cell->data = *value.get<bool>() ? 1 : 0;
                break;
            case Variant::Type::Long:
                cell->kind = RecordsetCell::Long;
                cell->data = *value.get<std::int64_t>();
                break;
            case Variant::Type::Double:
                cell->kind = RecordsetCell::Double;
                std::memcpy(&cell->data, value.get<double>(), sizeof(double));
                break;
            case Variant::Type::Currency:
                cell->kind = RecordsetCell::Currency;
                cell->data = value.get<::Currency>()->raw();
                break;
            case Variant::Type::Date:
                cell->kind = RecordsetCell::Date;
                cell->data = value.get<vb::Date>()->seconds();
                break;
            case Variant::Type::String:
                cell->kind = RecordsetCell::Other;
                cell->data = std::int64_t(page.others.size());
                page.others.push_back(std::move(value));
                break;
            }
        }
        page.present[r] = 1;
        ++rowsFetched;
    }

    void clearPages()
    {
        ++stamp;
        pages.clear();
        pageOrder.clear();
    }

    void takeKeyset()
    {
        keys.clear();
        clearPages();
        copied.clear();
        maxReached = -1;
        populated = false;
        added = 0;
        ++version;
        if (materialised) {
            Statement st(*db, copySql);
            st.bindAll(params);
            std::shared_ptr<Page> page;
            while (st.step()) {
                const std::int64_t pos = std::int64_t(keys.size());
                if (!page || std::int64_t(page->rowids.size()) == kPageRows) {
                    page = newPage(pos, size_t(kPageRows));
                    copied.push_back(page);
                }
                const size_t r = page->rowids.size();
                page->rowids.push_back(pos + 1);
                readRow(*page, r, st, 0);
                keys.push_back(pos + 1);
            }
            if (page) { // trim the last page to its rows
                const size_t n = page->rowids.size();
                page->present.resize(n);
                page->cells.resize(n * cols.size());
            }
        } else {
            // The table's largest rowid bounds the count: one allocation for the keyset.
            const Variant top = db->scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(quotedTable));
            if (!top.isNull()) keys.reserve(size_t(std::clamp<std::int64_t>(top.toLongLong(), 0, 4'000'000)));
            Statement &st = db->cached(keysetSql);
            ResetOnExit guard{st};
            if (!params.empty()) st.bindAll(params);
            sqlite3_stmt *h = st.handle();
            while (st.step()) keys.push_back(sqlite3_column_int64(h, 0));
        }
        orderedCount = keys.size();
    }

    std::int64_t positionOf(std::int64_t rowid)
    {
        if (posMapVersion == version) {
            auto it = posMap.find(rowid);
            return it == posMap.end() ? -1 : std::int64_t(it->second);
        }
        if (linearVersion != version) {
            linearVersion = version;
            linearLookups = 0;
        }
        if (++linearLookups > 8) {
            posMap.clear();
            posMap.reserve(keys.size());
            for (size_t i = 0; i < keys.size(); ++i) posMap.emplace(keys[i], i);
            posMapVersion = version;
            return positionOf(rowid);
        }
        auto it = std::find(keys.begin(), keys.end(), rowid);
        return it == keys.end() ? -1 : std::int64_t(it - keys.begin());
    }

    void appendKey(std::int64_t rowid)
    {
        keys.push_back(rowid);
        const bool mapValid = posMapVersion == version;
        ++version;
        if (mapValid) {
            posMap.emplace(rowid, keys.size() - 1);
            posMapVersion = version;
        }
    }

    void removeKeyAt(std::int64_t pos)
    {
        keys.erase(keys.begin() + pos);
        if (size_t(pos) < orderedCount) --orderedCount;
        if (pos <= maxReached) --maxReached;
        ++version;
    }

    // Reads the page of the keyset holding position p.
    std::shared_ptr<Page> fetchPage(std::int64_t pageNo)
    {
        // Reading forward page after page reads further ahead in one statement
        // (up to kReadAhead pages): fewer statements, each its own short read.
        if (pageNo > 0 && pages.count(pageNo - 1))
            readAhead = std::min(readAhead * 2, kReadAhead);
        else
            readAhead = 1;
        const std::int64_t lastPage = (size() - 1) / kPageRows;
        std::int64_t count = std::min<std::int64_t>(readAhead, lastPage - pageNo + 1);
        for (;;) {
            std::vector<std::shared_ptr<Page>> made;
            // (rowid, page, row in page), sorted by rowid: results arrive in rowid order.
            std::vector<std::tuple<std::int64_t, int, int>> wanted;
            for (std::int64_t k = 0; k < count; ++k) {
                const std::int64_t start = (pageNo + k) * kPageRows;
                const std::int64_t end = std::min(start + kPageRows, size());
                auto page = newPage(start, size_t(end - start));
                page->rowids.assign(keys.begin() + start, keys.begin() + end);
                for (size_t i = 0; i < page->rowids.size(); ++i) wanted.emplace_back(page->rowids[i], int(k), int(i));
                made.push_back(std::move(page));
            }
            if (!std::is_sorted(wanted.begin(), wanted.end())) std::sort(wanted.begin(), wanted.end());
            const std::int64_t lo = std::get<0>(wanted.front()), hi = std::get<0>(wanted.back());
            const bool range = hi - lo + 1 <= std::int64_t(wanted.size()) * 2;
            if (!range && count > 1) {
                count = 1;
                continue;
            }
            auto take = [&](Statement &st) {
                ResetOnExit guard{st};
                sqlite3_stmt *h = st.handle();
                // Rows arrive in rowid order, so the wanted list is walked alongside;
                // a row out of that order is looked up.
                size_t next = 0;
                while (st.step()) {
                    const std::int64_t rowid = sqlite3_column_int64(h, 0);
                    if (next == wanted.size() || std::get<0>(wanted[next]) > rowid) {
                        next = size_t(std::lower_bound(wanted.begin(), wanted.end(), std::make_tuple(rowid, 0, 0)) -
                                      wanted.begin());
                    } else {
                        while (next < wanted.size() && std::get<0>(wanted[next]) < rowid) ++next;
                    }
                    for (; next < wanted.size() && std::get<0>(wanted[next]) == rowid; ++next)
                        readRow(*made[size_t(std::get<1>(wanted[next]))], size_t(std::get<2>(wanted[next])), st, 1);
                }
            };
            if (range) {
                // Mostly consecutive rowids: one range scan reads them in storage order.
                if (!pageRange)
                    pageRange = std::make_unique<Statement>(
                            *db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid BETWEEN ? AND ?")
                                         .arg(selectList(), quotedTable));
                pageRange->bind(1, Variant(static_cast<long long>(lo)));
                pageRange->bind(2, Variant(static_cast<long long>(hi)));
                take(*pageRange);
            } else {
                if (!pageIn) {
                    QString marks;
                    for (int i = 0; i < kPageRows; ++i) marks += i ? QLatin1String(",?") : QLatin1String("?");
                    pageIn = std::make_unique<Statement>(*db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
                                                                      .arg(selectList(), quotedTable, marks));
                }
                for (int i = 0; i < kPageRows; ++i)
                    pageIn->bind(i + 1, size_t(i) < wanted.size()
                                                ? Variant(static_cast<long long>(std::get<0>(wanted[size_t(i)])))
                                                : Variant::null());
                take(*pageIn);
            }
            for (std::int64_t k = 0; k < count; ++k) {
                pages[pageNo + k] = made[size_t(k)];
                pageOrder.push_back(pageNo + k);
            }
            while (pageOrder.size() > kCachedPages) {
                const std::int64_t old = pageOrder.front();
                pageOrder.pop_front();
                if (std::find(pageOrder.begin(), pageOrder.end(), old) == pageOrder.end()) pages.erase(old);
            }
            return made.front();
        }
    }

    // The row at position p with column col copied (every column when col is
    // -1); false when it was deleted by someone else.
    RowRef rowAt(std::int64_t p, int col = -1)
    {
        if (col < 0)
            wantAll();
        else if (!wanted[size_t(col)]) {
            // A program that reads a third field after the first two reads whole
            // rows (a form): copy every column from then on.
            if (wantedList.empty() || ++columnMisses < 2)
                want(col);
            else
                wantAll();
        }
        RowRef ref;
        if (materialised) {
            ref.page = copied[size_t(p / kPageRows)];
            ref.row = int(p % kPageRows);
            return ref;
        }
        const std::int64_t pageNo = p / kPageRows;
        const std::int64_t local = p % kPageRows;
        auto it = pages.find(pageNo);
        std::shared_ptr<const Page> page = it == pages.end() ? nullptr : it->second;
        // A page read before the keyset changed is read again.
        if (!page || page->first != pageNo * kPageRows || local >= std::int64_t(page->rowids.size()) ||
            page->rowids[size_t(local)] != keys[size_t(p)] ||
            std::int64_t(page->rowids.size()) != std::min(kPageRows, size() - pageNo * kPageRows) ||
            !(col < 0 ? page->allLoaded : page->loaded[size_t(col)] != 0))
            page = fetchPage(pageNo);
        ref.page = page;
        ref.row = int(local);
        return ref;
    }

    // Forgets the cached copy of a row changed through the layer.
    void forgetRow(std::int64_t position)
    {
        if (materialised || position < 0) return;
        ++stamp;
        pages.erase(position / kPageRows);
    }

    // quote() of every column: the stored row exactly (a REAL to the last bit).
    QString imageList() const
    {
        QString s;
        for (const auto &c : cols)
            s += (s.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("quote([%1])").arg(c.origin);
        return s;
    }

    // Reads a row afresh by rowid: the statement is on its row (its columns,
    // then the row's image from cols.size() on); false when the row is gone.
    Statement &readRowAfresh(std::int64_t rowid)
    {
        if (!rowRead) {
            QString list;
            for (const auto &c : cols) list += QLatin1String("[") + c.origin + QLatin1String("], ");
            rowRead = std::make_unique<Statement>(
                    *db, QStringLiteral("SELECT %1%2 FROM %3 WHERE rowid = ?").arg(list, imageList(), quotedTable));
        }
        rowRead->reset();
        rowRead->bind(1, Variant(static_cast<long long>(rowid)));
        return *rowRead;
    }

    // The stored row's image (empty when the row is gone).
    QByteArray imageOf(std::int64_t rowid)
    {
        if (!imageRead)
            imageRead = std::make_unique<Statement>(
                    *db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(imageList(), quotedTable));
        Statement &st = *imageRead;
        ResetOnExit guard{st};
        st.bind(1, Variant(static_cast<long long>(rowid)));
        return st.step() ? image(st, 0) : QByteArray();
    }

    QByteArray image(Statement &st, int firstCol) const
    {
        QByteArray out;
        for (int c = 0; c < int(cols.size()); ++c) {
            out += reinterpret_cast<const char *>(sqlite3_column_text(st.handle(), firstCol + c));
            out += '\x1f';
        }
        return out;
    }

    // The cached copy of the row at p, when its page is cached (nothing is read).
    RowRef cachedRow(std::int64_t p) const
    {
        RowRef ref;
        if (materialised || p < 0 || p >= size()) return ref;
        const auto it = pages.find(p / kPageRows);
        if (it == pages.end()) return ref;
        const std::int64_t local = p % kPageRows;
        const Page &page = *it->second;
        if (page.first != p - local || local >= std::int64_t(page.rowids.size()) ||
            page.rowids[size_t(local)] != keys[size_t(p)])
            return ref;
        ref.page = it->second;
        ref.row = int(local);
        return ref;
    }

    Statement &writeStatement(const QString &sql)
    {
        auto &slot = writes[sql];
        if (!slot) slot = std::make_unique<Statement>(*db, sql, EngineContext::SavingRecord);
        return *slot;
    }

    // Field names by a hash of their case-folded text, taken once per recordset.
    std::vector<std::uint32_t> nameHashes;

    static std::uint32_t mixFolded(std::uint32_t h, char32_t c) { return (h ^ std::uint32_t(c)) * 16777619u; }

    static std::uint32_t foldedHash(QStringView name)
    {
        std::uint32_t h = 2166136261u;
        const qsizetype n = name.size();
        for (qsizetype i = 0; i < n; ++i) {
            char32_t c = name[i].unicode();
            if (c < 0x80) {
                if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
            } else {
                if (QChar::isHighSurrogate(c) && i + 1 < n && name[i + 1].isLowSurrogate())
                    c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
                c = QChar::toCaseFolded(c);
            }
            h = mixFolded(h, c);
        }
        return h;
    }

    void hashNames()
    {
        nameHashes.clear();
        for (const auto &c : cols) nameHashes.push_back(foldedHash(c.name));
    }

    int columnIndex(QStringView name) const
    {
        const std::uint32_t h = foldedHash(name);
        for (size_t i = 0; i < cols.size(); ++i)
            if (nameHashes[i] == h && QStringView(cols[i].name).compare(name, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }

    int columnIndex(QLatin1String name) const
    {
        std::uint32_t h = 2166136261u;
        for (const char ch : name) {
            char32_t c = static_cast<unsigned char>(ch);
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            else if (c >= 0x80)
                c = QChar::toCaseFolded(c);
            h = mixFolded(h, c);
        }
        for (size_t i = 0; i < cols.size(); ++i)
            if (nameHashes[i] == h && QStringView(cols[i].name).compare(name, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }

    // A name given as UTF-8 text.
    int columnIndex(const char *name) const
    {
        const char *p = name;
        while (*p && static_cast<unsigned char>(*p) < 0x80) ++p;
        if (*p) return columnIndex(QStringView(QString::fromUtf8(name)));
        return columnIndex(QLatin1String(name, p - name));
    }
};

// ---------------------------------------------------------------- Field

const QString &Field::name() const { return m_rs->m_s->cols[size_t(m_index)].name; }
FieldType Field::fieldType() const { return m_rs->m_s->cols[size_t(m_index)].info.type; }
int Field::type() const { return int(fieldType()); }
int Field::size() const { return m_rs->m_s->cols[size_t(m_index)].info.size; }
bool Field::required() const { return m_rs->m_s->cols[size_t(m_index)].info.required; }
bool Field::allowZeroLength() const { return m_rs->m_s->cols[size_t(m_index)].info.allowZeroLength; }
const Variant &Field::defaultValue() const { return m_rs->m_s->cols[size_t(m_index)].info.defaultValue; }
const QString &Field::sourceTable() const { return m_rs->m_s->table; }
const QString &Field::sourceField() const { return m_rs->m_s->cols[size_t(m_index)].origin; }
Variant Field::value() const { return m_rs->fieldValue(m_index); }
void Field::setValue(const Variant &v) { m_rs->setFieldValue(m_index, Variant(v)); }
void Field::setValue(Variant &&v) { m_rs->setFieldValue(m_index, std::move(v)); }

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(Database &db, const QString &source, RecordsetType type, const Binds &params)
        : m_s(std::make_shared<Shared>())
{
    Shared &s = *m_s;
    s.db = &db;
    s.source = source;
    s.type = type;
    s.params = params;

    const QString text = source.trimmed();
    const SqlShape shape = sqlShape(text);
    if (!shape.select && !shape.with) {
        // A table or view opened by name, ordered by its primary key.
        s.table = bareName(text);
        s.quotedTable = quoteName(text);
        const std::vector<FieldInfo> fields = tableFields(db, text); // 3078 when missing
        const bool isView =
                db.scalar(QStringLiteral(
                                  "SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"),
                          {s.table.contains(u'.') ? s.table.section(u'.', -1) : s.table})
                        .toLongLong() > 0;
        for (const auto &f : fields) s.cols.push_back({f.name, f.name, f});
        const QString order = primaryKeyOrder(fields, QString());
        if (isView) {
            s.materialised = true;
            s.copySql = QStringLiteral("SELECT * FROM %1").arg(s.quotedTable);
            s.type = RecordsetType::Snapshot;
        } else {
            s.orderBy = order;
            s.keysetSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY %2").arg(s.quotedTable, order);
            s.updatable = type != RecordsetType::Snapshot && !db.isReadOnly();
        }
        s.prepareColumns();
        s.takeKeyset();
    } else {
        Statement probe(db, text); // syntax, missing tables and columns raise here
        const int n = probe.columnCount();
        QString baseTable;
        bool keyable = shape.select && !shape.distinct && !shape.grouped && !shape.compound && shape.from > 0 && n > 0;
        for (int i = 0; i < n && keyable; ++i) {
            const QString t = probe.tableName(i);
            if (t.isEmpty() || (!baseTable.isEmpty() && !sameName(t, baseTable))) keyable = false;
            baseTable = t;
        }
        if (keyable) {
            s.table = baseTable;
            s.quotedTable = quoteName(baseTable);
            const QString rest = text.mid(shape.from);
            for (const QString &key : {s.quotedTable + QStringLiteral(".rowid"), QStringLiteral("rowid")}) {
                try {
                    Statement test(db, QStringLiteral("SELECT %1 ").arg(key) + rest);
                    s.keysetSql = QStringLiteral("SELECT %1 ").arg(key) + rest;
                    break;
                } catch (const TavError &) {}
            }
            keyable = !s.keysetSql.isEmpty();
        }
        if (keyable) {
            const std::vector<FieldInfo> fields = tableFields(db, baseTable);
            for (int i = 0; i < n; ++i) {
                Shared::Column c{probe.columnName(i), probe.originName(i), {}};
                if (const FieldInfo *f = findField(fields, c.origin)) c.info = *f;
                c.info.name = c.name;
                s.cols.push_back(std::move(c));
            }
            s.orderBy = orderText(text, shape);
            if (s.orderBy.isEmpty() && !shape.limit) {
                // Every recordset has an order: without one of its own, the table's primary key.
                QString keyset = s.keysetSql.trimmed();
                while (keyset.endsWith(u';')) keyset.chop(1);
                for (const QString &order :
                     {primaryKeyOrder(fields, s.quotedTable), primaryKeyOrder(fields, QString())}) {
                    try {
                        Statement test(db, keyset + QStringLiteral(" ORDER BY ") + order);
                        s.keysetSql = keyset + QStringLiteral(" ORDER BY ") + order;
                        s.orderBy = order;
                        break;
                    } catch (const TavError &) {}
                }
            }
            s.updatable = type != RecordsetType::Snapshot && !db.isReadOnly();
        } else {
            s.materialised = true;
            s.copySql = text;
            s.type = RecordsetType::Snapshot;
            for (int i = 0; i < n; ++i) {
                Shared::Column c{probe.columnName(i), QString(), {}};
                c.info.name = c.name;
                c.info.type = probe.columnType(i);
                c.info.size = probe.columnSize(i);
                const QString t = probe.tableName(i);
                if (!t.isEmpty()) {
                    try {
                        const std::vector<FieldInfo> fields = tableFields(db, t);
                        if (const FieldInfo *f = findField(fields, probe.originName(i))) {
                            c.info = *f;
                            c.info.name = c.name;
                        }
                    } catch (const TavError &) {}
                }
                s.cols.push_back(std::move(c));
            }
        }
        if (s.type == RecordsetType::Table) s.type = RecordsetType::Dynaset;
        s.prepareColumns();
        s.takeKeyset();
    }
    buildFields();
    if (!m_s->keys.empty()) goTo(0);
}

Recordset::Recordset(std::shared_ptr<Shared> shared) : m_s(std::move(shared))
{
    buildFields();
    m_version = m_s->version;
}

Recordset::~Recordset()
{
    try {
        if (m_s) endEdit();
    } catch (...) {}
}

void Recordset::buildFields()
{
    if (m_s->nameHashes.size() != m_s->cols.size()) m_s->hashNames();
    m_fields.clear();
    for (size_t i = 0; i < m_s->cols.size(); ++i) m_fields.push_back(Field(this, int(i)));
}

std::unique_ptr<Recordset> Recordset::clone() const
{
    requireOpen();
    return std::unique_ptr<Recordset>(new Recordset(m_s));
}

void Recordset::requireOpen() const
{
    if (!m_s) throwTavError(3420, QStringLiteral("Recordset"));
}

const QString &Recordset::name() const
{
    requireOpen();
    return m_s->source;
}
RecordsetType Recordset::type() const
{
    requireOpen();
    return m_s->type;
}
bool Recordset::updatable() const
{
    requireOpen();
    return m_s->updatable;
}
Database &Recordset::database() const
{
    requireOpen();
    return *m_s->db;
}
bool Recordset::isOpen() const { return m_s != nullptr; }
std::int64_t Recordset::rowsFetched() const
{
    requireOpen();
    return m_s->rowsFetched;
}
void Recordset::setEditLockHook(EditLockHook hook) { m_lockHook = std::move(hook); }

void Recordset::close()
{
    if (!m_s) return;
    endEdit();
    m_fields.clear();
    m_page.reset();
    m_s.reset();
}

// ---- position

std::int64_t Recordset::currentIndex() const
{
    Shared &s = *m_s;
    if (m_version == s.version) return m_pos;
    m_version = s.version;
    if (m_pos < 0) return m_pos;
    if (m_atEnd) return m_pos = s.size();
    if (!m_onDeleted) {
        if (m_pos < s.size() && s.keys[size_t(m_pos)] == m_rowid) return m_pos;
        const std::int64_t p = s.positionOf(m_rowid);
        if (p >= 0) return m_pos = p;
        // Deleted through a clone: the next row now sits where it was.
        m_onDeleted = true;
    }
    return m_pos = std::min(m_pos, s.size());
}

void Recordset::goTo(std::int64_t position)
{
    Shared &s = *m_s;
    if (m_editMode != EditMode::None) endEdit();
    m_pos = std::clamp<std::int64_t>(position, -1, s.size());
    m_onDeleted = false;
    m_atEnd = m_pos >= s.size();
    m_version = s.version;
    if (m_pos >= 0 && m_pos < s.size()) {
        m_rowid = s.keys[size_t(m_pos)];
        s.maxReached = std::max(s.maxReached, m_pos);
        if (m_pos == s.size() - 1) s.populated = true;
    }
}

bool Recordset::eof() const
{
    requireOpen();
    return m_s->keys.empty() || currentIndex() >= m_s->size();
}

bool Recordset::bof() const
{
    requireOpen();
    return m_s->keys.empty() || currentIndex() < 0;
}

void Recordset::requireCurrent() const
{
    requireOpen();
    const std::int64_t p = currentIndex();
    if (m_onDeleted) throwTavError(3167, QStringLiteral("Recordset"));
    if (p < 0 || p >= m_s->size()) throwTavError(3021, QStringLiteral("Recordset"));
}

void Recordset::requireUpdatable() const
{
    requireOpen();
    if (!m_s->updatable) throwTavError(3027, m_s->source);
}

void Recordset::moveFirst()
{
    requireOpen();
    if (m_s->keys.empty()) throwTavError(3021, QStringLiteral("Recordset"));
    goTo(0);
}

void Recordset::moveLast()
{
    requireOpen();
    if (m_s->keys.empty()) throwTavError(3021, QStringLiteral("Recordset"));
    goTo(m_s->size() - 1);
}

void Recordset::moveNext()
{
    requireOpen();
    const std::int64_t p = currentIndex();
    if (m_onDeleted) return goTo(p); // the row after the deleted one now sits at its place
    if (m_s->keys.empty() || p >= m_s->size()) throwTavError(3021, QStringLiteral("Recordset"));
    goTo(p + 1);
}

void Recordset::movePrevious()
{
    requireOpen();
    const std::int64_t p = currentIndex();
    if (m_s->keys.empty() || p < 0) throwTavError(3021, QStringLiteral("Recordset"));
    goTo(p - 1);
}

void Recordset::move(std::int64_t rows)
{
    requireOpen();
    const std::int64_t p = currentIndex();
    if (p < 0 || p >= m_s->size()) throwTavError(3021, QStringLiteral("Recordset"));
    goTo(m_onDeleted && rows > 0 ? p + rows - 1 : p + rows);
}

std::int64_t Recordset::recordCount() const
{
    requireOpen();
    const Shared &s = *m_s;
    if (s.keys.empty()) return 0;
    if (s.populated || s.materialised) return s.size();
    return std::clamp<std::int64_t>(s.maxReached + 1 + s.added, 1, s.size());
}

std::int64_t Recordset::totalCount() const
{
    requireOpen();
    return m_s->size();
}

std::int64_t Recordset::absolutePosition() const
{
    requireOpen();
    const std::int64_t p = currentIndex();
    if (p < 0 || p >= m_s->size() || m_onDeleted) return -1;
    return p;
}

void Recordset::setAbsolutePosition(std::int64_t position)
{
    requireOpen();
    if (position < 0 || position >= m_s->size()) throwTavError(3001, QStringLiteral("AbsolutePosition"));
    goTo(position);
}

Bookmark Recordset::bookmark() const
{
    requireCurrent();
    return m_s->keys[size_t(currentIndex())];
}

void Recordset::setBookmark(Bookmark b)
{
    requireOpen();
    const std::int64_t p = m_s->positionOf(b);
    if (p < 0) throwTavError(3159, QStringLiteral("Bookmark"));
    goTo(p);
}

Bookmark Recordset::lastModified() const
{
    requireOpen();
    if (m_lastModified == 0) throwTavError(3021, QStringLiteral("LastModified"));
    return m_lastModified;
}

void Recordset::requery()
{
    requireOpen();
    if (m_editMode != EditMode::None) endEdit();
    m_s->takeKeyset();
    m_pos = -1;
    m_atEnd = false;
    m_onDeleted = false;
    m_version = m_s->version;
    if (!m_s->keys.empty()) goTo(0);
}

// ---- fields

int Recordset::fieldCount() const
{
    requireOpen();
    return int(m_fields.size());
}

int Recordset::fieldIndex(const QString &name) const
{
    requireOpen();
    return m_s->columnIndex(QStringView(name));
}

int Recordset::fieldIndex(QLatin1String name) const
{
    requireOpen();
    return m_s->columnIndex(name);
}

int Recordset::fieldIndex(const char *name) const
{
    requireOpen();
    return m_s->columnIndex(name);
}

Field &Recordset::field(int ordinal)
{
    requireOpen();
    if (ordinal < 0 || ordinal >= int(m_fields.size())) throwTavError(3265, QString::number(ordinal));
    return m_fields[size_t(ordinal)];
}

Field &Recordset::field(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0) throwTavError(3265, name);
    return m_fields[size_t(i)];
}

Field &Recordset::field(QLatin1String name)
{
    const int i = fieldIndex(name);
    if (i < 0) throwTavError(3265, QString(name));
    return m_fields[size_t(i)];
}

Field &Recordset::field(const char *name)
{
    const int i = fieldIndex(name);
    if (i < 0) throwTavError(3265, QString::fromUtf8(name));
    return m_fields[size_t(i)];
}

Variant Recordset::fieldValue(int index) const
{
    // Fast path: the current row is in the page last read, which is still
    // current (no change to the keyset or to cached rows since) and holds the column.
    if (m_page && m_editMode == EditMode::None && !m_onDeleted && m_s && m_version == m_s->version &&
        m_pageStamp == m_s->stamp && m_pageVersion == m_s->version && m_page->loaded[size_t(index)]) {
        const std::int64_t row = m_pos - m_page->first;
        if (row >= 0 && row < std::int64_t(m_page->rowids.size()) && m_page->rowids[size_t(row)] == m_rowid &&
            m_page->present[size_t(row)])
            return m_page->value(int(row), index);
    }
    requireOpen();
    if (m_editMode != EditMode::None) return m_buffer[size_t(index)];
    requireCurrent();
    const std::int64_t p = currentIndex();
    if (!m_page || m_pagePos != p || m_pageStamp != m_s->stamp || m_pageVersion != m_s->version ||
        !m_page->loaded[size_t(index)]) {
        const RowRef row = m_s->rowAt(p, index);
        if (!row) throwTavError(3167, m_s->source);
        m_page = row.page;
        m_pageRow = row.row;
        m_pagePos = p;
        m_pageStamp = m_s->stamp;
        m_pageVersion = m_s->version;
    }
    return m_page->value(m_pageRow, index);
}

void Recordset::setFieldValue(int index, Variant &&v)
{
    requireOpen();
    if (m_editMode == EditMode::None) throwTavError(3020, m_s->source);
    m_buffer[size_t(index)] = std::move(v);
    m_dirty[size_t(index)] = 1;
}

// ---- finds

// Streams the rowids of the base table rows that meet c, in the recordset's
// order when it is known. usable is false when the criteria name a field that
// is not a plain column of the base table (the predicate is used instead).
bool Recordset::sqlScan(const Criteria &c, const std::function<bool(std::int64_t)> &onHit)
{
    Shared &s = *m_s;
    if (s.materialised || s.type == RecordsetType::Snapshot) return false;
    for (const QString &name : c.columns()) {
        const int i = s.columnIndex(QStringView(name));
        if (i < 0) throwTavError(3265, name);
        if (!sameName(s.cols[size_t(i)].origin, name)) return false;
    }
    const Criteria::Sql where = c.toSql();
    const QString base = QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(s.quotedTable, where.where);
    Statement *st = nullptr;
    if (!s.orderBy.isEmpty()) {
        try {
            st = &s.db->cached(base + QStringLiteral(" ORDER BY ") + s.orderBy);
        } catch (const TavError &e) {
            if (e.number() != 3061 && e.number() != 3075 && e.number() != 3131) throw;
            s.orderBy.clear(); // the source's order does not read against the table alone
        }
    }
    if (!st) st = &s.db->cached(base);
    ResetOnExit guard{*st};
    st->bindAll(where.values);
    sqlite3_stmt *h = st->handle();
    while (st->step())
        if (!onHit(sqlite3_column_int64(h, 0))) break;
    return true;
}

bool Recordset::findFrom(const Criteria &c, std::int64_t from, bool forward, bool /*inclusive*/)
{
    Shared &s = *m_s;
    m_noMatch = true;
    if (s.keys.empty()) return false;
    std::int64_t found = -1;
    const bool usable = sqlScan(c, [&](std::int64_t rowid) {
        const std::int64_t p = s.positionOf(rowid);
        if (p < 0) return true; // not in this keyset (added by someone else, or outside the source's rows)
        if (forward) {
            if (p < from) return true;
            if (found < 0 || p < found) found = p;
            // In order, the first hit among the rows taken at open is the earliest of them;
            // rows added later sit after all of those.
            return !(!s.orderBy.isEmpty() && size_t(p) < s.orderedCount);
        }
        if (p <= from && p > found) found = p;
        return true;
    });
    if (!usable) {
        const Criteria::Bound bound = c.bind([&](const QString &name) { return s.columnIndex(QStringView(name)); });
        const std::int64_t step = forward ? 1 : -1;
        for (std::int64_t p = from; p >= 0 && p < s.size(); p += step) {
            const RowRef row = s.rowAt(p);
            if (!row) continue;
            if (bound.matches([&](int i) { return row.value(i); })) {
                found = p;
                break;
            }
        }
    }
    if (found < 0) return false;
    goTo(found);
    m_noMatch = false;
    return true;
}

bool Recordset::findFirst(const Criteria &c)
{
    requireOpen();
    return findFrom(c, 0, true, true);
}
bool Recordset::findLast(const Criteria &c)
{
    requireOpen();
    return findFrom(c, m_s->size() - 1, false, true);
}

bool Recordset::findNext(const Criteria &c)
{
    requireOpen();
    const std::int64_t p = currentIndex();
    if (p >= m_s->size()) {
        m_noMatch = true;
        return false;
    }
    return findFrom(c, p < 0 ? 0 : (m_onDeleted ? p : p + 1), true, true);
}

bool Recordset::findPrevious(const Criteria &c)
{
    requireOpen();
    const std::int64_t p = currentIndex();
    if (p < 0) {
        m_noMatch = true;
        return false;
    }
    return findFrom(c, std::min(p, m_s->size()) - 1, false, true);
}

bool Recordset::noMatch() const
{
    requireOpen();
    return m_noMatch;
}

// ---- index and seek

const QString &Recordset::index() const
{
    requireOpen();
    return m_s->index;
}

void Recordset::setIndex(const QString &indexName)
{
    requireOpen();
    Shared &s = *m_s;
    if (s.type != RecordsetType::Table) throwTavError(3251, s.source);
    std::vector<QString> cols;
    if (sameName(indexName, QStringLiteral("PrimaryKey"))) {
        std::vector<std::pair<int, QString>> pk;
        for (const auto &c : s.cols)
            if (c.info.primaryKeyPosition > 0) pk.push_back({c.info.primaryKeyPosition, c.origin});
        std::sort(pk.begin(), pk.end());
        for (auto &p : pk) cols.push_back(p.second);
        if (cols.empty()) throwTavError(3015, indexName);
    } else {
        const QString tableOnly = s.table.contains(u'.') ? s.table.section(u'.', -1) : s.table;
        const Variant found = s.db->scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                          "name = ? COLLATE NOCASE AND tbl_name = ? COLLATE NOCASE"),
                                           {indexName, tableOnly});
        if (found.isNull()) throwTavError(3015, indexName);
        Statement info(*s.db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        info.bind(1, found);
        while (info.step()) cols.push_back(info.readText(0));
        if (cols.empty()) throwTavError(3015, indexName);
    }
    QString order;
    for (const auto &c : cols) order += (order.isEmpty() ? QString() : QStringLiteral(", ")) + u'[' + c + u']';
    if (m_editMode != EditMode::None) endEdit();
    s.index = indexName;
    s.indexColumns = cols;
    s.orderBy = order;
    s.keysetSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY %2, rowid").arg(s.quotedTable, order);
    QString probeCols;
    for (const auto &c : cols) probeCols += (probeCols.isEmpty() ? QString() : QStringLiteral(", ")) + u'[' + c + u']';
    s.probe = std::make_unique<Statement>(
            *s.db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(probeCols, s.quotedTable));
    requery();
}

bool Recordset::seek(const QString &op, const std::vector<Variant> &values)
{
    requireOpen();
    Shared &s = *m_s;
    if (s.type != RecordsetType::Table) throwTavError(3251, s.source);
    if (s.indexColumns.empty() || !s.probe) throwTavError(3019, s.source);
    if (values.empty() || values.size() > s.indexColumns.size()) throwTavError(3001, QStringLiteral("Seek"));
    const QString o = op.trimmed();
    const bool eq = o == QLatin1String("="), ge = o == QLatin1String(">="), gt = o == QLatin1String(">");
    const bool le = o == QLatin1String("<="), lt = o == QLatin1String("<");
    if (!(eq || ge || gt || le || lt)) throwTavError(3001, QStringLiteral("Seek"));
    if (m_editMode != EditMode::None) endEdit();

    // Compares the key of the row at p with the sought values (a Null key sorts first);
    // a row deleted since the keyset was taken compares by its neighbours' order (skipped).
    auto keyCompare = [&](std::int64_t p) -> int {
        Statement &st = *s.probe;
        ResetOnExit guard{st};
        st.bind(1, Variant(static_cast<long long>(s.keys[size_t(p)])));
        int result = 0;
        if (st.step()) {
            for (size_t i = 0; i < values.size() && result == 0; ++i) {
                const Variant key = st.value(int(i));
                if (key.isNull() && values[i].isNull()) continue;
                if (key.isNull()) {
                    result = -1;
                    break;
                }
                if (values[i].isNull()) {
                    result = 1;
                    break;
                }
                result = compareValues(key, values[i]).sign;
            }
        } else {
            result = 2; // gone
        }
        return result;
    };
    const std::int64_t n = std::int64_t(s.orderedCount);
    // First position whose key is >= (strict false) or > (strict true) the values.
    auto bound = [&](bool strict) {
        std::int64_t lo = 0, hi = n;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            int c = keyCompare(mid);
            if (c == 2) {
                // Deleted row: decide by the nearest live row after it.
                std::int64_t q = mid + 1;
                while (q < hi && (c = keyCompare(q)) == 2) ++q;
                if (q >= hi) {
                    hi = mid;
                    continue;
                }
            }
            if (strict ? c <= 0 : c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    std::int64_t found = -1;
    if (eq || ge) {
        std::int64_t p = bound(false);
        while (p < n && keyCompare(p) == 2) ++p;
        if (p < n && (ge || keyCompare(p) == 0)) found = p;
    } else if (gt) {
        std::int64_t p = bound(true);
        while (p < n && keyCompare(p) == 2) ++p;
        if (p < n) found = p;
    } else {
        std::int64_t p = bound(le) - 1;
        while (p >= 0 && keyCompare(p) == 2) --p;
        if (p >= 0) found = p;
    }
    m_noMatch = found < 0;
    if (found >= 0) goTo(found);
    return found >= 0;
}

// ---- changes

EditMode Recordset::editMode() const
{
    requireOpen();
    return m_editMode;
}

void Recordset::endEdit()
{
    if (m_editMode == EditMode::InProgress && m_lockHook && m_s) m_lockHook(m_s->table, m_editRowid, false);
    m_editMode = EditMode::None;
    // The edit buffer keeps its elements for the next AddNew (read only while editing).
    m_dirty.clear();
    m_editRowid = 0;
}

void Recordset::edit()
{
    requireUpdatable();
    if (m_editMode != EditMode::None) endEdit();
    requireCurrent();
    Shared &s = *m_s;
    const std::int64_t p = currentIndex();
    const std::int64_t rowid = s.keys[size_t(p)];
    // The row is read afresh: the cached copy may be older than another clerk's change.
    Statement &st = s.readRowAfresh(rowid);
    ResetOnExit guard{st};
    if (!st.step()) {
        s.forgetRow(p);
        throwTavError(3167, s.source);
    }
    const int n = int(s.cols.size());
    std::vector<Variant> fresh;
    fresh.reserve(size_t(n));
    for (int c = 0; c < n; ++c)
        fresh.push_back(readColumnValue(sqlite3_column_value(st.handle(), c), s.cols[size_t(c)].info.type));
    // A cached copy that differs is read again when next shown.
    if (const RowRef cached = s.cachedRow(p); cached) {
        for (int c = 0; c < n; ++c)
            if (cached.page->loaded[size_t(c)] && !(cached.value(c) == fresh[size_t(c)])) {
                s.forgetRow(p);
                break;
            }
    }
    m_editImage = s.image(st, n);
    if (m_lockHook) m_lockHook(s.table, rowid, true);
    m_buffer = std::move(fresh);
    m_dirty.assign(m_buffer.size(), 0);
    m_editRowid = rowid;
    m_editMode = EditMode::InProgress;
}

void Recordset::addNew()
{
    requireUpdatable();
    if (m_editMode != EditMode::None) endEdit();
    m_buffer.resize(m_s->cols.size());
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        const Variant &d = m_s->cols[i].info.defaultValue;
        m_buffer[i] = d.isEmpty() ? Variant::null() : d;
    }
    m_dirty.assign(m_buffer.size(), 0);
    m_editMode = EditMode::AddNew;
}

void Recordset::cancelUpdate()
{
    requireOpen();
    if (m_editMode == EditMode::None) throwTavError(3020, m_s->source);
    endEdit();
}

void Recordset::update()
{
    requireOpen();
    Shared &s = *m_s;
    if (m_editMode == EditMode::None) throwTavError(3020, s.source);
    // Sizes and zero lengths are checked before anything is written.
    for (size_t i = 0; i < m_buffer.size(); ++i)
        if (m_dirty[i] && s.cols[i].info.type != FieldType::Unknown) checkFieldValue(s.cols[i].info, m_buffer[i]);

    Binds binds;
    if (m_editMode == EditMode::InProgress) {
        QString set;
        for (size_t i = 0; i < m_buffer.size(); ++i) {
            if (!m_dirty[i]) continue;
            set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + u'[' + s.cols[i].origin +
                   QStringLiteral("] = ?");
            binds.push_back(m_buffer[i]);
        }
        const std::int64_t rowid = m_editRowid;
        // Outside a transaction the row must still be as Edit read it: the check
        // and the write run in one short transaction of their own.
        const bool own = s.db->transactionDepth() == 0 && sqlite3_get_autocommit(s.db->handle());
        if (own) {
            try {
                s.db->beginTrans();
            } catch (const TavError &e) {
                if (e.number() == 3260) throwTavError(3186, s.source); // locked while saving
                throw;
            }
        }
        try {
            if (own) {
                const QByteArray now = s.imageOf(rowid);
                if (now.isEmpty()) throwTavError(3167, s.source);
                if (now != m_editImage) {
                    s.db->rollback();
                    s.forgetRow(s.positionOf(rowid));
                    endEdit();
                    throwTavError(3197, s.source);
                }
            }
            if (!set.isEmpty()) {
                Statement &st =
                        s.writeStatement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(s.quotedTable, set));
                ResetOnExit guard{st};
                binds.push_back(Variant(static_cast<long long>(rowid)));
                st.bindAll(binds);
                const int changed = st.execute();
                if (changed == 0) throwTavError(3167, s.source);
                s.forgetRow(s.positionOf(rowid));
            }
            if (own) s.db->commitTrans();
        } catch (...) {
            if (own && s.db->transactionDepth() > 0) {
                try {
                    s.db->rollback();
                } catch (...) {}
            }
            throw;
        }
        m_lastModified = rowid;
        endEdit();
        return;
    }
    // The INSERT for this set of assigned fields, prepared once and kept.
    if (!s.insertStmt || s.insertMask != m_dirty) {
        QString names, marks;
        for (size_t i = 0; i < m_buffer.size(); ++i) {
            if (!m_dirty[i]) continue;
            names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + u'[' + s.cols[i].origin + u']';
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        }
        const QString sql =
                names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(s.quotedTable)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(s.quotedTable, names, marks);
        s.insertStmt = &s.writeStatement(sql);
        s.insertMask = m_dirty;
    }
    Statement &st = *s.insertStmt;
    {
        ResetOnExit guard{st};
        int k = 0;
        for (size_t i = 0; i < m_buffer.size(); ++i)
            if (m_dirty[i]) st.bind(++k, m_buffer[i]);
        st.execute();
    }
    const std::int64_t rowid = s.db->lastInsertRowId();
    // The current row stays where it was; appending shifts no position.
    const bool inStep = m_version == s.version;
    s.appendKey(rowid);
    ++s.added;
    if (inStep) {
        m_version = s.version;
        if (m_atEnd) m_pos = s.size();
    }
    m_lastModified = rowid;
    endEdit();
}

void Recordset::deleteRecord()
{
    requireUpdatable();
    if (m_editMode != EditMode::None) endEdit();
    requireCurrent();
    Shared &s = *m_s;
    const std::int64_t p = currentIndex();
    const std::int64_t rowid = s.keys[size_t(p)];
    Statement &st = s.writeStatement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(s.quotedTable));
    int changed = 0;
    {
        ResetOnExit guard{st};
        st.bind(1, Variant(static_cast<long long>(rowid)));
        changed = st.execute();
    }
    s.clearPages();
    s.removeKeyAt(p);
    m_version = s.version;
    m_pos = p;
    m_rowid = rowid;
    m_atEnd = false;
    m_onDeleted = true;
    if (changed == 0) throwTavError(3167, s.source);
}
