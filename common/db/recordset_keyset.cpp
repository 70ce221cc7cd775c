// The recordset's keyset, read in chunks along its order, and its row cache
// (recordset_internal.h describes both).

#include "db/recordset_internal.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/sql_names.h"

#include <algorithm>
#include <cstring>
#include <tuple>

using namespace recordset_internal;

namespace recordset_internal {

// ---- values and keys

void RawValue::set(sqlite3_value *v)
{
    type = sqlite3_value_type(v);
    switch (type) {
    case SQLITE_INTEGER:
        i = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        d = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT:
        bytes.assign(reinterpret_cast<const char *>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v)));
        break;
    case SQLITE_BLOB: {
        const int n = sqlite3_value_bytes(v);
        const void *b = sqlite3_value_blob(v);
        bytes.assign(b ? static_cast<const char *>(b) : "", size_t(n));
        break;
    }
    default:
        break;
    }
}

void RawValue::bind(sqlite3_stmt *st, int index) const
{
    switch (type) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(st, index, i);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(st, index, d);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(st, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(st, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_null(st, index);
        break;
    }
}

namespace {

void putU64(std::string &out, std::uint64_t v)
{
    char b[8];
    for (int i = 7; i >= 0; --i, v >>= 8) b[i] = char(v & 0xff);
    out.append(b, 8);
}

void putInt64(std::string &out, std::int64_t v) { putU64(out, std::uint64_t(v) ^ (std::uint64_t(1) << 63)); }

void putDouble(std::string &out, double d)
{
    if (d == 0) d = 0; // -0.0 equals 0.0
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    u = (u >> 63) ? ~u : (u | (std::uint64_t(1) << 63));
    putU64(out, u);
}

// Text or blob bytes: a 0 byte escaped as 0 0xff, ended by 0 0 (shorter sorts first).
void putBytes(std::string &out, const char *p, size_t n, Collation c)
{
    if (c == Collation::RTrim)
        while (n > 0 && p[n - 1] == ' ') --n;
    const size_t start = out.size();
    out.resize(start + 2 * n + 2); // room for every byte escaped
    char *o = out.data() + start;
    for (size_t i = 0; i < n; ++i) {
        char ch = p[i];
        if (c == Collation::NoCase && ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
        *o++ = ch;
        if (ch == 0) *o++ = char(0xff);
    }
    *o++ = 0;
    *o++ = 0;
    out.resize(size_t(o - out.data()));
}

} // namespace

namespace {

// SQLite's order: Null, then numbers (integers and reals compared exactly), then
// text under the collation, then blobs.
void encodeKeyParts(int type, std::int64_t i, double d, const char *bytes, size_t n, Collation collation,
                    bool descending, std::string &out)
{
    const size_t start = out.size();
    switch (type) {
    case SQLITE_NULL:
        out += char(0x05);
        break;
    case SQLITE_INTEGER: {
        const double near = double(i);
        // The double nearest, then the whole number's distance from it: exact
        // against a real that equals that double.
        out += char(0x10);
        putDouble(out, near);
        putInt64(out, std::int64_t(__int128(i) - __int128(near)));
        break;
    }
    case SQLITE_FLOAT:
        out += char(0x10);
        putDouble(out, d);
        putInt64(out, 0);
        break;
    case SQLITE_TEXT:
        out += char(0x20);
        putBytes(out, bytes, n, collation);
        break;
    default:
        out += char(0x30);
        putBytes(out, bytes ? bytes : "", n, Collation::Binary);
        break;
    }
    if (descending)
        for (size_t k = start; k < out.size(); ++k) out[k] = char(~out[k]);
}

} // namespace

void encodeKeyValue(sqlite3_value *v, Collation collation, bool descending, std::string &out)
{
    const int type = sqlite3_value_type(v);
    switch (type) {
    case SQLITE_INTEGER:
        return encodeKeyParts(type, sqlite3_value_int64(v), 0, nullptr, 0, collation, descending, out);
    case SQLITE_FLOAT:
        return encodeKeyParts(type, 0, sqlite3_value_double(v), nullptr, 0, collation, descending, out);
    case SQLITE_TEXT:
        return encodeKeyParts(type, 0, 0, reinterpret_cast<const char *>(sqlite3_value_text(v)),
                              size_t(sqlite3_value_bytes(v)), collation, descending, out);
    case SQLITE_NULL:
        return encodeKeyParts(type, 0, 0, nullptr, 0, collation, descending, out);
    default:
        return encodeKeyParts(type, 0, 0, static_cast<const char *>(sqlite3_value_blob(v)),
                              size_t(sqlite3_value_bytes(v)), collation, descending, out);
    }
}

void encodeKeyValue(const RawValue &v, Collation collation, bool descending, std::string &out)
{
    encodeKeyParts(v.type, v.i, v.d, v.bytes.data(), v.bytes.size(), collation, descending, out);
}

void encodeRowid(std::int64_t rowid, bool descending, std::string &out)
{
    const size_t start = out.size();
    putInt64(out, rowid);
    if (descending)
        for (size_t i = start; i < out.size(); ++i) out[i] = char(~out[i]);
}

namespace {

// Spare entry blocks of the thread, up to 32 MB.
std::vector<std::unique_ptr<KeyEntry[]>> &spareBlocks()
{
    thread_local std::vector<std::unique_ptr<KeyEntry[]>> spare;
    return spare;
}
constexpr size_t kSpareBlocks = 2048;

} // namespace

EntryList::Block EntryList::newBlock()
{
    auto &spare = spareBlocks();
    if (spare.empty()) return Block(new KeyEntry[size_t(kBlock)]);
    Block b = std::move(spare.back());
    spare.pop_back();
    return b;
}

EntryList::~EntryList()
{
    auto &spare = spareBlocks();
    for (Block &b : m_blocks)
        if (spare.size() < kSpareBlocks) spare.push_back(std::move(b));
}

void EntryList::push_back(const KeyEntry &e)
{
    if (m_first + m_count == std::int64_t(m_blocks.size()) * kBlock) m_blocks.push_back(newBlock());
    ++m_count;
    (*this)[m_count - 1] = e;
}

void EntryList::push_front(const KeyEntry &e)
{
    if (m_first == 0) {
        m_blocks.insert(m_blocks.begin(), newBlock());
        m_first = kBlock;
    }
    --m_first;
    ++m_count;
    (*this)[0] = e;
}

void EntryList::insert(std::int64_t i, const KeyEntry &e)
{
    push_back(e);
    for (std::int64_t k = m_count - 1; k > i; --k) (*this)[k] = (*this)[k - 1];
    (*this)[i] = e;
}

void EntryList::erase(std::int64_t i)
{
    for (std::int64_t k = i; k + 1 < m_count; ++k) (*this)[k] = (*this)[k + 1];
    --m_count;
}

std::int64_t KeyArena::store(std::string_view key)
{
    const size_t n = std::min<size_t>(key.size(), 0xfffff);
    if (blocks.empty() || used + n > kBlock) {
        blocks.push_back(std::unique_ptr<char[]>(new char[std::max(kBlock, n)]));
        used = 0;
    }
    std::memcpy(blocks.back().get() + used, key.data(), n);
    const std::int64_t handle = (std::int64_t(blocks.size() - 1) << 40) | (std::int64_t(used) << 20) | std::int64_t(n);
    used += n;
    return handle;
}

std::int64_t KeyArena::take(KeyArena &&other)
{
    const std::int64_t shift = std::int64_t(blocks.size()) << 40;
    for (auto &b : other.blocks) blocks.push_back(std::move(b));
    used = other.blocks.empty() ? used : other.used;
    other.blocks.clear();
    return shift;
}

// ---- the row cache

Variant Page::value(int row, int col) const
{
    const Cell &c = cells[size_t(row) * size_t(columns) + size_t(col)];
    switch (c.kind) {
    case Cell::Null:
        return Variant::null();
    case Cell::Boolean:
        return Variant(c.data != 0);
    case Cell::Long:
        return Variant(static_cast<long long>(c.data));
    case Cell::Double: {
        double d;
        std::memcpy(&d, &c.data, sizeof d);
        return Variant(d);
    }
    case Cell::Currency:
        return Variant(::Currency::fromRaw(c.data));
    case Cell::Date:
        return Variant(vb::Date::fromSeconds(c.data));
    case Cell::Text:
        return Variant(QString::fromUtf8(arena.data() + c.data, c.length));
    case Cell::Other:
        break;
    }
    return others[size_t(c.data)];
}

} // namespace recordset_internal

namespace {

// Registers a cursor with the keyset for as long as it lives, so the keyset
// keeps it up to date.
struct TempCursor {
    Recordset::Shared &s;
    RecordsetCursor c;
    explicit TempCursor(Recordset::Shared &shared, const RecordsetCursor &from = {}) : s(shared), c(from)
    {
        s.cursors.push_back(&c);
    }
    ~TempCursor() { std::erase(s.cursors, &c); }
};

int compareBytes(std::string_view a, std::string_view b) { return a.compare(b) < 0 ? -1 : a == b ? 0 : 1; }

} // namespace

// ---------------------------------------------------------------- statements

void Recordset::Shared::bindSource(Statement &st) const
{
    for (size_t i = 0; i < params.size(); ++i) st.bind(int(i) + 1, params[i]);
}

Statement &Recordset::Shared::statement(const QString &sql, EngineContext context)
{
    if (context == EngineContext::Statement) return db->cached(sql);
    auto &slot = statements[sql];
    if (!slot) slot = std::make_unique<Statement>(*db, sql, context);
    return *slot;
}

void Recordset::Shared::bindRead(Statement &st, const Plan::Read &r, int conditionParams, std::int64_t rowid,
                                 const RawKey *start, const RawKey *stop, int limit) const
{
    sqlite3_stmt *h = st.handle();
    int next = p().paramCount + conditionParams + 1;
    if (r.rowidEquals) sqlite3_bind_int64(h, next++, rowid);
    if (r.rowidBound) sqlite3_bind_int64(h, next++, maxRowid);
    // The bounds as values: the low one is where the values start.
    const bool ascending = r.forward != p().descending;
    const RawKey *low = ascending ? start : stop;
    const RawKey *high = ascending ? stop : start;
    const KeyPart &k = r.part;
    for (int i = 0; i < k.shared; ++i) (*(k.sharedFromHigh ? high : low))[size_t(i)].bind(h, next++);
    if (k.low == 1 || k.low == 2) (*low)[size_t(k.shared)].bind(h, next++);
    if (k.high == 1 || k.high == 2) (*high)[size_t(k.shared)].bind(h, next++);
    if (!r.one && !r.count) sqlite3_bind_int(h, next, limit);
}

std::vector<KeyPart> Recordset::Shared::rangeParts(const RawKey *start, bool startInclusive, const RawKey *stop,
                                                   bool stopInclusive, bool forward) const
{
    // Built along the values, low to high; a read down the values (backward
    // in an ascending order, forward in a descending one) goes the other way.
    const bool ascending = forward != p().descending;
    const RawKey *low = ascending ? start : stop;
    const RawKey *high = ascending ? stop : start;
    const bool lowIn = ascending ? startInclusive : stopInclusive;
    const bool highIn = ascending ? stopInclusive : startInclusive;
    const auto &keys = p().keys;
    const auto collation = [&](size_t i) { return i < keys.size() ? keys[i].collation : Collation::Binary; };
    // A value that can be Null: a key column not declared NOT NULL (the rowid never is).
    const auto nullable = [&](size_t i) { return p().order == KeyOrder::Columns && i < keys.size() && !keys[i].required; };
    const auto isNull = [](const RawKey &key, size_t i) { return key[i].type == SQLITE_NULL; };
    // The values both bounds share (equal under the column's collation).
    size_t common = 0;
    if (low && high) {
        std::string a, b;
        while (common < std::min(low->size(), high->size())) {
            a.clear();
            b.clear();
            encodeKeyValue((*low)[common], collation(common), false, a);
            encodeKeyValue((*high)[common], collation(common), false, b);
            if (a != b) break;
            ++common;
        }
    }
    if (!low && !high) return {KeyPart{}}; // every key
    std::vector<KeyPart> parts;
    if (low && high && common == std::min(low->size(), high->size())) {
        // One key both ways: its own rows, when both bounds take them.
        if (lowIn && highIn) parts.push_back({int(common), 0, 0, false});
        return parts;
    }
    // Past the low bound's value i: above it, or above its Null (the values
    // that are not Null); its own rows too when that is the last value and
    // the bound is inclusive.
    const auto lowTerm = [&](size_t i) {
        const bool last = i + 1 == low->size();
        if (isNull(*low, i)) return last && lowIn ? 0 : 3;
        return last && lowIn ? 2 : 1;
    };
    if (low)
        for (size_t i = low->size(); i-- > (high ? common + 1 : 0);) parts.push_back({int(i), lowTerm(i), 0, false});
    if (low && high) {
        // Between the two on the first value they differ in (a Null high
        // value there would be below the low one: nothing between).
        if (isNull(*high, common)) return {};
        const bool last = common + 1 == high->size();
        parts.push_back({int(common), lowTerm(common), last && highIn ? 2 : 1, false});
    }
    if (high)
        for (size_t i = low ? common + 1 : 0; i < high->size(); ++i) {
            // Below the high bound's value i: the Nulls first, then the lower
            // values; nothing is below a Null but, inclusive, the Nulls.
            const bool last = i + 1 == high->size();
            if (isNull(*high, i)) {
                if (last && highIn) parts.push_back({int(i), 0, 3, true});
                continue;
            }
            if (nullable(i)) parts.push_back({int(i), 0, 3, true});
            parts.push_back({int(i), 0, last && highIn ? 2 : 1, true});
        }
    if (!ascending) std::reverse(parts.begin(), parts.end());
    return parts;
}

// ---------------------------------------------------------------- opening

Recordset::Shared::~Shared() { releaseParked(); }

void Recordset::Shared::releaseParked()
{
    if (const auto database = parked.database.lock();
        database && parked.st && database->takeParkedRead(*parked.st, parked.ticket))
        parked.st->reset();
    parked = {};
}

void Recordset::Shared::clear()
{
    releaseParked();
    segments.clear();
    added.clear();
    pageSlots.clear();
    generations.clear();
    lru.clear();
    freeSlots.clear();
    ordinalOf.clear();
    landed = {};
    ++keysetChanges;
    maxReached = -1;
    countedRows = 0;
    populated = false;
    empty = false;
    hasHigh = false;
    highRaw.clear();
    chunk = kFirstChunk;
    ++stamp;
}

void Recordset::Shared::open()
{
    clear();
    pinned = p().materialised;
    if (p().materialised) return copyRows();
    if (p().order == KeyOrder::Ordinal) return readOrdinalKeyset();
    const Plan &pl = p();
    // A table recordset is most often opened to seek or to read its first
    // row: its first chunk is a few rows (the chunks still double as it walks).
    if (pl.type == RecordsetType::Table) chunk = kFirstTableChunk;
    // The highest rowid, and below the highest key, read in one snapshot: the
    // first statement stays on its row (holding the read) until both are read.
    Statement &top = statement(QStringLiteral("SELECT max(rowid) FROM %1").arg(pl.quotedTable));
    ResetOnExit topGuard{top};
    if (!top.step() || sqlite3_column_type(top.handle(), 0) == SQLITE_NULL) {
        empty = true;
        return;
    }
    maxRowid = sqlite3_column_int64(top.handle(), 0);
    if (pl.order != KeyOrder::Columns) return;
    // The highest key then present: the last row of the order.
    Plan::Read last;
    last.forward = false;
    last.one = true;
    Statement &st = statement(pl.readSql(last));
    ResetOnExit guard{st};
    bindSource(st);
    bindRead(st, last, 0, 0, nullptr, nullptr, 1);
    if (!st.step()) {
        empty = true;
        return;
    }
    readKey(st.handle(), 0, highKey, &highRaw);
    hasHigh = true;
}

void Recordset::Shared::readOrdinalKeyset()
{
    auto seg = std::make_unique<Segment>();
    seg->atStart = seg->atEnd = true;

    const Plan &pl = p();
    // A keyset that was a page or less last time, with columns known to be
    // read: the first page's rows come with the keys (as fetchAround would
    // read them next, from the first row on).
    const bool withRows = pl.keysetKeyEnd > 0 && !wantedList.empty() && pl.lastKeysetRows >= 0 &&
                          pl.lastKeysetRows <= kPageRows;
    Statement &st = statement(withRows ? pl.keysetWith(wantedColumns) : pl.keysetSql);
    ResetOnExit guard{st};
    if (!params.empty()) st.bindAll(params);
    sqlite3_stmt *h = st.handle();
    std::shared_ptr<Page> page;
    if (withRows) page = newPage(size_t(kPageRows));
    std::int64_t n = 0;
    while (st.step()) {
        const std::int64_t rowid = sqlite3_column_int64(h, 0);
        seg->entries.push_back({rowid});
        if (page && n < kPageRows) {
            page->rowids.push_back(rowid);
            page->present.push_back(0);
            readRow(*page, size_t(n), h, 1, true);
        }
        ++n;
    }
    pl.lastKeysetRows = n;
    empty = n == 0;
    segments.push_back(std::move(seg));
    if (page && !page->rowids.empty()) {
        const std::uint32_t slot = keepPage(page);
        for (std::int64_t i = 0; i < std::int64_t(page->rowids.size()); ++i) {
            KeyEntry &e = segments.back()->at(i);
            e.slot = slot;
            e.generation = generations[slot];
            e.row = std::uint16_t(i);
        }
    }
}

void Recordset::Shared::copyRows()
{
    auto seg = std::make_unique<Segment>();
    seg->atStart = seg->atEnd = true;
    wantAll();
    Statement st(*db, p().copySql);
    st.bindAll(params);
    std::shared_ptr<Page> page;
    std::vector<std::int64_t> pageEntries;
    auto flush = [&] {
        if (!page) return;
        const std::uint32_t slot = keepPage(page);
        for (size_t r = 0; r < pageEntries.size(); ++r) {
            KeyEntry &e = seg->entries[size_t(pageEntries[r])];
            e.slot = slot;
            e.generation = generations[slot];
            e.row = std::uint16_t(r);
        }
        page.reset();
        pageEntries.clear();
    };
    std::int64_t n = 0;
    while (st.step()) {
        if (!page) page = newPage(size_t(kPageRows));
        const size_t r = page->rowids.size();
        page->rowids.push_back(n + 1);
        page->present.push_back(0);
        readRow(*page, r, st.handle(), 0);
        pageEntries.push_back(std::int64_t(seg->entries.size()));
        seg->entries.push_back({n + 1});
        ++n;
        if (page->rowids.size() == size_t(kPageRows)) flush();
    }
    flush();
    empty = n == 0;
    segments.push_back(std::move(seg));
}

// ---------------------------------------------------------------- keys and segments

void Recordset::Shared::readKey(sqlite3_stmt *st, int first, SortKey &key, RawKey *raw) const
{
    const Plan &pl = p();
    const std::int64_t rowid = sqlite3_column_int64(st, first + pl.keyColumns() - 1);
    if (pl.order == KeyOrder::Columns) {
        key.bytes.clear();
        encodeKey(st, key.bytes, first);
    } else {
        key.n = pl.descending ? ~rowid : rowid;
    }
    if (raw) {
        // The compared values: the key columns, then the rowid when it is part of the key.
        const int a = pl.keyArity();
        raw->resize(size_t(a));
        for (int i = 0; i < a; ++i) (*raw)[size_t(i)].set(sqlite3_column_value(st, first + i));
    }
}

void Recordset::Shared::encodeKey(sqlite3_stmt *st, std::string &out, int first) const
{
    const Plan &pl = p();
    const int a = pl.keyColumns();
    for (int i = 0; i < a - 1; ++i)
        encodeKeyValue(sqlite3_column_value(st, first + i), pl.keys[size_t(i)].collation, pl.descending, out);
    encodeRowid(sqlite3_column_int64(st, first + a - 1), pl.descending, out);
}

Recordset::Shared::KeyLookup::~KeyLookup()
{
    if (st) {
        try {
            st->reset();
        } catch (...) {}
    }
}

Statement &Recordset::Shared::keyByRowid()
{
    const Plan &pl = p();
    QString keys;
    for (const KeyColumn &k : pl.keys) keys += sqlName(k.origin) + QStringLiteral(", ");
    keys += QStringLiteral("rowid");
    return statement(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(keys, pl.quotedTable));
}

sqlite3_stmt *Recordset::Shared::keyRow(KeyLookup &lookup, std::int64_t rowid, sqlite3_stmt *read)
{
    const Plan &pl = p();
    if (pl.order != KeyOrder::Columns) return read; // the rowid is the key
    if (lookup.on && lookup.rowid == rowid) return lookup.st->handle();
    if (!lookup.st) lookup.st = &keyByRowid();
    Statement &st = *lookup.st;
    st.reset();
    sqlite3_bind_int64(st.handle(), 1, rowid);
    lookup.rowid = rowid;
    // The chunk being read holds the snapshot the row was read in: it is there.
    lookup.on = st.step();
    if (!lookup.on) throwTavError(3167, source);
    return st.handle();
}

namespace {

int compareKeys(KeyOrder order, const SortKey &a, const SortKey &b)
{
    if (order == KeyOrder::Columns) return compareBytes(a.bytes, b.bytes);
    return a.n < b.n ? -1 : a.n == b.n ? 0 : 1;
}

} // namespace

std::int64_t Recordset::Shared::locate(const Segment &s, const SortKey &key, std::int64_t rowid, bool *exact) const
{
    *exact = false;
    if (p().order != KeyOrder::Columns) {
        std::int64_t lo = 0, hi = s.size();
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (sortKey(s.at(mid).rowid) < key.n)
                lo = mid + 1;
            else
                hi = mid;
        }
        *exact = lo < s.size() && s.at(lo).rowid == rowid;
        return lo;
    }
    // The last sample at or before the key, then the rows up to the next one.
    auto after = std::upper_bound(s.samples.begin(), s.samples.end(), std::string_view(key.bytes),
                                  [&](std::string_view k, const Segment::Sample &m) { return k < s.arena.at(m.key); });
    const std::int64_t from = after == s.samples.begin() ? 0 : std::prev(after)->place - s.base;
    const std::int64_t to = after == s.samples.end() ? s.size() : after->place - s.base;
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i < std::min(to, s.size()); ++i)
        if (s.at(i).rowid == rowid) {
            *exact = true;
            return i;
        }
    return std::clamp<std::int64_t>(to, 0, s.size()); // not there: it goes before the next sample
}

// Keeps the key of the row at index (read from the statement's key columns) as a sample.
void Recordset::Shared::sample(Segment &s, std::int64_t index, sqlite3_stmt *st, bool front)
{
    scratch.clear();
    encodeKey(st, scratch);
    const Segment::Sample m{s.base + index, s.arena.store(scratch)};
    if (front)
        s.samples.push_front(m);
    else
        s.samples.push_back(m);
}

// The segment whose range holds key (inside), or the index a new segment for
// it takes (not inside).
int Recordset::Shared::segmentFor(const SortKey &key, bool *inside)
{
    const KeyOrder order = p().order;
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment &s = *segments[i];
        const bool hasFirst = s.atStart || s.size() > 0 || !s.firstRaw.empty();
        if (!s.atStart && hasFirst && compareKeys(order, key, s.firstKey) < 0) {
            *inside = false;
            return int(i);
        }
        const bool hasLast = s.size() > 0 || !s.lastRaw.empty();
        if (s.atEnd || (hasLast && compareKeys(order, key, s.lastKey) <= 0)) {
            *inside = true;
            return int(i);
        }
    }
    *inside = false;
    return int(segments.size());
}

void Recordset::Shared::shiftCursors(int seg, std::int64_t from, std::int64_t delta)
{
    for (RecordsetCursor *c : cursors)
        if (c->segment == seg && c->index >= from &&
            (c->state == RecordsetCursor::OnRow || c->state == RecordsetCursor::OnDeleted))
            c->index += delta;
}

int Recordset::Shared::insertSegment(int at)
{
    segments.insert(segments.begin() + at, std::make_unique<Segment>());
    for (RecordsetCursor *c : cursors)
        if (c->segment >= at) ++c->segment;
    return at;
}

Recordset::Shared::Segment &Recordset::Shared::head()
{
    if (segments.empty() || !segments.front()->atStart) {
        insertSegment(0);
        segments.front()->atStart = true;
        if (empty) segments.front()->atEnd = true;
    }
    return *segments.front();
}

// Joins segment seg+1 to seg.
void Recordset::Shared::merge(int seg)
{
    Segment &a = *segments[size_t(seg)];
    Segment &b = *segments[size_t(seg) + 1];
    const std::int64_t aSize = a.size();
    const std::int64_t shift = a.arena.take(std::move(b.arena));
    for (const Segment::Sample &m : b.samples)
        a.samples.push_back({a.base + aSize + (m.place - b.base), m.key + shift});
    for (std::int64_t i = 0; i < b.size(); ++i) a.entries.push_back(b.at(i));
    if (b.size() > 0 || !b.lastRaw.empty()) {
        a.lastKey = std::move(b.lastKey);
        a.lastRaw = std::move(b.lastRaw);
    }
    a.atEnd = b.atEnd;
    if (!a.atStart && a.offset < 0 && b.offset >= 0) a.offset = b.offset - aSize;
    for (RecordsetCursor *c : cursors) {
        if (c->segment == seg + 1) {
            c->segment = seg;
            c->index += aSize;
        } else if (c->segment > seg + 1) {
            --c->segment;
        }
    }
    segments.erase(segments.begin() + seg + 1);
}

// Drops islands no cursor is on, beyond the few kept.
int Recordset::Shared::dropIslands(int keep)
{
    for (int i = int(segments.size()) - 1; i >= 0 && segments.size() > kIslands + 1; --i) {
        if (i == keep || segments[size_t(i)]->atStart) continue;
        const bool used = std::any_of(cursors.begin(), cursors.end(), [&](const RecordsetCursor *c) {
            return c->segment == i && c->state != RecordsetCursor::BeforeFirst &&
                   c->state != RecordsetCursor::AfterLast && c->state != RecordsetCursor::First;
        });
        if (used) continue;
        segments.erase(segments.begin() + i);
        for (RecordsetCursor *c : cursors)
            if (c->segment > i) --c->segment;
        if (keep > i) --keep;
    }
    return keep;
}

void Recordset::Shared::insertEntry(int seg, std::int64_t index, const KeyEntry &e, const SortKey &key)
{
    Segment &s = *segments[size_t(seg)];
    if (p().order == KeyOrder::Columns) {
        auto at = std::find_if(s.samples.begin(), s.samples.end(),
                               [&](const Segment::Sample &m) { return m.place >= s.base + index; });
        for (auto it = at; it != s.samples.end(); ++it) ++it->place;
        s.samples.insert(at, {s.base + index, s.arena.store(key.bytes)});
    }
    s.entries.insert(index, e);
    ++keysetChanges;
    shiftCursors(seg, index, 1);
    ++stamp;
}

// Reads up to limit rows after the segment's last row; the rows join it (and it
// joins the next segment when the reading meets it). Returns the rows read.
int Recordset::Shared::extendForward(int seg, int limit, bool withRows)
{
    Segment *s = segments[size_t(seg)].get();
    if (s->atEnd) return 0;
    const Plan &pl = p();
    const bool hasNext = size_t(seg) + 1 < segments.size();
    const Segment *next = hasNext ? segments[size_t(seg) + 1].get() : nullptr;
    const bool nextHasFirst = next && (next->size() > 0 || !next->firstRaw.empty());
    Plan::Read read;
    read.rows = withRows;
    if (withRows) read.columns = wantedColumns;
    read.rowidBound = pl.order == KeyOrder::Rowid; // along other keys the reader skips later rows itself
    // Along index columns the chunk reads the rowid alone: the key of the few
    // rows whose key is kept is read by rowid (decoding every row's key
    // columns costs more than those lookups).
    read.keyValues = false;
    KeyLookup lookup;
    const int rowCol = 1; // the row's columns follow the rowid

    const bool checkAdded = addedWithinKeyset();
    std::shared_ptr<Page> page;
    std::vector<size_t> pageEntries; // positions in s->entries
    auto flush = [&] {
        if (!page) return;
        const std::uint32_t slot = keepPage(page);
        for (size_t r = 0; r < pageEntries.size(); ++r) {
            KeyEntry &e = s->entries[pageEntries[r]];
            e.slot = slot;
            e.generation = generations[slot];
            e.row = std::uint16_t(r);
        }
        page.reset();
        pageEntries.clear();
    };
    // From the last key read, up to the next segment; the last one stops at
    // the end of the rows present at open (the highest rowid bounds them).
    // Along index columns the rows after the start key are read group by
    // group: first those sharing all its values but the last, then those
    // sharing one fewer, and so on, up to the next segment's first key the
    // same way (see KeyPart).
    std::vector<KeyPart> parts;
    size_t firstPart = 0;
    RawKey startKey;
    // The read parked at the end of the last chunk of this segment goes on
    // where it stopped (the rows after it, unread, are this chunk's), while
    // nothing ran on the connection since and the keyset is as it was left.
    Statement *resumed = nullptr;
    if (parked.st && parked.segment == s && parked.next == next && parked.keysetChanges == keysetChanges &&
        parked.withRows == withRows && (!withRows || parked.columns == wantedColumns) && !s->lastRaw.empty() &&
        db->takeParkedRead(*parked.st, parked.ticket)) {
        resumed = parked.st;
        parts = std::move(parked.parts);
        firstPart = parked.part;
        startKey = std::move(parked.start);
        parked = {};
    } else {
        releaseParked();
        startKey = s->lastRaw;
        parts = rangeParts(startKey.empty() ? nullptr : &startKey, false, nextHasFirst ? &next->firstRaw : nullptr,
                           false, true);
    }
    // The read runs without a limit and is stepped chunk by chunk, so that a
    // walk goes on with it. The first chunk's read has no start key: going on
    // with it, SQLite tests no bound on any row.
    int rows = 0;
    SortKey key;
    for (size_t i = firstPart; i < parts.size() && rows < limit; ++i) {
        read.part = parts[i];
        Statement &st = resumed ? *resumed : statement(pl.readSql(read));
        ResetOnExit guard{st};
        if (!resumed) {
            bindSource(st);
            bindRead(st, read, 0, 0, &startKey, nextHasFirst ? &next->firstRaw : nullptr, -1);
        }
        resumed = nullptr;
        sqlite3_stmt *h = st.handle();
        while (rows < limit && st.step()) {
            ++rows;
            const std::int64_t rowid = sqlite3_column_int64(h, 0);
            // The bound of the next chunk: the last row of a full one (a shorter
            // one ends the segment or meets the next).
            if (rows == limit) readKey(keyRow(lookup, rowid, h), 0, key, &s->lastRaw);
            if (outsideKeyset(rowid, checkAdded)) continue;
            const KeyEntry e{rowid};
            if (s->size() == 0 && s->firstRaw.empty() && !s->atStart)
                readKey(keyRow(lookup, rowid, h), 0, s->firstKey, &s->firstRaw);
            if (withRows) {
                appendRow(page, rowid, h, rowCol);
                pageEntries.push_back(s->entries.size());
            }
            s->entries.push_back(e);
            if (pl.order == KeyOrder::Columns && (s->base + s->size() - 1) % kSample == 0)
                sample(*s, s->size() - 1, keyRow(lookup, rowid, h), false);
            if (page && page->rowids.size() == size_t(kPageRows)) flush();
        }
        if (rows == limit) {
            guard.keep = true;
            parked = {.st = &st,
                      .ticket = db->parkRead(st),
                      .database = db->weak_from_this(),
                      .segment = s,
                      .next = next,
                      .keysetChanges = keysetChanges,
                      .withRows = withRows,
                      .columns = withRows ? wantedColumns : QString(),
                      .parts = std::move(parts),
                      .part = i,
                      .start = std::move(startKey)};
        }
    }
    flush();
    if (rows == limit)
        s->lastKey = std::move(key);
    else if (pl.order != KeyOrder::Columns && s->size() > 0)
        s->lastKey.n = sortKey(s->at(s->size() - 1).rowid);
    if (rows < limit) {
        if (hasNext)
            merge(seg);
        else
            s->atEnd = true;
    }
    return rows;
}

bool Recordset::Shared::addedWithinKeyset() const
{
    return std::any_of(added.begin(), added.end(), [&](auto &e) { return e.rowid <= maxRowid; });
}

bool Recordset::Shared::outsideKeyset(std::int64_t rowid, bool checkAdded) const
{
    return rowid > maxRowid ||
           (checkAdded && std::any_of(added.begin(), added.end(), [&](auto &e) { return e.rowid == rowid; }));
}

// Reads up to limit rows before the segment's first row (from the end of the
// order when it has none); the rows join it at its front.
int Recordset::Shared::extendBackward(int seg, int limit, bool withRows)
{
    Segment *s = segments[size_t(seg)].get();
    if (s->atStart) return 0;
    const Plan &pl = p();
    Segment *prev = seg > 0 ? segments[size_t(seg) - 1].get() : nullptr;
    const bool hasFirst = s->size() > 0 || !s->firstRaw.empty();
    Plan::Read read;
    read.rows = withRows;
    if (withRows) read.columns = wantedColumns;
    read.rowidBound = pl.order == KeyOrder::Rowid;
    read.keyValues = false; // the rowid alone, as extendForward reads
    KeyLookup lookup;
    const int rowCol = 1;
    read.forward = false;
    // Back from the first key (from the highest key at open, with it, when
    // there is none) to the segment before, group by group (see extendForward).
    const RawKey startKey = hasFirst ? s->firstRaw : (hasHigh ? highRaw : RawKey());
    const RawKey *stopKey = prev && !prev->lastRaw.empty() ? &prev->lastRaw : nullptr;
    const std::vector<KeyPart> parts =
            rangeParts(startKey.empty() ? nullptr : &startKey, !hasFirst, stopKey, false, false);

    const bool checkAdded = addedWithinKeyset();
    std::shared_ptr<Page> page;
    std::vector<int> pageEntries; // the rows prepended before each, in this reading
    int kept = 0;
    auto flush = [&] {
        if (!page) return;
        const std::uint32_t slot = keepPage(page);
        for (size_t r = 0; r < pageEntries.size(); ++r) {
            KeyEntry &e = s->entries[size_t(kept - 1 - pageEntries[r])];
            e.slot = slot;
            e.generation = generations[slot];
            e.row = std::uint16_t(r);
        }
        page.reset();
        pageEntries.clear();
    };
    SortKey key;
    int rows = 0;
    for (const KeyPart &part : parts) {
        if (rows == limit) break;
        read.part = part;
        Statement &st = statement(pl.readSql(read));
        ResetOnExit guard{st};
        bindSource(st);
        bindRead(st, read, 0, 0, &startKey, stopKey, limit - rows);
        sqlite3_stmt *h = st.handle();
        while (st.step()) {
            ++rows;
            const std::int64_t rowid = sqlite3_column_int64(h, 0);
            if (rows == limit) readKey(keyRow(lookup, rowid, h), 0, key, &s->firstRaw);
            if (outsideKeyset(rowid, checkAdded)) continue;
            const KeyEntry e{rowid};
            if (s->size() == 0 && s->lastRaw.empty()) readKey(keyRow(lookup, rowid, h), 0, s->lastKey, &s->lastRaw);
            if (withRows) {
                appendRow(page, rowid, h, rowCol);
                pageEntries.push_back(kept);
            }
            s->entries.push_front(e);
            --s->base;
            if (pl.order == KeyOrder::Columns && s->base % kSample == 0) sample(*s, 0, keyRow(lookup, rowid, h), true);
            ++kept;
            if (page && page->rowids.size() == size_t(kPageRows)) flush();
        }
    }
    flush();
    if (rows == limit)
        s->firstKey = std::move(key);
    else if (pl.order != KeyOrder::Columns && s->size() > 0)
        s->firstKey.n = sortKey(s->at(0).rowid);
    shiftCursors(seg, 0, kept);
    if (s->offset >= 0) s->offset = std::max<std::int64_t>(0, s->offset - kept);
    if (rows < limit) {
        if (prev)
            merge(seg - 1);
        else
            s->atStart = true;
    }
    return rows;
}

// ---------------------------------------------------------------- moving

bool Recordset::Shared::first(RecordsetCursor &c)
{
    if (empty && added.empty()) return false;
    if (!empty) {
        head();
        while (segments.front()->size() == 0 && !segments.front()->atEnd) {
            extendForward(0, chunk, !wantedList.empty());
            chunk = std::min(chunk * 2, kChunkRows);
        }
        if (segments.front()->size() > 0) {
            c = {RecordsetCursor::OnRow, 0, 0, segments.front()->at(0).rowid};
            return true;
        }
    }
    if (added.empty()) return false;
    c = {RecordsetCursor::OnRow, -1, 0, added.front().rowid};
    return true;
}

bool Recordset::Shared::next(RecordsetCursor &c)
{
    if (c.state == RecordsetCursor::OnDeleted) --c.index; // the next row sits where the deleted one was
    if (c.segment < 0) {
        if (c.index + 1 < std::int64_t(added.size())) {
            ++c.index;
            c.state = RecordsetCursor::OnRow;
            c.rowid = added[size_t(c.index)].rowid;
            return true;
        }
        if (c.state == RecordsetCursor::OnDeleted) ++c.index;
        return false;
    }
    for (;;) {
        Segment &s = *segments[size_t(c.segment)];
        if (c.index + 1 < s.size()) {
            ++c.index;
            c.state = RecordsetCursor::OnRow;
            c.rowid = s.at(c.index).rowid;
            return true;
        }
        if (s.atEnd) break;
        extendForward(c.segment, chunk, !wantedList.empty());
        chunk = std::min(chunk * 2, kChunkRows);
    }
    if (!added.empty()) {
        c = {RecordsetCursor::OnRow, -1, 0, added.front().rowid};
        return true;
    }
    if (c.state == RecordsetCursor::OnDeleted) ++c.index;
    return false;
}

bool Recordset::Shared::previous(RecordsetCursor &c)
{
    if (c.segment < 0) {
        if (c.index > 0) {
            --c.index;
            c.state = RecordsetCursor::OnRow;
            c.rowid = added[size_t(c.index)].rowid;
            return true;
        }
        // Before the added rows: the last of the ordered ones.
        if (empty) return false;
        TempCursor t(*this);
        if (!last(t.c) || t.c.segment < 0) return false;
        c = t.c;
        return true;
    }
    const std::int64_t wanted = c.index - 1;
    std::int64_t target = wanted;
    for (;;) {
        Segment &s = *segments[size_t(c.segment)];
        target = c.index - 1;
        if (target >= 0 && target < s.size()) {
            c.index = target;
            c.state = RecordsetCursor::OnRow;
            c.rowid = s.at(c.index).rowid;
            return true;
        }
        if (s.atStart) return false;
        extendBackward(c.segment, kPageRows, !wantedList.empty());
    }
}

// The last ordered row: a segment at the end, read from the end when there is none.
bool Recordset::Shared::last(RecordsetCursor &c)
{
    if (!added.empty()) {
        c = {RecordsetCursor::OnRow, -1, std::int64_t(added.size()) - 1, added.back().rowid};
        return true;
    }
    if (empty) return false;
    if (segments.empty() || !segments.back()->atEnd) {
        const int at = insertSegment(int(segments.size()));
        segments[size_t(at)]->atEnd = true;
    }
    for (;;) {
        const int seg = int(segments.size()) - 1;
        Segment &s = *segments[size_t(seg)];
        if (s.size() > 0) {
            c = {RecordsetCursor::OnRow, seg, s.size() - 1, s.at(s.size() - 1).rowid};
            return true;
        }
        if (s.atStart) return false;
        extendBackward(seg, kPageRows, !wantedList.empty());
    }
}

std::int64_t Recordset::Shared::placeOf(int seg)
{
    Segment &s = *segments[size_t(seg)];
    if (s.place() >= 0) return s.place();
    // Rows added through the recordset with a rowid of the keyset would be
    // counted among the ordered rows.
    if (s.firstRaw.empty() || addedWithinKeyset()) return -1;
    // A count costs about what its rows cost again for the next island; once
    // the rows counted are twice those of the set's part placed so far, the
    // keys are read instead (once: every place up to there is then known).
    std::int64_t placed = 0;
    for (const auto &known : segments)
        if (known->place() >= 0) placed = std::max(placed, known->place() + known->size());
    if (countedRows > 0 && countedRows >= 2 * placed) return -1;
    // The rows between the nearest segment before it whose place is known
    // (the head at least, when there is one) and its first row, counted.
    int prev = seg - 1;
    while (prev >= 0 && segments[size_t(prev)]->place() < 0) --prev;
    std::int64_t base = 0;
    const RawKey *after = nullptr;
    if (prev >= 0) {
        const Segment &b = *segments[size_t(prev)];
        if (!b.lastRaw.empty()) {
            base = b.place() + b.size();
            after = &b.lastRaw;
        } else if (b.size() > 0 || !b.atStart) {
            return -1;
        }
    }
    // One count(*) per part of the range (see KeyPart): of the rows after
    // that key (none: from the start) and before the island.
    std::int64_t n = 0;
    for (const KeyPart &part : rangeParts(after, false, &s.firstRaw, false, true)) {
        Plan::Read read;
        read.count = true;
        read.part = part;
        Statement &st = statement(p().readSql(read));
        ResetOnExit guard{st};
        bindSource(st);
        bindRead(st, read, 0, 0, after, &s.firstRaw, 0);
        if (!st.step()) return -1;
        n += sqlite3_column_int64(st.handle(), 0);
    }
    countedRows += n;
    s.offset = base + n;
    return s.offset;
}

std::int64_t Recordset::Shared::position(RecordsetCursor &c)
{
    if (c.segment < 0) return count() - std::int64_t(added.size()) + c.index;
    // An island far into the set is placed by counting the rows before it,
    // not by reading their keys.
    const std::int64_t at = placeOf(c.segment);
    if (at >= 0) return at + c.index;
    TempCursor t(*this, c);
    while (!(t.c.segment == 0 && segments.front()->atStart)) {
        head();
        extendForward(0, kKeyChunk, false);
    }
    c = t.c;
    return c.index;
}

bool Recordset::Shared::toPosition(std::int64_t p, RecordsetCursor &c)
{
    if (p < 0) return false;
    if (!empty) {
        head();
        // The segment holding the position, else the nearest one whose place
        // is known (the head, or an island placed by a count) read toward it.
        for (bool beyond = false; !beyond;) {
            int nearest = -1;
            bool forward = true;
            std::int64_t distance = 0;
            for (int i = 0; i < int(segments.size()); ++i) {
                const Segment &s = *segments[size_t(i)];
                const std::int64_t at = s.place();
                if (at < 0) continue;
                if (p >= at && p < at + s.size()) {
                    c = {RecordsetCursor::OnRow, i, p - at, s.at(p - at).rowid};
                    return true;
                }
                if (p >= at + s.size() && s.atEnd) { // past the ordered rows: an added one
                    p -= at + s.size();
                    beyond = true;
                    break;
                }
                const bool ahead = p >= at + s.size();
                const std::int64_t d = ahead ? p - (at + s.size()) + 1 : at - p;
                if (nearest < 0 || d < distance) {
                    nearest = i;
                    forward = ahead;
                    distance = d;
                }
            }
            if (beyond) break;
            const int limit = int(std::clamp<std::int64_t>(distance, 1000, kKeyChunk));
            if (forward)
                extendForward(nearest, limit, false);
            else
                extendBackward(nearest, limit, false);
        }
    }
    if (p < std::int64_t(added.size())) {
        c = {RecordsetCursor::OnRow, -1, p, added[size_t(p)].rowid};
        return true;
    }
    return false;
}

std::int64_t Recordset::Shared::count()
{
    if (empty) return std::int64_t(added.size());
    head();
    while (!segments.front()->atEnd) extendForward(0, kKeyChunk, false);
    return segments.front()->size() + std::int64_t(added.size());
}

std::int64_t Recordset::Shared::reachedCount()
{
    if (p().materialised || populated) return count();
    return maxReached + 1 + std::int64_t(added.size());
}

bool Recordset::Shared::hasRows()
{
    if (!added.empty()) return true;
    if (empty) return false;
    for (const auto &seg : segments)
        if (seg->size() > 0) return true;
    TempCursor t(*this);
    return first(t.c);
}

bool Recordset::Shared::scan(const RecordsetCursor &from, bool forward, bool inclusive,
                             const std::function<bool(const RecordsetCursor &, const RowRef &)> &test,
                             RecordsetCursor &found)
{
    TempCursor t(*this, from);
    bool on = inclusive && t.c.state == RecordsetCursor::OnRow;
    if (!on) {
        if (t.c.state == RecordsetCursor::BeforeFirst)
            on = forward && first(t.c);
        else if (t.c.state == RecordsetCursor::AfterLast)
            on = !forward && last(t.c);
        else
            on = forward ? next(t.c) : previous(t.c);
    }
    while (on) {
        const RowRef row = rowAt(t.c);
        if (row && test(t.c, row)) {
            found = t.c;
            return true;
        }
        on = forward ? next(t.c) : previous(t.c);
    }
    return false;
}

void Recordset::Shared::reachedAt(const RecordsetCursor &c)
{
    if (c.segment >= 0) {
        const std::int64_t at = segments[size_t(c.segment)]->place();
        if (at >= 0) maxReached = std::max(maxReached, at + c.index);
    }
    if (c.segment < 0 ? c.index + 1 == std::int64_t(added.size())
                      : (added.empty() && segments[size_t(c.segment)]->atEnd &&
                         c.index + 1 == segments[size_t(c.segment)]->size()))
        populated = true;
}

void Recordset::Shared::jump(Statement &st, bool withRow, RecordsetCursor &c)
{
    sqlite3_stmt *h = st.handle();
    const Plan &pl = p();
    const int a = pl.keyColumns();
    SortKey key;
    readKey(h, 0, key, nullptr);
    const std::int64_t rowid = sqlite3_column_int64(h, a - 1);
    bool inside = false;
    int seg = segmentFor(key, &inside);
    std::int64_t index = 0;
    if (inside) {
        bool exact = false;
        index = locate(*segments[size_t(seg)], key, rowid, &exact);
        if (!exact) insertEntry(seg, index, {rowid}, key);
    } else {
        seg = insertSegment(seg);
        insertEntry(seg, 0, {rowid}, key);
        // A new island: its bounds as bound values too (only an island needs them).
        Segment &s = *segments[size_t(seg)];
        RawKey raw;
        readKey(h, 0, s.firstKey, &raw);
        s.lastKey = key;
        s.firstRaw = raw;
        s.lastRaw = std::move(raw);
    }
    // The row's columns, read with its key, make a page of one row unless a
    // page read before still holds them.
    const auto holdsWanted = [this](const Page &page) {
        return std::all_of(wantedList.begin(), wantedList.end(), [&](int col) { return page.loaded[size_t(col)] != 0; });
    };
    const KeyEntry &landing = segments[size_t(seg)]->at(index);
    const bool cached = landing.slot < pageSlots.size() && generations[landing.slot] == landing.generation &&
                        pageSlots[landing.slot] && landing.row < pageSlots[landing.slot]->rowids.size() &&
                        pageSlots[landing.slot]->rowids[landing.row] == rowid &&
                        holdsWanted(*pageSlots[landing.slot]);
    if (withRow && !wantedList.empty() && !cached) {
        auto page = newPage(1);
        page->rowids.push_back(rowid);
        page->present.push_back(0);
        readRow(*page, 0, h, a, true);
        const std::uint32_t slot = keepPage(page);
        KeyEntry &e = segments[size_t(seg)]->at(index);
        e.slot = slot;
        e.generation = generations[slot];
        e.row = 0;
    }
    seg = dropIslands(seg);
    c = {RecordsetCursor::OnRow, seg, index, rowid};
    landed = {rowid, seg, index};
}

bool Recordset::Shared::toRowid(std::int64_t rowid, RecordsetCursor &c)
{
    for (size_t i = 0; i < added.size(); ++i)
        if (added[i].rowid == rowid) {
            c = {RecordsetCursor::OnRow, -1, std::int64_t(i), rowid};
            return true;
        }
    if (empty) return false;
    const Plan &pl = p();
    if (landed.rowid == rowid && landed.segment >= 0 && size_t(landed.segment) < segments.size() &&
        landed.index < segments[size_t(landed.segment)]->size() &&
        segments[size_t(landed.segment)]->at(landed.index).rowid == rowid) {
        c = {RecordsetCursor::OnRow, landed.segment, landed.index, rowid};
        return true;
    }
    if (pl.order == KeyOrder::Ordinal || pl.materialised) {
        Segment &s = *segments.front();
        if (ordinalMapChanges != keysetChanges) {
            ordinalOf.clear();
            ordinalOf.reserve(size_t(s.size()));
            for (std::int64_t i = 0; i < s.size(); ++i) ordinalOf.emplace(s.at(i).rowid, i);
            ordinalMapChanges = keysetChanges;
        }
        const auto it = ordinalOf.find(rowid);
        if (it == ordinalOf.end()) return false;
        c = {RecordsetCursor::OnRow, 0, it->second, rowid};
        return true;
    }
    // The row's key, and the columns read so far with it: a bookmark is most
    // often followed by a read of the row.
    Plan::Read read;
    readWanted(read);
    read.rowidEquals = true;
    read.one = true;
    Statement &st = statement(pl.readSql(read));
    ResetOnExit guard{st};
    bindSource(st);
    bindRead(st, read, 0, rowid, nullptr, nullptr, 1);
    // A row whose key went past the highest key at open (changed by someone
    // else) is no longer among the ordered rows.
    if (st.step() && !pastHighKey(st)) {
        jump(st, true, c);
        return true;
    }
    // Deleted by someone else after it was read: it keeps its place.
    for (size_t s = 0; s < segments.size(); ++s)
        for (std::int64_t i = 0; i < segments[s]->size(); ++i)
            if (segments[s]->at(i).rowid == rowid) {
                c = {RecordsetCursor::OnRow, int(s), i, rowid};
                return true;
            }
    return false;
}

bool Recordset::Shared::pastHighKey(Statement &st) const
{
    if (!hasHigh) return false;
    SortKey key;
    readKey(st.handle(), 0, key, nullptr);
    return compareKeys(p().order, key, highKey) > 0;
}

bool Recordset::Shared::rawKeyOf(const RecordsetCursor &c, RawKey &out)
{
    const Plan &pl = p();
    const std::int64_t rowid = entry(c).rowid;
    if (pl.order == KeyOrder::Rowid) {
        out.resize(1);
        out[0].type = SQLITE_INTEGER;
        out[0].i = rowid;
        return true;
    }
    Statement &st = keyByRowid();
    ResetOnExit guard{st};
    sqlite3_bind_int64(st.handle(), 1, rowid);
    if (!st.step()) return false;
    out.resize(size_t(pl.keyArity()));
    for (int i = 0; i < pl.keyArity(); ++i) out[size_t(i)].set(sqlite3_column_value(st.handle(), i));
    return true;
}

// ---------------------------------------------------------------- rows

const Recordset::Shared::KeyEntry &Recordset::Shared::entry(const RecordsetCursor &c) const
{
    return c.segment < 0 ? added[size_t(c.index)] : segments[size_t(c.segment)]->at(c.index);
}

Recordset::Shared::KeyEntry &Recordset::Shared::entry(const RecordsetCursor &c)
{
    return c.segment < 0 ? added[size_t(c.index)] : segments[size_t(c.segment)]->at(c.index);
}

void Recordset::Shared::append(std::int64_t rowid)
{
    added.push_back({rowid});
    ++keysetChanges;
}

void Recordset::Shared::erase(const RecordsetCursor &at)
{
    const int seg = at.segment;
    const std::int64_t index = at.index;
    if (seg < 0) {
        added.erase(added.begin() + index);
    } else {
        Segment &s = *segments[size_t(seg)];
        s.entries.erase(index);
        if (p().order == KeyOrder::Columns) {
            const std::int64_t place = s.base + index;
            std::erase_if(s.samples, [&](const Segment::Sample &m) { return m.place == place; });
            for (auto &m : s.samples)
                if (m.place > place) --m.place;
        }
        if (s.place() >= 0 && s.place() + index <= maxReached) --maxReached;
        // The islands after it now start a row earlier.
        for (size_t i = size_t(seg) + 1; i < segments.size(); ++i)
            if (!segments[i]->atStart && segments[i]->offset > 0) --segments[i]->offset;
    }
    for (RecordsetCursor *c : cursors) {
        if (c->segment != seg || (c->state != RecordsetCursor::OnRow && c->state != RecordsetCursor::OnDeleted))
            continue;
        if (c->index > index)
            --c->index;
        else if (c->index == index && c->state == RecordsetCursor::OnRow)
            c->state = RecordsetCursor::OnDeleted;
    }
    ++keysetChanges;
    ++stamp;
}

std::shared_ptr<Recordset::Shared::Page> Recordset::Shared::newPage(size_t rows)
{
    std::shared_ptr<Page> page;
    if (!sparePages.empty()) { // a page that left the cache, its buffers kept
        page = std::move(sparePages.back());
        sparePages.pop_back();
        page->rowids.clear();
        page->present.clear();
        page->arena.clear();
        page->others.clear();
    } else {
        page = std::make_shared<Page>();
    }
    page->columns = int(cols().size());
    page->loaded = wanted;
    page->allLoaded = allWanted;
    size_t textBytes = 0;
    for (int c : wantedList)
        if (copyAs[size_t(c)] == Copy::Text)
            textBytes += cols()[size_t(c)].info.size > 0 ? size_t(cols()[size_t(c)].info.size) : 16;
    page->arena.reserve(rows * textBytes);
    page->rowids.reserve(rows);
    page->present.reserve(rows);
    page->cells.resize(rows * cols().size());
    return page;
}

std::uint32_t Recordset::Shared::keepPage(std::shared_ptr<Page> page)
{
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = std::uint32_t(pageSlots.size());
        pageSlots.emplace_back();
        generations.push_back(0);
    }
    page->cells.resize(page->rowids.size() * size_t(page->columns));
    pageSlots[slot] = std::move(page);
    lru.push_back(slot);
    while (!pinned && lru.size() > kCachedPages) {
        const std::uint32_t old = lru.front();
        lru.pop_front();
        release(old);
    }
    return slot;
}

// A page leaves the cache; its buffers are kept for the next page.
void Recordset::Shared::release(std::uint32_t slot)
{
    std::shared_ptr<Page> page = std::move(pageSlots[slot]);
    ++generations[slot];
    ++evictions;
    freeSlots.push_back(slot);
    if (page && page.use_count() == 1 && sparePages.size() < kCachedPages) sparePages.push_back(std::move(page));
}

void Recordset::Shared::forget(const RecordsetCursor &c)
{
    if (pinned) return;
    const KeyEntry &e = entry(c);
    ++stamp;
    if (e.slot >= pageSlots.size() || !pageSlots[e.slot] || generations[e.slot] != e.generation) return;
    std::erase(lru, e.slot);
    release(e.slot);
}

void Recordset::Shared::readWanted(Plan::Read &read) const
{
    read.rows = !wantedList.empty();
    read.columns = wantedColumns;
}

// Adds the statement's current row (the wanted columns, packed from firstCol
// on) as the next row of page, a new page when there is none.
void Recordset::Shared::appendRow(std::shared_ptr<Page> &page, std::int64_t rowid, sqlite3_stmt *h, int firstCol)
{
    if (!page) page = newPage(size_t(kPageRows));
    const size_t r = page->rowids.size();
    page->rowids.push_back(rowid);
    page->present.push_back(0);
    readRow(*page, r, h, firstCol, true);
}

// Copies the statement's current row (the wanted columns, numbered from
// firstCol on) into row r of page.
void Recordset::Shared::readRow(Page &page, size_t r, sqlite3_stmt *h, int firstCol, bool packed)
{
    if (page.cells.size() < (r + 1) * cols().size()) page.cells.resize((r + 1) * cols().size());
    Cell *rowCells = page.cells.data() + r * cols().size();
    int k = 0;
    for (const int c : wantedList) {
        Cell *cell = rowCells + c;
        sqlite3_value *v = sqlite3_column_value(h, firstCol + (packed ? k++ : c));
        const int storage = sqlite3_value_type(v);
        if (storage == SQLITE_NULL) {
            cell->kind = Cell::Null;
            continue;
        }
        // The common cases are copied directly; they read as readColumnValue()
        // reads them. Anything else goes through readColumnValue().
        const Copy how = copyAs[size_t(c)];
        if (storage == SQLITE_TEXT && how == Copy::Text) {
            const char *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
            const int n = sqlite3_value_bytes(v);
            cell->kind = Cell::Text;
            cell->data = std::int64_t(page.arena.size());
            cell->length = n;
            page.arena.append(t, size_t(n));
            continue;
        }
        if (storage == SQLITE_INTEGER && how == Copy::Long) {
            cell->kind = Cell::Long;
            cell->data = sqlite3_value_int64(v);
            continue;
        }
        if ((storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) && how == Copy::Double) {
            const double d = sqlite3_value_double(v);
            cell->kind = Cell::Double;
            std::memcpy(&cell->data, &d, sizeof d);
            continue;
        }
        if ((storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) && how == Copy::Boolean) {
            cell->kind = Cell::Boolean;
            cell->data = sqlite3_value_double(v) != 0.0 ? 1 : 0;
            continue;
        }
        if (storage == SQLITE_FLOAT && how == Copy::Currency) {
            cell->kind = Cell::Currency;
            cell->data = ::Currency::fromDouble(sqlite3_value_double(v)).raw();
            continue;
        }
        if (storage == SQLITE_INTEGER && how == Copy::Currency) { // a whole amount
            cell->kind = Cell::Currency;
            cell->data = ::Currency(std::int64_t(sqlite3_value_int64(v))).raw();
            continue;
        }
        Variant value = readColumnValue(v, cols()[size_t(c)].info.type);
        switch (value.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null:
            cell->kind = Cell::Null;
            break;
        case Variant::Type::Boolean:
            cell->kind = Cell::Boolean;
            cell->data = *value.get<bool>() ? 1 : 0;
            break;
        case Variant::Type::Long:
            cell->kind = Cell::Long;
            cell->data = *value.get<std::int64_t>();
            break;
        case Variant::Type::Double:
            cell->kind = Cell::Double;
            std::memcpy(&cell->data, value.get<double>(), sizeof(double));
            break;
        case Variant::Type::Currency:
            cell->kind = Cell::Currency;
            cell->data = value.get<::Currency>()->raw();
            break;
        case Variant::Type::Date:
            cell->kind = Cell::Date;
            cell->data = value.get<vb::Date>()->seconds();
            break;
        case Variant::Type::String:
            cell->kind = Cell::Other;
            cell->data = std::int64_t(page.others.size());
            page.others.push_back(std::move(value));
            break;
        }
    }
    page.present[r] = 1;
    ++rowsFetched;
}

// Reads the page of rows around the cursor's row (the rows ahead of it, or
// behind it after a move backward) by rowid.
void Recordset::Shared::fetchAround(const RecordsetCursor &c)
{
    const std::int64_t size = c.segment < 0 ? std::int64_t(added.size()) : segments[size_t(c.segment)]->size();
    auto entryAt = [&](std::int64_t i) -> KeyEntry & {
        return c.segment < 0 ? added[size_t(i)] : segments[size_t(c.segment)]->at(i);
    };
    std::int64_t from = backward ? c.index - (kPageRows - 1) : c.index;
    from = std::clamp<std::int64_t>(from, 0, std::max<std::int64_t>(0, size - kPageRows));
    const std::int64_t to = std::min<std::int64_t>(size, from + kPageRows);
    auto page = newPage(size_t(to - from));
    // (rowid, row in page), sorted by rowid: the rows arrive in rowid order.
    std::vector<std::pair<std::int64_t, int>> want;
    for (std::int64_t i = from; i < to; ++i) {
        page->rowids.push_back(entryAt(i).rowid);
        page->present.push_back(0);
        want.emplace_back(entryAt(i).rowid, int(i - from));
    }
    std::sort(want.begin(), want.end());
    const std::int64_t lo = want.front().first, hi = want.back().first;
    const bool range = hi - lo + 1 <= std::int64_t(want.size()) * 2;
    const Plan &pl = p();
    // Only the columns the page copies: SQLite then decodes no other column of the rows.
    const QString &columns = wantedNames;
    Statement *st;
    if (range) {
        st = &statement(
                QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ? AND ?").arg(columns, pl.quotedTable));
        st->bind(1, Variant(static_cast<long long>(lo)));
        st->bind(2, Variant(static_cast<long long>(hi)));
    } else {
        QString marks;
        for (int i = 0; i < kPageRows; ++i) marks += i ? QLatin1String(",?") : QLatin1String("?");
        st = &statement(
                QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)").arg(columns, pl.quotedTable, marks));
        for (int i = 0; i < kPageRows; ++i)
            if (size_t(i) < want.size())
                sqlite3_bind_int64(st->handle(), i + 1, want[size_t(i)].first);
            else
                sqlite3_bind_null(st->handle(), i + 1);
    }
    {
        ResetOnExit guard{*st};
        sqlite3_stmt *h = st->handle();
        size_t next = 0;
        while (st->step()) {
            const std::int64_t rowid = sqlite3_column_int64(h, 0);
            while (next < want.size() && want[next].first < rowid) ++next;
            for (size_t k = next; k < want.size() && want[k].first == rowid; ++k)
                readRow(*page, size_t(want[k].second), h, 1, true);
        }
    }
    const std::uint32_t slot = keepPage(page);
    for (std::int64_t i = from; i < to; ++i) {
        KeyEntry &e = entryAt(i);
        e.slot = slot;
        e.generation = generations[slot];
        e.row = std::uint16_t(i - from);
    }
}

Recordset::Shared::RowRef Recordset::Shared::rowAt(const RecordsetCursor &c, int col)
{
    if (col < 0)
        wantAll();
    else if (!wanted[size_t(col)]) {
        // Columns are copied as they are first read; a program that goes on
        // reading new fields reads whole rows (a form): every column from then on.
        if (++columnMisses <= kColumnMisses)
            want(col);
        else
            wantAll();
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const RowRef row = cachedRow(c);
        if (row.page && (col < 0 ? row.page->allLoaded : row.page->loaded[size_t(col)] != 0)) return row;
        if (attempt == 0) fetchAround(c);
    }
    return RowRef{};
}

Recordset::Shared::RowRef Recordset::Shared::usedRow(const RecordsetCursor &c)
{
    const RowRef row = cachedRow(c);
    if (row.page && !pinned) {
        const std::uint32_t slot = entry(c).slot;
        if (lru.empty() || lru.back() != slot) {
            const auto at = std::find(lru.begin(), lru.end(), slot);
            if (at != lru.end()) {
                lru.erase(at);
                lru.push_back(slot);
            }
        }
    }
    return row;
}

Recordset::Shared::RowRef Recordset::Shared::cachedRow(const RecordsetCursor &c) const
{
    const KeyEntry &e = entry(c);
    if (e.slot < pageSlots.size() && generations[e.slot] == e.generation) {
        const Page *page = pageSlots[e.slot].get();
        if (page && e.row < page->rowids.size() && page->rowids[e.row] == e.rowid) return RowRef{page, e.row};
    }
    return RowRef{};
}

// ---------------------------------------------------------------- columns

void Recordset::Shared::prepareColumns()
{
    copyAs.clear();
    for (const auto &c : cols()) {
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
    // The columns the last recordset of this source read, when it read any.
    if (p().columnsRead.size() == cols().size())
        wanted = p().columnsRead;
    else
        wanted.assign(cols().size(), 0);
    allWanted = false;
    columnMisses = 0;
    wantedChanged();
}

void Recordset::Shared::wantedChanged()
{
    wantedList.clear();
    wantedColumns.clear();
    wantedNames.clear();
    for (size_t c = 0; c < wanted.size(); ++c) {
        if (!wanted[c]) continue;
        wantedList.push_back(int(c));
        if (!wantedNames.isEmpty()) {
            wantedColumns += QStringLiteral(", ");
            wantedNames += QStringLiteral(", ");
        }
        wantedColumns += p().qualifier + u'.' + sqlName(cols()[c].origin);
        wantedNames += sqlName(cols()[c].origin);
    }
    allWanted = wantedList.size() == wanted.size();
    if (!wantedList.empty()) p().columnsRead = wanted;
}

void Recordset::Shared::want(int col)
{
    if (wanted[size_t(col)]) return;
    wanted[size_t(col)] = 1;
    wantedChanged();
}

void Recordset::Shared::wantAll()
{
    if (allWanted) return;
    wanted.assign(cols().size(), 1);
    wantedChanged();
}

// ---------------------------------------------------------------- field names

namespace {

std::uint32_t mixFolded(std::uint32_t h, char32_t c) { return (h ^ std::uint32_t(c)) * 16777619u; }

std::uint32_t foldedHash(QStringView name)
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

} // namespace

void Recordset::Shared::hashNames()
{
    nameHashes.clear();
    for (const auto &c : cols()) nameHashes.push_back(foldedHash(c.name));
}

int Recordset::Shared::columnIndex(QStringView name) const
{
    const std::uint32_t h = foldedHash(name);
    for (size_t i = 0; i < cols().size(); ++i)
        if (nameHashes[i] == h && (QStringView(cols()[i].name) == name ||
                                   QStringView(cols()[i].name).compare(name, Qt::CaseInsensitive) == 0))
            return int(i);
    return -1;
}

int Recordset::Shared::columnIndex(QLatin1String name) const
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
    for (size_t i = 0; i < cols().size(); ++i)
        if (nameHashes[i] == h && QStringView(cols()[i].name).compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

int Recordset::Shared::columnIndex(const char *name) const
{
    const char *p = name;
    while (*p && static_cast<unsigned char>(*p) < 0x80) ++p;
    if (*p) return columnIndex(QStringView(QString::fromUtf8(name)));
    return columnIndex(QLatin1String(name, p - name));
}
