// The recordset's row cache and write path: fields copied into a page only when
// first read, every stored form read exactly as Statement reads it, text bound
// through reused buffers, and fields found by name in any of the accepted forms.

#include "db_fixture.h"

#include "db/recordset.h"

namespace {

class RecordsetCacheTest : public DbTest {
protected:
    std::shared_ptr<Database> db;

    void SetUp() override
    {
        DbTest::SetUp();
        db = createDb();
    }

    void addCustomers(int n)
    {
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                   "INSERT INTO Customers (CompanyCode, Code, Name, Balance, Active, Opened, Visits) "
                                   "SELECT '00', printf('C%05d', i), printf('Name %05d', i), i * 1.25, i % 2, "
                                   "printf('2024-01-%02d', 1 + i % 28), i FROM k"),
                    {n});
    }
};

TEST_F(RecordsetCacheTest, FieldsFirstReadOnRowsAlreadyCachedAreReadCorrectly)
{
    addCustomers(450);
    Recordset rs(*db, QStringLiteral("SELECT * FROM Customers ORDER BY CompanyCode, Code"));
    // Walk every row reading one field, so the pages are cached holding that field only.
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        EXPECT_EQ(rs["Code"].value().toText(), QStringLiteral("C%1").arg(++n, 5, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(n, 450);
    const std::int64_t fetched = rs.rowsFetched();
    // Other fields of rows whose pages are cached, in both directions and through a clone.
    for (const int p : {449, 0, 120, 299}) {
        rs.setAbsolutePosition(p);
        const int i = p + 1;
        EXPECT_EQ(rs["Name"].value().toText(), QStringLiteral("Name %1").arg(i, 5, 10, QLatin1Char('0'))) << p;
        EXPECT_EQ(rs["Balance"].value(), Variant(Currency::fromDouble(i * 1.25))) << p;
        EXPECT_EQ(rs["Active"].value().toBool(), i % 2 == 1) << p;
        EXPECT_EQ(rs["Opened"].value(), Variant(vb::Date(2024, 1, 1 + i % 28))) << p;
        EXPECT_EQ(rs["Visits"].value(), Variant(i)) << p;
        EXPECT_EQ(rs["Code"].value().toText(), QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'))) << p;
    }
    EXPECT_GT(rs.rowsFetched(), fetched); // pages were read again for the new fields

    // Edit copies the whole row, including fields never read; Update writes only the assigned one.
    auto clone = rs.clone();
    clone->setAbsolutePosition(10);
    clone->edit();
    EXPECT_EQ(clone->field("Town").value().toText(), QStringLiteral("Nowhere"));
    EXPECT_EQ(clone->field("Discount").value(), Variant(0.0));
    clone->field("Name") = QStringLiteral("Renamed");
    clone->update();
    Statement check(*db, QStringLiteral("SELECT Name, Balance, Visits FROM Customers WHERE Code = 'C00011'"));
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.value(0).toText(), QStringLiteral("Renamed"));
    EXPECT_EQ(check.value(1), Variant(Currency::fromDouble(11 * 1.25)));
    EXPECT_EQ(check.value(2), Variant(11));
    rs.setAbsolutePosition(10);
    EXPECT_EQ(rs["Name"].value().toText(), QStringLiteral("Renamed"));
}

TEST_F(RecordsetCacheTest, EveryStoredFormReadsAsStatementReadsIt)
{
    // Values of other storage classes than a column's declared type, as other
    // programs or older versions may have left them.
    db->executeScript(QStringLiteral(R"SQL(
CREATE TABLE Odd (K INTEGER PRIMARY KEY, T TEXT(20), N LONG, C CURRENCY, B BOOLEAN, D DATETIME, F DOUBLE, M LONGTEXT);
INSERT INTO Odd VALUES (1, 'plain', 7, 12.34567, 1, '2024-02-29', 2.5, 'memo');
INSERT INTO Odd VALUES (2, 42, 'abc', 5, 0, '2024-02-29 13:45:10', 3, x'414243');
INSERT INTO Odd VALUES (3, 1.5, 2.75, '99.125', 'true', 45000.5, '7.5', 12);
INSERT INTO Odd VALUES (4, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO Odd VALUES (5, '', -3, -0.00005, 'False', 'not a date', -1, '');
INSERT INTO Odd VALUES (6, 'Ünïcødé €', 9007199254740993, 12, 2, 0, 1e300, 'x');
)SQL"));
    Recordset rs(*db, QStringLiteral("SELECT * FROM Odd ORDER BY K"));
    Statement st(*db, QStringLiteral("SELECT * FROM Odd ORDER BY K"));
    int rows = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ASSERT_TRUE(st.step());
        ++rows;
        for (int c = 0; c < st.columnCount(); ++c) {
            const Variant expected = st.value(c);
            const Variant got = rs.field(c).value();
            EXPECT_EQ(got.type(), expected.type()) << "row " << rows << " column " << c;
            EXPECT_EQ(got, expected) << "row " << rows << " column " << c;
        }
    }
    EXPECT_EQ(rows, 6);
    // A copied snapshot reads them the same way.
    Recordset copy(*db, QStringLiteral("SELECT DISTINCT * FROM Odd ORDER BY K"));
    Statement again(*db, QStringLiteral("SELECT * FROM Odd ORDER BY K"));
    for (; !copy.eof(); copy.moveNext()) {
        ASSERT_TRUE(again.step());
        for (int c = 0; c < again.columnCount(); ++c) EXPECT_EQ(copy.field(c).value(), again.value(c)) << c;
    }
}

TEST_F(RecordsetCacheTest, TextIsWrittenAndReadUnchanged)
{
    const QString loneSurrogate = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    const std::vector<QString> texts = {
            QString(), // empty: stored as '' (not Null)
            QStringLiteral("plain"),
            QStringLiteral("quote ' double \" ] ; --"),
            QStringLiteral("Ünïcødé € 中文"),
            QStringLiteral("emoji \U0001F600 end"),
            QString(29, QChar(u'\u00E9')), // a full-length field of two-byte characters
            QStringLiteral("a\nb\tc"),
    };
    Recordset rs(*db, QStringLiteral("Customers"));
    for (size_t i = 0; i < texts.size(); ++i) {
        rs.addNew();
        rs["CompanyCode"] = QStringLiteral("00");
        rs["Code"] = QStringLiteral("T%1").arg(i);
        rs["Name"] = texts[i];
        rs.update();
    }
    // Each row as stored, read back both ways.
    Statement st(*db, QStringLiteral("SELECT Name, typeof(Name) FROM Customers WHERE Code = ?"));
    for (size_t i = 0; i < texts.size(); ++i) {
        st.bind(1, QStringLiteral("T%1").arg(i));
        ASSERT_TRUE(st.step()) << i;
        EXPECT_EQ(st.readText(1), QStringLiteral("text")) << i;
        EXPECT_EQ(st.value(0).toText(), texts[i]) << i;
        st.reset();
    }
    Recordset back(*db, QStringLiteral("SELECT Name FROM Customers ORDER BY Code"));
    for (size_t i = 0; i < texts.size(); ++i, back.moveNext()) EXPECT_EQ(back["Name"].value().toText(), texts[i]) << i;

    // A lone surrogate is written as QString::toUtf8() writes it.
    db->execute(QStringLiteral("INSERT INTO Customers (CompanyCode, Code, Name) VALUES ('00', 'L', ?)"),
                {loneSurrogate});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Name FROM Customers WHERE Code = 'L'")).toText(),
              QString::fromUtf8(loneSurrogate.toUtf8()));
}

TEST_F(RecordsetCacheTest, BoundTextSurvivesResetAndMove)
{
    Statement insert(*db, QStringLiteral("INSERT INTO Customers (CompanyCode, Code, Name) VALUES (?, ?, ?)"));
    insert.bind(1, QStringLiteral("00"));
    insert.bind(2, QStringLiteral("M1"));
    insert.bind(3, QStringLiteral("A longer name fills its buffer"));
    insert.execute();
    // Rebinding a shorter text reuses the parameter's buffer; the others keep theirs.
    insert.bind(2, QStringLiteral("M2"));
    insert.bind(3, QStringLiteral("Short"));
    Statement moved(std::move(insert));
    moved.execute();
    moved.bind(2, QStringLiteral("M3"));
    moved.execute(); // the name bound before the move is used again
    Statement names(*db, QStringLiteral("SELECT Code, Name, CompanyCode FROM Customers ORDER BY Code"));
    QStringList got;
    while (names.step()) got << names.readText(0) + u'=' + names.readText(1) + u'/' + names.readText(2);
    EXPECT_EQ(got, QStringList({QStringLiteral("M1=A longer name fills its buffer/00"), QStringLiteral("M2=Short/00"),
                                QStringLiteral("M3=Short/00")}));
}

TEST_F(RecordsetCacheTest, FieldsAreFoundByNameInEveryAcceptedForm)
{
    db->executeScript(QStringLiteral(
            "CREATE TABLE Naming (ID INTEGER PRIMARY KEY, [Ärger] TEXT(5), [Kelvin] LONG, [LedgName] TEXT(9));"
            "INSERT INTO Naming VALUES (1, 'x', 2, 'n');"));
    Recordset rs(*db, QStringLiteral("Naming"));
    struct Case {
        const char *utf8;
        int index;
    };
    const Case cases[] = {{"ledgname", 3}, {"LEDGNAME", 3},    {"LedgName", 3}, {"ärger", 1}, {"ÄRGER", 1},
                          {"kelvin", 2},   {"\u212Aelvin", 2}, {"id", 0},       {"Ledg", -1}, {"LedgNameX", -1},
                          {"", -1}};
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.utf8);
        EXPECT_EQ(rs.fieldIndex(name), c.index) << c.utf8;
        EXPECT_EQ(rs.fieldIndex(c.utf8), c.index) << c.utf8;
        if (c.index >= 0) {
            EXPECT_EQ(&rs[name], &rs.field(c.index)) << c.utf8;
            EXPECT_EQ(&rs[c.utf8], &rs.field(c.index)) << c.utf8;
        } else {
            EXPECT_EQ(errorNumberOf([&] { rs[name]; }), 3265) << c.utf8;
            EXPECT_EQ(errorNumberOf([&] { rs.value(c.utf8); }), 3265) << c.utf8;
        }
    }
    EXPECT_EQ(rs.fieldIndex(QLatin1String("LEDGNAME")), 3);
    EXPECT_EQ(rs.fieldIndex(QLatin1String("\xC4rger")), 1); // Latin-1 "Ärger"
    EXPECT_EQ(rs.value(QLatin1String("ledgname")).toText(), QStringLiteral("n"));
    EXPECT_EQ(errorNumberOf([&] { rs.field(QLatin1String("none")); }), 3265);
    // A clone finds the same fields.
    auto clone = rs.clone();
    clone->moveFirst();
    EXPECT_EQ(clone->value("KELVIN"), Variant(2));
}

} // namespace

TEST_F(RecordsetCacheTest, FoundRowsReadEveryFieldAndTheirBookmarksGoBackToThem)
{
    addCustomers(450);
    Recordset rs(*db, QStringLiteral("SELECT * FROM Customers ORDER BY CompanyCode, Code"));
    EXPECT_EQ(rs["Code"].value().toText(), QStringLiteral("C00001")); // only Code is copied so far
    auto probe = rs.clone();
    ASSERT_TRUE(probe->findFirst(ge("Code", Variant(QStringLiteral("C00300")))));
    // Fields never read before come from the found row, not a neighbour.
    EXPECT_EQ(probe->field("Name").value().toText(), QStringLiteral("Name 00300"));
    EXPECT_EQ(probe->field("Visits").value(), Variant(300));
    EXPECT_EQ(probe->field("Code").value().toText(), QStringLiteral("C00300"));

    // A search's result made current in the list, after another clone moved.
    ASSERT_TRUE(probe->findFirst(eq("Code", Variant(QStringLiteral("C00123")))));
    const Bookmark found = probe->bookmark();
    auto other = rs.clone();
    ASSERT_TRUE(other->findFirst(eq("Code", Variant(QStringLiteral("C00400")))));
    rs.setBookmark(found);
    EXPECT_EQ(rs["Code"].value().toText(), QStringLiteral("C00123"));
    EXPECT_EQ(rs["Town"].value().toText(), QStringLiteral("Nowhere"));
    EXPECT_EQ(rs.absolutePosition(), 122);
    EXPECT_EQ(other->field("Code").value().toText(), QStringLiteral("C00400"));

    // The found row deleted through a clone: its bookmark is no longer in the set.
    ASSERT_TRUE(probe->findFirst(eq("Code", Variant(QStringLiteral("C00200")))));
    const Bookmark gone = probe->bookmark();
    probe->deleteRecord();
    try {
        rs.setBookmark(gone);
        ADD_FAILURE() << "the bookmark of a deleted row was accepted";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3159);
    }
    rs.setBookmark(found);
    EXPECT_EQ(rs["Code"].value().toText(), QStringLiteral("C00123"));
}

// A source opened again (a grid reloaded for the next record) starts copying
// the columns the last recordset of that source read, in one read of its rows,
// and still reads every value as it stands now, whatever its order.
TEST_F(RecordsetCacheTest, ReopenedSourceReadsItsRowsOnceWithCurrentValues)
{
    addCustomers(5);
    struct Case {
        const char *source;
        const char *order;
    };
    const Case cases[] = {
            {"SELECT * FROM Customers WHERE CompanyCode = ? ORDER BY Visits DESC", "keyset read whole at open"},
            {"SELECT * FROM Customers WHERE CompanyCode = ? ORDER BY CompanyCode, Code", "keyset read in chunks"},
    };
    auto readAll = [](Recordset &rs) {
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c) cells << rs.field(c).value().toText();
            rows << cells.join(u'|');
        }
        return rows;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        const QString source = QString::fromUtf8(c.source);
        Recordset first(*db, source, RecordsetType::Dynaset, {QStringLiteral("00")});
        const QStringList before = readAll(first);
        ASSERT_EQ(before.size(), 5);

        db->execute(QStringLiteral("UPDATE Customers SET Name = 'Changed ' || Code, Visits = 10 - Visits"));
        Recordset again(*db, source, RecordsetType::Dynaset, {QStringLiteral("00")});
        const QStringList after = readAll(again);
        EXPECT_EQ(again.rowsFetched(), 5); // each row once, every field with it
        ASSERT_EQ(after.size(), 5);
        Statement expected(*db, source);
        expected.bindAll({QStringLiteral("00")});
        for (const QString &row : after) {
            ASSERT_TRUE(expected.step());
            EXPECT_TRUE(row.contains(QStringLiteral("Changed ") + expected.value(1).toText())) << row.toStdString();
        }
        EXPECT_NE(before, after);
        db->execute(QStringLiteral("UPDATE Customers SET Name = substr(Name, 9), Visits = 10 - Visits"));
    }
}

// A keyset that outgrew a page is read alone again; the rows past the first
// page are read as they are reached.
TEST_F(RecordsetCacheTest, ReopenedSourceThatGrewReadsEveryRow)
{
    addCustomers(3);
    const QString source = QStringLiteral("SELECT Code, Name FROM Customers ORDER BY Visits DESC");
    {
        Recordset small(*db, source);
        for (; !small.eof(); small.moveNext()) small.field(1).value();
    }
    db->execute(QStringLiteral("DELETE FROM Customers"));
    addCustomers(250);
    for (int pass = 0; pass < 2; ++pass) {
        Recordset rs(*db, source);
        int n = 250;
        for (; !rs.eof(); rs.moveNext(), --n) {
            EXPECT_EQ(rs.field(0).value().toText(), QStringLiteral("C%1").arg(n, 5, 10, QLatin1Char('0')));
            EXPECT_EQ(rs.field(1).value().toText(), QStringLiteral("Name %1").arg(n, 5, 10, QLatin1Char('0')));
        }
        EXPECT_EQ(n, 0) << pass;
    }
}

// The plan of a source follows the schema: this connection's changes, those
// inside its open transaction and undone with it, and another connection's.
TEST_F(RecordsetCacheTest, ReopenedSourceFollowsSchemaChanges)
{
    const QString source = QStringLiteral("SELECT * FROM Accounts ORDER BY Balance");
    auto fieldsNow = [&] { return Recordset(*db, source).fieldCount(); };
    EXPECT_EQ(fieldsNow(), 2);
    db->execute(QStringLiteral("ALTER TABLE Accounts ADD COLUMN Memo TEXT(5)"));
    EXPECT_EQ(fieldsNow(), 3);

    db->beginTrans();
    db->execute(QStringLiteral("ALTER TABLE Accounts ADD COLUMN Extra LONG"));
    EXPECT_EQ(fieldsNow(), 4);
    db->rollback();
    EXPECT_EQ(fieldsNow(), 3);

    Workspace otherClerk;
    auto other = otherClerk.openDatabase(tempPath(QStringLiteral("company.db")));
    other->execute(QStringLiteral("ALTER TABLE Accounts ADD COLUMN Later LONG"));
    other->close();
    Recordset rs(*db, QStringLiteral("Accounts"));
    EXPECT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(fieldsNow(), 4);
}
