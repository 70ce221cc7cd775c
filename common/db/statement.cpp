#include "db/statement.h"

#include "db/database.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>

namespace {

bool onlyBlanksOrSemicolons(const char *tail)
{
    // Trailing blanks, ';' and comments are allowed after the statement.
    const char *p = tail;
    while (p && *p) {
        if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char *end = std::strstr(p + 2, "*/");
            if (!end) return true;
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

QString textOf(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    const int bytes = sqlite3_value_bytes(v);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

Variant byStorageClass(sqlite3_value *v, int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return Variant(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Variant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return Variant::null();
    default:
        return Variant(textOf(v));
    }
}

int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// The stored forms "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" read without the
// general text parser (dates are read in every list and report).
bool parseStoredDate(const char *p, int n, vb::Date &out)
{
    if (n != 10 && n != 19) return false;
    if (p[4] != '-' || p[7] != '-') return false;
    const int y = digits(p, 4), m = digits(p + 5, 2), d = digits(p + 8, 2);
    if (y < 0 || m < 0 || d < 0) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > monthDays[m - 1] || (m == 2 && d == 29 && !leap)) return false;
    // Days from 1970-01-01 of a proleptic Gregorian date (civil-from-days inverse),
    // then shifted to the zero date 1899-12-30 (25569 days earlier).
    const int yy = y - (m <= 2 ? 1 : 0);
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = std::int64_t(era) * 146097 + doe - 719468 + 25569;
    std::int64_t secs = days * 86400;
    if (n == 19) {
        if ((p[10] != ' ' && p[10] != 'T') || p[13] != ':' || p[16] != ':') return false;
        const int hh = digits(p + 11, 2), mi = digits(p + 14, 2), ss = digits(p + 17, 2);
        if (hh < 0 || hh > 23 || mi < 0 || mi > 59 || ss < 0 || ss > 59) return false;
        secs += hh * 3600 + mi * 60 + ss;
    }
    out = vb::Date::fromSeconds(secs);
    return true;
}

Variant readDate(sqlite3_value *v, int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // A number in a date column is a date serial (days since the zero date).
        return Variant(vb::Date::fromSerial(sqlite3_value_double(v)));
    default: {
        vb::Date d;
        const auto *raw = reinterpret_cast<const char *>(sqlite3_value_text(v));
        if (raw && parseStoredDate(raw, sqlite3_value_bytes(v), d)) return Variant(d);
        QString text = textOf(v);
        if (vb::Date::fromIso(text, d)) return Variant(d);
        return Variant(std::move(text));
    }
    }
}

Variant readCurrencyValue(sqlite3_value *v, int storage)
{
    switch (storage) {
    case SQLITE_NULL:
        return Variant::null();
    case SQLITE_INTEGER:
        return Variant(::Currency(std::int64_t(sqlite3_value_int64(v))));
    case SQLITE_FLOAT:
        return Variant(::Currency::fromDouble(sqlite3_value_double(v)));
    default: {
        ::Currency c;
        QString text = textOf(v);
        if (::Currency::tryParse(text.trimmed(), c)) return Variant(c);
        return Variant(std::move(text));
    }
    }
}

} // namespace

// Writes s as UTF-8 into out (reusing its storage). False when s holds a lone
// surrogate, which is left to QString::toUtf8() to replace as it does elsewhere.
static bool encodeUtf8(const QString &s, Statement::TextBuffer &out)
{
    const qsizetype n = s.size();
    const std::size_t need = std::size_t(n) * 3 + 1;
    if (out.capacity < need) {
        out.data.reset(new char[need]);
        out.capacity = need;
    }
    const char16_t *in = reinterpret_cast<const char16_t *>(s.utf16());
    char *o = out.data.get();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = in[i];
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c < 0xDC00 && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            const char32_t u = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
            *o++ = char(0xF0 | (u >> 18));
            *o++ = char(0x80 | ((u >> 12) & 0x3F));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        } else {
            return false;
        }
    }
    out.size = std::size_t(o - out.data.get());
    return true;
}

Variant readColumnValue(sqlite3_value *v, FieldType type)
{
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL) return Variant::null();
    switch (type) {
    case FieldType::Boolean:
        if (storage == SQLITE_TEXT) {
            const QString t = textOf(v).trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return Variant(true);
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return Variant(false);
        }
        return Variant(sqlite3_value_double(v) != 0.0);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        if (storage == SQLITE_INTEGER) return Variant(static_cast<long long>(sqlite3_value_int64(v)));
        return byStorageClass(v, storage);
    case FieldType::Currency:
        return readCurrencyValue(v, storage);
    case FieldType::Single:
    case FieldType::Double:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Variant(sqlite3_value_double(v));
        return byStorageClass(v, storage);
    case FieldType::Date:
        return readDate(v, storage);
    case FieldType::Text:
    case FieldType::Memo:
        return Variant(textOf(v));
    case FieldType::Unknown:
    default:
        return byStorageClass(v, storage);
    }
}

namespace {

// One sqlite3_column_value() call per column read: the value is then read with
// the sqlite3_value_*() functions, which skip the per-call statement checks.
inline Variant readTyped(sqlite3_stmt *stmt, int col, FieldType type)
{
    return readColumnValue(sqlite3_column_value(stmt, col), type);
}

} // namespace

Statement::Statement(Database &db, const QString &sql, EngineContext context)
        : m_db(&db), m_sql(sql), m_context(context)
{
    if (!db.handle()) throwTavError(3420, sql); // object invalid or no longer set
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    db.m_preparing = &sql;
    const int rc = sqlite3_prepare_v3(db.handle(), utf8.constData(), int(utf8.size()) + 1, SQLITE_PREPARE_PERSISTENT,
                                      &m_stmt, &tail);
    db.m_preparing = nullptr;
    // A table of a read-only attached file reached without its schema: the main file lacks it.
    if (const QString table = db.takeUnqualifiedAttached(sql); !table.isEmpty()) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throwTavError(3078, QStringLiteral("%1 [no table %2 in the main file]").arg(sql, table));
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throwEngineError(db.handle(), rc, context, sql);
    }
    if (!m_stmt) // empty text or only a comment
        throwTavError(3075, sql);
    if (!onlyBlanksOrSemicolons(tail)) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throwTavError(3075, sql);
    }
}

Statement::~Statement()
{
    if (m_stmt) sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement &&other) noexcept
        : m_db(other.m_db), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)), m_context(other.m_context),
          m_types(std::move(other.m_types)), m_typesReady(other.m_typesReady),
          m_textBuffers(std::move(other.m_textBuffers))
{
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        if (m_stmt) sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        m_context = other.m_context;
        m_types = std::move(other.m_types);
        m_typesReady = other.m_typesReady;
        m_textBuffers = std::move(other.m_textBuffers);
        other.m_stmt = nullptr;
    }
    return *this;
}

void Statement::bind(int index, const Variant &value)
{
    int rc = SQLITE_OK;
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case Variant::Type::Boolean:
        rc = sqlite3_bind_int(m_stmt, index, *value.get<bool>() ? 1 : 0);
        break;
    case Variant::Type::Long:
        rc = sqlite3_bind_int64(m_stmt, index, *value.get<std::int64_t>());
        break;
    case Variant::Type::Double:
        rc = sqlite3_bind_double(m_stmt, index, *value.get<double>());
        break;
    case Variant::Type::Currency:
        rc = sqlite3_bind_double(m_stmt, index, value.get<::Currency>()->toDouble());
        break;
    case Variant::Type::Date:
        rc = bindText(index, value.get<vb::Date>()->toIso());
        break;
    case Variant::Type::String:
        rc = bindText(index, *value.get<QString>());
        break;
    }
    if (rc == SQLITE_RANGE) throwTavError(3061, m_sql); // more values than parameters
    if (rc != SQLITE_OK) throwEngineError(m_db->handle(), rc, m_context, m_sql);
}

int Statement::bindText(int index, const QString &text)
{
    // The UTF-8 goes into this parameter's own buffer, kept until the parameter is
    // bound again or the statement is destroyed, so SQLite need not copy it.
    if (index < 1 || index > sqlite3_bind_parameter_count(m_stmt)) return SQLITE_RANGE;
    if (text.isEmpty()) return sqlite3_bind_text(m_stmt, index, "", 0, SQLITE_STATIC);
    if (m_textBuffers.size() < std::size_t(index)) m_textBuffers.resize(std::size_t(index));
    TextBuffer &buffer = m_textBuffers[std::size_t(index) - 1];
    if (!encodeUtf8(text, buffer)) {
        const QByteArray utf8 = text.toUtf8();
        buffer.data.reset(new char[std::size_t(utf8.size()) + 1]);
        buffer.capacity = std::size_t(utf8.size()) + 1;
        buffer.size = std::size_t(utf8.size());
        std::memcpy(buffer.data.get(), utf8.constData(), buffer.size);
    }
    if (buffer.size == 0) return sqlite3_bind_text(m_stmt, index, "", 0, SQLITE_STATIC);
    return sqlite3_bind_text(m_stmt, index, buffer.data.get(), int(buffer.size), SQLITE_STATIC);
}

void Statement::bindAll(const Binds &values)
{
    if (int(values.size()) != parameterCount()) throwTavError(3061, m_sql); // too few (or too many) parameters
    for (std::size_t i = 0; i < values.size(); ++i) bind(int(i) + 1, values[i]);
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(m_stmt); }

void Statement::clearBindings() { sqlite3_clear_bindings(m_stmt); }

bool Statement::step()
{
    if (m_db->m_parked && m_db->m_parked != this) m_db->releaseParkedRead();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(m_stmt);
    throwEngineError(m_db->handle(), rc, m_context, m_sql);
}

int Statement::execute()
{
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE
    // run on the connection; a statement that changed no row (a table or an
    // index made or dropped) affected none, whatever ran before it.
    const sqlite3_int64 before = sqlite3_total_changes64(m_db->handle());
    while (step()) {}
    const int changed = sqlite3_total_changes64(m_db->handle()) == before ? 0 : sqlite3_changes(m_db->handle());
    sqlite3_reset(m_stmt);
    return changed;
}

void Statement::reset()
{
    // (Only a statement mid-step can be the connection's parked read.)
    if (sqlite3_stmt_busy(m_stmt) && m_db->m_parked == this) m_db->m_parked = nullptr;
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int col) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, col)); }

QString Statement::declaredType(int col) const
{
    const char *t = sqlite3_column_decltype(m_stmt, col);
    return t ? QString::fromUtf8(t) : QString();
}

void Statement::prepareColumns() const
{
    const int n = sqlite3_column_count(m_stmt);
    m_types.assign(std::size_t(n), DeclaredType{});
    for (int i = 0; i < n; ++i) {
        const char *t = sqlite3_column_decltype(m_stmt, i);
        if (t) m_types[std::size_t(i)] = parseDeclaredType(QString::fromUtf8(t));
    }
    m_typesReady = true;
}

FieldType Statement::columnType(int col) const
{
    if (!m_typesReady) prepareColumns();
    return m_types.at(std::size_t(col)).type;
}

int Statement::columnSize(int col) const
{
    if (!m_typesReady) prepareColumns();
    return m_types.at(std::size_t(col)).size;
}

QString Statement::tableName(int col) const
{
    const char *t = sqlite3_column_table_name(m_stmt, col);
    return t ? QString::fromUtf8(t) : QString();
}

QString Statement::originName(int col) const
{
    const char *t = sqlite3_column_origin_name(m_stmt, col);
    return t ? QString::fromUtf8(t) : QString();
}

int Statement::columnIndex(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool Statement::isNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }

Variant Statement::value(int col) const
{
    if (!m_typesReady) prepareColumns();
    if (col < 0 || col >= int(m_types.size())) throwTavError(3265, m_sql);
    return readTyped(m_stmt, col, m_types[std::size_t(col)].type);
}

Variant Statement::valueAs(int col, FieldType type) const
{
    if (col < 0 || col >= columnCount()) throwTavError(3265, m_sql);
    return readTyped(m_stmt, col, type);
}

Variant Statement::readCurrency(int col) const { return valueAs(col, FieldType::Currency); }

std::int64_t Statement::readInt64(int col) const { return sqlite3_column_int64(m_stmt, col); }

double Statement::readDouble(int col) const { return sqlite3_column_double(m_stmt, col); }

QString Statement::readText(int col) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    const int bytes = sqlite3_column_bytes(m_stmt, col);
    return text ? QString::fromUtf8(text, bytes) : QString();
}
