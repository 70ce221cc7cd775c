// Recordsets: dynaset keysets fetched lazily, snapshots, table Seek, finds with
// typed criteria, clones and bookmarks, RecordCount, and changes through
// Edit/AddNew/Update/Delete with the engine's error numbers.

#include "db_fixture.h"

#include "db/criteria.h"
#include "db/recordset.h"
#include "db/statement.h"

#include <QCoreApplication>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

const char *kDebtors = R"SQL(
CREATE TABLE Debtors (
  CompanyCode TEXT(2) NOT NULL COLLATE NOCASE,
  BranchCode TEXT(3) NOT NULL COLLATE NOCASE,
  Code TEXT(20) NOT NULL COLLATE NOCASE CONSTRAINT len_Code CHECK (length([Code]) <= 20) CONSTRAINT nz_Code CHECK ([Code] <> ''),
  LedgName TEXT(40) COLLATE NOCASE CONSTRAINT len_LedgName CHECK (length([LedgName]) <= 40),
  Balance CURRENCY NOT NULL DEFAULT 0,
  OnHold BOOLEAN NOT NULL DEFAULT 0,
  PRIMARY KEY (CompanyCode, BranchCode, Code)
);
CREATE INDEX LedgNameIdx ON Debtors (CompanyCode, BranchCode, LedgName);
CREATE TABLE DrsTrans (ID INTEGER PRIMARY KEY, CompanyCode TEXT(2) COLLATE NOCASE, BranchCode TEXT(3) COLLATE NOCASE,
  Code TEXT(20) COLLATE NOCASE, Amount CURRENCY NOT NULL DEFAULT 0);
)SQL";

const char *kByCode = "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code";

class RecordsetTest : public DbTest {
protected:
    std::shared_ptr<Database> db;

    void SetUp() override
    {
        DbTest::SetUp();
        db = createDb();
        db->executeScript(QString::fromUtf8(kDebtors));
    }

    void addDebtor(Recordset &rs, const QString &company, const QString &branch, const QString &code,
                   const QString &name, double balance = 0)
    {
        rs.addNew();
        rs["CompanyCode"] = company;
        rs["BranchCode"] = branch;
        rs["Code"] = code;
        rs["LedgName"] = name;
        rs["Balance"] = Currency::fromDouble(balance);
        rs.update();
    }

    void addMany(int n)
    {
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                   "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, Balance) "
                                   "SELECT '00', '000', printf('C%06d', i), printf('Name %06d', i), i FROM k"),
                    {n});
    }

    static QStringList codes(Recordset &rs)
    {
        QStringList out;
        if (rs.totalCount() == 0) return out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value("Code").toText();
        return out;
    }
};

TEST_F(RecordsetTest, FindFirstOnThreeColumnsFindsCodesWithQuotesAndSqlCharacters)
{
    Recordset rs(*db, QString::fromUtf8(kByCode));
    const QStringList odd = {"AB'C\"]", "X';--", "; DROP TABLE x; --", "[Code]", "AB"};
    for (const QString &c : odd) addDebtor(rs, "00", "001", c, "Name of " + c);
    addDebtor(rs, "00", "000", "AB'C\"]", "Other branch");
    addDebtor(rs, "01", "001", "AB'C\"]", "Other company");

    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        Recordset r(*db, QString::fromUtf8(kByCode), type);
        for (const QString &c : odd) {
            SCOPED_TRACE(c.toStdString());
            ASSERT_TRUE(r.findFirst(eq("CompanyCode", "00") && eq("BranchCode", "001") && eq("Code", c)));
            EXPECT_FALSE(r.noMatch());
            EXPECT_EQ(r.value("Code").toText(), c); // stored and read back unchanged
            EXPECT_EQ(r.value("LedgName").toText(), "Name of " + c);
        }
        // Case is ignored as the engine did.
        ASSERT_TRUE(r.findFirst(eq("CompanyCode", "00") && eq("BranchCode", "001") && eq("Code", "ab'c\"]")));
        EXPECT_EQ(r.value("LedgName").toText(), QStringLiteral("Name of AB'C\"]"));
        const Bookmark here = r.bookmark();
        EXPECT_FALSE(r.findFirst(eq("CompanyCode", "00") && eq("BranchCode", "002") && eq("Code", "AB'C\"]")));
        EXPECT_TRUE(r.noMatch());
        EXPECT_EQ(r.bookmark(), here); // a failed find leaves the current row alone
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Debtors")).toLongLong(), 7);
}

TEST_F(RecordsetTest, FindsFollowTheRecordsetOrderInBothDirections)
{
    Recordset rs(*db, QStringLiteral("Debtors"));
    addDebtor(rs, "00", "000", "A1", "Zed");
    addDebtor(rs, "00", "000", "Z1", "Adam");
    addDebtor(rs, "00", "001", "N1", "Mary");
    addDebtor(rs, "00", "001", "N2", "Mary");
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        SCOPED_TRACE(int(type));
        Recordset r(*db, QStringLiteral("SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code"), type);
        // The pick list's code search: the first row in list order at or after "N".
        ASSERT_TRUE(r.findFirst(ge("Code", "n")));
        EXPECT_EQ(r.value("Code").toText(), QStringLiteral("Z1"));
        ASSERT_TRUE(r.findFirst(tupleGe({"CompanyCode", "BranchCode", "Code"}, {"00", "001", "N"})));
        EXPECT_EQ(r.value("Code").toText(), QStringLiteral("N1"));
        ASSERT_TRUE(r.findNext(eq("LedgName", "mary")));
        EXPECT_EQ(r.value("Code").toText(), QStringLiteral("N2"));
        EXPECT_FALSE(r.findNext(eq("LedgName", "mary")));
        EXPECT_EQ(r.value("Code").toText(), QStringLiteral("N2"));
        ASSERT_TRUE(r.findLast(le("Code", "N9")));
        EXPECT_EQ(r.value("Code").toText(), QStringLiteral("N2"));
        ASSERT_TRUE(r.findPrevious(le("Code", "N9")));
        EXPECT_EQ(r.value("Code").toText(), QStringLiteral("N1"));
        ASSERT_TRUE(r.findPrevious(le("Code", "N9")));
        EXPECT_EQ(r.value("Code").toText(), QStringLiteral("A1"));
        EXPECT_FALSE(r.findPrevious(le("Code", "N9")));
        EXPECT_TRUE(r.noMatch());
        EXPECT_EQ(errorNumberOf([&] { r.findFirst(eq("NoSuchField", 1)); }), 3265);
    }
    // The name order: a recordset in name order finds in name order.
    Recordset byName(*db, QStringLiteral("SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, LedgName"));
    ASSERT_TRUE(byName.findFirst(ge("LedgName", "B")));
    EXPECT_EQ(byName.value("LedgName").toText(), QStringLiteral("Zed"));
}

TEST_F(RecordsetTest, DynasetOverManyRowsOpensWithoutReadingThem)
{
    addMany(100000);
    Recordset rs(*db, QString::fromUtf8(kByCode));
    EXPECT_LE(rs.rowsFetched(), 0);
    EXPECT_EQ(rs.totalCount(), 100000);
    EXPECT_EQ(rs.recordCount(), 1); // the rows reached so far
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("C%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        rs.moveNext();
    }
    EXPECT_LE(rs.rowsFetched(), 200);
    EXPECT_EQ(rs.recordCount(), 51);
    rs.moveLast();
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("C100000"));
    EXPECT_EQ(rs.recordCount(), 100000);
    EXPECT_LE(rs.rowsFetched(), 400);
    // An indexed find reads only the row it lands on.
    ASSERT_TRUE(rs.findFirst(eq("CompanyCode", "00") && eq("BranchCode", "000") && eq("Code", "C054321")));
    EXPECT_EQ(rs.value("LedgName").toText(), QStringLiteral("Name 054321"));
    EXPECT_EQ(rs.absolutePosition(), 54320);
    // So does a type-ahead search at or after a key.
    ASSERT_TRUE(rs.findFirst(tupleGe({"CompanyCode", "BranchCode", "Code"}, {"00", "000", "C0777"})));
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("C077700"));
    EXPECT_LE(rs.rowsFetched(), 800);
    // Walking everything keeps only a bounded page cache, and sees every row once.
    std::int64_t n = 0;
    Currency sum;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++n;
        sum += rs.value("Balance").toCurrency();
    }
    EXPECT_EQ(n, 100000);
    EXPECT_EQ(sum, Currency(std::int64_t(100000) * 100001 / 2));
}

TEST_F(RecordsetTest, RecordCountFollowsJet)
{
    Recordset empty(*db, QStringLiteral("Debtors"));
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.absolutePosition(), -1);
    EXPECT_EQ(errorNumberOf([&] { empty.moveFirst(); }), 3021);
    addMany(10);
    Recordset rs(*db, QStringLiteral("Debtors"));
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.totalCount(), 10);
    rs.move(3);
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.absolutePosition(), 3);
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 10);
    rs.moveFirst();
    EXPECT_EQ(rs.recordCount(), 10); // stays complete
    // A copied snapshot (an aggregate) knows its count at once.
    Recordset agg(*db,
                  QStringLiteral("SELECT BranchCode, money_sum(Balance) AS Total FROM Debtors GROUP BY BranchCode"),
                  RecordsetType::Snapshot);
    EXPECT_EQ(agg.recordCount(), 1);
    EXPECT_EQ(agg.value("Total").toDouble(), 55.0);
}

TEST_F(RecordsetTest, NavigationEofBofAndMove)
{
    addMany(5);
    Recordset rs(*db, QString::fromUtf8(kByCode));
    EXPECT_FALSE(rs.bof());
    EXPECT_FALSE(rs.eof());
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(errorNumberOf([&] { rs.value("Code"); }), 3021);
    EXPECT_EQ(errorNumberOf([&] { rs.movePrevious(); }), 3021);
    rs.moveNext();
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("C000001"));
    rs.move(10);
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorNumberOf([&] { rs.moveNext(); }), 3021);
    rs.moveLast();
    rs.move(-2);
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("C000003"));
    rs.setAbsolutePosition(0);
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("C000001"));
    EXPECT_EQ(codes(rs).size(), 5);
}

// A row found far into a set takes its place from a count of the rows before
// it; the rows around it, the start, the end and the bookmarks agree with
// that place, also after a row before it is deleted and while another
// clerk's row added after open falls among the ordered ones.
TEST_F(RecordsetTest, PositionsFarIntoTheSetAgreeWithTheStartAndTheEnd)
{
    constexpr int n = 10000;
    addMany(n);
    db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                               "INSERT INTO DrsTrans (ID, CompanyCode, BranchCode, Code) "
                               "SELECT i, '00', '000', printf('C%06d', i) FROM k"),
                {n});
    const auto code = [](int i) { return QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')); };
    struct Case {
        const char *source;
        const char *table;
        bool descending;
    };
    const Case cases[] = {
            {kByCode, "Debtors", false},
            {"SELECT * FROM Debtors ORDER BY CompanyCode DESC, BranchCode DESC, Code DESC", "Debtors", true},
            {"DrsTrans", "DrsTrans", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.source);
        const QString table = QString::fromUtf8(k.table);
        QStringList order; // the codes in the recordset's order (the cases before changed the table)
        Statement all(*db, QStringLiteral("SELECT Code FROM %1 ORDER BY Code %2")
                                   .arg(table, QLatin1String(k.descending ? "DESC" : "ASC")));
        while (all.step()) order << all.value(0).toText();
        Recordset rs(*db, QString::fromUtf8(k.source));
        // Another clerk's row after open, its code among the others: left out.
        db->execute(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, Code) VALUES ('00', '000', ?)").arg(table),
                    {code(1500) + QString::number(&k - cases)});

        ASSERT_TRUE(rs.findFirst(eq("Code", code(2001))));
        const Bookmark far = rs.bookmark();
        std::int64_t at = order.indexOf(code(2001));
        EXPECT_EQ(rs.absolutePosition(), at);
        rs.movePrevious();
        EXPECT_EQ(rs.value("Code").toText(), order[at - 1]);
        EXPECT_EQ(rs.absolutePosition(), at - 1);
        rs.move(-5);
        EXPECT_EQ(rs.value("Code").toText(), order[at - 6]);
        EXPECT_EQ(rs.absolutePosition(), at - 6);
        rs.setAbsolutePosition(at + 400);
        EXPECT_EQ(rs.value("Code").toText(), order[at + 400]);
        EXPECT_EQ(rs.absolutePosition(), at + 400);
        // Rows found further on, far from the first and near it: each placed
        // (by counts, then by reading the keys once the counts cost more).
        for (const int i : {9001, 2901, 5001, 7001, 3501, 8001}) {
            ASSERT_TRUE(rs.findFirst(eq("Code", code(i))));
            EXPECT_EQ(rs.absolutePosition(), order.indexOf(code(i))) << i;
        }

        // A row near the start deleted through the recordset: the far row is a place earlier.
        rs.setAbsolutePosition(10);
        EXPECT_EQ(rs.value("Code").toText(), order[10]);
        rs.deleteRecord();
        order.removeAt(10);
        rs.setBookmark(far);
        at = order.indexOf(code(2001));
        EXPECT_EQ(rs.absolutePosition(), at);
        rs.setAbsolutePosition(at + 1);
        EXPECT_EQ(rs.value("Code").toText(), order[at + 1]);

        // Back to the start row by row from the far row, then to the end.
        rs.setBookmark(far);
        std::int64_t back = 0;
        for (rs.movePrevious(); !rs.bof(); rs.movePrevious()) {
            ++back;
            if (back % 250 == 0 || back == at) {
                EXPECT_EQ(rs.value("Code").toText(), order[at - back]);
            }
        }
        EXPECT_EQ(back, at);
        rs.setBookmark(far);
        rs.moveLast();
        EXPECT_EQ(rs.value("Code").toText(), order.back());
        EXPECT_EQ(rs.absolutePosition(), order.size() - 1);
        EXPECT_EQ(rs.recordCount(), order.size());
        EXPECT_EQ(rs.totalCount(), order.size());
        rs.setBookmark(far);
        EXPECT_EQ(rs.absolutePosition(), at);
        rs.moveFirst();
        EXPECT_EQ(rs.absolutePosition(), 0);
        EXPECT_EQ(rs.value("Code").toText(), order.front());
    }
}

// A walk in key order reads its rows chunk by chunk, each chunk from the key
// the last one ended on: groups of every size across companies and branches,
// duplicate and Null values in a key column, both directions of an order, all
// come out once each, in the order SQL gives.
TEST_F(RecordsetTest, WalksInKeyOrderSeeEveryRowOnceAcrossGroups)
{
    db->execute(QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 6000) "
            "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) "
            "SELECT printf('%02d', i % 3), printf('%03d', (i * 7) % 5), printf('C%06d', i), "
            "CASE WHEN i % 7 = 0 THEN NULL ELSE printf('N%03d', i % 50) END FROM k WHERE (i * 13) % 11 <> 0"));
    // Some groups small, one row, or absent.
    db->execute(QStringLiteral("DELETE FROM Debtors WHERE CompanyCode = '01' AND BranchCode = '002' AND rowid % 97 <> 0"));
    db->execute(QStringLiteral("DELETE FROM Debtors WHERE CompanyCode = '02' AND BranchCode = '004'"));
    QSet<QString> nulls; // the codes whose name is Null
    Statement null(*db, QStringLiteral("SELECT Code FROM Debtors WHERE LedgName IS NULL"));
    while (null.step()) nulls.insert(null.value(0).toText());
    struct Case {
        QString order; // the recordset's order; its rowid tie-break follows it
        QString index; // a table recordset's index ("" a dynaset on the order)
    };
    const Case cases[] = {
            {QStringLiteral("CompanyCode, BranchCode, Code"), {}},
            {QStringLiteral("CompanyCode DESC, BranchCode DESC, Code DESC"), {}},
            {QStringLiteral("CompanyCode, BranchCode, LedgName"), {}},
            {QStringLiteral("CompanyCode, BranchCode, LedgName"), QStringLiteral("LedgNameIdx")},
            {QStringLiteral("CompanyCode DESC, BranchCode DESC, LedgName DESC"), {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE((k.order + u' ' + k.index).toStdString());
        const bool desc = k.order.contains(QLatin1String("DESC"));
        QStringList expected;
        Statement all(*db, QStringLiteral("SELECT Code FROM Debtors ORDER BY %1, rowid %2")
                                   .arg(k.order, QLatin1String(desc ? "DESC" : "")));
        while (all.step()) expected << all.value(0).toText();
        const auto open = [&] {
            std::unique_ptr<Recordset> rs;
            if (k.index.isEmpty()) {
                rs = std::make_unique<Recordset>(*db, QStringLiteral("SELECT * FROM Debtors ORDER BY ") + k.order);
            } else {
                rs = std::make_unique<Recordset>(*db, QStringLiteral("Debtors"), RecordsetType::Table);
                rs->setIndex(k.index);
            }
            return rs;
        };
        std::unique_ptr<Recordset> rs = open();
        QStringList walked;
        for (; !rs->eof(); rs->moveNext()) walked << rs->value("Code").toText();
        EXPECT_EQ(walked.size(), expected.size());
        qsizetype same = 0;
        while (same < walked.size() && same < expected.size() && walked[same] == expected[same]) ++same;
        EXPECT_EQ(same, expected.size()) << "the walk parts from SQL's order at row " << same;

        // A row found far into a fresh recordset has its place in that order,
        // a row with a Null in the key and one without.
        qsizetype withNull = -1;
        for (qsizetype i = expected.size() / 2; i < expected.size() && withNull < 0; ++i)
            if (nulls.contains(expected[i])) withNull = i;
        ASSERT_GE(withNull, 0);
        for (const qsizetype at : {expected.size() * 3 / 4, withNull}) {
            std::unique_ptr<Recordset> far = open();
            ASSERT_TRUE(far->findFirst(eq("Code", expected[at])));
            EXPECT_EQ(far->absolutePosition(), at) << expected[at].toStdString();
            far->movePrevious();
            EXPECT_EQ(far->value("Code").toText(), expected[at - 1]);
        }
    }
}

// Nulls in the key columns of the order (Null sorts first, as SQLite orders
// it; last in a descending order): every bound the layer reads by keeps the
// rows whose key holds a Null. A walk both ways, a walk that meets a part read
// before (a find far in), a find of a row with a Null in each key position and
// its place, a find from such a row, a bookmark of one in a fresh recordset.
TEST_F(RecordsetTest, RowsWithANullInTheirKeyAreReachedByEveryReadAlongTheOrder)
{
    db->executeScript(QStringLiteral(
            "CREATE TABLE Nk (ID INTEGER PRIMARY KEY, A TEXT COLLATE NOCASE, B TEXT COLLATE NOCASE, C INTEGER, "
            "Code TEXT NOT NULL);"
            "CREATE INDEX NkABC ON Nk (A, B, C);"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 4000) "
            "INSERT INTO Nk (A, B, C, Code) SELECT "
            "CASE WHEN i % 13 = 0 THEN NULL WHEN i % 2 = 0 THEN printf('g%d', i / 400) ELSE printf('G%d', i / 400) END, "
            "CASE WHEN i % 10 = 0 THEN NULL ELSE printf('b%02d', (i * 7) % 3) END, "
            "CASE WHEN i % 7 = 0 THEN NULL ELSE (i * 3) % 4 END, printf('K%05d', i) FROM k;"));
    const char *orders[] = {"A, B, C", "A DESC, B DESC, C DESC"};
    for (const char *order : orders) {
        SCOPED_TRACE(order);
        const bool desc = QByteArray(order).contains("DESC");
        const QString source = QStringLiteral("SELECT * FROM Nk ORDER BY ") + QLatin1String(order);
        QStringList expected;
        std::vector<std::int64_t> rowids;
        QList<int> nullAt[3]; // the places of rows with a Null in A, B, C
        Statement all(*db, source + QLatin1String(desc ? ", ID DESC" : ", ID"));
        while (all.step()) {
            for (int k = 0; k < 3; ++k)
                if (all.value(1 + k).isNull()) nullAt[k] << int(expected.size());
            expected << all.value(4).toText();
            rowids.push_back(all.value(0).toLongLong());
        }
        QStringList reversed(expected.rbegin(), expected.rend());
        const auto walk = [](Recordset &rs, bool forward) {
            QStringList out;
            for (; !(forward ? rs.eof() : rs.bof()); forward ? rs.moveNext() : rs.movePrevious())
                out << rs.value("Code").toText();
            return out;
        };
        {
            Recordset rs(*db, source);
            EXPECT_EQ(walk(rs, true), expected);
            Recordset back(*db, source);
            back.moveLast();
            EXPECT_EQ(walk(back, false), reversed);
        }
        // Rows with a Null in each key position, the furthest in the set
        // with no other Null in its key, and one in the middle.
        std::vector<int> picks;
        for (int k = 0; k < 3; ++k) {
            ASSERT_FALSE(nullAt[k].isEmpty());
            for (int i = int(nullAt[k].size()) - 1; i >= 0; --i) {
                const int at = nullAt[k][i];
                if (int(std::count_if(nullAt, nullAt + 3, [&](const QList<int> &l) { return l.contains(at); })) == 1) {
                    picks.push_back(at);
                    break;
                }
            }
            picks.push_back(nullAt[k][nullAt[k].size() / 2]);
        }
        for (const int at : picks) {
            SCOPED_TRACE(expected[at].toStdString());
            const auto code = eq("Code", expected[at]);
            Recordset rs(*db, source);
            ASSERT_TRUE(rs.findFirst(code));
            EXPECT_EQ(rs.absolutePosition(), at);
            EXPECT_EQ(walk(rs, true), expected.mid(at));
            // From the start the walk meets the rows read from the find on.
            rs.moveFirst();
            EXPECT_EQ(walk(rs, true), expected);
            Recordset back(*db, source);
            ASSERT_TRUE(back.findLast(code));
            EXPECT_EQ(walk(back, false), reversed.mid(expected.size() - 1 - at));
            back.moveLast();
            EXPECT_EQ(walk(back, false), reversed);
            Recordset marked(*db, source);
            marked.setBookmark(rowids[size_t(at)]);
            EXPECT_EQ(marked.value("Code").toText(), expected[at]);
            EXPECT_EQ(marked.absolutePosition(), at);
        }
        // A find from a row with a Null in its key goes on to the next such row.
        for (int k = 0; k < 3; ++k) {
            const char *column[] = {"A", "B", "C"};
            QStringList forward, backward;
            Recordset rs(*db, source);
            for (bool on = rs.findFirst(isNull(column[k])); on; on = rs.findNext(isNull(column[k])))
                forward << rs.value("Code").toText();
            for (bool on = rs.findLast(isNull(column[k])); on; on = rs.findPrevious(isNull(column[k])))
                backward.prepend(rs.value("Code").toText());
            QStringList nulls;
            for (const int at : nullAt[k]) nulls << expected[at];
            EXPECT_EQ(forward, nulls) << column[k];
            EXPECT_EQ(backward, nulls) << column[k];
        }
    }
}

// Names that differ only in letter case are one group of the name order (the
// column's collation); two large groups here, so reads start and end inside
// them. A find far in reads a part first; the walk (from the top, and from the
// end) then reads up to it between two bounds of one group spelt apart, while
// another statement runs on the connection between its reads (so every read
// resumes from its bound): each row once, in SQL's order.
TEST_F(RecordsetTest, AWalkInNameOrderSeesEachRowOnceWhereNamesDifferOnlyInCase)
{
    db->executeScript(QStringLiteral(
            "CREATE TABLE Nm (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, Code TEXT NOT NULL);"
            "CREATE INDEX NmName ON Nm (Name);"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 5000) "
            "INSERT INTO Nm (Name, Code) SELECT "
            "CASE (i * 7) % 3 WHEN 0 THEN printf('smith%d', i % 2) WHEN 1 THEN printf('SMITH%d', i % 2) "
            "ELSE printf('Smith%d', i % 2) END, printf('K%05d', i) FROM k;"));
    const QString source = QStringLiteral("SELECT * FROM Nm ORDER BY Name");
    QStringList expected;
    Statement all(*db, source + QStringLiteral(", ID"));
    while (all.step()) expected << all.value(2).toText();
    ASSERT_EQ(expected.size(), 5000);

    Statement between(*db, QStringLiteral("SELECT count(*) FROM Nm WHERE Name = 'SMITH1'"));
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "from the top" : "from the end");
        QStringList want = expected;
        if (!forward) std::reverse(want.begin(), want.end());
        Recordset rs(*db, source);
        const qsizetype far = want.size() * 2 / 3;
        ASSERT_TRUE(forward ? rs.findFirst(eq("Code", want[far])) : rs.findLast(eq("Code", want[far])));
        EXPECT_EQ(rs.value("Code").toText(), want[far]);
        forward ? rs.moveFirst() : rs.moveLast();
        QStringList walked;
        for (; !(forward ? rs.eof() : rs.bof()); forward ? rs.moveNext() : rs.movePrevious()) {
            walked << rs.value("Code").toText();
            between.step();
            between.reset();
        }
        EXPECT_EQ(walked.size(), want.size());
        qsizetype same = 0;
        while (same < walked.size() && same < want.size() && walked[same] == want[same]) ++same;
        EXPECT_EQ(same, want.size()) << "the walk parts from SQL's order at row " << same;
    }
}

// A walk forward goes on with the read of its last chunk, left stepping
// between chunks. Whatever else runs on the connection meanwhile ends that
// read first: it never blocks a schema change, a rollback or a write, never
// hides another connection's commit from a check, never lingers once the
// event loop turns, and another walk, a clone's walk elsewhere or a read of
// keys alone never takes it over. With nothing run on the connection, a
// commit of another connection meanwhile is not seen by the read going on:
// its rows are those of the moment it began.
TEST_F(RecordsetTest, AWalkGoesOnWithItsReadWhileNothingElseRunsOnTheConnection)
{
    addMany(3000);
    QStringList expected;
    for (int i = 1; i <= 3000; ++i) expected << QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
    const auto readOpen = [&] { return sqlite3_txn_state(db->handle(), "main") == SQLITE_TXN_READ; };
    auto other = Database::open(db->path());
    std::int64_t versionAtOpen = 0;
    struct Case {
        const char *name;
        std::function<void(Recordset &)> meanwhile;
        const char *code = nullptr;  // a row whose name the walk shows as...
        const char *shows = nullptr; // ...this
    };
    std::unique_ptr<Recordset> second;
    QStringList secondWalked;
    const Case cases[] = {
            {"nothing", [](Recordset &) {}},
            {"a schema change", [&](Recordset &) { Statement(*db, QStringLiteral("DROP TABLE DrsTrans")).execute(); }},
            {"a rolled back change",
             [&](Recordset &) {
                 db->beginTrans();
                 db->execute(QStringLiteral("UPDATE Debtors SET LedgName = 'Gone' WHERE Code = 'C002500'"));
                 db->rollback();
             },
             "C002500", "Name 002500"},
            {"another connection's commit",
             [&](Recordset &) {
                 other->execute(QStringLiteral("UPDATE Debtors SET LedgName = 'Later' WHERE Code = 'C002600'"));
             },
             "C002600", "Name 002600"},
            {"another connection's commit, then a check",
             [&](Recordset &) {
                 other->execute(QStringLiteral("UPDATE Debtors SET LedgName = 'Seen' WHERE Code = 'C002700'"));
                 EXPECT_NE(db->dataVersion(), versionAtOpen) << "the commit was hidden";
             },
             "C002700", "Seen"},
            {"another connection's commit, then a write",
             [&](Recordset &) {
                 other->execute(QStringLiteral("UPDATE Debtors SET LedgName = 'Theirs' WHERE Code = 'C002800'"));
                 db->beginTrans();
                 db->execute(QStringLiteral("UPDATE Debtors SET LedgName = 'Ours' WHERE Code = 'C002900'"));
                 db->commitTrans();
             },
             "C002900", "Ours"},
            {"the event loop", [&](Recordset &) { QCoreApplication::processEvents(); }},
            {"a walk of the same source",
             [&](Recordset &) {
                 second = std::make_unique<Recordset>(*db, QString::fromUtf8(kByCode));
                 for (int i = 0; i < 700; ++i, second->moveNext()) secondWalked << second->value("Code").toText();
             }},
            {"a clone's walk from a row found further on",
             [&](Recordset &rs) {
                 second = rs.clone();
                 ASSERT_TRUE(second->findFirst(eq("Code", "C002001")));
                 for (int i = 0; i < 10; ++i, second->moveNext()) secondWalked << second->value("Code").toText();
             }},
            {"a read of keys alone", [&](Recordset &rs) { rs.setAbsolutePosition(1500); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        second.reset();
        secondWalked.clear();
        QStringList walked;
        QString shown; // k.code's name as the walk showed it
        {
            versionAtOpen = db->dataVersion();
            Recordset rs(*db, QString::fromUtf8(kByCode));
            const auto take = [&] {
                walked << rs.value("Code").toText();
                const QString name = rs.value("LedgName").toText();
                if (k.code && walked.back() == QLatin1String(k.code)) shown = name;
            };
            for (int i = 0; i < 250; ++i, rs.moveNext()) take();
            ASSERT_TRUE(readOpen()) << "the walk left no read stepping";
            k.meanwhile(rs);
            if (rs.absolutePosition() != 250) rs.setAbsolutePosition(250); // the case moved it: back
            for (; !rs.eof(); rs.moveNext()) {
                take();
                if (second && walked.size() % 300 == 0) // the two walks take turns
                    for (int i = 0; i < 300 && !second->eof(); ++i, second->moveNext())
                        secondWalked << second->value("Code").toText();
            }
            rs.moveLast();
            EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("C003000"));
        }
        EXPECT_EQ(walked, expected);
        if (k.code) {
            EXPECT_EQ(shown, QLatin1String(k.shows)) << k.code;
        }
        if (second) {
            for (; !second->eof(); second->moveNext()) secondWalked << second->value("Code").toText();
            // Every row once from where it began (a clone's walk began further on).
            EXPECT_EQ(secondWalked, expected.mid(expected.size() - secondWalked.size()));
            second.reset();
        }
        EXPECT_FALSE(readOpen()) << "a closed recordset left its read stepping";
    }
    // The rolled back change is not seen, and the walk read the row as it is.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LedgName FROM Debtors WHERE Code = 'C002500'")).toText(),
              QStringLiteral("Name 002500"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LedgName FROM Debtors WHERE Code = 'C002600'")).toText(),
              QStringLiteral("Later"));
    // A walk left standing ends its read when the event loop turns, or when
    // its recordset closes.
    for (const bool close : {false, true}) {
        auto rs = std::make_unique<Recordset>(*db, QString::fromUtf8(kByCode));
        for (int i = 0; i < 250; ++i, rs->moveNext()) (void)rs->value("Code");
        ASSERT_TRUE(readOpen());
        if (close)
            rs.reset();
        else
            QCoreApplication::processEvents();
        EXPECT_FALSE(readOpen()) << (close ? "closing" : "the event loop") << " left the read stepping";
    }
    // A walk left standing when its database closes: closing ends the read,
    // and the recordset closes after it without reaching the database.
    {
        auto rs = std::make_unique<Recordset>(*db, QString::fromUtf8(kByCode));
        for (int i = 0; i < 250; ++i, rs->moveNext()) (void)rs->value("Code");
        ASSERT_TRUE(readOpen());
        db.reset();
        rs.reset();
    }
}

// A walk from a row found goes on with its read when the read has gone on
// past the found row's key group into the next ones (the rows of each company
// and branch are read by a read of their own, one after the other).
TEST_F(RecordsetTest, AWalkFromAFoundRowGoesOnWithItsReadIntoTheNextKeyGroups)
{
    db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 2999) "
                               "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) "
                               "SELECT printf('%02d', i / 1500), printf('%03d', (i / 500) % 3), "
                               "printf('C%06d', i % 500), printf('Name %d', i) FROM k"));
    QStringList expected;
    for (int i = 0; i < 3000; ++i) expected << QStringLiteral("Name %1").arg(i);
    Recordset rs(*db, QString::fromUtf8(kByCode));
    ASSERT_TRUE(rs.findFirst(eq("CompanyCode", "00") && eq("BranchCode", "000") && eq("Code", "C000450")));
    QStringList walked;
    for (int i = 0; i < 120; ++i, rs.moveNext()) walked << rs.value("LedgName").toText();
    ASSERT_EQ(sqlite3_txn_state(db->handle(), "main"), SQLITE_TXN_READ) << "the walk left no read stepping";
    for (; !rs.eof(); rs.moveNext()) walked << rs.value("LedgName").toText();
    EXPECT_EQ(walked, expected.mid(450));
}

TEST_F(RecordsetTest, ClonesShareKeysetAndBookmarksWithTheirOwnCurrentRow)
{
    addMany(20);
    Recordset rs(*db, QString::fromUtf8(kByCode));
    rs.move(2);
    auto c = rs.clone();
    EXPECT_EQ(c->name(), rs.name());
    ASSERT_TRUE(c->findFirst(eq("Code", "C000015")));
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("C000003")); // the first recordset did not move
    rs.setBookmark(c->bookmark());
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("C000015"));
    // A row added through the clone is in the first recordset's keyset too, at the end.
    addDebtor(*c, "00", "000", "A-NEW", "Added");
    EXPECT_EQ(rs.totalCount(), 21);
    rs.setBookmark(c->lastModified());
    EXPECT_EQ(rs.value("LedgName").toText(), QStringLiteral("Added"));
    rs.moveLast();
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("A-NEW"));
    rs.requery(); // requery puts it in order
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("A-NEW"));
    EXPECT_EQ(errorNumberOf([&] { rs.setBookmark(987654); }), 3159);
    // Deleting through one follows in the other.
    ASSERT_TRUE(c->findFirst(eq("Code", "C000010")));
    rs.setBookmark(c->bookmark());
    c->deleteRecord();
    EXPECT_EQ(errorNumberOf([&] { rs.value("Code"); }), 3167);
    rs.moveNext();
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("C000011"));
    c->moveNext();
    EXPECT_EQ(c->value("Code").toText(), QStringLiteral("C000011"));
    EXPECT_EQ(rs.totalCount(), 20);
}

TEST_F(RecordsetTest, SeekOnANamedIndexOfATable)
{
    Recordset add(*db, QStringLiteral("Debtors"));
    addDebtor(add, "00", "000", "B1", "Brown");
    addDebtor(add, "00", "000", "A1", "adams");
    addDebtor(add, "00", "000", "C1", "Clark");
    addDebtor(add, "00", "001", "D1", "Adams");
    // Names left Null: first in the index's order, within their branch.
    db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'N1'), "
                               "('00', '001', 'N2')"));
    Recordset rs(*db, QStringLiteral("Debtors"), RecordsetType::Table);
    EXPECT_EQ(errorNumberOf([&] { rs.seek("=", {"00"}); }), 3019);
    EXPECT_EQ(errorNumberOf([&] { rs.setIndex("NoSuchIndex"); }), 3015);
    rs.setIndex("LedgNameIdx");
    EXPECT_EQ(rs.index(), QStringLiteral("LedgNameIdx"));
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("N1")); // first row of the new order
    struct SeekCase {
        const char *op;
        std::vector<Variant> key;
        const char *code;
    };
    const std::vector<SeekCase> cases = {
            {"=", {"00", "000", "BROWN"}, "B1"},  {">=", {"00", "000", "b"}, "B1"},
            {">", {"00", "000", "Brown"}, "C1"},  {"<", {"00", "000", "Brown"}, "A1"},
            {"<=", {"00", "000", "Brown"}, "B1"}, {"=", {"00", "001"}, "N2"},
            {">=", {"00", "000", "D"}, "N2"},     {"<", {"00", "000", "Adams"}, "N1"},
            {"<", {"00", "001", "Adams"}, "N2"},  {">=", {"00", "001", Variant::null()}, "N2"},
            {">", {"00", "000", Variant::null()}, "A1"},
    };
    for (const SeekCase &c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.key.back().toText().toStdString());
        EXPECT_TRUE(rs.seek(c.op, c.key));
        EXPECT_FALSE(rs.noMatch());
        EXPECT_EQ(rs.value("Code").toText(), QString::fromUtf8(c.code));
    }
    EXPECT_FALSE(rs.seek("=", {"00", "000", "Nobody"}));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_FALSE(rs.seek(">", {"00", "001", "Adams"}));
    rs.setIndex("PrimaryKey");
    ASSERT_TRUE(rs.seek(">=", {"00", "000", "B"}));
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("B1"));
    Recordset dyn(*db, QStringLiteral("Debtors"));
    EXPECT_EQ(errorNumberOf([&] { dyn.setIndex("PrimaryKey"); }), 3251);
}

// An index the layer cannot walk by its columns (here its collation is not the
// column's) is sought with one statement over the table: a key holding a Null
// is placed where the index's order puts it (first), and a backward seek over
// several columns finds the last row before the values, not the first.
TEST_F(RecordsetTest, SeekOnAnIndexWalkedInItsOwnOrderPlacesNullsAndGoesBackward)
{
    db->execute(QStringLiteral("CREATE TABLE Od (ID INTEGER PRIMARY KEY, A TEXT, B TEXT)"));
    db->execute(QStringLiteral("CREATE INDEX OdIdx ON Od (A COLLATE NOCASE, B)"));
    // In the index's order: 5 (Null, z), 1 (a, Null), 2 (a, x), 3 (b, Null), 4 (b, y).
    db->execute(QStringLiteral("INSERT INTO Od (ID, A, B) VALUES (1, 'a', NULL), (2, 'a', 'x'), (3, 'b', NULL), "
                               "(4, 'b', 'y'), (5, NULL, 'z')"));
    Recordset rs(*db, QStringLiteral("Od"), RecordsetType::Table);
    rs.setIndex("OdIdx");
    struct OrdinalSeek {
        const char *op;
        std::vector<Variant> key;
        int id; // 0: no match
    };
    const std::vector<OrdinalSeek> cases = {
            {">=", {"a", Variant::null()}, 1}, {"=", {"a", Variant::null()}, 1}, {">", {"a"}, 3},
            {"<", {"b", "y"}, 3},              {"<=", {"a", "x"}, 2},            {"<", {"a"}, 5},
            {">", {Variant::null()}, 1},       {"<=", {Variant::null()}, 5},     {"<", {Variant::null()}, 0},
            {">", {"b", "y"}, 0},
    };
    for (const OrdinalSeek &c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + QString::number(c.key.size()).toStdString() + " " +
                     c.key.back().toText().toStdString());
        EXPECT_EQ(rs.seek(c.op, c.key), c.id != 0);
        if (c.id != 0) {
            EXPECT_EQ(rs.value("ID").toLongLong(), c.id);
        }
    }
}

TEST_F(RecordsetTest, RowDeletedByAnotherConnectionRaises3167WhenReached)
{
    addMany(300);
    Recordset rs(*db, QString::fromUtf8(kByCode));
    EXPECT_EQ(rs.totalCount(), 300); // every key read
    auto other = Database::open(db->path());
    other->execute(QStringLiteral("DELETE FROM Debtors WHERE Code IN ('C000002', 'C000250')"));
    other->execute(QStringLiteral("UPDATE Debtors SET LedgName = 'Changed' WHERE Code = 'C000249'"));
    EXPECT_EQ(rs.totalCount(), 300);
    rs.setAbsolutePosition(249);
    EXPECT_EQ(errorNumberOf([&] { rs.value("Code"); }), 3167);
    EXPECT_EQ(errorNumberOf([&] { rs.edit(); }), 3167);
    rs.movePrevious();
    EXPECT_EQ(rs.value("LedgName").toText(), QStringLiteral("Changed")); // rows are read when reached
    // Changing a row that another clerk deleted meanwhile.
    rs.setAbsolutePosition(100);
    rs.edit();
    other->execute(QStringLiteral("DELETE FROM Debtors WHERE Code = 'C000101'"));
    rs["LedgName"] = QStringLiteral("Too late");
    EXPECT_EQ(errorNumberOf([&] { rs.update(); }), 3167);
    rs.cancelUpdate();
    rs.requery();
    EXPECT_EQ(rs.totalCount(), 297);
}

TEST_F(RecordsetTest, RowsOfOtherClerksBeforeTheirChunkIsReadAreSkippedOrLeftOut)
{
    addMany(3000);
    Recordset rs(*db, QString::fromUtf8(kByCode));
    ASSERT_FALSE(rs.eof()); // the first chunk of keys is read
    auto other = Database::open(db->path());
    // C000050's key is read, C002500's is not; a row added after open is not in the set.
    other->execute(QStringLiteral("DELETE FROM Debtors WHERE Code IN ('C000050', 'C002500')"));
    other->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'C001000A')"));
    QStringList deleted;
    std::int64_t rows = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++rows;
        if (errorNumberOf([&] { rs.value("Code"); }) == 3167) deleted << QString::number(rs.absolutePosition());
        else if (rs.value("Code").toText() == QStringLiteral("C001000A")) deleted << QStringLiteral("added row seen");
    }
    EXPECT_EQ(rows, 2999);
    EXPECT_EQ(deleted, QStringList{QStringLiteral("49")}); // C000050 raised 3167 where it was
    EXPECT_EQ(rs.totalCount(), 2999);
    rs.requery(); // the added row joins, the deleted ones are gone
    EXPECT_EQ(rs.totalCount(), 2999);
    ASSERT_TRUE(rs.findFirst(eq("Code", "C001000A")));
    EXPECT_EQ(rs.absolutePosition(), 999);
}

TEST_F(RecordsetTest, EditReadsTheRowAfreshAndUpdateKeepsAnotherClerksChange)
{
    addMany(300);
    Recordset rs(*db, QString::fromUtf8(kByCode));
    rs.setAbsolutePosition(150);
    EXPECT_EQ(rs.value("LedgName").toText(), QStringLiteral("Name 000151")); // cached now
    auto other = Database::open(db->path());

    // Another clerk's committed change before Edit: Edit sees it, Update keeps it.
    other->execute(QStringLiteral("UPDATE Debtors SET LedgName = 'Renamed', Balance = 7 WHERE Code = 'C000151'"));
    rs.edit();
    EXPECT_EQ(rs.value("LedgName").toText(), QStringLiteral("Renamed"));
    rs["OnHold"] = true;
    rs.update();
    Statement row(*db, QStringLiteral("SELECT LedgName, Balance, OnHold FROM Debtors WHERE Code = 'C000151'"));
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.value(0).toText(), QStringLiteral("Renamed"));
    EXPECT_EQ(row.value(1), Variant(Currency(7)));
    EXPECT_EQ(row.value(2).toLongLong(), -1);
    row.reset();
    EXPECT_EQ(rs.value("LedgName").toText(), QStringLiteral("Renamed")); // the cache follows

    // A change after Edit: Update writes nothing and raises 3197; the other change stays.
    rs.edit();
    other->execute(QStringLiteral("UPDATE Debtors SET Balance = money_add(Balance, 0.01) WHERE Code = 'C000151'"));
    rs["LedgName"] = QStringLiteral("Mine");
    rs["Balance"] = Currency(1);
    EXPECT_EQ(errorNumberOf([&] { rs.update(); }), 3197);
    EXPECT_EQ(rs.editMode(), EditMode::None);
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.value(0).toText(), QStringLiteral("Renamed"));
    EXPECT_EQ(row.value(1), Variant(Currency::fromRaw(70100)));
    row.reset();
    EXPECT_EQ(rs.value("Balance"), Variant(Currency::fromRaw(70100))); // reloaded
    // Editing again from the stored row saves.
    rs.edit();
    rs["LedgName"] = QStringLiteral("Mine");
    rs.update();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LedgName FROM Debtors WHERE Code = 'C000151'")).toText(),
              QStringLiteral("Mine"));
    EXPECT_EQ(db->transactionDepth(), 0);

    // The check compares the stored value exactly, not as Currency reads it.
    rs.edit();
    other->execute(QStringLiteral("UPDATE Debtors SET Balance = Balance + 1e-9 WHERE Code = 'C000151'"));
    EXPECT_EQ(errorNumberOf([&] { rs.update(); }), 3197); // nothing assigned, still refused

    // Inside a transaction the posting holds the write lock: no check, no 3197.
    {
        Transaction t(ws);
        rs.edit();
        rs["LedgName"] = QStringLiteral("In posting");
        rs.update();
        t.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LedgName FROM Debtors WHERE Code = 'C000151'")).toText(),
              QStringLiteral("In posting"));
}

TEST_F(RecordsetTest, EditAddNewUpdateDeleteAndTheirErrors)
{
    Recordset rs(*db, QString::fromUtf8(kByCode));
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(errorNumberOf([&] { rs.update(); }), 3020);
    EXPECT_EQ(errorNumberOf([&] { rs.cancelUpdate(); }), 3020);
    EXPECT_EQ(errorNumberOf([&] { rs.edit(); }), 3021);
    EXPECT_EQ(errorNumberOf([&] { rs.deleteRecord(); }), 3021);
    rs.addNew();
    EXPECT_EQ(rs.editMode(), EditMode::AddNew);
    EXPECT_EQ(rs.value("Balance"), Variant(Currency(0))); // defaults shown on AddNew
    rs["CompanyCode"] = "00";
    rs["BranchCode"] = "000";
    rs["Code"] = "K1";
    rs["OnHold"] = true;
    rs.update();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(rs.totalCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.value("OnHold").toLongLong(), -1);
    EXPECT_EQ(errorNumberOf([&] { rs["LedgName"] = "x"; }), 3020);

    // Checks before writing, then engine failures mapped.
    rs.edit();
    rs["LedgName"] = QString(41, u'x');
    EXPECT_EQ(errorNumberOf([&] { rs.update(); }), 3163);
    EXPECT_EQ(rs.editMode(), EditMode::InProgress); // a refused update keeps the edit
    rs["LedgName"] = "Kay";
    rs["Code"] = "";
    EXPECT_EQ(errorNumberOf([&] { rs.update(); }), 3315);
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("K1"));
    EXPECT_TRUE(rs.value("LedgName").isNull());
    rs.addNew();
    rs["CompanyCode"] = "00";
    rs["BranchCode"] = "000";
    rs["Code"] = "k1"; // the key ignores case
    EXPECT_EQ(errorNumberOf([&] { rs.update(); }), 3022);
    rs.cancelUpdate();
    EXPECT_EQ(rs.totalCount(), 1);

    rs.edit();
    rs["LedgName"] = "Kay";
    rs["Balance"] = Currency::fromDouble(12.3456);
    rs.update();
    EXPECT_EQ(rs.lastModified(), rs.bookmark());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LedgName FROM Debtors WHERE Code = 'K1'")).toText(),
              QStringLiteral("Kay"));
    EXPECT_EQ(rs.value("Balance"), Variant(Currency::fromDouble(12.3456)));

    // A move abandons an edit, as it always has.
    rs.edit();
    rs["LedgName"] = "Abandoned";
    rs.moveFirst();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(rs.value("LedgName").toText(), QStringLiteral("Kay"));

    rs.deleteRecord();
    EXPECT_EQ(errorNumberOf([&] { rs.value("Code"); }), 3167);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Debtors")).toLongLong(), 0);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST_F(RecordsetTest, EditLockHookSeesEditStartAndEnd)
{
    addMany(2);
    Recordset rs(*db, QStringLiteral("Debtors"));
    std::vector<std::pair<std::int64_t, bool>> calls;
    rs.setEditLockHook([&](const QString &table, std::int64_t rowid, bool lock) {
        EXPECT_EQ(table, QStringLiteral("Debtors"));
        calls.push_back({rowid, lock});
    });
    const Bookmark first = rs.bookmark();
    rs.edit();
    rs.cancelUpdate();
    rs.edit();
    rs["LedgName"] = "x";
    rs.update();
    rs.edit();
    rs.moveNext();
    using C = std::pair<std::int64_t, bool>;
    EXPECT_EQ(calls,
              (std::vector<C>{
                      {first, true}, {first, false}, {first, true}, {first, false}, {first, true}, {first, false}}));
}

TEST_F(RecordsetTest, FieldsByNameAndOrdinalWithTheirMetadata)
{
    addMany(1);
    Recordset rs(*db, QStringLiteral("Debtors"));
    EXPECT_EQ(rs.fieldCount(), 6);
    Field &code = rs.field("code");
    EXPECT_EQ(code.name(), QStringLiteral("Code"));
    EXPECT_EQ(code.type(), 10);
    EXPECT_EQ(code.size(), 20);
    EXPECT_TRUE(code.required());
    EXPECT_FALSE(code.allowZeroLength());
    EXPECT_EQ(rs.field(2).name(), QStringLiteral("Code"));
    EXPECT_EQ(rs[2].value(), Variant(QStringLiteral("C000001")));
    Field &balance = rs["BALANCE"];
    EXPECT_EQ(balance.type(), 5);
    EXPECT_EQ(balance.defaultValue(), Variant(Currency(0)));
    EXPECT_EQ(rs["OnHold"].type(), 1);
    EXPECT_TRUE(rs["LedgName"].allowZeroLength());
    EXPECT_FALSE(rs["LedgName"].required());
    EXPECT_EQ(errorNumberOf([&] { rs.field("Nope"); }), 3265);
    EXPECT_EQ(errorNumberOf([&] { rs.field(6); }), 3265);
    // Aliased columns of a single-table query keep the table's metadata under the alias.
    Recordset q(*db,
                QStringLiteral("SELECT Code AS DebtorCode, LedgName FROM Debtors WHERE Balance >= ? ORDER BY Code"),
                RecordsetType::Dynaset, {Currency(1)});
    EXPECT_TRUE(q.updatable());
    EXPECT_EQ(q["debtorcode"].size(), 20);
    ASSERT_TRUE(q.findFirst(eq("DebtorCode", "C000001"))); // answered by the predicate
    EXPECT_EQ(q.value("LedgName").toText(), QStringLiteral("Name 000001"));
}

TEST_F(RecordsetTest, NameKindsAndReadOnlySnapshots)
{
    addMany(3);
    db->execute(QStringLiteral(
            "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount) VALUES ('00','000','C000002', 5)"));
    const QString sql = QStringLiteral("SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code;");
    Recordset rs(*db, sql);
    EXPECT_EQ(rs.name(), sql); // the source exactly as opened
    EXPECT_EQ(rs.type(), RecordsetType::Dynaset);
    Recordset byName(*db, QStringLiteral("[Debtors]"));
    EXPECT_EQ(byName.name(), QStringLiteral("[Debtors]"));
    // Without an ORDER BY of its own a recordset takes the primary key order.
    db->execute(QStringLiteral("UPDATE Debtors SET Code = 'A0' WHERE Code = 'C000003'"));
    Recordset unordered(*db, QStringLiteral("SELECT Code, LedgName FROM Debtors WHERE Balance > ?"),
                        RecordsetType::Dynaset, {0});
    EXPECT_EQ(codes(unordered), (QStringList{"A0", "C000001", "C000002"}));
    ASSERT_TRUE(unordered.findFirst(ge("Code", "B")));
    EXPECT_EQ(unordered.value("Code").toText(), QStringLiteral("C000001"));
    db->execute(QStringLiteral("UPDATE Debtors SET Code = 'C000003' WHERE Code = 'A0'"));

    // A join is a copied, read-only snapshot even when a dynaset is asked for.
    Recordset join(*db, QStringLiteral("SELECT d.Code, d.LedgName, t.Amount FROM Debtors d JOIN DrsTrans t ON t.Code = "
                                       "d.Code ORDER BY d.Code"));
    EXPECT_EQ(join.type(), RecordsetType::Snapshot);
    EXPECT_FALSE(join.updatable());
    EXPECT_EQ(join.value("Amount"), Variant(Currency(5)));
    EXPECT_EQ(errorNumberOf([&] { join.edit(); }), 3027);
    EXPECT_EQ(errorNumberOf([&] { join.addNew(); }), 3027);
    ASSERT_TRUE(join.findFirst(eq("Code", "c000002")));
    EXPECT_EQ(errorNumberOf([&] { join.findFirst(eq("Nope", 1)); }), 3265);

    // A snapshot over one table is read-only and pages by rowid.
    Recordset snap(*db, QStringLiteral("Debtors"), RecordsetType::Snapshot);
    EXPECT_FALSE(snap.updatable());
    EXPECT_EQ(errorNumberOf([&] { snap.deleteRecord(); }), 3027);
    ASSERT_TRUE(snap.findLast(isBlank("LedgName") || ge("Balance", 2)));
    EXPECT_EQ(snap.value("Code").toText(), QStringLiteral("C000003"));

    // A view opened by name is a copy; requery copies it again.
    db->executeScript(
            QStringLiteral("CREATE VIEW Rich AS SELECT Code, Balance FROM Debtors WHERE Balance >= 2 ORDER BY Code;"));
    Recordset view(*db, QStringLiteral("Rich"));
    EXPECT_EQ(view.name(), QStringLiteral("Rich"));
    EXPECT_EQ(view.type(), RecordsetType::Snapshot);
    EXPECT_EQ(view.totalCount(), 2);
    db->execute(QStringLiteral("UPDATE Debtors SET Balance = 9 WHERE Code = 'C000001'"));
    EXPECT_EQ(view.totalCount(), 2);
    view.requery();
    EXPECT_EQ(view.totalCount(), 3);

    EXPECT_EQ(errorNumberOf([&] { Recordset missing(*db, QStringLiteral("NoSuchTable")); }), 3078);
    EXPECT_EQ(errorNumberOf([&] { Recordset missing(*db, QStringLiteral("SELECT * FROM NoSuchTable")); }), 3078);
    rs.close();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(errorNumberOf([&] { rs.moveFirst(); }), 3420);
}

} // namespace

TEST_F(RecordsetTest, AssigningOneFieldToAnotherCopiesTheValue)
{
    Recordset rs(*db, QString::fromUtf8(kByCode));
    addDebtor(rs, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("A1"), QStringLiteral("Alpha"));
    rs.moveFirst();
    rs.edit();
    rs["LedgName"] = rs["Code"];
    rs.update();
    rs.requery();
    rs.moveFirst();
    EXPECT_EQ(rs.value("LedgName").toText(), QStringLiteral("A1"));
    EXPECT_EQ(rs.value("Code").toText(), QStringLiteral("A1"));
}
