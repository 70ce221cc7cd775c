#include "shell/forms/Sessions.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "errors/program_end.h"
#include "ui/RecordBinder.h"

#include <QRegularExpression>
#include <cstdio>

namespace {

// The work tables whose rows belong to one open document.
struct WorkTable {
    const char16_t *table;
    bool hasUser;
};
constexpr WorkTable kDocumentTables[] = {
        {u"DrsTrans Tmp", true},
        {u"CrsTrans Tmp", true},
        {u"CostLedgerTransTmp", true},
        {u"SerialNumberCapture", false},
};

struct Current {
    std::shared_ptr<Database> db;
    QString path;
    std::int64_t sessionId = 0;
    int hook = 0;
};

Current &current()
{
    static Current c;
    return c;
}

} // namespace

namespace Sessions {

QString makeDocKey(std::int64_t sessionId, const QString &formKind, const QString &instance)
{
    return QStringLiteral("S%1:%2:%3").arg(sessionId).arg(formKind, instance);
}

std::int64_t docKeySession(const QString &docKey)
{
    static const QRegularExpression re(QStringLiteral("^S(\\d+):"));
    const QRegularExpressionMatch m = re.match(docKey);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

int clearDeadSessionWorkRows(Database &db, const QString &userName)
{
    // Decide first which sessions are dead (no question, no lock held meanwhile),
    // then delete in one short transaction.
    std::vector<QString> deadKeys[std::size(kDocumentTables)];
    std::vector<std::int64_t> checkedLive, checkedDead;
    auto dead = [&](std::int64_t id) {
        for (auto x : checkedLive)
            if (x == id) return false;
        for (auto x : checkedDead)
            if (x == id) return true;
        const bool live = id != 0 && isLive(db, id);
        (live ? checkedLive : checkedDead).push_back(id);
        return !live;
    };
    for (size_t i = 0; i < std::size(kDocumentTables); ++i) {
        const WorkTable &t = kDocumentTables[i];
        const QString table = sqlName(QString::fromUtf16(t.table));
        QString sql =
                QStringLiteral("SELECT DISTINCT DocKey FROM ") + table + QStringLiteral(" WHERE DocKey IS NOT NULL");
        Binds binds;
        if (t.hasUser) {
            sql += QStringLiteral(" AND [User] = ?");
            binds.push_back(Variant(userName));
        }
        Statement st(db, sql);
        st.bindAll(binds);
        while (st.step()) {
            const QString key = st.readText(0);
            // Keys that name no session are not document keys of this scheme: left alone.
            const std::int64_t id = docKeySession(key);
            if (id != 0 && dead(id)) deadKeys[i].push_back(key);
        }
    }
    int removed = 0;
    Transaction tr(db);
    for (size_t i = 0; i < std::size(kDocumentTables); ++i) {
        const WorkTable &t = kDocumentTables[i];
        const QString table = sqlName(QString::fromUtf16(t.table));
        for (const QString &key : deadKeys[i]) {
            if (t.hasUser)
                removed += db.execute(QStringLiteral("DELETE FROM ") + table +
                                              QStringLiteral(" WHERE DocKey = ? AND [User] = ?"),
                                      {Variant(key), Variant(userName)});
            else
                removed += db.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE DocKey = ?"),
                                      {Variant(key)});
        }
    }
    tr.commit();
    return removed;
}

void beginCurrentSession(const std::shared_ptr<Database> &db, const QString &userName)
{
    Current &c = current();
    if (c.sessionId != 0) endCurrentSession();
    c.db = db;
    c.path = db->path();
    removeDeadSessions(*db);
    c.sessionId = registerSession(*db, userName);
    RecordBinder::setDefaultSessionId(c.sessionId);
    if (c.hook == 0)
        c.hook = registerShutdownHook(QStringLiteral("Remove the session row"), [] { endCurrentSession(); });
}

std::int64_t currentSessionId() { return current().sessionId; }

void endCurrentSession()
{
    Current &c = current();
    if (c.sessionId == 0) return;
    const std::int64_t id = c.sessionId;
    c.sessionId = 0;
    RecordBinder::setDefaultSessionId(0);
    try {
        if (c.db && c.db->isOpen()) {
            removeSession(*c.db, id);
        } else if (!c.path.isEmpty()) {
            auto own = Database::open(c.path);
            removeSession(*own, id);
            own->close();
        }
    } catch (const std::exception &e) {
        // A row left behind is stale once this process has gone.
        std::fprintf(stderr, "the session row could not be removed: %s\n", e.what());
    }
    c.db.reset();
    c.path.clear();
}

} // namespace Sessions
