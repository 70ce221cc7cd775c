// The data maintenance window as a clerk works it: opened from the
// configuration menu (right 41) on the settings row, paths chosen and stored,
// the file jobs refused or run to the program's end, a branch exported.

#include "shell/forms/test_login_fixture.h"

#include "setup/core/BranchExport.h"
#include "setup/core/DataMaintenanceStore.h"
#include "setup/forms/DataMaintenance.h"
#include "setup/forms/SetUpMenu.h"

#include "base/tav_error.h"
#include "db/maintenance.h"
#include "db/sessions.h"
#include "errors/program_end.h"
#include "ui/Twips.h"
#include "ui/WindowPlace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class DataMaintenanceTest : public LoginFixture {
protected:
    void TearDown() override
    {
        DataMaintenance::setPathChooser({});
        LoginFixture::TearDown();
    }
    DataMaintenance *open()
    {
        addUser(QStringLiteral("ANNA"), QStringLiteral("pw"));
        {
            ScriptedMsg msg(gtestMsgFailure());
            TaMainMenu *main = loginAs(QStringLiteral("Anna"), QStringLiteral("pw"));
            EXPECT_NE(main, nullptr);
            main->findChild<QPushButton *>(QStringLiteral("SystSetup"))->click();
            auto *menu = FormRegistry::global().find<SetUpMenu>(QStringLiteral("SetUpMenu"));
            menu->button(u"JobCosting")->click();
            EXPECT_TRUE(msg.shown().isEmpty());
        }
        return FormRegistry::global().find<DataMaintenance>(QStringLiteral("DataMaintenance"));
    }
    QPushButton *button(DataMaintenance *w, const char *name)
    {
        return w->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // A new company database named in the window's branch 001 path box, and
    // the ledger rows (CompanyCode, BranchCode, Code, Amount) to export to it.
    QString branchToExport(DataMaintenance *w, const char *ledgerRows)
    {
        const QString branch = tempPath(QStringLiteral("Branch001.db"));
        createCompanyDatabase(branch);
        db->execute(QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Amount) VALUES ") +
                    QString::fromLatin1(ledgerRows));
        w->box(QStringLiteral("txtCompany2Path"))->setText(branch);
        return branch;
    }
    QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(DataMaintenanceTest, OpensOnANewSettingsRowAndStoresAChosenPathAtOnce)
{
    DataMaintenance *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Data Maintenance"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataMaintenance")), 1);
    // Empty paths show a single space; the last exported IDs start at 0 (nothing exported yet).
    for (const auto &f : DataMaintenanceStore::kFields)
        EXPECT_EQ(w->box(f.box.toString())->text(),
                  f.field.endsWith(u"Path") ? QStringLiteral(" ") : QStringLiteral("0"));
    EXPECT_EQ(w->tabs()->count(), 5);
    const QStringList tabs{QStringLiteral("&Back Up"), QStringLiteral("&Compact"), QStringLiteral("Rest&ore"),
                           QStringLiteral("&Reconnect Tables"), QStringLiteral("Data Export")};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w->tabs()->tabText(i), tabs[i]);
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    // The data control "Data1" stands on the "Rest&ore" tab, below the restore path and its button.
    auto *data1 = w->findChild<QWidget *>(QStringLiteral("Data1"));
    ASSERT_NE(data1, nullptr);
    EXPECT_EQ(data1->parentWidget(), w->tabs()->widget(2));
    auto *data1Caption = data1->findChild<QLabel *>(QStringLiteral("Data1Caption"));
    ASSERT_NE(data1Caption, nullptr);
    EXPECT_EQ(data1Caption->text(), QStringLiteral("Data1"));
    EXPECT_GT(data1->y(), w->box(QStringLiteral("RestorePath"))->geometry().bottom());
    EXPECT_GT(data1->y(), button(w, "RestoreChange")->geometry().bottom());
    for (const char *arrow : {"Data1First", "Data1Previous", "Data1Next", "Data1Last"}) {
        auto *b = data1->findChild<QAbstractButton *>(QString::fromLatin1(arrow));
        ASSERT_NE(b, nullptr) << arrow;
        b->click();
    }
    // Its arrows stay on the one settings row and write nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataMaintenance")), 1);
    EXPECT_FALSE(w->findChild<QCheckBox *>(QStringLiteral("FileName14"))->isEnabled());
    EXPECT_FALSE(w->findChild<QCheckBox *>(QStringLiteral("FileName15"))->isEnabled());

    // Cancel changes nothing; a chosen path is stored and shown.
    QString asked;
    DataMaintenance::setPathChooser([&](const QString &title, bool) -> std::optional<QString> {
        asked = title;
        return std::nullopt;
    });
    button(w, "ChangeBackUp")->click();
    EXPECT_EQ(asked, QStringLiteral("Path and File Name to backup to..."));
    EXPECT_TRUE(DataMaintenanceStore::value(*db, u"BackupPath").isNull());
    EXPECT_EQ(w->box(QStringLiteral("BackupPath"))->text(), QStringLiteral(" "));
    const QString target = tempPath(QStringLiteral("Backup.db"));
    DataMaintenance::setPathChooser([&](const QString &, bool save) -> std::optional<QString> {
        EXPECT_FALSE(save);
        return target;
    });
    button(w, "btnPathToCompany2")->click();
    EXPECT_EQ(DataMaintenanceStore::value(*db, u"Branch2Path").toText(), target);
    EXPECT_EQ(w->box(QStringLiteral("txtCompany2Path"))->text(), target);
    // Opening it again discards what was typed.
    w->box(QStringLiteral("txtCompany2Path"))->setText(QStringLiteral("typed"));
    DataMaintenance::LoadDataMaintenanceSettings(db);
    EXPECT_EQ(w->box(QStringLiteral("txtCompany2Path"))->text(), target);
    button(w, "ReconnectB")->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataMaintenance")), 1);
}

// Each "change" button asks with its own title and dialog kind, and stores
// the chosen path in its own field and box only.
TEST_F(DataMaintenanceTest, EachChangeButtonStoresItsOwnPathUnderItsOwnTitle)
{
    struct Case {
        const char *button, *title;
        bool save;
        const char *field, *box;
    };
    const Case cases[] = {
            {"ChangeBackUp", "Path and File Name to backup to...", true, "BackupPath", "BackupPath"},
            {"CompactChange", "Path and File Name to save old Database to...", true, "CompactPath", "CompactPath"},
            {"RestoreChange", "Path and File Name to recover from...", false, "RestorePath", "RestorePath"},
            {"btnPathToCompany1", "Path and File Name to Company 000...", false, "Branch1Path", "txtCompany1Path"},
            {"btnPathToCompany2", "Path and File Name to Company 001...", false, "Branch2Path", "txtCompany2Path"},
    };
    DataMaintenance *w = open();
    const auto pathOf = [this](const Case &c) {
        return tempPath(QString::fromLatin1(c.button) + QStringLiteral(".MDB"));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Cancelled: neither the stored field nor the box (as typed) changes.
        w->box(QString::fromLatin1(c.box))->setText(QStringLiteral("typed"));
        DataMaintenance::setPathChooser([](const QString &, bool) -> std::optional<QString> { return std::nullopt; });
        {
            ScriptedMsg msg(gtestMsgFailure());
            button(w, c.button)->click();
            EXPECT_TRUE(msg.shown().isEmpty());
        }
        EXPECT_TRUE(DataMaintenanceStore::value(*db, QString::fromLatin1(c.field)).isNull());
        EXPECT_EQ(w->box(QString::fromLatin1(c.box))->text(), QStringLiteral("typed"));
        QString asked;
        bool askedSave = !c.save;
        DataMaintenance::setPathChooser([&](const QString &title, bool save) -> std::optional<QString> {
            asked = title;
            askedSave = save;
            return pathOf(c);
        });
        button(w, c.button)->click();
        EXPECT_EQ(asked, QString::fromLatin1(c.title));
        EXPECT_EQ(askedSave, c.save);
        EXPECT_EQ(w->box(QString::fromLatin1(c.box))->text(), pathOf(c));
    }
    // Each path is in its own field; no later choice overwrote an earlier one.
    for (const Case &c : cases)
        EXPECT_EQ(DataMaintenanceStore::value(*db, QString::fromLatin1(c.field)).toText(), pathOf(c)) << c.field;
}

// The window opens at its designed size and place on its first tab, with
// every database box unticked. Opened again while it is open, every one of
// the thirteen boxes gives up what was typed into it for the stored value,
// while the place the clerk moved it to, the tab and the ticks stay as they
// were: opening it again only reads the settings and brings it to the front.
TEST_F(DataMaintenanceTest, OpenedAgainRefillsEveryBoxAndKeepsItsPlaceTabAndTicks)
{
    DataMaintenance *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(),
              QSize(twipsToPixels(DataMaintenance::kWidthTwips), twipsToPixels(DataMaintenance::kHeightTwips)));
    EXPECT_NEAR(formLeftTwips(w), 1356, 15);
    EXPECT_NEAR(formTopTwips(w), 1560, 15);
    for (int i = 10; i <= 15; ++i)
        EXPECT_FALSE(w->findChild<QCheckBox *>(QStringLiteral("FileName%1").arg(i))->isChecked());

    db->execute(QStringLiteral("UPDATE DataMaintenance SET BackupPath = 'B.MDB', RestorePath = 'R.MDB', "
                               "CompactPath = 'C.MDB', Branch1Path = 'One.MDB', Branch2Path = 'Two.MDB', "
                               "Branch1DrsID = 11, Branch1CrsID = 12, Branch1LedID = 13, Branch1CostLedID = 14, "
                               "Branch2DrsID = 21, Branch2CrsID = 22, Branch2LedID = 23, Branch2CostLedID = 24"));
    for (const auto &f : DataMaintenanceStore::kFields) w->box(f.box.toString())->setText(QStringLiteral("typed"));
    w->findChild<QCheckBox *>(QStringLiteral("FileName11"))->setChecked(true);
    w->tabs()->setCurrentIndex(4);
    moveFormTwips(w, 600, 450);

    EXPECT_EQ(DataMaintenance::LoadDataMaintenanceSettings(db), w);
    const std::pair<const char *, const char *> shown[] = {
            {"BackupPath", "B.MDB"},        {"RestorePath", "R.MDB"},       {"CompactPath", "C.MDB"},
            {"txtCompany1Path", "One.MDB"}, {"txtCompany2Path", "Two.MDB"}, {"txtDrsTransID1", "11"},
            {"txtCrsTransID1", "12"},       {"txtLedTransID1", "13"},       {"txtCostLedTransID1", "14"},
            {"txtDrsTransID2", "21"},       {"txtCrsTransID2", "22"},       {"txtLedTransID2", "23"},
            {"txtCostLedTransID2", "24"},
    };
    for (const auto &[box, text] : shown)
        EXPECT_EQ(w->box(QString::fromLatin1(box))->text(), QString::fromLatin1(text)) << box;
    EXPECT_EQ(std::size(shown), DataMaintenanceStore::kFields.size());
    EXPECT_TRUE(w->findChild<QCheckBox *>(QStringLiteral("FileName11"))->isChecked());
    EXPECT_EQ(w->tabs()->currentIndex(), 4);
    EXPECT_NEAR(formLeftTwips(w), 600, 15);
    EXPECT_NEAR(formTopTwips(w), 450, 15);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataMaintenance")), 1);
}

// What each of the first four tabs shows a clerk: its job button's caption,
// the label over the path box and the "change" button beside it; on the
// "&Compact" tab the six database boxes, unticked, each caption left of its
// box, in order top to bottom.
TEST_F(DataMaintenanceTest, EachTabShowsItsButtonsAndTextsAsDesigned)
{
    struct Case {
        int tab;
        const char *jobButton, *jobCaption, *label, *box, *change;
    };
    const Case cases[] = {
            {0, "BackupB", "Backup Now", "The program is set to backup to the following path and file", "BackupPath",
             "ChangeBackUp"},
            {1, "CompactB", "Compact Now", "The old DataBase will be located in the following path and file",
             "CompactPath", "CompactChange"},
            {2, "RestoreB", "Restore Now", "The program is set to restore from the following path and file",
             "RestorePath", "RestoreChange"},
            {3, "ReconnectB", "Reconnect Tables Now", nullptr, nullptr, nullptr},
    };
    DataMaintenance *w = open();
    ASSERT_NE(w, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jobButton);
        QWidget *page = w->tabs()->widget(c.tab);
        QPushButton *job = button(w, c.jobButton);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->text(), QString::fromLatin1(c.jobCaption));
        EXPECT_TRUE(page->isAncestorOf(job));
        if (!c.label) continue;
        QStringList labels;
        for (const QLabel *l : page->findChildren<QLabel *>()) labels << l->text();
        EXPECT_TRUE(labels.contains(QString::fromLatin1(c.label))) << labels.join(QLatin1Char('|')).toStdString();
        QLineEdit *box = w->box(QString::fromLatin1(c.box));
        QPushButton *change = button(w, c.change);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(change, nullptr);
        EXPECT_TRUE(page->isAncestorOf(box));
        EXPECT_EQ(change->text(), QStringLiteral("change"));
        EXPECT_GE(change->x(), box->geometry().right());
        // The path box is wide enough for a full path and file name, the
        // "change" button small beside it, both inside the tab.
        EXPECT_EQ(box->size(), QSize(twipsToPixels(3972), twipsToPixels(288)));
        EXPECT_EQ(change->size(), QSize(twipsToPixels(852), twipsToPixels(252)));
        EXPECT_LE(change->geometry().right(), page->width());
    }
    const char *const databases[] = {"Accounts - main database", "Accounts - History 1", "Accounts - History 2",
                                     "Reports database",         "Estimating database",  "Costing database"};
    int above = -1;
    for (int i = 0; i < 6; ++i) {
        auto *box = w->findChild<QCheckBox *>(QStringLiteral("FileName%1").arg(10 + i));
        ASSERT_NE(box, nullptr) << i;
        EXPECT_EQ(box->text(), QString::fromLatin1(databases[i]));
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft); // the caption left of the box
        EXPECT_TRUE(w->tabs()->widget(1)->isAncestorOf(box));
        EXPECT_GT(box->y(), above);
        above = box->y();
    }
}

// The "Data Export" tab: a block per branch, its path row headed in dark red,
// then a row per ledger with its caption before the last-ID box and the
// "Export" and "Print" buttons after it, each row below the one before.
TEST_F(DataMaintenanceTest, TheDataExportTabShowsABlockPerBranchAsDesigned)
{
    DataMaintenance *w = open();
    ASSERT_NE(w, nullptr);
    QWidget *page = w->tabs()->widget(4);
    ASSERT_EQ(w->tabs()->tabText(4), QStringLiteral("Data Export"));
    const auto labelNamed = [page](const QString &text, int from) -> QLabel * {
        QLabel *found = nullptr;
        for (QLabel *l : page->findChildren<QLabel *>())
            if (l->text() == text && l->y() >= from && (!found || l->y() < found->y())) found = l;
        return found;
    };
    const struct {
        const char *caption, *kind;
    } rows[] = {{"Last Debtors Trans ID", "Drs"},
                {"Last Creditors Trans ID", "Crs"},
                {"Last Ledger Trans ID", "Led"},
                {"Last Cost Ledger Trans ID", "CostLed"}};
    int above = -1;
    for (int branch = 1; branch <= 2; ++branch) {
        SCOPED_TRACE(branch);
        QLabel *head = labelNamed(QStringLiteral("Path to Company 00%1").arg(branch - 1), above + 1);
        ASSERT_NE(head, nullptr);
        head->ensurePolished();
        EXPECT_EQ(head->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QLineEdit *path = w->box(QStringLiteral("txtCompany%1Path").arg(branch));
        QPushButton *change = w->findChild<QPushButton *>(QStringLiteral("btnPathToCompany%1").arg(branch));
        ASSERT_TRUE(path && change);
        EXPECT_EQ(change->text(), QStringLiteral("change"));
        EXPECT_LT(head->geometry().right(), path->x());
        EXPECT_LT(path->geometry().right(), change->x());
        above = path->geometry().bottom();
        for (const auto &row : rows) {
            SCOPED_TRACE(row.caption);
            QLabel *label = labelNamed(QString::fromLatin1(row.caption), above + 1);
            QLineEdit *box = w->box(QStringLiteral("txt%1TransID%2").arg(QLatin1String(row.kind)).arg(branch));
            auto *exportButton = w->findChild<QPushButton *>(
                    QStringLiteral("btnExport%1Company%2").arg(QLatin1String(row.kind)).arg(branch));
            auto *print = w->findChild<QPushButton *>(
                    QStringLiteral("btn%1%2Print").arg(QLatin1String(row.kind)).arg(branch));
            ASSERT_TRUE(label && box && exportButton && print);
            EXPECT_EQ(exportButton->text(), QStringLiteral("Export"));
            EXPECT_EQ(print->text(), QStringLiteral("Print"));
            for (QWidget *c :
                 {static_cast<QWidget *>(box), static_cast<QWidget *>(exportButton), static_cast<QWidget *>(print)}) {
                EXPECT_TRUE(page->isAncestorOf(c));
                EXPECT_GT(c->y(), above); // below the row before
            }
            EXPECT_LT(label->geometry().right(), box->x());
            EXPECT_LT(box->geometry().right(), exportButton->x());
            EXPECT_LT(exportButton->geometry().right(), print->x());
            EXPECT_LE(print->geometry().right(), page->width());
            above = box->geometry().bottom();
        }
    }
}

// A chosen path that cannot be stored ends the chooser without a message:
// neither the stored field nor the box changes.
TEST_F(DataMaintenanceTest, APathThatCannotBeStoredChangesNothingAndSaysNothing)
{
    DataMaintenance *w = open();
    db->execute(QStringLiteral("CREATE TRIGGER RefuseSettings BEFORE UPDATE ON DataMaintenance "
                               "BEGIN SELECT RAISE(ABORT, 'settings locked'); END"));
    DataMaintenance::setPathChooser(
            [&](const QString &, bool) -> std::optional<QString> { return tempPath(QStringLiteral("Backup.db")); });
    {
        ScriptedMsg msg(gtestMsgFailure());
        button(w, "ChangeBackUp")->click();
        EXPECT_TRUE(msg.shown().isEmpty());
    }
    EXPECT_TRUE(DataMaintenanceStore::value(*db, u"BackupPath").isNull());
    EXPECT_EQ(w->box(QStringLiteral("BackupPath"))->text(), QStringLiteral(" "));
}

TEST_F(DataMaintenanceTest, BackupAnsweredNoAtTheShutdownKeepsTheOldFileThenYesEndsTheProgram)
{
    DataMaintenance *w = open();
    const QString target = tempPath(QStringLiteral("Backup.db"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old backup");
    }
    // Nothing stored yet: refused though a path is typed.
    w->box(QStringLiteral("BackupPath"))->setText(target);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("No Backup File Name Specified"), vbOK);
        button(w, "BackupB")->click();
        EXPECT_TRUE(msg.done());
    }
    DataMaintenanceStore::setValue(*db, u"BackupPath", Variant(target));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("WARNING - OVERWRITE FILE"), vbYes);
        msg.expect(QStringLiteral("WARNING - Tavora Shutdown"), vbNo);
        button(w, "BackupB")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(bytesOf(target), QByteArray("old backup"));
    // The company database itself is refused.
    w->box(QStringLiteral("BackupPath"))->setText(dbPath);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Invalid Path"), vbOK);
        button(w, "BackupB")->click();
        EXPECT_TRUE(msg.done());
    }
    w->box(QStringLiteral("BackupPath"))->setText(target);
    ScopedExitFunction exitFunction;
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("WARNING - OVERWRITE FILE"), vbYes);
        msg.expect(QStringLiteral("WARNING - Tavora Shutdown"), vbYes);
        msg.expect(QStringLiteral("Backup Succesfull"), vbOK);
        EXPECT_THROW(w->runJob(FileJob::Backup), ProgramEnded);
        EXPECT_TRUE(msg.done());
    }
    // The hourglass of the copy is gone once the outcome shows.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(checkIntegrity(target).isEmpty());
    auto copy = Database::open(target);
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'ANNA'")).toLongLong(), 1);
    // The session's row went before the copy: the backup holds no live session.
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM Sessions")).toLongLong(), 0);
}

TEST_F(DataMaintenanceTest, AnotherClerkInTheDatabaseRefusesTheJobBeforeTheShutdownQuestion)
{
    DataMaintenance *w = open();
    const QString target = tempPath(QStringLiteral("Backup.db"));
    DataMaintenanceStore::setValue(*db, u"BackupPath", Variant(target));
    w->box(QStringLiteral("BackupPath"))->setText(target);
    Sessions::registerSession(*db, QStringLiteral("BOB"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Database In Use"), vbOK,
                           QStringLiteral("Other users are working in this database: BOB."), MsgIcon::Exclamation,
                           MsgButtons::OK});
    button(w, "BackupB")->click();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(db->isOpen());
}

// A clerk who logs in while the shutdown question waits for its answer is
// found before anything closes: the file is not replaced under that clerk.
TEST_F(DataMaintenanceTest, AClerkWhoLogsInWhileTheShutdownQuestionWaitsRefusesTheJob)
{
    DataMaintenance *w = open();
    const QString saved = tempPath(QStringLiteral("Saved.db"));
    backupDatabase(dbPath, saved);
    DataMaintenanceStore::setValue(*db, u"RestorePath", Variant(saved));
    w->box(QStringLiteral("RestorePath"))->setText(saved);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("WARNING - OVERWRITE EXISTING DATABASE"), vbYes);
    msg.expect(QStringLiteral("WARNING - Tavora Shutdown"), vbYes);
    msg.expect(ExpectedBox{QStringLiteral("Database In Use"), vbOK,
                           QStringLiteral("Other users are working in this database: BOB."), MsgIcon::Exclamation,
                           MsgButtons::OK});
    // BOB logs in while the shutdown question is on the screen.
    struct LogsInAtTheQuestion final : MessageSink {
        ScriptedMsg &boxes;
        Database &company;
        explicit LogsInAtTheQuestion(ScriptedMsg &m, Database &d) : boxes(m), company(d) {}
        int show(const MsgRequest &box) override
        {
            if (box.title == QStringLiteral("WARNING - Tavora Shutdown"))
                Sessions::registerSession(company, QStringLiteral("BOB"));
            return boxes.show(box);
        }
        std::optional<QString> input(const InputRequest &box) override { return boxes.input(box); }
    } clerk(msg, *db);
    MessageSink *before = setMessageSink(&clerk);
    ScopedExitFunction exitFunction;
    EXPECT_NO_THROW(button(w, "RestoreB")->click());
    setMessageSink(before);
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(db->isOpen());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'ANNA'")), 1);
    EXPECT_TRUE(QDir(QFileInfo(dbPath).absolutePath())
                        .entryList({QFileInfo(dbPath).completeBaseName() + QStringLiteral(" before restore *")})
                        .isEmpty());
}

TEST_F(DataMaintenanceTest, ARestoreFromAMissingFileIsRefusedBeforeAnythingCloses)
{
    DataMaintenance *w = open();
    const QString missing = tempPath(QStringLiteral("Saved.db"));
    DataMaintenanceStore::setValue(*db, u"RestorePath", Variant(missing));
    w->box(QStringLiteral("RestorePath"))->setText(missing);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Invalid Restore File"), vbOK, missing + QStringLiteral(" does not exist."),
                           MsgIcon::Exclamation, MsgButtons::OK});
    button(w, "RestoreB")->click();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(db->isOpen());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'ANNA'")), 1);
}

// Compacting a history database as well: its old copy goes into the folder of
// the old-copy path under its own name, which the old-copy box shows when the
// job ends; the stored path keeps its value. Each database's message comes as
// its compaction ends, before the next database is touched, with the ordinary
// pointer and the old-copy box naming that database's old copy.
TEST_F(DataMaintenanceTest, CompactionShowsEachOldCopyPathInTheBoxAndStoresNone)
{
    DataMaintenance *w = open();
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("hist"))));
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("keep"))));
    const QString history = tempPath(QStringLiteral("hist/Year1.db"));
    ASSERT_TRUE(QFile::copy(dbPath, history));
    const QString old = tempPath(QStringLiteral("keep/Old.db"));
    const QString historyOld = tempPath(QStringLiteral("keep/Year1.db"));
    DataMaintenanceStore::setValue(*db, u"CompactPath", Variant(old));
    w->box(QStringLiteral("CompactPath"))->setText(old);
    ProgramState &state = programState();
    const QString historyBefore = state.HistoryDB1Path;
    state.HistoryDB1Path = history;
    w->findChild<QCheckBox *>(QStringLiteral("FileName11"))->setChecked(true);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("WARNING - Tavora Shutdown"), vbYes);
    msg.expect(QStringLiteral("Compact Succesfull"), vbOK);
    msg.expect(QStringLiteral("Compact Succesfull"), vbOK);
    msg.expect(QStringLiteral("Tavora"), vbOK);
    // What stands on disk and on the screen as each message comes.
    struct Seen {
        bool historyOldCopy;
        QString box;
        bool hourglass;
    };
    struct Watch final : MessageSink {
        ScriptedMsg &boxes;
        DataMaintenance *window;
        QString historyOld;
        std::vector<Seen> seen;
        Watch(ScriptedMsg &m, DataMaintenance *w, QString h) : boxes(m), window(w), historyOld(std::move(h)) {}
        int show(const MsgRequest &box) override
        {
            if (box.title == QStringLiteral("Compact Succesfull"))
                seen.push_back({QFileInfo::exists(historyOld), window->box(QStringLiteral("CompactPath"))->text(),
                                QApplication::overrideCursor() != nullptr});
            return boxes.show(box);
        }
        std::optional<QString> input(const InputRequest &box) override { return boxes.input(box); }
    } watch(msg, w, historyOld);
    MessageSink *before = setMessageSink(&watch);
    ScopedExitFunction exitFunction;
    EXPECT_THROW(w->runJob(FileJob::Compact), ProgramEnded);
    setMessageSink(before);
    state.HistoryDB1Path = historyBefore;
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(watch.seen.size(), 2u);
    EXPECT_FALSE(watch.seen[0].historyOldCopy) << "history 1 was compacted before the company database's message";
    EXPECT_EQ(watch.seen[0].box, old);
    EXPECT_FALSE(watch.seen[0].hourglass);
    EXPECT_TRUE(watch.seen[1].historyOldCopy);
    EXPECT_EQ(watch.seen[1].box, historyOld);
    EXPECT_FALSE(watch.seen[1].hourglass);
    EXPECT_EQ(w->box(QStringLiteral("CompactPath"))->text(), historyOld);
    EXPECT_TRUE(checkIntegrity(historyOld).isEmpty());
    EXPECT_EQ(Database::open(dbPath)->scalar(QStringLiteral("SELECT CompactPath FROM DataMaintenance")).toText(), old);
}

TEST_F(DataMaintenanceTest, ExportSendsTheBranchAndShowsTheStoredId)
{
    DataMaintenance *w = open();
    const QString branch = branchToExport(w, "('00', '001', '1000', 5), ('00', '000', '1000', 6)");
    {
        ScriptedMsg msg(gtestMsgFailure());
        button(w, "btnExportLedCompany2")->click();
        EXPECT_TRUE(msg.shown().isEmpty());
    }
    EXPECT_EQ(w->box(QStringLiteral("txtLedTransID2"))->text(), QStringLiteral("2"));
    EXPECT_EQ(DataMaintenanceStore::value(*db, u"Branch2LedID").toLongLong(), 2);
    EXPECT_EQ(Database::open(branch)
                      ->scalar(QStringLiteral("SELECT group_concat(BranchCode || ':' || Amount) FROM "
                                              "LedTrans"))
                      .toText(),
              QStringLiteral("000:5"));
    // A lower number typed is refused: nothing is sent again, the box and the
    // stored ID stay as they were.
    w->box(QStringLiteral("txtLedTransID2"))->setText(QStringLiteral("0"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{
                QStringLiteral("Export"), vbOK,
                QStringLiteral("The last exported ID is 2: the rows after ID 0 up to ID 2 were exported already and "
                               "the branch's company would hold them twice. Nothing was sent."),
                MsgIcon::Exclamation, MsgButtons::OK});
        button(w, "btnExportLedCompany2")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(w->box(QStringLiteral("txtLedTransID2"))->text(), QStringLiteral("0"));
    EXPECT_EQ(DataMaintenanceStore::value(*db, u"Branch2LedID").toLongLong(), 2);
    EXPECT_EQ(Database::open(branch)->scalar(QStringLiteral("SELECT count(*) FROM LedTrans")).toLongLong(), 1);
    // A number beyond every ID sends nothing (asked about as that number), and
    // the stored ID still moves up to the table's highest.
    w->box(QStringLiteral("txtLedTransID2"))->setText(QStringLiteral("1e20"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(
                ExpectedBox{QStringLiteral("Export"), vbYes,
                            QStringLiteral("Export from ID 9223372036854775807? The last exported ID is 2.\n\nThe rows "
                                           "after ID 2 up to ID 9223372036854775807 would never be exported."),
                            MsgIcon::Question, MsgButtons::YesNo});
        button(w, "btnExportLedCompany2")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(Database::open(branch)->scalar(QStringLiteral("SELECT count(*) FROM LedTrans")).toLongLong(), 1);
    EXPECT_EQ(w->box(QStringLiteral("txtLedTransID2"))->text(), QStringLiteral("2"));
    // The company database as receiving path is refused.
    w->box(QStringLiteral("txtLedTransID2"))->setText(QStringLiteral("2"));
    w->box(QStringLiteral("txtCompany2Path"))->setText(dbPath);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Invalid Branch Database"), vbOK);
        button(w, "btnExportLedCompany2")->click();
        EXPECT_TRUE(msg.done());
    }
}

// The receiving database refuses the rows: the engine's own description in a
// box with no title of its own and no icon, nothing appended, the stored ID
// and the box as they were.
TEST_F(DataMaintenanceTest, AnExportTheReceivingDatabaseRefusesShowsTheEnginesWordsAndChangesNothing)
{
    DataMaintenance *w = open();
    const QString branch = branchToExport(w, "('00', '001', '1000', 5)");
    Database::open(branch)->execute(QStringLiteral(
            "CREATE TRIGGER NoRows BEFORE INSERT ON LedTrans BEGIN SELECT RAISE(ABORT, 'rows refused here'); END"));
    // The engine's description of the failure, as the export raises it.
    QString description;
    try {
        BranchExportRequest r;
        r.table = ExportTable::Led;
        r.branch = 2;
        r.receivingPath = branch;
        exportBranchTransactions(*db, r);
    } catch (const TavError &e) {
        description = e.description();
    }
    ASSERT_FALSE(description.isEmpty());
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QString(), vbOK, description, MsgIcon::None, MsgButtons::OK});
        button(w, "btnExportLedCompany2")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(w->box(QStringLiteral("txtLedTransID2"))->text(), QStringLiteral("0"));
    EXPECT_EQ(DataMaintenanceStore::value(*db, u"Branch2LedID").toLongLong(), 0);
    EXPECT_EQ(Database::open(branch)->scalar(QStringLiteral("SELECT count(*) FROM LedTrans")).toLongLong(), 0);
}

// The question about a typed ID answers the last exported ID as it stood when
// it was asked. Another clerk who exports the same rows while it waits moves
// that ID on: the Yes given to the old one sends nothing, so none of the rows
// the other clerk sent arrives twice.
TEST_F(DataMaintenanceTest, AnExportByAnotherClerkWhileTheQuestionWaitsSendsNothingTwice)
{
    DataMaintenance *w = open();
    const QString branch = branchToExport(w, "('00', '001', '1000', 5), ('00', '001', '1000', 6)");
    w->box(QStringLiteral("txtLedTransID2"))->setText(QStringLiteral("1"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(
            ExpectedBox{QStringLiteral("Export"), vbYes,
                        QStringLiteral("Export from ID 1? The last exported ID is 0.\n\nThe rows after ID 0 up to ID 1 "
                                       "would never be exported."),
                        MsgIcon::Question, MsgButtons::YesNo});
    msg.expect(
            ExpectedBox{QStringLiteral("Export"), vbOK,
                        QStringLiteral("Another export has moved the last exported ID from 0 to 2. Nothing was sent."),
                        MsgIcon::Exclamation, MsgButtons::OK});
    // The other clerk sends both rows while the question is on the screen.
    struct ExportsAtTheQuestion final : MessageSink {
        ScriptedMsg &boxes;
        Database &company;
        QString path;
        ExportsAtTheQuestion(ScriptedMsg &m, Database &d, QString p) : boxes(m), company(d), path(std::move(p)) {}
        int show(const MsgRequest &box) override
        {
            if (box.buttons == MsgButtons::YesNo) {
                BranchExportRequest r;
                r.table = ExportTable::Led;
                r.branch = 2;
                r.receivingPath = path;
                EXPECT_EQ(exportBranchTransactions(company, r).rowsSent, 2);
            }
            return boxes.show(box);
        }
        std::optional<QString> input(const InputRequest &box) override { return boxes.input(box); }
    } clerk(msg, *db, branch);
    MessageSink *before = setMessageSink(&clerk);
    button(w, "btnExportLedCompany2")->click();
    setMessageSink(before);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(Database::open(branch)
                      ->scalar(QStringLiteral("SELECT group_concat(Amount, '|') FROM (SELECT Amount FROM LedTrans "
                                              "ORDER BY ID)"))
                      .toText(),
              QStringLiteral("5|6"));
    EXPECT_EQ(DataMaintenanceStore::value(*db, u"Branch2LedID").toLongLong(), 2);
}

} // namespace
