#pragma once
// The bare SQLite side of the benchmarks: prepare, step and exec that check
// every result code, so a baseline whose statement fails (a typo in its SQL, a
// constraint, a busy file) stops the run with the engine's message instead of
// timing work that was never done.

#include <sqlite3.h>

#include <map>
#include <stdexcept>
#include <string>

namespace bench::raw {

[[noreturn]] inline void fail(sqlite3 *h, const char *what, const char *sql)
{
    throw std::runtime_error(std::string("bare SQLite baseline: ") + what + " failed (" +
                             (h ? sqlite3_errmsg(h) : "no connection") + "): " + (sql ? sql : ""));
}

inline void exec(sqlite3 *h, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "";
        sqlite3_free(error);
        throw std::runtime_error("bare SQLite baseline: exec failed (" + message + "): " + sql);
    }
}

inline sqlite3_stmt *prepare(sqlite3 *h, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK || !st) fail(h, "prepare", sql);
    return st;
}

// One step: true on a row, false when done; any other result code fails.
inline bool step(sqlite3_stmt *st)
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(sqlite3_db_handle(st), "step", sqlite3_sql(st));
}

// A write run to its end and made ready for its next binds.
inline void run(sqlite3_stmt *st)
{
    while (step(st)) {}
    sqlite3_reset(st);
}

// A bind whose result code is checked.
inline void check(sqlite3_stmt *st, int rc)
{
    if (rc != SQLITE_OK) fail(sqlite3_db_handle(st), "bind", sqlite3_sql(st));
}

// A prepared statement finalized when it goes.
class Stmt {
public:
    Stmt(sqlite3 *h, const char *sql) : m_st(prepare(h, sql)) {}
    ~Stmt() { sqlite3_finalize(m_st); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    operator sqlite3_stmt *() const { return m_st; }
    bool step() { return raw::step(m_st); }
    void run() { raw::run(m_st); }
    void reset() { sqlite3_reset(m_st); }
    void text(int i, const char *t, int n = -1) { check(m_st, sqlite3_bind_text(m_st, i, t, n, SQLITE_TRANSIENT)); }
    void real(int i, double v) { check(m_st, sqlite3_bind_double(m_st, i, v)); }
    void int64(int i, sqlite3_int64 v) { check(m_st, sqlite3_bind_int64(m_st, i, v)); }

private:
    sqlite3_stmt *m_st;
};

// Statements prepared once by their SQL text (a literal: keyed by its
// address), finalized together when the cache goes.
class StatementCache {
public:
    explicit StatementCache(sqlite3 *h) : m_h(h) {}
    ~StatementCache()
    {
        for (auto &[sql, st] : m_bySql) sqlite3_finalize(st);
    }
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    sqlite3_stmt *operator()(const char *sql)
    {
        auto it = m_bySql.find(sql);
        if (it != m_bySql.end()) return it->second;
        sqlite3_stmt *st = prepare(m_h, sql);
        m_bySql.emplace(sql, st);
        return st;
    }
    sqlite3 *handle() const { return m_h; }

private:
    sqlite3 *m_h;
    std::map<const char *, sqlite3_stmt *> m_bySql;
};

} // namespace bench::raw
