#include "company_fixture.h"

#include "core/ImportData.h"
#include "core/QueryExport.h"

#include "db/field_info.h"
#include "errors/error_texts.h"
#include "value/locale.h"
#include "value/vbdate.h"

#include <QFile>

#include <shapefil.h>

#include <clocale>
#include <string>

namespace {

class ImportDataTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        db->execute(QStringLiteral("CREATE TABLE Target (Name TEXT(40), Qty DOUBLE, Price CURRENCY, Count LONG, "
                                   "Due DATETIME, Done BOOLEAN NOT NULL DEFAULT 0, Small SMALLINT, Tiny BYTE)"));
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = tempPath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Every source field i mapped to the target field names[i].
    static std::vector<ImportColumn> mapped(const QStringList &names)
    {
        std::vector<ImportColumn> out;
        for (int i = 0; i < names.size(); ++i)
            if (!names[i].isEmpty()) out.push_back({i, names[i]});
        return out;
    }
    // A "Continue" question that answers No and keeps its text.
    static ImportQuestion answerNo(QStringList &asked)
    {
        return [&asked](const QString &text) {
            asked << text;
            return false;
        };
    }
    // What the import makes of source (nullptr: the record lacks the field)
    // for the field of Target: the value's text, "<null>", or "no" when it is
    // no value of the field.
    QString imported(const Variant *source, const char *field)
    {
        const std::vector<FieldInfo> fields = tableFields(*db, QStringLiteral("Target"));
        const std::optional<Variant> v = importValue(source, *findField(fields, QString::fromLatin1(field)));
        if (!v) return QStringLiteral("no");
        return v->isNull() ? QStringLiteral("<null>") : v->toString();
    }
    QStringList rows()
    {
        QStringList out;
        Statement st(*db, QStringLiteral("SELECT Name, Qty, Price, Count, Due, Done FROM Target ORDER BY rowid"));
        while (st.step()) {
            QStringList row;
            for (int c = 0; c < 6; ++c) row << (st.isNull(c) ? QStringLiteral("<null>") : st.value(c).toString());
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(ImportDataTest, ValuesAreReadByTheTargetFieldsType)
{
    const struct {
        const char *field;
        std::optional<QString> text; // nullopt: the record lacks the field
        const char *stored;          // "no" when it is no value of the field
    } cases[] = {
            {"Qty", QStringLiteral("R12.50"), "12.5"},
            {"Qty", QStringLiteral("1,234.5"), "1234.5"},
            {"Qty", QStringLiteral("abc"), "no"},
            // Only a symbol or letter before the number is dropped: a text
            // that begins with a digit and does not read as a number is no
            // number (never its tail: "1-2" is not -2, "1 000" not 0).
            {"Qty", QStringLiteral("1-2"), "no"},
            {"Qty", QStringLiteral("1 000"), "no"},
            {"Count", QStringLiteral("2 500"), "no"},
            {"Price", QStringLiteral("1-2"), "no"},
            {"Qty", QStringLiteral(""), "0"},
            {"Qty", std::nullopt, "0"},
            {"Price", QStringLiteral("$7.125"), "7.125"},
            {"Count", QStringLiteral("12.5"), "12"},
            // A number the field cannot hold is refused, as the engine refused it.
            {"Count", QStringLiteral("-2147483648"), "-2147483648"},
            {"Count", QStringLiteral("3000000000"), "no"},
            {"Count", QStringLiteral("R3000000000"), "no"},
            {"Small", QStringLiteral("-32768"), "-32768"},
            {"Small", QStringLiteral("32768"), "no"},
            {"Tiny", QStringLiteral("255"), "255"},
            {"Tiny", QStringLiteral("256"), "no"},
            {"Tiny", QStringLiteral("-1"), "no"},
            {"Price", QStringLiteral("922337203685477"), "922337203685477"},
            {"Price", QStringLiteral("R1e20"), "no"},
            // An amount behind a foreign symbol is read exactly, as money, to its last decimal.
            {"Price", QStringLiteral("R92233720368547.5807"), "92233720368547.5807"},
            {"Qty", QStringLiteral("1e400"), "no"},
            {"Due", QStringLiteral("2024-02-29"), "2024-02-29"},
            {"Due", std::nullopt, "<null>"},
            {"Due", QStringLiteral("  "), "<null>"},
            {"Due", QStringLiteral("not a date"), "no"},
            // The general date the program writes (the SQL window's export), time kept.
            {"Due", QStringLiteral("12/15/2026 10:30:00 AM"), "2026-12-15 10:30:00"},
            {"Due", QStringLiteral("12/15/2026 4:05 PM"), "2026-12-15 16:05:00"},
            {"Due", QStringLiteral("2026-12-15 10:30:00"), "2026-12-15 10:30:00"},
            {"Due", QStringLiteral("12/15/2026 25:00"), "no"},
            {"Done", QStringLiteral("Yes"), "True"},
            {"Done", QStringLiteral("0"), "False"},
            {"Done", std::nullopt, "False"},
            // A Yes/No field that is there but blank is no truth value: it is asked about.
            {"Done", QStringLiteral(""), "no"},
            {"Done", QStringLiteral("  "), "no"},
            {"Done", QStringLiteral("maybe"), "no"},
            {"Name", QStringLiteral("a \"b\", c"), "a \"b\", c"},
            {"Name", std::nullopt, "<null>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text.value_or(QStringLiteral("<missing>")).toStdString());
        const Variant source = c.text ? Variant(*c.text) : Variant();
        EXPECT_EQ(imported(c.text ? &source : nullptr, c.field), QString::fromLatin1(c.stored));
    }
}

// A dBase table's own values: a logical into a number field is True -1 and
// False 0, as a Yes/No reads as a number; a number into a text field is its
// regional text; a date into a number field is no number.
// A field declared NUMERIC or DECIMAL (a table made in the SQL window) holds
// numbers: its values are read as numbers, as a Double's are, never written
// as the text they came as ("R12.50" is 12.5, "abc" is no value of it).
TEST_F(ImportDataTest, NumericAndDecimalFieldsTakeNumbers)
{
    db->execute(QStringLiteral("CREATE TABLE Measures (Amount NUMERIC, Rate DECIMAL(10,2))"));
    const std::vector<FieldInfo> fields = tableFields(*db, QStringLiteral("Measures"));
    const struct {
        const char *field;
        const char *text;
        const char *stored; // "no" when it is no value of the field
    } cases[] = {
            {"Amount", "R12.50", "12.5"}, {"Amount", "abc", "no"}, {"Amount", "", "0"},
            {"Rate", "1,234.5", "1234.5"}, {"Rate", "$7", "7"},     {"Rate", "1-2", "no"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        const Variant source{QString::fromLatin1(c.text)};
        const std::optional<Variant> v = importValue(&source, *findField(fields, QString::fromLatin1(c.field)));
        EXPECT_EQ(!v ? QStringLiteral("no") : v->isNull() ? QStringLiteral("<null>") : v->toString(),
                  QString::fromLatin1(c.stored));
    }
    // Written as numbers.
    const ImportSource source = readTextImportSource(writeFile(QStringLiteral("measures.csv"), "Amount,Rate\nR12.50,$7\n"));
    QStringList asked;
    EXPECT_TRUE(importRecords(*db, QStringLiteral("Measures"), source, mapped({"Amount", "Rate"}), answerNo(asked))
                        .completed);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT typeof(Amount) || ' ' || Amount || ' ' || typeof(Rate) || ' ' || Rate "
                                        "FROM Measures"))
                      .toText(),
              QStringLiteral("real 12.5 integer 7"));
}

TEST_F(ImportDataTest, TypedValuesAreReadByTheTargetFieldsTypeToo)
{
    vb::Date day;
    ASSERT_TRUE(vb::Date::fromIso(QStringLiteral("2024-01-15"), day));
    const struct {
        const char *field;
        Variant source;
        const char *stored; // "no" when it is no value of the field
    } cases[] = {
            {"Qty", Variant(true), "-1"},     {"Count", Variant(true), "-1"},  {"Small", Variant(false), "0"},
            {"Price", Variant(true), "-1"},   {"Tiny", Variant(true), "no"},   {"Tiny", Variant(false), "0"},
            {"Qty", Variant(12.25), "12.25"}, {"Qty", Variant(day), "no"},     {"Done", Variant(true), "True"},
            {"Done", Variant(0.0), "False"},  {"Name", Variant(true), "True"}, {"Due", Variant(day), "2024-01-15"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.source.toString().toStdString());
        EXPECT_EQ(imported(&c.source, c.field), QString::fromLatin1(c.stored));
    }
}

TEST_F(ImportDataTest, ExportThenImportGivesTheSameValuesBack)
{
    db->execute(QStringLiteral(
            "INSERT INTO Target (Name, Qty, Price, Count, Due, Done) VALUES "
            "('Smith, \"J\"', 2.5, 10.25, 3, '2024-03-01', 1), ('Plain', 0, 0, 0, NULL, 0), "
            "('two\nlines', -1.75, 0.5, 7, '2023-12-31', 0), ('timed', 1, 1, 1, '2024-03-01 10:30:00', 1)"));
    const QStringList before = rows();
    const QString path = tempPath(QStringLiteral("target.csv"));
    appendQueryToCsv(*db, QStringLiteral("SELECT Name, Qty, Price, Count, Due, Done FROM Target"), path, true);
    db->execute(QStringLiteral("DELETE FROM Target"));

    const ImportSource source = readTextImportSource(path);
    EXPECT_EQ(source.fields, (QStringList{"Name", "Qty", "Price", "Count", "Due", "Done"}));
    const ImportResult result = importRecords(*db, QStringLiteral("Target"), source, mapped(source.fields),
                                              [](const QString &text) -> bool {
                                                  ADD_FAILURE() << text.toStdString();
                                                  return false;
                                              });
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.imported, 4);
    EXPECT_EQ(rows(), before);
}

TEST_F(ImportDataTest, ContinueNoRollsEverythingBack)
{
    const QString path = writeFile(QStringLiteral("in.csv"), "Name,Qty\r\nfirst,1\r\nbad,abc\r\nlast,R3\r\n");
    const ImportSource source = readTextImportSource(path);
    QStringList asked;
    const ImportResult no =
            importRecords(*db, QStringLiteral("Target"), source, mapped({"Name", "Qty"}), answerNo(asked));
    EXPECT_FALSE(no.completed);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0],
              importQuestionText(QStringLiteral("\"abc\" is no value for the field Qty."), QStringLiteral("\"bad\"")));
    EXPECT_TRUE(rows().isEmpty());
}

// Yes at the "Continue" question tries the failed record again: a cause
// gone meanwhile (a lock let go, here a unique index dropped) lets it in, so
// no record is lost; a lasting failure asks again, until No rolls it all back.
TEST_F(ImportDataTest, ContinueYesTriesTheFailedRecordAgain)
{
    db->execute(QStringLiteral("CREATE UNIQUE INDEX Target_Name ON Target (Name)"));
    const ImportSource twice = readTextImportSource(writeFile(QStringLiteral("twice.csv"), "Name\nxxx\nxxx\nyyy\n"));
    QStringList asked;
    const ImportResult retried =
            importRecords(*db, QStringLiteral("Target"), twice, mapped({"Name"}), [&](const QString &text) {
                asked << text;
                db->execute(QStringLiteral("DROP INDEX Target_Name"));
                return true;
            });
    EXPECT_TRUE(retried.completed);
    EXPECT_EQ(retried.imported, 3);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(rows(), (QStringList{"xxx|<null>|<null>|<null>|<null>|False", "xxx|<null>|<null>|<null>|<null>|False",
                                   "yyy|<null>|<null>|<null>|<null>|False"}));

    db->execute(QStringLiteral("DELETE FROM Target"));
    const ImportSource bad =
            readTextImportSource(writeFile(QStringLiteral("bad.csv"), "Name,Qty\nfirst,1\nbad,abc\nlast,3\n"));
    asked.clear();
    const ImportResult lasting =
            importRecords(*db, QStringLiteral("Target"), bad, mapped({"Name", "Qty"}), [&asked](const QString &text) {
                asked << text;
                return asked.size() < 3;
            });
    EXPECT_FALSE(lasting.completed);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0],
              importQuestionText(QStringLiteral("\"abc\" is no value for the field Qty."), QStringLiteral("\"bad\"")));
    EXPECT_EQ(asked[1], asked[0]);
    EXPECT_EQ(asked[2], asked[0]);
    EXPECT_TRUE(rows().isEmpty());
}

// The question is never asked inside the import's transaction: while it
// stands open no other clerk's posting waits on the import's write lock.
TEST_F(ImportDataTest, TheQuestionIsAskedWithNoTransactionOpen)
{
    db->execute(QStringLiteral("CREATE UNIQUE INDEX Target_Name ON Target (Name)"));
    const struct {
        const char *name;
        QByteArray file;
    } cases[] = {{"no value", "Name,Qty\nfirst,1\nbad,abc\n"}, {"refused", "Name,Qty\nxxx,1\nxxx,2\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> depths;
        const ImportResult result = importRecords(*db, QStringLiteral("Target"),
                                                  readTextImportSource(writeFile(QStringLiteral("in.csv"), c.file)),
                                                  mapped({"Name", "Qty"}), [&](const QString &) {
                                                      depths.push_back(db->transactionDepth());
                                                      return false;
                                                  });
        EXPECT_FALSE(result.completed);
        EXPECT_EQ(depths, std::vector<int>{0});
        EXPECT_TRUE(rows().isEmpty());
    }
}

TEST_F(ImportDataTest, RefusedInsertAsksToo)
{
    // Names are unique: the engine refuses the second record.
    db->execute(QStringLiteral("CREATE UNIQUE INDEX Target_Name ON Target (Name)"));
    const QString path = writeFile(QStringLiteral("in.csv"), "Name\nxxx\nxxx\n");
    QStringList asked;
    const ImportResult result =
            importRecords(*db, QStringLiteral("Target"), readTextImportSource(path), mapped({"Name"}), answerNo(asked));
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(rows().isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("INSERT INTO [Target] ([Name]) VALUES (\"xxx")))
            << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("\n\nContinue Yes / No?")));
}

TEST_F(ImportDataTest, AFieldChosenForTwoSourceFieldsIsRefusedBeforeAnythingIsWritten)
{
    // The engine would take one of the two values and drop the other
    // without a word; the import refuses the mapping instead.
    const QString path = writeFile(QStringLiteral("in.csv"), "Part,Description\nA1,Bolt\n");
    const ImportSource source = readTextImportSource(path);
    auto never = [](const QString &) { return false; };
    try {
        importRecords(*db, QStringLiteral("Target"), source, {{0, QStringLiteral("Name")}, {1, QStringLiteral("name")}},
                      never);
        ADD_FAILURE() << "a field chosen twice was imported";
    } catch (const TavError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("The field Name is chosen for more than one imported field."));
    }
    EXPECT_TRUE(rows().isEmpty());
    // Each field once: both values arrive.
    QStringList asked;
    importRecords(*db, QStringLiteral("Target"), source, mapped({"Name", "Qty"}), answerNo(asked));
    EXPECT_EQ(asked.size(), 1); // "Bolt" is no number
    importRecords(*db, QStringLiteral("Target"),
                  readTextImportSource(writeFile(QStringLiteral("ok.csv"), "a,b\nA1,2\n")), mapped({"Name", "Qty"}),
                  never);
    EXPECT_EQ(rows(), QStringList{"A1|2|<null>|<null>|<null>|False"});
}

TEST_F(ImportDataTest, ATextLongerThanItsFieldIsAskedAboutNotStored)
{
    // Name holds 40 characters: a longer text is refused as the table view
    // refuses it, and the clerk is asked whether to go on.
    const QString longName(41, QLatin1Char('x'));
    const QString path =
            writeFile(QStringLiteral("in.csv"), "Name\n" + longName.toLatin1() + "\n" + QByteArray(40, 'y') + "\n");
    QStringList asked;
    const ImportResult result =
            importRecords(*db, QStringLiteral("Target"), readTextImportSource(path), mapped({"Name"}), answerNo(asked));
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(errorDescription(3163))) << asked[0].toStdString();
    EXPECT_TRUE(rows().isEmpty());
    // Its 40 characters fit.
    const ImportResult fits = importRecords(
            *db, QStringLiteral("Target"),
            readTextImportSource(writeFile(QStringLiteral("fits.csv"), "Name\n" + QByteArray(40, 'y') + "\n")),
            mapped({"Name"}), answerNo(asked));
    EXPECT_TRUE(fits.completed);
    EXPECT_EQ(rows(), QStringList{QString(40, QLatin1Char('y')) + "|<null>|<null>|<null>|<null>|False"});
}

TEST_F(ImportDataTest, TextFilesInUtf8OrTheWindowsCodePageKeepTheirLetters)
{
    // A file saved by a Windows program in its code page (not UTF-8) keeps
    // its accented letters, euro sign and typographic quotes; a UTF-8 file,
    // with or without its byte order mark, is read as UTF-8.
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {
            {"ansi.csv", QByteArray("Name\r\nM\xfcller \x80 \x93x\x94\r\n")},
            {"utf8.csv", QByteArray("Name\r\nM\xc3\xbcller \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d\r\n")},
            {"bom.csv", QByteArray("\xef\xbb\xbfName\r\nM\xc3\xbcller \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d\r\n")},
    };
    for (const auto &f : files) {
        const ImportSource source = readTextImportSource(writeFile(QString::fromLatin1(f.name), f.bytes));
        EXPECT_EQ(source.fields, QStringList{QStringLiteral("Name")}) << f.name;
        ASSERT_EQ(source.records.size(), 1u) << f.name;
        EXPECT_EQ(source.records[0][0].toText(), QStringLiteral("M\u00fcller \u20ac \u201cx\u201d")) << f.name;
    }
}

// An inch mark or a quote inside a field that does not start with one is a
// character of the field, not the start of a quoted text that would swallow
// the lines after it; the first line is the field list even when it is blank,
// so the record under it is imported.
TEST_F(ImportDataTest, LiteralQuotesAndABlankFirstLineKeepEveryRecord)
{
    const QString inches = writeFile(QStringLiteral("inches.csv"), "Name,Qty\r\n12\" pipe,5\r\nNut,10\r\n");
    ImportSource source = readTextImportSource(inches);
    ASSERT_EQ(source.records.size(), 2u);
    EXPECT_EQ(importRecords(*db, QStringLiteral("Target"), source, mapped({"Name", "Qty"}),
                            [](const QString &text) {
                                ADD_FAILURE() << text.toStdString();
                                return false;
                            })
                      .imported,
              2);
    EXPECT_EQ(rows(), (QStringList{"12\" pipe|5|<null>|<null>|<null>|False", "Nut|10|<null>|<null>|<null>|False"}));

    db->execute(QStringLiteral("DELETE FROM Target"));
    source = readTextImportSource(writeFile(QStringLiteral("blank.csv"), "\r\nBolt,2\r\nNut,3\r\n"));
    EXPECT_EQ(source.fields, QStringList{QString()});
    ASSERT_EQ(source.records.size(), 2u);
    importRecords(*db, QStringLiteral("Target"), source, mapped({"Name"}), [](const QString &) { return false; });
    EXPECT_EQ(rows(), (QStringList{"Bolt|<null>|<null>|<null>|<null>|False", "Nut|<null>|<null>|<null>|<null>|False"}));
}

// A quote at the start of a field opens a quoted text only where a closing
// quote ends the field (a comma, the line's end or the file's end after it);
// a stray one, as typed before a name, is a character of the field and never
// draws the lines after it into one record.
TEST_F(ImportDataTest, AStrayOpeningQuoteKeepsEveryLineItsOwnRecord)
{
    const QString path = writeFile(QStringLiteral("stray.csv"),
                                   "Name,Qty\r\n\"Big Bolt,5\r\n\"Small Nut,10\r\nWasher,2\r\n\"Pin,1\r\n");
    const ImportSource source = readTextImportSource(path);
    ASSERT_EQ(source.records.size(), 4u);
    EXPECT_EQ(inconsistentRecords(source), 0);
    EXPECT_EQ(importRecords(*db, QStringLiteral("Target"), source, mapped({"Name", "Qty"}),
                            [](const QString &text) {
                                ADD_FAILURE() << text.toStdString();
                                return false;
                            })
                      .imported,
              4);
    EXPECT_EQ(rows(),
              (QStringList{"\"Big Bolt|5|<null>|<null>|<null>|False", "\"Small Nut|10|<null>|<null>|<null>|False",
                           "Washer|2|<null>|<null>|<null>|False", "\"Pin|1|<null>|<null>|<null>|False"}));
}

// A comma that ends a line opens no field: the field after it is missing
// (a Yes/No False, a number 0, a date or a text Null), not blank, so a line
// whose last fields are empty imports as one that leaves them out. A blank
// field between commas, or a blank after the last comma, is there.
TEST_F(ImportDataTest, ACommaEndingALineOpensNoField)
{
    const QString path =
            writeFile(QStringLiteral("trailing.csv"), "Name,Qty,Done\r\nA1,2,\r\nA2,,\r\nA3,3,True\r\nA4\r\n");
    const ImportSource source = readTextImportSource(path);
    EXPECT_EQ(source.fields, (QStringList{"Name", "Qty", "Done"}));
    EXPECT_EQ(inconsistentRecords(source), 0);
    QStringList asked;
    const ImportResult result =
            importRecords(*db, QStringLiteral("Target"), source, mapped({"Name", "Qty", "Done"}), answerNo(asked));
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(), (QStringList{"A1|2|<null>|<null>|<null>|False", "A2|0|<null>|<null>|<null>|False",
                                   "A3|3|<null>|<null>|<null>|True", "A4|0|<null>|<null>|<null>|False"}));

    // A blank Yes/No field that is there (between commas, or blanks after
    // the last comma) is still asked about.
    db->execute(QStringLiteral("DELETE FROM Target"));
    for (const QByteArray &line : {QByteArray("B1,,2"), QByteArray("B1,2, ")}) {
        SCOPED_TRACE(line.toStdString());
        asked.clear();
        const ImportSource blank =
                readTextImportSource(writeFile(QStringLiteral("blank.csv"), "Name,Done,Qty\n" + line + "\n"));
        importRecords(*db, QStringLiteral("Target"), blank,
                      line.endsWith(' ') ? mapped({"Name", "Qty", "Done"}) : mapped({"Name", "Done", "Qty"}),
                      answerNo(asked));
        EXPECT_EQ(asked.size(), 1);
    }
    // A line with too many fields counts its last comma: n + 2 commas warn.
    EXPECT_EQ(inconsistentRecords(readTextImportSource(writeFile(QStringLiteral("many.csv"), "a,b\n1,2,3,\n1,2,\n"))),
              1);
}

TEST_F(ImportDataTest, MappingErrorsAndInconsistentRecords)
{
    const QString path = writeFile(QStringLiteral("in.csv"), "a,b\n1,2\n1,2,3\n1,2,3,4\n1\n");
    const ImportSource source = readTextImportSource(path);
    EXPECT_EQ(source.records.size(), 4u);
    EXPECT_EQ(inconsistentRecords(source), 1);
    auto never = [](const QString &) { return false; };
    EXPECT_THROW(importRecords(*db, QStringLiteral("Target"), source, {}, never), TavError);
    EXPECT_THROW(importRecords(*db, QStringLiteral("Target"), source, mapped({"Nowhere"}), never), TavError);
    EXPECT_THROW(readTextImportSource(tempPath(QStringLiteral("missing.csv"))), TavError);
    EXPECT_TRUE(isDbaseImportPath(QStringLiteral("/x/Stock.dbf")));
    EXPECT_FALSE(isDbaseImportPath(QStringLiteral("/x/stock.csv")));
    EXPECT_FALSE(isDbaseImportPath(QStringLiteral("/old.DBF files/stock.csv")));
    EXPECT_FALSE(isDbaseImportPath(QStringLiteral("/x/stock.dbf.csv")));
}

TEST_F(ImportDataTest, DbaseTextsAreReadInTheTablesCodePage)
{
    // A table whose header names the Windows code page (as shapelib and
    // Windows programs write it) keeps its euro sign and typographic quotes;
    // a table that names none is read byte for byte.
    const struct {
        const char *name;
        const char *codePage;
        QString name0;
    } tables[] = {
            {"ANSI.DBF", "LDID/87", QStringLiteral("M\u00fcller \u20ac \u201cx\u201d")},
            {"PLAIN.DBF", "", QStringLiteral("M\u00fcller \u0080 \u0093x\u0094")},
    };
    for (const auto &t : tables) {
        const QString path = tempPath(QString::fromLatin1(t.name));
        DBFHandle dbf = DBFCreateEx(QFile::encodeName(path).constData(), t.codePage);
        ASSERT_NE(dbf, nullptr);
        DBFAddField(dbf, "NAME", FTString, 20, 0);
        DBFWriteStringAttribute(dbf, 0, 0, "M\xfcller \x80 \x93x\x94");
        DBFClose(dbf);
        const ImportSource source = readDbaseImportSource(path);
        ASSERT_EQ(source.records.size(), 1u) << t.name;
        EXPECT_EQ(source.records[0][0].toText(), t.name0) << t.name;
    }
}

TEST_F(ImportDataTest, DbaseMemoFieldsGiveTheirTextsNotTheirBlockNumbers)
{
    // The record holds the memo's block number in the .DBT file beside the
    // table: dBase III ends a memo with 1A 1A, dBase IV heads its block with
    // FF FF 08 00 and the length; FoxPro keeps its memos in a .FPT file. A
    // blank block number is no memo.
    auto littleEndian = [](quint32 v, int n) {
        QByteArray out;
        for (int i = 0; i < n; ++i) out += char((v >> (8 * i)) & 0xff);
        return out;
    };
    const QByteArray dbase3 = QByteArray(512, '\0') + "Line one\r\nline \"two\"\x1a\x1a";
    QByteArray dbase4(512, '\0');
    dbase4.replace(20, 2, littleEndian(512, 2));
    dbase4 += QByteArray("\xff\xff\x08\x00", 4) + littleEndian(8 + 5, 4) + "Short";
    // FoxPro's .FPT: block size at byte 6, each memo headed by its type and length, big-endian.
    QByteArray fox(64, '\0');
    fox[7] = 64;
    fox += QByteArray("\0\0\0\x01\0\0\0\x03", 8) + "Fox";
    const struct {
        const char *table;
        const char *memoFile;
        QByteArray memo;
        QString text;
    } cases[] = {
            {"NOTES3.DBF", "NOTES3.DBT", dbase3, QStringLiteral("Line one\r\nline \"two\"")},
            {"NOTES4.DBF", "notes4.dbt", dbase4, QStringLiteral("Short")},
            {"NOTESF.DBF", "NOTESF.FPT", fox, QStringLiteral("Fox")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QString path = tempPath(QString::fromLatin1(c.table));
        DBFHandle dbf = DBFCreate(QFile::encodeName(path).constData());
        ASSERT_NE(dbf, nullptr);
        DBFAddField(dbf, "CODE", FTString, 10, 0);
        DBFAddNativeFieldType(dbf, "NOTES", 'M', 10, 0);
        DBFWriteStringAttribute(dbf, 0, 0, "A1");
        DBFWriteStringAttribute(dbf, 0, 1, "         1");
        DBFWriteStringAttribute(dbf, 1, 0, "A2");
        DBFWriteStringAttribute(dbf, 1, 1, "          ");
        DBFClose(dbf);
        writeFile(QString::fromLatin1(c.memoFile), c.memo);

        const ImportSource source = readDbaseImportSource(path);
        ASSERT_EQ(source.records.size(), 2u);
        EXPECT_EQ(source.records[0][1].toText(), c.text);
        EXPECT_TRUE(source.records[1][1].isNull());
    }
    // Without its memo file the table cannot be read: nothing is imported.
    QFile::remove(tempPath(QStringLiteral("NOTES3.DBT")));
    EXPECT_THROW(readDbaseImportSource(tempPath(QStringLiteral("NOTES3.DBF"))), TavError);
}

// A dBase table holds its numbers with a decimal point whatever the desktop;
// a desktop whose C library writes a decimal comma (a German one) reads them
// as the file holds them, not cut at the point.
TEST_F(ImportDataTest, DbaseNumbersAreReadWithTheirPointOnADesktopWritingACommaToo)
{
    const QString path = tempPath(QStringLiteral("PRICES.DBF"));
    DBFHandle dbf = DBFCreate(QFile::encodeName(path).constData());
    ASSERT_NE(dbf, nullptr);
    DBFAddField(dbf, "PRICE", FTDouble, 12, 2);
    DBFAddField(dbf, "QTY", FTInteger, 6, 0);
    DBFWriteDoubleAttribute(dbf, 0, 0, 1234.56);
    DBFWriteIntegerAttribute(dbf, 0, 1, -42);
    DBFWriteDoubleAttribute(dbf, 1, 0, -0.25);
    DBFWriteIntegerAttribute(dbf, 1, 1, 7);
    DBFClose(dbf);

    // The C library's numbers as a German desktop sets them, for this test only.
    struct NumericLocale {
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        ~NumericLocale() { std::setlocale(LC_NUMERIC, before.c_str()); }
    } restore;
    bool comma = false;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            comma = true;
            break;
        }
    if (!comma) GTEST_SKIP() << "no C library locale writing a decimal comma is installed";
    const ImportSource source = readDbaseImportSource(path);
    ASSERT_EQ(source.records.size(), 2u);
    EXPECT_EQ(source.records[0][0].toDouble(), 1234.56);
    EXPECT_EQ(source.records[0][1].toDouble(), -42);
    EXPECT_EQ(source.records[1][0].toDouble(), -0.25);
    EXPECT_EQ(source.records[1][1].toDouble(), 7);
}

TEST_F(ImportDataTest, DbaseTablesImportTheSameWay)
{
    const QString path = tempPath(QStringLiteral("STOCK.DBF"));
    DBFHandle dbf = DBFCreate(QFile::encodeName(path).constData());
    ASSERT_NE(dbf, nullptr);
    DBFAddField(dbf, "NAME", FTString, 20, 0);
    DBFAddField(dbf, "QTY", FTDouble, 10, 2);
    DBFAddNativeFieldType(dbf, "DUE", 'D', 8, 0);
    DBFAddNativeFieldType(dbf, "DONE", 'L', 1, 0);
    DBFWriteStringAttribute(dbf, 0, 0, "Bolt, M6");
    DBFWriteDoubleAttribute(dbf, 0, 1, 12.25);
    DBFWriteIntegerAttribute(dbf, 0, 2, 20240115); // shapelib writes a date field's digits as a number
    DBFWriteLogicalAttribute(dbf, 0, 3, 'T');
    DBFWriteStringAttribute(dbf, 1, 0, "Nut");
    DBFWriteDoubleAttribute(dbf, 1, 1, 3);
    DBFWriteNULLAttribute(dbf, 1, 2);
    DBFWriteLogicalAttribute(dbf, 1, 3, 'F');
    DBFClose(dbf);

    const ImportSource source = readDbaseImportSource(path);
    EXPECT_EQ(source.fields, (QStringList{"NAME", "QTY", "DUE", "DONE"}));
    ASSERT_EQ(source.records.size(), 2u);
    EXPECT_EQ(source.records[0][2].toText(), QStringLiteral("2024-01-15"));
    const ImportResult result = importRecords(*db, QStringLiteral("Target"), source,
                                              mapped({"Name", "Qty", "Due", "Done"}), [](const QString &text) -> bool {
                                                  ADD_FAILURE() << text.toStdString();
                                                  return false;
                                              });
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(rows(),
              (QStringList{"Bolt, M6|12.25|<null>|<null>|2024-01-15|True", "Nut|3|<null>|<null>|<null>|False"}));
    EXPECT_THROW(readDbaseImportSource(tempPath(QStringLiteral("NONE.DBF"))), TavError);
}

} // namespace

// A text file's numbers and dates are read the way the desktop writes them:
// a decimal comma where it writes one, the day before the month where it
// writes the day first.
TEST_F(ImportDataTest, NumbersAndDatesAreReadTheRegionalWay)
{
    const struct {
        const char *locale;
        const char *field;
        const char *text;
        const char *stored; // "no" when it is no value of the field
    } cases[] = {
            {"de_DE", "Qty", "1,5", "1.5"},
            {"de_DE", "Price", "12,50", "12.5"},
            {"de_DE", "Price", "1.234,56", "1234.56"},
            {"de_DE", "Qty", "-0,25", "-0.25"},
            {"de_DE", "Due", "05.03.2024", "2024-03-05"},
            {"de_DE", "Due", "05.03.2024 10:30:00", "2024-03-05 10:30:00"},
            {"en_GB", "Qty", "12.50", "12.5"},
            {"en_GB", "Price", "1,234.56", "1234.56"},
            {"en_GB", "Due", "05/03/2024", "2024-03-05"},
            {"en_GB", "Due", "05/03/2024 10:30:00", "2024-03-05 10:30:00"},
            {"en_US", "Qty", "12.50", "12.5"},
            {"en_US", "Due", "05/03/2024", "2024-05-03"},
            {"en_US", "Due", "5/3/2024 4:05 PM", "2024-05-03 16:05:00"},
            {"de_DE", "Count", "12,5", "12"},
            {"de_DE", "Count", "13,5", "14"},
            {"de_DE", "Due", "2024-03-05", "2024-03-05"},
            {"de_DE", "Due", "13.14.2024", "no"},
            // A point is the grouping mark on such a desktop, a comma on the
            // others: it stands only before a whole group of three digits, so
            // a decimal mark of the other kind is no value (never 1250 or 15),
            // while a grouped figure reads whole.
            {"de_DE", "Qty", "12.50", "no"},
            {"en_GB", "Qty", "1,5", "no"},
            {"de_DE", "Qty", "12.500", "12500"},
            {"en_GB", "Qty", "1,500", "1500"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.field + " " + c.text);
        tavtest::pointEnvironmentAt(tempDir(), QString::fromLatin1(c.locale));
        Locale::reset();
        const Variant source{QString::fromLatin1(c.text)};
        EXPECT_EQ(imported(&source, c.field), QString::fromLatin1(c.stored));
    }
}

// What the SQL window's export writes under a regional setting its own
// import reads back as the same figures and dates.
TEST_F(ImportDataTest, ExportThenImportKeepsTheValuesUnderEveryRegionalSetting)
{
    for (const char *locale : {"de_DE", "en_GB", "en_US"}) {
        SCOPED_TRACE(locale);
        tavtest::pointEnvironmentAt(tempDir(), QString::fromLatin1(locale));
        Locale::reset();
        db->execute(QStringLiteral("DELETE FROM Target"));
        db->execute(QStringLiteral("INSERT INTO Target (Name, Qty, Price, Count, Due, Done) VALUES "
                                   "('a', 1234.5, 1234567.89, 3, '2024-03-05', 1), "
                                   "('b', -0.125, 0.5, 1234567, '2024-12-31 16:05:00', 0)"));
        const QStringList before = rows();
        const QString path = tempPath(QStringLiteral("%1.csv").arg(QString::fromLatin1(locale)));
        appendQueryToCsv(*db, QStringLiteral("SELECT Name, Qty, Price, Count, Due, Done FROM Target"), path, true);
        db->execute(QStringLiteral("DELETE FROM Target"));
        const ImportSource source = readTextImportSource(path);
        const ImportResult result = importRecords(*db, QStringLiteral("Target"), source, mapped(source.fields),
                                                  [](const QString &text) -> bool {
                                                      ADD_FAILURE() << text.toStdString();
                                                      return false;
                                                  });
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(rows(), before);
    }
}
