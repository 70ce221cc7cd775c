// The job card window: a card loads with its appointment's day and time and
// saves back without losing what it does not show; lines typed in the grid
// belong to the card whichever cell comes first; the key filter; the totals;
// LoadJobCard over unsaved edits; a complete card closed to changes; the next
// service card; the Job Menu waiting for its commands; Retrieve.

#include "jobs/jobs_fixture.h"

#include "jobs/forms/JobCard.h"
#include "jobs/forms/JobCardSelect.h"
#include "jobs/forms/JobSteps.h"
#include "jobs/keys.h"
#include "sales_orders/forms/Quotes.h"

#include "invoicing/forms/Invoice.h"
#include "invoicing/forms/InvoiceSetup.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/list_pick_test.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "base/product.h"
#include "base/tav_error.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/Twips.h"
#include "ui/WindowPlace.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class JobCardTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        openAsPrimary();
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        JobsTest::TearDown();
    }

    static QString shortDate(int y, int m, int d) { return vb::Format(Variant(vb::Date(y, m, d)), QStringLiteral("Short Date")); }

    JobCard *loaded(const QString &number)
    {
        EXPECT_TRUE(LoadJobCard(db, number));
        JobCard *f = JobCard::openForm();
        f->setNow(vb::Date(2024, 3, 10));
        return f;
    }
    static QLineEdit *box(JobCard *f, const char *name) { return f->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static QPushButton *button(JobCard *f, const char *name)
    {
        return f->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Types a cell's value as the grid's editor would hand it over.
    static void type(JobCard *f, int row, int column, const QString &text)
    {
        f->grid()->setCurrentIndex(f->lines()->index(row, column));
        ASSERT_TRUE(f->lines()->setData(f->lines()->index(row, column), text));
    }
    static void keyInto(QWidget *w, const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
};

} // namespace

TEST_F(JobCardTest, LoadsTheAppointmentAndSavesWithoutLosingHiddenColumns)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("12"));
    exec(QStringLiteral("UPDATE JobCards SET InternalOrderNo = 'OLD', StoreCode = 'Bench', Details3 = ? WHERE "
                        "JobCardNo = '12' AND CompanyCode = '00'"),
         {QStringLiteral("say \"hi\" and 'bye'")});
    exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, JobCardNo, CompanyCode, "
                        "BranchCode) VALUES (?, ?, 'C1', '12', '00', '000')"),
         {Variant(vb::Date(2024, 3, 5, 10, 30, 0)), Variant(vb::Date(2024, 3, 5, 10, 30, 0))});
    addLine(QStringLiteral("12"), QStringLiteral("Labour"), 2, 10, 12.5);

    JobCard *f = loaded(QStringLiteral("12"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Card"));
    EXPECT_EQ(box(f, "DateOpened")->text(), shortDate(2024, 3, 5));
    EXPECT_EQ(box(f, "TimeOpened")->text(), vb::Format(Variant(vb::Date(2024, 3, 5, 10, 30, 0)), QStringLiteral("Short Time")));
    EXPECT_EQ(f->tag(), QStringLiteral("12"));
    EXPECT_EQ(box(f, "NameSelect")->text(), QStringLiteral("First Customer"));
    EXPECT_EQ(box(f, "InternalOrderNo")->text(), QStringLiteral("Bench"));
    EXPECT_EQ(box(f, "Cost")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f->lines()->rowCount(), 2); // the line and the new-row line

    const JobCardContext c = f->context();
    EXPECT_EQ(c.company, QStringLiteral("00"));
    EXPECT_EQ(c.branch, QStringLiteral("000"));
    EXPECT_EQ(c.number, QStringLiteral("12"));
    EXPECT_EQ(c.customer, QStringLiteral("C1"));

    EXPECT_EQ(f->save(), SaveResult::Saved);
    EXPECT_EQ(JobCard::openForm(), nullptr); // a save closes the window
    EXPECT_EQ(text(QStringLiteral("SELECT date([Date]) || '|' || StockCode || '|' || Quantity || '|' || AuditTrail || "
                                  "'|' || InternalOrderNo || '|' || StoreCode || '|' || Details3 || '|' || Cost || "
                                  "'|' || SellPrice FROM JobCards WHERE CompanyCode = '00' AND JobCardNo = '12'")),
              QStringLiteral("2024-03-05|UNIT1|3.0|77|Bench|Bench|say \"hi\" and 'bye'|20|25"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCards")), 2);
    EXPECT_TRUE(msg.done());
}

// Each load sets the window 9963 twips wide again, also when the clerk had
// narrowed the window on the card shown before.
TEST_F(JobCardTest, ALoadSetsTheWindowsWidthAgain)
{
    addCard(QStringLiteral("12"));
    addCard(QStringLiteral("15"));
    JobCard *f = loaded(QStringLiteral("12"));
    EXPECT_EQ(f->width(), twipsToPixels(9963));
    resizeForm(f, QSize(twipsToPixels(6000), f->height()));
    ASSERT_EQ(f->width(), twipsToPixels(6000));
    loaded(QStringLiteral("15"));
    EXPECT_EQ(f->width(), twipsToPixels(9963));
}

// The lines' frame stays 300 twips and the grid 500 twips narrower than the
// window, whatever width the clerk gives it.
TEST_F(JobCardTest, TheLinesFollowTheWindowsWidth)
{
    addCard(QStringLiteral("12"));
    JobCard *f = loaded(QStringLiteral("12"));
    f->showLoaded();
    auto *frame = f->findChild<QGroupBox *>(QStringLiteral("TimeFrame"));
    ASSERT_TRUE(frame);
    for (const int twips : {9963, 7000, 12000}) {
        SCOPED_TRACE(twips);
        resizeForm(f, QSize(twipsToPixels(twips), f->height()));
        QApplication::processEvents();
        ASSERT_EQ(f->width(), twipsToPixels(twips));
        EXPECT_EQ(frame->width(), f->width() - twipsToPixels(300));
        EXPECT_EQ(f->grid()->width(), f->width() - twipsToPixels(500));
    }
}

// A load lists the service departments in order, shows the card's own, and
// lays the lines out as the card's grid: the keys, the ID and the stock mark
// hidden, "Used" and "Category" headed so, the rest under their own names.
TEST_F(JobCardTest, ALoadListsTheServiceDepartmentsAndLaysOutTheLines)
{
    exec(QStringLiteral("INSERT INTO JobCostCentres (JobCostCentre) VALUES ('Workshop'), ('Bench'), ('Road')"));
    addCard(QStringLiteral("12"));
    exec(QStringLiteral("UPDATE JobCards SET JobCostCentre = 'Road' WHERE JobCardNo = '12'"));
    addLine(QStringLiteral("12"), QStringLiteral("Labour"), 2, 10, 12.5);
    JobCard *f = loaded(QStringLiteral("12"));

    auto *centres = f->findChild<QComboBox *>(QStringLiteral("cmbCostCentre"));
    ASSERT_TRUE(centres);
    QStringList entries;
    for (int i = 0; i < centres->count(); ++i) entries << centres->itemText(i);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Bench"), QStringLiteral("Road"), QStringLiteral("Workshop")}));
    EXPECT_EQ(centres->currentText(), QStringLiteral("Road"));

    auto *frame = f->findChild<QGroupBox *>(QStringLiteral("TimeFrame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->title(), QStringLiteral("Time / Materials"));
    const QStringList headings = {QString(),
                                  QString(),
                                  QString(),
                                  QStringLiteral("Description"),
                                  QStringLiteral("Used"),
                                  QStringLiteral("Comments"),
                                  QStringLiteral("Quantity"),
                                  QStringLiteral("Cost"),
                                  QStringLiteral("SellPrice"),
                                  QStringLiteral("Category"),
                                  QStringLiteral("Invoiced"),
                                  QString(),
                                  QString(),
                                  QStringLiteral("Brand"),
                                  QStringLiteral("OtherCategory")};
    ASSERT_EQ(f->lines()->columnCount(), int(headings.size()));
    for (int c = 0; c < int(headings.size()); ++c) {
        SCOPED_TRACE(c);
        const bool hidden = headings[c].isEmpty();
        EXPECT_EQ(f->grid()->isColumnHidden(c), hidden);
        if (!hidden) { EXPECT_EQ(f->lines()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headings[c]); }
    }
    EXPECT_EQ(f->lines()->index(0, 4).data().toString(), QStringLiteral("Yes"));
    EXPECT_EQ(f->lines()->index(0, 8).data().toString(), QStringLiteral("12.50"));
}

TEST_F(JobCardTest, MissingCardOrCustomer)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Specified Job Card Does Not Exist"), vbOK, QStringLiteral("The specified Jobcard does not exist")});
    EXPECT_FALSE(LoadJobCard(db, QStringLiteral("99")));
    EXPECT_EQ(JobCard::openForm(), nullptr);
    EXPECT_FALSE(openJobCardContext().has_value());
    // Another company's card is not this company's.
    msg.expect({QStringLiteral("Specified Job Card Does Not Exist"), vbOK});
    EXPECT_FALSE(LoadJobCard(db, QStringLiteral("50")));
    // A customer missing from the card's branch loads with an empty name.
    addCard(QStringLiteral("13"), QStringLiteral("000"), QStringLiteral("GONE"));
    JobCard *f = loaded(QStringLiteral(" 13 "));
    EXPECT_EQ(box(f, "JobCardNumber")->text(), QStringLiteral("13"));
    EXPECT_TRUE(box(f, "NameSelect")->text().isEmpty());
    EXPECT_TRUE(f->tag().isEmpty());
    EXPECT_TRUE(box(f, "TimeOpened")->text().isEmpty());
    // A customer on file whose name is blank shows it as every header text
    // shows a blank column: one space.
    for (const char *name : {"NULL", "''", "'   '"}) {
        SCOPED_TRACE(name);
        exec(QStringLiteral("DELETE FROM Debtors WHERE Code = 'NONAME'"));
        exec(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', "
                            "'NONAME', %1)")
                     .arg(QString::fromLatin1(name)));
        if (count(QStringLiteral("SELECT COUNT(*) FROM JobCards WHERE JobCardNo = '14'")) == 0)
            addCard(QStringLiteral("14"), QStringLiteral("000"), QStringLiteral("NONAME"));
        f = loaded(QStringLiteral("14"));
        EXPECT_EQ(box(f, "NameSelect")->text(), QStringLiteral(" "));
    }
    EXPECT_TRUE(msg.done());
}

// A load that fails on the way (here the service departments' table is gone)
// shows the engine's description under the program's title, with OK and no
// icon, and the card is not shown.
TEST_F(JobCardTest, ALoadThatFailsShowsTheErrorUnderTheProgramsTitle)
{
    addCard(QStringLiteral("13"));
    exec(QStringLiteral("DROP TABLE JobCostCentres"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
    EXPECT_FALSE(LoadJobCard(db, QStringLiteral("13")));
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(msg.last().text.isEmpty());
    EXPECT_EQ(JobCard::openForm(), nullptr);
}

TEST_F(JobCardTest, LinesTypedInAnyCellBelongToTheCardAndTotalsFollow)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("14"), QStringLiteral("001"), QStringLiteral("C7"));
    exec(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SellPrice) VALUES "
                        "('00', '001', 'FILTER', 'Oil filter', 4.25, 9.99), ('00', '000', 'BELT', 'Fan belt', 3, 6)"));
    JobCard *f = loaded(QStringLiteral("14"));
    // A line begun in Comments, without a description, is still the card's.
    type(f, 0, 5, QStringLiteral("Call-out"));
    type(f, 0, 6, QStringLiteral("1"));
    type(f, 0, 8, QStringLiteral("50"));
    // A stock code of the card's branch, typed in other letters, becomes the item with its code as stored;
    // one of another branch stays as typed.
    type(f, 1, 3, QStringLiteral("Filter"));
    type(f, 1, 6, QStringLiteral("2"));
    type(f, 2, 3, QStringLiteral("BELT"));
    f->grid()->setCurrentIndex(f->lines()->index(0, 3)); // leaving the row writes it
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(CompanyCode || '|' || BranchCode || '|' || JobCardNo || '|' || "
                                  "IFNULL(Description, '') || '|' || IFNULL(Comments, '') || '|' || Cost || '|' || "
                                  "SellPrice, ';') FROM (SELECT * FROM JobCardItems ORDER BY ID)")),
              QStringLiteral("00|001|14||Call-out|0.0|50;00|001|14|FILTER|Oil filter|4.25|9.99;00|001|14|BELT||0.0|0"));
    // After a row change the totals show unformatted.
    EXPECT_EQ(box(f, "Cost")->text(), QStringLiteral("8.5"));
    EXPECT_EQ(box(f, "Sell")->text(), QStringLiteral("69.98"));
    EXPECT_TRUE(msg.done());
}

// A description typed into a line is what the Stock Items list searches for:
// its code search shows the text, and a stock code of the card's branch is
// the list's current row (its code as stored). A text that is no stock code
// of that branch moves the list nowhere; the list keeps its caller.
TEST_F(JobCardTest, ADescriptionTypedIsTheStockItemsListsSearch)
{
    ScriptedMsg msg(gtestMsgFailure());
    programState().UserRights = allRightsString();
    programState().CurrentUserName = QStringLiteral("CLERK");
    exec(QStringLiteral("INSERT INTO Users (CompanyCode, UserName, BranchCode) VALUES ('00', 'CLERK', '000'), ('00', "
                        "'CLERK', '001')"));
    exec(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SellPrice) VALUES "
                        "('00', '000', 'FILTER', 'Oil filter', 4.25, 9.99), ('00', '000', 'BELT', 'Fan belt', 3, 6), "
                        "('00', '001', 'PUMP', 'Pump', 30, 60)"));
    addCard(QStringLiteral("18"));
    CustPickList *list = pickListInstance(PickListKind::StockItems);
    ASSERT_NE(list, nullptr);
    list->showFor(QStringLiteral("Someone else"));
    ASSERT_FALSE(list->isEmptyList());
    JobCard *f = loaded(QStringLiteral("18"));
    const struct {
        const char *typed;
        const char *current; // branch|code of the list's current row
    } cases[] = {
            {"belt", "000|BELT"},
            {"Labour", "000|BELT"},
            {"pump", "000|BELT"}, // another branch's item
            {"Filter", "000|FILTER"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        type(f, 0, 3, QString::fromLatin1(c.typed));
        EXPECT_EQ(list->codeSearchBox()->text(), QString::fromLatin1(c.typed));
        const PickSelection s = list->currentSelection();
        EXPECT_EQ(s.recordBranch + QLatin1Char('|') + s.code, QString::fromLatin1(c.current));
        EXPECT_EQ(list->tag(), QStringLiteral("Someone else"));
    }
    EXPECT_TRUE(msg.done());
}

// A description whose stock lookup cannot be read is kept as typed, without
// a message: the line is written as any description that is no stock code.
TEST_F(JobCardTest, ADescriptionWhoseLookupFailsIsKeptAsTyped)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("16"));
    JobCard *f = loaded(QStringLiteral("16"));
    exec(QStringLiteral("ALTER TABLE StockMast RENAME TO StockMastAway"));
    EXPECT_NO_THROW(type(f, 0, 3, QStringLiteral("Labour")));
    type(f, 0, 6, QStringLiteral("2"));
    f->grid()->setCurrentIndex(f->lines()->index(1, 3)); // leaving the row writes it
    exec(QStringLiteral("ALTER TABLE StockMastAway RENAME TO StockMast"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Description || '|' || Quantity, ';') FROM JobCardItems WHERE "
                                  "JobCardNo = '16'")),
              QStringLiteral("Labour|2.0"));
    EXPECT_TRUE(msg.done());
}

// A line's description typed over ties the line to the card again: company,
// the card's branch and number, as a new line gets them (a template line
// copied in the main branch joins the card's branch). Other cells leave the
// keys as they are.
TEST_F(JobCardTest, ADescriptionTypedOverPutsTheLineInTheCardsBranch)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("17"), QStringLiteral("001"), QStringLiteral("C7"));
    addLine(QStringLiteral("17"), QStringLiteral("Labour"), 1, 10, 15);
    addLine(QStringLiteral("17"), QStringLiteral("Travel"), 1, 3, 4);
    exec(QStringLiteral("UPDATE JobCardItems SET StockLinked = 0"));
    JobCard *f = loaded(QStringLiteral("17"));
    type(f, 0, 3, QStringLiteral("Labour, two men"));
    type(f, 1, 5, QStringLiteral("Return trip"));        // leaves row 0, writing it
    f->grid()->setCurrentIndex(f->lines()->index(0, 3)); // leaves row 1, writing it
    EXPECT_EQ(
            text(QStringLiteral("SELECT group_concat(BranchCode || '|' || Description || '|' || IFNULL(Comments, ''), "
                                "';') FROM (SELECT * FROM JobCardItems WHERE JobCardNo = '17' ORDER BY ID)")),
            QStringLiteral("001|Labour, two men|;000|Travel|Return trip"));
    EXPECT_TRUE(msg.done());
}

// The first line typed on a card without lines is written when the clerk
// leaves the grid for another box; the card's own Exit still abandons it.
TEST_F(JobCardTest, TheFirstLineOfAnEmptyCardIsWrittenOnLeavingTheGrid)
{
    exec(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SellPrice) VALUES "
                        "('00', '000', 'BELT', 'Fan belt', 3, 6)"));
    const struct {
        const char *name;
        const char *number;
        bool written;
    } cases[] = {{"leaving the grid", "41", true}, {"Exit, abandoned", "43", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        addCard(QString::fromLatin1(c.number));
        JobCard *f = loaded(QString::fromLatin1(c.number));
        QApplication::setActiveWindow(f->window());
        ASSERT_EQ(f->lines()->newRowLine(), 0); // only the new-row line
        f->grid()->setFocus();
        type(f, 0, 3, QStringLiteral("BELT"));
        if (QLatin1String(c.name) == QLatin1String("leaving the grid")) {
            box(f, "Technician")->setFocus();
        } else {
            msg.expect({QStringLiteral("Abort Changes"), vbYes});
            button(f, "Exit")->click();
        }
        QApplication::processEvents();
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Description || '|' || Comments, ';') FROM JobCardItems "
                                      "WHERE JobCardNo = ?"),
                       {QString::fromLatin1(c.number)}),
                  c.written ? QStringLiteral("BELT|Fan belt") : QString());
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}

TEST_F(JobCardTest, ALineTypedBeforeAFailedSaveIsStillWrittenByTheNextSave)
{
    // The line being typed is written when the card is saved. A save whose
    // header write then fails keeps that line written, since the grid counts
    // it as written and would not write it again.
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("44"));
    JobCard *f = loaded(QStringLiteral("44"));
    type(f, 0, 3, QStringLiteral("Labour"));
    exec(QStringLiteral("CREATE TRIGGER fail_header BEFORE UPDATE ON JobCards BEGIN SELECT RAISE(ABORT, 'disk full'); "
                        "END"));
    msg.expect({QStringLiteral("Error Updating Job Card"), vbOK});
    EXPECT_EQ(f->save(), SaveResult::Failed);
    exec(QStringLiteral("DROP TRIGGER fail_header"));
    EXPECT_EQ(f->save(), SaveResult::Saved);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Description, ';') FROM JobCardItems WHERE JobCardNo = '44'")),
              QStringLiteral("Labour"));
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, KeyFilterOfTheGrid)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("15"));
    addLine(QStringLiteral("15"), QStringLiteral("Labour"), 1, 1, 1);
    exec(QStringLiteral("UPDATE JobCardItems SET StockLinked = 0"));
    JobCard *f = loaded(QStringLiteral("15"));
    f->show();
    struct Case {
        int column;
        QString start;
        QString keys;
        QString after;
        const char *box; // the message shown, or nullptr
    };
    const QString full(255, QLatin1Char('x'));
    const Case cases[] = {
            {4, QString(), QStringLiteral("n"), QStringLiteral("No"), nullptr},
            {4, QString(), QStringLiteral("Y"), QStringLiteral("Yes"), nullptr},
            {10, QStringLiteral("No"), QStringLiteral("x"), QStringLiteral("No"), "Invalid Information"},
            {5, full, QStringLiteral("z"), full, "Tavora"},
            {6, QStringLiteral("1"), QStringLiteral("23"), QStringLiteral("123"), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const QModelIndex at = f->lines()->index(0, c.column);
        f->grid()->setCurrentIndex(at);
        f->grid()->edit(at);
        auto *editor = qobject_cast<QLineEdit *>(f->grid()->indexWidget(at));
        ASSERT_NE(editor, nullptr);
        editor->setText(c.start);
        editor->deselect();
        editor->end(false);
        if (c.box) msg.expect(QString::fromLatin1(c.box), vbOK);
        keyInto(editor, c.keys);
        EXPECT_EQ(editor->text(), c.after);
        f->grid()->setCurrentIndex(f->lines()->index(0, 3));
    }
    EXPECT_TRUE(msg.done());
}

// Delete on the grid removes the line the cursor stands on, without a
// question, and the totals follow; on the new-row line it drops what was typed
// there. A complete card's lines stay.
TEST_F(JobCardTest, DeleteRemovesTheCurrentLineWhileTheCardIsOpenToChanges)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("15"));
    addLine(QStringLiteral("15"), QStringLiteral("Labour"), 2, 10, 15);
    addLine(QStringLiteral("15"), QStringLiteral("Parts"), 1, 5, 8);
    addLine(QStringLiteral("15"), QStringLiteral("Travel"), 1, 3, 4);
    // Lines keyed in the grid (the fixture's lines stand for goods issued from stock).
    exec(QStringLiteral("UPDATE JobCardItems SET StockLinked = 0 WHERE JobCardNo = '15'"));
    JobCard *f = loaded(QStringLiteral("15"));
    f->show();
    const auto press = [&f](int row) {
        f->grid()->setCurrentIndex(f->lines()->index(row, 3));
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(f->grid(), &del);
    };
    const auto descriptions = [this] {
        return text(QStringLiteral("SELECT group_concat(Description, ',') FROM (SELECT Description FROM JobCardItems "
                                   "WHERE JobCardNo = '15' ORDER BY ID)"));
    };
    press(1);
    EXPECT_EQ(descriptions(), QStringLiteral("Labour,Travel"));
    EXPECT_EQ(f->lines()->rowCount(), 3); // two lines and the new-row line
    EXPECT_EQ(f->grid()->currentIndex().row(), 1);
    EXPECT_EQ(box(f, "Cost")->text(), QStringLiteral("23"));
    EXPECT_EQ(box(f, "Sell")->text(), QStringLiteral("34"));

    // A line being typed on the new-row line is dropped, not written.
    type(f, 2, 3, QStringLiteral("Mistake"));
    press(2);
    f->grid()->setCurrentIndex(f->lines()->index(0, 3));
    EXPECT_EQ(descriptions(), QStringLiteral("Labour,Travel"));

    // Escape on the grid drops the edits of the row not yet written.
    type(f, 0, 6, QStringLiteral("7"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f->grid(), &escape);
    f->grid()->setCurrentIndex(f->lines()->index(1, 3));
    EXPECT_EQ(count(QStringLiteral("SELECT Quantity FROM JobCardItems WHERE Description = 'Labour'")), 2);
    EXPECT_EQ(f->lines()->value(0, QStringLiteral("Quantity")).toDouble(), 2.0);

    f->findChild<QCheckBox *>(QStringLiteral("Complete"))->click();
    msg.expect({QStringLiteral("Schedule Another Appointment?"), vbNo});
    EXPECT_EQ(f->save(), SaveResult::Saved);
    f = loaded(QStringLiteral("15"));
    f->show();
    press(0);
    EXPECT_EQ(descriptions(), QStringLiteral("Labour,Travel"));
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, DeleteLeavesALineIssuedFromStockToTheStockReturn)
{
    // Goods issued to the job stay charged to it until they are returned to
    // stock; Delete refuses such a line and deletes the others as before.
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("18"));
    addLine(QStringLiteral("18"), QStringLiteral("ITEM1"), 2, 10, 15);
    addLine(QStringLiteral("18"), QStringLiteral("Labour"), 1, 5, 8);
    exec(QStringLiteral("UPDATE JobCardItems SET StockLinked = 0 WHERE Description = 'Labour'"));
    JobCard *f = loaded(QStringLiteral("18"));
    f->show();
    const auto press = [&f](int row) {
        f->grid()->setCurrentIndex(f->lines()->index(row, 3));
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(f->grid(), &del);
    };
    msg.expect({QStringLiteral("Line Issued From Stock"), vbOK});
    press(0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM JobCardItems WHERE JobCardNo = '18'")), 2);
    EXPECT_EQ(box(f, "Cost")->text(), QStringLiteral("25"));
    press(1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM JobCardItems WHERE JobCardNo = '18'")), 1);
    EXPECT_EQ(box(f, "Cost")->text(), QStringLiteral("20"));
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, ALineIssuedFromStockKeepsTheCodeQuantityAndCostOfTheIssue)
{
    // The issue moved the stock and the ledger by its quantity at its cost and
    // a return to stock puts back what the line holds: typing over those cells
    // would let the job's costs drift from the books and return goods never issued.
    addCard(QStringLiteral("19"));
    addLine(QStringLiteral("19"), QStringLiteral("ITEM1"), 2, 10, 15);
    addLine(QStringLiteral("19"), QStringLiteral("Labour"), 1, 5, 8);
    exec(QStringLiteral("UPDATE JobCardItems SET StockLinked = 0 WHERE Description = 'Labour'"));
    JobCard *f = loaded(QStringLiteral("19"));
    f->show();
    RecordsetModel *m = f->lines();
    const auto editable = [m](int row, int column) { return bool(m->flags(m->index(row, column)) & Qt::ItemIsEditable); };
    // Description, Quantity, Cost of the stock line are kept; its comments and
    // selling price, and every cell of the typed line, stay open.
    for (int column : {3, 6, 7}) {
        EXPECT_FALSE(editable(0, column)) << column;
        EXPECT_TRUE(editable(1, column)) << column;
        EXPECT_FALSE(m->setData(m->index(0, column), QStringLiteral("9")));
    }
    EXPECT_TRUE(editable(0, 5));
    EXPECT_TRUE(editable(0, 8));
    ASSERT_TRUE(m->setData(m->index(0, 8), QStringLiteral("18")));
    ASSERT_TRUE(m->setData(m->index(1, 6), QStringLiteral("3")));
    EXPECT_TRUE(m->submitRow());
    EXPECT_EQ(f->save(), SaveResult::Saved);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM JobCardItems WHERE JobCardNo = '19' AND Description = 'ITEM1' "
                                   "AND Quantity = 2 AND Cost = 10 AND SellPrice = 18")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM JobCardItems WHERE JobCardNo = '19' AND Description = 'Labour' "
                                   "AND Quantity = 3")), 1);
    // The new-row line is open as before.
    EXPECT_TRUE(editable(m->newRowLine(), 6));
}

TEST_F(JobCardTest, LoadOverUnsavedEditsAsksFirst)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("16"));
    addCard(QStringLiteral("17"));
    JobCard *f = loaded(QStringLiteral("16"));
    box(f, "Notes")->setText(QStringLiteral("changed"));
    emit box(f, "Notes")->textEdited(QStringLiteral("changed"));
    msg.expect({QStringLiteral("Abort Changes"), vbNo});
    EXPECT_FALSE(LoadJobCard(db, QStringLiteral("17")));
    EXPECT_EQ(box(f, "JobCardNumber")->text(), QStringLiteral("16"));
    EXPECT_EQ(box(f, "Notes")->text(), QStringLiteral("changed"));
    msg.expect({QStringLiteral("Abort Changes"), vbYes});
    EXPECT_TRUE(LoadJobCard(db, QStringLiteral("17")));
    EXPECT_EQ(box(f, "JobCardNumber")->text(), QStringLiteral("17"));
    // No edits: no question.
    EXPECT_TRUE(LoadJobCard(db, QStringLiteral("16")));
    EXPECT_EQ(openJobCardContext()->number, QStringLiteral("16"));
    // A line typed and not yet left is asked about too: No keeps it.
    const int typed = f->lines()->newRowLine();
    type(f, typed, 3, QStringLiteral("Typed line"));
    msg.expect({QStringLiteral("Abort Changes"), vbNo});
    EXPECT_FALSE(LoadJobCard(db, QStringLiteral("17")));
    EXPECT_EQ(box(f, "JobCardNumber")->text(), QStringLiteral("16"));
    EXPECT_EQ(f->lines()->data(f->lines()->index(typed, 3)).toString(), QStringLiteral("Typed line"));
    msg.expect({QStringLiteral("Abort Changes"), vbYes});
    EXPECT_TRUE(LoadJobCard(db, QStringLiteral("17")));
    EXPECT_EQ(box(f, "JobCardNumber")->text(), QStringLiteral("17"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM JobCardItems WHERE Description = 'Typed line'")), 0);
    EXPECT_TRUE(msg.done());
}

// A load that fails while the window shows another card leaves that card
// whole: its header with its own lines, so a line typed next goes where the
// clerk sees it, never under one card's header among another card's lines.
TEST_F(JobCardTest, ALoadThatFailsKeepsTheCardShownWithItsOwnLines)
{
    addCard(QStringLiteral("12"));
    addCard(QStringLiteral("13"));
    addLine(QStringLiteral("12"), QStringLiteral("Labour"), 2, 10, 12.5);
    addLine(QStringLiteral("13"), QStringLiteral("Parts"), 1, 5, 6);
    JobCard *f = loaded(QStringLiteral("12"));
    exec(QStringLiteral("DROP TABLE JobCostCentres"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
    EXPECT_FALSE(LoadJobCard(db, QStringLiteral("13")));
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(JobCard::openForm(), f);
    EXPECT_EQ(box(f, "JobCardNumber")->text(), QStringLiteral("12"));
    ASSERT_EQ(f->lines()->rowCount(), 2); // its line and the new-row line
    EXPECT_EQ(f->lines()->value(0, QStringLiteral("Description")).toText(), QStringLiteral("Labour"));
    EXPECT_EQ(f->lines()->value(0, QStringLiteral("JobCardNo")).toText(), QStringLiteral("12"));
}

TEST_F(JobCardTest, CompleteAndInvoicedCardsAreClosed)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("18"));
    exec(QStringLiteral("UPDATE JobCards SET Complete = 1, Invoiced = 1 WHERE JobCardNo = '18'"));
    programState().UserRights = rightsStringWithout({45});
    JobCard *f = loaded(QStringLiteral("18"));
    EXPECT_FALSE(f->findChild<QCheckBox *>(QStringLiteral("Complete"))->isEnabled());
    EXPECT_FALSE(f->findChild<QCheckBox *>(QStringLiteral("Invoiced"))->isEnabled());
    EXPECT_FALSE(button(f, "Update")->isEnabled());
    EXPECT_FALSE(button(f, "InvoiceB")->isEnabled());
    EXPECT_FALSE(f->lines()->allowsAdd());
    EXPECT_FALSE(f->lines()->allowsChange());
    EXPECT_FALSE(f->lines()->allowsDelete());

    programState().UserRights = allRightsString();
    f = loaded(QStringLiteral("18"));
    EXPECT_TRUE(f->findChild<QCheckBox *>(QStringLiteral("Complete"))->isEnabled());
    f->findChild<QCheckBox *>(QStringLiteral("Complete"))->click(); // unticked: Accept / Update again
    EXPECT_TRUE(button(f, "Update")->isEnabled());
    EXPECT_FALSE(f->lines()->allowsChange()); // until saved and loaded again
    // Right 45 may also untick Invoiced, which lets the card be invoiced again.
    auto *invoiced = f->findChild<QCheckBox *>(QStringLiteral("Invoiced"));
    EXPECT_TRUE(invoiced->isEnabled());
    EXPECT_FALSE(button(f, "InvoiceB")->isEnabled());
    invoiced->click();
    EXPECT_TRUE(button(f, "InvoiceB")->isEnabled());
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, TheMenusPopUpOnlyWhileTheJobIsNotComplete)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("18"));
    exec(QStringLiteral("UPDATE JobCards SET Complete = 1 WHERE JobCardNo = '18'"));
    JobCard *f = loaded(QStringLiteral("18"));
    auto *complete = f->findChild<QCheckBox *>(QStringLiteral("Complete"));
    auto *jobMenu = f->findChild<QMenu *>(QStringLiteral("JobMenu"));
    auto *customerMenu = f->findChild<QMenu *>(QStringLiteral("CustomerMenu"));
    QWidget *label = f->findChild<QWidget *>(QStringLiteral("lblCustomerCode"));
    ASSERT_TRUE(complete && jobMenu && customerMenu && label);
    f->showLoaded();
    // A right button pressed on the grid, released on the "Customer Code" label.
    const auto rightClicks = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(f->grid()->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(label, &release);
    };
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "complete" : "not complete");
        if (complete->isChecked() != ticked) complete->click();
        rightClicks();
        EXPECT_EQ(jobMenu->isVisible(), !ticked);
        EXPECT_EQ(customerMenu->isVisible(), !ticked);
        jobMenu->hide();
        customerMenu->hide();
    }
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, JobMenuEnablesTheLandedCommandsAndMarksTheRestPending)
{
    addCard(QStringLiteral("19"));
    JobCard *f = loaded(QStringLiteral("19"));
    const QSet<QString> landed = {QStringLiteral("JobMenuAddItemsFromTemplate"), QStringLiteral("JobMenuAddSelectedItemsFromTemplate"),
                                  QStringLiteral("JobMenuEditTemplateItems"), QStringLiteral("IssueToJobCard"),
                                  QStringLiteral("ReturnToStock"),  QStringLiteral("JobMenuNewSuppliersOrder"),
                                  QStringLiteral("JobMenuAddExistingSuppliersOrders"),     QStringLiteral("JobMenuRemoveExistingSuppliersOrder"),
                                  QStringLiteral("JobMenuEditSuppliersOrders"),    QStringLiteral("JobMenuIssueSuppliersOrders"),
                                  QStringLiteral("JobMenuEditSuppliersOrdersPrint")};
    int items = 0;
    for (QAction *sub : f->jobMenu()->actions()) {
        ASSERT_NE(sub->menu(), nullptr);
        for (QAction *a : sub->menu()->actions()) {
            SCOPED_TRACE(a->text().toStdString());
            const bool isLanded = landed.contains(a->objectName());
            EXPECT_EQ(a->isEnabled(), isLanded);
            EXPECT_EQ(a->toolTip().startsWith(QStringLiteral("Pending: ")), !isLanded);
            ++items;
        }
    }
    EXPECT_EQ(items, 13);
    EXPECT_TRUE(button(f, "PrintB")->isEnabled());
    EXPECT_TRUE(button(f, "PrintCosting")->isEnabled());
}

// The next service card opens in the same window, placed in the main window
// as every card loaded is, wherever the clerk had moved the finished card.
TEST_F(JobCardTest, CompletingAUnitsCardOpensItsNextServiceCard)
{
    ScriptedMsg msg(gtestMsgFailure());
    TavDIMain main;
    main.resize(1200, 900);
    main.show();
    addCard(QStringLiteral("20"));
    exec(QStringLiteral("UPDATE JobCards SET Details1 = 'SN1' WHERE JobCardNo = '20'"));
    exec(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, ServiceInterval, "
                        "ScheduledServiceDate) VALUES ('00', '000', 'UNIT1', 'SN1', 6, ?)"),
         {Variant(vb::Date(2024, 1, 15))});
    addLine(QStringLiteral("20"), QStringLiteral("Labour"), 1, 10, 20);
    JobCard *f = loaded(QStringLiteral("20"));
    f->showLoaded();
    const int top = formTopTwips(f);
    moveFormTwips(f, formLeftTwips(f), top + 600);
    ASSERT_NE(formTopTwips(f), top);
    f->findChild<QCheckBox *>(QStringLiteral("Complete"))->click();
    msg.expect({QStringLiteral("Schedule Another Appointment?"), vbYes});
    msg.expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("21"));
    msg.expect({QStringLiteral("Confirm Or Change Appointment"), vbOK});
    EXPECT_EQ(f->save(), SaveResult::Saved);
    // The number box offers the next number of the company's cards.
    const auto numberBox =
            std::find_if(msg.shown().begin(), msg.shown().end(), [](const ShownBox &b) { return b.isInput; });
    ASSERT_NE(numberBox, msg.shown().end());
    EXPECT_EQ(numberBox->text, QStringLiteral("New JobCard Number is :"));
    EXPECT_EQ(numberBox->defaultText, QStringLiteral("21"));
    ASSERT_EQ(JobCard::openForm(), f);
    EXPECT_EQ(box(f, "JobCardNumber")->text(), QStringLiteral("21"));
    EXPECT_EQ(formTopTwips(f), top);
    EXPECT_FALSE(f->findChild<QCheckBox *>(QStringLiteral("Complete"))->isChecked());
    EXPECT_EQ(box(f, "SerialNumber")->text(), QStringLiteral("SN1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCardItems WHERE JobCardNo = '21' AND UsedYesNo = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Complete <> 0 FROM JobCards WHERE JobCardNo = '20'")), 1);

    EXPECT_TRUE(msg.done());

    // A card loaded complete into a new window: the load ticked the box, and
    // a tick the window made counts as a change, so the save offers again.
    f = loaded(QStringLiteral("20"));
    msg.expect({QStringLiteral("Schedule Another Appointment?"), vbNo});
    EXPECT_EQ(f->save(), SaveResult::Saved);
    EXPECT_EQ(JobCard::openForm(), nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCards WHERE CompanyCode = '00'")), 2);
    EXPECT_TRUE(msg.done());

    // Control: a card loaded not complete and left so is not offered.
    addCard(QStringLiteral("25"));
    f = loaded(QStringLiteral("25"));
    EXPECT_EQ(f->save(), SaveResult::Saved);
    EXPECT_EQ(JobCard::openForm(), nullptr);
    EXPECT_TRUE(msg.done());

    // Unticked and ticked again by a clerk with right 45, it is completed in this window: offered.
    programState().UserRights = allRightsString();
    f = loaded(QStringLiteral("20"));
    f->findChild<QCheckBox *>(QStringLiteral("Complete"))->click();
    f->findChild<QCheckBox *>(QStringLiteral("Complete"))->click();
    msg.expect({QStringLiteral("Schedule Another Appointment?"), vbNo});
    EXPECT_EQ(f->save(), SaveResult::Saved);
    EXPECT_EQ(JobCard::openForm(), nullptr);
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, NextServiceRefusedNumberClosesTheWindow)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("22"));
    JobCard *f = loaded(QStringLiteral("22"));
    f->findChild<QCheckBox *>(QStringLiteral("Complete"))->click();
    msg.expect({QStringLiteral("Schedule Another Appointment?"), vbYes});
    msg.expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("abc"));
    msg.expect({QStringLiteral("Invalid JobCard Number"), vbOK});
    msg.expect({QStringLiteral("New Job Card Not Created"), vbOK});
    EXPECT_EQ(f->save(), SaveResult::Saved);
    EXPECT_EQ(JobCard::openForm(), nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCards WHERE CompanyCode = '00'")), 1);
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, ARefusedSaveKeepsTheWindowAndItsEntries)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("23"));
    JobCard *f = loaded(QStringLiteral("23"));
    box(f, "DateOpened")->setText(QStringLiteral("not a date"));
    const QString before = dumpAll();
    msg.expect({QStringLiteral("Invalid Date"), vbOK});
    EXPECT_EQ(f->save(), SaveResult::Refused);
    EXPECT_EQ(JobCard::openForm(), f);
    EXPECT_EQ(box(f, "DateOpened")->text(), QStringLiteral("not a date"));
    EXPECT_EQ(dumpAll(), before);
    EXPECT_TRUE(msg.done());
}

// A diary that cannot be opened for the next service card says why in a
// plain box: the card saved and the new card made stand, the window stays on
// the new card, and the save reports Saved to the command that asked for it.
TEST_F(JobCardTest, ADiaryThatCannotOpenForTheNextCardIsReportedAfterTheSave)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("24"));
    exec(QStringLiteral("UPDATE JobCards SET Details1 = 'SN1' WHERE JobCardNo = '24'"));
    exec(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, ServiceInterval, "
                        "ScheduledServiceDate) VALUES ('00', '000', 'UNIT1', 'SN1', 6, ?)"),
         {Variant(vb::Date(2024, 1, 15))});
    JobCard *f = loaded(QStringLiteral("24"));
    jobCardDiaryHooks().openForJob = [](const std::optional<vb::Date> &, JobCardDiaryHooks::Picked) {
        throw TavError(3260, QStringLiteral("Couldn't update; currently locked."));
    };
    f->findChild<QCheckBox *>(QStringLiteral("Complete"))->click();
    msg.expect({QStringLiteral("Schedule Another Appointment?"), vbYes});
    msg.expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("25"));
    msg.expect({QStringLiteral("Confirm Or Change Appointment"), vbOK});
    msg.expect({product::Title.toString(), vbOK, QStringLiteral("Couldn't update; currently locked."), MsgIcon::None,
                MsgButtons::OK});
    SaveResult result = SaveResult::Failed;
    EXPECT_NO_THROW(result = f->save());
    jobCardDiaryHooks().openForJob = {};
    EXPECT_EQ(result, SaveResult::Saved);
    ASSERT_EQ(JobCard::openForm(), f);
    EXPECT_EQ(box(f, "JobCardNumber")->text(), QStringLiteral("25"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCards WHERE Complete <> 0 AND JobCardNo = '24'")), 1);
    EXPECT_TRUE(msg.done());
}

// The next service card is stored before it is shown: when it cannot be read
// back the engine's text comes first, then the clerk is told to recall the
// card, and the window closes on the saved card; a new card that comes back
// without a day is shown, and the diary is not opened for it.
TEST_F(JobCardTest, ANextServiceCardThatCannotBeShownOrScheduledSaysSo)
{
    const QString recall =
            QStringLiteral("Be sure to recall the new job card for this unit to schedule an appointment!\n\n");
    exec(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, ServiceInterval, "
                        "ScheduledServiceDate) VALUES ('00', '000', 'UNIT1', 'SN1', 6, ?)"),
         {Variant(vb::Date(2024, 1, 15))});
    for (const bool unreadable : {true, false}) {
        SCOPED_TRACE(unreadable ? "new card unreadable" : "new card without a day");
        ScriptedMsg msg(gtestMsgFailure());
        const QString card = unreadable ? QStringLiteral("30") : QStringLiteral("32");
        const QString next = unreadable ? QStringLiteral("31") : QStringLiteral("33");
        addCard(card);
        exec(QStringLiteral("UPDATE JobCards SET Details1 = 'SN1' WHERE JobCardNo = ?"), {card});
        JobCard *f = loaded(card);
        bool diaryOpened = false;
        jobCardDiaryHooks().openForJob = [&](const std::optional<vb::Date> &, JobCardDiaryHooks::Picked) {
            diaryOpened = true;
        };
        if (unreadable)
            exec(QStringLiteral("DROP TABLE JobCostCentres"));
        else
            exec(QStringLiteral("CREATE TRIGGER NoDay AFTER INSERT ON JobCards WHEN NEW.JobCardNo = '33' BEGIN "
                                "UPDATE JobCards SET [Date] = NULL WHERE JobCardNo = '33'; END"));
        f->findChild<QCheckBox *>(QStringLiteral("Complete"))->click();
        msg.expect({QStringLiteral("Schedule Another Appointment?"), vbYes});
        msg.expectInput(QStringLiteral("New Job Card Number"), next);
        if (unreadable) {
            msg.expect(ExpectedBox{product::Title.toString(), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
            msg.expect({QStringLiteral("Error Displaying New Job Card"), vbOK,
                        recall + QStringLiteral("The new Jobcard could not be displayed!"), MsgIcon::Critical,
                        MsgButtons::OK});
        } else {
            msg.expect({QStringLiteral("Confirm Or Change Appointment"), vbOK});
            msg.expect({QStringLiteral("Error Displaying New Job Card"), vbOK,
                        recall + QStringLiteral("The new calendar could not be displayed!"), MsgIcon::Critical,
                        MsgButtons::OK});
        }
        EXPECT_EQ(f->save(), SaveResult::Saved);
        jobCardDiaryHooks().openForJob = {};
        EXPECT_TRUE(msg.done());
        EXPECT_FALSE(diaryOpened);
        EXPECT_EQ(count(QStringLiteral("SELECT Complete <> 0 FROM JobCards WHERE JobCardNo = ?"), {card}), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCards WHERE JobCardNo = ?"), {next}), 1);
        if (unreadable) {
            EXPECT_EQ(JobCard::openForm(), nullptr);
            exec(QStringLiteral("CREATE TABLE JobCostCentres (JobCostCentre TEXT)"));
        } else {
            ASSERT_EQ(JobCard::openForm(), f);
            EXPECT_EQ(box(f, "JobCardNumber")->text(), next);
            EXPECT_TRUE(box(f, "DateOpened")->text().isEmpty());
            tavtest::deleteLoadedForms();
        }
    }
}

// Leaving the date box for another control of the card (Tab to its button
// included) with text that is no date, or with the box emptied, says so and
// keeps the text; a date passes without a word. A click on the date's own
// button, or the focus taken by another window (the diary opened from the
// box, a list), is not leaving it.
TEST_F(JobCardTest, LeavingTheDateBoxWithNoDateIsRefused)
{
    addCard(QStringLiteral("23"));
    JobCard *f = loaded(QStringLiteral("23"));
    f->show();
    QApplication::setActiveWindow(f->window());
    QLineEdit *date = box(f, "DateOpened");
    QWidget other;
    auto *elsewhere = new QLineEdit(&other);
    other.show();
    enum To { Time, ButtonByTab, ButtonByClick, AnotherWindow };
    const struct {
        QString typed;
        To to;
        bool refused;
    } cases[] = {{QStringLiteral("not a date"), Time, true},
                 {QStringLiteral("31/31/31x"), Time, true},
                 {QString(), Time, true},
                 {QStringLiteral("   "), Time, true},
                 {QString(), ButtonByTab, true},
                 {shortDate(2024, 3, 2), Time, false},
                 {QString(), ButtonByClick, false},
                 {QStringLiteral("not a date"), ButtonByClick, false},
                 {QStringLiteral("not a date"), AnotherWindow, false},
                 {QString(), AnotherWindow, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " to " + std::to_string(int(c.to)));
        ScriptedMsg msg(gtestMsgFailure());
        if (c.refused)
            msg.expect({QStringLiteral("Invalid Date"), vbOK, QStringLiteral("You must specify a valid Date!"),
                        MsgIcon::Exclamation, MsgButtons::OK});
        QApplication::setActiveWindow(f->window());
        date->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), date);
        date->setText(c.typed);
        switch (c.to) {
        case Time:
            box(f, "TimeOpened")->setFocus(Qt::TabFocusReason);
            break;
        case ButtonByTab:
            button(f, "btnDateOpened")->setFocus(Qt::TabFocusReason);
            break;
        case ButtonByClick:
            button(f, "btnDateOpened")->setFocus(Qt::MouseFocusReason);
            break;
        case AnotherWindow:
            QApplication::setActiveWindow(&other);
            elsewhere->setFocus(Qt::OtherFocusReason);
            break;
        }
        QApplication::processEvents();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(date->text(), c.typed);
    }
}

TEST_F(JobCardTest, RetrieveOpensTheCardAndANewCardOpens)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("24"));
    JobCardSelect *s = JobCardSelect::open(db, JobCardSelectMode::JobCard);
    s->setNumber(QStringLiteral(" 24 "));
    s->ReceiveExisting_Click();
    ASSERT_NE(JobCard::openForm(), nullptr);
    EXPECT_EQ(JobCard::openForm()->context().number, QStringLiteral("24"));
    EXPECT_TRUE(JobCard::openForm()->isVisible());

    s->setPickedCustomer(QStringLiteral("C7"), QStringLiteral("001"));
    msg.expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("30"));
    s->CreateNew_Click();
    EXPECT_EQ(JobCard::openForm()->context().number, QStringLiteral("30"));
    EXPECT_EQ(JobCard::openForm()->context().branch, QStringLiteral("001"));
    EXPECT_TRUE(msg.done());
    // The selection's number box keeps what the clerk typed.
    EXPECT_EQ(s->findChild<QLineEdit *>(QStringLiteral("JobCardNo"))->text(), QStringLiteral(" 24 "));
}

// Retrieve in each of the window's jobs: an empty number is refused with the
// job's own message; a quotation or quote request not on file is reported; a
// customer quotation is retrieved by its full number into the quotation form.
TEST_F(JobCardTest, RetrieveRefusesAnEmptyNumberAndLoadsQuotations)
{
    db->execute("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, CustCode, StockCode) VALUES ('00', '000', "
                "'Q17', 'C7', 'Customer')");
    const struct {
        JobCardSelectMode mode;
        const char *title;
    } cases[] = {{JobCardSelectMode::JobCard, "No Job Card Number Specified"},
                 {JobCardSelectMode::CustomerQuote, "No Quote Number Specified"},
                 {JobCardSelectMode::SupplierQuote, "No Quote Request Number Specified"}};
    for (const auto &c : cases) {
        JobCardSelect *s = JobCardSelect::open(db, c.mode);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QString::fromLatin1(c.title), vbOK);
        s->setNumber(QStringLiteral("  "));
        s->ReceiveExisting_Click();
        EXPECT_TRUE(msg.done()) << c.title;
    }
    JobCardSelect *quotes = JobCardSelect::open(db, JobCardSelectMode::CustomerQuote);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Specified Quote Does Not Exist", vbOK);
        quotes->setNumber(QStringLiteral("Q99"));
        quotes->ReceiveExisting_Click();
        EXPECT_TRUE(msg.done());
    }
    ScriptedMsg msg(gtestMsgFailure());
    quotes->setNumber(QStringLiteral("Q17"));
    quotes->ReceiveExisting_Click();
    auto *form = qobject_cast<Quotes *>(FormRegistry::global().find(QStringLiteral("Quotes")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->header().quoteNo, QStringLiteral("Q17"));
    EXPECT_TRUE(msg.done());
}

// A quotation that cannot be read (the cost centres' table is missing): the
// engine's text alone, never a second box saying the quotation does not exist.
TEST_F(JobCardTest, RetrieveOfAQuotationThatCannotBeReadShowsTheEnginesTextAlone)
{
    db->execute("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, CustCode, StockCode) VALUES ('00', '000', "
                "'Q17', 'C7', 'Customer'), ('00', '000', '18', 'S1', 'Supplier')");
    exec(QStringLiteral("ALTER TABLE JobCostCentres RENAME TO OldCentres"));
    const struct {
        JobCardSelectMode mode;
        const char *number;
    } cases[] = {{JobCardSelectMode::CustomerQuote, "Q17"}, {JobCardSelectMode::SupplierQuote, "18"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        JobCardSelect *s = JobCardSelect::open(db, c.mode);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
        s->setNumber(QString::fromLatin1(c.number));
        s->ReceiveExisting_Click();
        EXPECT_TRUE(msg.done());
    }
}

// Create New of a customer quotation or a supplier quote request opens the new
// one in its quotation form at once, as a new job card opens in its window.
TEST_F(JobCardTest, ANewQuotationOpensInTheQuotationForm)
{
    const struct {
        JobCardSelectMode mode;
        const char *inputTitle;
        const char *typed;
        const char *code;
        const char *instance;
        const char *number;
        const char *caption;
    } cases[] = {{JobCardSelectMode::CustomerQuote, "New Quote Number", "301", "C1", "Quotes", "Q301", "Quote"},
                 {JobCardSelectMode::SupplierQuote, "New Quote Request Number", "302", "S1", "SupplierQuotesForm", "302",
                  "Supplier Quote Request"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.instance);
        JobCardSelect *s = JobCardSelect::open(db, c.mode);
        s->setPickedCustomer(QString::fromLatin1(c.code), QStringLiteral("000"));
        s->setNumber(QStringLiteral("17"));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput(QString::fromLatin1(c.inputTitle), QString::fromLatin1(c.typed));
        s->CreateNew_Click();
        EXPECT_TRUE(msg.done());
        // The selection's number box keeps what it held.
        EXPECT_EQ(s->findChild<QLineEdit *>(QStringLiteral("JobCardNo"))->text(), QStringLiteral("17"));
        auto *form = qobject_cast<Quotes *>(FormRegistry::global().find(QString::fromLatin1(c.instance)));
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(form->header().quoteNo, QString::fromLatin1(c.number));
        EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("QuoteNumber"))->text(), QString::fromLatin1(c.number));
    }
}

// A new quotation made but not to be read back (the cost centres' table is
// missing): the engine's text, then "Unable To Display New Quote"; the
// quotation stays made, never reported as not created.
TEST_F(JobCardTest, ANewQuotationThatCannotBeShownIsStillMade)
{
    exec(QStringLiteral("ALTER TABLE JobCostCentres RENAME TO OldCentres"));
    JobCardSelect *s = JobCardSelect::open(db, JobCardSelectMode::CustomerQuote);
    s->setPickedCustomer(QStringLiteral("C1"), QStringLiteral("000"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("New Quote Number"), QStringLiteral("303"));
    msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK,
                           QStringLiteral("The database engine cannot find the input table or query. Make sure it "
                                          "exists and that its name is spelled correctly."),
                           MsgIcon::None, MsgButtons::OK});
    msg.expect(ExpectedBox{QStringLiteral("Unable To Display New Quote"), vbOK,
                           QStringLiteral("Unable To Display New Quote"), MsgIcon::Information, std::nullopt});
    s->CreateNew_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Quotes WHERE QuoteNo = 'Q303' AND StockCode = 'Customer'")),
              1);
}

TEST_F(JobCardTest, AnOrderIssuedToTheCardSavesOrLeavesIt)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("25"));
    JobCard *f = loaded(QStringLiteral("25"));
    const JobCardOrder order = f->orderToIssue(QStringLiteral("PO9"));
    EXPECT_EQ(order.jobCard, QStringLiteral("25"));
    EXPECT_EQ(order.customer, QStringLiteral("C1"));
    EXPECT_EQ(order.branch, QStringLiteral("000"));
    // A refused save is no save: the order is not issued.
    box(f, "DateOpened")->setText(QStringLiteral("31/31/31x"));
    msg.expect({QStringLiteral("Invalid Date"), vbOK});
    EXPECT_FALSE(order.saveJobCard());
    EXPECT_EQ(JobCard::openForm(), f);
    box(f, "DateOpened")->setText(shortDate(2024, 3, 2));
    EXPECT_TRUE(order.saveJobCard());
    EXPECT_EQ(JobCard::openForm(), nullptr);

    f = loaded(QStringLiteral("25"));
    f->orderToIssue(QStringLiteral("PO9")).unloadJobCard();
    EXPECT_EQ(JobCard::openForm(), nullptr);
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, SalesAgentAndBrandPicksComeBackToTheCard)
{
    ScriptedMsg msg(gtestMsgFailure());
    installJobSteps();
    addCard(QStringLiteral("26"));
    addLine(QStringLiteral("26"), QStringLiteral("Labour"), 1, 1, 1);
    JobCard *f = loaded(QStringLiteral("26"));
    const auto pick = [](const char *caption, const QStringList &columns) {
        return pickInList(QString::fromLatin1(caption), QStringLiteral("JobCard"), columns).outcome;
    };
    // The agent is the list's fourth column; the agents list is minimised and keeps its Tag.
    const RecordedListPick agent = pickInList(QStringLiteral("Sales Agents"), QStringLiteral("JobCard"),
                                              {QStringLiteral("1"), QStringLiteral("00"), QStringLiteral("000"),
                                               QStringLiteral("Sam")});
    EXPECT_EQ(agent.outcome, ListOutcome::Handled);
    EXPECT_EQ(agent.tagCleared, 0);
    EXPECT_EQ(agent.after, AfterPick::Minimise);
    EXPECT_EQ(box(f, "SalesRep")->text(), QStringLiteral("Sam"));
    EXPECT_TRUE(f->headerEdited());
    f->grid()->setCurrentIndex(f->lines()->index(0, 13));
    EXPECT_EQ(pick("Select Brand", {QStringLiteral("ZETA")}), ListOutcome::Handled);
    f->grid()->setCurrentIndex(f->lines()->index(1, 3)); // leaving the row writes it
    EXPECT_EQ(text(QStringLiteral("SELECT Brand FROM JobCardItems WHERE JobCardNo = '26'")), QStringLiteral("ZETA"));
    EXPECT_TRUE(msg.done());
}

// Each double click on a line's brand opens the brand list, and each pick
// there writes the brand and unloads the list, the second as the first.
TEST_F(JobCardTest, EveryBrandPickUnloadsTheBrandList)
{
    ScriptedMsg msg(gtestMsgFailure());
    installJobSteps();
    exec(QStringLiteral("INSERT INTO StockBrands (Brand) VALUES ('ACME'), ('ZETA')"));
    addCard(QStringLiteral("27"));
    addLine(QStringLiteral("27"), QStringLiteral("Labour"), 1, 1, 1);
    addLine(QStringLiteral("27"), QStringLiteral("Parts"), 1, 1, 1);
    JobCard *f = loaded(QStringLiteral("27"));
    const QString listName = listKindInfo(ListKind::SelectBrand).instance.toString();
    const struct {
        int row, brandRow;
        QString brand;
    } picks[] = {{0, 1, QStringLiteral("ZETA")}, {1, 0, QStringLiteral("ACME")}};
    for (const auto &p : picks) {
        SCOPED_TRACE(p.row);
        f->grid()->setCurrentIndex(f->lines()->index(p.row, 13));
        const QPoint at = f->grid()->visualRect(f->lines()->index(p.row, 13)).center();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, f->grid()->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->grid()->viewport(), &dbl);
        auto *list = FormRegistry::global().find<SalesAgents>(listName);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->tag(), QStringLiteral("JobCard"));
        list->setCurrentBookmark(list->model()->bookmarkAt(p.brandRow));
        list->DispatchListSelection();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(FormRegistry::global().isOpen(listName));
        EXPECT_EQ(f->lines()->index(p.row, 13).data().toString(), p.brand);
    }
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, InvoiceJobCardHandsTheCardAndItsStoredLinesToTheInvoice)
{
    ScriptedMsg msg(gtestMsgFailure());
    exec(QStringLiteral("INSERT INTO JobCostCentres (JobCostCentre, SalesAccountCode) VALUES ('WS', '4100')"));
    addCard(QStringLiteral("27"));
    exec(QStringLiteral("UPDATE JobCards SET JobCostCentre = 'WS' WHERE JobCardNo = '27'"));
    addLine(QStringLiteral("27"), QStringLiteral("SEAL"), 3, 5, 12.5);
    JobCard *f = loaded(QStringLiteral("27"));
    button(f, "InvoiceB")->click();
    Invoice *invoice = documentForm(DocumentKind::CustomerInvoice);
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->findChild<QLineEdit *>(QStringLiteral("CodeSelect"))->text(), QStringLiteral("C1"));
    EXPECT_EQ(invoice->findChild<QLineEdit *>(QStringLiteral("Description"))->text(), QStringLiteral("Job Card : 27"));
    EXPECT_EQ(invoice->findChild<QLineEdit *>(QStringLiteral("DeliveryNote"))->text(), QStringLiteral("27"));
    EXPECT_EQ(JobCard::openForm(), f); // the card stays open and is not marked invoiced
    EXPECT_EQ(count(QStringLiteral("SELECT Invoiced FROM JobCards WHERE JobCardNo = '27'")), 0);
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, ChangeCustomerChecksTheTypedCustomerInTheCardsBranch)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("28"));
    JobCard *f = loaded(QStringLiteral("28"));
    EXPECT_TRUE(box(f, "CodeSelect")->isReadOnly());
    msg.expect({QStringLiteral("Confirm Change Customer"), vbYes});
    msg.expect({QStringLiteral("Capture New Customer Code"), vbOK});
    f->CustomerMenuChangeCustomer_Click();
    EXPECT_FALSE(box(f, "CodeSelect")->isReadOnly());
    box(f, "CodeSelect")->setText(QStringLiteral("C7")); // a customer of branch 001 only
    const QString before = dumpAll();
    msg.expect({QStringLiteral("Invalid Customer Code"), vbOK, QStringLiteral("The customer code C7 does not exist in branch 000!")});
    EXPECT_EQ(f->save(), SaveResult::Refused);
    EXPECT_EQ(dumpAll(), before);
    EXPECT_TRUE(msg.done());
}

TEST_F(JobCardTest, TheDateButtonOpensTheDiaryWhenThereIsOne)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("29"));
    JobCard *f = loaded(QStringLiteral("29"));
    std::optional<vb::Date> shownDay;
    jobCardDiaryHooks().openForJob = [&](const std::optional<vb::Date> &day, JobCardDiaryHooks::Picked picked) {
        shownDay = day;
        picked(vb::Date(2024, 4, 2), QStringLiteral("09:15"));
    };
    f->btnDateOpened_Click();
    jobCardDiaryHooks().openForJob = {};
    EXPECT_EQ(shownDay, std::optional<vb::Date>(vb::Date(2024, 3, 1)));
    EXPECT_EQ(box(f, "DateOpened")->text(), shortDate(2024, 4, 2));
    EXPECT_EQ(box(f, "TimeOpened")->text(), QStringLiteral("09:15"));
    EXPECT_TRUE(f->headerEdited());
    EXPECT_TRUE(msg.done());
}

// A slot picked in the diary after the card that asked was closed and another
// card opened goes to the card open now; the closed window is never written.
TEST_F(JobCardTest, ASlotPickedAfterTheCardWasClosedGoesToTheCardOpenNow)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCard(QStringLiteral("29"));
    addCard(QStringLiteral("30"));
    JobCard *f = loaded(QStringLiteral("29"));
    JobCardDiaryHooks::Picked picked;
    jobCardDiaryHooks().openForJob = [&](const std::optional<vb::Date> &, JobCardDiaryHooks::Picked p) {
        picked = std::move(p);
    };
    f->btnDateOpened_Click();
    jobCardDiaryHooks().openForJob = {};
    ASSERT_TRUE(picked);
    msg.expect({QStringLiteral("Abort Changes"), vbYes});
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(JobCard::openForm(), nullptr);
    // The closed window's memory is soon someone else's.
    std::vector<char> reused(sizeof(JobCard), 0);
    JobCard *now = loaded(QStringLiteral("30"));
    picked(vb::Date(2024, 4, 2), QStringLiteral("09:15"));
    EXPECT_EQ(box(now, "DateOpened")->text(), shortDate(2024, 4, 2));
    EXPECT_EQ(box(now, "TimeOpened")->text(), QStringLiteral("09:15"));
    EXPECT_TRUE(msg.done());
}

// Copying a card to the next service, as its callers run it: a card deleted
// meanwhile gets only its own box, no note of the unit's next service before
// it; a write that fails shows the error under the program's title, after the
// notes of the date rule, and leaves nothing new.
TEST_F(JobCardTest, CopyToNextServiceBoxesInTheirOrder)
{
    addCard(QStringLiteral("20"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("21"));
        msg.expect({QStringLiteral("Job Card Copy Aborted"), vbOK,
                    QStringLiteral("The selected Jobcard does not exist!\n\nCopy aborted!"), MsgIcon::Information});
        EXPECT_EQ(CopyJobCard(db, QStringLiteral("99"), QString()), QStringLiteral("0"));
        EXPECT_TRUE(msg.done());
    }
    exec(QStringLiteral("CREATE TRIGGER fail_copy BEFORE INSERT ON JobCards BEGIN SELECT RAISE(ABORT, 'disk "
                        "full'); END"));
    const QString before = dumpAll();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("21"));
    msg.expect({QStringLiteral("No Service Interval Specified"), vbOK});
    msg.expect({QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None});
    EXPECT_EQ(CopyJobCard(db, QStringLiteral("20"), QString()), QStringLiteral("0"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(dumpAll(), before);
}
