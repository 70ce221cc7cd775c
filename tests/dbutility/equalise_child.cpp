// A child program for the kill test of the structure equalisation: it runs an
// equalisation and, while copying the rows of the named table, writes the
// ready file and waits to be killed.
//
//   tav_equalise_child <template> <target> <readyFile> <table>

#include "core/Equalisation.h"

#include "db/database.h"
#include "db/workspace.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

class PausingHost : public EqualisationHost {
public:
    PausingHost(QString ready, QString table) : m_ready(std::move(ready)), m_table(std::move(table)) {}
    void log(const QString &) override {}
    void log(const QString &, long) override {}
    int handleError(const TavError &error, const QString &location) override
    {
        std::fprintf(stderr, "error %ld at %s: %s\n", error.number(), qPrintable(location),
                     qPrintable(error.description()));
        return 0;
    }
    void rowProgress(const QString &table, long long row, long long) override
    {
        if (table.compare(m_table, Qt::CaseInsensitive) != 0 || row != 1) return;
        QFile f(m_ready);
        if (f.open(QIODevice::WriteOnly)) f.write("ready");
        f.close();
        std::this_thread::sleep_for(std::chrono::seconds(60));
    }

private:
    QString m_ready, m_table;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) return 2;
    Workspace ws;
    auto templ = ws.openDatabase(QString::fromLocal8Bit(argv[1]));
    auto target = ws.openDatabase(QString::fromLocal8Bit(argv[2]));
    PausingHost host(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    equaliseTables(*templ, *target, host);
    return 1; // it should have been killed
}
