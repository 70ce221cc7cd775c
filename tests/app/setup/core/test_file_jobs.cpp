// Backup, compaction and restore: every refusal comes before the shutdown
// question and changes nothing; after it the job works on closed files and
// reports its outcome; no job ever loses the only copy of a database.

#include "accounts/accounts_fixture.h"

#include "setup/core/FileJobs.h"

#include "db/maintenance.h"
#include "db/sessions.h"
#include "schema/schema_upgrade.h"
#include "schema_fixtures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class FileJobsTest : public AccountsFixture {
protected:
    FileJobRequest request(FileJob job, const QString &path, bool stored = true)
    {
        FileJobRequest r;
        r.job = job;
        r.pathStored = stored;
        r.path = path;
        r.databasePath = dbPath;
        return r;
    }
    QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    void closeDatabases()
    {
        db.reset();
        OpenDatabases::closeAll();
        MainWorkspace().closeAll();
    }
};

TEST_F(FileJobsTest, RefusalsComeFirstAndNameTheJob)
{
    struct Case {
        FileJob job;
        bool stored;
        QString path;
        const char *title;
    };
    const QString other = tempPath(QStringLiteral("copy.db"));
    for (const Case &c :
         {Case{FileJob::Backup, false, other, "No Backup File Name Specified"},
          Case{FileJob::Compact, false, other, "No Compact File Name Specified"},
          Case{FileJob::Restore, false, other, "No File Name Specified To Restore From"},
          Case{FileJob::Backup, true, QStringLiteral("copy.db"), "Invalid Path"},
          Case{FileJob::Backup, true, dbPath, "Invalid Path"}, Case{FileJob::Compact, true, dbPath, "Invalid Path"},
          Case{FileJob::Restore, true, dbPath, "Invalid Path"}}) {
        SCOPED_TRACE(c.title);
        const auto refusal = fileJobRefusal(request(c.job, c.path, c.stored));
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->title, QString::fromLatin1(c.title));
    }
    // Nothing stored: each job's own text, with the exclamation icon and OK.
    for (const auto &[job, text] :
         {std::pair{FileJob::Backup, "You must specify a path and file name to backup to"},
          std::pair{FileJob::Compact, "You must specify a path and file name to copy the old database to"},
          std::pair{FileJob::Restore, "You must specify a path and file name to restore from"}}) {
        const auto refusal = fileJobRefusal(request(job, other, false));
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->text, QString::fromLatin1(text));
        EXPECT_EQ(refusal->icon, MsgIcon::Exclamation);
        EXPECT_EQ(refusal->buttons, MsgButtons::OK);
    }
    EXPECT_FALSE(fileJobRefusal(request(FileJob::Backup, other)));
    // A history database lying where the compaction keeps the old copies would be copied onto itself.
    FileJobRequest compact = request(FileJob::Compact, tempPath(QStringLiteral("keep/Old.db")));
    compact.otherDatabases << tempPath(QStringLiteral("keep/Old.db"));
    EXPECT_TRUE(fileJobRefusal(compact));
    // A history database named as the company's old copy: its old copy would
    // replace the company database's old copy.
    FileJobRequest clash = request(FileJob::Compact, tempPath(QStringLiteral("keep/Year1.db")));
    clash.otherDatabases << tempPath(QStringLiteral("hist/Year1.db"));
    const auto refusal = fileJobRefusal(clash);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, QStringLiteral("Invalid Path"));
    EXPECT_EQ(refusal->text, tempPath(QStringLiteral("keep/Year1.db")) +
                                     QStringLiteral(" would hold the old copies of both ") + dbPath +
                                     QStringLiteral(" and ") + tempPath(QStringLiteral("hist/Year1.db")) +
                                     QStringLiteral(". Choose another path and file name."));
    // Old copies under different names go together.
    clash.otherDatabases = {tempPath(QStringLiteral("hist/Year2.db"))};
    EXPECT_FALSE(fileJobRefusal(clash));
}

// The program's other databases (history, reports) are live files too: no
// backup and no old copy may land on one, ticked for the compaction or not.
TEST_F(FileJobsTest, NoCopyLandsOnAnotherDatabaseOfTheProgram)
{
    const QString reports = tempPath(QStringLiteral("Reports.db"));
    const QString history = tempPath(QStringLiteral("keep/Year2.db"));
    struct Case {
        FileJob job;
        QString path;
        QStringList ticked;
        QString named; // the database the refusal names
    };
    for (const Case &c : {Case{FileJob::Backup, reports, {}, reports}, Case{FileJob::Compact, history, {}, history},
                          // A ticked history database's old copy would fall on the unticked one.
                          Case{FileJob::Compact,
                               tempPath(QStringLiteral("keep/Old.db")),
                               {tempPath(QStringLiteral("hist/Year2.db"))},
                               history}}) {
        FileJobRequest r = request(c.job, c.path);
        r.otherDatabases = c.ticked;
        r.programDatabases = {reports, history};
        SCOPED_TRACE(c.path.toStdString());
        const auto refusal = fileJobRefusal(r);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->title, QStringLiteral("Invalid Path"));
        EXPECT_TRUE(refusal->text.contains(QStringLiteral(" is the database ") + c.named + QStringLiteral(" itself.")))
                << refusal->text.toStdString();
    }
    // A restore only reads its file; another path is no database of the program.
    FileJobRequest restore = request(FileJob::Restore, reports);
    restore.programDatabases = {reports, history};
    EXPECT_FALSE(fileJobRefusal(restore));
    FileJobRequest backup = request(FileJob::Backup, tempPath(QStringLiteral("Backup.db")));
    backup.programDatabases = {reports, history};
    EXPECT_FALSE(fileJobRefusal(backup));
}

TEST_F(FileJobsTest, BackupOverAnExistingFileAsksAndDeletesNothingBeforeTheJob)
{
    const QString target = tempPath(QStringLiteral("backup.db"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old backup");
    }
    const auto questions = fileJobQuestions(request(FileJob::Backup, target));
    ASSERT_EQ(questions.size(), 1u);
    const MsgRequest *question = &questions[0];
    EXPECT_EQ(question->title, QStringLiteral("WARNING - OVERWRITE FILE"));
    EXPECT_EQ(question->text, target + QStringLiteral(" already exists! Do you want to overwrite this file?"));
    // Yes to the overwrite, No to the shutdown question: the caller stops; the file is as it was.
    EXPECT_EQ(shutdownQuestion().buttons, MsgButtons::YesNo);
    EXPECT_EQ(bytesOf(target), QByteArray("old backup"));

    sql("INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'KEEP')");
    closeDatabases();
    const auto messages = runFileJob(request(FileJob::Backup, target));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Backup Succesfull"));
    EXPECT_TRUE(checkIntegrity(target).isEmpty());
    auto copy = Database::open(target);
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM Debtors WHERE Code = 'KEEP'")).toLongLong(), 1);
}

TEST_F(FileJobsTest, RestoreRefusesAMissingDamagedOrForeignFileBeforeAnythingCloses)
{
    const QString damaged = tempPath(QStringLiteral("damaged.db"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, char(0x5A)));
    }
    // Older than the oldest version the start-up upgrades, and newer than this program.
    const QString tooOld = tempPath(QStringLiteral("too-old.db"));
    backupDatabase(dbPath, tooOld);
    Database::open(tooOld)->execute(QStringLiteral("PRAGMA user_version = %1").arg(kOldestUpgradableVersion - 1));
    const QString newer = tempPath(QStringLiteral("newer.db"));
    backupDatabase(dbPath, newer);
    Database::open(newer)->execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion + 1));
    for (const QString &path : {tempPath(QStringLiteral("missing.db")), damaged, tooOld, newer}) {
        SCOPED_TRACE(path.toStdString());
        const auto refusal = restoreFileRefusal(path);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->title, QStringLiteral("Invalid Restore File"));
    }
    EXPECT_TRUE(db->isOpen());
}

// A backup made before the program was updated is of an older template
// version, which the next start upgrades (after its own copy): it is restored.
TEST_F(FileJobsTest, RestoreTakesABackupOfAnOlderVersionTheStartUpUpgrades)
{
    const QString older = tempPath(QStringLiteral("before-update.db"));
    schema_fixtures::createDatabase(kOldestUpgradableVersion, TemplateKind::Company, older);
    EXPECT_FALSE(restoreFileRefusal(older));
    closeDatabases();
    const std::vector<MsgRequest> out = runFileJob(request(FileJob::Restore, older));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].title, QStringLiteral("Backup Succesfull"));
    EXPECT_EQ(fileTemplateVersion(dbPath), kOldestUpgradableVersion);
    EXPECT_EQ(templateStatus(fileTemplateVersion(dbPath)), TemplateStatus::Upgradable);
}

TEST_F(FileJobsTest, RestoreReplacesTheCompanyDatabase)
{
    const QString saved = tempPath(QStringLiteral("saved.db"));
    sql("INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'SAVED')");
    backupDatabase(dbPath, saved);
    sql("DELETE FROM Debtors");
    EXPECT_FALSE(restoreFileRefusal(saved));
    const auto questions = fileJobQuestions(request(FileJob::Restore, saved));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, QStringLiteral("WARNING - OVERWRITE EXISTING DATABASE"));
    closeDatabases();
    const auto messages = runFileJob(request(FileJob::Restore, saved));
    ASSERT_EQ(messages.size(), 1u);
    // The restore's message carries the backup's title.
    EXPECT_EQ(messages[0].title, QStringLiteral("Backup Succesfull"));
    EXPECT_EQ(messages[0].text, dbPath + QStringLiteral("\n\nsuccesfully replaced with by\n\n") + saved +
                                        QStringLiteral("\n\nTavora will now terminate."));
    auto restored = Database::open(dbPath);
    EXPECT_EQ(restored->scalar(QStringLiteral("SELECT count(*) FROM Debtors WHERE Code = 'SAVED'")).toLongLong(), 1);
    // The database it replaced is kept beside it, as it was: a wrong restore
    // file costs nothing.
    const QFileInfo live(dbPath);
    const QStringList kept = live.dir().entryList({live.completeBaseName() + QStringLiteral(" before restore *")});
    ASSERT_EQ(kept.size(), 1);
    auto old = Database::open(live.dir().filePath(kept.front()));
    EXPECT_EQ(old->scalar(QStringLiteral("SELECT count(*) FROM Debtors")).toLongLong(), 0);
    EXPECT_EQ(old->scalar(QStringLiteral("SELECT count(*) FROM [Company Setup]")).toLongLong(),
              restored->scalar(QStringLiteral("SELECT count(*) FROM [Company Setup]")).toLongLong());
}

TEST(RestoreOldCopy, NamedBesideTheDatabaseWithTheTime)
{
    const QDateTime when(QDate(2026, 12, 14), QTime(15, 30, 5));
    EXPECT_EQ(restoreOldCopyPath(QStringLiteral("/acc/Books.db"), when),
              QStringLiteral("/acc/Books before restore 2026-12-14 15.30.05.db"));
    EXPECT_EQ(restoreOldCopyPath(QStringLiteral("/acc/my.books.db"), when),
              QStringLiteral("/acc/my.books before restore 2026-12-14 15.30.05.db"));
}

TEST_F(FileJobsTest, CompactionKeepsTheOldCopyAndTheDatabaseAtItsPath)
{
    sql("INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'KEEP')");
    const QString old = tempPath(QStringLiteral("Old.copy.db"));
    closeDatabases();
    const auto messages = runFileJob(request(FileJob::Compact, old));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Compact Succesfull"));
    // The file name is cut at its first dot.
    EXPECT_TRUE(messages[0].text.endsWith(dbPath.left(dbPath.size() - 3))) << messages[0].text.toStdString();
    EXPECT_EQ(messages[1].text, QStringLiteral("Tavora will now terminate."));
    for (const QString &path : {dbPath, old}) {
        EXPECT_TRUE(checkIntegrity(path).isEmpty());
        EXPECT_EQ(Database::open(path)->scalar(QStringLiteral("SELECT count(*) FROM Debtors")).toLongLong(), 1);
    }
}

// An old copy of a history or reports database that would replace a file
// already in the compact folder (the old copy of an earlier run) is asked
// about as the company database's is; none is asked about a file not there.
TEST_F(FileJobsTest, CompactionAsksBeforeAnyOldCopyReplacesAFile)
{
    QDir().mkpath(tempPath(QStringLiteral("keep")));
    QDir().mkpath(tempPath(QStringLiteral("hist")));
    const QString old = tempPath(QStringLiteral("keep/Old.db"));
    const QString year1 = tempPath(QStringLiteral("hist/Year1.db")), year2 = tempPath(QStringLiteral("hist/Year2.db"));
    const QString earlier = tempPath(QStringLiteral("keep/Year1.db"));
    for (const QString &path : {year1, year2, earlier}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    FileJobRequest r = request(FileJob::Compact, old);
    r.otherDatabases = {year1, year2};
    r.programDatabases = {year1, year2};
    const struct {
        bool companyCopyThere;
        std::vector<QString> asked;
    } cases[] = {{false, {earlier}}, {true, {old, earlier}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.companyCopyThere);
        if (c.companyCopyThere) {
            QFile f(old);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        std::vector<QString> asked;
        for (const MsgRequest &q : fileJobQuestions(r)) {
            EXPECT_EQ(q.title, QStringLiteral("WARNING - OVERWRITE FILE"));
            EXPECT_EQ(q.buttons, MsgButtons::YesNo);
            asked.push_back(q.text.chopped(QStringLiteral(" already exists! Do you want to overwrite this file?").size()));
        }
        EXPECT_EQ(asked, c.asked);
    }
    EXPECT_EQ(bytesOf(earlier), QByteArray("kept"));
}

// Each compaction's message ends with the database's path cut before the
// first dot of its file name; a dot in a folder's name does not cut it.
TEST_F(FileJobsTest, CompactionMessageCutsTheFileNameAtItsFirstDot)
{
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("hist.2025"))));
    const QString history = tempPath(QStringLiteral("hist.2025/Year.One.db"));
    ASSERT_TRUE(QFile::copy(dbPath, history));
    const QString old = tempPath(QStringLiteral("keep/Old.db"));
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("keep"))));
    FileJobRequest r = request(FileJob::Compact, old);
    r.otherDatabases << history;
    ASSERT_FALSE(fileJobRefusal(r));
    closeDatabases();
    const auto messages = runFileJob(r);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].title, QStringLiteral("Compact Succesfull"));
    EXPECT_EQ(messages[1].text, tempPath(QStringLiteral("keep/Year.One.db")) +
                                        QStringLiteral("\n\nsuccesfully compacted to\n\n") +
                                        tempPath(QStringLiteral("hist.2025/Year")));
}

// The box's path as the checks and the question took it: blanks typed around
// it name no other file.
TEST_F(FileJobsTest, CompactionTakesTheOldCopyPathWithoutTheBlanksAroundIt)
{
    const QString old = tempPath(QStringLiteral("Old.db"));
    const FileJobRequest r = request(FileJob::Compact, QStringLiteral("  ") + old + QStringLiteral(" "));
    EXPECT_FALSE(fileJobRefusal(r));
    closeDatabases();
    const auto messages = runFileJob(r);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Compact Succesfull")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.startsWith(old + QStringLiteral("\n\n"))) << messages[0].text.toStdString();
    EXPECT_TRUE(checkIntegrity(old).isEmpty());
}

TEST_F(FileJobsTest, AnotherLiveSessionRefusesTheJob)
{
    const std::int64_t own = Sessions::registerSession(*db, QStringLiteral("ANNA"));
    EXPECT_FALSE(databaseInUseRefusal(*db, own));
    Sessions::registerSession(*db, QStringLiteral("BOB"));
    const auto refusal = databaseInUseRefusal(*db, own);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, QStringLiteral("Database In Use"));
    EXPECT_EQ(refusal->text, QStringLiteral("Other users are working in this database: BOB."));
}

} // namespace
