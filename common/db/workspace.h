#pragma once
// The workspace: one per program ("Tav", user "Admin"). Every database of the
// run is opened in it and every posting's transaction runs on it.
//
// Transactions nest: BeginTrans at depth 0 takes the write lock of each
// writable database of the workspace (so a counter read inside a posting can
// never be handed out twice), deeper levels SAVEPOINT tN; a database opened
// with inTransactions false (the reports database) and the files attached to a
// database (rpt) are not locked by it (database.h); CommitTrans releases
// the level (durable only at depth 0); Rollback rolls the level back. Postings
// use Transaction (transaction.h) rather than these calls directly.

#include "db/database.h"

#include <QString>
#include <memory>
#include <vector>

class Workspace {
public:
    explicit Workspace(QString name = QStringLiteral("Tav"), QString user = QStringLiteral("Admin"));
    ~Workspace(); // rolls back what is still open
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    const QString &name() const { return m_name; }
    const QString &userName() const { return m_user; }

    // Opens a database in this workspace (see Database::open for the errors).
    std::shared_ptr<Database> openDatabase(const QString &path, const OpenOptions &options = {});
    std::shared_ptr<Database> openDatabase(const QString &path, bool exclusive, bool readOnly);
    // Enrols a database opened elsewhere.
    void addDatabase(const std::shared_ptr<Database> &db);
    // The open databases of the workspace, in the order opened.
    std::vector<std::shared_ptr<Database>> databases() const;

    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // Rolls back every open level (the orderly end of the program).
    void rollbackAll();

    // The engine's idle call with the free-locks option: nothing to release
    // with SQLite (no read transaction is held open), so it does nothing.
    void idle() {}

    // Rolls back what is open and closes every database of the workspace.
    void closeAll();

    // Rolls back every open transaction of every workspace.
    static void rollbackAllWorkspaces();
    // The program's end (registered with the orderly end of errors/program_end.h):
    // rolls back and closes every database of every workspace.
    static void closeAllWorkspaces();

private:
    // The writable databases its transactions take part in.
    std::vector<std::shared_ptr<Database>> inTransactions() const;
    QString m_name;
    QString m_user;
    int m_depth = 0;
    std::vector<std::weak_ptr<Database>> m_databases;
};

// The main program's one workspace (created on first use).
Workspace &MainWorkspace();

// DBEngine.Idle dbFreeLocks: a no-op: SQLite holds no idle locks to free.
inline void DBEngineIdle() {}
