#pragma once
// The recordset's parts, shared by its three files:
//   recordset_source.cpp  what a source is: its columns, base table, order and
//                         the SQL that reads it (a plan, cached per database);
//   recordset_keyset.cpp  the keyset read in chunks along the order, and the
//                         cache of rows read;
//   recordset.cpp         the cursor and the edit API.
//
// The keyset. A recordset's rows are ordered by a key: the rowid, the columns
// of an index (then the rowid, so every key is unique), or, when the order is
// neither, the row's place in a keyset read whole at open ("ordinal"). For the
// first two the keyset is read in chunks, "WHERE key > ? ORDER BY key", n rows
// at a time, bounded at open by the highest key then present and by the
// table's highest rowid (so rows other clerks add later stay out), and only
// where the cursor goes. A chunk's read is left stepping when it fills the
// chunk (Database::parkRead), and the next chunk forward goes on with it while
// nothing else ran on the connection. What has been read is a sorted list of
// segments: runs of consecutive rows of the order. The head segment starts at
// the first row, so its rows' positions are known; a find, a seek or a bookmark
// that lands beyond the rows read starts an island segment there, which joins
// the head when the reading meets it. An island's place in the order is found
// only when asked for, by one count(*) of the rows between it and the nearest
// segment before it whose place is known (the head at least); the keys before
// it stay unread, and a position near a placed island is reached by reading
// from that island.
// Rows added through the recordset follow all the ordered rows, in the order
// added.
//
// Keys are compared in C++ exactly as SQLite orders them: each key column is
// encoded into bytes whose memcmp order is SQLite's order under the column's
// collation (BINARY, NOCASE or RTRIM), inverted for a descending order, and the
// rowid follows; positions are found by binary search on those bytes.
//
// The row cache. Rows are read in pages of up to kPageRows rows, by rowid; a
// chunk read while walking forward fills pages as it goes. Only the columns
// read so far are copied (see Page). At most kCachedPages pages are kept; a key
// entry points at the page holding its row.

#include "db/recordset.h"
#include "db/statement.h"

#include <sqlite3.h>

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace recordset_internal {

// Leaves a statement ready for its next use however the step ended (unless
// it is kept stepping: a parked read).
struct ResetOnExit {
    Statement &st;
    bool keep = false;
    ~ResetOnExit()
    {
        try {
            if (!keep) st.reset();
        } catch (...) {}
    }
};

constexpr int kPageRows = 100;      // rows per page
constexpr size_t kCachedPages = 32; // pages kept per keyset (shared by clones)
constexpr int kFirstChunk = 100;    // rows of the first chunk read forward
constexpr int kFirstTableChunk = 8; // the same for a table recordset
constexpr int kChunkRows = 2000;    // the largest chunk read while walking
constexpr int kKeyChunk = 65536;    // keys per statement when reading ahead without rows
constexpr size_t kIslands = 16;     // islands kept beside the head (more are dropped when no cursor is on them)
// Columns: the key bytes are kept for one row in this many (each such key is
// read by rowid while walking; a landing scans at most this many entries).
constexpr int kSample = 128;
constexpr int kColumnMisses = 6; // columns added one by one before every column is copied

enum class KeyOrder {
    Rowid,   // the rowid (or the INTEGER PRIMARY KEY that is it)
    Columns, // the columns of an index, then the rowid
    Ordinal, // anything else: the whole keyset is read at open, in the source's order
};

enum class Collation { Binary, NoCase, RTrim };

struct SourceColumn {
    QString name;   // the field's name in the recordset
    QString origin; // the base table's column ("" for an expression of a copied snapshot)
    FieldInfo info;
};

struct KeyColumn {
    QString origin; // a column of the base table
    Collation collation = Collation::Binary;
    bool required = false; // NOT NULL: never a Null to read past
};

// One range of keys a read seeks, as scalar terms: the first `shared` key
// values equal to a bound's, then the next value compared with the low bound,
// the high bound or both. SQLite seeks such terms and tests nothing more per
// row; a row value compared as a whole would drop every row whose key holds a
// Null (the comparison is then Null), and is tested again on every row read.
// A read between two keys goes through a few of them in turn (rangeParts).
struct KeyPart {
    int shared = 0;
    int low = 0;  // 0 none, 1 "> ?", 2 ">= ?", 3 IS NOT NULL (past a Null)
    int high = 0; // 0 none, 1 "< ?", 2 "<= ?", 3 IS NULL (the Nulls before the values)
    bool sharedFromHigh = false; // the shared values are the high bound's (else the low's)
};

// What a source is. Immutable once made; cached per database (source, type and
// index) until the schema changes.
struct RecordsetPlan {
    RecordsetType type = RecordsetType::Dynaset;
    bool updatable = false; // before the database's own read-only check
    bool materialised = false;
    QString copySql; // materialised: the statement whose rows are copied

    QString table;       // the base table as named (schema-qualified when it is)
    QString quotedTable; // its quoted name
    QString qualifier;   // the table in the source's expressions: its alias, or its quoted name
    std::vector<SourceColumn> cols;
    int paramCount = 0; // the source's own parameters (?1..?n)

    QString fromPart;  // "FROM <table> [alias]"
    QString wherePart; // the source's WHERE condition ("" when none)

    KeyOrder order = KeyOrder::Ordinal;
    bool descending = false;
    std::vector<KeyColumn> keys; // Columns: the index's columns (the rowid follows)
    bool rowidInKey = true;      // Columns: false when the index is unique over NOT NULL columns
    QString orderBy;             // the order as text against the base table alone ("" unknown)
    QString keysetSql;           // Ordinal: SELECT rowid ... of the whole source in order
    qsizetype keysetKeyEnd = 0;  // where keysetSql's key ends, when columns may follow it (0: they may not)

    QString index; // table recordsets: the current index ("" none)
    std::vector<QString> indexColumns;

    // The columns the last recordset opened on this plan went on to read (per
    // column; empty until one did). A recordset opened again on the same
    // source (a window reloading a grid for the next unit) copies them from
    // its first page on, instead of reading the page again for each new field.
    // Only which columns are copied depends on it, never what is read.
    mutable std::vector<char> columnsRead;
    // Ordinal: the rows the keyset had when last read (-1 not yet). When it
    // was a page or less, the next open reads the first page's columns with
    // the keyset, in one statement; a larger keyset is read alone (its
    // columns would cost more than the page's own read).
    mutable std::int64_t lastKeysetRows = -1;

    // keysetSql with columns after its key (keyEnd 0: keysetKeyEnd).
    QString keysetWith(const QString &columns, qsizetype keyEnd = 0) const;
    // "q.rowid" and, for Columns, the key columns before it (keyColumns() columns).
    QString keyList() const;
    int keyColumns() const { return order == KeyOrder::Columns ? int(keys.size()) + 1 : 1; }
    // The row columns, as q.[origin], separated by commas.
    QString columnList() const;
    // "ORDER BY <key>" in the recordset's order, or reversed.
    QString orderClause(bool reversed) const;
    // The values the key is compared and ordered by (the bound values of a chunk).
    int keyArity() const { return order == KeyOrder::Columns ? int(keys.size()) + (rowidInKey ? 1 : 0) : 1; }

    // A read of the source's rows along the key. Its parameters, in order: the
    // source's own (?1..?n), the condition's, the rowid (rowidEquals), the
    // highest rowid at open (rowidBound), the part's bound values (shared,
    // low, high), the limit (unless one).
    struct Read {
        bool rows = false;        // the row's columns after the key
        bool keyValues = true;    // the key as keyList(); false: the rowid alone (the key is then looked up where needed)
        QString columns;          // those columns when not every one ("" every one)
        QString condition;        // a further condition with its own ? marks ("" none)
        bool rowidEquals = false; // only the row with a given rowid
        bool forward = true;      // in the recordset's order, or against it
        KeyPart part;             // the range of keys read (none: every key)
        bool one = false;         // LIMIT 1 instead of a bound limit
        bool rowidBound = true;   // rows up to the highest rowid at open only (else the reader skips the others)
        bool count = false;       // count(*) of the rows instead of the rows (no order, no limit)
    };
    // The text of a read, built once per plan and kind of read (a find or a
    // chunk runs the same few texts again and again; building one costs more
    // than the lookup it runs).
    const QString &readSql(const Read &r) const;

private:
    QString buildReadSql(const Read &r) const;
    // The texts built so far, by the read's flags, columns and condition. A
    // copy of a plan (another index of a table) starts with none.
    struct ReadTexts {
        ReadTexts() = default;
        ReadTexts(const ReadTexts &) {}
        ReadTexts &operator=(const ReadTexts &)
        {
            texts.clear();
            return *this;
        }
        std::unordered_map<QString, QString> texts;
    };
    mutable ReadTexts m_readTexts;
};

// The plan of a source (raises the source's errors: 3078, 3061, 3075 ...).
std::shared_ptr<const RecordsetPlan> recordsetPlan(Database &db, const QString &source, RecordsetType type);
// The plan of a table recordset ordered by one of its indexes ("PrimaryKey" for
// the primary key); 3015 for an unknown index.
std::shared_ptr<const RecordsetPlan> indexPlan(Database &db, const QString &source,
                                               const std::shared_ptr<const RecordsetPlan> &table,
                                               const QString &indexName);

// ---- values and keys

// One value as SQLite holds it, copied (its text or blob in a buffer that is
// reused), to bind as a bound of a chunk.
struct RawValue {
    int type = SQLITE_NULL;
    std::int64_t i = 0;
    double d = 0;
    std::string bytes;
    void set(sqlite3_value *v);
    void bind(sqlite3_stmt *st, int index) const;
};
using RawKey = std::vector<RawValue>; // the key columns, then the rowid

// A key as compared: n for the Rowid (the rowid, negated for a descending
// order) and Ordinal orders; bytes for Columns.
struct SortKey {
    std::int64_t n = 0;
    std::string bytes;
};

// Appends the encoding of one key value (see above) to out.
void encodeKeyValue(sqlite3_value *v, Collation collation, bool descending, std::string &out);
// The same for a value copied (a bound's).
void encodeKeyValue(const RawValue &v, Collation collation, bool descending, std::string &out);
void encodeRowid(std::int64_t rowid, bool descending, std::string &out);

// ---- the row cache

// A field of a cached row: a number, boolean, currency or date already typed by
// its declared type, or text kept as UTF-8 in the page's arena (a QString only
// when read). A value of an unusual kind (text in a numeric column) is kept as a
// Variant beside.
struct Cell {
    enum Kind : std::uint8_t { Null, Boolean, Long, Double, Currency, Date, Text, Other };
    std::int64_t data = 0;   // the value; Text: offset in the arena; Other: index in others
    std::int32_t length = 0; // Text: bytes
    Kind kind = Null;
};

// How each column is copied into a page.
enum class Copy : std::uint8_t { Text, Long, Double, Boolean, Currency, Other };

// Rows read together. Only the columns read so far through the recordset (or
// all of them, once a whole row was needed) are copied; the others are copied
// when first read, by reading the page again.
struct Page {
    std::vector<std::int64_t> rowids;
    std::vector<char> present; // false: no such row any more (deleted by someone else)
    int columns = 0;
    std::vector<char> loaded; // per column: copied
    bool allLoaded = false;
    std::vector<Cell> cells; // rows x columns
    std::string arena;       // text cells
    std::vector<Variant> others;

    Variant value(int row, int col) const;
};

// A row of a page (valid until the cache next changes).
struct RowRef {
    const Page *page = nullptr;
    int row = 0;
    explicit operator bool() const { return page && page->present[size_t(row)]; }
    Variant value(int col) const { return page->value(row, col); }
};

// ---- the keyset

// One row of the keyset: its rowid and where the cache holds it (slot,
// generation and row of a page). The Rowid order's key is the rowid itself;
// the Columns order keeps the key bytes of every kSample-th row only (see
// Segment); the Ordinal order's key is the row's place.
struct KeyEntry {
    std::int64_t rowid;
    std::uint32_t slot;
    std::uint16_t generation;
    std::uint16_t row;
};

// The entries of a segment, in blocks that never move (a growing segment
// copies nothing), with room to grow at both ends.
class EntryList {
public:
    EntryList() = default;
    ~EntryList();
    EntryList(const EntryList &) = delete;
    EntryList &operator=(const EntryList &) = delete;

    std::int64_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    KeyEntry &operator[](std::int64_t i)
    {
        const std::int64_t v = m_first + i;
        return m_blocks[size_t(v / kBlock)][size_t(v % kBlock)];
    }
    const KeyEntry &operator[](std::int64_t i) const { return const_cast<EntryList &>(*this)[i]; }
    void push_back(const KeyEntry &e);
    void push_front(const KeyEntry &e);
    void insert(std::int64_t i, const KeyEntry &e);
    void erase(std::int64_t i);

private:
    static constexpr std::int64_t kBlock = 1024;
    using Block = std::unique_ptr<KeyEntry[]>;
    // Blocks are kept for the next keyset once a segment is done with them
    // (the memory is then ready, not new to the process).
    static Block newBlock();
    std::vector<Block> m_blocks;
    std::int64_t m_first = 0; // the first entry's place in the blocks
    std::int64_t m_count = 0;
};

// The key bytes of a segment (Columns), in blocks that never move.
class KeyArena {
public:
    // Stores a key; the handle finds it again.
    std::int64_t store(std::string_view key);
    std::string_view at(std::int64_t handle) const
    {
        return {blocks[size_t(handle >> 40)].get() + ((handle >> 20) & 0xfffff), size_t(handle & 0xfffff)};
    }
    // Takes over another arena's blocks; returns what to add to its handles.
    std::int64_t take(KeyArena &&other);

private:
    static constexpr size_t kBlock = 65536;
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t used = kBlock; // bytes used of the last block
};

// A run of consecutive rows of the order.
struct Segment {
    EntryList entries;
    KeyArena arena; // Columns: the key bytes
    bool atStart = false;
    bool atEnd = false;
    // The keys of the first and last rows as read (kept when those rows are
    // deleted): for comparing and for binding as a chunk's bounds.
    SortKey firstKey, lastKey;
    RawKey firstRaw, lastRaw;

    // Columns: the keys of some rows, in order, to find a row by binary search
    // and then among the few rows up to the next sample. A row's place is
    // its index plus base (base moves when rows join at the front).
    struct Sample {
        std::int64_t place;
        std::int64_t key; // in arena
    };
    std::deque<Sample> samples;
    std::int64_t base = 0;

    // The place of the first row in the order: 0 for the head, counted for an
    // island when its rows' positions were asked for (-1 not yet).
    std::int64_t offset = -1;
    std::int64_t place() const { return atStart ? 0 : offset; }

    std::int64_t size() const { return std::int64_t(entries.size()); }
    KeyEntry &at(std::int64_t i) { return entries[size_t(i)]; }
    const KeyEntry &at(std::int64_t i) const { return entries[size_t(i)]; }
};

} // namespace recordset_internal

// The keyset, the row cache and the statements of a recordset and its clones.
// (Its keyset functions are in recordset_keyset.cpp.)
struct Recordset::Shared {
    using Segment = recordset_internal::Segment;
    using KeyEntry = recordset_internal::KeyEntry;
    using Page = recordset_internal::Page;
    using RowRef = recordset_internal::RowRef;
    using SortKey = recordset_internal::SortKey;
    using RawKey = recordset_internal::RawKey;
    using Plan = recordset_internal::RecordsetPlan;

    Database *db = nullptr;
    QString source;
    std::shared_ptr<const Plan> plan;
    std::shared_ptr<const Plan> tablePlan; // a table recordset: its plan before setIndex
    Binds params;
    bool updatable = false;
    // The cursors of the recordset and its clones, kept up to date by the keyset.
    std::vector<RecordsetCursor *> cursors;

    // ---- the keyset
    // Membership, taken at open.
    bool empty = false;        // nothing was present at open
    std::int64_t maxRowid = 0; // the table's highest rowid
    bool hasHigh = false;      // Columns: the highest key then present
    SortKey highKey;
    RawKey highRaw;
    std::vector<std::unique_ptr<Segment>> segments;           // in order
    std::vector<KeyEntry> added;                              // rows added through the recordset, in order
    std::int64_t maxReached = -1;                             // the furthest position of the head reached
    std::int64_t countedRows = 0; // rows counted to place islands (reading the head pays once that is dearer)
    bool populated = false;                                   // the cursor has been on the last row
    int chunk = recordset_internal::kFirstChunk;              // rows of the next chunk read forward
    std::unordered_map<std::int64_t, std::int64_t> ordinalOf; // Ordinal: rowid -> place, built for finds
    std::uint64_t ordinalMapChanges = ~std::uint64_t(0);
    std::uint64_t keysetChanges = 0;               // rows removed from or put into a segment
    std::vector<std::shared_ptr<Page>> sparePages; // pages that left the cache, for reuse
    // The row a find, seek or bookmark last went to, so going to its bookmark
    // next (a search's result made current) needs no statement; checked
    // against the keyset before use.
    struct Landed {
        std::int64_t rowid = 0;
        int segment = -1;
        std::int64_t index = 0;
    } landed;

    // ---- the row cache
    std::vector<recordset_internal::Copy> copyAs;
    std::vector<char> wanted; // per column: copied into pages read from now on
    std::vector<int> wantedList;
    QString wantedColumns; // the wanted columns as a read's column list
    QString wantedNames;   // the same as columns of the base table read by rowid
    bool allWanted = false;
    int columnMisses = 0; // pages read again for a column they lacked
    std::vector<std::shared_ptr<Page>> pageSlots;
    std::vector<std::uint16_t> generations;
    std::deque<std::uint32_t> lru; // least recently used first
    std::vector<std::uint32_t> freeSlots;
    bool pinned = false;         // copied snapshots: every page stays
    bool backward = false;       // the last move went backward: pages are read around it that way
    std::uint64_t stamp = 1;     // changes whenever a cached row may have changed
    std::uint64_t evictions = 0; // changes whenever a page leaves the cache
    std::int64_t rowsFetched = 0;

    // ---- statements
    // The read of the last chunk read forward, left stepping (Database::parkRead)
    // when it filled the chunk: the next chunk of the same segment goes on with
    // it while nothing else ran on the connection and the keyset is as it was.
    struct ParkedRead {
        Statement *st = nullptr;
        std::uint64_t ticket = 0;
        std::weak_ptr<Database> database; // (a recordset closed after its database releases nothing)
        const recordset_internal::Segment *segment = nullptr; // the segment it extends
        const recordset_internal::Segment *next = nullptr;    // the segment it stops before (none: the end)
        std::uint64_t keysetChanges = 0;
        bool withRows = false;
        QString columns;
        std::vector<recordset_internal::KeyPart> parts; // the reads up to the next segment (see extendForward)
        size_t part = 0;                                // the one parked
        recordset_internal::RawKey start;               // the key they read past
    } parked;
    void releaseParked();
    ~Shared();
    std::map<QString, std::unique_ptr<Statement>> statements; // prepared for this keyset, by text
    Statement *insertStmt = nullptr;                          // the last INSERT used, for the fields in insertMask
    std::vector<char> insertMask;
    std::vector<std::uint32_t> nameHashes; // field names by a hash of their case-folded text

    const Plan &p() const { return *plan; }
    const std::vector<recordset_internal::SourceColumn> &cols() const { return plan->cols; }
    Statement &statement(const QString &sql, EngineContext context = EngineContext::Statement);
    // Binds the source's own parameters (?1..?n) of a statement that has more.
    void bindSource(Statement &st) const;
    // Binds a Read's parameters after the source's and the condition's; start
    // and stop: the keys of the range read, in the read's direction.
    void bindRead(Statement &st, const Plan::Read &r, int conditionParams, std::int64_t rowid, const RawKey *start,
                  const RawKey *stop, int limit) const;
    // The parts (KeyPart) a read from start to stop goes through, in the
    // read's order: forward or backward along the recordset's order; a key
    // nullptr: none (from the first or to the last row); Inclusive: the bound
    // key's own row is read too. A Null sorts first, as SQLite orders it.
    std::vector<recordset_internal::KeyPart> rangeParts(const RawKey *start, bool startInclusive, const RawKey *stop,
                                                        bool stopInclusive, bool forward) const;

    // Opening and requery: takes the membership (and, for the Ordinal order and
    // copied snapshots, the whole keyset) and forgets what was read.
    void open();
    void clear();

    // Cursor moves (false: no such row; the cursor is left as it was).
    bool first(RecordsetCursor &c);
    bool last(RecordsetCursor &c);
    bool next(RecordsetCursor &c);
    bool previous(RecordsetCursor &c);
    // 0-based position of the cursor's row (counted when not known yet).
    std::int64_t position(RecordsetCursor &c);
    bool toPosition(std::int64_t p, RecordsetCursor &c);
    // The ordered rows and the added ones (reads the keyset to the end).
    std::int64_t count();
    // RecordCount: the rows reached so far.
    std::int64_t reachedCount();
    // Whether the set has any row (reads the first chunk when not known).
    bool hasRows();
    // Walks the rows from the cursor's (itself first when inclusive) in a
    // direction until test returns true for one; false when none does.
    bool scan(const RecordsetCursor &from, bool forward, bool inclusive,
              const std::function<bool(const RecordsetCursor &, const RowRef &)> &test, RecordsetCursor &found);
    // Goes to a row found by a statement: the key (keyList) from column 0, then
    // the wanted columns (wantedColumns, when any) when withRow.
    void jump(Statement &st, bool withRow, RecordsetCursor &c);
    // A read's row columns as jump() takes them: the wanted ones.
    void readWanted(Plan::Read &read) const;
    // Goes to the row with this rowid; false when it is not in the keyset.
    bool toRowid(std::int64_t rowid, RecordsetCursor &c);
    // Whether the row a statement is on (its key from column 0) lies past the
    // highest key at open: not among the ordered rows.
    bool pastHighKey(Statement &st) const;
    // The key of the cursor's row as bound values (re-read by rowid); false when gone.
    bool rawKeyOf(const RecordsetCursor &c, RawKey &out);

    const KeyEntry &entry(const RecordsetCursor &c) const;
    KeyEntry &entry(const RecordsetCursor &c);
    // The row with column col copied (every column when col is -1); false when
    // it was deleted by someone else.
    RowRef rowAt(const RecordsetCursor &c, int col = -1);
    // The cursor's row when its page is cached (nothing is read).
    RowRef cachedRow(const RecordsetCursor &c) const;
    // The same, the page then counting as the most recently used.
    RowRef usedRow(const RecordsetCursor &c);
    // Forgets the cached copy of the cursor's row (changed through the layer).
    void forget(const RecordsetCursor &c);
    // Removes the cursor's row from the keyset (deleted through the layer).
    void erase(const RecordsetCursor &c);
    void append(std::int64_t rowid);
    void reachedAt(const RecordsetCursor &c);

    // Columns wanted in pages.
    void prepareColumns();
    void want(int col);
    void wantAll();

    // Field names.
    void hashNames();
    int columnIndex(QStringView name) const;
    int columnIndex(QLatin1String name) const;
    int columnIndex(const char *name) const;

private:
    Segment &head();
    // The place of segment seg's first row, counted when not known yet (-1
    // when it cannot be counted: rows added through the recordset may lie
    // among the ordered ones).
    std::int64_t placeOf(int seg);
    int extendForward(int seg, int limit, bool withRows);
    int extendBackward(int seg, int limit, bool withRows);
    // Whether rows added after open can meet a chunk read (an added row at or
    // below maxRowid); when none can, outsideKeyset need not look at them.
    bool addedWithinKeyset() const;
    // A row a chunk read meets that is not in the set fixed at open: added
    // after open, by someone else (past maxRowid) or through the recordset.
    bool outsideKeyset(std::int64_t rowid, bool checkAdded) const;
    void merge(int seg);
    int segmentFor(const SortKey &key, bool *inside);
    // Where a row of the given key and rowid is, or would go, in a segment.
    std::int64_t locate(const Segment &s, const SortKey &key, std::int64_t rowid, bool *exact) const;
    std::int64_t sortKey(std::int64_t rowid) const { return p().descending ? ~rowid : rowid; }
    void release(std::uint32_t slot);
    void sample(Segment &s, std::int64_t index, sqlite3_stmt *st, bool front);
    void readKey(sqlite3_stmt *st, int first, SortKey &key, RawKey *raw) const;
    // The key columns (as keyList()) of one row, read by rowid for a chunk
    // that reads the rowid alone: only the rows whose key is kept (the
    // samples, the chunk's last row) pay for reading it.
    // SELECT the key columns, then the rowid, of the row with a bound rowid.
    Statement &keyByRowid();
    struct KeyLookup {
        Statement *st = nullptr;
        std::int64_t rowid = 0;
        bool on = false;
        ~KeyLookup();
    };
    // The statement on the row (read, the chunk itself, when its rowid is the key).
    sqlite3_stmt *keyRow(KeyLookup &lookup, std::int64_t rowid, sqlite3_stmt *read);
    // Appends the encoding of the key (Columns) at column first of a statement.
    void encodeKey(sqlite3_stmt *st, std::string &out, int first = 0) const;
    std::string scratch; // a key being encoded
    void insertEntry(int seg, std::int64_t index, const KeyEntry &e, const SortKey &key);
    int insertSegment(int at);
    int dropIslands(int keep); // returns where keep is now
    void shiftCursors(int seg, std::int64_t from, std::int64_t delta);
    void fetchAround(const RecordsetCursor &c);
    std::shared_ptr<Page> newPage(size_t rows);
    // packed: the statement holds the wanted columns only, in order, from firstCol on.
    void readRow(Page &page, size_t r, sqlite3_stmt *st, int firstCol, bool packed = false);
    void appendRow(std::shared_ptr<Page> &page, std::int64_t rowid, sqlite3_stmt *st, int firstCol);
    void wantedChanged();
    std::uint32_t keepPage(std::shared_ptr<Page> page);
    void readOrdinalKeyset();
    void copyRows();
};
