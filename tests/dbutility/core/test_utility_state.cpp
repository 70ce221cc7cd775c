// The utility's open database and the small rules around it: the path a
// command line names, names that name one file, the log's quoted records.

#include "core/DatabaseTables.h"
#include "core/UtilityLog.h"
#include "core/UtilityState.h"

#include "db/database.h"
#include "errors/error_log.h"
#include "tav_test.h"

#include "base/tav_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using UtilityStateTest = TavTest;

TEST(UtilityCommandLine, ThePathItNames)
{
    const struct {
        const char *line;
        const char *path;
    } cases[] = {
            {"", ""},
            {"   ", ""},
            {"/data/Tav.MDB", "/data/Tav.MDB"},
            {"/data/My Books/Tav.MDB", "/data/My Books/Tav.MDB"},
            {"\"/data/My Books/Tav.MDB\"", "/data/My Books/Tav.MDB"},
            {"  \"/data/Tav.MDB\"  ", "/data/Tav.MDB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(databasePathFromCommandLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.path)) << c.line;
}

TEST(UtilityNames, OnlyANameWithoutWildcardsNamesOneFile)
{
    EXPECT_TRUE(namesOneFile(QStringLiteral("/data/New.MDB")));
    for (const char *name : {"", "  ", "*.MDB", "/data/*.MDB", "/data/Tav?.MDB"})
        EXPECT_FALSE(namesOneFile(QString::fromUtf8(name))) << name;
    for (const char *name : {"/data/dbf/STOCK.DBF", "/data/dbf/stock.dbf", "/data/dbf/Stock.Dbf"})
        EXPECT_TRUE(isDBaseTablePath(QString::fromUtf8(name))) << name;
    for (const char *name : {"/data/Tav.MDB", "/data/dbf", "/data/STOCK.DBF.bak"})
        EXPECT_FALSE(isDBaseTablePath(QString::fromUtf8(name))) << name;
}

TEST(UtilityLogRecords, TextsQuotedNumbersBare)
{
    EXPECT_EQ(utilityLogRecord({QStringLiteral("Problem Index -----> "), 3284}),
              QStringLiteral("\"Problem Index -----> \",3284"));
    EXPECT_EQ(utilityLogRecord({QStringLiteral("say \"hi\"")}), QStringLiteral("\"say \"\"hi\"\"\""));
}

TEST_F(UtilityStateTest, TheLogIsAppendedToByEveryRun)
{
    for (int run = 0; run < 2; ++run) {
        openUtilityLog();
        utilityLog({QStringLiteral("run"), run});
        ErrorLog::close();
    }
    QFile f(utilityLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("\"run\",0\n\"run\",1\n"));
}

// Create makes an empty database file (no table of its own: the structure
// comes from Create Table, a copied structure or an equalisation) and opens it;
// its file holds a database header at once. An existing file is refused
// by name and left as it was; an open replaces the database before.
TEST_F(UtilityStateTest, CreateMakesAnEmptyDatabaseRefusesAnExistingFileAndOpenReplacesTheDatabase)
{
    const QString path = tempPath(QStringLiteral("New.MDB"));
    createUtilityDatabase(path);
    ASSERT_TRUE(UtilityDB().isOpen());
    EXPECT_EQ(UtilityDB().path, path);
    EXPECT_EQ(listedTableNames(*UtilityDB().db), QStringList());
    EXPECT_FALSE(UtilityDB().db->tableExists(QStringLiteral("Debtors")));
    EXPECT_GT(QFileInfo(path).size(), 0); // a database header, not a file of nothing
    try {
        createUtilityDatabase(path);
        ADD_FAILURE() << "an existing file was not refused";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 58);
        EXPECT_EQ(e.description(), path + QStringLiteral(" already exists."));
    }
    EXPECT_TRUE(UtilityDB().isOpen());

    const QString other = tempPath(QStringLiteral("Other.MDB"));
    Database::open(other, OpenOptions{false, false, true})
            ->execute(QStringLiteral("CREATE TABLE T (ID INTEGER, Id2 TEXT)"));
    auto before = UtilityDB().db;
    openUtilityDatabase(other);
    EXPECT_FALSE(before->isOpen());
    EXPECT_EQ(UtilityDB().path, other);
    EXPECT_TRUE(hasTableField(*UtilityDB().db, QStringLiteral("ID"), QStringLiteral("T")));
    EXPECT_FALSE(hasTableField(*UtilityDB().db, QStringLiteral("id2"), QStringLiteral("T")));
    closeUtilityDatabase();
    EXPECT_FALSE(UtilityDB().isOpen());
}

// The field test takes the table's name whole, as the table list shows it: a
// dot or a blank in the name is part of it (no schema is named that way), and
// only a field spelt exactly so counts.
TEST_F(UtilityStateTest, TheFieldTestTakesTheTableNameWhole)
{
    const QString path = tempPath(QStringLiteral("Names.MDB"));
    auto db = Database::open(path, OpenOptions{false, false, true});
    db->execute(QStringLiteral("CREATE TABLE [Work.Table] (ID INTEGER, Code TEXT)"));
    db->execute(QStringLiteral("CREATE TABLE [Odd Name] (Id INTEGER)"));
    const struct {
        const char *table;
        const char *field;
        bool has;
    } cases[] = {
            {"Work.Table", "ID", true}, {"Work.Table", "Code", true}, {"Work.Table", "Id", false},
            {"Odd Name", "Id", true},   {"Odd Name", "ID", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hasTableField(*db, QString::fromUtf8(c.field), QString::fromUtf8(c.table)), c.has)
                << c.table << " " << c.field;
    // The table view of the dotted table is ordered by its ID.
    EXPECT_EQ(tableViewSource(*db, QStringLiteral("Work.Table")),
              QStringLiteral("SELECT * FROM [Work.Table] ORDER BY ID"));
}

// A dBase table's path opens its folder, whatever the letter case of its
// extension; the table file is never opened (nor changed) as a database file.
TEST_F(UtilityStateTest, ADBaseTablePathInAnyLetterCaseOpensItsFolder)
{
    const QString folder = tempPath(QStringLiteral("dbf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *name : {"STOCK.DBF", "stock.dbf", "Stock.Dbf"}) {
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(name);
        QFile table(path);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("not a database file");
        table.close();
        openUtilityDatabase(path);
        EXPECT_FALSE(UtilityDB().db) << name;
        EXPECT_EQ(UtilityDB().dbaseFolder, QFileInfo(folder).absoluteFilePath()) << name;
        ASSERT_TRUE(table.open(QIODevice::ReadOnly));
        EXPECT_EQ(table.readAll(), QByteArray("not a database file")) << name;
        table.close();
        closeUtilityDatabase();
        QFile::remove(path);
    }
}

// A refused open leaves the database open before as it was: the table list
// still shows it and its actions still work on it.
TEST_F(UtilityStateTest, OpenRefusesADBaseTableOfAMissingFolderAndAMissingFile)
{
    const QString open = tempPath(QStringLiteral("Open.MDB"));
    createUtilityDatabase(open);
    const struct {
        QString path;
        long number;
    } cases[] = {
            {tempPath(QStringLiteral("nowhere/STOCK.DBF")), 3044},
            {tempPath(QStringLiteral("missing.MDB")), 3024},
            {QStringLiteral("*.MDB"), 3044},
    };
    for (const auto &c : cases) {
        try {
            openUtilityDatabase(c.path);
            ADD_FAILURE() << c.path.toStdString() << " opened";
        } catch (const TavError &e) {
            EXPECT_EQ(e.number(), c.number) << c.path.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(c.path)) << c.path.toStdString();
        EXPECT_TRUE(UtilityDB().isOpen()) << c.path.toStdString();
        EXPECT_EQ(UtilityDB().path, open) << c.path.toStdString();
    }
    closeUtilityDatabase();
}
