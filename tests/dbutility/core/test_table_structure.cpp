// The structure editor's changes: one rebuild each, all or nothing.

#include "structure_fixture.h"

#include "core/DatabaseTables.h"
#include "core/TableStructure.h"

using Field = TableDef::Field;

namespace {

const char *kParts = R"SQL(
CREATE TABLE [_tav_fieldprops] (
  [TableName] TEXT(64) NONEMPTY NOT NULL,
  [FieldName] TEXT(64) NONEMPTY NOT NULL,
  [PropName] TEXT(64) NONEMPTY NOT NULL,
  [PropValue] LONGTEXT
);
CREATE TABLE [Parts] (
  [ID] COUNTER PRIMARY KEY,
  [Code] TEXT(20) NONEMPTY NOT NULL,
  [Bin] TEXT(20),
  [Price] CURRENCY NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [Parts_Code] ON [Parts] ([Code]);
INSERT INTO [Parts] ([Code], [Bin], [Price]) VALUES ('P1', '12', 1.5), ('P2', 'A7', 2), ('P3', NULL, 3);
)SQL";

using TableStructureTest = StructureTest;

Field fieldOf(Database &db, const QString &name) { return *readTableDef(db, QStringLiteral("Parts")).field(name); }

} // namespace

TEST_F(TableStructureTest, AWiderTextKeepsItsValuesAtItsPlaceAndParksTheOldOnes)
{
    auto db = makeDb(QStringLiteral("parts.db"), kParts);
    Field code = fieldOf(*db, QStringLiteral("Code"));
    code.size = 100;
    updateField(*db, QStringLiteral("Parts"), QStringLiteral("Code"), code);
    EXPECT_EQ(columns(*db, QStringLiteral("Parts")),
              (QStringList{QStringLiteral("ID 4 4"), QStringLiteral("Code 10 100"), QStringLiteral("Bin 10 20"),
                           QStringLiteral("Price 5 8"), QStringLiteral("Old1 10 20")}));
    EXPECT_EQ(rows(*db, QStringLiteral("Parts")),
              (QStringList{QStringLiteral("1|P1|12|1.5|P1"), QStringLiteral("2|P2|A7|2|P2"),
                           QStringLiteral("3|P3|<null>|3|P3")}));
    // The unique index over the field is laid again.
    EXPECT_EQ(errorNumberOf([&] { db->execute(QStringLiteral("INSERT INTO [Parts] ([Code]) VALUES ('P1')")); }), 3022);

    // The next update removes the parked field first and parks anew; moving a field keeps its values.
    Field price = fieldOf(*db, QStringLiteral("Price"));
    price.type = int(FieldType::Double);
    price.size = 8;
    price.ordinalPosition = 1;
    updateField(*db, QStringLiteral("Parts"), QStringLiteral("Price"), price);
    EXPECT_EQ(columns(*db, QStringLiteral("Parts")),
              (QStringList{QStringLiteral("ID 4 4"), QStringLiteral("Price 7 8"), QStringLiteral("Code 10 100"),
                           QStringLiteral("Bin 10 20"), QStringLiteral("Old1 5 8")}));
    EXPECT_EQ(rows(*db, QStringLiteral("Parts"))[0], QStringLiteral("1|1.5|P1|12|1.5"));
}

// An update removes only what an earlier update parked: the clerk's own
// fields whose names begin "Old" keep their values.
TEST_F(TableStructureTest, AnUpdateRemovesOnlyTheParkedFields)
{
    auto db = makeDb(QStringLiteral("parts.db"), kParts);
    db->executeScript(
            QStringLiteral("ALTER TABLE [Parts] ADD COLUMN [OldPrice] CURRENCY;"
                           "ALTER TABLE [Parts] ADD COLUMN [Old] TEXT(10);"
                           "ALTER TABLE [Parts] ADD COLUMN [Old7] TEXT(10);"
                           "UPDATE [Parts] SET [OldPrice] = [Price] + 1, [Old] = 'was ' || [Code], [Old7] = 'x';"));
    Field bin = fieldOf(*db, QStringLiteral("Bin"));
    bin.size = 30;
    updateField(*db, QStringLiteral("Parts"), QStringLiteral("Bin"), bin);
    EXPECT_EQ(columns(*db, QStringLiteral("Parts")),
              (QStringList{QStringLiteral("ID 4 4"), QStringLiteral("Code 10 20"), QStringLiteral("Bin 10 30"),
                           QStringLiteral("Price 5 8"), QStringLiteral("OldPrice 5 8"), QStringLiteral("Old 10 10"),
                           QStringLiteral("Old7 10 10"), QStringLiteral("Old1 10 20")}));
    EXPECT_EQ(rows(*db, QStringLiteral("Parts"))[0], QStringLiteral("1|P1|12|1.5|2.5|was P1|x|12"));
}

// What an update parks is marked as its leftover: a field the clerk made
// under a name of "Old" and digits is no leftover and keeps its values
// through every update, the parked values taking the next free name; the
// editor's own leftover goes at the next update. A copy of the data knows
// which of its fields an update parked: the next update made on the copy
// keeps the clerk's field as well.
TEST_F(TableStructureTest, AClerksFieldNamedOldAndDigitsIsNoLeftover)
{
    for (const bool onCopy : {false, true}) {
        SCOPED_TRACE(onCopy ? "next update on a copy" : "next update in place");
        auto db = makeDb(onCopy ? QStringLiteral("copied.db") : QStringLiteral("parts.db"), kParts);
        db->executeScript(QStringLiteral("ALTER TABLE [Parts] ADD COLUMN [Old1] TEXT(10);"
                                         "UPDATE [Parts] SET [Old1] = 'kept ' || [Code];"));
        Field bin = fieldOf(*db, QStringLiteral("Bin"));
        bin.size = 30;
        updateField(*db, QStringLiteral("Parts"), QStringLiteral("Bin"), bin);
        EXPECT_EQ(
                columns(*db, QStringLiteral("Parts")),
                (QStringList{QStringLiteral("ID 4 4"), QStringLiteral("Code 10 20"), QStringLiteral("Bin 10 30"),
                             QStringLiteral("Price 5 8"), QStringLiteral("Old1 10 10"), QStringLiteral("Old2 10 20")}));
        EXPECT_EQ(rows(*db, QStringLiteral("Parts"))[0], QStringLiteral("1|P1|12|1.5|kept P1|12"));
        if (onCopy) {
            copyAllData(*db, tempPath(QStringLiteral("copy.db")));
            db = Database::open(tempPath(QStringLiteral("copy.db")));
        }

        // The next update removes the editor's Old2 and parks anew; the clerk's Old1 stays.
        Field code = fieldOf(*db, QStringLiteral("Code"));
        code.size = 40;
        updateField(*db, QStringLiteral("Parts"), QStringLiteral("Code"), code);
        EXPECT_EQ(
                columns(*db, QStringLiteral("Parts")),
                (QStringList{QStringLiteral("ID 4 4"), QStringLiteral("Code 10 40"), QStringLiteral("Bin 10 30"),
                             QStringLiteral("Price 5 8"), QStringLiteral("Old1 10 10"), QStringLiteral("Old2 10 20")}));
        EXPECT_EQ(rows(*db, QStringLiteral("Parts"))[1], QStringLiteral("2|P2|A7|2|kept P2|P2"));
    }
}

// A database without the field properties table holds no marks: there a
// field named "Old" and digits counts as a leftover at the first update.
TEST_F(TableStructureTest, WithoutFieldPropertiesOldAndDigitsIsTheLeftover)
{
    auto db = makeDb(QStringLiteral("plain.db"), R"SQL(
CREATE TABLE [Bins] ([Bin] TEXT(20), [Old1] TEXT(20), [OldBin] TEXT(20));
INSERT INTO [Bins] VALUES ('B1', 'gone', 'stays');
)SQL");
    Field bin = *readTableDef(*db, QStringLiteral("Bins")).field(QStringLiteral("Bin"));
    bin.size = 30;
    updateField(*db, QStringLiteral("Bins"), QStringLiteral("Bin"), bin);
    EXPECT_EQ(columns(*db, QStringLiteral("Bins")),
              (QStringList{QStringLiteral("Bin 10 30"), QStringLiteral("OldBin 10 20"), QStringLiteral("Old1 10 20")}));
    EXPECT_EQ(rows(*db, QStringLiteral("Bins")), QStringList{QStringLiteral("B1|stays|B1")});

    // From then on the parked field is marked: a field the clerk adds under a
    // name of "Old" and digits keeps its values through the next update.
    db->execute(QStringLiteral("ALTER TABLE [Bins] ADD COLUMN [Old2] TEXT(20)"));
    db->execute(QStringLiteral("UPDATE [Bins] SET [Old2] = 'kept'"));
    bin.size = 40;
    updateField(*db, QStringLiteral("Bins"), QStringLiteral("Bin"), bin);
    EXPECT_EQ(columns(*db, QStringLiteral("Bins")),
              (QStringList{QStringLiteral("Bin 10 40"), QStringLiteral("OldBin 10 20"), QStringLiteral("Old2 10 20"),
                           QStringLiteral("Old1 10 30")}));
    EXPECT_EQ(rows(*db, QStringLiteral("Bins")), QStringList{QStringLiteral("B1|stays|kept|B1")});
}

// A database made without the field properties table (a reports database, a
// new file) keeps the validation rule and text the editor writes, on an
// updated field and on a new one, as a company database does.
TEST_F(TableStructureTest, ValidationRulesAreKeptInADatabaseWithoutFieldProperties)
{
    auto db = makeDb(QStringLiteral("plain.db"), R"SQL(
CREATE TABLE [Bins] ([Bin] TEXT(20), [Shelf] TEXT(20));
INSERT INTO [Bins] VALUES ('B1', 'S1');
)SQL");
    const auto bins = [&] { return readTableDef(*db, QStringLiteral("Bins")); };
    Field bin = *bins().field(QStringLiteral("Bin"));
    bin.validationRule = QStringLiteral("Len([Bin]) > 0");
    bin.validationText = QStringLiteral("A bin needs a name");
    updateField(*db, QStringLiteral("Bins"), QStringLiteral("Bin"), bin);
    Field row;
    row.name = QStringLiteral("Row");
    row.type = int(FieldType::Long);
    row.size = 4;
    row.ordinalPosition = 2;
    row.validationRule = QStringLiteral(">= 0");
    row.validationText = QStringLiteral("No negative rows");
    addField(*db, QStringLiteral("Bins"), row);

    const TableDef def = bins();
    ASSERT_NE(def.field(QStringLiteral("Bin")), nullptr);
    ASSERT_NE(def.field(QStringLiteral("Row")), nullptr);
    EXPECT_EQ(def.field(QStringLiteral("Bin"))->validationRule, QStringLiteral("Len([Bin]) > 0"));
    EXPECT_EQ(def.field(QStringLiteral("Bin"))->validationText, QStringLiteral("A bin needs a name"));
    EXPECT_EQ(def.field(QStringLiteral("Row"))->validationRule, QStringLiteral(">= 0"));
    EXPECT_EQ(def.field(QStringLiteral("Row"))->validationText, QStringLiteral("No negative rows"));
    EXPECT_EQ(rows(*db, QStringLiteral("Bins")), QStringList{QStringLiteral("B1|S1|<null>|B1")});
}

TEST_F(TableStructureTest, TextToLongWithLettersChangesNothingAndNamesTheValue)
{
    auto db = makeDb(QStringLiteral("parts.db"), kParts);
    const QString before = structure(*db);
    const QStringList data = rows(*db, QStringLiteral("Parts"));
    FieldBoxes boxes = fieldBoxes(fieldOf(*db, QStringLiteral("Bin")));
    boxes.type = QStringLiteral("Long");
    try {
        updateField(*db, QStringLiteral("Parts"), QStringLiteral("Bin"), fieldFromBoxes(boxes));
        ADD_FAILURE() << "letters went into a Long";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_TRUE(e.description().contains(QStringLiteral("\"A7\""))) << qPrintable(e.description());
    }
    EXPECT_EQ(structure(*db), before);
    EXPECT_EQ(rows(*db, QStringLiteral("Parts")), data);
}

TEST_F(TableStructureTest, FieldsAreAddedAtTheirPlaceAndDeletedUnlessIndexed)
{
    auto db = makeDb(QStringLiteral("parts.db"), kParts);
    Field note;
    note.name = QStringLiteral("Note");
    note.type = int(FieldType::Text);
    note.size = 30;
    note.defaultValue = QStringLiteral("none");
    note.ordinalPosition = 2;
    note.validationText = QStringLiteral("Say something");
    addField(*db, QStringLiteral("Parts"), note);
    EXPECT_EQ(columns(*db, QStringLiteral("Parts"))[2], QStringLiteral("Note 10 30"));
    EXPECT_EQ(rows(*db, QStringLiteral("Parts"))[1], QStringLiteral("2|P2|none|A7|2"));
    EXPECT_EQ(fieldOf(*db, QStringLiteral("Note")).validationText, QStringLiteral("Say something"));

    const QString before = structure(*db);
    note.name = QStringLiteral("CODE");
    EXPECT_EQ(errorNumberOf([&] { addField(*db, QStringLiteral("Parts"), note); }), 3191);
    EXPECT_EQ(errorNumberOf([&] { deleteField(*db, QStringLiteral("Parts"), QStringLiteral("Code")); }), 3280);
    EXPECT_EQ(structure(*db), before);

    deleteField(*db, QStringLiteral("Parts"), QStringLiteral("Bin"));
    EXPECT_EQ(columns(*db, QStringLiteral("Parts")),
              (QStringList{QStringLiteral("ID 4 4"), QStringLiteral("Code 10 20"), QStringLiteral("Note 10 30"),
                           QStringLiteral("Price 5 8")}));
    EXPECT_EQ(rows(*db, QStringLiteral("Parts"))[2], QStringLiteral("3|P3|none|3"));
}

TEST(FieldBoxesTest, BoxesShowAFieldAndReadBackOrRefuse)
{
    EXPECT_EQ(structureTypeNames().size(), 23);
    EXPECT_EQ(structureTypeCode(QStringLiteral("Unknown")), 17);
    EXPECT_EQ(structureTypeCode(QStringLiteral("Text")), 10);
    EXPECT_EQ(structureTypeCode(QStringLiteral("Texts")), -1);
    EXPECT_EQ(toggledTruth(QStringLiteral("True")), QStringLiteral("False"));
    EXPECT_EQ(toggledTruth(QString()), QStringLiteral("True"));
    EXPECT_EQ(toggledTruth(QStringLiteral("true")), QStringLiteral("True"));

    Field id;
    id.name = QStringLiteral("ID");
    id.type = int(FieldType::Long);
    id.size = 4;
    id.attributes = kCounterAttributes;
    const FieldBoxes shown = fieldBoxes(id);
    EXPECT_EQ(shown.type, QStringLiteral("Long"));
    EXPECT_TRUE(shown.autoIncrement);
    EXPECT_EQ(shown.required, QStringLiteral("False"));
    EXPECT_EQ(fieldFromBoxes(shown).attributes, kCounterAttributes);

    struct Case {
        const char *type, *size, *required, *position;
        long error;
    };
    const Case cases[] = {
            {"Text", "20", "True", "1", 0},          {"Nonsense", "20", "True", "1", 3259},
            {"Big Integer", "8", "True", "1", 3259}, {"Text", "abc", "True", "1", 13},
            {"Text", "20", "maybe", "1", 13},        {"Text", "20", "False", "x", 13},
            {"Text", "20", "False", "40000", 6},
    };
    for (const Case &c : cases) {
        FieldBoxes b;
        b.name = QStringLiteral("F");
        b.type = QString::fromLatin1(c.type);
        b.size = QString::fromLatin1(c.size);
        b.required = QString::fromLatin1(c.required);
        b.allowZeroLength = QStringLiteral("True");
        b.ordinalPosition = QString::fromLatin1(c.position);
        EXPECT_EQ(errorNumberOf([&] { fieldFromBoxes(b); }), c.error) << c.type << " " << c.size;
    }
    FieldBoxes big;
    big.name = QStringLiteral("F");
    big.type = QStringLiteral("Big Integer");
    try {
        fieldFromBoxes(big);
    } catch (const TavError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("The field type Big Integer cannot be used in this database."));
    }
}

// The flag boxes take what the conversions read as a truth value: "True" and
// "False" in any letters, or a number (0 false, any other true); anything else
// is refused (13).
TEST(FieldBoxesTest, FlagBoxesReadAsTruthValues)
{
    const struct {
        const char *text;
        int truth; // 1 true, 0 false, -1 refused
    } cases[] = {{"True", 1}, {"false", 0}, {" FALSE ", 0}, {"0", 0}, {"-1", 1}, {"1", 1}, {"maybe", -1}, {"", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        FieldBoxes b;
        b.name = QStringLiteral("F");
        b.type = QStringLiteral("Text");
        b.size = QStringLiteral("20");
        b.ordinalPosition = QStringLiteral("1");
        b.required = QString::fromLatin1(c.text);
        b.allowZeroLength = QString::fromLatin1(c.text);
        if (c.truth < 0) {
            EXPECT_EQ(errorNumberOf([&] { fieldFromBoxes(b); }), 13);
            continue;
        }
        const Field f = fieldFromBoxes(b);
        EXPECT_EQ(f.required, c.truth == 1);
        EXPECT_EQ(f.allowZeroLength, c.truth == 1);
    }
}
