// A table rebuilt to a new definition: rows and values kept, indexes laid over
// the data, and nothing changed at all when a value cannot be converted.

#include "structure_fixture.h"

#include "core/TableRebuild.h"

using Field = TableDef::Field;

namespace {

const char *kStock = R"SQL(
CREATE TABLE [_tav_fieldprops] (
  [TableName] TEXT(64) NONEMPTY NOT NULL,
  [FieldName] TEXT(64) NONEMPTY NOT NULL,
  [PropName] TEXT(64) NONEMPTY NOT NULL,
  [PropValue] LONGTEXT
);
CREATE TABLE [Stock] (
  [ID] COUNTER PRIMARY KEY,
  [Code] TEXT(20) NONEMPTY NOT NULL,
  [Qty] TEXT(10),
  [Price] CURRENCY NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [Stock_Code] ON [Stock] ([Code] DESC);
CREATE TRIGGER [Stock_Priced] AFTER INSERT ON [Stock] WHEN NEW.[Price] = 0
BEGIN
  UPDATE [Stock] SET [Price] = 1 WHERE [ID] = NEW.[ID];
END;
CREATE VIEW [Dear] AS SELECT [Code] FROM [Stock] WHERE [Price] > 10;
INSERT INTO [Stock] ([Code], [Qty], [Price]) VALUES ('A-PART', '12', 5), ('B-PART', 'lots', 20), ('C-PART', NULL, 30);
DELETE FROM [Stock] WHERE [Code] = 'C-PART';
INSERT INTO [Stock] ([Code], [Qty], [Price]) VALUES ('D-PART', '7', 40);
)SQL";

// The plan that widens Code to 50 and parks the old values in Old1.
TableRebuildPlan widenCode(Database &db, int size)
{
    const TableDef def = readTableDef(db, QStringLiteral("Stock"));
    TableRebuildPlan plan;
    plan.table = def.name;
    for (const Field &f : def.fields) {
        Field nf = f;
        if (f.name == QStringLiteral("Code")) nf.size = size;
        plan.fields.push_back(nf);
        plan.sources.push_back(f.name);
    }
    Field parked = def.fields[1];
    parked.name = QStringLiteral("Old1");
    parked.required = false;
    parked.allowZeroLength = true;
    plan.fields.push_back(parked);
    plan.sources.push_back(QStringLiteral("Code"));
    plan.indexes = def.indexes;
    return plan;
}

// The plan that makes Qty a Long (its text values converted).
TableRebuildPlan qtyToLong(Database &db)
{
    const TableDef def = readTableDef(db, QStringLiteral("Stock"));
    TableRebuildPlan plan;
    plan.table = def.name;
    for (const Field &f : def.fields) {
        Field nf = f;
        if (f.name == QStringLiteral("Qty")) {
            nf.type = int(FieldType::Long);
            nf.size = 4;
        }
        plan.fields.push_back(nf);
        plan.sources.push_back(f.name);
    }
    plan.indexes = def.indexes;
    return plan;
}

} // namespace

using TableRebuildTest = StructureTest;

TEST_F(TableRebuildTest, AWiderTextKeepsEveryValueAndEverythingAroundTheTable)
{
    auto db = makeDb(QStringLiteral("stock.db"), kStock);
    EXPECT_EQ(rebuildTable(*db, widenCode(*db, 50)), 3);

    EXPECT_EQ(columns(*db, QStringLiteral("Stock")),
              (QStringList{QStringLiteral("ID 4 4"), QStringLiteral("Code 10 50"), QStringLiteral("Qty 10 10"),
                           QStringLiteral("Price 5 8"), QStringLiteral("Old1 10 20")}));
    EXPECT_EQ(rows(*db, QStringLiteral("Stock")),
              (QStringList{QStringLiteral("1|A-PART|12|5|A-PART"), QStringLiteral("2|B-PART|lots|20|B-PART"),
                           QStringLiteral("4|D-PART|7|40|D-PART")}));
    // The index keeps its direction, the view and the trigger still work, and
    // the counter goes on from where it was (3 was used and deleted).
    const TableDef def = readTableDef(*db, QStringLiteral("Stock"));
    ASSERT_EQ(def.indexes.size(), 1u);
    EXPECT_TRUE(def.indexes[0].unique);
    EXPECT_TRUE(def.indexes[0].fields[0].descending);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM [Dear]")).toLongLong(), 2);
    db->execute(QStringLiteral("INSERT INTO [Stock] ([Code]) VALUES (?)"), {QStringLiteral("E-PART-WITH-A-LONG-CODE")});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [ID] FROM [Stock] WHERE [Code] LIKE 'E-%'")).toLongLong(), 5);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [Price] FROM [Stock] WHERE [ID] = 5")).toLongLong(), 1);
    // The work table is gone; the file is sound.
    EXPECT_EQ(tableNames(*db), (QStringList{QStringLiteral("_tav_fieldprops"), QStringLiteral("Stock")}));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toText(), QStringLiteral("ok"));
}

TEST_F(TableRebuildTest, AValueThatCannotBeConvertedChangesNothingAndIsNamed)
{
    auto db = makeDb(QStringLiteral("stock.db"), kStock);
    const QString before = structure(*db);
    const QStringList data = rows(*db, QStringLiteral("Stock"));
    try {
        rebuildTable(*db, qtyToLong(*db));
        ADD_FAILURE() << "the rebuild went through";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Qty"))) << qPrintable(e.description());
        EXPECT_TRUE(e.description().contains(QStringLiteral("\"lots\""))) << qPrintable(e.description());
        EXPECT_TRUE(e.description().contains(QStringLiteral("record 2"))) << qPrintable(e.description());
    }
    EXPECT_EQ(structure(*db), before);
    EXPECT_EQ(rows(*db, QStringLiteral("Stock")), data);
    EXPECT_EQ(db->transactionDepth(), 0);

    // Narrowing a text below its longest value is refused the same way.
    EXPECT_EQ(errorNumberOf([&] { rebuildTable(*db, widenCode(*db, 5)); }), 3163);
    EXPECT_EQ(structure(*db), before);
}

TEST_F(TableRebuildTest, TheFailureHandlerRetriesOrLeavesTheNewFieldNull)
{
    auto db = makeDb(QStringLiteral("stock.db"), kStock);
    std::vector<ValueFailure> seen;
    int retries = 0;
    const long long copied = rebuildTable(*db, qtyToLong(*db), [&](const ValueFailure &f) {
        seen.push_back(f);
        return retries++ == 0 ? ValueAction::Retry : ValueAction::LeaveNull;
    });
    EXPECT_EQ(copied, 3);
    ASSERT_EQ(seen.size(), 2u); // asked again after the retry
    EXPECT_EQ(seen[0].field, QStringLiteral("Qty"));
    EXPECT_EQ(seen[0].row, 1);
    EXPECT_EQ(seen[0].value, Variant(QStringLiteral("lots")));
    EXPECT_EQ(seen[0].error.number(), 13);
    EXPECT_EQ(rows(*db, QStringLiteral("Stock")),
              (QStringList{QStringLiteral("1|A-PART|12|5"), QStringLiteral("2|B-PART|<null>|20"),
                           QStringLiteral("4|D-PART|7|40")}));
    EXPECT_EQ(readTableDef(*db, QStringLiteral("Stock")).fields[2].type, int(FieldType::Long));
}

TEST_F(TableRebuildTest, AUniqueIndexOverARebuiltFieldIsLaidOnceItsDataIsIn)
{
    auto db = makeDb(QStringLiteral("stock.db"), kStock);
    TableRebuildPlan plan = qtyToLong(*db);
    db->execute(QStringLiteral("UPDATE [Stock] SET [Qty] = '3' WHERE [Qty] = 'lots'"));
    TableDef::Index unique;
    unique.name = QStringLiteral("Stock_Qty");
    unique.unique = true;
    unique.fields = {{QStringLiteral("Qty"), false}};
    plan.indexes.push_back(unique);
    rebuildTable(*db, plan);
    EXPECT_EQ(readTableDef(*db, QStringLiteral("Stock")).indexes.size(), 2u);
    EXPECT_EQ(errorNumberOf([&] {
                  db->execute(QStringLiteral("INSERT INTO [Stock] ([Code], [Qty]) VALUES ('X', 3)"));
              }),
              3022);
}

// The structure editor's rebuild of a table other tables refer to leaves their
// rows as they were (dropping the old table deletes none of them).
TEST_F(TableRebuildTest, RowsReferringToTheRebuiltTableAreKept)
{
    auto db = makeDb(QStringLiteral("refer.db"), "CREATE TABLE [Parent] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(10));");
    db->execute(QStringLiteral("CREATE TABLE [Child] ([ID] INTEGER PRIMARY KEY, [ParentID] INTEGER "
                               "REFERENCES [Parent] ([ID]) ON DELETE CASCADE, [Note] TEXT)"));
    db->execute(QStringLiteral("INSERT INTO [Parent] ([Code]) VALUES ('a'), ('b')"));
    db->execute(QStringLiteral("INSERT INTO [Child] ([ParentID], [Note]) VALUES (1, 'x'), (2, 'y')"));
    const TableDef def = readTableDef(*db, QStringLiteral("Parent"));
    TableRebuildPlan plan;
    plan.table = def.name;
    for (const Field &f : def.fields) {
        plan.fields.push_back(f);
        plan.sources.push_back(f.name);
    }
    plan.fields[1].size = 20;
    EXPECT_EQ(rebuildTable(*db, plan), 2);
    EXPECT_EQ(rows(*db, QStringLiteral("Parent")), (QStringList{QStringLiteral("1|a"), QStringLiteral("2|b")}));
    EXPECT_EQ(rows(*db, QStringLiteral("Child")), (QStringList{QStringLiteral("1|1|x"), QStringLiteral("2|2|y")}));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA foreign_keys")).toLongLong(), 1);
}

TEST(ConvertForField, ValuesTakeTheNewTypeOrAreRefused)
{
    struct Case {
        FieldType type;
        int size;
        Variant value;
        Variant expected; // Empty: refused
        long error;
    };
    const Case cases[] = {
            {FieldType::Long, 4, Variant(QStringLiteral("42")), Variant(42LL), 0},
            {FieldType::Long, 4, Variant(2.5), Variant(2LL), 0}, // half to even
            {FieldType::Long, 4, Variant(QStringLiteral("abc")), Variant(), 13},
            {FieldType::Long, 4, Variant(3e9), Variant(), 6},
            {FieldType::Integer, 2, Variant(40000LL), Variant(), 6},
            {FieldType::Byte, 1, Variant(-1LL), Variant(), 6},
            {FieldType::Boolean, 1, Variant(5LL), Variant(true), 0},
            {FieldType::Currency, 8, Variant(12.5), Variant(Currency::fromDouble(12.5)), 0},
            {FieldType::Double, 8, Variant(QStringLiteral("x")), Variant(), 13},
            // A Single keeps the figure it holds; beyond its range it is refused.
            {FieldType::Single, 4, Variant(0.1), Variant(0.1), 0},
            {FieldType::Single, 4, Variant(QStringLiteral("12.34")), Variant(12.34), 0},
            {FieldType::Single, 4, Variant(1e39), Variant(), 6},
            {FieldType::Text, 3, Variant(1234LL), Variant(), 3163},
            {FieldType::Text, 4, Variant(1234LL), Variant(QStringLiteral("1234")), 0},
            {FieldType::Memo, 0, Variant(true), Variant(QStringLiteral("True")), 0},
            {FieldType::Text, 4, Variant::null(), Variant::null(), 0},
    };
    for (const Case &c : cases) {
        Field f;
        f.name = QStringLiteral("F");
        f.type = int(c.type);
        f.size = c.size;
        if (c.error) {
            EXPECT_EQ(errorNumberOf([&] { convertForField(c.value, f); }), c.error) << int(c.type);
        } else {
            EXPECT_EQ(convertForField(c.value, f), c.expected) << int(c.type) << " " << qPrintable(c.value.toText());
        }
    }
    Field required;
    required.type = int(FieldType::Text);
    required.size = 5;
    required.required = true;
    EXPECT_EQ(errorNumberOf([&] { convertForField(Variant::null(), required); }), 3315);
}
