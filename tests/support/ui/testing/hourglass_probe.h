#pragma once
// Watches a database connection while a procedure runs and records, for each
// statement whose text holds one of the needles, whether the mouse pointer showed the
// hourglass when it started: a report that prepares its rows under the
// hourglass has every such statement counted in `underHourglass`.

#include <QApplication>
#include <QCursor>
#include <QByteArray>
#include <QList>

#include <initializer_list>

#include <sqlite3.h>

struct HourglassProbe {
    HourglassProbe(sqlite3 *connection, std::initializer_list<const char *> needles) : handle(connection)
    {
        for (const char *n : needles) texts.push_back(QByteArray(n));
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &HourglassProbe::seen, this);
    }
    ~HourglassProbe() { sqlite3_trace_v2(handle, 0, nullptr, nullptr); }
    HourglassProbe(const HourglassProbe &) = delete;
    HourglassProbe &operator=(const HourglassProbe &) = delete;

    static bool hourglassShown()
    {
        const QCursor *c = QApplication::overrideCursor();
        return c && c->shape() == Qt::WaitCursor;
    }

    sqlite3 *handle;
    QList<QByteArray> texts;
    int underHourglass = 0;
    int withoutHourglass = 0;

private:
    static int seen(unsigned, void *self, void *, void *sql)
    {
        auto *probe = static_cast<HourglassProbe *>(self);
        const char *s = static_cast<const char *>(sql);
        // Trigger and nested statements come as comments ("-- ..."): the statement itself is enough.
        if (!s || QByteArray(s).startsWith("--")) return 0;
        for (const QByteArray &t : probe->texts)
            if (QByteArray(s).contains(t)) {
                ++(hourglassShown() ? probe->underHourglass : probe->withoutHourglass);
                break;
            }
        return 0;
    }
};
