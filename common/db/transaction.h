#pragma once
// The scope of one posting: begins a transaction level on construction and
// rolls it back on destruction unless commit() was called. Every posting uses it:
//
//     Transaction t(MainWorkspace());
//     db.execute("UPDATE [Company Setup] SET LastInvNo = LastInvNo + 1 WHERE ...", {...});
//     ...
//     t.commit();
//
// An exception leaving the scope rolls everything of this level back.

class Workspace;
class Database;

class Transaction {
public:
    explicit Transaction(Workspace &ws);
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_active; }

private:
    Workspace *m_ws = nullptr;
    Database *m_db = nullptr;
    bool m_active = false;
};
