// Killing the utility during an equalisation: every table is either as it was
// or as in the template, never half-rebuilt.

#include "child_test.h"
#include "structure_fixture.h"

#include "core/Equalisation.h"

#include <QFile>
#include <QProcess>

#include <csignal>

namespace {

const char *kTemplate = R"SQL(
CREATE TABLE [Alpha] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(30) NOT NULL, [Qty] DOUBLE NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX [Alpha_Code] ON [Alpha] ([Code]);
CREATE TABLE [Beta] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(30) NOT NULL, [Note] LONGTEXT);
CREATE INDEX [Beta_Code] ON [Beta] ([Code] DESC);
CREATE TABLE [Gamma] ([Code] TEXT(30) NOT NULL, [Amount] CURRENCY NOT NULL DEFAULT 0);
)SQL";

const char *kTarget = R"SQL(
CREATE TABLE [Alpha] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(10) NOT NULL);
CREATE TABLE [Beta] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(10) NOT NULL);
CREATE INDEX [Beta_Old] ON [Beta] ([Code]);
CREATE TABLE [Gamma] ([Code] TEXT(10) NOT NULL);
INSERT INTO [Alpha] ([Code]) VALUES ('a1'), ('a2'), ('a3');
INSERT INTO [Beta] ([Code]) VALUES ('b1'), ('b2'), ('b3');
INSERT INTO [Gamma] ([Code]) VALUES ('g1'), ('g2');
)SQL";

class SilentHost : public EqualisationHost {
public:
    void log(const QString &) override {}
    void log(const QString &, long) override {}
    int handleError(const TavError &, const QString &) override { return 0; }
};

} // namespace

class EqualisationKillTest : public StructureTest {
protected:
    // A table's fields, indexes and rows as text.
    static QString shape(Database &db, const QString &table)
    {
        QStringList out = columns(db, table);
        for (const TableDef::Index &ix : tableIndexes(db, table)) out << QStringLiteral("index ") + ix.name;
        out << rows(db, table);
        return out.join(u'\n');
    }
};

TEST_F(EqualisationKillTest, KilledInTheMiddleOfATableLeavesEveryTableWholeOneWayOrTheOther)
{
    const QStringList tables{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    auto templ = makeDb(QStringLiteral("template.db"), kTemplate);
    // What each table looks like before, and after a whole run.
    std::map<QString, QString> before, after;
    {
        auto done = makeDb(QStringLiteral("done.db"), kTarget);
        for (const QString &t : tables) before[t] = shape(*done, t);
        SilentHost host;
        ASSERT_EQ(equaliseTables(*templ, *done, host), EqualisationEnd::Completed);
        for (const QString &t : tables) after[t] = shape(*done, t);
        for (const QString &t : tables) ASSERT_NE(before[t], after[t]) << qPrintable(t);
    }
    auto target = makeDb(QStringLiteral("target.db"), kTarget);
    const QString targetPath = target->path();
    const QString templatePath = templ->path();
    ws.closeAll();
    target.reset();
    templ.reset();

    const QString ready = tempPath(QStringLiteral("ready"));
    QProcess child;
    child.setProgram(QStringLiteral(TAV_EQUALISE_CHILD));
    child.setArguments({templatePath, targetPath, ready, QStringLiteral("Beta")});
    child.start();
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(tavtest::waitForFile(ready, 20000)) << child.readAllStandardError().toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(5000));

    auto reopened = ws.openDatabase(targetPath);
    EXPECT_EQ(reopened->scalar(QStringLiteral("PRAGMA integrity_check")).toText(), QStringLiteral("ok"));
    // Alpha was done before the kill, Beta was being rebuilt, Gamma not begun.
    EXPECT_EQ(shape(*reopened, QStringLiteral("Alpha")), after[QStringLiteral("Alpha")]);
    EXPECT_EQ(shape(*reopened, QStringLiteral("Beta")), before[QStringLiteral("Beta")]);
    EXPECT_EQ(shape(*reopened, QStringLiteral("Gamma")), before[QStringLiteral("Gamma")]);
    // No work table is left behind (a rebuilt table is listed after the others).
    QStringList names = tableNames(*reopened);
    names.sort();
    EXPECT_EQ(names, tables);
}
