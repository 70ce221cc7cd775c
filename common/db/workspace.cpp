#include "db/workspace.h"

#include "db/engine_errors.h"
#include "errors/program_end.h"

#include <algorithm>

namespace {

std::vector<Workspace *> &allWorkspaces()
{
    static std::vector<Workspace *> list;
    return list;
}

} // namespace

Workspace::Workspace(QString name, QString user) : m_name(std::move(name)), m_user(std::move(user))
{
    // The program's orderly end rolls back what is open and closes the databases
    // (checkpointing their WAL) before the process exits.
    static const int hook = registerShutdownHook(QStringLiteral("Roll back and close the databases"),
                                                 [] { Workspace::closeAllWorkspaces(); });
    (void)hook;
    allWorkspaces().push_back(this);
}

Workspace::~Workspace()
{
    rollbackAll();
    auto &list = allWorkspaces();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::shared_ptr<Database> Workspace::openDatabase(const QString &path, const OpenOptions &options)
{
    auto db = Database::open(path, options);
    addDatabase(db);
    return db;
}

std::shared_ptr<Database> Workspace::openDatabase(const QString &path, bool exclusive, bool readOnly)
{
    OpenOptions o;
    o.exclusive = exclusive;
    o.readOnly = readOnly;
    return openDatabase(path, o);
}

void Workspace::addDatabase(const std::shared_ptr<Database> &db)
{
    m_databases.erase(std::remove_if(m_databases.begin(), m_databases.end(),
                                     [](const std::weak_ptr<Database> &w) { return w.expired(); }),
                      m_databases.end());
    for (const auto &w : m_databases)
        if (w.lock() == db) return;
    m_databases.push_back(db);
}

std::vector<std::shared_ptr<Database>> Workspace::databases() const
{
    std::vector<std::shared_ptr<Database>> out;
    for (const auto &w : m_databases)
        if (auto db = w.lock(); db && db->isOpen()) out.push_back(db);
    return out;
}

std::vector<std::shared_ptr<Database>> Workspace::inTransactions() const
{
    std::vector<std::shared_ptr<Database>> out;
    for (auto &db : databases())
        if (!db->isReadOnly() && db->inTransactions()) out.push_back(db);
    return out;
}

void Workspace::beginTrans()
{
    std::vector<std::shared_ptr<Database>> begun;
    try {
        for (auto &db : inTransactions()) {
            // A database opened while a transaction was already open joins at the next level.
            if (db->transactionDepth() == m_depth) {
                db->beginTrans();
                begun.push_back(db);
            }
        }
    } catch (...) {
        for (auto &db : begun) {
            try {
                db->rollback();
            } catch (...) {}
        }
        throw;
    }
    ++m_depth;
}

void Workspace::commitTrans()
{
    if (m_depth == 0) throwTavError(3034, m_name);
    for (auto &db : inTransactions())
        if (db->transactionDepth() == m_depth) db->commitTrans();
    --m_depth;
}

void Workspace::rollback()
{
    if (m_depth == 0) throwTavError(3034, m_name);
    std::exception_ptr first;
    for (auto &db : inTransactions()) {
        if (db->transactionDepth() == m_depth) {
            try {
                db->rollback();
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
    }
    --m_depth;
    if (first) std::rethrow_exception(first);
}

void Workspace::rollbackAll()
{
    for (auto &db : databases()) db->rollbackAll();
    m_depth = 0;
}

void Workspace::rollbackAllWorkspaces()
{
    for (Workspace *ws : allWorkspaces()) ws->rollbackAll();
}

void Workspace::closeAll()
{
    rollbackAll();
    for (auto &db : databases()) db->close();
    m_databases.clear();
}

void Workspace::closeAllWorkspaces()
{
    for (Workspace *ws : allWorkspaces()) ws->closeAll();
}

Workspace &MainWorkspace()
{
    static Workspace ws(QStringLiteral("Tav"), QStringLiteral("Admin"));
    return ws;
}
