// Field metadata from the declared types, and the field rules the engine enforces.

#include "db_fixture.h"

#include "db/field_info.h"

using FieldInfoTest = DbTest;

TEST(DeclaredTypes, VocabularyGivesTypeNumbersAndSizes)
{
    struct Case {
        const char *declared;
        FieldType type;
        int size;
        bool counter;
    };
    const Case cases[] = {
            {"BOOLEAN", FieldType::Boolean, 1, false},  {"BYTE", FieldType::Byte, 1, false},
            {"SMALLINT", FieldType::Integer, 2, false}, {"LONG", FieldType::Long, 4, false},
            {"COUNTER", FieldType::Long, 4, true},      {"CURRENCY", FieldType::Currency, 8, false},
            {"SINGLE", FieldType::Single, 4, false},    {"DOUBLE", FieldType::Double, 8, false},
            {"DATETIME", FieldType::Date, 8, false},    {"TEXT(20)", FieldType::Text, 20, false},
            {"text ( 3 )", FieldType::Text, 3, false},  {"LONGTEXT", FieldType::Memo, 0, false},
            {"TEXT", FieldType::Text, 0, false},        {"INTEGER", FieldType::Long, 4, false},
            {"REAL", FieldType::Double, 8, false},      {"VARCHAR(12)", FieldType::Text, 12, false},
            {"", FieldType::Unknown, 0, false},
    };
    for (const Case &c : cases) {
        const DeclaredType t = parseDeclaredType(QString::fromLatin1(c.declared));
        EXPECT_EQ(t.type, c.type) << c.declared;
        EXPECT_EQ(t.size, c.size) << c.declared;
        EXPECT_EQ(t.counter, c.counter) << c.declared;
    }
}

TEST_F(FieldInfoTest, TableFieldsCarryTypeSizeRulesAndDefaults)
{
    auto db = createDb();
    const auto fields = tableFields(*db, QStringLiteral("customers"));
    ASSERT_EQ(fields.size(), 13u);
    const FieldInfo *code = findField(fields, QStringLiteral("CODE"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->name, QStringLiteral("Code"));
    EXPECT_EQ(code->typeNumber(), 10);
    EXPECT_EQ(code->size, 10);
    EXPECT_TRUE(code->required);
    EXPECT_FALSE(code->allowZeroLength);
    EXPECT_EQ(code->ordinal, 1);
    EXPECT_EQ(code->primaryKeyPosition, 2);

    const FieldInfo *name = findField(fields, QStringLiteral("Name"));
    EXPECT_FALSE(name->required);
    EXPECT_TRUE(name->allowZeroLength);
    EXPECT_TRUE(name->defaultValue.isEmpty());

    EXPECT_EQ(findField(fields, QStringLiteral("Active"))->defaultValue, Variant(true));
    EXPECT_EQ(findField(fields, QStringLiteral("Balance"))->defaultValue, Variant(Currency(0)));
    EXPECT_EQ(findField(fields, QStringLiteral("Balance"))->typeNumber(), 5);
    EXPECT_EQ(findField(fields, QStringLiteral("Town"))->defaultValue, Variant(QStringLiteral("Nowhere")));
    EXPECT_EQ(findField(fields, QStringLiteral("Notes"))->typeNumber(), 12);
    EXPECT_EQ(findField(fields, QStringLiteral("nothing")), nullptr);

    EXPECT_EQ(errorNumberOf([&] { tableFields(*db, QStringLiteral("NoSuchTable")); }), 3078);

    // The schema's COUNTER PRIMARY KEY becomes the rowid, declared INTEGER.
    db->execute(QStringLiteral("CREATE TABLE [Drs Trans] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Code] TEXT(10))"));
    const auto trans = tableFields(*db, QStringLiteral("[drs trans]"));
    EXPECT_TRUE(trans[0].counter);
    EXPECT_EQ(trans[0].typeNumber(), 4);
    EXPECT_FALSE(trans[1].counter);
}

TEST_F(FieldInfoTest, MetadataFollowsSchemaChangesAndAttachedFiles)
{
    auto db = createDb();
    EXPECT_EQ(tableFields(*db, QStringLiteral("Accounts")).size(), 2u);
    db->execute(QStringLiteral("ALTER TABLE Accounts ADD COLUMN Memo TEXT(5)"));
    const auto after = tableFields(*db, QStringLiteral("[Accounts]"));
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[2].size, 5);

    db->attach(tempPath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
    db->execute(QStringLiteral("CREATE TABLE rpt.[Work Table] (Code TEXT(4), Amount CURRENCY)"));
    const auto work = tableFields(*db, QStringLiteral("rpt.[Work Table]"));
    ASSERT_EQ(work.size(), 2u);
    EXPECT_EQ(work[1].type, FieldType::Currency);
}

TEST_F(FieldInfoTest, EngineRulesRaiseJetNumbers)
{
    auto db = createDb();
    const QString insert = QStringLiteral("INSERT INTO Customers (CompanyCode, Code, Name) VALUES (?, ?, ?)");
    db->execute(insert, {QStringLiteral("00"), QStringLiteral("A1"), QStringLiteral("x")});
    struct Case {
        Binds binds;
        long number;
    };
    const Case cases[] = {
            {{QStringLiteral("00"), QStringLiteral("a1"), QStringLiteral("dup, other case")}, 3022},
            {{QStringLiteral("00"), QStringLiteral("ABCDEFGHIJK"), QStringLiteral("x")}, 3163},
            {{QStringLiteral("00"), QStringLiteral("A2"), QString(31, QLatin1Char('n'))}, 3163},
            {{QStringLiteral("00"), QString(), QStringLiteral("x")}, 3315},
            {{QStringLiteral("00"), Variant::null(), QStringLiteral("x")}, 3315},
    };
    for (const Case &c : cases) EXPECT_EQ(errorNumberOf([&] { db->execute(insert, c.binds); }), c.number);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong(), 1);

    // Without fail-on-error a rule failure is passed over and changes nothing.
    EXPECT_EQ(db->execute(insert, {QStringLiteral("00"), QStringLiteral("A1"), QStringLiteral("y")}, false), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Name FROM Customers")), Variant(QStringLiteral("x")));
    // ... but a missing table still raises.
    EXPECT_EQ(errorNumberOf([&] { db->execute(QStringLiteral("DELETE FROM NoSuchTable"), {}, false); }), 3078);
}

TEST_F(FieldInfoTest, CheckBeforeWrite)
{
    auto db = createDb();
    const auto fields = tableFields(*db, QStringLiteral("Customers"));
    const FieldInfo &code = *findField(fields, QStringLiteral("Code"));
    const FieldInfo &name = *findField(fields, QStringLiteral("Name"));
    const FieldInfo &balance = *findField(fields, QStringLiteral("Balance"));
    struct Case {
        const FieldInfo *field;
        Variant value;
        long number;
    };
    const Case cases[] = {
            {&code, QStringLiteral("ABCDEFGHIJ"), 0},
            {&code, QStringLiteral("ABCDEFGHIJK"), 3163},
            {&code, QString(), 3315},
            {&code, Variant::null(), 3315},
            {&name, QString(), 0},
            {&name, Variant::null(), 0},
            {&name, QString(30, QChar(0x20AC)), 0}, // characters, not bytes
            {&balance, Variant::null(), 3315},
            {&balance, Currency(5), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorNumberOf([&] { checkFieldValue(*c.field, c.value); }), c.number) << c.field->name.toStdString();
}
