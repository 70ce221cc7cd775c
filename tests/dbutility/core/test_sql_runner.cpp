#include "company_fixture.h"

#include "core/SqlRunner.h"

#include "db/table_def.h"

#include <QFile>

#include <sqlite3.h>

namespace {

class SqlRunnerTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        db->execute(QStringLiteral("CREATE TABLE T (A INTEGER, B TEXT)"));
    }
};

TEST_F(SqlRunnerTest, StatementsGiveOkAndCountLinesBlankLinesSkipped)
{
    const SqlRunOutcome out = runSqlText(*db,
                                         QStringLiteral("INSERT INTO T (A) VALUES (1)\r\n\r\n   \n"
                                                        "INSERT INTO T (A) SELECT A + 1 FROM T\n"
                                                        "// a comment\n"
                                                        "UPDATE T SET B = 'x'"),
                                         true);
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(out.lines,
              (QStringList{"OK : INSERT INTO T (A) VALUES (1)", "1", "OK : INSERT INTO T (A) SELECT A + 1 FROM T", "1",
                           "1", "OK : UPDATE T SET B = 'x'", "2"}));
    EXPECT_TRUE(out.gridSql.isEmpty());
}

TEST_F(SqlRunnerTest, ARefusedStatementEndsTheRunAndEarlierOnesStay)
{
    const SqlRunOutcome out = runSqlText(
            *db, QStringLiteral("INSERT INTO T (A) VALUES (1)\nUPDATE Nowhere SET A = 1\nINSERT INTO T (A) VALUES (2)"),
            true);
    EXPECT_TRUE(out.failed);
    ASSERT_EQ(out.lines.size(), 3);
    EXPECT_TRUE(out.lines[2].startsWith(QStringLiteral("UPDATE Nowhere SET A = 1 *** ERROR *** ")));
    EXPECT_TRUE(out.lines[2].endsWith(QStringLiteral(" *** Error Number : 3078"))) << out.lines[2].toStdString();
    EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("A")), QStringList{"1"});
}

// Every statement takes effect by itself: one that would open a transaction
// (and leave the lines after it undone when the program ends) is refused at
// its place, the statements before it stay done and no transaction is left open.
TEST_F(SqlRunnerTest, AStatementThatOpensATransactionIsRefused)
{
    for (const char *opening : {"BEGIN", "BEGIN IMMEDIATE TRANSACTION", "SAVEPOINT s1"}) {
        const QString statement = QString::fromLatin1(opening);
        const SqlRunOutcome out = runSqlText(
                *db, QStringLiteral("INSERT INTO T (A) VALUES (1)\n%1\nINSERT INTO T (A) VALUES (2)").arg(statement),
                true);
        EXPECT_TRUE(out.failed) << opening;
        ASSERT_EQ(out.lines.size(), 3) << opening;
        EXPECT_EQ(out.lines[2], sqlErrorLine(statement, 3129,
                                             QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', "
                                                            "'PROCEDURE', 'SELECT', or 'UPDATE'.")));
        EXPECT_NE(sqlite3_get_autocommit(db->handle()), 0) << opening;
        EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("A")), QStringList{"1"}) << opening;
        db->execute(QStringLiteral("DELETE FROM T"));
    }
}

TEST_F(SqlRunnerTest, GridRunsNeedSelectInCapitalsAndTheTick)
{
    struct Case {
        const char *text;
        bool tick;
        bool failed;
        const char *grid;
    };
    const Case cases[] = {
            {"SELECT A FROM T\nSELECT B FROM T", true, false, "SELECT B FROM T"},
            // a lower-case select is executed, and the engine refuses a query there
            {"select A FROM T", true, true, ""},
            {"SELECT A FROM T", false, true, ""},
            // an action statement that gives rows is executed, and refused there
            {"SELECT A FROM T\nINSERT INTO T (A) VALUES (9) RETURNING A", true, true, "SELECT A FROM T"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const SqlRunOutcome out = runSqlText(*db, QString::fromLatin1(c.text), c.tick);
        EXPECT_EQ(out.failed, c.failed);
        EXPECT_EQ(out.gridSql, QString::fromLatin1(c.grid));
    }
}

// Each line is a grid query or not by its own start: a script that mixes
// queries with action statements and comments runs every line in its way,
// whichever line comes first.
TEST_F(SqlRunnerTest, EachLineIsAGridQueryByItsOwnStart)
{
    struct Case {
        const char *text;
        QStringList lines;
        const char *grid;
        const char *values; // column A afterwards
    };
    const Case cases[] = {
            {"SELECT A FROM T\nUPDATE T SET A = 2\n// done",
             {"0", "OK : UPDATE T SET A = 2", "1", "1"},
             "SELECT A FROM T",
             "2"},
            {"UPDATE T SET A = 3\nSELECT A FROM T WHERE A = 3", {"OK : UPDATE T SET A = 3", "1", "1"},
             "SELECT A FROM T WHERE A = 3", "3"},
            {"// first a note\nSELECT B FROM T", {"0", "0"}, "SELECT B FROM T", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        db->execute(QStringLiteral("DELETE FROM T"));
        db->execute(QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'x')"));
        // A fresh connection, so the count of the last action statement is this run's own.
        auto own = Database::open(db->path());
        const SqlRunOutcome out = runSqlText(*own, QString::fromLatin1(c.text), true);
        EXPECT_FALSE(out.failed) << out.lines.join('|').toStdString();
        EXPECT_EQ(out.lines, c.lines);
        EXPECT_EQ(out.gridSql, QString::fromLatin1(c.grid));
        EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("A")), QStringList{QString::fromLatin1(c.values)});
    }
}

// A grid query that fails only as its rows are read (a value no function
// takes) ends the run where it stands, as one the engine refuses outright:
// its error line, no count line, and the grid keeps the query before it.
TEST_F(SqlRunnerTest, AGridQueryThatFailsAsItsRowsAreReadEndsTheRun)
{
    db->execute(QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'x')"));
    const QString failing = QStringLiteral("SELECT money_add(B) FROM T");
    const SqlRunOutcome out =
            runSqlText(*db, QStringLiteral("SELECT A FROM T\n") + failing + QStringLiteral("\nSELECT B FROM T"), true);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.gridSql, QStringLiteral("SELECT A FROM T"));
    ASSERT_EQ(out.lines.size(), 2) << out.lines.join('|').toStdString();
    EXPECT_TRUE(out.lines[1].startsWith(failing + QStringLiteral(" *** ERROR *** "))) << out.lines[1].toStdString();
    EXPECT_TRUE(out.lines[1].endsWith(QStringLiteral(" *** Error Number : 13"))) << out.lines[1].toStdString();
}

// A statement with a parameter no value is given for is refused wherever it
// stands, in a grid run as when it is executed: a grid query would otherwise
// compare with Null and show no rows as if none matched.
TEST_F(SqlRunnerTest, AParameterWithoutAValueIsRefusedInAGridRunToo)
{
    db->execute(QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'x')"));
    for (const char *text : {"SELECT A FROM T WHERE A <> ?", "SELECT A FROM T WHERE B = :code"}) {
        SCOPED_TRACE(text);
        const QString statement = QString::fromLatin1(text);
        const SqlRunOutcome out = runSqlText(*db, QStringLiteral("SELECT A FROM T\n") + statement, true);
        EXPECT_TRUE(out.failed);
        EXPECT_EQ(out.gridSql, QStringLiteral("SELECT A FROM T"));
        ASSERT_EQ(out.lines.size(), 2) << out.lines.join('|').toStdString();
        EXPECT_EQ(out.lines[1], sqlErrorLine(statement, 3061, QStringLiteral("Too few parameters.")));
    }
    // Executed, such a statement is refused the same way and changes nothing.
    const QString action = QStringLiteral("UPDATE T SET B = ?");
    EXPECT_EQ(runSqlText(*db, action, false).lines,
              QStringList{sqlErrorLine(action, 3061, QStringLiteral("Too few parameters."))});
    EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("B")), QStringList{"x"});
}

TEST_F(SqlRunnerTest, CommandWordsRunAloneInTheirOrder)
{
    const struct {
        const char *text;
        SqlCommandWord word;
    } cases[] = {
            {"UPDATE T SET A = 1\nExec:Update Debtors", SqlCommandWord::ChangeDebtorCodes},
            {"Exec:Update Debtors\nExec:DELETE DUPLICATE", SqlCommandWord::DeleteDuplicateSerialNumbers},
            {"exec:update debtors", SqlCommandWord::None},
            {"  Exec:DELETE DUPLICATE", SqlCommandWord::DeleteDuplicateSerialNumbers},
            // Inside a statement a command word is only text.
            {"UPDATE T SET B = 'Exec:DELETE DUPLICATE'", SqlCommandWord::None},
            {"Exec:CreateDebtorsCodes", SqlCommandWord::CreateGroupDebtorCodes},
            {"Exec:JobCardItems.RemoteTableID=JobCards.RemoteTableID", SqlCommandWord::CopyJobCardRemoteIds},
    };
    for (const auto &c : cases) EXPECT_EQ(findCommandWord(QString::fromLatin1(c.text)), c.word) << c.text;

    // "Exec:Update Debtors" after SQL lines runs only the code change.
    addCustomer(QStringLiteral("A"));
    db->execute(QStringLiteral("INSERT INTO DebtorsUpdate (FromCode, ToCode) VALUES ('A', 'B')"));
    const SqlRunOutcome out =
            runSqlText(*db, QStringLiteral("INSERT INTO T (A) VALUES (1)\nExec:Update Debtors"), true);
    EXPECT_FALSE(out.failed);
    EXPECT_TRUE(out.lines.isEmpty());
    ASSERT_TRUE(out.codeChange.has_value());
    EXPECT_TRUE(out.codeChange->ok);
    EXPECT_EQ(customers(), QStringList{"Customer A=B"});
    EXPECT_TRUE(column(QStringLiteral("T"), QStringLiteral("A")).isEmpty());

    // A statement whose text holds a command word runs as the statement it is.
    const SqlRunOutcome plain =
            runSqlText(*db, QStringLiteral("INSERT INTO T (B) VALUES ('Exec:Update Debtors')"), true);
    EXPECT_FALSE(plain.failed) << plain.lines.join('|').toStdString();
    EXPECT_FALSE(plain.codeChange.has_value());
    EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("B")), QStringList{"Exec:Update Debtors"});
}

TEST_F(SqlRunnerTest, AFailingCommandGivesAnErrorLineWithoutStatement)
{
    const SqlRunOutcome out = runSqlText(*db, QStringLiteral("Exec:updateCostEstItemsFromQuoteItems"), true);
    EXPECT_TRUE(out.failed);
    ASSERT_EQ(out.lines.size(), 1);
    EXPECT_TRUE(out.lines[0].startsWith(QStringLiteral(" *** ERROR *** ")));
    EXPECT_TRUE(out.lines[0].endsWith(QStringLiteral(" *** Error Number : 3078")));
}

// The name and the SQL text lose the blanks at their ends; line breaks stay
// (a script loaded from a file ends with one).
TEST_F(SqlRunnerTest, CreateQueryDefMakesAView)
{
    const SqlRunOutcome out = runSqlText(
            *db, QStringLiteral("Exec:CreateQueryDef Name  Big Ones  SQL  SELECT A FROM T\nWHERE A > 1  \n"), true);
    ASSERT_FALSE(out.failed) << out.lines.join('|').toStdString();
    EXPECT_TRUE(out.replaceResults);
    EXPECT_EQ(out.lines, (QStringList{"QueryDef Big Ones", "With SQLText SELECT A FROM T\nWHERE A > 1  \n",
                                      "Created Successfully"}));
    const std::vector<QueryDef> views = queryDefs(*db);
    EXPECT_TRUE(std::any_of(views.begin(), views.end(),
                            [](const QueryDef &q) { return q.name == QLatin1String("Big Ones"); }));

    // "SQL " before "Name ": the error line, no statement part.
    const SqlRunOutcome wrong = runSqlText(*db, QStringLiteral("Exec:CreateQueryDef SQL SELECT 1 Name X"), true);
    EXPECT_TRUE(wrong.failed);
    EXPECT_FALSE(wrong.replaceResults);
    EXPECT_EQ(wrong.lines, QStringList{" *** ERROR *** Invalid procedure call or argument *** Error Number : 5"});

    // A name written on a line of its own keeps its line break, which no name
    // may hold: refused, and no query is made.
    const SqlRunOutcome broken =
            runSqlText(*db, QStringLiteral("Exec:CreateQueryDef\nName Q2\nSQL SELECT A FROM T"), true);
    EXPECT_TRUE(broken.failed);
    ASSERT_EQ(broken.lines.size(), 1);
    EXPECT_TRUE(broken.lines[0].startsWith(QStringLiteral(" *** ERROR *** "))) << broken.lines[0].toStdString();
    EXPECT_TRUE(broken.lines[0].endsWith(QStringLiteral(" *** Error Number : 3125"))) << broken.lines[0].toStdString();
    const std::vector<QueryDef> after = queryDefs(*db);
    EXPECT_EQ(after.size(), views.size());
}

// A name that is taken is told as such on the error line, not as a syntax
// error the statement does not have.
TEST_F(SqlRunnerTest, ANameTakenIsToldOnTheErrorLine)
{
    ASSERT_FALSE(runSqlText(*db, QStringLiteral("Exec:CreateQueryDef Name Q1 SQL SELECT A FROM T"), true).failed);
    const struct {
        const char *text;
        const char *line;
    } cases[] = {
            {"Exec:CreateQueryDef Name Q1 SQL SELECT B FROM T",
             " *** ERROR *** Object already exists. *** Error Number : 3012"},
            {"CREATE TABLE T (C INTEGER)",
             "CREATE TABLE T (C INTEGER) *** ERROR *** Table already exists. *** Error Number : 3010"},
            {"CREATE INDEX TA ON T (A)\nCREATE INDEX TA ON T (B)",
             "CREATE INDEX TA ON T (B) *** ERROR *** Object already exists. *** Error Number : 3012"},
    };
    for (const auto &c : cases) {
        const SqlRunOutcome out = runSqlText(*db, QString::fromLatin1(c.text), true);
        EXPECT_TRUE(out.failed) << c.text;
        ASSERT_FALSE(out.lines.isEmpty()) << c.text;
        EXPECT_EQ(out.lines.last(), QString::fromLatin1(c.line));
    }
}

TEST_F(SqlRunnerTest, ScriptFilesRoundTrip)
{
    const QString path = tempPath(QStringLiteral("fix.scr"));
    writeScriptFile(path, QStringLiteral("UPDATE T SET A = 1\n// done"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("UPDATE T SET A = 1\r\n// done\r\n"));
    EXPECT_EQ(readScriptFile(path), QStringLiteral("UPDATE T SET A = 1\n// done\n"));
    EXPECT_THROW(readScriptFile(tempPath(QStringLiteral("missing.scr"))), TavError);
}

// A script saved by a Windows program is in its code page, not UTF-8: its
// letters load as they were written, so its statements store them unchanged.
TEST_F(SqlRunnerTest, AScriptInTheWindowsCodePageKeepsItsLetters)
{
    const QString path = tempPath(QStringLiteral("ansi.scr"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("INSERT INTO T (B) VALUES ('Caf\xe9 \x80 5')\r\n");
    }
    const QString text = readScriptFile(path);
    EXPECT_EQ(text, QStringLiteral("INSERT INTO T (B) VALUES ('Caf\u00e9 \u20ac 5')\n"));
    ASSERT_FALSE(runSqlText(*db, text, true).failed);
    EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("B")), QStringList{QStringLiteral("Caf\u00e9 \u20ac 5")});
}

} // namespace
