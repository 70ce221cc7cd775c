// The import window as an administrator works it: a file chosen, its fields
// mapped, a bad record asked about at the "Continue" question, the import done.

#include "dbutility/core/company_fixture.h"

#include "forms/FileChoice.h"
#include "forms/ImportDataForm.h"

#include "ui/Twips.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

class ImportDataFormTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        db->execute(QStringLiteral("CREATE TABLE Parts (Code TEXT(10), Qty DOUBLE)"));
        window = std::make_unique<ImportDataForm>(*db, QStringLiteral("Parts"));
    }
    void TearDown() override
    {
        setFileChooser({});
        window.reset();
        CompanyFileTest::TearDown();
    }
    void choose(const QString &path)
    {
        setFileChooser([path, this](const FileChoice &c) {
            chosenWith = c;
            return std::optional<QString>(path);
        });
        window->findChild<QPushButton *>(QStringLiteral("btnOpenTxtFile"))->click();
    }
    QString writeFile(const QByteArray &bytes)
    {
        const QString path = tempPath(QStringLiteral("parts.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    void clickImport() { window->findChild<QPushButton *>(QStringLiteral("btnImportAsSelected"))->click(); }
    static ExpectedBox completeBox()
    {
        return {QStringLiteral("Import Complete"), vbOK, QStringLiteral("Import Complete!"), MsgIcon::Information};
    }
    std::unique_ptr<ImportDataForm> window;
    FileChoice chosenWith;
};

// The heading and the two buttons carry their captions as designed, the
// buttons without access keys.
TEST_F(ImportDataFormTest, TheCaptionsAreAsDesigned)
{
    const struct {
        const char *control;
        const char *caption;
    } cases[] = {{"Label1", "Match up imported fields to Database Fields"},
                 {"btnOpenTxtFile", "Open Input File"},
                 {"btnImportAsSelected", "Import As Specified"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.control);
        const QString name = QString::fromLatin1(k.control);
        if (auto *b = window->findChild<QPushButton *>(name))
            EXPECT_EQ(b->text(), QString::fromLatin1(k.caption));
        else if (auto *l = window->findChild<QLabel *>(name))
            EXPECT_EQ(l->text(), QString::fromLatin1(k.caption));
        else
            ADD_FAILURE() << "no such control";
    }
}

// A bad record is asked about: Yes tries it again (the same question while
// it stays bad), No rolls everything back and leaves the window open; the
// corrected file then imports whole.
TEST_F(ImportDataFormTest, MappedFieldsImportAndABadRecordIsAskedAbout)
{
    ScriptedMsg msg(gtestMsgFailure());
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("External Data Import"));
    const QString path =
            writeFile("Part,Description,Count\r\nA1,\"Bolt, long\",R12.50\r\nA2,Nut,abc\r\nA3,Washer,4\r\n");
    choose(path);
    ASSERT_EQ(window->rowCount(), 3);
    EXPECT_EQ(chosenWith.title, QStringLiteral("Select text file to import"));
    EXPECT_EQ(chosenWith.filter,
              QStringLiteral("Comma Separated Text|*.CSV|Text|*.TXT|DBase Files|*.DBF|All Files|*.*"));
    EXPECT_EQ(window->sourceLabel(1)->text(), QStringLiteral("Description"));
    EXPECT_EQ(window->targetCombo(0)->currentText(), kDontImport);
    window->targetCombo(0)->setEditText(QStringLiteral("Code"));
    window->targetCombo(2)->setCurrentIndex(window->targetCombo(2)->findText(QStringLiteral("Qty")));

    const QString question = QStringLiteral("\"abc\" is no value for the field Qty.\n\n\"A2\"\n\nContinue Yes / No?");
    msg.expect({kImportQuestionTitle, vbYes, question, MsgIcon::Question, MsgButtons::YesNo});
    msg.expect({kImportQuestionTitle, vbNo, question, MsgIcon::Question, MsgButtons::YesNo});
    clickImport();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(column(QStringLiteral("Parts"), QStringLiteral("Code")).isEmpty());
    EXPECT_TRUE(window->isVisible());

    writeFile("Part,Description,Count\r\nA1,\"Bolt, long\",R12.50\r\nA2,Nut,3\r\nA3,Washer,4\r\n");
    msg.expect(completeBox());
    clickImport();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(column(QStringLiteral("Parts"), QStringLiteral("Code")), (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(column(QStringLiteral("Parts"), QStringLiteral("Qty")), (QStringList{"12.5", "3", "4"}));
    EXPECT_FALSE(window->isVisible());
}

// The rows as laid out: the source label 1212 twips wide at 1320, the target
// combo 2232 wide at 2520, under the "Map To Field" heading.
TEST_F(ImportDataFormTest, RowsHaveTheirLaidOutWidthsAndPlaces)
{
    ScriptedMsg msg(gtestMsgFailure());
    window->show();
    choose(writeFile("Part,Count\nA1,1\n"));
    QApplication::processEvents();
    ASSERT_EQ(window->rowCount(), 2);
    const QWidget *canvas = window->findChild<QWidget *>(QStringLiteral("Picture1"));
    const QLabel *mapTo = window->findChild<QLabel *>(QStringLiteral("Label2"));
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(window->sourceLabel(k)->width(), twipsToPixels(1212));
        EXPECT_EQ(window->targetCombo(k)->width(), twipsToPixels(2232));
        EXPECT_EQ(window->sourceLabel(k)->mapTo(canvas, QPoint()).x(), twipsToPixels(1320));
        EXPECT_EQ(window->targetCombo(k)->mapTo(canvas, QPoint()).x(), twipsToPixels(2520));
    }
    EXPECT_EQ(mapTo->mapTo(canvas, QPoint()).x(), twipsToPixels(2520));
    // The two buttons are laid out alike, 1812 twips wide (wider only where a
    // caption needs it in the desktop's font), not each as wide as its caption.
    const QPushButton *open = window->findChild<QPushButton *>(QStringLiteral("btnOpenTxtFile"));
    const QPushButton *run = window->findChild<QPushButton *>(QStringLiteral("btnImportAsSelected"));
    EXPECT_EQ(open->size(), run->size());
    EXPECT_GE(open->width(), twipsToPixels(1812));
    EXPECT_GE(open->height(), twipsToPixels(252));
}

// A source name longer than its 1212 twips is not cut: the column of names
// moves left into the row's empty room, all alike, still ending at the
// combos; a name longer than even that shows its start and its end, and
// whole in its tip. Names cut at the right would leave "CustomerAddr" twice
// and the administrator guessing which field is which.
TEST_F(ImportDataFormTest, LongSourceNamesAreReadWhole)
{
    ScriptedMsg msg(gtestMsgFailure());
    window->show();
    const QString longest = QStringLiteral("A source field name far longer than any row of this window can show");
    choose(writeFile("Code,CustomerAddressLine1,CustomerAddressLine2," + longest.toUtf8() + "\nA1,x,y,z\n"));
    QApplication::processEvents();
    ASSERT_EQ(window->rowCount(), 4);
    const QWidget *canvas = window->findChild<QWidget *>(QStringLiteral("Picture1"));
    const int left = window->sourceLabel(0)->mapTo(canvas, QPoint()).x();
    EXPECT_LT(left, twipsToPixels(1320));
    EXPECT_GE(left, twipsToPixels(120));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const QLabel *label = window->sourceLabel(k);
        EXPECT_EQ(label->mapTo(canvas, QPoint()).x(), left);
        EXPECT_EQ(left + label->width(), twipsToPixels(1320) + twipsToPixels(1212));
        EXPECT_LE(label->sizeHint().width(), label->width());
    }
    for (int k : {0, 1, 2})
        EXPECT_EQ(window->sourceLabel(k)->text(),
                  QStringList({"Code", "CustomerAddressLine1", "CustomerAddressLine2"})[k]);
    const QLabel *last = window->sourceLabel(3);
    EXPECT_TRUE(last->text().startsWith(QStringLiteral("A source")));
    EXPECT_TRUE(last->text().endsWith(QStringLiteral("show")));
    EXPECT_TRUE(last->text().contains(QChar(0x2026)));
    EXPECT_EQ(last->toolTip(), longest);
    EXPECT_TRUE(window->sourceLabel(1)->toolTip().isEmpty());
}

// "Import Data" clicked again shows the window already open for the table,
// rows and all, instead of a second one; for another table the window opens
// anew for that table.
TEST_F(ImportDataFormTest, ImportDataShowsTheOneWindowOfItsTable)
{
    ScriptedMsg msg(gtestMsgFailure());
    db->execute(QStringLiteral("CREATE TABLE Other (Name TEXT(10))"));
    QWidget view;
    auto windows = [&view] { return view.findChildren<ImportDataForm *>(); };
    openImportData(&view, *db, QStringLiteral("Parts"));
    ASSERT_EQ(windows().size(), 1);
    ImportDataForm *first = windows().front();
    openImportData(&view, *db, QStringLiteral("Parts"));
    EXPECT_EQ(windows().size(), 1);
    EXPECT_EQ(windows().front(), first);

    openImportData(&view, *db, QStringLiteral("Other"));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows().front()->table(), QStringLiteral("Other"));
}

TEST_F(ImportDataFormTest, NoRollsBackAndTheWindowStays)
{
    ScriptedMsg msg(gtestMsgFailure());
    choose(writeFile("Part,Count\nA1,1\nA2,abc\n"));
    window->targetCombo(0)->setEditText(QStringLiteral("Code"));
    window->targetCombo(1)->setEditText(QStringLiteral("Qty"));
    msg.expect(kImportQuestionTitle, vbNo);
    clickImport();
    EXPECT_TRUE(column(QStringLiteral("Parts"), QStringLiteral("Code")).isEmpty());

    // A file that is not there, and a typed field name the table lacks.
    msg.expect({QStringLiteral("Invalid Path To Text File"), vbOK,
                QStringLiteral("The path that you have selected does not contain a valid file")});
    choose(tempPath(QStringLiteral("none.csv")));
    EXPECT_EQ(window->rowCount(), 2);
    window->targetCombo(1)->setEditText(QStringLiteral("Nowhere"));
    msg.expect(QStringLiteral("External Data Import"), vbOK);
    clickImport();
    EXPECT_TRUE(msg.done());
}

TEST_F(ImportDataFormTest, TheFileIsImportedAsItIsWhenImportIsClicked)
{
    // The clerk lays out the rows, then corrects the file before importing:
    // the corrected records go in, not the ones read for the layout.
    ScriptedMsg msg(gtestMsgFailure());
    const QString path = writeFile("Part,Count\nA1,1\n");
    choose(path);
    window->targetCombo(0)->setEditText(QStringLiteral("Code"));
    window->targetCombo(1)->setEditText(QStringLiteral("Qty"));
    writeFile("Part,Count\nB1,2\nB2,3\n");
    msg.expect(completeBox());
    clickImport();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(column(QStringLiteral("Parts"), QStringLiteral("Code")), (QStringList{"B1", "B2"}));
}

// The first line names the fields and is never imported: a file of that one
// line imports nothing, says it is complete and closes the window.
TEST_F(ImportDataFormTest, AFileOfItsFirstLineOnlyImportsNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    window->show();
    choose(writeFile("A1,7\r\n"));
    ASSERT_EQ(window->rowCount(), 2);
    EXPECT_EQ(window->sourceLabel(0)->text(), QStringLiteral("A1"));
    window->targetCombo(0)->setEditText(QStringLiteral("Code"));
    window->targetCombo(1)->setEditText(QStringLiteral("Qty"));
    msg.expect(completeBox());
    clickImport();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(column(QStringLiteral("Parts"), QStringLiteral("Code")).isEmpty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ImportDataFormTest, AFileRemovedAfterTheLayoutImportsNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    const QString path = writeFile("Part\nA1\n");
    choose(path);
    window->targetCombo(0)->setEditText(QStringLiteral("Code"));
    QFile::remove(path);
    msg.expect({QStringLiteral("External Data Import"), vbOK, std::nullopt, MsgIcon::Exclamation});
    clickImport();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(column(QStringLiteral("Parts"), QStringLiteral("Code")).isEmpty());
}

// Every record with more fields than the first line's, plus one, is warned
// about, one box each; the import goes on with the fields it maps and the
// window closes when it is done.
TEST_F(ImportDataFormTest, EachInconsistentRecordIsWarnedAboutAndTheImportGoesOn)
{
    ScriptedMsg msg(gtestMsgFailure());
    window->show();
    choose(writeFile("Part,Count\nA1,1,x,y\nA2,2\nA3,3,x\nA4,4,x,y,z\n"));
    window->targetCombo(0)->setEditText(QStringLiteral("Code"));
    window->targetCombo(1)->setEditText(QStringLiteral("Qty"));
    const ExpectedBox warning{QStringLiteral("Data Source Inconsistency"), vbOK,
                              QStringLiteral("The source file for the data to be imported is not consistent!\nThe "
                                             "number of fields is not the same for all records - check the resulting "
                                             "data that has been imported!"),
                              MsgIcon::Exclamation};
    msg.expect(warning);
    msg.expect(warning);
    msg.expect(completeBox());
    clickImport();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(column(QStringLiteral("Parts"), QStringLiteral("Code")), (QStringList{"A1", "A2", "A3", "A4"}));
    EXPECT_FALSE(window->isVisible());
}

// A second file that cannot be read is said so and changes nothing: the
// first file's rows stay as the clerk mapped them, and import that file.
TEST_F(ImportDataFormTest, ASecondFileThatCannotBeReadLeavesTheRowsAsTheyWere)
{
    ScriptedMsg msg(gtestMsgFailure());
    window->show();
    choose(writeFile("Part,Count\nA1,1\n"));
    window->targetCombo(0)->setEditText(QStringLiteral("Code"));
    window->targetCombo(1)->setEditText(QStringLiteral("Qty"));
    const QString broken = tempPath(QStringLiteral("BROKEN.DBF"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a dBase table");
    }
    msg.expect({QStringLiteral("External Data Import"), vbOK, std::nullopt, MsgIcon::Exclamation});
    choose(broken);
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(window->rowCount(), 2);
    EXPECT_EQ(window->sourceLabel(0)->text(), QStringLiteral("Part"));
    EXPECT_EQ(window->targetCombo(0)->currentText(), QStringLiteral("Code"));
    EXPECT_EQ(window->targetCombo(1)->currentText(), QStringLiteral("Qty"));

    msg.expect(completeBox());
    clickImport();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(column(QStringLiteral("Parts"), QStringLiteral("Code")), QStringList{"A1"});
}

// Import As Specified before any file is chosen says so, and imports nothing.
TEST_F(ImportDataFormTest, ImportBeforeAnyFileIsChosenSaysSo)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Invalid Path To Text File"), vbOK,
                QStringLiteral("The path that you have selected does not contain a valid file"), MsgIcon::Exclamation});
    clickImport();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(column(QStringLiteral("Parts"), QStringLiteral("Code")).isEmpty());
}

} // namespace
