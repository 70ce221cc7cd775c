// Structure equalisation: tables made whole, fields added and rebuilt with their
// data parked and copied, indexes replaced after the data, stored queries
// swapped, every step logged; a table that fails is left as it was.

#include "structure_fixture.h"

#include "core/DatabaseTables.h"
#include "core/Equalisation.h"
#include "core/TableRebuild.h"
#include "core/TableStructure.h"

#include "db/sessions.h"
#include "db/transaction.h"
#include "errors/handle_error.h"

#include <deque>

namespace {

const char *kTemplate = R"SQL(
CREATE TABLE [_tav_fieldprops] (
  [TableName] TEXT(64) NONEMPTY NOT NULL,
  [FieldName] TEXT(64) NONEMPTY NOT NULL,
  [PropName] TEXT(64) NONEMPTY NOT NULL,
  [PropValue] LONGTEXT
);
CREATE TABLE [Customers] (
  [ID] COUNTER PRIMARY KEY,
  [Code] TEXT(50) NONEMPTY NOT NULL,
  [Name] TEXT(40),
  [Town] TEXT(20) DEFAULT 'Nowhere',
  [Notes] LONGTEXT
);
CREATE UNIQUE INDEX [Customers_Code] ON [Customers] ([Code] DESC);
CREATE TABLE [Newbie] ([A] TEXT(10), [B] LONG NOT NULL DEFAULT 0, [C] DATETIME);
CREATE INDEX [Newbie_B] ON [Newbie] ([B]);
CREATE TABLE [Matching] ([K] TEXT(5) NONEMPTY NOT NULL, [V] DOUBLE NOT NULL DEFAULT 0);
CREATE INDEX [Matching_K] ON [Matching] ([K]);
CREATE VIEW [Towns] AS SELECT [Town] FROM [Customers];
)SQL";

const char *kTarget = R"SQL(
CREATE TABLE [_tav_fieldprops] (
  [TableName] TEXT(64) NONEMPTY NOT NULL,
  [FieldName] TEXT(64) NONEMPTY NOT NULL,
  [PropName] TEXT(64) NONEMPTY NOT NULL,
  [PropValue] LONGTEXT
);
CREATE TABLE [Customers] (
  [ID] COUNTER PRIMARY KEY,
  [Code] TEXT(20) NONEMPTY NOT NULL,
  [Name] TEXT(40),
  [OldPrice] CURRENCY NOT NULL DEFAULT 0,
  [Town] TEXT(20) DEFAULT 'NOWHERE',
  [Old3] TEXT(10)
);
CREATE UNIQUE INDEX [Customers_Code] ON [Customers] ([Code]);
INSERT INTO [Customers] ([Code], [Name], [OldPrice], [Town], [Old3]) VALUES
  ('ACME', 'Acme Ltd', 12.5, 'York', 'x'), ('BOLT', 'Bolt & Co', 3, NULL, 'y'), ('CRANE', NULL, 0, 'Leeds', NULL);
INSERT INTO [_tav_fieldprops] VALUES ('Customers', 'Old3', 'ParkedFrom', 'Name');
CREATE TABLE [matching] ([K] TEXT(5) NONEMPTY NOT NULL, [V] DOUBLE NOT NULL DEFAULT 0);
CREATE INDEX [Matching_K] ON [matching] ([K]);
CREATE INDEX [Matching_Extra] ON [matching] ([V]);
INSERT INTO [matching] VALUES ('k1', 1.5);
CREATE TABLE [Extra] ([X] LONG NOT NULL DEFAULT 0);
INSERT INTO [Extra] VALUES (7);
CREATE VIEW [Old View] AS SELECT [X] FROM [Extra];
)SQL";

// Records what the run logs and answers the handler from a list (2 when it runs out).
class RecordingHost : public EqualisationHost {
public:
    QStringList lines;
    QStringList captions;
    std::deque<int> answers;
    std::vector<std::pair<long, QString>> errors;

    void log(const QString &text) override { lines << text; }
    void log(const QString &text, long number) override
    {
        lines << text + QStringLiteral("|") + QString::number(number);
    }
    int handleError(const TavError &error, const QString &location) override
    {
        errors.emplace_back(error.number(), location);
        lines << QStringLiteral("<error %1 at %2>").arg(error.number()).arg(location);
        if (answers.empty()) return ErrorCode::Next;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void caption(const QString &text) override { captions << text; }
};

// Records, in order, what the window would show under the fields' gauge: the
// tables started, the captions, the rows of a copy and the errors.
class ShowingHost : public RecordingHost {
public:
    QStringList shown;
    int handleError(const TavError &error, const QString &location) override
    {
        shown << QStringLiteral("error %1").arg(error.number());
        return RecordingHost::handleError(error, location);
    }
    QStringList fields; // the fields' gauge per table: "table value/maximum"
    void tableStarted(const QString &table, int, int) override
    {
        shown << QStringLiteral("table ") + table;
        fields << table;
    }
    void fieldProgress(int position, int count) override
    {
        fields << QStringLiteral("%1 %2/%3")
                          .arg(fields.isEmpty() ? QString() : fields.last().section(u' ', 0, 0))
                          .arg(position)
                          .arg(count);
    }
    void caption(const QString &text) override { shown << text; }
    void rowProgress(const QString &table, long long row, long long rows) override
    {
        shown << QStringLiteral("rows %1 %2/%3").arg(table).arg(row).arg(rows);
    }
};

class EqualisationTest : public StructureTest {
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        templ = makeDb(QStringLiteral("template.db"), kTemplate);
        target = makeDb(QStringLiteral("target.db"), kTarget);
    }
    std::shared_ptr<Database> templ, target;
    RecordingHost host;

    // Another run over a table whose parked field still holds values the
    // rebuilt field lacks: the table is refused ("Modify Table") and stays as it was.
    static void expectKeptForUncopiedValues(Database &templateDb, Database &db, const QString &table,
                                            const QStringList &before)
    {
        RecordingHost again;
        again.answers = {ErrorCode::Next};
        EXPECT_EQ(equaliseTables(templateDb, db, again), EqualisationEnd::Completed);
        ASSERT_EQ(again.errors.size(), 1u) << qPrintable(again.lines.join(u'\n'));
        EXPECT_EQ(again.errors[0], std::make_pair(kUncopiedValuesError, QStringLiteral("Modify Table")));
        EXPECT_EQ(rows(db, table), before);
    }
};

const QString kOk = QStringLiteral("----->      OK ");

} // namespace

TEST_F(EqualisationTest, TablesAndFieldsAreBroughtToTheTemplateAndEveryStepLogged)
{
    EXPECT_EQ(equaliseTables(*templ, *target, host), EqualisationEnd::Completed);
    EXPECT_EQ(host.lines,
              (QStringList{QStringLiteral("_tav_fieldprops"), kOk, QStringLiteral("Customers"),
                           QStringLiteral("  AddedField - Code"),
                           QStringLiteral("  Modified Field - Town - OrdinalPosition - was - 4 - Now - 3"),
                           QStringLiteral("  AddedField - Notes"), QStringLiteral("*  Appended 3 records"), kOk,
                           // The engine's numbering table: its name and OK only.
                           QStringLiteral("sqlite_sequence"), kOk,
                           // A missing table: made whole, logged as two passes.
                           QStringLiteral("Newbie"), QStringLiteral("  Added TableDef - Newbie"), kOk,
                           QStringLiteral("Newbie"), QStringLiteral("  AddedField - B"),
                           QStringLiteral("  AddedField - C"), kOk,
                           // A matching table (its name in another letter case): its name and OK only.
                           QStringLiteral("Matching"), kOk}));

    // The wider Code keeps every value, the old one parked in Old1; OldPrice keeps
    // its data; the parked Old3 of an earlier run is gone; the default that
    // differs in letter case only stays the target's.
    EXPECT_EQ(columns(*target, QStringLiteral("Customers")),
              (QStringList{QStringLiteral("ID 4 4"), QStringLiteral("Code 10 50"), QStringLiteral("Name 10 40"),
                           QStringLiteral("Town 10 20"), QStringLiteral("Notes 12 0"), QStringLiteral("OldPrice 5 8"),
                           QStringLiteral("Old1 10 20")}));
    EXPECT_EQ(rows(*target, QStringLiteral("Customers")),
              (QStringList{QStringLiteral("1|ACME|Acme Ltd|York|<null>|12.5|ACME"),
                           QStringLiteral("2|BOLT|Bolt & Co|<null>|<null>|3|BOLT"),
                           QStringLiteral("3|CRANE|<null>|Leeds|<null>|0|CRANE")}));
    EXPECT_EQ(readTableDef(*target, QStringLiteral("Customers")).field(QStringLiteral("Town"))->defaultValue,
              QStringLiteral("'NOWHERE'"));

    // The unique index over the rebuilt field is the template's, laid over the data.
    const auto indexes = tableIndexes(*target, QStringLiteral("Customers"));
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_TRUE(indexes[0].unique);
    EXPECT_TRUE(indexes[0].fields[0].descending);
    // The matching table lost and regained its indexes: only the template's remain.
    const auto matching = tableIndexes(*target, QStringLiteral("Matching"));
    ASSERT_EQ(matching.size(), 1u);
    EXPECT_EQ(matching[0].name, QStringLiteral("Matching_K"));
    EXPECT_TRUE(host.captions.contains(QStringLiteral("Removing Index - 1")));
    EXPECT_TRUE(host.captions.contains(QStringLiteral("Adding Index - Matching_K")));
    // After the copy into the rebuilt Code the caption is the table's own again,
    // before the next table starts with it.
    const qsizetype added = host.captions.indexOf(QStringLiteral("Adding Index - Customers_Code"));
    ASSERT_GE(added, 0);
    EXPECT_EQ(host.captions.mid(added, 5),
              (QStringList{QStringLiteral("Adding Index - Customers_Code"), QStringLiteral("% Complete - This Table"),
                           QStringLiteral("% Complete - This Table"), QStringLiteral("% Complete - This Table"),
                           QStringLiteral("Adding Index - Newbie_B")}));
    // A table the template lacks is never touched.
    EXPECT_EQ(rows(*target, QStringLiteral("Extra")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(readTableDef(*target, QStringLiteral("Newbie")).indexes.size(), 1u);

    // The next run removes the parked field and has nothing else to do.
    host.lines.clear();
    EXPECT_EQ(equaliseTables(*templ, *target, host), EqualisationEnd::Completed);
    EXPECT_EQ(host.lines.mid(2, 2), (QStringList{QStringLiteral("Customers"), kOk}));
    EXPECT_EQ(readTableDef(*target, QStringLiteral("Customers")).fieldIndex(QStringLiteral("Old1")), -1);
    EXPECT_EQ(rows(*target, QStringLiteral("Customers"))[0], QStringLiteral("1|ACME|Acme Ltd|York|<null>|12.5"));
}

// A common field of the same type and size takes the template's other
// properties, each logged with its old and new value; texts that differ in
// letter case only are equal; AllowZeroLength counts for Text and Memo only.
TEST_F(EqualisationTest, TheOtherPropertiesOfACommonFieldTakeTheTemplatesAndAreLogged)
{
    const char *props = R"SQL(
CREATE TABLE [_tav_fieldprops] (
  [TableName] TEXT(64) NONEMPTY NOT NULL,
  [FieldName] TEXT(64) NONEMPTY NOT NULL,
  [PropName] TEXT(64) NONEMPTY NOT NULL,
  [PropValue] LONGTEXT
);
)SQL";
    auto propsTemplate = makeDb(QStringLiteral("props_template.db"), props);
    auto propsTarget = makeDb(QStringLiteral("props_target.db"), props);
    propsTemplate->executeScript(generateSql(
            QStringLiteral("CREATE TABLE [Props] ([T] TEXT(10) NONEMPTY NOT NULL DEFAULT 'a', [M] LONGTEXT NONEMPTY, "
                           "[N] LONG NOT NULL DEFAULT 0);")));
    propsTemplate->execute(QStringLiteral(
            "INSERT INTO [_tav_fieldprops] VALUES ('Props', 'T', 'ValidationRule', 'Like ''A*'''), "
            "('Props', 'T', 'ValidationText', 'Starts with A'), ('Props', 'N', 'ValidationText', 'A number')"));
    propsTarget->executeScript(generateSql(QStringLiteral(
            "CREATE TABLE [Props] ([T] TEXT(10) DEFAULT 'b', [M] LONGTEXT, [N] LONG NOT NULL DEFAULT 0);")));
    propsTarget->execute(QStringLiteral("INSERT INTO [_tav_fieldprops] VALUES ('Props', 'T', 'ValidationText', "
                                        "'starts with a'), ('Props', 'N', 'ValidationText', 'Old text')"));
    propsTarget->execute(QStringLiteral("INSERT INTO [Props] VALUES ('x', 'memo', 1)"));

    EXPECT_EQ(equaliseTables(*propsTemplate, *propsTarget, host), EqualisationEnd::Completed);
    EXPECT_EQ(host.lines.mid(2),
              (QStringList{QStringLiteral("Props"),
                           QStringLiteral("  Modified Field - T - AllowZeroLength - was - True - Now - False"),
                           QStringLiteral("  Modified Field - T - DefaultValue - was - 'b' - Now - 'a'"),
                           QStringLiteral("  Modified Field - T - Required - was - False - Now - True"),
                           QStringLiteral("  Modified Field - T - ValidationRule - was -  - Now - Like 'A*'"),
                           QStringLiteral("  Modified Field - M - AllowZeroLength - was - True - Now - False"),
                           QStringLiteral("  Modified Field - N - ValidationText - was - Old text - Now - A number"),
                           kOk}));
    const TableDef after = readTableDef(*propsTarget, QStringLiteral("Props"));
    const TableDef::Field *t = after.field(QStringLiteral("T"));
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->allowZeroLength);
    EXPECT_TRUE(t->required);
    EXPECT_EQ(t->defaultValue, QStringLiteral("'a'"));
    EXPECT_EQ(t->validationRule, QStringLiteral("Like 'A*'"));
    EXPECT_EQ(t->validationText, QStringLiteral("starts with a")); // the same but for letter case: kept
    EXPECT_FALSE(after.field(QStringLiteral("M"))->allowZeroLength);
    EXPECT_EQ(after.field(QStringLiteral("N"))->validationText, QStringLiteral("A number"));
    EXPECT_EQ(rows(*propsTarget, QStringLiteral("Props")), QStringList{QStringLiteral("x|memo|1")});
}

TEST_F(EqualisationTest, AValueThatCannotBeCopiedIsLeftNullOrTheTableAsItWas)
{
    // Name becomes a Long: "Acme Ltd" and "Bolt & Co" are no numbers.
    templ->executeScript(QStringLiteral("DROP VIEW [Towns]; DROP TABLE [Customers];"));
    templ->executeScript(generateSql(QStringLiteral(
            "CREATE TABLE [Customers] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(20) NONEMPTY NOT NULL, [Name] LONG, "
            "[OldPrice] CURRENCY NOT NULL DEFAULT 0, [Town] TEXT(20) DEFAULT 'NOWHERE')")));
    const QStringList before = rows(*target, QStringLiteral("Customers"));

    struct Case {
        std::deque<int> answers;
        bool changed;
    };
    for (const Case &c : {Case{{ErrorCode::Next, ErrorCode::Next}, true}, Case{{ErrorCode::None}, false},
                          Case{{ErrorCode::End}, false}}) {
        auto db = makeDb(QStringLiteral("t%1.db").arg(c.answers.size() * 10 + c.answers.front()), kTarget);
        RecordingHost h;
        h.answers = c.answers;
        EXPECT_EQ(equaliseTables(*templ, *db, h), EqualisationEnd::Completed);
        ASSERT_FALSE(h.errors.empty());
        EXPECT_EQ(h.errors[0], std::make_pair(13L, QStringLiteral("Copying data from old fields to new fields")));
        // The run goes on to the next tables either way.
        EXPECT_TRUE(db->tableExists(QStringLiteral("Newbie")));
        if (c.changed) {
            EXPECT_EQ(rows(*db, QStringLiteral("Customers")),
                      (QStringList{QStringLiteral("1|ACME|<null>|12.5|York|Acme Ltd"),
                                   QStringLiteral("2|BOLT|<null>|3|<null>|Bolt & Co"),
                                   QStringLiteral("3|CRANE|<null>|0|Leeds|<null>")}));
        } else {
            EXPECT_EQ(rows(*db, QStringLiteral("Customers")), before);
            EXPECT_EQ(readTableDef(*db, QStringLiteral("Customers")).fieldIndex(QStringLiteral("Old3")), 5);
            EXPECT_FALSE(h.lines.contains(QStringLiteral("*  Appended 3 records")));
        }
    }
}

// A value left out of a rebuilt field lives on only in its parked field: a
// later run, or the structure editor, does not delete that field while it
// holds such a value; once the values are copied over it goes as usual.
TEST_F(EqualisationTest, AParkedFieldHoldingUncopiedValuesIsNotDeletedLater)
{
    templ->executeScript(QStringLiteral("DROP VIEW [Towns]; DROP TABLE [Customers];"));
    templ->executeScript(generateSql(QStringLiteral(
            "CREATE TABLE [Customers] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(20) NONEMPTY NOT NULL, [Name] LONG, "
            "[OldPrice] CURRENCY NOT NULL DEFAULT 0, [Town] TEXT(20) DEFAULT 'NOWHERE')")));
    // As in the company template: one row per field and property.
    for (Database *db : {templ.get(), target.get()})
        db->execute(QStringLiteral("CREATE UNIQUE INDEX [_tav_fieldprops_Key] ON [_tav_fieldprops] "
                                   "([TableName], [FieldName], [PropName])"));
    host.answers = {ErrorCode::Next, ErrorCode::Next};
    ASSERT_EQ(equaliseTables(*templ, *target, host), EqualisationEnd::Completed);
    EXPECT_EQ(host.errors.size(), 2u); // two names that are no numbers, nothing else
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT count(*) FROM [_tav_fieldprops] WHERE FieldName = 'Old1' AND "
                                            "PropName = 'UncopiedValuesOf'"))
                      .toLongLong(),
              1);
    const QStringList parked = rows(*target, QStringLiteral("Customers"));
    ASSERT_EQ(parked[0], QStringLiteral("1|ACME|<null>|12.5|York|Acme Ltd"));

    // The next run refuses the table ("Modify Table"), which stays as it was.
    expectKeptForUncopiedValues(*templ, *target, QStringLiteral("Customers"), parked);

    // The structure editor refuses too, and changes nothing.
    TableDef::Field town = *readTableDef(*target, QStringLiteral("Customers")).field(QStringLiteral("Town"));
    town.size = 30;
    EXPECT_EQ(errorNumberOf([&] { updateField(*target, QStringLiteral("Customers"), QStringLiteral("Town"), town); }),
              kUncopiedValuesError);
    EXPECT_EQ(rows(*target, QStringLiteral("Customers")), parked);

    // Copied over by hand: the next run deletes the parked field.
    target->execute(QStringLiteral("UPDATE [Customers] SET [Name] = 1 WHERE [Old1] IS NOT NULL"));
    RecordingHost last;
    EXPECT_EQ(equaliseTables(*templ, *target, last), EqualisationEnd::Completed);
    EXPECT_TRUE(last.errors.empty());
    EXPECT_EQ(readTableDef(*target, QStringLiteral("Customers")).fieldIndex(QStringLiteral("Old1")), -1);
}

// A file without the field properties table (a reports file) keeps the marks
// as well: a value left out of a rebuilt field is not lost with its parked
// field on the next run. The table is made for the marks as the company
// template makes it.
TEST_F(EqualisationTest, AFileWithoutFieldPropertiesStillKeepsAnUncopiedValue)
{
    auto reportsTemplate = makeDb(QStringLiteral("reports-template.db"),
                                  "CREATE TABLE [Work] ([ID] COUNTER PRIMARY KEY, [N] LONG, [T] TEXT(10));");
    auto reports = makeDb(QStringLiteral("reports.db"), R"SQL(
CREATE TABLE [Work] ([ID] COUNTER PRIMARY KEY, [N] TEXT(10), [T] TEXT(10));
INSERT INTO [Work] ([N], [T]) VALUES ('12', 'a'), ('abc', 'b');
)SQL");
    host.answers = {ErrorCode::Next};
    ASSERT_EQ(equaliseTables(*reportsTemplate, *reports, host), EqualisationEnd::Completed);
    ASSERT_EQ(host.errors.size(), 1u) << qPrintable(host.lines.join(u'\n'));
    EXPECT_EQ(host.errors[0].first, 13L);
    const QStringList parked{QStringLiteral("1|12|a|12"), QStringLiteral("2|<null>|b|abc")};
    ASSERT_EQ(rows(*reports, QStringLiteral("Work")), parked);

    // The next run keeps the parked field while "abc" is in it alone.
    expectKeptForUncopiedValues(*reportsTemplate, *reports, QStringLiteral("Work"), parked);

    // The marks are kept in the table the company template has for them.
    const QString companyPath = tempPath(QStringLiteral("company.db"));
    createCompanyDatabase(companyPath);
    auto company = Database::open(companyPath);
    const auto described = [](Database &db) {
        const TableDef def = readTableDef(db, QStringLiteral("_tav_fieldprops"));
        QStringList out;
        for (const TableDef::Field &f : def.fields)
            out << QStringLiteral("%1 %2 %3 req=%4 azl=%5")
                            .arg(f.name)
                            .arg(f.type)
                            .arg(f.size)
                            .arg(f.required)
                            .arg(f.allowZeroLength);
        for (const TableDef::Index &ix : def.indexes) {
            QStringList fields;
            for (const TableDef::IndexField &c : ix.fields) fields << c.name;
            out << QStringLiteral("index %1 unique=%2 %3").arg(ix.name).arg(ix.unique).arg(fields.join(u','));
        }
        return out;
    };
    ASSERT_TRUE(reports->tableExists(QStringLiteral("_tav_fieldprops")));
    EXPECT_EQ(described(*reports), described(*company));

    // Copied over by hand, it goes with the next run.
    reports->execute(QStringLiteral("UPDATE [Work] SET [N] = 0 WHERE [N] IS NULL"));
    RecordingHost last;
    EXPECT_EQ(equaliseTables(*reportsTemplate, *reports, last), EqualisationEnd::Completed);
    EXPECT_TRUE(last.errors.empty());
    EXPECT_EQ(rows(*reports, QStringLiteral("Work")), (QStringList{QStringLiteral("1|12|a"), QStringLiteral("2|0|b")}));
}

// A field of the target named "Old" and digits that no run parked is the
// clerk's own: kept with its values, while an earlier run's leftover goes. So
// too in a copy of the target's data, which knows what a rebuild parked,
// equalised to a template that makes the field properties after its tables
// (as the company template does).
TEST_F(EqualisationTest, AClerksFieldNamedOldAndDigitsIsKept)
{
    target->executeScript(QStringLiteral("ALTER TABLE [Customers] ADD COLUMN [Old5] TEXT(10);"
                                         "UPDATE [Customers] SET [Old5] = 'mine ' || [Code];"));
    copyAllData(*target, tempPath(QStringLiteral("copy.db")));
    // The template with its field properties made last.
    const QString templateSql = QString::fromUtf8(kTemplate);
    const qsizetype tablesStart = templateSql.indexOf(QLatin1String("CREATE TABLE [Customers]"));
    const QByteArray lateSql = (templateSql.mid(tablesStart) + templateSql.left(tablesStart)).toUtf8();
    auto late = makeDb(QStringLiteral("late.db"), lateSql.constData());
    const struct {
        const char *name;
        std::shared_ptr<Database> db, templ;
    } cases[] = {{"the target", target, templ},
                 {"a copy of its data", Database::open(tempPath(QStringLiteral("copy.db"))), late}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(equaliseTables(*c.templ, *c.db, host), EqualisationEnd::Completed);
        const TableDef def = readTableDef(*c.db, QStringLiteral("Customers"));
        EXPECT_EQ(def.fieldIndex(QStringLiteral("Old3")), -1);
        ASSERT_NE(def.fieldIndex(QStringLiteral("Old5")), -1);
        EXPECT_EQ(c.db->scalar(QStringLiteral("SELECT group_concat(Old5, ',') FROM (SELECT Old5 FROM [Customers] "
                                              "ORDER BY ID)"))
                          .toText(),
                  QStringLiteral("mine ACME,mine BOLT,mine CRANE"));
    }
}

// An engine table of the template ("MSys" in any letter case) is logged with
// its OK line and neither made nor compared. Rebuilt fields are parked as
// "Old1", "Old2" in the order of the template's fields, and the numbering
// starts again at "Old1" in the next table.
TEST_F(EqualisationTest, EngineTablesAreLeftAloneAndParkedNamesCountPerTable)
{
    auto engine = makeDb(QStringLiteral("engine-template.db"), R"SQL(
CREATE TABLE [MSysObjects] ([A] LONG);
CREATE TABLE [msysAccess] ([A] LONG);
CREATE TABLE [Two] ([ID] COUNTER PRIMARY KEY, [A] TEXT(20), [B] LONG NOT NULL DEFAULT 0, [C] TEXT(30));
CREATE TABLE [Three] ([X] TEXT(20), [Y] TEXT(5));
)SQL");
    auto db = makeDb(QStringLiteral("engine-target.db"), R"SQL(
CREATE TABLE [Two] ([ID] COUNTER PRIMARY KEY, [A] TEXT(10), [B] TEXT(10), [C] TEXT(30));
INSERT INTO [Two] ([A], [B], [C]) VALUES ('a', '12', 'c'), ('b', '7', 'd');
CREATE TABLE [Three] ([X] TEXT(10), [Y] TEXT(5));
INSERT INTO [Three] VALUES ('q', 'r');
)SQL");
    ASSERT_EQ(equaliseTables(*engine, *db, host), EqualisationEnd::Completed);
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.lines,
              (QStringList{QStringLiteral("MSysObjects"), kOk, QStringLiteral("msysAccess"), kOk, QStringLiteral("Two"),
                           QStringLiteral("  AddedField - A"), QStringLiteral("  AddedField - B"),
                           QStringLiteral("*  Appended 2 records"), kOk, QStringLiteral("sqlite_sequence"), kOk,
                           QStringLiteral("Three"), QStringLiteral("  AddedField - X"),
                           QStringLiteral("*  Appended 1 records"), kOk}));
    EXPECT_EQ(tableNames(*db), (QStringList{QStringLiteral("Two"), QStringLiteral("Three")}));
    EXPECT_EQ(columns(*db, QStringLiteral("Two")),
              (QStringList{QStringLiteral("ID 4 4"), QStringLiteral("A 10 20"), QStringLiteral("B 4 4"),
                           QStringLiteral("C 10 30"), QStringLiteral("Old1 10 10"), QStringLiteral("Old2 10 10")}));
    EXPECT_EQ(rows(*db, QStringLiteral("Two")),
              (QStringList{QStringLiteral("1|a|12|c|a|12"), QStringLiteral("2|b|7|d|b|7")}));
    EXPECT_EQ(columns(*db, QStringLiteral("Three")),
              (QStringList{QStringLiteral("X 10 20"), QStringLiteral("Y 10 5"), QStringLiteral("Old1 10 10")}));
    EXPECT_EQ(rows(*db, QStringLiteral("Three")), QStringList{QStringLiteral("q|r|q")});
}

// The engine's own tables of the template (its numbering table here) are
// walked as the engine tables of the old files are: named in the log with
// their OK line and counted by the tables' gauge, never made nor compared.
TEST_F(EqualisationTest, TheEnginesOwnTablesAreLoggedAndLeftAlone)
{
    auto numbered = makeDb(QStringLiteral("numbered-template.db"), R"SQL(
CREATE TABLE [Two] ([ID] COUNTER PRIMARY KEY, [A] TEXT(20));
CREATE TABLE [Three] ([X] TEXT(20));
)SQL");
    auto db = makeDb(QStringLiteral("numbered-target.db"), R"SQL(
CREATE TABLE [Two] ([ID] COUNTER PRIMARY KEY, [A] TEXT(20));
INSERT INTO [Two] ([A]) VALUES ('a'), ('b');
CREATE TABLE [Three] ([X] TEXT(20));
)SQL");
    db->execute(QStringLiteral("DELETE FROM [Two] WHERE [A] = 'b'"));
    struct Gauge : ShowingHost {
        int tables = -1;
        QStringList finished;
        void runStarted(int count) override { tables = count; }
        void tableFinished(int position, int count) override
        {
            finished << QStringLiteral("%1/%2").arg(position + 1).arg(count);
        }
    } gauge;
    ASSERT_EQ(equaliseTables(*numbered, *db, gauge), EqualisationEnd::Completed);
    EXPECT_TRUE(gauge.errors.empty());
    EXPECT_EQ(gauge.lines, (QStringList{QStringLiteral("Two"), kOk, QStringLiteral("sqlite_sequence"), kOk,
                                        QStringLiteral("Three"), kOk}));
    EXPECT_EQ(gauge.tables, 3);
    EXPECT_EQ(gauge.finished, (QStringList{QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));
    EXPECT_EQ(gauge.shown.filter(QStringLiteral("table ")),
              (QStringList{QStringLiteral("table Two"), QStringLiteral("table Three")}));
    // The target's numbering is its own: the next row is not given a number used before.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Two'")).toLongLong(), 2);
}

// A field whose name differs from the template's in letter case only is the
// template's field: it keeps its own letter case when it matches, and the
// field made in its place takes the template's when it is rebuilt.
TEST_F(EqualisationTest, FieldsAreMatchedWithoutLetterCase)
{
    auto caseTemplate = makeDb(QStringLiteral("case-template.db"), R"SQL(
CREATE TABLE [T] ([Code] TEXT(10), [Qty] LONG NOT NULL DEFAULT 0);
)SQL");
    auto db = makeDb(QStringLiteral("case-target.db"), R"SQL(
CREATE TABLE [T] ([code] TEXT(10), [QTY] TEXT(5));
INSERT INTO [T] VALUES ('a', '7');
)SQL");
    ASSERT_EQ(equaliseTables(*caseTemplate, *db, host), EqualisationEnd::Completed);
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.lines, (QStringList{QStringLiteral("T"), QStringLiteral("  AddedField - Qty"),
                                       QStringLiteral("*  Appended 1 records"), kOk}));
    EXPECT_EQ(columns(*db, QStringLiteral("T")),
              (QStringList{QStringLiteral("code 10 10"), QStringLiteral("Qty 4 4"), QStringLiteral("Old1 10 5")}));
    EXPECT_EQ(rows(*db, QStringLiteral("T")), QStringList{QStringLiteral("a|7|7")});
}

TEST_F(EqualisationTest, ATableThatCannotBeMadeIsLoggedOnceAndTheAnswerDecides)
{
    // A view holds the name of the missing table, so the table cannot be made.
    target->executeScript(QStringLiteral("CREATE VIEW [Newbie] AS SELECT 1 AS [A]"));
    struct Case {
        std::deque<int> answers;
        EqualisationEnd end;
        bool matchingDone;
    };
    const Case cases[] = {
            {{ErrorCode::Next}, EqualisationEnd::Completed, true},
            {{ErrorCode::End}, EqualisationEnd::CloseWindow, false},
            {{ErrorCode::None}, EqualisationEnd::Stopped, false},
            // Retry tries the table again (it fails again), then the run goes on.
            {{ErrorCode::Retry, ErrorCode::Next}, EqualisationEnd::Completed, true},
    };
    for (const Case &c : cases) {
        const int answer = c.answers.front() * 10 + int(c.answers.size());
        auto db = makeDb(QStringLiteral("made%1.db").arg(answer), kTarget);
        db->executeScript(
                QStringLiteral("CREATE VIEW [Newbie] AS SELECT 1 AS [A]; CREATE INDEX [Loose] ON [matching] ([V])"));
        RecordingHost h;
        h.answers = c.answers;
        EXPECT_EQ(equaliseTables(*templ, *db, h), c.end) << answer;
        EXPECT_TRUE(h.answers.empty()) << answer;
        ASSERT_EQ(h.errors.size(), c.answers.size()) << answer;
        for (const auto &error : h.errors) EXPECT_EQ(error.second, QStringLiteral("Modify Table"));
        EXPECT_EQ(h.lines.count(QStringLiteral("Newbie")), 1) << answer;
        EXPECT_FALSE(h.lines.contains(QStringLiteral("  Added TableDef - Newbie")));
        // Tables before it are done; after it only when the run went on.
        EXPECT_EQ(readTableDef(*db, QStringLiteral("Customers")).field(QStringLiteral("Code"))->size, 50);
        EXPECT_EQ(tableIndexes(*db, QStringLiteral("Matching")).size() == 1, c.matchingDone) << answer;
    }
}

TEST_F(EqualisationTest, IndexFailuresAreLoggedAndLeaveTheTableAsItWas)
{
    // Two customers share a code once it is compared without the letter case of the new
    // unique index... here: a duplicate code the template's unique index refuses.
    target->executeScript(
            QStringLiteral("DROP INDEX [Customers_Code]; INSERT INTO [Customers] ([Code]) VALUES ('ACME')"));
    const QString before = structure(*target);
    const QStringList data = rows(*target, QStringLiteral("Customers"));
    host.answers = {ErrorCode::Next};
    EXPECT_EQ(equaliseTables(*templ, *target, host), EqualisationEnd::Completed);
    const int at = int(host.lines.indexOf(QStringLiteral("Problem Index -----> Customers_Code")));
    ASSERT_GE(at, 0) << qPrintable(host.lines.join(u'\n'));
    EXPECT_TRUE(host.lines[at + 1].startsWith(QStringLiteral("***           ")));
    EXPECT_TRUE(host.lines[at + 1].endsWith(QStringLiteral(" |3022")));
    EXPECT_EQ(host.errors[0], std::make_pair(-31002L, QStringLiteral("Modify Table")));
    EXPECT_EQ(rows(*target, QStringLiteral("Customers")), data);
    EXPECT_EQ(columns(*target, QStringLiteral("Customers")).size(), 6);
    EXPECT_NE(structure(*target), before); // the other tables went on
}

TEST_F(EqualisationTest, IndexToolsWorkIndexByIndex)
{
    RecordingHost h;
    target->executeScript(QStringLiteral("CREATE INDEX [Matching_Third] ON [matching] ([K], [V])"));
    EXPECT_TRUE(RemoveTableIndexes(*target, QStringLiteral("matching"), h));
    EXPECT_EQ(h.captions, (QStringList{QStringLiteral("Removing Index - 0"), QStringLiteral("Removing Index - 1"),
                                       QStringLiteral("Removing Index - 2")}));
    EXPECT_TRUE(tableIndexes(*target, QStringLiteral("matching")).empty());
    h.captions.clear();
    EXPECT_TRUE(RemoveTableIndexes(*target, QStringLiteral("matching"), h));
    EXPECT_TRUE(h.captions.isEmpty());

    // A template index over a field the table lacks: logged, the ones before it stay, the ones after are not laid.
    TableDef wanted;
    wanted.name = QStringLiteral("Matching");
    TableDef::Index first, missing, last;
    first.name = QStringLiteral("I1");
    first.fields = {{QStringLiteral("K"), false}, {QStringLiteral("V"), true}};
    missing.name = QStringLiteral("I2");
    missing.fields = {{QStringLiteral("Nothing"), false}};
    last.name = QStringLiteral("I3");
    last.fields = {{QStringLiteral("V"), false}};
    wanted.indexes = {first, missing, last};
    EXPECT_FALSE(AddTableIndexes(*target, QStringLiteral("matching"), wanted, h));
    ASSERT_EQ(h.lines.size(), 2);
    EXPECT_EQ(h.lines[0], QStringLiteral("Problem Index -----> I2"));
    EXPECT_TRUE(h.lines[1].startsWith(QStringLiteral("***           ")));
    const auto laid = tableIndexes(*target, QStringLiteral("matching"));
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_EQ(laid[0].name, QStringLiteral("I1"));
    EXPECT_TRUE(laid[0].fields[1].descending); // the direction is kept
}

// An index that cannot be removed ends the removal: the index being removed
// (the first one left) is logged with the failure's description and number,
// the result is False and the indexes not yet removed stay.
TEST_F(EqualisationTest, AnIndexThatCannotBeRemovedIsLoggedAndTheRestStay)
{
    OpenOptions o;
    o.readOnly = true;
    auto readOnly = ws.openDatabase(tempPath(QStringLiteral("target.db")), o);
    const auto before = tableIndexes(*readOnly, QStringLiteral("matching"));
    ASSERT_EQ(before.size(), 2u);
    RecordingHost h;
    EXPECT_FALSE(RemoveTableIndexes(*readOnly, QStringLiteral("matching"), h));
    EXPECT_EQ(h.captions, QStringList{QStringLiteral("Removing Index - 0")});
    ASSERT_EQ(h.lines.size(), 2) << qPrintable(h.lines.join(u'\n'));
    EXPECT_EQ(h.lines[0], QStringLiteral("Problem Index -----> ") + before[0].name);
    EXPECT_TRUE(h.lines[1].startsWith(QStringLiteral("***           ")));
    const QString number = h.lines[1].section(u'|', -1);
    EXPECT_TRUE(h.lines[1].endsWith(QStringLiteral(" |") + number)) << qPrintable(h.lines[1]);
    EXPECT_NE(number.toLong(), 0) << qPrintable(h.lines[1]);
    EXPECT_EQ(tableIndexes(*target, QStringLiteral("matching")).size(), 2u);
}

// An index the table still holds under the template index's name is not laid
// over: that index fails, is logged with its error number, and the table keeps
// the one it had.
TEST_F(EqualisationTest, AnIndexOfTheSameNameStillThereFailsAndIsLogged)
{
    RecordingHost h;
    TableDef wanted;
    wanted.name = QStringLiteral("Matching");
    TableDef::Index again;
    again.name = QStringLiteral("Matching_K");
    again.fields = {{QStringLiteral("V"), false}};
    wanted.indexes = {again};
    EXPECT_FALSE(AddTableIndexes(*target, QStringLiteral("matching"), wanted, h));
    EXPECT_EQ(h.captions, QStringList{QStringLiteral("Adding Index - Matching_K")});
    ASSERT_EQ(h.lines.size(), 2);
    EXPECT_EQ(h.lines[0], QStringLiteral("Problem Index -----> Matching_K"));
    EXPECT_TRUE(h.lines[1].startsWith(QStringLiteral("***           ")));
    EXPECT_TRUE(h.lines[1].contains(QStringLiteral(" |"))) << qPrintable(h.lines[1]); // description, blank, number
    for (const TableDef::Index &ix : tableIndexes(*target, QStringLiteral("matching"))) {
        if (ix.name == QLatin1String("Matching_K")) { EXPECT_EQ(ix.fields[0].name, QStringLiteral("K")); }
    }
}

// The keys a table's own definition holds (PRIMARY KEY, UNIQUE) are indexes of
// the table like the others: the equalised table has the template's and no
// others, also when every field already agrees.
TEST_F(EqualisationTest, TheKeysOfATablesDefinitionBecomeTheTemplates)
{
    templ->executeScript(QStringLiteral("CREATE TABLE [Keyed] ([K] TEXT(5) NOT NULL, [V] DOUBLE NOT NULL DEFAULT 0, "
                                        "PRIMARY KEY ([K]))"));
    target->executeScript(QStringLiteral("CREATE TABLE [Keyed] ([K] TEXT(5) NOT NULL, [V] DOUBLE NOT NULL DEFAULT 0, "
                                         "UNIQUE ([V])); INSERT INTO [Keyed] VALUES ('a', 1), ('b', 2)"));
    const QStringList data = rows(*target, QStringLiteral("Keyed"));
    EXPECT_EQ(equaliseTables(*templ, *target, host), EqualisationEnd::Completed) << qPrintable(host.lines.join(u'\n'));
    QStringList keys;
    for (const TableDef::Index &ix : tableIndexes(*target, QStringLiteral("Keyed")))
        keys << QStringLiteral("%1 %2 %3")
                        .arg(ix.primary ? QStringLiteral("primary") : QStringLiteral("unique"),
                             ix.fields.empty() ? QString() : ix.fields[0].name)
                        .arg(ix.fields.size());
    EXPECT_EQ(keys, QStringList{QStringLiteral("primary K 1")});
    EXPECT_EQ(rows(*target, QStringLiteral("Keyed")), data);

    // Rows the template's key refuses: the table stays as it was and the run is told.
    target->executeScript(
            QStringLiteral("DROP TABLE [Keyed]; CREATE TABLE [Keyed] ([K] TEXT(5) NOT NULL, "
                           "[V] DOUBLE NOT NULL DEFAULT 0); INSERT INTO [Keyed] VALUES ('a', 1), ('a', 2)"));
    const QStringList twice = rows(*target, QStringLiteral("Keyed"));
    host.errors.clear();
    equaliseTables(*templ, *target, host);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], std::make_pair(3022L, QStringLiteral("Modify Table")));
    EXPECT_EQ(rows(*target, QStringLiteral("Keyed")), twice);
    EXPECT_TRUE(tableIndexes(*target, QStringLiteral("Keyed")).empty());
}

TEST_F(EqualisationTest, QueryEqualisationSwapsAllViewsOrNone)
{
    equaliseTables(*templ, *target, host);
    equaliseQueryDefs(*templ, *target);
    auto views = queryDefs(*target);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].name, QStringLiteral("Towns"));
    EXPECT_EQ(views[0].sql, queryDefs(*templ)[0].sql);

    // A template view over something the target lacks: the target's views stay as they were.
    templ->executeScript(
            QStringLiteral("CREATE TABLE [Only] ([Z] LONG); CREATE VIEW [A Only] AS SELECT [Z] FROM [Only]; "
                           "CREATE VIEW [Z Last] AS SELECT 1 AS [One]"));
    target->executeScript(QStringLiteral("CREATE VIEW [Mine] AS SELECT [X] FROM [Extra]"));
    const auto before = queryDefs(*target);
    EXPECT_NE(errorNumberOf([&] { equaliseQueryDefs(*templ, *target); }), 0);
    const auto after = queryDefs(*target);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_EQ(target->transactionDepth(), 0);

    // A template without stored queries leaves none.
    auto bare = makeDb(QStringLiteral("bare.db"), "CREATE TABLE [T] ([A] LONG);");
    equaliseQueryDefs(*bare, *target);
    EXPECT_TRUE(queryDefs(*target).empty());
}

// A template query may stand on another that comes after it in the
// template's order (the later one was remade since): the stored queries are
// made in that order and all of them go across, each able to run.
TEST_F(EqualisationTest, AQueryOnALaterQueryOfTheTemplateIsCarried)
{
    auto stacked = makeDb(QStringLiteral("stacked.db"), "CREATE TABLE [T] ([A] LONG);");
    stacked->executeScript(QStringLiteral("CREATE VIEW [Base] AS SELECT [A] FROM [T]; "
                                          "CREATE VIEW [Over] AS SELECT [A] FROM [Base]; "
                                          "DROP VIEW [Base]; CREATE VIEW [Base] AS SELECT [A] * 2 AS [A] FROM [T]"));
    ASSERT_EQ(queryDefs(*stacked).front().name, QStringLiteral("Over"));
    auto db = makeDb(QStringLiteral("stacked-target.db"), "CREATE TABLE [T] ([A] LONG); INSERT INTO [T] VALUES (3);");
    equaliseQueryDefs(*stacked, *db);
    const auto made = queryDefs(*db);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].name, QStringLiteral("Over"));
    EXPECT_EQ(made[1].name, QStringLiteral("Base"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [A] FROM [Over]")).toLongLong(), 6);
}

TEST_F(EqualisationTest, AnEmptyFileBecomesTheCompanyTemplate)
{
    const QString path = tempPath(QStringLiteral("company-template.db"));
    createCompanyDatabase(path);
    auto company = ws.openDatabase(path);
    OpenOptions o;
    o.create = true;
    auto empty = ws.openDatabase(tempPath(QStringLiteral("empty.db")), o);
    EXPECT_EQ(equaliseTables(*company, *empty, host), EqualisationEnd::Completed);
    equaliseQueryDefs(*company, *empty);
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(structure(*empty), structure(*company));
}

TEST_F(EqualisationTest, TheRunLogsItsHeaderAndRefusesAFileInUse)
{
    // A program logged in to the file to modify.
    const std::int64_t session = Sessions::registerSession(*makeDb(QStringLiteral("live.db"), R"SQL(
CREATE TABLE [Sessions] ([SessionId] COUNTER PRIMARY KEY, [HostName] TEXT(255) NONEMPTY NOT NULL,
  [UserName] TEXT(20), [ProcessId] LONG NOT NULL DEFAULT 0, [ProcessStart] TEXT(64), [LoginTime] DATETIME);
)SQL"),
                                                           QStringLiteral("clerk"));
    ASSERT_GT(session, 0);
    ws.closeAll();
    templ.reset();
    target.reset();
    EXPECT_EQ(runEqualisation(ws, tempPath(QStringLiteral("template.db")) + QStringLiteral("  "),
                              tempPath(QStringLiteral("live.db")), host),
              EqualisationEnd::Stopped);
    ASSERT_GE(host.lines.size(), 2);
    EXPECT_TRUE(host.lines[0].startsWith(QStringLiteral("Tavora Utility - ")));
    EXPECT_EQ(host.lines[1], QStringLiteral("Database file to be modified = ") + tempPath(QStringLiteral("live.db")));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], std::make_pair(3045L, QStringLiteral("Modify Table")));
}

// The fields' gauge during a copy: the zero-based row as a whole percentage,
// halves to the even number; the last of n rows shows (n - 1) / n.
TEST(CopyPercent, RowsAsWholePercentagesHalvesToEven)
{
    const struct {
        long long row, rows;
        int percent;
    } cases[] = {{0, 3, 0}, {2, 3, 67}, {1, 8, 12}, {3, 8, 38}, {3, 4, 75}, {0, 0, 0}};
    for (const auto &c : cases) EXPECT_EQ(copyPercent(c.row, c.rows), c.percent) << c.row << " of " << c.rows;
}

// The fields' gauge shows the rows of a copy only for a table whose fields were
// rebuilt: a table that merely gains a field copies no values into changed
// fields, and its gauge and caption stay those of the table and its indexes.
TEST_F(EqualisationTest, OnlyATableWithRebuiltFieldsShowsItsRowsBeingCopied)
{
    target->executeScript(
            generateSql(QStringLiteral("CREATE TABLE [Newbie] ([A] TEXT(10), [B] LONG NOT NULL DEFAULT 0);"
                                       "INSERT INTO [Newbie] ([A], [B]) VALUES ('a', 1), ('b', 2);")));
    ShowingHost h;
    ASSERT_EQ(equaliseTables(*templ, *target, h), EqualisationEnd::Completed);
    EXPECT_TRUE(h.errors.empty());
    // Customers (Code rebuilt) shows its three rows, then its own caption again.
    const qsizetype customers = h.shown.indexOf(QStringLiteral("table Customers"));
    const qsizetype newbie = h.shown.indexOf(QStringLiteral("table Newbie"));
    ASSERT_GE(customers, 0);
    ASSERT_GT(newbie, customers);
    const QStringList customerShown = h.shown.mid(customers, newbie - customers);
    EXPECT_TRUE(customerShown.contains(QStringLiteral("rows Customers 0/3")));
    EXPECT_TRUE(customerShown.contains(QStringLiteral("rows Customers 2/3")));
    EXPECT_EQ(customerShown.last(), QStringLiteral("% Complete - This Table"));
    // Newbie gains C and nothing else: no rows shown, its index caption last.
    const qsizetype matching = h.shown.indexOf(QStringLiteral("table Matching"));
    ASSERT_GT(matching, newbie);
    EXPECT_EQ(h.shown.mid(newbie, matching - newbie),
              (QStringList{QStringLiteral("table Newbie"), QStringLiteral("% Complete - This Table"),
                           QStringLiteral("Adding Index - Newbie_B")}));
    EXPECT_TRUE(h.lines.contains(QStringLiteral("  AddedField - C")));
    EXPECT_EQ(rows(*target, QStringLiteral("Newbie")),
              (QStringList{QStringLiteral("a|1|<null>"), QStringLiteral("b|2|<null>")}));
}

// A value that cannot be copied, answered "end": the copy gives up and the
// caption under the fields' gauge is the table's own again; any other answer
// gives up at once, leaving the caption as it stood.
TEST_F(EqualisationTest, ACopyEndedAtAValueSetsTheTablesCaptionBack)
{
    templ->executeScript(QStringLiteral("DROP VIEW [Towns]; DROP TABLE [Customers];"));
    templ->executeScript(generateSql(QStringLiteral(
            "CREATE TABLE [Customers] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(20) NONEMPTY NOT NULL, [Name] LONG, "
            "[OldPrice] CURRENCY NOT NULL DEFAULT 0, [Town] TEXT(20) DEFAULT 'NOWHERE')")));
    const struct {
        int answer;
        bool captionBack;
    } cases[] = {{ErrorCode::End, true}, {ErrorCode::None, false}};
    for (const auto &c : cases) {
        auto db = makeDb(QStringLiteral("caption%1.db").arg(c.answer), kTarget);
        ShowingHost h;
        h.answers = {c.answer};
        ASSERT_EQ(equaliseTables(*templ, *db, h), EqualisationEnd::Completed);
        const qsizetype at = h.shown.indexOf(QStringLiteral("error 13"));
        ASSERT_GE(at, 1) << c.answer;
        EXPECT_EQ(h.shown[at - 1], QStringLiteral("rows Customers 0/3")) << c.answer;
        // Customers is the template's last table: nothing else is shown after it.
        EXPECT_EQ(h.shown.mid(at + 1),
                  c.captionBack ? QStringList{QStringLiteral("% Complete - This Table")} : QStringList{})
                << c.answer;
    }
}

// A missing table is made whole at once, but the fields' gauge goes over its
// fields as it does for a table that was there: it ends full, not empty.
TEST_F(EqualisationTest, AMissingTableEndsWithItsFieldsGaugeFull)
{
    ShowingHost h;
    ASSERT_EQ(equaliseTables(*templ, *target, h), EqualisationEnd::Completed);
    const qsizetype newbie = h.fields.indexOf(QStringLiteral("Newbie"));
    const qsizetype matching = h.fields.indexOf(QStringLiteral("Matching"));
    ASSERT_GE(newbie, 0);
    ASSERT_GT(matching, newbie);
    EXPECT_EQ(h.fields.mid(newbie, matching - newbie),
              (QStringList{QStringLiteral("Newbie"), QStringLiteral("Newbie 0/0"), QStringLiteral("Newbie 1/3"),
                           QStringLiteral("Newbie 2/3"), QStringLiteral("Newbie 3/3")}));
}

// Rebuilding a table that other tables refer to (a field widened) keeps the
// rows that refer to it as they were, whatever their reference does on delete:
// dropping the old table is no deletion of its rows.
TEST_F(EqualisationTest, RowsReferringToARebuiltTableAreKept)
{
    const char *onDelete[] = {"CASCADE", "SET NULL", "NO ACTION"};
    for (const char *action : onDelete) {
        SCOPED_TRACE(action);
        const QString tag = QString::fromLatin1(action).left(2);
        auto parentTemplate = makeDb(QStringLiteral("parent-%1.db").arg(tag),
                                     "CREATE TABLE [Parent] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(20));");
        auto db = makeDb(QStringLiteral("refer-%1.db").arg(tag),
                         "CREATE TABLE [Parent] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(10));");
        db->execute(QStringLiteral("CREATE TABLE [Child] ([ID] INTEGER PRIMARY KEY, [ParentID] INTEGER "
                                   "REFERENCES [Parent] ([ID]) ON DELETE %1, [Note] TEXT)")
                            .arg(QLatin1String(action)));
        db->execute(QStringLiteral("INSERT INTO [Parent] ([Code]) VALUES ('a'), ('b')"));
        db->execute(QStringLiteral("INSERT INTO [Child] ([ParentID], [Note]) VALUES (1, 'x'), (2, 'y')"));
        RecordingHost h;
        ASSERT_EQ(equaliseTables(*parentTemplate, *db, h), EqualisationEnd::Completed);
        EXPECT_TRUE(h.errors.empty());
        EXPECT_EQ(readTableDef(*db, QStringLiteral("Parent")).field(QStringLiteral("Code"))->size, 20);
        EXPECT_EQ(rows(*db, QStringLiteral("Child")), (QStringList{QStringLiteral("1|1|x"), QStringLiteral("2|2|y")}));
        // The references are checked again afterwards, as before the run.
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA foreign_keys")).toLongLong(), 1);
    }
}

// A table with rebuilt fields but no rows is still told as copied, with the
// count 0, and shows no row being copied.
TEST_F(EqualisationTest, AnEmptyTableWithRebuiltFieldsLogsNoneAppended)
{
    target->execute(QStringLiteral("DELETE FROM [Customers]"));
    ShowingHost h;
    ASSERT_EQ(equaliseTables(*templ, *target, h), EqualisationEnd::Completed);
    EXPECT_TRUE(h.errors.empty());
    EXPECT_TRUE(h.lines.contains(QStringLiteral("*  Appended 0 records")));
    for (const QString &shown : h.shown) EXPECT_FALSE(shown.startsWith(QStringLiteral("rows "))) << shown.toStdString();
    EXPECT_TRUE(rows(*target, QStringLiteral("Customers")).isEmpty());
}

// The current table's box names the tables the run works on: an engine table
// of the template is skipped before it is shown, so the box keeps the name of
// the table before it (here the last one worked on).
TEST_F(EqualisationTest, AnEngineTableIsNotShownAsTheCurrentTable)
{
    auto engine = makeDb(QStringLiteral("shown-template.db"), R"SQL(
CREATE TABLE [msysFirst] ([A] LONG);
CREATE TABLE [Two] ([A] TEXT(20));
CREATE TABLE [MSysObjects] ([A] LONG);
)SQL");
    auto db = makeDb(QStringLiteral("shown-target.db"), "CREATE TABLE [Two] ([A] TEXT(20));");
    ShowingHost shown;
    ASSERT_EQ(equaliseTables(*engine, *db, shown), EqualisationEnd::Completed);
    EXPECT_EQ(shown.shown.filter(QStringLiteral("table ")), QStringList{QStringLiteral("table Two")});
    // Each table still has its name and OK line, and the caption under the
    // fields' gauge is set back at the start of every one.
    EXPECT_EQ(shown.lines, (QStringList{QStringLiteral("msysFirst"), kOk, QStringLiteral("Two"), kOk,
                                        QStringLiteral("MSysObjects"), kOk}));
    EXPECT_EQ(shown.shown.count(QStringLiteral("% Complete - This Table")), 3);
}

// A compulsory field without a default, missing from a table with rows: it is
// added as optional (the rows have no value for it), and the next run makes it
// compulsory once the rows are filled in. A compulsory field with a default,
// or one added to a table without rows, is compulsory at once.
TEST_F(EqualisationTest, ACompulsoryFieldComesToRowsWithoutAValueAsOptionalFirst)
{
    auto req = makeDb(QStringLiteral("req-template.db"), R"SQL(
CREATE TABLE [T] ([A] TEXT(10), [R] TEXT(10) NONEMPTY NOT NULL, [D] LONG NOT NULL DEFAULT 0);
CREATE TABLE [E] ([A] TEXT(10), [R] TEXT(10) NONEMPTY NOT NULL);
)SQL");
    auto db = makeDb(QStringLiteral("req-target.db"), R"SQL(
CREATE TABLE [T] ([A] TEXT(10));
INSERT INTO [T] VALUES ('a'), ('b');
CREATE TABLE [E] ([A] TEXT(10));
)SQL");
    ASSERT_EQ(equaliseTables(*req, *db, host), EqualisationEnd::Completed);
    EXPECT_TRUE(host.errors.empty()) << qPrintable(host.lines.join(u'\n'));
    EXPECT_EQ(host.lines,
              (QStringList{QStringLiteral("T"), QStringLiteral("  AddedField - R"), QStringLiteral("  AddedField - D"),
                           kOk, QStringLiteral("E"), QStringLiteral("  AddedField - R"), kOk}));
    const auto required = [&](const QString &table, const QString &field) {
        return readTableDef(*db, table).field(field)->required;
    };
    EXPECT_FALSE(required(QStringLiteral("T"), QStringLiteral("R")));
    EXPECT_TRUE(required(QStringLiteral("T"), QStringLiteral("D")));
    EXPECT_TRUE(required(QStringLiteral("E"), QStringLiteral("R")));
    EXPECT_EQ(rows(*db, QStringLiteral("T")),
              (QStringList{QStringLiteral("a|<null>|0"), QStringLiteral("b|<null>|0")}));

    // Still empty in a row: the field cannot be made compulsory; the table stays as it is.
    db->execute(QStringLiteral("UPDATE [T] SET [R] = 'x' WHERE [A] = 'a'"));
    RecordingHost unfilled;
    unfilled.answers = {ErrorCode::None};
    ASSERT_EQ(equaliseTables(*req, *db, unfilled), EqualisationEnd::Completed);
    ASSERT_EQ(unfilled.errors.size(), 1u);
    EXPECT_EQ(unfilled.errors[0].first, 3315);
    EXPECT_FALSE(required(QStringLiteral("T"), QStringLiteral("R")));
    EXPECT_EQ(rows(*db, QStringLiteral("T")), (QStringList{QStringLiteral("a|x|0"), QStringLiteral("b|<null>|0")}));

    // Filled in: compulsory, as the template has it.
    db->execute(QStringLiteral("UPDATE [T] SET [R] = 'y' WHERE [A] = 'b'"));
    RecordingHost filled;
    ASSERT_EQ(equaliseTables(*req, *db, filled), EqualisationEnd::Completed);
    EXPECT_TRUE(filled.errors.empty());
    EXPECT_EQ(filled.lines, (QStringList{QStringLiteral("T"),
                                         QStringLiteral("  Modified Field - R - Required - was - False - Now - True"),
                                         kOk, QStringLiteral("E"), kOk}));
    EXPECT_TRUE(required(QStringLiteral("T"), QStringLiteral("R")));
    EXPECT_EQ(rows(*db, QStringLiteral("T")), (QStringList{QStringLiteral("a|x|0"), QStringLiteral("b|y|0")}));
}
