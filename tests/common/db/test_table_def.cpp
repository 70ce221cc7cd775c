// Table definitions, indexes and stored queries read from a file, and tables
// written back in the templates' vocabulary.

#include "db_fixture.h"

#include "db/sql_names.h"
#include "db/table_def.h"
#include "schema/schema_builder.h"

using Field = TableDef::Field;
using Index = TableDef::Index;

namespace {

// A table as the templates declare one, with an index in each direction, a
// view and the properties table.
const char *kTemplateLike = R"SQL(
CREATE TABLE [_tav_fieldprops] (
  [TableName] TEXT(64) NONEMPTY NOT NULL,
  [FieldName] TEXT(64) NONEMPTY NOT NULL,
  [PropName] TEXT(64) NONEMPTY NOT NULL,
  [PropValue] LONGTEXT
);
CREATE TABLE [Stock Items] (
  [ID] COUNTER PRIMARY KEY,
  [Code] TEXT(10) NONEMPTY NOT NULL,
  [Description] TEXT(40),
  [Town] TEXT(20) NOT NULL DEFAULT 'Nowhere',
  [Price] CURRENCY NOT NULL DEFAULT 0,
  [OnHand] DOUBLE NOT NULL DEFAULT 0,
  [Active] BOOLEAN NOT NULL DEFAULT 1,
  [Bin] BYTE NOT NULL DEFAULT 0,
  [Level] SMALLINT NOT NULL DEFAULT 0,
  [Visits] LONG NOT NULL DEFAULT 0,
  [Weight] SINGLE NOT NULL DEFAULT 0,
  [Counted] DATETIME,
  [Notes] LONGTEXT
);
CREATE UNIQUE INDEX [Stock_Code] ON [Stock Items] ([Code]);
CREATE INDEX [Stock_Price] ON [Stock Items] ([Price] DESC, [Code]);
CREATE TRIGGER [Stock_Touch] AFTER INSERT ON [Stock Items] BEGIN UPDATE [Stock Items] SET Visits = 1 WHERE ID = NEW.ID; END;
CREATE VIEW [Dear Items] AS SELECT Code, Price FROM [Stock Items] WHERE Price > 100;
INSERT INTO [_tav_fieldprops] VALUES ('Stock Items', 'Price', 'ValidationRule', '>= 0');
INSERT INTO [_tav_fieldprops] VALUES ('stock items', 'price', 'ValidationText', 'No negative prices');
)SQL";

class TableDefTest : public DbTest {
protected:
    std::shared_ptr<Database> templateDb()
    {
        OpenOptions o;
        o.create = true;
        auto db = ws.openDatabase(tempPath(QStringLiteral("template.db")), o);
        db->executeScript(generateSql(QString::fromUtf8(kTemplateLike)));
        return db;
    }
};

} // namespace

TEST_F(TableDefTest, FieldsCarryTheirPropertiesFromTheDeclaration)
{
    auto db = templateDb();
    const TableDef def = readTableDef(*db, QStringLiteral("STOCK ITEMS"));
    EXPECT_EQ(def.name, QStringLiteral("Stock Items"));

    struct Case {
        const char *name;
        int type, size;
        bool required, allowZeroLength;
        int attributes;
        const char *defaultValue;
    };
    const Case cases[] = {
            {"ID", 4, 4, false, true, 17, ""},         {"Code", 10, 10, true, false, 0, ""},
            {"Description", 10, 40, false, true, 0, ""}, {"Town", 10, 20, true, true, 0, "'Nowhere'"},
            {"Price", 5, 8, true, true, 0, "0"},       {"OnHand", 7, 8, true, true, 0, "0"},
            {"Active", 1, 1, true, true, 0, "1"},      {"Bin", 2, 1, true, true, 0, "0"},
            {"Level", 3, 2, true, true, 0, "0"},       {"Visits", 4, 4, true, true, 0, "0"},
            {"Weight", 6, 4, true, true, 0, "0"},      {"Counted", 8, 8, false, true, 0, ""},
            {"Notes", 12, 0, false, true, 0, ""},
    };
    ASSERT_EQ(def.fields.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const Field &f = def.fields[i];
        EXPECT_EQ(f.name, QString::fromLatin1(c.name));
        EXPECT_EQ(f.type, c.type) << c.name;
        EXPECT_EQ(f.size, c.size) << c.name;
        EXPECT_EQ(f.required, c.required) << c.name;
        EXPECT_EQ(f.allowZeroLength, c.allowZeroLength) << c.name;
        EXPECT_EQ(f.attributes, c.attributes) << c.name;
        EXPECT_EQ(f.defaultValue, QString::fromLatin1(c.defaultValue)) << c.name;
        EXPECT_EQ(f.ordinalPosition, int(i)) << c.name;
    }
    // Validation rule and text come from the properties table, matched without regard to case.
    const Field *price = def.field(QStringLiteral("price"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->validationRule, QStringLiteral(">= 0"));
    EXPECT_EQ(price->validationText, QStringLiteral("No negative prices"));
    EXPECT_EQ(def.fieldIndex(QStringLiteral("nothing")), -1);
    EXPECT_EQ(errorNumberOf([&] { readTableDef(*db, QStringLiteral("Nothing")); }), 3078);
    ASSERT_EQ(def.triggers.size(), 1);
    EXPECT_TRUE(def.triggers[0].startsWith(QStringLiteral("CREATE TRIGGER [Stock_Touch]")));
}

TEST_F(TableDefTest, IndexesKeepDirectionUniquenessAndTheirText)
{
    auto db = templateDb();
    const TableDef def = readTableDef(*db, QStringLiteral("Stock Items"));
    ASSERT_EQ(def.indexes.size(), 2u); // the counter is the rowid, no index
    // In the order they were made.
    const Index *code = &def.indexes[0], *price = &def.indexes[1];
    EXPECT_EQ(code->name, QStringLiteral("Stock_Code"));
    EXPECT_EQ(price->name, QStringLiteral("Stock_Price"));
    EXPECT_TRUE(code->unique);
    EXPECT_FALSE(code->fromTable);
    ASSERT_EQ(price->fields.size(), 2u);
    EXPECT_EQ(price->fields[0].name, QStringLiteral("Price"));
    EXPECT_TRUE(price->fields[0].descending);
    EXPECT_FALSE(price->fields[1].descending);
    EXPECT_FALSE(price->unique);

    // A copy made from the definition alone (the stored text dropped) keeps the direction.
    Index rebuilt = *price;
    rebuilt.sql.clear();
    rebuilt.name = QStringLiteral("Copy");
    db->execute(createIndexSql(def.name, rebuilt));
    const auto again = tableIndexes(*db, def.name);
    const auto copy = std::find_if(again.begin(), again.end(), [](const Index &ix) { return ix.name == QStringLiteral("Copy"); });
    ASSERT_NE(copy, again.end());
    EXPECT_TRUE(copy->fields[0].descending);
    EXPECT_EQ(createIndexSql(def.name, *code), code->sql);

    // A key of the table's own definition is marked as such.
    db->executeScript(QStringLiteral("CREATE TABLE Pairs (A TEXT(2) NOT NULL, B LONG NOT NULL, PRIMARY KEY (A, B))"));
    const auto pairs = tableIndexes(*db, QStringLiteral("Pairs"));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_TRUE(pairs[0].primary);
    EXPECT_TRUE(pairs[0].fromTable);
    EXPECT_TRUE(pairs[0].sql.isEmpty());
}

TEST_F(TableDefTest, ATableWrittenBackIsDeclaredAsTheTemplateDeclaresIt)
{
    auto db = templateDb();
    const TableDef def = readTableDef(*db, QStringLiteral("Stock Items"));
    db->executeScript(generateSql(tableSourceSql(QStringLiteral("Copy Of Items"), def.fields)));
    const TableDef copy = readTableDef(*db, QStringLiteral("Copy Of Items"));
    ASSERT_EQ(copy.fields.size(), def.fields.size());
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const Field &a = def.fields[i];
        const Field &b = copy.fields[i];
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.type, a.type) << qPrintable(a.name);
        EXPECT_EQ(b.size, a.size) << qPrintable(a.name);
        EXPECT_EQ(b.required, a.required) << qPrintable(a.name);
        EXPECT_EQ(b.allowZeroLength, a.allowZeroLength) << qPrintable(a.name);
        EXPECT_EQ(b.attributes, a.attributes) << qPrintable(a.name);
        EXPECT_EQ(b.defaultValue, a.defaultValue) << qPrintable(a.name);
    }
    // The generator's checks hold in the copy: size and zero-length.
    EXPECT_EQ(errorNumberOf([&] {
                  db->execute(QStringLiteral("INSERT INTO [Copy Of Items] (Code) VALUES (?)"),
                              {QStringLiteral("ELEVEN-CHAR")});
              }),
              3163);
    EXPECT_EQ(errorNumberOf([&] {
                  db->execute(QStringLiteral("INSERT INTO [Copy Of Items] (Code) VALUES (?)"), {QString()});
              }),
              3315);
    // A table key of the definition is written back as the table's key.
    db->executeScript(QStringLiteral("CREATE TABLE Pairs (A TEXT(2) NOT NULL, B LONG NOT NULL, PRIMARY KEY (A, B))"));
    const TableDef pairs = readTableDef(*db, QStringLiteral("Pairs"));
    db->executeScript(generateSql(tableSourceSql(QStringLiteral("Pairs2"), pairs.fields, pairs.indexes)));
    const auto keys = tableIndexes(*db, QStringLiteral("Pairs2"));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys[0].primary);
    EXPECT_EQ(keys[0].fields.size(), 2u);
}

TEST_F(TableDefTest, TypedDefaultsBecomeLiteralsAndNeverSql)
{
    auto db = templateDb();
    struct Case {
        int type;
        const char *typed;
        const char *stored;
    };
    const Case cases[] = {
            {10, "abc", "'abc'"},
            {10, "'it''s'", "'it''s'"},
            {10, "\"quoted\"", "'quoted'"},
            {10, "x'); DROP TABLE [Stock Items]; --", "'x''); DROP TABLE [Stock Items]; --'"},
            {4, "-12", "-12"},
            {7, "(2.5)", "2.5"},
            {8, "CURRENT_DATE", "CURRENT_DATE"},
    };
    int n = 0;
    for (const Case &c : cases) {
        Field f;
        f.name = QStringLiteral("F");
        f.type = c.type;
        f.size = c.type == 10 ? 60 : 0;
        f.defaultValue = QString::fromLatin1(c.typed);
        const QString table = QStringLiteral("D%1").arg(++n);
        db->executeScript(generateSql(tableSourceSql(table, {f})));
        EXPECT_EQ(readTableDef(*db, table).fields[0].defaultValue, QString::fromLatin1(c.stored)) << c.typed;
    }
    EXPECT_TRUE(db->tableExists(QStringLiteral("Stock Items")));
}

TEST_F(TableDefTest, TypeNamesAndTheTypesThatCanBeCreated)
{
    struct Case {
        int code;
        const char *name;
        bool creatable;
    };
    const Case cases[] = {
            {0, "Unknown", false}, {1, "Boolean", true},     {4, "Long", true},         {5, "Currency", true},
            {8, "Date", true},     {9, "Binary", false},     {10, "Text", true},        {12, "Memo", true},
            {13, "", false},       {16, "Big Integer", false}, {20, "Decimal", false}, {22, "Time", false},
            {23, "", false},       {-1, "", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fieldTypeName(c.code), QString::fromLatin1(c.name)) << c.code;
        EXPECT_EQ(canCreateFieldType(c.code), c.creatable) << c.code;
    }
    Field big;
    big.name = QStringLiteral("Big");
    big.type = 16;
    try {
        fieldSourceSql(big);
        ADD_FAILURE() << "a Big Integer field was written";
    } catch (const TavError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("The field type Big Integer cannot be used in this database."));
    }
}

TEST_F(TableDefTest, TablesAndQueriesAreListedInOrderWithoutSqlitesOwn)
{
    OpenOptions o;
    o.create = true;
    auto empty = ws.openDatabase(tempPath(QStringLiteral("empty.db")), o);
    EXPECT_TRUE(tableNames(*empty).isEmpty());
    EXPECT_EQ(TableExists(QStringLiteral("Anything"), *empty), -1);
    EXPECT_TRUE(queryDefs(*empty).empty());

    auto db = templateDb();
    // The counter's AUTOINCREMENT made sqlite_sequence, which is not listed.
    EXPECT_TRUE(db->tableExists(QStringLiteral("sqlite_sequence")));
    EXPECT_EQ(tableNames(*db), (QStringList{QStringLiteral("_tav_fieldprops"), QStringLiteral("Stock Items")}));
    EXPECT_EQ(TableExists(QStringLiteral("STOCK items"), *db), 1);
    EXPECT_EQ(TableExists(QStringLiteral("sqlite_sequence"), *db), -1);

    const auto queries = queryDefs(*db);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].name, QStringLiteral("Dear Items"));
    EXPECT_EQ(queries[0].sql, QStringLiteral("SELECT Code, Price FROM [Stock Items] WHERE Price > 100"));

    // A query made from a name and a text reads back as that text, and goes again.
    createQueryDef(*db, QStringLiteral("Cheap]Items"), QStringLiteral("SELECT Code FROM [Stock Items] WHERE Price < 5;"));
    const auto two = queryDefs(*db);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].name, QStringLiteral("Cheap]Items"));
    EXPECT_EQ(two[1].sql, QStringLiteral("SELECT Code FROM [Stock Items] WHERE Price < 5"));
    deleteQueryDef(*db, QStringLiteral("Dear Items"));
    ASSERT_EQ(queryDefs(*db).size(), 1u);
    EXPECT_EQ(queryDefs(*db)[0].name, QStringLiteral("Cheap]Items"));
}

TEST_F(TableDefTest, ValidationPropertiesAreWrittenAndForgotten)
{
    auto db = templateDb();
    Field f = readTableDef(*db, QStringLiteral("Stock Items")).fields[2];
    f.validationRule = QStringLiteral("Like 'A*'");
    f.validationText.clear();
    writeFieldProperties(*db, QStringLiteral("Stock Items"), f);
    TableDef def = readTableDef(*db, QStringLiteral("Stock Items"));
    EXPECT_EQ(def.fields[2].validationRule, QStringLiteral("Like 'A*'"));
    EXPECT_TRUE(def.fields[2].validationText.isEmpty());
    EXPECT_EQ(def.field(QStringLiteral("Price"))->validationRule, QStringLiteral(">= 0"));

    deleteFieldProperties(*db, QStringLiteral("Stock Items"), QStringLiteral("Price"));
    def = readTableDef(*db, QStringLiteral("Stock Items"));
    EXPECT_TRUE(def.field(QStringLiteral("Price"))->validationRule.isEmpty());
    EXPECT_FALSE(def.fields[2].validationRule.isEmpty());
    deleteFieldProperties(*db, QStringLiteral("Stock Items"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM [_tav_fieldprops]")).toLongLong(), 0);

    // A file without the properties table is read and written without one.
    auto plain = createDb();
    writeFieldProperties(*plain, QStringLiteral("Customers"), f);
    EXPECT_FALSE(plain->tableExists(QStringLiteral("_tav_fieldprops")));
    EXPECT_TRUE(readTableDef(*plain, QStringLiteral("Customers")).fields[0].validationRule.isEmpty());
}
