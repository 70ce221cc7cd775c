#pragma once
// A recordset as the forms and procedures use it: a current row over an ordered
// set of rows, moved with MoveFirst/Next/Previous/Last, searched with typed finds
// (criteria.h) or an index Seek, and changed with Edit/AddNew/Update/Delete.
//
// Kinds:
//  - Dynaset: ordered by a key, read in chunks where the cursor goes, with the
//    rows fetched in pages when reached and re-read after changes. Opening costs
//    what it reads, not what the table holds: when the order is the rowid or the
//    columns of an index, the keys are read "WHERE key > ? ORDER BY key LIMIT n",
//    bounded at open by the highest key then present and the table's highest
//    rowid, so the rows are those present at open (no read transaction stays
//    open). A find, a seek or a bookmark goes to its row with one statement;
//    positions are counted only when asked for (AbsolutePosition, RecordCount
//    after MoveLast, TotalCount, Move), by reading the keys up to there. Any
//    other order reads the whole keyset at open. Rows added through it follow
//    all the others; Requery takes the keyset again.
//    The one difference from a keyset taken whole at open: a row that another
//    clerk deletes before its chunk is read is skipped (it was never seen); one
//    deleted after raises 3167 when its fields are read.
//  - Snapshot: read-only. Over one table it pages as a dynaset does; over
//    joins, aggregates, DISTINCT or compound queries the rows are copied at open.
//  - Table: a table opened by name; setIndex() orders it by a named index and
//    seek() finds a key with one statement on that index.
// Every recordset has an order: the source's ORDER BY, or a table's primary key.
// A source SQL over one table (its columns plain columns of it, no DISTINCT,
// GROUP BY or compound) opens as a dynaset; any other SQL opens as a snapshot.
//
// Bookmarks are rowids (row numbers for copied snapshots) and are shared by a
// recordset and its clones, which share the keyset and row cache but each have
// their own current row.
//
// Edit reads its row afresh by rowid (the row cache may be older than another
// clerk's committed change). An Update outside a transaction first checks that
// the row is still as Edit read it: when someone else changed it meanwhile it
// writes nothing, ends the edit and raises 3197 (the caller edits again from
// the stored row). Inside a transaction the posting holds the write lock.
//
// Errors: 3021 no current row; 3020 Update or setting a field without Edit or
// AddNew; 3027 changing a read-only recordset; 3167 the row was deleted; 3163 /
// 3315 field size and zero length checked before writing; 3265 unknown field;
// 3251 Seek/setIndex on a recordset that is not a table; 3015 unknown index;
// 3159 a bookmark not in the set; 3197 the row changed since Edit (above);
// engine failures through the layer's mapping (3022 duplicate key, 3186 record
// locked while saving, ...).

#include "db/criteria.h"
#include "db/field_info.h"
#include "db/statement.h"
#include "value/variant.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Database;
class Recordset;
namespace recordset_internal {
struct Page;
}

// Where one recordset's current row is (each clone has its own); kept up to
// date by the shared keyset when rows are deleted or segments join.
struct RecordsetCursor {
    enum State : std::uint8_t {
        BeforeFirst, // BOF
        First,       // on the first row, not read yet (a recordset just opened)
        OnRow,
        OnDeleted, // the row was deleted through this recordset or a clone; the next row sits at index
        AfterLast, // EOF
    };
    State state = BeforeFirst;
    int segment = -1; // -1: the rows added through the recordset
    std::int64_t index = 0;
    std::int64_t rowid = 0;
};

// The kinds of recordset, valued as the program's stored codes.
enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4 };
// Edit modes: none, editing a row, adding one.
enum class EditMode { None = 0, InProgress = 1, AddNew = 2 };

using Bookmark = std::int64_t;

// One field of a recordset: its value in the current row (or in the edit buffer
// while editing) and its metadata from the declared column type.
class Field {
public:
    const QString &name() const;
    int type() const; // the field type number (FieldType)
    FieldType fieldType() const;
    int size() const;
    bool required() const;
    bool allowZeroLength() const;
    const Variant &defaultValue() const;
    int ordinalPosition() const { return m_index; }
    // The source table and column of the field (empty for an expression).
    const QString &sourceTable() const;
    const QString &sourceField() const;

    Variant value() const;
    // Allowed only between Edit/AddNew and Update (3020 otherwise).
    void setValue(const Variant &v);
    void setValue(Variant &&v);
    Field &operator=(const Variant &v)
    {
        setValue(v);
        return *this;
    }
    Field &operator=(Variant &&v)
    {
        setValue(std::move(v));
        return *this;
    }
    // rs["A"] = rs["B"] copies B's value into A, as assigning one field to
    // another does; it never rebinds A.
    Field(const Field &) = default;
    Field &operator=(const Field &other)
    {
        setValue(other.value());
        return *this;
    }
    operator Variant() const { return value(); }

private:
    friend class Recordset;
    Field(Recordset *rs, int index) : m_rs(rs), m_index(index) {}
    Recordset *m_rs;
    int m_index;
};

class Recordset {
public:
    // Opens source (a table name, a view name or SELECT text) on db. params are
    // bound to the source's `?` placeholders.
    Recordset(Database &db, const QString &source, RecordsetType type = RecordsetType::Dynaset,
              const Binds &params = {});
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // A second recordset over the same rows: same keyset, cache and bookmarks,
    // its own current row (none until it is moved).
    std::unique_ptr<Recordset> clone() const;

    // The source exactly as opened.
    const QString &name() const;
    RecordsetType type() const;
    bool updatable() const;
    Database &database() const;

    // Position.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(std::int64_t rows);
    bool eof() const;
    bool bof() const;
    // RecordCount: 0 when empty, otherwise the rows reached so far (1 right
    // after open), the full count after moveLast.
    std::int64_t recordCount() const;
    // The true number of rows.
    std::int64_t totalCount() const;
    // 0-based position of the current row, -1 when there is none; setting it moves there.
    std::int64_t absolutePosition() const;
    void setAbsolutePosition(std::int64_t position);

    // Finds, in the recordset's order. The current row moves to the match; when
    // nothing matches noMatch() is true and the current row stays where it was.
    bool findFirst(const Criteria &c);
    bool findLast(const Criteria &c);
    bool findNext(const Criteria &c);
    bool findPrevious(const Criteria &c);
    bool noMatch() const;

    // Table recordsets: the index that orders the rows ("PrimaryKey" for the
    // primary key) and a seek on it. op is "=", ">=", ">", "<=" or "<"; values
    // are the leading key columns. Sets noMatch().
    void setIndex(const QString &indexName);
    const QString &index() const;
    bool seek(const QString &op, const std::vector<Variant> &values);

    Bookmark bookmark() const;
    void setBookmark(Bookmark b);
    // The bookmark of the row last added or changed through this recordset.
    Bookmark lastModified() const;

    // Takes the keyset (or the copy) again and moves to the first row.
    void requery();

    // Changing rows.
    void edit();
    void addNew();
    void update();
    void cancelUpdate();
    void deleteRecord(); // deletes the current row
    EditMode editMode() const;

    // Fields.
    int fieldCount() const;
    Field &field(int ordinal);
    // By name, ignoring case (the names are hashed once per recordset); 3265 when
    // absent. A const char * name is UTF-8.
    Field &field(const QString &name);
    Field &field(QLatin1String name);
    Field &field(const char *name);
    Field &operator[](const QString &name) { return field(name); }
    Field &operator[](QLatin1String name) { return field(name); }
    Field &operator[](const char *name) { return field(name); }
    Field &operator[](int ordinal) { return field(ordinal); }
    Variant value(const QString &name) { return field(name).value(); }
    Variant value(QLatin1String name) { return field(name).value(); }
    Variant value(const char *name) { return field(name).value(); }
    int fieldIndex(const QString &name) const; // -1 when absent
    int fieldIndex(QLatin1String name) const;
    int fieldIndex(const char *name) const;

    void close();
    bool isOpen() const;

    // Where a row-lock for editing (a lock table kept by bound forms) is taken:
    // called with the base table and the rowid when Edit starts, and again with
    // lock false when the edit ends (Update, CancelUpdate, a move or close).
    using EditLockHook = std::function<void(const QString &table, std::int64_t rowid, bool lock)>;
    void setEditLockHook(EditLockHook hook);

    // Names fields (by ordinal; -1 is skipped) that are about to be read: the
    // rows read from now on carry them (shared with clones). Without it a field
    // is copied when first read, by reading its cached rows again.
    void prefetch(const std::vector<int> &ordinals);

    // For tests: rows read from the engine into the row cache so far (shared with clones).
    std::int64_t rowsFetched() const;

    // The keyset, row cache and statements shared with clones (recordset_internal.h).
    struct Shared;

private:
    friend class Field;
    Recordset(std::shared_ptr<Shared> shared);
    void buildFields();
    void requireOpen() const;
    void requireCurrent() const;
    void requireUpdatable() const;
    // Resolves a cursor left on the first row by open or requery.
    void settle() const;
    void moved() const; // the cursor changed rows
    void endEdit();
    Variant fieldValue(int index) const;
    void setFieldValue(int index, Variant &&v);
    bool find(const Criteria &c, int direction);

    std::shared_ptr<Shared> m_s;
    std::vector<Field> m_fields;
    mutable RecordsetCursor m_cur; // registered with the shared keyset while open
    bool m_noMatch = false;
    Bookmark m_lastModified = 0;
    EditMode m_editMode = EditMode::None;
    std::vector<Variant> m_buffer; // edit buffer
    std::vector<char> m_dirty;     // per field: assigned since Edit or AddNew
    Bookmark m_editRowid = 0;
    QByteArray m_editImage; // the row as Edit read it (quote() of each column)
    EditLockHook m_lockHook;
    // The page holding the current row, so reading several fields of one row
    // looks the row up once; valid while no move and no change of cached rows.
    mutable const recordset_internal::Page *m_page = nullptr;
    mutable int m_pageRow = 0;
    mutable std::uint64_t m_pageStamp = 0;
    mutable std::uint64_t m_pageEvictions = 0;
    mutable std::uint64_t m_moves = 0;
    mutable std::uint64_t m_pageMoves = ~std::uint64_t(0);
};
