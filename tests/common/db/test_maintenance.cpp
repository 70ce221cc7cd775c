// Compaction, repair and backup.

#include "db_fixture.h"

#include "db/maintenance.h"

#include <QFile>

using MaintenanceTest = DbTest;

namespace {

void fill(Database &db, int rows)
{
    Transaction t(db);
    for (int i = 0; i < rows; ++i)
        db.execute(QStringLiteral("INSERT INTO Customers (CompanyCode, Code, Name, Notes) VALUES ('00', ?, ?, ?)"),
                   {QStringLiteral("C%1").arg(i), QStringLiteral("Name %1").arg(i), QString(400, QLatin1Char('n'))});
    t.commit();
}

} // namespace

TEST_F(MaintenanceTest, CompactionShrinksAndKeepsEveryRow)
{
    auto db = createDb();
    fill(*db, 2000);
    db->execute(QStringLiteral("DELETE FROM Customers WHERE Code > 'C1'"));
    const QString before = dump(*db);
    const QString path = db->path();
    db->close();
    const qint64 sizeBefore = QFileInfo(path).size();
    compactDatabase(path);
    EXPECT_LT(QFileInfo(path).size(), sizeBefore);
    auto again = Database::open(path);
    EXPECT_EQ(dump(*again), before);
    EXPECT_EQ(again->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

TEST_F(MaintenanceTest, CompactionRefusesAFileInUseAndLeavesIt)
{
    auto db = createDb();
    const QString before = dump(*db);
    EXPECT_EQ(errorNumberOf([&] { compactDatabase(db->path()); }), 3045);
    EXPECT_EQ(dump(*db), before);
}

TEST_F(MaintenanceTest, BackupCopiesCommittedDataIncludingTheWal)
{
    auto db = createDb();
    fill(*db, 50);
    const QString before = dump(*db);
    const QString target = tempPath(QStringLiteral("backup.db"));
    db->backupTo(target);
    auto copy = Database::open(target);
    EXPECT_EQ(dump(*copy), before);
    copy->close();

    const QString second = tempPath(QStringLiteral("backup2.db"));
    backupDatabase(db->path(), second);
    EXPECT_EQ(dump(*Database::open(second)), before);
}

TEST_F(MaintenanceTest, RepairOfASoundFileKeepsEverything)
{
    auto db = createDb();
    fill(*db, 100);
    const QString before = dump(*db);
    const QString path = db->path();
    db->close();
    EXPECT_TRUE(checkIntegrity(path).isEmpty());
    EXPECT_TRUE(repairDatabase(path).isEmpty());
    EXPECT_EQ(dump(*Database::open(path)), before);
}

TEST_F(MaintenanceTest, RepairOfADamagedFileSalvagesRowsAndKeepsTheOriginal)
{
    auto db = createDb();
    fill(*db, 3000);
    const QString path = db->path();
    db->close();
    ASSERT_TRUE(tavtest::overwriteMiddlePage(path));
    const QByteArray damagedBytes = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_FALSE(checkIntegrity(path).isEmpty());
    const QStringList problems = repairDatabase(path);
    EXPECT_FALSE(problems.isEmpty());
    EXPECT_TRUE(checkIntegrity(path).isEmpty());
    {
        QFile kept(path + QStringLiteral(".damaged"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damagedBytes);
    }
    auto repaired = Database::open(path);
    EXPECT_GT(repaired->scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong(), 0);
    EXPECT_EQ(repaired->scalar(QStringLiteral("SELECT count(*) FROM Accounts")).toLongLong(), 3);
}

TEST_F(MaintenanceTest, RestoreReplacesTheFileByASoundCopyAndKeepsTheSource)
{
    auto source = createDb();
    fill(*source, 20);
    const QString wanted = dump(*source);
    const QString sourcePath = source->path();
    source->close();

    const QString path = tempPath(QStringLiteral("live.db"));
    backupDatabase(sourcePath, path);
    {
        auto live = Database::open(path);
        live->execute(QStringLiteral("DELETE FROM Customers"));
        live->close();
    }
    restoreDatabase(sourcePath, path);
    EXPECT_EQ(dump(*Database::open(path)), wanted);
    EXPECT_EQ(dump(*Database::open(sourcePath)), wanted);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".restore.tmp")));
}

// A missing, damaged or identical source, or a live file in use, is refused and
// the live file is left exactly as it was.
TEST_F(MaintenanceTest, RestoreRefusalsLeaveTheLiveFileAsItWas)
{
    auto live = createDb();
    fill(*live, 5);
    const QString before = dump(*live);
    const QString path = live->path();

    const QString damaged = tempPath(QStringLiteral("damaged.db"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, char(0x5A)));
    }
    const QString sound = tempPath(QStringLiteral("sound.db"));
    backupDatabase(path, sound);

    // In use: the open connection's WAL holds frames.
    live->execute(QStringLiteral("UPDATE Customers SET Name = Name"));
    EXPECT_EQ(errorNumberOf([&] { restoreDatabase(sound, path); }), 3045);
    live->close();

    struct Case {
        QString source;
        int error;
    };
    for (const Case &c : {Case{tempPath(QStringLiteral("missing.db")), 3024}, Case{damaged, 3043}, Case{path, 3051}}) {
        SCOPED_TRACE(c.source.toStdString());
        EXPECT_EQ(errorNumberOf([&] { restoreDatabase(c.source, path); }), c.error);
    }
    EXPECT_EQ(dump(*Database::open(path)), before);
}

// A program that only holds the live file open (at its login, or the
// database utility), with nothing in its WAL, still works on that file: were
// the file replaced under it, everything it wrote afterwards would go to the
// replaced file and be lost. The restore is refused and the file left as it was.
TEST_F(MaintenanceTest, RestoreRefusesAFileAnotherConnectionHoldsThoughItsWalIsEmpty)
{
    auto live = createDb();
    fill(*live, 5);
    const QString path = live->path();
    const QString sound = tempPath(QStringLiteral("sound.db"));
    backupDatabase(path, sound);
    live->execute(QStringLiteral("DELETE FROM Customers WHERE Code = 'C0'"));
    live->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_EQ(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    EXPECT_EQ(errorNumberOf([&] { restoreDatabase(sound, path); }), 3045);
    live->execute(QStringLiteral("INSERT INTO Customers (CompanyCode, Code) VALUES ('00', 'LATE')"));
    live->close();
    auto again = Database::open(path);
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT group_concat(Code) FROM Customers WHERE Code IN ('C0', 'LATE')"))
                      .toText(),
              QStringLiteral("LATE"));
}

// A compacted or restored file keeps the permissions of the file it replaces,
// so the clerks who share it can still write to it.
TEST_F(MaintenanceTest, CompactionAndRestoreKeepTheFilePermissions)
{
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions shared = owner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther;
    // The owner's bits and the other classes', without the running user's repeat of the owner's.
    const auto modeOf = [](const QString &path) {
        return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    auto source = createDb(QStringLiteral("source.db"));
    fill(*source, 5);
    const QString sourcePath = source->path();
    source->close();
    for (const QFile::Permissions mode : {owner, shared}) {
        SCOPED_TRACE(int(mode));
        const QString path = tempPath(QStringLiteral("live.db"));
        QFile::remove(path);
        backupDatabase(sourcePath, path);
        ASSERT_TRUE(QFile::setPermissions(path, mode));
        compactDatabase(path);
        EXPECT_EQ(modeOf(path), mode);
        restoreDatabase(sourcePath, path);
        EXPECT_EQ(modeOf(path), mode);
    }
}

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void damageMiddlePage(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 page = 4096;
    f.seek((f.size() / page / 2) * page);
    f.write(QByteArray(int(page), char(0x5A)));
}

} // namespace

// Compacting into a new file: the sound source is copied whole, a damaged one
// salvaged, and the source is never changed either way.
TEST_F(MaintenanceTest, CompactToWritesANewFileAndLeavesTheSource)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged source" : "sound source");
        auto db = createDb(damaged ? QStringLiteral("damaged.db") : QStringLiteral("sound.db"));
        fill(*db, 3000);
        const QString before = dump(*db);
        const QString path = db->path();
        db->close();
        if (damaged) damageMiddlePage(path);
        const QByteArray sourceBytes = bytesOf(path);
        const QString destination = tempPath(damaged ? QStringLiteral("from-damaged.db") : QStringLiteral("copy.db"));
        const QStringList problems = compactTo(path, destination);
        EXPECT_EQ(problems.isEmpty(), !damaged);
        EXPECT_EQ(bytesOf(path), sourceBytes);
        EXPECT_TRUE(checkIntegrity(destination).isEmpty());
        auto copy = Database::open(destination);
        if (damaged) {
            EXPECT_GT(copy->scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong(), 0);
            EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM Accounts")).toLongLong(), 3);
        } else {
            EXPECT_EQ(dump(*copy), before);
        }
    }
}

// An existing destination is refused with 3204 and neither file changes; a
// missing source is 3024 and creates nothing.
TEST_F(MaintenanceTest, CompactToRefusesAnExistingDestinationOrAMissingSource)
{
    auto db = createDb();
    fill(*db, 10);
    const QString path = db->path();
    db->close();
    const QString existing = tempPath(QStringLiteral("existing.db"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QByteArray sourceBytes = bytesOf(path);
    EXPECT_EQ(errorNumberOf([&] { compactTo(path, existing); }), 3204);
    EXPECT_EQ(errorNumberOf([&] { compactTo(path, path); }), 3204);
    EXPECT_EQ(bytesOf(existing), QByteArray("keep me"));
    EXPECT_EQ(bytesOf(path), sourceBytes);
    const QString fresh = tempPath(QStringLiteral("fresh.db"));
    EXPECT_EQ(errorNumberOf([&] { compactTo(tempPath(QStringLiteral("missing.db")), fresh); }), 3024);
    EXPECT_FALSE(QFileInfo::exists(fresh));
}
