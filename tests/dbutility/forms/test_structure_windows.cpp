// The structure window (fields shown, updated, added and deleted through its
// boxes and questions) and the equalisation window (its question, its run and
// its log).

#include "forms/PrintPreviewForm.h"
#include "forms/TableModification.h"
#include "forms/TavDBTableStructure.h"
#include "forms/TavUtilsMainMenu.h"

#include "core/UtilityLog.h"
#include "core/UtilityState.h"
#include "core/UtilityUpgrade.h"

#include "db/database.h"
#include "db/table_def.h"
#include "errors/error_log.h"
#include "errors/error_texts.h"
#include "errors/message_sink.h"
#include "errors/program_end.h"
#include "schema/schema_builder.h"
#include "tav_test.h"
#include "ui/Twips.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

namespace {

const char *kParts = R"SQL(
CREATE TABLE [Parts] (
  [ID] COUNTER PRIMARY KEY,
  [Code] TEXT(20) NONEMPTY NOT NULL,
  [Bin] TEXT(20)
);
INSERT INTO [Parts] ([Code], [Bin]) VALUES ('P1', '12'), ('P2', 'A7');
)SQL";

class StructureWindowTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("parts.MDB"));
        OpenOptions o;
        o.create = true;
        Database::open(path, o)->executeScript(generateSql(QString::fromUtf8(kParts)));
        openUtilityDatabase(path);
    }
    void TearDown() override
    {
        if (TavDBTableStructure *w = TavDBTableStructure::instance()) w->close();
        if (PrintPreviewForm *p = PrintPreviewForm::instance()) p->close();
        QApplication::processEvents();
        closeUtilityDatabase();
        TavTest::TearDown();
    }
    // A template file "template.MDB" holding the tables Parts (Code 50 wide) and
    // Bins, made in this order or the other; its path.
    QString makeTemplate(bool binsFirst = false)
    {
        const QString path = tempPath(QStringLiteral("template.MDB"));
        const QString parts = QStringLiteral(
                "CREATE TABLE [Parts] ([ID] COUNTER PRIMARY KEY, [Code] TEXT(50) NONEMPTY NOT NULL, [Bin] TEXT(20));");
        const QString bins = QStringLiteral("CREATE TABLE [Bins] ([Bin] TEXT(20));");
        OpenOptions o;
        o.create = true;
        Database::open(path, o)->executeScript(generateSql(binsFirst ? bins + parts : parts + bins));
        return path;
    }
    TavDBTableStructure *open()
    {
        TavDBTableStructure *w = openTableStructure(nullptr, QStringLiteral("Parts"));
        grid = w->grid();
        return w;
    }
    void pick(TavDBTableStructure *w, int row)
    {
        grid->setCurrentCell(row, 0);
        emit grid->cellClicked(row, 0);
        Q_UNUSED(w);
    }
    template <class T> T *child(TavDBTableStructure *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    QStringList gridRows()
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, 0)->text() + u' ' + grid->item(r, 1)->text() + u' ' + grid->item(r, 2)->text();
        return out;
    }
    // Updates the field shown, answering the warning with OK; the update is
    // refused with this text.
    void expectRefusedUpdate(TavDBTableStructure *w, const QString &text)
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("DATA WILL BE LOST"), vbOK});
        msg.expect(ExpectedBox{QStringLiteral("TavDBUtility"), vbOK, text});
        child<QPushButton>(w, "btnUpdate")->click();
        EXPECT_TRUE(msg.done());
    }
    QTableWidget *grid = nullptr;
};

} // namespace

// Before any listing: the caption "Table Structure", the buttons and the box
// captions as designed, the name box locked, Auto Increment hidden and
// disabled, and the type list holding the 23 type names in code order.
TEST_F(StructureWindowTest, TheWindowOpensAsDesigned)
{
    auto *w = new TavDBTableStructure;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Table Structure"));
    const struct {
        const char *button, *caption;
    } buttons[] = {{"Exit", "E&xit"},
                   {"btnUpdate", "&Update"},
                   {"btnNew", "&New"},
                   {"btnDelete", "&Delete"},
                   {"btnPrint", "&Print"}};
    for (const auto &b : buttons)
        EXPECT_EQ(child<QPushButton>(w, b.button)->text(), QLatin1String(b.caption)) << b.button;
    // Exit carries a picture beside its caption, as the main menu's buttons do.
    EXPECT_FALSE(child<QPushButton>(w, "Exit")->icon().isNull());
    const QStringList labels{"Name",
                             "Field Type",
                             "Size",
                             "Default Value",
                             "Required",
                             "Allow Zero Length",
                             "Ordinal Position",
                             "Validation Rule",
                             "Validation Text"};
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_EQ(child<QLabel>(w, QStringLiteral("Label1_%1").arg(i).toLatin1().constData())->text(), labels[i]);
    EXPECT_TRUE(child<QLineEdit>(w, "fieldName")->isReadOnly());
    QCheckBox *autoIncrement = child<QCheckBox>(w, "chkAutoIncrement");
    EXPECT_EQ(autoIncrement->text(), QStringLiteral("Auto Increment"));
    EXPECT_TRUE(autoIncrement->isHidden());
    EXPECT_FALSE(autoIncrement->isEnabled());
    QComboBox *type = child<QComboBox>(w, "fieldType");
    EXPECT_TRUE(type->isEditable());
    QStringList types;
    for (int i = 0; i < type->count(); ++i) types << type->itemText(i);
    EXPECT_EQ(types, (QStringList{"Unknown",   "Boolean", "Byte",    "Integer", "Long",        "Currency",
                                  "Single",    "Double",  "Date",    "Binary",  "Text",        "Long Binary",
                                  "Memo",      "Unknown", "Unknown", "Unknown", "Big Integer", "Unknown",
                                  "Character", "Numeric", "Decimal", "Float",   "Time"}));
    QTableWidget *g = child<QTableWidget>(w, "Grid1");
    QStringList headings;
    for (int c = 0; c < g->columnCount(); ++c) headings << g->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, (QStringList{"Column", "Type", "Size"}));
    delete w;
}

TEST_F(StructureWindowTest, AFieldIsShownAndAWiderTextUpdatedAfterTheWarning)
{
    TavDBTableStructure *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Parts"));
    EXPECT_EQ(gridRows(), (QStringList{QStringLiteral("ID Long 4"), QStringLiteral("Code Text 20"),
                                       QStringLiteral("Bin Text 20")}));
    // The name, type and size columns are 2500, 1000 and 800 twips wide.
    EXPECT_EQ((QList<int>{grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(2)}),
              (QList<int>{twipsToPixels(2500), twipsToPixels(1000), twipsToPixels(800)}));
    pick(w, 0);
    EXPECT_TRUE(child<QCheckBox>(w, "chkAutoIncrement")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "chkAutoIncrement")->isHidden());
    pick(w, 1);
    EXPECT_EQ(child<QLineEdit>(w, "fieldName")->text(), QStringLiteral("Code"));
    EXPECT_TRUE(child<QLineEdit>(w, "fieldName")->isReadOnly());
    EXPECT_EQ(child<QComboBox>(w, "fieldType")->currentText(), QStringLiteral("Text"));
    EXPECT_EQ(child<QLineEdit>(w, "fieldRequired")->text(), QStringLiteral("True"));
    EXPECT_EQ(child<QLineEdit>(w, "fieldAllowZeroLength")->text(), QStringLiteral("False"));
    EXPECT_EQ(child<QLineEdit>(w, "fieldOrdinalPosition")->text(), QStringLiteral("1"));
    EXPECT_TRUE(child<QCheckBox>(w, "chkAutoIncrement")->isHidden());

    // Cancel changes nothing; OK rebuilds.
    child<QLineEdit>(w, "fieldSize")->setText(QStringLiteral("100"));
    for (const int answer : {vbCancel, vbOK}) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(
                ExpectedBox{QStringLiteral("DATA WILL BE LOST"), answer,
                            QStringLiteral("Data in this field will be lost!\n\nSelect OK to proceed, cancel to abort"),
                            MsgIcon::Exclamation, MsgButtons::OKCancel});
        child<QPushButton>(w, "btnUpdate")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(gridRows(), (QStringList{QStringLiteral("ID Long 4"), QStringLiteral("Code Text 100"),
                                       QStringLiteral("Bin Text 20"), QStringLiteral("Old1 Text 20")}));
    EXPECT_EQ(UtilityDB().db->scalar(QStringLiteral("SELECT group_concat(Code || '=' || Old1) FROM Parts")).toText(),
              QStringLiteral("P1=P1,P2=P2"));
}

TEST_F(StructureWindowTest, TextToLongWithLettersChangesNothingAndSaysSo)
{
    TavDBTableStructure *w = open();
    pick(w, 2);
    child<QComboBox>(w, "fieldType")->setEditText(QStringLiteral("Long"));
    expectRefusedUpdate(w, QStringLiteral("Type mismatch Field Bin, record 2: \"A7\".\n\nUnable to copy the data into "
                                          "the new field.\n\nThe table has not been changed."));
    EXPECT_EQ(readTableDef(*UtilityDB().db, QStringLiteral("Parts")).fields.size(), 3u);
    EXPECT_EQ(readTableDef(*UtilityDB().db, QStringLiteral("Parts")).fields[2].type, int(FieldType::Text));
}

// A refused update names the step it stopped at: parked values that were
// never copied keep "Removing Oldx field."; a field dropped since it was
// shown, "Renaming field."; nothing changes either way.
TEST_F(StructureWindowTest, ARefusedUpdateNamesTheStepItStoppedAt)
{
    Database &db = *UtilityDB().db;
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS [_tav_fieldprops] (TableName TEXT, FieldName TEXT, "
                              "PropName TEXT, PropValue TEXT)"));
    db.execute(QStringLiteral("ALTER TABLE [Parts] ADD COLUMN [Old1] TEXT(20)"));
    db.execute(QStringLiteral("UPDATE [Parts] SET [Old1] = [Bin], [Bin] = NULL WHERE [ID] = 2"));
    db.execute(QStringLiteral("INSERT INTO [_tav_fieldprops] VALUES ('Parts', 'Old1', 'UncopiedValuesOf', 'Bin')"));
    db.execute(QStringLiteral("INSERT INTO [_tav_fieldprops] VALUES ('Parts', 'Old1', 'ParkedFrom', 'Bin')"));
    TavDBTableStructure *w = open();
    pick(w, 1);
    child<QLineEdit>(w, "fieldSize")->setText(QStringLiteral("30"));
    expectRefusedUpdate(w,
                        QStringLiteral("The field Old1 of Parts still holds values that were not copied into Bin. Copy "
                                       "them into Bin, or delete Old1 yourself, before the table is changed again."
                                       "\n\nRemoving Oldx field."));
    EXPECT_EQ(readTableDef(db, QStringLiteral("Parts")).fields[1].size, 20);

    pick(w, 2);
    db.execute(QStringLiteral("ALTER TABLE [Parts] DROP COLUMN [Bin]"));
    expectRefusedUpdate(w, errorDescription(3265) + QStringLiteral("\n\nRenaming field."));
    EXPECT_EQ(readTableDef(db, QStringLiteral("Parts")).fields.size(), 3u);
}

TEST_F(StructureWindowTest, ANewFieldIsAddedAndAFieldDeletedAfterTheQuestion)
{
    TavDBTableStructure *w = open();
    pick(w, 2);
    child<QPushButton>(w, "btnNew")->click();
    EXPECT_FALSE(child<QLineEdit>(w, "fieldName")->isReadOnly());
    EXPECT_EQ(child<QLineEdit>(w, "fieldOrdinalPosition")->text(), QStringLiteral("3"));
    child<QLineEdit>(w, "fieldName")->setText(QStringLiteral("Shelf"));
    // The flag boxes toggle on a double click.
    QLineEdit *required = child<QLineEdit>(w, "fieldRequired");
    required->setText(QString());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(required, &dbl);
    EXPECT_EQ(required->text(), QStringLiteral("True"));
    QApplication::sendEvent(required, &dbl);
    EXPECT_EQ(required->text(), QStringLiteral("False"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        child<QPushButton>(w, "btnUpdate")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(gridRows().last(), QStringLiteral("Shelf Text 20"));
    EXPECT_TRUE(child<QLineEdit>(w, "fieldName")->isReadOnly());

    // A name the table has: the engine's refusal and the step.
    child<QPushButton>(w, "btnNew")->click();
    child<QLineEdit>(w, "fieldName")->setText(QStringLiteral("code"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("TavDBUtility"), vbOK,
                               QStringLiteral("Can't define field more than once.\n\nCreating new field.")});
        child<QPushButton>(w, "btnUpdate")->click();
        EXPECT_TRUE(msg.done());
    }

    // No keeps the field (and refills), Yes deletes it.
    for (const int answer : {vbNo, vbYes}) {
        grid->setCurrentCell(3, 1);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Confirm Field Delete"), answer,
                               QStringLiteral("Are you sure that you want to delete the field Shelf?"), std::nullopt,
                               MsgButtons::YesNo});
        child<QPushButton>(w, "btnDelete")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(grid->rowCount(), 3);
}

// "List Structure" puts the window at the top of the screen, as high as the
// screen less 400 twips, every time: also when it refills the window after a
// change the clerk made in a window moved and made smaller.
TEST_F(StructureWindowTest, EveryListingPutsTheWindowAtTheTopOfTheScreen)
{
    TavDBTableStructure *w = open();
    const QRect area = w->screen()->availableGeometry();
    const int high = area.height() - twipsToPixels(1000);
    EXPECT_EQ(w->pos().y(), area.top());
    EXPECT_EQ(w->height(), high);
    const int across = w->pos().x() + 30;
    const auto movedAway = [&] {
        w->move(across, area.top() + 90);
        w->resize(w->width(), 300);
    };
    movedAway();
    pick(w, 2);
    child<QPushButton>(w, "btnNew")->click();
    child<QLineEdit>(w, "fieldName")->setText(QStringLiteral("Shelf"));
    child<QPushButton>(w, "btnUpdate")->click();
    ASSERT_EQ(gridRows().last(), QStringLiteral("Shelf Text 20"));
    EXPECT_EQ(w->pos(), QPoint(across, area.top()));
    EXPECT_EQ(w->height(), high);

    movedAway();
    grid->setCurrentCell(3, 0);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Confirm Field Delete"), vbNo});
        child<QPushButton>(w, "btnDelete")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(w->pos(), QPoint(across, area.top()));
    EXPECT_EQ(w->height(), high);

    movedAway();
    EXPECT_EQ(openTableStructure(nullptr, QStringLiteral("Parts")), w);
    EXPECT_EQ(w->pos(), QPoint(across, area.top()));
    EXPECT_EQ(w->height(), high);
}

// A resize gives the grid the window's width less 800 twips and its height
// less 4664; the labels and their boxes follow it down, the first 108 twips
// below the grid's bottom and each further one 360 below the one before.
TEST_F(StructureWindowTest, TheBoxesFollowTheGridsBottomWhenTheWindowIsResized)
{
    TavDBTableStructure *w = open();
    const char *const boxes[9] = {"fieldName",
                                  "fieldType",
                                  "fieldSize",
                                  "fieldDefaultValue",
                                  "fieldRequired",
                                  "fieldAllowZeroLength",
                                  "fieldOrdinalPosition",
                                  "fieldValidationRule",
                                  "fieldValidationText"};
    for (const QSize twips : {QSize(6000, 7000), QSize(9000, 11000), QSize(7013, 8117)}) {
        w->resize(twipsToPixels(twips.width()), twipsToPixels(twips.height()));
        QApplication::processEvents();
        const QRect g = grid->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(twipsToPixels(120), twipsToPixels(840))) << twips.width();
        EXPECT_EQ(g.width(), twipsToPixels(pixelsToTwips(w->width()) - 800)) << twips.width();
        EXPECT_EQ(g.height(), twipsToPixels(pixelsToTwips(w->height()) - 4664)) << twips.height();
        const double below = pixelsToTwips(g.y() + g.height()) + 108;
        for (int i = 0; i < 9; ++i) {
            const int top = twipsToPixels(below + 360 * i);
            EXPECT_EQ(child<QLabel>(w, QStringLiteral("Label1_%1").arg(i).toLatin1().constData())->y(), top)
                    << twips.height() << " label " << i;
            EXPECT_EQ(w->findChild<QWidget *>(QLatin1String(boxes[i]))->y(), top) << twips.height() << " " << boxes[i];
        }
    }
}

// A field the engine will not delete (the counter that keys the table, a
// field of an index) is reported under "Unable To Delete Field" and stays.
TEST_F(StructureWindowTest, ARefusedDeleteIsReportedAndTheFieldStays)
{
    UtilityDB().db->execute(QStringLiteral("CREATE INDEX [Parts_Bin] ON [Parts] ([Bin])"));
    TavDBTableStructure *w = open();
    const QStringList before = gridRows();
    for (const int row : {0, 2}) {
        grid->setCurrentCell(row, 0);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Confirm Field Delete"), vbYes});
        msg.expect(
                ExpectedBox{QStringLiteral("Unable To Delete Field"), vbOK,
                            QStringLiteral("Can't delete a field that is part of an index or is needed by the system."),
                            MsgIcon::Exclamation, MsgButtons::OK});
        child<QPushButton>(w, "btnDelete")->click();
        EXPECT_TRUE(msg.done()) << row;
        EXPECT_EQ(gridRows(), before) << row;
    }
}

TEST_F(StructureWindowTest, TheEqualisationWindowAsksRunsAndLogs)
{
    const QString templatePath = makeTemplate();
    const QString target = UtilityDB().db->path();
    closeUtilityDatabase();
    const QString logPath = tempPath(QStringLiteral("TavUtils.Txt"));
    ErrorLog::open(logPath);
    bool closed = false;
    TableModification *w = openTableModification(nullptr, templatePath, target, [&] { closed = true; });
    auto *proceed = w->findChild<QPushButton *>(QStringLiteral("ProceedToModify"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Proceed With Modification?"), vbNo, std::nullopt, MsgIcon::Critical,
                               MsgButtons::YesNo});
        proceed->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(QFile(logPath).size(), 0);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Proceed With Modification?"), vbYes});
        msg.expect(ExpectedBox{QStringLiteral("Update Complete"), vbOK, std::nullopt, MsgIcon::Information});
        proceed->click();
        EXPECT_TRUE(msg.done());
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Complete"), vbOK, QStringLiteral("Query Defs updated successfully!")});
        w->findChild<QPushButton *>(QStringLiteral("btnQueryDefs"))->click();
        EXPECT_TRUE(msg.done());
    }
    ErrorLog::close();
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"Tavora Utility - ")));
    EXPECT_EQ(lines[1], QStringLiteral("\"Database file to be modified = %1\"").arg(target));
    EXPECT_TRUE(lines.contains(QStringLiteral("\"  Added TableDef - Bins\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\"*  Appended 2 records\"")));
    EXPECT_EQ(lines.last(), QStringLiteral("\"Database file to be modified = %1\"").arg(target));
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("CurrentTableName"))->text(), QStringLiteral("Bins"));

    // Exit is a button with a picture.
    auto *exit = w->findChild<QPushButton *>(QStringLiteral("Exit"));
    EXPECT_FALSE(exit->icon().isNull());
    EXPECT_EQ(exit->text(), QStringLiteral("E&xit"));
    exit->click();
    QApplication::processEvents();
    EXPECT_TRUE(closed);
    auto db = Database::open(target);
    EXPECT_EQ(readTableDef(*db, QStringLiteral("Parts")).field(QStringLiteral("Code"))->size, 50);
}

// Stored queries equalised before the structure: a template query over a table
// the file lacks ends it with the engine's description under the program's own
// title, OK only, no handler and nothing logged after the path; the file keeps
// its own queries.
TEST_F(StructureWindowTest, ARefusedQueryEqualisationShowsTheDescriptionAndKeepsTheQueries)
{
    const QString templatePath = makeTemplate();
    Database::open(templatePath)->executeScript(QStringLiteral("CREATE VIEW [Bin List] AS SELECT [Bin] FROM [Bins]"));
    const QString target = UtilityDB().db->path();
    closeUtilityDatabase();
    Database::open(target)->executeScript(QStringLiteral("CREATE VIEW [Mine] AS SELECT [Code] FROM [Parts]"));
    const QString logPath = tempPath(QStringLiteral("TavUtils.Txt"));
    ErrorLog::open(logPath);
    TableModification *w = openTableModification(nullptr, templatePath, target);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QString(), vbOK, errorDescription(3078), MsgIcon::None, MsgButtons::OK});
        w->findChild<QPushButton *>(QStringLiteral("btnQueryDefs"))->click();
        EXPECT_TRUE(msg.done());
    }
    ErrorLog::close();
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts),
              QStringList{QStringLiteral("\"Database file to be modified = %1\"").arg(target)});
    const auto views = queryDefs(*Database::open(target));
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].name, QStringLiteral("Mine"));

    // The refused equalisation let go of both files: the structure run opens
    // them exclusively at once, and the stored queries go across after it.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Proceed With Modification?"), vbYes});
        msg.expect(ExpectedBox{QStringLiteral("Update Complete"), vbOK});
        msg.expect(ExpectedBox{QStringLiteral("Complete"), vbOK, QStringLiteral("Query Defs updated successfully!"),
                               MsgIcon::Information, MsgButtons::OK});
        w->findChild<QPushButton *>(QStringLiteral("ProceedToModify"))->click();
        w->findChild<QPushButton *>(QStringLiteral("btnQueryDefs"))->click();
        EXPECT_TRUE(msg.done());
    }
    const auto equalised = queryDefs(*Database::open(target));
    ASSERT_EQ(equalised.size(), 1u);
    EXPECT_EQ(equalised[0].name, QStringLiteral("Bin List"));
    w->close();
}

// A second run starts the tables' gauge from nothing: while it works on a
// table, the gauge shows the tables done in this run, not the last run's end.
TEST_F(StructureWindowTest, ASecondEqualisationRunStartsTheTablesGaugeAgain)
{
    // The run's first table is the one that fails.
    const QString templatePath = makeTemplate(true);
    const int bins = int(tableNames(*Database::open(templatePath)).indexOf(QStringLiteral("Bins")));
    ASSERT_EQ(bins, 0);
    const QString target = UtilityDB().db->path();
    closeUtilityDatabase();
    TableModification *w = openTableModification(nullptr, templatePath, target);
    auto *gauge = w->findChild<QProgressBar *>(QStringLiteral("TablesGauge"));
    ASSERT_NE(gauge, nullptr);

    // Every box shown, with the gauge's value and maximum at that moment.
    struct GaugeSink : MessageSink {
        QProgressBar *gauge = nullptr;
        QStringList seen;
        int show(const MsgRequest &box) override
        {
            seen << QStringLiteral("%1 %2/%3").arg(box.title).arg(gauge->value()).arg(gauge->maximum());
            return box.buttons == MsgButtons::YesNo ? vbYes : allowedAnswers(box.buttons).value(0, vbOK);
        }
        std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    } sink;
    sink.gauge = gauge;
    MessageSink *before = setMessageSink(&sink);
    w->findChild<QPushButton *>(QStringLiteral("ProceedToModify"))->click();
    const int tables = gauge->maximum();
    ASSERT_EQ(sink.seen.value(1), QStringLiteral("Update Complete %1/%1").arg(tables));

    // The table Bins cannot be made again: a view holds its name.
    Database::open(target)->executeScript(QStringLiteral("DROP TABLE [Bins]; CREATE VIEW [Bins] AS SELECT 1 AS [Bin]"));
    sink.seen.clear();
    w->findChild<QPushButton *>(QStringLiteral("ProceedToModify"))->click();
    setMessageSink(before);
    ASSERT_GE(sink.seen.size(), 2);
    EXPECT_EQ(sink.seen[1].section(u' ', -1), QStringLiteral("%1/%2").arg(bins).arg(tables));
}

// While the values of a rebuilt field are copied, the caption under the
// fields' gauge names the table and the row being copied (from 0) and the
// gauge shows that row as a share of the rows, out of 100; once the copy is
// over the caption is the table's own again.
TEST_F(StructureWindowTest, TheCopyIntoARebuiltFieldShowsItsRowUnderTheFieldsGauge)
{
    // Bin becomes a Long: "12" converts, "A7" of the second row cannot.
    const QString templatePath = tempPath(QStringLiteral("template.MDB"));
    OpenOptions o;
    o.create = true;
    Database::open(templatePath, o)
            ->executeScript(generateSql(QStringLiteral("CREATE TABLE [Parts] ([ID] COUNTER PRIMARY KEY, [Code] "
                                                       "TEXT(20) NONEMPTY NOT NULL, [Bin] LONG);")));
    const QString target = UtilityDB().db->path();
    closeUtilityDatabase();
    TableModification *w = openTableModification(nullptr, templatePath, target);
    auto *caption = w->findChild<QLabel *>(QStringLiteral("Label4"));
    auto *gauge = w->findChild<QProgressBar *>(QStringLiteral("FieldsGauge"));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(gauge, nullptr);

    // Every box shown, with the caption and the fields' gauge at that moment.
    struct CaptionSink : MessageSink {
        QLabel *caption = nullptr;
        QProgressBar *gauge = nullptr;
        QStringList seen;
        int show(const MsgRequest &box) override
        {
            seen << QStringLiteral("%1 | %2 | %3/%4")
                            .arg(box.title, caption->text())
                            .arg(gauge->value())
                            .arg(gauge->maximum());
            return box.buttons == MsgButtons::YesNo ? vbYes : allowedAnswers(box.buttons).value(0, vbOK);
        }
        std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    } sink;
    sink.caption = caption;
    sink.gauge = gauge;
    MessageSink *before = setMessageSink(&sink);
    w->findChild<QPushButton *>(QStringLiteral("ProceedToModify"))->click();
    setMessageSink(before);
    // The question, the error at the second row's value, the end of the run.
    ASSERT_EQ(sink.seen.size(), 3) << qPrintable(sink.seen.join(u'\n'));
    EXPECT_TRUE(sink.seen[1].endsWith(QStringLiteral(" | Appending records to Parts - 1 | 50/100")))
            << qPrintable(sink.seen[1]);
    EXPECT_TRUE(sink.seen[2].startsWith(QStringLiteral("Update Complete | % Complete - This Table | ")))
            << qPrintable(sink.seen[2]);
    w->close();
}

// Equalising to the program's own template: the window shows the kind, not
// the temporary path, runs against the built template, and its temporary file
// goes when the window closes.
TEST_F(StructureWindowTest, TheOwnTemplateShowsItsKindAndGoesWithTheWindow)
{
    const QString target = UtilityDB().db->path();
    closeUtilityDatabase();
    auto own = std::make_unique<OwnTemplate>(TemplateKind::Reports);
    const QString templatePath = own->path();
    const QString templateFolder = QFileInfo(templatePath).absolutePath();
    bool closed = false;
    TableModification *w = openTableModification(nullptr, std::move(own), target, [&] { closed = true; });
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("TemplateDatabaseName"))->text(),
              QStringLiteral("Reports template"));
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("ModifyDatabaseName"))->text(), target);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Proceed With Modification?"), vbYes});
        msg.expect(ExpectedBox{QStringLiteral("Update Complete"), vbOK, std::nullopt, MsgIcon::Information});
        w->findChild<QPushButton *>(QStringLiteral("ProceedToModify"))->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(QFileInfo(templatePath).isFile());
    w->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(QFileInfo::exists(templatePath));
    EXPECT_FALSE(QFileInfo::exists(templateFolder));
    // The template's tables were added to the file; its own table stays.
    auto db = Database::open(target);
    auto templ = std::make_unique<OwnTemplate>(TemplateKind::Reports);
    auto reports = Database::open(templ->path());
    const QString anyTable = reports->scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                            "name NOT LIKE 'sqlite%' ORDER BY name LIMIT 1"))
                                     .toString();
    ASSERT_FALSE(anyTable.isEmpty());
    EXPECT_EQ(
            db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('%1', 'Parts')").arg(anyTable))
                    .toLongLong(),
            2);
}

// The program ended while the equalisation window is still open (the main
// menu's Exit answered Yes, or an error handler's "end") removes the program's
// own template it was built into: the process ends without closing the window.
TEST_F(StructureWindowTest, TheOwnTemplateGoesWhenTheProgramEndsWithTheWindowOpen)
{
    const QString target = UtilityDB().db->path();
    closeUtilityDatabase();
    auto own = std::make_unique<OwnTemplate>(TemplateKind::Reports);
    const QString templateFolder = QFileInfo(own->path()).absolutePath();
    TableModification *w = openTableModification(nullptr, std::move(own), target);
    ASSERT_TRUE(QFileInfo::exists(templateFolder));
    int exitCode = -1;
    {
        ScopedExitFunction exit([&](int code) { exitCode = code; });
        terminateProgram(0);
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(templateFolder));
    delete w; // the process would be gone: the window goes without its template again
}

// The main menu steps aside (minimised, its equalise button disabled) while
// the equalisation window is open; closing that window, by Exit or by its close
// box, brings the main menu back to its normal size with the button enabled.
TEST_F(StructureWindowTest, ClosingTheEqualisationWindowBringsTheMainMenuBack)
{
    const QString target = UtilityDB().db->path();
    closeUtilityDatabase();
    TavUtilsMainMenu &menu = TavUtilsMainMenu::instance();
    menu.show();
    auto *equalise = menu.findChild<QPushButton *>(QStringLiteral("EqualiseDatabase"));
    ASSERT_NE(equalise, nullptr);
    for (const bool byExit : {true, false}) {
        // The file chooser takes the target as soon as it is up.
        QTimer pickFile;
        QObject::connect(&pickFile, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible()) {
                    dialog->selectFile(target);
                    static_cast<QDialog *>(dialog)->accept();
                }
        });
        pickFile.start(20);
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expectInput(QStringLiteral("Equalise The Structure Of 2 Database Files"), QStringLiteral("Company"));
            menu.equaliseDatabase();
            EXPECT_TRUE(msg.done());
        }
        pickFile.stop();
        TableModification *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = dynamic_cast<TableModification *>(top); found && found->isVisible()) w = found;
        ASSERT_NE(w, nullptr) << byExit;
        EXPECT_TRUE(menu.isMinimized()) << byExit;
        EXPECT_FALSE(equalise->isEnabled()) << byExit;
        if (byExit)
            w->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
        else
            w->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(menu.isMinimized()) << byExit;
        EXPECT_TRUE(menu.isVisible()) << byExit;
        EXPECT_TRUE(equalise->isEnabled()) << byExit;
    }
    menu.hide();
}

// The table shown was dropped meanwhile (the SQL window, another clerk): a
// click on a field, an update and a delete's refill each report the engine's
// refusal in a box and the window stays, the grid emptied by the refill.
TEST_F(StructureWindowTest, ATableDroppedMeanwhileIsReportedNotThrownOut)
{
    TavDBTableStructure *w = open();
    pick(w, 1);
    UtilityDB().db->execute(QStringLiteral("DROP TABLE Parts"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("TavDBUtility"), vbOK});
        EXPECT_NO_THROW(pick(w, 2));
        EXPECT_TRUE(msg.done());
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Confirm Field Delete"), vbNo});
        msg.expect(ExpectedBox{QStringLiteral("TavDBUtility"), vbOK});
        EXPECT_NO_THROW(child<QPushButton>(w, "btnDelete")->click());
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(w->isVisible());
}
