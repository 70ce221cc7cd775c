// Table and column names in SQL: one quoting for the whole tree, read back
// exactly, and accepted by SQLite for names that break naive quoting.

#include "db_fixture.h"

#include "db/recordset.h"
#include "db/sql_names.h"

using SqlNamesTest = DbTest;

TEST(SqlNames, QuotingAndReadingAgreeOnTrickyNames)
{
    struct Case {
        QString schema, name;
        QString quoted; // as sqlName writes it
    };
    const Case cases[] = {
            {{}, QStringLiteral("Debtors"), QStringLiteral("[Debtors]")},
            {{}, QStringLiteral("Company Setup"), QStringLiteral("[Company Setup]")},
            {QStringLiteral("rpt"), QStringLiteral("My.Table"), QStringLiteral("[rpt].[My.Table]")},
            {{}, QStringLiteral("a]b"), QStringLiteral("\"a]b\"")},
            {{}, QStringLiteral("a]\"b"), QStringLiteral("\"a]\"\"b\"")},
            {{}, QStringLiteral("x'y; DROP TABLE t; --"), QStringLiteral("[x'y; DROP TABLE t; --]")},
            {{}, QStringLiteral("\"quoted\""), QStringLiteral("[\"quoted\"]")},
            {QStringLiteral("hist1"), QStringLiteral("[odd"), QStringLiteral("[hist1].[[odd]")},
            {{}, QStringLiteral("Ünïcødé €"), QStringLiteral("[Ünïcødé €]")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(sqlName(c.schema, c.name), c.quoted);
        const SqlTableName back = parseTableName(c.quoted);
        EXPECT_EQ(back.schema, c.schema);
        EXPECT_EQ(back.name, c.name);
        EXPECT_EQ(quoteTableName(c.quoted), c.quoted);
    }
}

TEST(SqlNames, TableNamesAsCallersWriteThem)
{
    struct Case {
        const char *text;
        const char *schema;
        const char *name;
    };
    const Case cases[] = {
            {"Debtors", "", "Debtors"},
            {"  [Company Setup] ", "", "Company Setup"},
            {"Company Setup", "", "Company Setup"},
            {"rpt.Work", "rpt", "Work"},
            {"rpt.Work Table", "rpt", "Work Table"},
            {"[rpt].[My.Table]", "rpt", "My.Table"},
            {"rpt.[My.Table]", "rpt", "My.Table"},
            {"\"rpt\" . \"My\"\"Table\"", "rpt", "My\"Table"},
            {"`back``tick`", "", "back`tick"},
            // Not a table name: nothing is read.
            {"", "", ""},
            {"[unclosed", "", ""},
            {"[a] [b]", "", ""},
            {"a.b.c", "", ""},
            {"[a].", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const SqlTableName t = parseTableName(QString::fromUtf8(c.text));
        EXPECT_EQ(t.schema, QString::fromUtf8(c.schema));
        EXPECT_EQ(t.name, QString::fromUtf8(c.name));
    }
}

TEST_F(SqlNamesTest, SqliteAcceptsTheQuotedNamesAndTheRecordsetOpensThem)
{
    auto db = createDb();
    db->attach(tempPath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
    const QStringList names = {QStringLiteral("My.Table"), QStringLiteral("a]b"), QStringLiteral("a]\"b"),
                               QStringLiteral("x'y; DROP TABLE t; --")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString table = sqlName(QStringLiteral("rpt"), name);
        db->executeScript(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, %2 TEXT(10));")
                                  .arg(table, sqlName(QStringLiteral("Col.]\"x"))));
        Recordset rs(*db, table);
        rs.addNew();
        rs[QStringLiteral("Col.]\"x")] = name.left(10);
        rs.update();
        rs.moveFirst();
        rs.edit();
        rs[QStringLiteral("Col.]\"x")] = QStringLiteral("changed");
        rs.update();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT %1 FROM %2").arg(sqlName(QStringLiteral("Col.]\"x")), table)),
                  Variant(QStringLiteral("changed")));
    }
    EXPECT_TRUE(db->tableExists(QStringLiteral("My.Table"), QStringLiteral("rpt")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM rpt.sqlite_master WHERE type = 'table'")), Variant(4));
}
