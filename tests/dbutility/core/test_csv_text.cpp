#include "company_fixture.h"

#include "core/CsvText.h"
#include "core/QueryExport.h"

#include <QFile>

namespace {

TEST(CsvText, FieldsAreQuotedWhereTheyMustBe)
{
    const struct {
        Variant value;
        bool text;
        const char *written;
    } cases[] = {
            {Variant(QStringLiteral("plain")), true, "\"plain\""},
            {Variant(QStringLiteral("say \"hi\", then go")), true, "\"say \"\"hi\"\", then go\""},
            {Variant(QStringLiteral("memo, with comma")), false, "\"memo, with comma\""},
            {Variant(QStringLiteral("two\r\nlines")), false, "\"two\r\nlines\""},
            {Variant(QStringLiteral("bare memo")), false, "bare memo"},
            {Variant(12.5), false, "12.5"},
            {Variant(true), false, "True"},
            {Variant::null(), false, ""},
            {Variant::null(), true, "\"\""},
    };
    for (const auto &c : cases) EXPECT_EQ(csvField(c.value, c.text), QString::fromLatin1(c.written)) << c.written;
}

TEST(CsvText, RecordsSplitAsRfc4180)
{
    const std::vector<QStringList> records = parseCsvRecords(
            QStringLiteral("\"Name\",Town\r\n\"Smith, J\",\"Cape \"\"Town\"\"\"\n\nlast,\"multi\nline\",\nshort"));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], (QStringList{"Name", "Town"}));
    EXPECT_EQ(records[1], (QStringList{"Smith, J", "Cape \"Town\""}));
    EXPECT_EQ(records[2], (QStringList{"last", "multi\nline", ""}));
    EXPECT_EQ(records[3], QStringList{"short"});
    EXPECT_TRUE(parseCsvRecords(QString()).empty());
    // A quote opens a quoted text only at the start of a field, and only
    // where its closing quote ends the field: otherwise it is a character of
    // the field, as is every quote further on in it.
    EXPECT_EQ(parseCsvRecords(QStringLiteral("12\" pipe,a\"b\"c,\"q\"x\nnext")),
              (std::vector<QStringList>{{"12\" pipe", "a\"b\"c", "\"q\"x"}, {"next"}}));
    EXPECT_EQ(parseCsvRecords(QStringLiteral("\"a,1\n\"b,2\n\"c\",3\n\"d,4")),
              (std::vector<QStringList>{{"\"a", "1"}, {"\"b", "2"}, {"c", "3"}, {"\"d", "4"}}));
    EXPECT_EQ(parseCsvRecords(QStringLiteral("\"two\nlines\"\r\n\"\"\"x\"\"\",\"\"\n\"a\" ,\"b\" ")),
              (std::vector<QStringList>{{"two\nlines"}, {"\"x\"", ""}, {"a ", "b "}}));
}

// Blanks after a comma do not stop the quoted field behind them: its quotes
// still enclose it (commas and all) and are not kept as characters.
TEST(CsvText, BlanksBeforeAnOpeningQuoteAreDropped)
{
    EXPECT_EQ(
            parseCsvRecords(QStringLiteral("\"Code\", \"Name\"\n7, \"Smith, John\",\t\"x\"\n 1, 2 ,  \n  \"a\"b")),
            (std::vector<QStringList>{{"Code", "Name"}, {"7", "Smith, John", "x"}, {" 1", " 2 ", "  "}, {"  \"a\"b"}}));
}

class QueryExportTest : public CompanyFileTest {};

TEST_F(QueryExportTest, ExportAppendsAndReadsBackTheSameValues)
{
    db->execute(QStringLiteral("CREATE TABLE T (N TEXT(40), Q DOUBLE)"));
    db->execute(QStringLiteral("INSERT INTO T VALUES ('A \"quoted\", name', 1.5), (NULL, NULL)"));
    const QString path = tempPath(QStringLiteral("out.csv"));
    EXPECT_TRUE(queryHasRecords(*db, QStringLiteral("SELECT * FROM T")));
    EXPECT_FALSE(queryHasRecords(*db, QStringLiteral("SELECT * FROM T WHERE 0")));
    EXPECT_EQ(appendQueryToCsv(*db, QStringLiteral("SELECT * FROM T"), path, true), 2);
    EXPECT_EQ(appendQueryToCsv(*db, QStringLiteral("SELECT * FROM T"), path, false), 2);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(text, QStringLiteral("\"N\",\"Q\"\r\n\"A \"\"quoted\"\", name\",1.5\r\n\"\",\r\n"
                                   "\"A \"\"quoted\"\", name\",1.5\r\n\"\",\r\n"));
    const std::vector<QStringList> back = parseCsvRecords(text);
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[1], (QStringList{"A \"quoted\", name", "1.5"}));

    // A file that cannot be opened: error 75.
    EXPECT_THROW(appendQueryToCsv(*db, QStringLiteral("SELECT * FROM T"), tempPath(QStringLiteral("no/such/dir.csv")),
                                  false),
                 TavError);
}

// A table's own columns are written in their ordinary text forms: a date in
// the regional short date (with the time when it has one), Yes/No as True or
// False, money and numbers bare, a memo bare unless it holds a comma, a quote
// or a line break (then quoted, its quotes doubled), and Null as nothing.
TEST_F(QueryExportTest, DatesYesNoMoneyAndMemosAreWrittenInTheirOrdinaryForms)
{
    db->execute(QStringLiteral("CREATE TABLE P (D DATETIME, Y YESNO, C CURRENCY, M MEMO, R DOUBLE)"));
    db->execute(QStringLiteral("INSERT INTO P VALUES ('2024-03-05', 1, 12.5, 'plain note', 1234.5), "
                               "('2024-03-05 13:04:05', 0, NULL, 'line 1\nsaid \"no\", then', NULL)"));
    const QString path = tempPath(QStringLiteral("types.csv"));
    ASSERT_EQ(appendQueryToCsv(*db, QStringLiteral("SELECT * FROM P"), path, false), 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("3/5/2024,True,12.5,plain note,1234.5\r\n"
                                         "3/5/2024 1:04:05 PM,False,,\"line 1\nsaid \"\"no\"\", then\",\r\n"));
}

// A computed column has no declared type: one that gives text is a Text
// field as much as a column of the table is, and is written in quotes; a
// computed number stays bare.
TEST_F(QueryExportTest, AComputedTextColumnIsQuotedAsAText)
{
    db->execute(QStringLiteral("CREATE TABLE T (N TEXT(40), Q DOUBLE)"));
    db->execute(QStringLiteral("INSERT INTO T VALUES ('abc', 1.5)"));
    const QString path = tempPath(QStringLiteral("computed.csv"));
    ASSERT_EQ(appendQueryToCsv(*db,
                               QStringLiteral("SELECT UPPER(N) AS U, 'lit' AS L, MAX(N) AS M, COUNT(*) AS C, "
                                              "SUM(Q) AS S, NULL AS Z FROM T"),
                               path, false),
              1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\"ABC\",\"lit\",\"abc\",1,1.5,\r\n"));
}

} // namespace
