// Opening databases, connection settings, SQL functions and attached files.

#include "db_fixture.h"

#include "platform/platform.h"

#include "db/transaction.h"

#include <QDir>
#include <QFile>

using DatabaseTest = DbTest;

TEST_F(DatabaseTest, OpeningFailuresGiveJetNumbers)
{
    QFile garbage(tempPath(QStringLiteral("garbage.db")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    QDir(tempDir()).mkdir(QStringLiteral("folder.db"));

    struct Case {
        QString path;
        long number;
    };
    const Case cases[] = {
            {tempPath(QStringLiteral("missing.db")), 3024},
            {tempPath(QStringLiteral("no-such-folder/company.db")), 3044},
            {QString(), 3044},
            {tempPath(QStringLiteral("folder.db")), 3044},
            {tempPath(QStringLiteral("garbage.db")), 3043},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(errorNumberOf([&] { Database::open(c.path); }), c.number) << c.path.toStdString();
    }
}

TEST_F(DatabaseTest, MissingFileIsNotCreatedByAFailedOpen)
{
    EXPECT_EQ(errorNumberOf([&] { Database::open(tempPath(QStringLiteral("missing.db"))); }), 3024);
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("missing.db"))));
}

TEST_F(DatabaseTest, ExclusiveUseIsRefusedBothWays)
{
    auto db = createDb();
    const QString path = db->path();
    {
        // Someone has it open: an exclusive open fails with 3045.
        OpenOptions exclusive;
        exclusive.exclusive = true;
        EXPECT_EQ(errorNumberOf([&] { Database::open(path, exclusive); }), 3045);
    }
    db->close();
    OpenOptions exclusive;
    exclusive.exclusive = true;
    auto owner = Database::open(path, exclusive);
    // Held exclusively: a shared open fails with 3356.
    EXPECT_EQ(errorNumberOf([&] { Database::open(path); }), 3356);
    owner->close();
    EXPECT_NO_THROW(Database::open(path));
}

TEST_F(DatabaseTest, NetworkFileSystemIsRefusedUnlessAllowed)
{
    const std::uint32_t nfs = 0x6969, ext4 = 0xEF53;
    qunsetenv("TAV_ALLOW_NETWORK_DB");
    EXPECT_FALSE(databaseLocationAllowed(platform::isNetworkFileSystemType(nfs, QString())));
    EXPECT_TRUE(databaseLocationAllowed(platform::isNetworkFileSystemType(ext4, QString())));
    qputenv("TAV_ALLOW_NETWORK_DB", "1");
    EXPECT_TRUE(databaseLocationAllowed(platform::isNetworkFileSystemType(nfs, QString())));
    qunsetenv("TAV_ALLOW_NETWORK_DB");
    // The test folder is on a local disk.
    EXPECT_TRUE(networkDatabaseAllowed(tempPath(QStringLiteral("x.db"))));
}

TEST_F(DatabaseTest, ConnectionIsSetUpForSeveralClerks)
{
    auto db = createDb();
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA synchronous")).toLongLong(), 1); // NORMAL
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA busy_timeout")).toLongLong(), 5000);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA foreign_keys")).toLongLong(), 1);
}

TEST_F(DatabaseTest, DoubleQuotedTextIsNeverAStringLiteral)
{
    auto db = createDb();
    // With double-quoted literals allowed, "abc" would silently be the text 'abc'.
    EXPECT_EQ(errorNumberOf([&] { db->scalar(QStringLiteral("SELECT \"abc\" FROM Customers")); }), 3061);
    EXPECT_EQ(errorNumberOf([&] {
                  db->execute(QStringLiteral("UPDATE Customers SET Name = \"x\" WHERE Code = \"StockCode\""));
              }),
              3061);
}

TEST_F(DatabaseTest, VbWeekAndVbInt)
{
    auto db = createDb();
    struct Case {
        const char *date;
        int week;
    };
    // 2023-01-01 is a Sunday; 2022-01-01 a Saturday (week 1 is then one day long).
    const Case weeks[] = {{"2023-01-01", 1}, {"2023-01-07", 1},  {"2023-01-08", 2},          {"2022-01-01", 1},
                          {"2022-01-02", 2}, {"2022-12-31", 53}, {"2024-12-31 10:00:00", 53}};
    for (const Case &c : weeks)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT vb_week(?)"), {QString::fromLatin1(c.date)}).toLongLong(), c.week)
                << c.date;
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT vb_week(?)"), {vb::Date(2023, 1, 8)}).toLongLong(), 2);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT vb_week(NULL)")).isNull());

    EXPECT_EQ(db->scalar(QStringLiteral("SELECT vb_int(2.7)")).toLongLong(), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT vb_int(-2.1)")).toLongLong(), -3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT vb_int(5)")).toLongLong(), 5);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT vb_int(NULL)")).isNull());
}

TEST_F(DatabaseTest, ExecuteReturnsRecordsAffectedAndRefusesASecondStatement)
{
    auto db = createDb();
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE Accounts SET Balance = money_add(Balance, ?)"), {Currency(1)}), 3);
    EXPECT_EQ(db->recordsAffected(), 3);
    EXPECT_EQ(db->execute(QStringLiteral("DELETE FROM Accounts WHERE Code = ?"), {QStringLiteral("zz")}), 0);
    // A statement that changes no row affects none, not what the last update did.
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE Accounts SET Balance = money_add(Balance, ?)"), {Currency(1)}), 3);
    EXPECT_EQ(db->execute(QStringLiteral("CREATE INDEX AccountsBalance ON Accounts (Balance)")), 0);
    EXPECT_EQ(db->recordsAffected(), 0);
    // Pasted-in text after the statement never runs.
    EXPECT_EQ(errorNumberOf([&] {
                  db->execute(QStringLiteral("DELETE FROM Accounts WHERE Code = 'A'; DELETE FROM Accounts"));
              }),
              3075);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Accounts")).toLongLong(), 3);
    // Too few values for the parameters.
    EXPECT_EQ(errorNumberOf([&] { db->execute(QStringLiteral("DELETE FROM Accounts WHERE Code = ?")); }), 3061);
}

// The data version moves with another connection's commit, read outside a
// transaction or at the start of one, and stands still inside one (where no
// other commit can come); this connection's own commits do not move it.
TEST_F(DatabaseTest, TheDataVersionMovesWithAnotherConnectionsCommitOnly)
{
    auto db = createDb();
    db->execute(QStringLiteral("CREATE TABLE Notes (Text TEXT(10))"));
    auto other = Database::open(db->path());
    const auto otherCommits = [&] { other->execute(QStringLiteral("INSERT INTO Notes VALUES ('other')")); };

    const std::int64_t start = db->dataVersion();
    db->execute(QStringLiteral("INSERT INTO Notes VALUES ('own')"));
    EXPECT_EQ(db->dataVersion(), start);
    otherCommits();
    const std::int64_t seen = db->dataVersion();
    EXPECT_NE(seen, start);

    std::int64_t last = seen;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        otherCommits(); // before the transaction: seen at its start
        Transaction t(*db);
        const std::int64_t inside = db->dataVersion();
        EXPECT_NE(inside, last);
        last = inside;
        db->execute(QStringLiteral("INSERT INTO Notes VALUES ('own')"));
        EXPECT_EQ(db->dataVersion(), inside);
        t.commit();
    }
    EXPECT_EQ(db->dataVersion(), last);
    otherCommits();
    EXPECT_NE(db->dataVersion(), last);
}

TEST_F(DatabaseTest, AttachedFilesUnderSchemaNames)
{
    auto db = createDb();
    // A history file in a folder whose name has dots and blanks: the path is used whole.
    QDir(tempDir()).mkpath(QStringLiteral("My.Files/year 2024"));
    const QString histPath = tempPath(QStringLiteral("My.Files/year 2024/hist#1?.db"));
    {
        OpenOptions o;
        o.create = true;
        auto hist = Database::open(histPath, o);
        hist->executeScript(QStringLiteral("CREATE TABLE Accounts (Code TEXT(10) PRIMARY KEY, Balance CURRENCY);"
                                           "INSERT INTO Accounts VALUES ('A', 42.5);"));
    }
    EXPECT_FALSE(db->isAttached(QStringLiteral("hist1")));
    db->attach(histPath, QStringLiteral("hist1"), AttachMode::ReadOnly);
    for (const char *name : {"hist1", "HIST1", "main"}) EXPECT_TRUE(db->isAttached(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(db->isAttached(QStringLiteral("hist")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Balance FROM hist1.Accounts WHERE Code = 'A'")).toCurrency(),
              Currency::fromRaw(425000));
    // Read-only: writing fails and changes nothing.
    EXPECT_EQ(errorNumberOf([&] { db->execute(QStringLiteral("UPDATE hist1.Accounts SET Balance = 0")); }), 3051);

    // The per-session reports file is created on attach.
    const QString rptPath = tempPath(QStringLiteral("session rpt.db"));
    db->attach(rptPath, QStringLiteral("rpt"), AttachMode::Create);
    db->execute(QStringLiteral("CREATE TABLE rpt.Accounts (Code TEXT(10), Balance CURRENCY)"));
    db->execute(QStringLiteral("INSERT INTO rpt.Accounts SELECT Code, Balance FROM main.Accounts"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM rpt.Accounts")).toLongLong(), 3);
    db->detach(QStringLiteral("rpt"));
    EXPECT_FALSE(db->isAttached(QStringLiteral("rpt")));
    EXPECT_TRUE(QFile::exists(rptPath));

    EXPECT_EQ(errorNumberOf([&] {
                  db->attach(tempPath(QStringLiteral("none.db")), QStringLiteral("hist2"), AttachMode::ReadOnly);
              }),
              3024);
    EXPECT_EQ(
            errorNumberOf([&] { db->attach(rptPath, QStringLiteral("x; DROP TABLE Accounts"), AttachMode::ReadOnly); }),
            3075);
}

// A history file attached read-only is read only where a statement names it:
// a company table missing from the company file is "table not found", never
// last year's table of the same name.
TEST_F(DatabaseTest, AnUnqualifiedNameNeverReadsAReadOnlyAttachedFile)
{
    auto db = createDb();
    const QString histPath = tempPath(QStringLiteral("hist1.db"));
    {
        OpenOptions o;
        o.create = true;
        auto hist = Database::open(histPath, o);
        hist->executeScript(QStringLiteral("CREATE TABLE Accounts (Code TEXT(10), Balance CURRENCY);"
                                           "INSERT INTO Accounts VALUES ('OLD', 1);"
                                           "CREATE TABLE JobCards (JobCardNo TEXT(15));"
                                           "INSERT INTO JobCards VALUES ('LAST YEAR');"));
    }
    db->attach(histPath, QStringLiteral("hist1"), AttachMode::ReadOnly);

    const struct {
        const char *sql;
        long error; // 0: runs
        const char *first;
    } cases[] = {
            // The company file lacks JobCards: the history file's table is not taken for it.
            {"SELECT JobCardNo FROM JobCards", 3078, ""},
            {"SELECT count(*) FROM Accounts a JOIN JobCards j ON 1 = 1", 3078, ""},
            {"SELECT JobCardNo FROM main.JobCards", 3078, ""},
            {"SELECT JobCardNo FROM (SELECT * FROM JobCards)", 3078, ""},
            {"SELECT count(*) FROM JobCards", 3078, ""},
            {"SELECT 1 FROM Accounts WHERE EXISTS (SELECT 1 FROM JobCards)", 3078, ""},
            {"SELECT count(*) FROM hist1.JobCards", 0, "1"},
            // Named, the history file is read, however the schema is quoted.
            {"SELECT JobCardNo FROM hist1.JobCards", 0, "LAST YEAR"},
            {"SELECT JobCardNo FROM [HIST1].[JobCards]", 0, "LAST YEAR"},
            {"SELECT j.JobCardNo FROM Accounts a JOIN hist1 . JobCards j ON 1 = 1 ORDER BY a.Code", 0, "LAST YEAR"},
            // A table both files have: the unqualified name is the company file's.
            {"SELECT Code FROM Accounts ORDER BY Code", 0, "A"},
            {"SELECT Code FROM hist1.Accounts", 0, "OLD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromLatin1(c.sql);
        if (c.error) {
            try {
                db->scalar(sql);
                ADD_FAILURE() << "ran";
            } catch (const TavError &e) {
                EXPECT_EQ(e.number(), c.error);
                EXPECT_TRUE(e.source().contains(QStringLiteral("JobCards"))) << e.source().toStdString();
            }
        } else {
            EXPECT_EQ(db->scalar(sql).toText(), QString::fromLatin1(c.first));
        }
    }
    // A script is held to the same rule.
    for (const char *script : {"DELETE FROM Accounts WHERE Code = 'Z'; SELECT JobCardNo FROM JobCards;",
                               "DELETE FROM Accounts WHERE Code = 'Z'; SELECT count(*) FROM JobCards;"})
        EXPECT_EQ(errorNumberOf([&] { db->executeScript(QString::fromLatin1(script)); }), 3078) << script;

    // Once the history file is detached the guard goes with it.
    db->detach(QStringLiteral("hist1"));
    db->execute(QStringLiteral("CREATE TABLE JobCards (JobCardNo TEXT(15))"));
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT JobCardNo FROM JobCards")).isNull());
}

TEST_F(DatabaseTest, WorkspaceOfTheProgram)
{
    Workspace &main = MainWorkspace();
    EXPECT_EQ(&main, &MainWorkspace());
    EXPECT_EQ(main.name(), QStringLiteral("Tav"));
    EXPECT_EQ(main.userName(), QStringLiteral("Admin"));
    main.idle();
    DBEngineIdle();
}

TEST_F(DatabaseTest, SessionWorkFileIsCreatedOnAttachFromAnExistingCompanyFile)
{
    // The program opens an existing company file (no create flag) and attaches
    // a new per-session work file: the attach must create it.
    const QString company = tempPath(QStringLiteral("company.db"));
    Database::open(company, OpenOptions{false, false, true})->execute(QStringLiteral("CREATE TABLE T (A LONG)"));
    auto db = Database::open(company);
    const QString work = tempPath(QStringLiteral("work/rpt session.db"));
    QDir().mkpath(QFileInfo(work).absolutePath());
    db->attach(work, QStringLiteral("rpt"), AttachMode::Create);
    db->execute(QStringLiteral("CREATE TABLE rpt.W (A LONG)"));
    db->execute(QStringLiteral("INSERT INTO rpt.W SELECT 1"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM rpt.W")).toLongLong(), 1);
    EXPECT_TRUE(QFileInfo::exists(work));
}
