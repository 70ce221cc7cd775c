// The database window's work on the open file: the table list, the table
// view's source, field and index lists, table copies and the copy of every
// table's data into a new file.

#include "core/DatabaseTables.h"
#include "schema/schema_builder.h"

#include "db/table_def.h"

#include "db/database.h"
#include "db/statement.h"
#include "tav_test.h"

#include "base/tav_error.h"

namespace {

class DatabaseTablesTest : public TavTest {
protected:
    std::shared_ptr<Database> makeDb(const QString &name = QStringLiteral("db.MDB"))
    {
        OpenOptions o;
        o.create = true;
        auto db = Database::open(tempPath(name), o);
        db->executeScript(QStringLiteral(
                "CREATE TABLE Stock (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT(20) NOT NULL COLLATE NOCASE "
                "CONSTRAINT len_Code CHECK (length([Code]) <= 20), Price CURRENCY DEFAULT 0, Qty DOUBLE);"
                "CREATE UNIQUE INDEX StockCode ON Stock (Code, Price DESC);"
                "CREATE INDEX StockQty ON Stock (Qty);"
                "CREATE TABLE [Odd Name] (Id INTEGER, Note LONGTEXT);"
                "INSERT INTO Stock (Code, Price, Qty) VALUES ('A, \"1\"', 12.5, 1), ('B', 3, 2.5);"
                "INSERT INTO [Odd Name] VALUES (2, 'x'), (1, 'y');"));
        return db;
    }
    // Gives a field of Stock a validation rule and text (the properties table made when missing).
    static void setStockRule(Database &db, const char *field, const char *rule, const char *text)
    {
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS _tav_fieldprops (TableName TEXT(64) NOT NULL, FieldName "
                                  "TEXT(64) NOT NULL, PropName TEXT(64) NOT NULL, PropValue TEXT)"));
        TableDef::Field f = *readTableDef(db, QStringLiteral("Stock")).field(QLatin1String(field));
        f.validationRule = QLatin1String(rule);
        f.validationText = QLatin1String(text);
        writeFieldProperties(db, QStringLiteral("Stock"), f);
    }
};

long errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const TavError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST_F(DatabaseTablesTest, ListsTablesFieldsAndTheViewSource)
{
    auto db = makeDb();
    EXPECT_EQ(listedTableNames(*db),
              (QStringList{QStringLiteral("Odd Name"), QStringLiteral("sqlite_sequence"), QStringLiteral("Stock")}));
    // Only a field spelt exactly "ID" orders the view.
    EXPECT_EQ(tableViewSource(*db, QStringLiteral("Stock")), QStringLiteral("SELECT * FROM [Stock] ORDER BY ID"));
    EXPECT_EQ(tableViewSource(*db, QStringLiteral("Odd Name")), QStringLiteral("Odd Name"));
    EXPECT_EQ(fieldNamesText(*db, QStringLiteral("Stock")), QStringLiteral("ID, Code, Price, Qty, "));
    const std::vector<StructureRow> rows = tableStructure(*db, QStringLiteral("Stock"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].name, QStringLiteral("Code"));
    EXPECT_EQ(rows[1].type, QStringLiteral("Text"));
    EXPECT_EQ(rows[1].size, 20);
    EXPECT_EQ(rows[2].type, QStringLiteral("Currency"));
}

TEST(FieldTypeNames, TheListByCode)
{
    const struct {
        int code;
        const char *name;
    } cases[] = {{0, "Unknown"}, {1, "Boolean"},      {4, "Long"}, {8, "Date"},  {10, "Text"}, {12, "Memo"}, {13, ""},
                 {15, ""},       {16, "Big Integer"}, {17, ""},    {22, "Time"}, {23, ""},     {-1, ""}};
    for (const auto &c : cases) EXPECT_EQ(fieldTypeName(c.code), QString::fromUtf8(c.name)) << c.code;
}

TEST_F(DatabaseTablesTest, IndexesListTheirFieldsWithDirection)
{
    auto db = makeDb();
    const std::vector<IndexRow> rows = indexListRows(*db, QStringLiteral("Stock"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, QStringLiteral("StockCode"));
    EXPECT_EQ(rows[0].fields, QStringLiteral("+Code;-Price"));
    EXPECT_EQ(rows[1].fields, QStringLiteral("+Qty"));
    // An index of another table, or none, is refused and nothing is dropped.
    EXPECT_EQ(errorOf([&] { dropIndex(*db, QStringLiteral("StockQty"), QStringLiteral("Odd Name")); }), 3265);
    EXPECT_EQ(errorOf([&] { dropIndex(*db, QStringLiteral("Nope"), QStringLiteral("Stock")); }), 3265);
    dropIndex(*db, QStringLiteral("StockQty"), QStringLiteral("stock"));
    EXPECT_EQ(indexListRows(*db, QStringLiteral("Stock")).size(), 1u);
}

TEST_F(DatabaseTablesTest, CreateDropAndCopyStructure)
{
    auto db = makeDb();
    createTable(*db, QStringLiteral("NewTable"));
    // A name of blanks, or one with a blank in it, is refused as a statement
    // with an unbracketed name is, and creates nothing.
    const auto tables = tableNames(*db);
    for (const char *name : {"   ", "New Table", "New\tTable"})
        EXPECT_EQ(errorOf([&] { createTable(*db, QLatin1String(name)); }), 3290) << name;
    EXPECT_EQ(tableNames(*db), tables);
    EXPECT_EQ(fieldNamesText(*db, QStringLiteral("NewTable")), QStringLiteral("ID, "));
    db->execute(QStringLiteral("INSERT INTO NewTable DEFAULT VALUES"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID FROM NewTable")).toLongLong(), 1);

    // The copy has the fields and their rules, neither the indexes nor the rows.
    copyTableStructure(*db, QStringLiteral("Stock"), QStringLiteral("Stock Copy"));
    EXPECT_EQ(fieldNamesText(*db, QStringLiteral("Stock Copy")), QStringLiteral("ID, Code, Price, Qty, "));
    EXPECT_TRUE(indexListRows(*db, QStringLiteral("Stock Copy")).empty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM [Stock Copy]")).toLongLong(), 0);
    EXPECT_EQ(errorOf([&] {
                  db->execute(QStringLiteral("INSERT INTO [Stock Copy] (Code) VALUES (?)"),
                              {QString(21, QLatin1Char('x'))});
              }),
              3163);
    // Exactly that name is refused; another letter case reaches the engine, which refuses it too.
    EXPECT_EQ(errorOf([&] { copyTableStructure(*db, QStringLiteral("Stock"), QStringLiteral("Stock Copy")); }), 3010);
    EXPECT_NE(errorOf([&] { copyTableStructure(*db, QStringLiteral("Stock"), QStringLiteral("stock copy")); }), 0);

    dropTable(*db, QStringLiteral("Stock Copy"));
    EXPECT_FALSE(db->tableExists(QStringLiteral("Stock Copy")));
}

// Blanks around the typed name stand in the statement only as blanks between
// its words: the table takes the name without them. A blank inside the name
// is what breaks the statement.
TEST_F(DatabaseTablesTest, BlanksAroundANewTablesNameAreNoPartOfIt)
{
    auto db = makeDb();
    createTable(*db, QStringLiteral("  Bins "));
    createTable(*db, QStringLiteral("\tShelves"));
    EXPECT_TRUE(listedTableNames(*db).contains(QStringLiteral("Bins")));
    EXPECT_TRUE(listedTableNames(*db).contains(QStringLiteral("Shelves")));
    EXPECT_EQ(fieldNamesText(*db, QStringLiteral("Bins")), QStringLiteral("ID, "));
    EXPECT_EQ(errorOf([&] { createTable(*db, QStringLiteral(" Big Bins ")); }), 3290);
}

// The copy of a table's structure carries each field's validation rule, never
// its validation text; the source keeps both.
TEST_F(DatabaseTablesTest, ACopiedStructureKeepsTheValidationRulesWithoutTheirTexts)
{
    auto db = makeDb();
    setStockRule(*db, "Price", ">= 0", "No negative prices");

    copyTableStructure(*db, QStringLiteral("Stock"), QStringLiteral("Stock Copy"));
    const TableDef copy = readTableDef(*db, QStringLiteral("Stock Copy"));
    EXPECT_EQ(copy.field(QStringLiteral("Price"))->validationRule, QStringLiteral(">= 0"));
    EXPECT_EQ(copy.field(QStringLiteral("Price"))->validationText, QString());
    EXPECT_EQ(copy.field(QStringLiteral("Qty"))->validationRule, QString());
    const TableDef source = readTableDef(*db, QStringLiteral("Stock"));
    EXPECT_EQ(source.field(QStringLiteral("Price"))->validationText, QStringLiteral("No negative prices"));
}

// Each copied field keeps the source's type, size, counter, default value,
// required and zero-length flags, position and validation rule.
TEST_F(DatabaseTablesTest, ACopiedStructureKeepsEachFieldsProperties)
{
    auto db = makeDb();
    db->executeScript(generateSql(QStringLiteral(
            "CREATE TABLE Shelves (ID COUNTER PRIMARY KEY, Label TEXT(12) NONEMPTY NOT NULL DEFAULT 'none', Note LONGTEXT "
            "NONEMPTY, Depth DOUBLE DEFAULT 2.5, Seen DATETIME)")));
    ASSERT_FALSE(readTableDef(*db, QStringLiteral("Shelves")).field(QStringLiteral("Label"))->allowZeroLength);
    ASSERT_TRUE(readTableDef(*db, QStringLiteral("Shelves")).field(QStringLiteral("ID"))->isCounter());
    setStockRule(*db, "Price", ">= 0", "No negative prices");
    for (const char *table : {"Shelves", "Stock"}) {
        SCOPED_TRACE(table);
        const QString copyName = QLatin1String(table) + QStringLiteral(" Copy");
        copyTableStructure(*db, QLatin1String(table), copyName);
        const TableDef source = readTableDef(*db, QLatin1String(table));
        const TableDef copy = readTableDef(*db, copyName);
        ASSERT_EQ(copy.fields.size(), source.fields.size());
        for (std::size_t i = 0; i < source.fields.size(); ++i) {
            const TableDef::Field &a = source.fields[i];
            const TableDef::Field &b = copy.fields[i];
            SCOPED_TRACE(a.name.toStdString());
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.type, a.type);
            EXPECT_EQ(b.size, a.size);
            EXPECT_EQ(b.attributes, a.attributes);
            EXPECT_EQ(b.defaultValue, a.defaultValue);
            EXPECT_EQ(b.required, a.required);
            EXPECT_EQ(b.allowZeroLength, a.allowZeroLength);
            EXPECT_EQ(b.ordinalPosition, a.ordinalPosition);
            EXPECT_EQ(b.validationRule, a.validationRule);
        }
    }
}

// A key or unique constraint written into a table's own definition is an
// index too: the copy of the structure has none of them.
TEST_F(DatabaseTablesTest, ACopiedStructureHasNoIndexOfTheSourcesDefinition)
{
    auto db = makeDb();
    db->execute(QStringLiteral("CREATE TABLE Bins (Bin TEXT(10) NOT NULL UNIQUE, Aisle TEXT(4), Slot LONG, "
                               "PRIMARY KEY (Aisle, Slot))"));
    ASSERT_EQ(indexListRows(*db, QStringLiteral("Bins")).size(), 2u);
    copyTableStructure(*db, QStringLiteral("Bins"), QStringLiteral("Bins Copy"));
    EXPECT_EQ(fieldNamesText(*db, QStringLiteral("Bins Copy")), QStringLiteral("Bin, Aisle, Slot, "));
    EXPECT_TRUE(indexListRows(*db, QStringLiteral("Bins Copy")).empty());
    db->execute(QStringLiteral("INSERT INTO [Bins Copy] (Bin, Aisle, Slot) VALUES ('A', 'X', 1), ('A', 'X', 1)"));
    // The required field stays required, as in the source.
    const auto missingBin = [&](const char *table) {
        return errorOf([&] {
            db->execute(QStringLiteral("INSERT INTO [%1] (Aisle, Slot) VALUES ('Y', 2)").arg(QLatin1String(table)));
        });
    };
    EXPECT_NE(missingBin("Bins Copy"), 0);
    EXPECT_EQ(missingBin("Bins Copy"), missingBin("Bins"));
}

// A dropped table's validation rules go with it: a new table of that name
// starts without them.
TEST_F(DatabaseTablesTest, ADroppedTableLeavesNoValidationRulesBehind)
{
    auto db = makeDb();
    setStockRule(*db, "Qty", "> 0", "Positive");

    dropTable(*db, QStringLiteral("Stock"));
    db->execute(QStringLiteral("CREATE TABLE Stock (ID INTEGER PRIMARY KEY AUTOINCREMENT, Qty DOUBLE)"));
    const TableDef again = readTableDef(*db, QStringLiteral("Stock"));
    EXPECT_EQ(again.field(QStringLiteral("Qty"))->validationRule, QString());
    EXPECT_EQ(again.field(QStringLiteral("Qty"))->validationText, QString());
}

// A table that rows of another table refer to is not dropped: dropping it
// would delete or blank those rows too (as their references ask on delete),
// or leave them pointing at nothing. The referring table, and a table that
// refers only to itself, drop as any other.
TEST_F(DatabaseTablesTest, ATableOtherTablesReferToIsNotDropped)
{
    for (const char *onDelete : {"CASCADE", "SET NULL", "NO ACTION"}) {
        SCOPED_TRACE(onDelete);
        auto db = makeDb(QStringLiteral("refer-%1.MDB").arg(QString::fromLatin1(onDelete).left(2)));
        db->executeScript(QStringLiteral("CREATE TABLE Parent (ID INTEGER PRIMARY KEY, Code TEXT(10));"
                                         "CREATE TABLE Child (ID INTEGER PRIMARY KEY, ParentID INTEGER "
                                         "REFERENCES parent (ID) ON DELETE %1, Note TEXT(10));"
                                         "CREATE TABLE Tree (ID INTEGER PRIMARY KEY, Up INTEGER REFERENCES Tree (ID) "
                                         "ON DELETE CASCADE);"
                                         "INSERT INTO Parent VALUES (1, 'a'), (2, 'b');"
                                         "INSERT INTO Child VALUES (1, 1, 'x'), (2, 2, 'y');"
                                         "INSERT INTO Tree VALUES (1, NULL), (2, 1);")
                                  .arg(QLatin1String(onDelete)));
        EXPECT_EQ(errorOf([&] { dropTable(*db, QStringLiteral("Parent")); }), 3303);
        EXPECT_TRUE(db->tableExists(QStringLiteral("Parent")));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(ID || '|' || ifnull(ParentID, '-') || '|' || Note, "
                                            "';') FROM Child"))
                          .toText(),
                  QStringLiteral("1|1|x;2|2|y"));

        dropTable(*db, QStringLiteral("Tree"));
        dropTable(*db, QStringLiteral("Child"));
        dropTable(*db, QStringLiteral("Parent"));
        EXPECT_FALSE(db->tableExists(QStringLiteral("Parent")));
    }
}

// The tables the database keeps for itself (the programs logged in, the rows
// they are editing, every field's validation rule and text) are not dropped:
// dropping one would take every table's validation rules, or the logins of the
// programs working in the file, with it. Any letter case names them.
TEST_F(DatabaseTablesTest, TheDatabasesOwnTablesAreNotDropped)
{
    auto db = makeDb();
    setStockRule(*db, "Qty", "> 0", "Positive");
    db->executeScript(QStringLiteral("CREATE TABLE Sessions (SessionId INTEGER PRIMARY KEY, HostName TEXT);"
                                     "INSERT INTO Sessions (HostName) VALUES ('OTHERPC');"
                                     "CREATE TABLE RecordLocks (TableName TEXT, LockedRowId LONG);"));
    for (const char *own : {"_tav_fieldprops", "Sessions", "recordlocks"}) {
        EXPECT_NE(errorOf([&] { dropTable(*db, QLatin1String(own)); }), 0) << own;
        EXPECT_TRUE(db->tableExists(QLatin1String(own))) << own;
    }
    EXPECT_EQ(readTableDef(*db, QStringLiteral("Stock")).field(QStringLiteral("Qty"))->validationRule,
              QStringLiteral("> 0"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Sessions")).toLongLong(), 1);
}

// Copy Data: every table but the internal ones, with its declared columns and
// rows, without indexes; an existing target is refused and kept.
TEST_F(DatabaseTablesTest, CopyDataWritesEveryTableWithoutIndexes)
{
    auto db = makeDb();
    const QString target = tempPath(QStringLiteral("copy.MDB"));
    EXPECT_EQ(copyAllData(*db, target), (QStringList{QStringLiteral("Stock"), QStringLiteral("Odd Name")}));
    EXPECT_FALSE(db->isAttached(QStringLiteral("dest")));
    auto copy = Database::open(target);
    EXPECT_EQ(listedTableNames(*copy), (QStringList{QStringLiteral("Odd Name"), QStringLiteral("Stock")}));
    EXPECT_TRUE(indexListRows(*copy, QStringLiteral("Stock")).empty());
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT group_concat(Code || '/' || Price || '/' || Qty, ';') FROM Stock"))
                      .toText(),
              QStringLiteral("A, \"1\"/12.5/1.0;B/3/2.5"));
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT group_concat(Id || Note, ';') FROM [Odd Name]")).toText(),
              QStringLiteral("2x;1y"));
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT type FROM pragma_table_info('Stock') WHERE name = 'Price'")).toText(),
              QStringLiteral("CURRENCY"));
    copy->close();
    EXPECT_EQ(errorOf([&] { copyAllData(*db, target); }), 58);
}

// The engine tables an old file carries (their names begin "MSy") stay behind,
// and so do the program's own (logins, row locks, field properties) in any
// letter case; a table of the user's whose name only begins "MSy" in other
// letters goes with the rest.
TEST_F(DatabaseTablesTest, CopyDataLeavesTheEngineTablesBehind)
{
    auto db = makeDb();
    db->executeScript(QStringLiteral("CREATE TABLE MSysObjects (Id INTEGER, Name TEXT);"
                                     "INSERT INTO MSysObjects VALUES (1, 'Stock');"
                                     "CREATE TABLE msyNotes (Note TEXT);"
                                     "INSERT INTO msyNotes VALUES ('kept');"
                                     "CREATE TABLE sessions (HostName TEXT, ProcessId LONG);"
                                     "INSERT INTO sessions VALUES ('OTHERPC', 1);"
                                     "CREATE TABLE RecordLocks (TableName TEXT, LockedRowId LONG);"
                                     "INSERT INTO RecordLocks VALUES ('Stock', 1);"
                                     "CREATE TABLE _tav_fieldprops (TableName TEXT, PropValue TEXT);"
                                     "INSERT INTO _tav_fieldprops VALUES ('Stock', '> 0');"));
    const QString target = tempPath(QStringLiteral("copy.MDB"));
    EXPECT_EQ(copyAllData(*db, target),
              (QStringList{QStringLiteral("Stock"), QStringLiteral("Odd Name"), QStringLiteral("msyNotes")}));
    auto copy = Database::open(target);
    for (const char *left : {"MSysObjects", "Sessions", "RecordLocks", "_tav_fieldprops"})
        EXPECT_FALSE(copy->tableExists(QLatin1String(left))) << left;
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT Note FROM msyNotes")).toText(), QStringLiteral("kept"));
}
