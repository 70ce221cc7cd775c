#include "db/transaction.h"

#include "db/database.h"
#include "db/workspace.h"

Transaction::Transaction(Workspace &ws) : m_ws(&ws)
{
    ws.beginTrans();
    m_active = true;
}

Transaction::Transaction(Database &db) : m_db(&db)
{
    db.beginTrans();
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active) return;
    try {
        rollback();
    } catch (...) {
        // Leaving the scope by an exception: the rollback must not throw again.
    }
}

void Transaction::commit()
{
    if (!m_active) return;
    if (m_ws)
        m_ws->commitTrans();
    else
        m_db->commitTrans();
    m_active = false;
}

void Transaction::rollback()
{
    if (!m_active) return;
    m_active = false;
    if (m_ws)
        m_ws->rollback();
    else
        m_db->rollback();
}
