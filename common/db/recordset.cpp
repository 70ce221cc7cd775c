// The recordset's cursor and its edit API. What a source is lives in
// recordset_source.cpp, the keyset and the row cache in recordset_keyset.cpp.

#include "db/recordset.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/recordset_internal.h"
#include "db/sql_names.h"

#include <algorithm>
#include <optional>

using namespace recordset_internal;

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool onRow(const RecordsetCursor &c)
{
    return c.state == RecordsetCursor::OnRow || c.state == RecordsetCursor::OnDeleted;
}

} // namespace

// ---------------------------------------------------------------- Field

const QString &Field::name() const { return m_rs->m_s->cols()[size_t(m_index)].name; }
FieldType Field::fieldType() const { return m_rs->m_s->cols()[size_t(m_index)].info.type; }
int Field::type() const { return int(fieldType()); }
int Field::size() const { return m_rs->m_s->cols()[size_t(m_index)].info.size; }
bool Field::required() const { return m_rs->m_s->cols()[size_t(m_index)].info.required; }
bool Field::allowZeroLength() const { return m_rs->m_s->cols()[size_t(m_index)].info.allowZeroLength; }
const Variant &Field::defaultValue() const { return m_rs->m_s->cols()[size_t(m_index)].info.defaultValue; }
const QString &Field::sourceTable() const { return m_rs->m_s->p().table; }
const QString &Field::sourceField() const { return m_rs->m_s->cols()[size_t(m_index)].origin; }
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
    s.params = params;
    // Outside a transaction the schema stamp may be the one read last (see
    // Database::schemaStamp): the open's own reads see any change another
    // connection made since, and the source is then planned and opened again
    // on the changed schema. (Asking again costs no statement when nothing
    // was committed meanwhile.)
    const bool outside = sqlite3_get_autocommit(db.handle()) != 0;
    const std::int64_t stamp = db.schemaStamp();
    for (int attempt = 0;; ++attempt) {
        s.plan = recordsetPlan(db, source, type);
        s.updatable = s.plan->updatable && !db.isReadOnly();
        s.prepareColumns();
        const bool recheck = outside && attempt == 0;
        try {
            s.open();
        } catch (const TavError &) {
            if (recheck && db.schemaStamp() != stamp) continue;
            throw;
        }
        if (recheck && db.schemaStamp() != stamp) continue;
        break;
    }
    s.cursors.push_back(&m_cur);
    m_cur.state = s.empty ? RecordsetCursor::BeforeFirst : RecordsetCursor::First;
    buildFields();
}

Recordset::Recordset(std::shared_ptr<Shared> shared) : m_s(std::move(shared))
{
    m_s->cursors.push_back(&m_cur);
    buildFields();
}

Recordset::~Recordset()
{
    try {
        close();
    } catch (...) {}
}

void Recordset::buildFields()
{
    if (m_s->nameHashes.size() != m_s->cols().size()) m_s->hashNames();
    m_fields.clear();
    m_fields.reserve(m_s->cols().size());
    for (size_t i = 0; i < m_s->cols().size(); ++i) m_fields.push_back(Field(this, int(i)));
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
    return m_s->p().type;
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

void Recordset::prefetch(const std::vector<int> &ordinals)
{
    requireOpen();
    for (const int i : ordinals)
        if (i >= 0 && size_t(i) < m_s->cols().size()) m_s->want(i);
}

void Recordset::close()
{
    if (!m_s) return;
    endEdit();
    std::erase(m_s->cursors, &m_cur);
    m_fields.clear();
    m_page = nullptr;
    m_s.reset();
}

// ---- position

void Recordset::moved() const
{
    ++m_moves;
    m_page = nullptr;
    if (!m_s || m_cur.state != RecordsetCursor::OnRow) return;
    m_s->reachedAt(m_cur);
    // The new row's page, when cached, serves its fields at once (and is kept
    // as recently used).
    const RowRef row = m_s->usedRow(m_cur);
    if (!row) return; // not cached, or deleted by someone else (3167 when read)
    m_page = row.page;
    m_pageRow = row.row;
    m_pageStamp = m_s->stamp;
    m_pageEvictions = m_s->evictions;
    m_pageMoves = m_moves;
}

void Recordset::settle() const
{
    if (m_cur.state != RecordsetCursor::First) return;
    Shared &s = *m_s;
    if (!s.first(m_cur)) m_cur.state = RecordsetCursor::AfterLast;
    moved();
}

bool Recordset::eof() const
{
    requireOpen();
    settle();
    if (m_cur.state == RecordsetCursor::OnRow) return false; // (a row is there: the set has rows)
    Shared &s = *m_s;
    if (!s.hasRows()) return true;
    if (m_cur.state == RecordsetCursor::OnDeleted) {
        // On a deleted row with no row after it.
        if (m_cur.segment < 0) return m_cur.index >= std::int64_t(s.added.size());
        const auto &seg = *s.segments[size_t(m_cur.segment)];
        return m_cur.index >= seg.size() && seg.atEnd && s.added.empty();
    }
    return m_cur.state == RecordsetCursor::AfterLast;
}

bool Recordset::bof() const
{
    requireOpen();
    settle();
    return !m_s->hasRows() || m_cur.state == RecordsetCursor::BeforeFirst;
}

void Recordset::requireCurrent() const
{
    requireOpen();
    settle();
    if (m_cur.state == RecordsetCursor::OnDeleted) throwTavError(3167, QStringLiteral("Recordset"));
    if (m_cur.state != RecordsetCursor::OnRow) throwTavError(3021, QStringLiteral("Recordset"));
}

void Recordset::requireUpdatable() const
{
    requireOpen();
    if (!m_s->updatable) throwTavError(3027, m_s->source);
}

void Recordset::moveFirst()
{
    requireOpen();
    if (m_editMode != EditMode::None) endEdit();
    m_s->backward = false;
    if (!m_s->first(m_cur)) throwTavError(3021, QStringLiteral("Recordset"));
    moved();
}

void Recordset::moveLast()
{
    requireOpen();
    if (m_editMode != EditMode::None) endEdit();
    m_s->backward = true;
    if (!m_s->last(m_cur)) throwTavError(3021, QStringLiteral("Recordset"));
    moved();
}

void Recordset::moveNext()
{
    requireOpen();
    settle();
    Shared &s = *m_s;
    if (m_cur.state == RecordsetCursor::AfterLast ||
        (m_cur.state != RecordsetCursor::OnDeleted && m_cur.state != RecordsetCursor::OnRow && !s.hasRows()))
        throwTavError(3021, QStringLiteral("Recordset"));
    if (m_editMode != EditMode::None) endEdit();
    s.backward = false;
    const bool on = m_cur.state == RecordsetCursor::BeforeFirst ? s.first(m_cur) : s.next(m_cur);
    if (!on) m_cur.state = RecordsetCursor::AfterLast;
    moved();
}

void Recordset::movePrevious()
{
    requireOpen();
    settle();
    Shared &s = *m_s;
    if (m_cur.state == RecordsetCursor::BeforeFirst || !s.hasRows()) throwTavError(3021, QStringLiteral("Recordset"));
    if (m_editMode != EditMode::None) endEdit();
    s.backward = true;
    const bool on = m_cur.state == RecordsetCursor::AfterLast ? s.last(m_cur) : s.previous(m_cur);
    if (!on) m_cur.state = RecordsetCursor::BeforeFirst;
    moved();
}

void Recordset::move(std::int64_t rows)
{
    requireOpen();
    settle();
    if (!onRow(m_cur)) throwTavError(3021, QStringLiteral("Recordset"));
    if (m_editMode != EditMode::None) endEdit();
    Shared &s = *m_s;
    const bool deleted = m_cur.state == RecordsetCursor::OnDeleted;
    const std::int64_t target = s.position(m_cur) + (deleted && rows > 0 ? rows - 1 : rows);
    s.backward = rows < 0;
    if (target < 0)
        m_cur.state = RecordsetCursor::BeforeFirst;
    else if (!s.toPosition(target, m_cur))
        m_cur.state = RecordsetCursor::AfterLast;
    moved();
}

std::int64_t Recordset::recordCount() const
{
    requireOpen();
    settle();
    Shared &s = *m_s;
    if (!s.hasRows()) return 0;
    return std::max<std::int64_t>(1, s.reachedCount());
}

std::int64_t Recordset::totalCount() const
{
    requireOpen();
    return m_s->count();
}

std::int64_t Recordset::absolutePosition() const
{
    requireOpen();
    settle();
    if (m_cur.state != RecordsetCursor::OnRow) return -1;
    return m_s->position(m_cur);
}

void Recordset::setAbsolutePosition(std::int64_t position)
{
    requireOpen();
    if (m_editMode != EditMode::None) endEdit();
    if (position < 0 || !m_s->toPosition(position, m_cur)) throwTavError(3001, QStringLiteral("AbsolutePosition"));
    moved();
}

Bookmark Recordset::bookmark() const
{
    requireCurrent();
    return m_s->entry(m_cur).rowid;
}

void Recordset::setBookmark(Bookmark b)
{
    requireOpen();
    if (m_editMode != EditMode::None) endEdit();
    RecordsetCursor found = m_cur;
    if (!m_s->toRowid(b, found)) throwTavError(3159, QStringLiteral("Bookmark"));
    m_cur = found;
    moved();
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
    Shared &s = *m_s;
    // Clones keep their rows where the rows still are.
    std::vector<std::pair<RecordsetCursor *, std::int64_t>> others;
    for (RecordsetCursor *c : s.cursors)
        if (c != &m_cur) others.emplace_back(c, onRow(*c) ? c->rowid : 0);
    s.open();
    for (auto [c, rowid] : others) {
        c->state = RecordsetCursor::BeforeFirst;
        if (rowid != 0) {
            RecordsetCursor found;
            if (s.toRowid(rowid, found)) *c = found;
        }
    }
    m_cur.state = s.empty ? RecordsetCursor::BeforeFirst : RecordsetCursor::First;
    moved();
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
    // Fast path: the current row's page, read since the last move and with no
    // change to cached rows since, holds the column.
    if (m_page && m_pageMoves == m_moves && m_editMode == EditMode::None && m_pageStamp == m_s->stamp &&
        m_pageEvictions == m_s->evictions && m_page->loaded[size_t(index)])
        return m_page->value(m_pageRow, index);
    requireOpen();
    if (m_editMode != EditMode::None) return m_buffer[size_t(index)];
    requireCurrent();
    Shared &s = *m_s;
    const RowRef row = s.rowAt(m_cur, index);
    if (!row) throwTavError(3167, s.source);
    m_page = row.page;
    m_pageRow = row.row;
    m_pageStamp = s.stamp;
    m_pageEvictions = s.evictions;
    m_pageMoves = m_moves;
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

namespace {

enum FindWay { FindFirst, FindLast, FindNext, FindPrevious };

} // namespace

// Finds in the recordset's order. Over a keyed order a find that SQL can answer
// (the criteria name plain columns of the base table) runs as one statement
// bounded by the current row's key; rows added through the recordset, which
// follow all the others, are tested in C++. Otherwise the rows are walked and
// tested in C++.
bool Recordset::find(const Criteria &c, int way)
{
    requireOpen();
    settle();
    Shared &s = *m_s;
    const RecordsetPlan &pl = s.p();
    m_noMatch = true;
    bool usable = !pl.materialised;
    for (const QString &name : c.columns()) {
        const int i = s.columnIndex(QStringView(name));
        if (i < 0) throwTavError(3265, name);
        if (!sameName(s.cols()[size_t(i)].origin, name)) usable = false;
    }
    if (!s.hasRows()) return false;
    if ((way == FindNext && m_cur.state == RecordsetCursor::AfterLast) ||
        (way == FindPrevious && m_cur.state == RecordsetCursor::BeforeFirst))
        return false;
    const bool forward = way == FindFirst || way == FindNext;
    RecordsetCursor start = m_cur;
    if (way == FindFirst) start.state = RecordsetCursor::BeforeFirst;
    if (way == FindLast) start.state = RecordsetCursor::AfterLast;

    // Bound to the columns only when rows are tested in C++ (a find SQL runs needs none).
    std::optional<Criteria::Bound> bound;
    auto test = [&](const RecordsetCursor &, const RowRef &row) {
        if (!bound) bound = c.bind([&](const QString &name) { return s.columnIndex(QStringView(name)); });
        return bound->matches([&](int i) { return row.value(i); });
    };
    auto land = [&](const RecordsetCursor &found) {
        if (m_editMode != EditMode::None) endEdit();
        m_cur = found;
        m_noMatch = false;
        moved();
        return true;
    };
    // Walks from start, testing each row in C++, within the added rows only when asked.
    auto walk = [&](const RecordsetCursor &from, bool addedOnly) {
        RecordsetCursor found;
        if (!s.scan(
                    from, forward, false,
                    [&](const RecordsetCursor &at, const RowRef &row) {
                        if (addedOnly && at.segment >= 0) return false;
                        return test(at, row);
                    },
                    found))
            return false;
        if (addedOnly && found.segment >= 0) return false;
        return land(found);
    };

    if (pl.order == KeyOrder::Ordinal || !usable || start.state == RecordsetCursor::OnDeleted) {
        if (pl.order == KeyOrder::Ordinal && usable && !pl.materialised) {
            // The whole keyset is known: the matching rowids by SQL, each placed by its key.
            const Criteria::Sql where = c.toSql();
            Statement &st =
                    s.statement(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(pl.quotedTable, where.where));
            ResetOnExit guard{st};
            st.bindAll(where.values);
            const std::int64_t ordered = s.segments.empty() ? 0 : s.segments.front()->size();
            auto global = [&](const RecordsetCursor &at) {
                return at.segment < 0 ? ordered + at.index : at.index; // at.index: the next row when deleted
            };
            std::int64_t from = -1; // the current row's place in the ordered rows, then the added ones
            if (start.state == RecordsetCursor::AfterLast) from = ordered + std::int64_t(s.added.size());
            if (onRow(start)) from = global(start);
            std::int64_t best = -1;
            RecordsetCursor bestAt;
            while (st.step()) {
                RecordsetCursor at;
                if (!s.toRowid(st.readInt64(0), at)) continue;
                const std::int64_t g = global(at);
                const bool after = start.state == RecordsetCursor::OnDeleted ? g >= from : g > from;
                if (forward ? (after && (best < 0 || g < best)) : (g < from && g > best)) {
                    best = g;
                    bestAt = at;
                }
            }
            return best >= 0 && land(bestAt);
        }
        return walk(start, false);
    }

    // A keyed order, criteria SQL can run.
    const bool inAdded = start.segment < 0 && onRow(start);
    if (inAdded) {
        if (walk(start, true)) return true;
        if (forward) return false; // nothing follows the added rows
        start.state = RecordsetCursor::AfterLast;
    }
    if (forward && start.state == RecordsetCursor::AfterLast) return false;
    RawKey key;
    if (onRow(start) && !s.rawKeyOf(start, key)) return walk(start, false); // deleted by someone else meanwhile
    // From the current row on (after or before it), or backward from the
    // highest key at open, with it; a row found past that key (changed by
    // someone else since) ends a find forward: every row after it is too.
    const bool fromHigh = !onRow(start) && !forward && s.hasHigh;
    const RawKey *from = onRow(start) ? &key : (fromHigh ? &s.highRaw : nullptr);
    const Criteria::Sql where = c.toSql();
    RecordsetPlan::Read read;
    s.readWanted(read);
    read.condition = where.where;
    read.forward = forward;
    read.one = true;
    for (const KeyPart &part : s.rangeParts(from, fromHigh, nullptr, false, forward)) {
        read.part = part;
        Statement &st = s.statement(pl.readSql(read));
        ResetOnExit guard{st};
        s.bindSource(st);
        for (size_t i = 0; i < where.values.size(); ++i) st.bind(pl.paramCount + 1 + int(i), where.values[i]);
        s.bindRead(st, read, int(where.values.size()), 0, from, nullptr, 1);
        if (!st.step()) continue;
        if (forward && s.pastHighKey(st)) break;
        RecordsetCursor found = m_cur;
        s.jump(st, true, found);
        return land(found);
    }
    if (forward && !s.added.empty()) {
        RecordsetCursor found;
        for (std::int64_t i = 0; i < std::int64_t(s.added.size()); ++i) {
            found = {RecordsetCursor::OnRow, -1, i, s.added[size_t(i)].rowid};
            const RowRef row = s.rowAt(found);
            if (row && test(found, row)) return land(found);
        }
    }
    return false;
}

bool Recordset::findFirst(const Criteria &c) { return find(c, FindFirst); }
bool Recordset::findLast(const Criteria &c) { return find(c, FindLast); }
bool Recordset::findNext(const Criteria &c) { return find(c, FindNext); }
bool Recordset::findPrevious(const Criteria &c) { return find(c, FindPrevious); }

bool Recordset::noMatch() const
{
    requireOpen();
    return m_noMatch;
}

// ---- index and seek

const QString &Recordset::index() const
{
    requireOpen();
    return m_s->p().index;
}

void Recordset::setIndex(const QString &indexName)
{
    requireOpen();
    Shared &s = *m_s;
    if (s.p().type != RecordsetType::Table) throwTavError(3251, s.source);
    if (!s.tablePlan) s.tablePlan = s.plan;
    auto plan = indexPlan(*s.db, s.source, s.tablePlan, indexName); // 3015 for an unknown index
    if (m_editMode != EditMode::None) endEdit();
    s.plan = std::move(plan);
    requery();
}

// One statement on the index: the first (or, for < and <=, the last) row of the
// index's order whose leading key columns compare with the values as asked.
bool Recordset::seek(const QString &op, const std::vector<Variant> &values)
{
    requireOpen();
    Shared &s = *m_s;
    const RecordsetPlan &pl = s.p();
    if (pl.type != RecordsetType::Table) throwTavError(3251, s.source);
    if (pl.index.isEmpty()) throwTavError(3019, s.source);
    if (values.empty() || values.size() > pl.indexColumns.size()) throwTavError(3001, QStringLiteral("Seek"));
    const QString o = op.trimmed();
    const bool eq = o == QLatin1String("="), ge = o == QLatin1String(">="), gt = o == QLatin1String(">");
    const bool le = o == QLatin1String("<="), lt = o == QLatin1String("<");
    if (!(eq || ge || gt || le || lt)) throwTavError(3001, QStringLiteral("Seek"));
    if (m_editMode != EditMode::None) endEdit();

    const bool backward = le || lt;
    RecordsetCursor found = m_cur;
    bool hit = false;
    if (pl.order == KeyOrder::Ordinal) {
        // The index is read in its columns' ascending order, a Null first:
        // the row wanted is the first (or, backward, the last) whose leading
        // columns are equal to the values, or past them at the first column
        // that differs. Scalar terms, so a row whose key holds a Null is
        // compared as the order places it (a row value would drop it).
        QStringList alternatives, equalSoFar;
        Binds binds, equalBinds;
        for (size_t i = 0; i < values.size(); ++i) {
            const QString c = pl.qualifier + u'.' + sqlName(pl.indexColumns[i]);
            const bool null = values[i].isNull();
            if (!eq) {
                QString past;
                if (!backward)
                    past = null ? c + QStringLiteral(" IS NOT NULL") : c + QStringLiteral(" > ?");
                else if (!null)
                    past = QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(c);
                if (!past.isEmpty()) {
                    alternatives << QStringList(equalSoFar + QStringList{past}).join(QStringLiteral(" AND "));
                    binds.insert(binds.end(), equalBinds.begin(), equalBinds.end());
                    if (!null) binds.push_back(values[i]);
                }
            }
            equalSoFar << c + QStringLiteral(" IS ?");
            equalBinds.push_back(values[i]);
        }
        if (eq || ge || le) {
            alternatives << equalSoFar.join(QStringLiteral(" AND "));
            binds.insert(binds.end(), equalBinds.begin(), equalBinds.end());
        }
        if (!alternatives.isEmpty()) {
            QStringList order;
            for (const QString &column : pl.indexColumns)
                order << sqlName(column) + QLatin1String(backward ? " DESC" : "");
            order << QLatin1String(backward ? "rowid DESC" : "rowid");
            Statement &st = s.statement(QStringLiteral("SELECT rowid FROM %1 WHERE (%2) ORDER BY %3 LIMIT 1")
                                                .arg(pl.quotedTable, alternatives.join(QStringLiteral(") OR (")),
                                                     order.join(QStringLiteral(", "))));
            ResetOnExit guard{st};
            st.bindAll(binds);
            hit = st.step() && s.toRowid(st.readInt64(0), found);
        }
    } else if (eq) {
        // The index's leading columns, each equal to its value.
        QStringList terms;
        for (size_t i = 0; i < values.size(); ++i)
            terms << (pl.order == KeyOrder::Columns ? pl.qualifier + u'.' + sqlName(pl.keys[i].origin)
                                                    : pl.qualifier + QStringLiteral(".rowid")) +
                             QStringLiteral(" IS ?");
        const QString cond = terms.join(QStringLiteral(" AND "));
        RecordsetPlan::Read read;
        s.readWanted(read);
        read.condition = cond;
        read.one = true;
        Statement &st = s.statement(pl.readSql(read));
        ResetOnExit guard{st};
        for (size_t i = 0; i < values.size(); ++i) st.bind(int(i) + 1, values[i]);
        s.bindRead(st, read, int(values.size()), 0, nullptr, nullptr, 1);
        if (st.step()) {
            s.jump(st, true, found);
            hit = true;
        }
    } else {
        // The values as the first values of a key, read from as a walk reads
        // (a Null sorts first): the rows at or past them, group by group.
        RawKey key(values.size());
        Statement &echo = s.statement(QStringLiteral("SELECT ?"));
        for (size_t i = 0; i < values.size(); ++i) {
            ResetOnExit echoGuard{echo};
            echo.bind(1, values[i]);
            echo.step();
            key[i].set(sqlite3_column_value(echo.handle(), 0));
        }
        RecordsetPlan::Read read;
        s.readWanted(read);
        read.forward = !backward;
        read.one = true;
        for (const KeyPart &part : s.rangeParts(&key, ge || le, nullptr, false, !backward)) {
            read.part = part;
            Statement &st = s.statement(pl.readSql(read));
            ResetOnExit guard{st};
            s.bindRead(st, read, 0, 0, &key, nullptr, 1);
            if (st.step()) {
                s.jump(st, true, found);
                hit = true;
                break;
            }
        }
    }
    m_noMatch = !hit;
    if (hit) {
        m_cur = found;
        moved();
    }
    return hit;
}

// ---- changes

EditMode Recordset::editMode() const
{
    requireOpen();
    return m_editMode;
}

void Recordset::endEdit()
{
    if (m_editMode == EditMode::InProgress && m_lockHook && m_s) m_lockHook(m_s->p().table, m_editRowid, false);
    m_editMode = EditMode::None;
    // The edit buffer keeps its elements for the next AddNew (read only while editing).
    m_dirty.clear();
    m_editRowid = 0;
}

namespace {

// quote() of every column: the stored row exactly (a REAL to the last bit).
QString imageList(const std::vector<SourceColumn> &cols)
{
    QString s;
    for (const auto &c : cols)
        s += (s.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("quote(%1)").arg(sqlName(c.origin));
    return s;
}

QByteArray imageOf(sqlite3_stmt *h, int firstCol, int n)
{
    QByteArray out;
    for (int c = 0; c < n; ++c) {
        out += reinterpret_cast<const char *>(sqlite3_column_text(h, firstCol + c));
        out += '\x1f';
    }
    return out;
}

} // namespace

void Recordset::edit()
{
    requireUpdatable();
    if (m_editMode != EditMode::None) endEdit();
    requireCurrent();
    Shared &s = *m_s;
    const std::int64_t rowid = s.entry(m_cur).rowid;
    // The row is read afresh: the cached copy may be older than another clerk's change.
    QString list;
    for (const auto &c : s.cols()) list += sqlName(c.origin) + QStringLiteral(", ");
    const QString &table = s.p().quotedTable;
    const QString image = imageList(s.cols());
    Statement &st = s.statement(QStringLiteral("SELECT %1%2 FROM %3 WHERE rowid = ?").arg(list, image, table));
    ResetOnExit guard{st};
    st.bind(1, Variant(static_cast<long long>(rowid)));
    if (!st.step()) {
        s.forget(m_cur);
        throwTavError(3167, s.source);
    }
    const int n = int(s.cols().size());
    std::vector<Variant> fresh;
    fresh.reserve(size_t(n));
    for (int c = 0; c < n; ++c)
        fresh.push_back(readColumnValue(sqlite3_column_value(st.handle(), c), s.cols()[size_t(c)].info.type));
    // A cached copy that differs is read again when next shown.
    const KeyEntry &e = s.entry(m_cur);
    if (e.slot < s.pageSlots.size() && s.pageSlots[e.slot] && s.generations[e.slot] == e.generation) {
        const Page &page = *s.pageSlots[e.slot];
        for (int c = 0; c < n; ++c)
            if (e.row < page.rowids.size() && page.rowids[e.row] == rowid && page.present[e.row] &&
                page.loaded[size_t(c)] && !(page.value(e.row, c) == fresh[size_t(c)])) {
                s.forget(m_cur);
                break;
            }
    }
    m_editImage = imageOf(st.handle(), n, n);
    if (m_lockHook) m_lockHook(s.p().table, rowid, true);
    m_buffer = std::move(fresh);
    m_dirty.assign(m_buffer.size(), 0);
    m_editRowid = rowid;
    m_editMode = EditMode::InProgress;
}

void Recordset::addNew()
{
    requireUpdatable();
    if (m_editMode != EditMode::None) endEdit();
    m_buffer.resize(m_s->cols().size());
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        const Variant &d = m_s->cols()[i].info.defaultValue;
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
        if (m_dirty[i] && s.cols()[i].info.type != FieldType::Unknown) checkFieldValue(s.cols()[i].info, m_buffer[i]);

    const QString &table = s.p().quotedTable;
    if (m_editMode == EditMode::InProgress) {
        QString set;
        Binds binds;
        for (size_t i = 0; i < m_buffer.size(); ++i) {
            if (!m_dirty[i]) continue;
            set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + sqlName(s.cols()[i].origin) +
                   QStringLiteral(" = ?");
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
                const QString image = imageList(s.cols());
                Statement &read = s.statement(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(image, table));
                ResetOnExit guard{read};
                read.bind(1, Variant(static_cast<long long>(rowid)));
                if (!read.step()) throwTavError(3167, s.source);
                if (imageOf(read.handle(), 0, int(s.cols().size())) != m_editImage) {
                    read.reset();
                    s.db->rollback();
                    s.forget(m_cur);
                    endEdit();
                    throwTavError(3197, s.source);
                }
            }
            if (!set.isEmpty()) {
                Statement &st = s.statement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, set),
                                            EngineContext::SavingRecord);
                ResetOnExit guard{st};
                binds.push_back(Variant(static_cast<long long>(rowid)));
                st.bindAll(binds);
                if (st.execute() == 0) throwTavError(3167, s.source);
                s.forget(m_cur);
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
            names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + sqlName(s.cols()[i].origin);
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        }
        const QString sql = names.isEmpty()
                                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names, marks);
        s.insertStmt = &s.statement(sql, EngineContext::SavingRecord);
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
    // The current row stays where it was; the new row follows all the others.
    s.append(rowid);
    m_lastModified = rowid;
    endEdit();
}

void Recordset::deleteRecord()
{
    requireUpdatable();
    if (m_editMode != EditMode::None) endEdit();
    requireCurrent();
    Shared &s = *m_s;
    const std::int64_t rowid = s.entry(m_cur).rowid;
    const QString &table = s.p().quotedTable;
    Statement &st =
            s.statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), EngineContext::SavingRecord);
    int changed = 0;
    {
        ResetOnExit guard{st};
        st.bind(1, Variant(static_cast<long long>(rowid)));
        changed = st.execute();
    }
    s.erase(m_cur);
    moved();
    if (changed == 0) throwTavError(3167, s.source);
}
