// The production window and the manufacturing menu: each mode's whole set-up,
// also on a window open in the other mode; field changes that ask for a new
// retrieval; a refused issue keeping the window and its list; the drops and
// list picks that fill the fields; the menu's buttons.

#include "manufacturing/forms/FinishedGoodsCostingUpdate.h"
#include "manufacturing/forms/FinishedGoodsReports.h"
#include "manufacturing/forms/ManufactureMenu.h"
#include "manufacturing/forms/ManufactureWIP.h"

#include "picklists/core/PickSelection.h"
#include "picklists/list_pick_test.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/keys.h"
#include "purchasing/forms/BillOfMaterialsForm.h"
#include "schema/schema_builder.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "tav_test.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/scripted_msg_gtest.h"

#include "value/locale.h"

#include "value/format.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class ManufactureWIPTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("company.db"));
        createCompanyDatabase(path);
        OpenDatabases::openPrimary(path);
        OpenDatabases::attachReportWork();
        db = PrimaryDBPtr();
        programState().CurrentCompanyCode = QStringLiteral("00");
        programState().CurrentUserName = QStringLiteral("CLERK");
        programState().UserRights = allRightsString();
        db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, EndOfFinPeriod) VALUES ('00', '000', "
                    "'2024-12-31')");
        for (int m = 1; m <= 12; ++m)
            db->execute("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')",
                        {m, Variant(vb::Date(QDate(2024, m, QDate(2024, m, 1).daysInMonth())))});
        db->execute("INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, Description, MaterialCode, "
                    "QuantityProduced, QuantityRequired, CostValue) VALUES ('00', '000', 'K1', 'Kit', 'M1', 1, 2, 3), "
                    "('00', '000', 'K1', 'Kit', 'M2', 1, 1, 1)");
        db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, QtyInStock) VALUES ('00', '000', 'M1', 50)");
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        db.reset();
        OpenDatabases::closeAll();
        programState().reset();
        TavTest::TearDown();
    }

    static void fill(ManufactureWIP *f, const char *ticket, const char *quantity)
    {
        f->box("FromItem")->setText("K1");
        f->box("IssRecDate")->setText("2024-03-15");
        f->box("WorkTicketNumber")->setText(QString::fromLatin1(ticket));
        f->box("ProductionQuantity")->setText(QString::fromLatin1(quantity));
        f->box("IssueRef_0")->setText("ISS1");
    }
    // The rows production writes and the stock it moves, for "nothing changed".
    QString dump()
    {
        QString all = db->scalar("SELECT group_concat(Code || '=' || QtyInStock, ',') FROM StockMast").toText();
        for (const char *t : {"Issues", "Receipts", "WorkInProgress", "WorkInProgressControl"})
            all += u';' + db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toText();
        return all;
    }

    std::shared_ptr<Database> db;
};

struct ModeShape {
    ProductionMode mode;
    std::vector<const char *> visible;
    std::vector<const char *> hidden;
    const char *label2;
    bool fromItemLocked;
    int help;
};

const ModeShape kIssueShape{ProductionMode::Issue,
                            {"RetrieveShortItems", "IssueIntoProduction", "ForceNegativeStock"},
                            {"RetrieveWTIssues", "ReceiveIntoStock", "Label1_5", "IssueRef_1"},
                            "Issue Reference / Number",
                            false,
                            ManufactureWIP::kIssueHelpContext};
const ModeShape kReceiveShape{ProductionMode::Receive,
                              {"RetrieveWTIssues", "ReceiveIntoStock", "Label1_5", "IssueRef_1"},
                              {"RetrieveShortItems", "IssueIntoProduction", "ForceNegativeStock"},
                              "Total Cost",
                              true,
                              ManufactureWIP::kReceiveHelpContext};

void expectShape(ManufactureWIP *f, const ModeShape &s)
{
    EXPECT_EQ(f->mode(), s.mode);
    for (const char *name : s.visible) EXPECT_TRUE(f->findChild<QWidget *>(name)->isVisibleTo(f)) << name;
    for (const char *name : s.hidden) EXPECT_FALSE(f->findChild<QWidget *>(name)->isVisibleTo(f)) << name;
    EXPECT_EQ(f->findChild<QLabel *>("Label1_2")->text(), s.label2);
    EXPECT_EQ(f->box("FromItem")->isReadOnly(), s.fromItemLocked);
    EXPECT_EQ(f->box("IssueRef_0")->isReadOnly(), s.fromItemLocked);
    EXPECT_EQ(f->property("HelpContextID").toInt(), s.help);
}

// Each menu button applies its set-up on top of what the open window has and
// never undoes one: the other button while the window is open hides the
// buttons the first left, so the window can neither issue nor receive until it
// is loaded again, in its designed state.
TEST_F(ManufactureWIPTest, EachMenuButtonsSetUpStandsUntilTheWindowIsLoadedAgain)
{
    ManufactureMenu *menu = ManufactureMenu::open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->caption(), "Bill Of Materials Menu");
    menu->button("ProductionStart")->click();
    ManufactureWIP *f = ManufactureWIP::current();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->caption(), "Production Maintenance");
    expectShape(f, kIssueShape);
    EXPECT_TRUE(f->box("IssRecDate")->text().isEmpty());
    f->box("WorkTicketNumber")->setText("T1");

    // The other button while the window is open: its set-up on top of the first.
    const ModeShape kBoth{
            ProductionMode::Receive,
            {"Label1_5", "IssueRef_1"},
            {"RetrieveShortItems", "IssueIntoProduction", "ForceNegativeStock", "RetrieveWTIssues", "ReceiveIntoStock"},
            "Total Cost",
            true,
            ManufactureWIP::kReceiveHelpContext};
    menu->button("ProductionEnd")->click();
    EXPECT_EQ(ManufactureWIP::current(), f);
    expectShape(f, kBoth);
    EXPECT_FALSE(f->box("IssRecDate")->text().isEmpty());
    EXPECT_EQ(f->box("WorkTicketNumber")->text(), "T1");
    EXPECT_EQ(f->box("IssueRef_0")->property("HelpContextID").toInt(), ManufactureWIP::kTotalCostHelpContext);
    // And back: nothing of the receive set-up is undone.
    menu->button("ProductionStart")->click();
    EXPECT_EQ(ManufactureWIP::current(), f);
    expectShape(f, kBoth);

    // Loaded again, the window starts from its design.
    f->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ManufactureWIP::current(), nullptr);
    menu->button("ProductionEnd")->click();
    f = ManufactureWIP::current();
    ASSERT_NE(f, nullptr);
    expectShape(f, kReceiveShape);
    // The receive set-up locks both reference boxes and dates the receipt today.
    EXPECT_TRUE(f->box("IssueRef_1")->isReadOnly());
    EXPECT_EQ(f->box("IssRecDate")->text(), vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
    EXPECT_EQ(f->box("IssueRef_0")->property("WhatsThisHelpID").toInt(), ManufactureWIP::kTotalCostHelpContext);
    f->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menu->button("ProductionStart")->click();
    f = ManufactureWIP::current();
    ASSERT_NE(f, nullptr);
    expectShape(f, kIssueShape);
    // Issuing waits for a retrieval, as on every new window.
    EXPECT_FALSE(f->button("IssueIntoProduction")->isEnabled());
}

// The production window opens in the very middle of the main window, the
// manufacturing menu 200 twips above it. Where the main window is smaller,
// both stand at its top left corner: like every window, they are kept inside
// it (200 twips in would put part of the menu past its edge).
TEST_F(ManufactureWIPTest, TheWindowsOpenInTheMiddleOfTheMainWindow)
{
    struct Window {
        const char *name;
        std::function<QWidget *()> open;
        double raiseTwips;
    };
    const Window windows[] = {
            {"production", [] { return ManufactureWIP::open(ProductionMode::Issue); }, 0},
            {"menu", [] { return ManufactureMenu::open(); }, 200},
    };
    struct Case {
        int width, height; // the main window's client area, pixels
        bool larger;
    } cases[] = {{1400, 1100, true}, {150, 200, false}};
    for (const Window &w : windows)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(w.name) + " " + std::to_string(c.width));
            QMdiArea area;
            area.resize(c.width, c.height);
            area.show();
            FormRegistry::global().setMdiArea(&area);
            QWidget *f = w.open();
            QWidget *window = formWindow(f);
            const double areaW = pixelsToTwips(area.viewport()->width()),
                         areaH = pixelsToTwips(area.viewport()->height());
            const double winW = pixelsToTwips(window->width()), winH = pixelsToTwips(window->height());
            EXPECT_NEAR(formLeftTwips(f), c.larger ? areaW / 2 - winW / 2 : 0, 30);
            EXPECT_NEAR(formTopTwips(f), c.larger ? areaH / 2 - winH / 2 - w.raiseTwips : 0, 30);
            tavtest::deleteLoadedForms();
            FormRegistry::global().setMdiArea(nullptr);
        }
}

// The menu's six buttons stand in one column at left 600, each with its
// caption and a picture beside it.
TEST_F(ManufactureWIPTest, TheMenusSixButtonsCarryTheirCaptionsAndPicturesInOneColumn)
{
    ManufactureMenu *menu = ManufactureMenu::open();
    ASSERT_NE(menu, nullptr);
    const struct {
        const char *name, *caption;
        int top;
    } buttons[] = {{"Exit", "E&xit", 120},
                   {"BOM", "&Bill Of Materials", 960},
                   {"UpdateBOMCostsB", "&Update Bills Of Material", 1800},
                   {"ProductionStart", "&Authorise Production", 2640},
                   {"ProductionEnd", "Receive ex &Production", 3480},
                   {"Reports", "&Reports", 4320}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        QPushButton *button = menu->button(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(button->geometry().left(), twipsToPixels(600));
        EXPECT_EQ(button->geometry().top(), twipsToPixels(b.top));
        EXPECT_EQ(button->height(), twipsToPixels(852));
        EXPECT_FALSE(button->icon().isNull());
    }
}

TEST_F(ManufactureWIPTest, TheCostUpdateAndReportsButtonsOpenTheirWindows)
{
    ManufactureMenu *menu = ManufactureMenu::open();
    for (const char *name : {"Exit", "BOM", "UpdateBOMCostsB", "ProductionStart", "ProductionEnd", "Reports"})
        EXPECT_TRUE(menu->button(name)->isEnabled()) << name;
    menu->button("UpdateBOMCostsB")->click();
    menu->button("Reports")->click();
    bool update = false, reports = false;
    for (QWidget *w : FormRegistry::global().loadedForms()) {
        update = update || qobject_cast<FinishedGoodsCostingUpdate *>(w);
        reports = reports || qobject_cast<FinishedGoodsReports *>(w);
    }
    EXPECT_TRUE(update);
    EXPECT_TRUE(reports);
}

TEST_F(ManufactureWIPTest, ABillOfMaterialsButtonGivesOneEditorAndOneList)
{
    ManufactureMenu *menu = ManufactureMenu::open();
    menu->button("BOM")->click();
    // Moved aside by the clerk, the editor comes back to its place on the next press.
    BillOfMaterialsForm *editor = BillOfMaterialsForm::current();
    ASSERT_NE(editor, nullptr);
    moveFormTwips(editor, 2000, formTopTwips(editor));
    menu->button("BOM")->click();
    EXPECT_NEAR(formLeftTwips(editor), 500, 15); // to the pixel
    EXPECT_EQ(editor->property("HelpContextID").toInt(), 14010);
    int editors = 0, lists = 0;
    for (QWidget *w : FormRegistry::global().loadedForms()) {
        if (qobject_cast<BillOfMaterialsForm *>(w)) ++editors;
        if (w->windowTitle() == "Bills Of Material") ++lists;
    }
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(lists, 1);
}

// The editor's header as the bill-of-materials set-up places it: the finished
// product code and its description side by side on the top line, the batch
// quantity right-aligned under the description with its label at the
// description's left, the foreign total on the second line.
TEST_F(ManufactureWIPTest, TheBillOfMaterialsHeaderStandsWhereTheSetUpPutsIt)
{
    ManufactureMenu *menu = ManufactureMenu::open();
    menu->button("BOM")->click();
    BillOfMaterialsForm *editor = BillOfMaterialsForm::current();
    ASSERT_NE(editor, nullptr);
    struct Place {
        const char *control;
        int left, top, width;
    };
    const Place places[] = {{"Branch", 5500, 0, 2000},
                            {"IndentNo", 7700, 0, 3500},
                            {"Label3", 7700, 480, 2400},
                            {"OrderNo", 10200, 480, 1000}};
    for (const Place &p : places) {
        QWidget *w = editor->findChild<QWidget *>(p.control);
        ASSERT_NE(w, nullptr) << p.control;
        EXPECT_EQ(w->geometry().left(), twipsToPixels(p.left)) << p.control;
        EXPECT_EQ(w->geometry().top(), twipsToPixels(p.top)) << p.control;
        EXPECT_EQ(w->width(), twipsToPixels(p.width)) << p.control;
    }
    EXPECT_EQ(editor->findChild<QWidget *>("ForeignFOB")->geometry().top(), twipsToPixels(480));
    // The code's label on the top line, ending where designed (3720 + 1815).
    const QRect label1 = editor->findChild<QLabel *>("Label1")->geometry();
    EXPECT_EQ(label1.top(), 0);
    EXPECT_NEAR(label1.left() + label1.width(), twipsToPixels(3720 + 1815), 1);
    EXPECT_EQ(editor->findChild<QLabel *>("Label1")->text(), "Finished Product Code");
    EXPECT_EQ(editor->findChild<QLabel *>("Label3")->text(), "Quantity Finished Products");
}

TEST_F(ManufactureWIPTest, AChangedFieldAsksForANewRetrievalFirst)
{
    ScriptedMsg msg(gtestMsgFailure());
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Issue);
    fill(f, "T1", "4");
    for (const char *field : {"FromItem", "WorkTicketNumber", "ProductionQuantity"}) {
        SCOPED_TRACE(field);
        f->RetrieveShortItems_Click();
        ASSERT_TRUE(f->button("IssueIntoProduction")->isEnabled());
        ASSERT_EQ(f->grid()->rowCount(), 2);
        EXPECT_EQ(f->grid()->item(0, 2)->text(), "8");
        f->box(field)->setText(f->box(field)->text() + u'1');
        EXPECT_FALSE(f->button("IssueIntoProduction")->isEnabled());
        fill(f, "T1", "4");
    }
    // The issue reference and the date ask for nothing.
    f->RetrieveShortItems_Click();
    f->box("IssueRef_0")->setText("ISS2");
    EXPECT_TRUE(f->button("IssueIntoProduction")->isEnabled());
}

// Pressing the same menu button again only brings the window forward: a change
// that asked for a new retrieval still stands, and the typed date stays.
TEST_F(ManufactureWIPTest, TheSameMenuButtonAgainKeepsTheChangedFieldsWaitingForARetrieval)
{
    ScriptedMsg msg(gtestMsgFailure());
    db->execute("INSERT INTO WorkInProgress (BranchCode, CompanyCode, FinishedGood, RawMaterial, IssueNo, JobNo, "
                "QuantityIssued, FinishedGoodsRequired, OriginalCost, ActualCost, DateOfIssue) VALUES ('000', '00', "
                "'K1', 'M1', 'ISS1', 'T1', 8, 4, 24, 24, '2024-03-15')");
    ManufactureMenu *menu = ManufactureMenu::open();
    menu->button("ProductionStart")->click();
    ManufactureWIP *f = ManufactureWIP::current();
    fill(f, "T2", "4");
    f->RetrieveShortItems_Click();
    ASSERT_TRUE(f->button("IssueIntoProduction")->isEnabled());
    f->box("FromItem")->setText("K2");
    menu->button("ProductionStart")->click();
    EXPECT_FALSE(f->button("IssueIntoProduction")->isEnabled());
    EXPECT_EQ(f->box("IssRecDate")->text(), "2024-03-15");
    EXPECT_EQ(f->box("FromItem")->text(), "K2");

    // The same in receive mode, on a window loaded for it.
    f->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menu->button("ProductionEnd")->click();
    f = ManufactureWIP::current();
    ASSERT_NE(f, nullptr);
    f->box("WorkTicketNumber")->setText("T1");
    f->RetrieveWTIssues_Click();
    ASSERT_TRUE(f->button("ReceiveIntoStock")->isEnabled());
    f->box("WorkTicketNumber")->setText("T9");
    menu->button("ProductionEnd")->click();
    EXPECT_FALSE(f->button("ReceiveIntoStock")->isEnabled());
}

TEST_F(ManufactureWIPTest, ARefusedIssueKeepsTheWindowAndItsList)
{
    ScriptedMsg msg(gtestMsgFailure());
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Issue);
    fill(f, "T1", "4");
    f->RetrieveShortItems_Click();
    // The clerk's quantity goes into the list.
    f->grid()->item(0, 3)->setText("5");
    EXPECT_EQ(db->scalar("SELECT QuantityToIssue FROM rpt.WorkInProgressTmp ORDER BY ID LIMIT 1").toDouble(), 5);
    const QString before = dump();
    msg.expect({QStringLiteral("Invalid Stock Code Specified"), vbOK, QStringLiteral("Stock Code - M2 - Not Found!")});
    f->IssueIntoProduction_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(ManufactureWIP::current(), f);
    EXPECT_EQ(f->grid()->rowCount(), 2);
    EXPECT_EQ(f->grid()->item(0, 3)->text(), "5");
    // With the bolt in stock the run goes through and the window closes.
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, QtyInStock) VALUES ('00', '000', 'M2', 50)");
    f->IssueIntoProduction_Click();
    EXPECT_EQ(db->scalar("SELECT group_concat(RawMaterial || '=' || QuantityIssued, ',') FROM WorkInProgress").toText(),
              "M1=5.0,M2=4.0");
}

// The quantity to produce stands in its box as the desktop writes numbers, so
// that the issue reads back what the list was worked out for: on a
// decimal-comma desktop 2,5 kits take 5 plates and 2,5 bolts, for 2,5 kits.
TEST_F(ManufactureWIPTest, AQuantityWithDecimalsIsIssuedAsTypedOnADecimalCommaDesktop)
{
    tavtest::pointEnvironmentAt(tempDir(), QStringLiteral("de_DE"));
    Locale::reset();
    ScriptedMsg msg(gtestMsgFailure());
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, QtyInStock) VALUES ('00', '000', 'M2', 50)");
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Issue);
    fill(f, "T1", "2,5");
    f->box("IssRecDate")->setText(vb::Format(Variant(vb::Date(2024, 3, 15)), QStringLiteral("Short Date")));
    f->RetrieveShortItems_Click();
    EXPECT_EQ(f->box("ProductionQuantity")->text(), "2,5");
    f->IssueIntoProduction_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(db->scalar("SELECT group_concat(RawMaterial || '=' || QuantityIssued || '/' || FinishedGoodsRequired, "
                         "',') FROM WorkInProgress")
                      .toText(),
              "M1=5.0/2.5,M2=2.5/2.5");
    Locale::reset();
}

// A database error in the middle of a run: its box, nothing written, and the
// window still open with the clerk's list.
TEST_F(ManufactureWIPTest, AFailedIssueSaysSoAndKeepsTheWindowAndItsList)
{
    ScriptedMsg msg(gtestMsgFailure());
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, QtyInStock) VALUES ('00', '000', 'M2', 50)");
    db->execute("CREATE TRIGGER WipLocked BEFORE INSERT ON WorkInProgress "
                "BEGIN SELECT RAISE(ABORT, 'the ticket is locked'); END");
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Issue);
    fill(f, "T1", "4");
    f->RetrieveShortItems_Click();
    const QString before = dump();
    // The engine's own description of the failure, whatever its wording.
    QString description;
    try {
        db->execute("INSERT INTO WorkInProgress (JobNo) VALUES ('X')");
    } catch (const TavError &e) {
        description = e.description();
    }
    ASSERT_FALSE(description.isEmpty());
    msg.expect({QStringLiteral("Error Updating Work In Progress"), vbOK,
                QStringLiteral("An Error occurred updating the Issues Into Production - No changes were saved!\n") +
                        description,
                MsgIcon::Critical});
    f->IssueIntoProduction_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(ManufactureWIP::current(), f);
    EXPECT_EQ(f->grid()->rowCount(), 2);
    EXPECT_TRUE(f->button("IssueIntoProduction")->isEnabled());
}

// Issuing waits for a retrieval; an issue without a list writes nothing.
TEST_F(ManufactureWIPTest, IssuingWithoutARetrievalWritesNothingAndCloses)
{
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Issue);
    EXPECT_FALSE(f->button("IssueIntoProduction")->isEnabled());
    EXPECT_TRUE(f->button("RetrieveShortItems")->isEnabled());
    f->IssueIntoProduction_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM WorkInProgress").toLongLong(), 0);
    EXPECT_FALSE(FormRegistry::global().isOpen("ManufactureWIP"));
}

TEST_F(ManufactureWIPTest, DropsOnTheFieldsTakeOnlyTheirOwnLists)
{
    ScriptedMsg msg(gtestMsgFailure());
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Issue);
    PickDrag bom;
    bom.key = QStringLiteral("Bills Of Material");
    bom.code = QStringLiteral("K1");
    bom.name = QStringLiteral("Kit");
    f->dropOn(f->box("FromItemName"), bom);
    EXPECT_EQ(f->box("FromItem")->text(), "K1");
    EXPECT_EQ(f->box("FromItemName")->text(), "Kit");
    PickDrag other;
    other.key = QStringLiteral("Work Tickets");
    other.code = QStringLiteral("T7");
    msg.expect({QStringLiteral("Drag And Drop Incompatible"), vbOK,
                QStringLiteral("Only finished goods from a bill of materials pick list may be dropped onto this form"),
                MsgIcon::None});
    f->dropOn(f->box("FromItem"), other);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(f->box("FromItem")->text(), "K1");
    // A ticket from the work tickets list; anything else on the ticket is ignored without a word.
    f->dropOn(f->box("WorkTicketNumber"), other);
    EXPECT_EQ(f->box("WorkTicketNumber")->text(), "T7");
    f->dropOn(f->box("WorkTicketNumber"), bom);
    EXPECT_EQ(f->box("WorkTicketNumber")->text(), "T7");
}

TEST_F(ManufactureWIPTest, APickInEitherListFillsTheWindow)
{
    installProductionSteps();
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Issue);
    const QString key = keys::stock::ManufactureIssueIntoProduction.toString();
    struct Case {
        ListKind kind;
        QStringList columns;
        const char *field;
        const char *value;
    };
    const Case cases[] = {
            {ListKind::BillsOfMaterial, {"K1", "Kit"}, "FromItemName", "Kit"},
            {ListKind::WorkTickets, {"T9"}, "WorkTicketNumber", "T9"},
    };
    for (const Case &c : cases) {
        // The list keeps its Tag: a second pick writes again.
        const RecordedListPick r = pickInList(listKindInfo(c.kind).caption.toString(), key, c.columns);
        EXPECT_EQ(r.outcome, ListOutcome::Handled) << c.field;
        EXPECT_EQ(f->box(c.field)->text(), c.value);
        EXPECT_EQ(r.tagCleared, 0) << c.field;
        EXPECT_EQ(r.after, AfterPick::Minimise) << c.field;
    }
}

} // namespace

TEST_F(ManufactureWIPTest, TheReceiveListHasItsDesignedColumnWidths)
{
    ScriptedMsg msg(gtestMsgFailure());
    db->execute("INSERT INTO WorkInProgress (BranchCode, CompanyCode, FinishedGood, RawMaterial, IssueNo, JobNo, "
                "QuantityIssued, FinishedGoodsRequired, OriginalCost, ActualCost, DateOfIssue) VALUES ('000', '00', "
                "'K1', 'M1', 'ISS1', 'T1', 8, 4, 24, 24, '2024-03-15')");
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Receive);
    f->box("WorkTicketNumber")->setText("T1");
    f->RetrieveWTIssues_Click();
    QTableWidget *grid = f->grid();
    ASSERT_EQ(grid->rowCount(), 1);
    // The issue reference 1000 twips, the four figures and the date 1500, each
    // widened to its heading where that is wider.
    const std::pair<int, int> designed[] = {{1, 1000}, {2, 1500}, {3, 1500}, {4, 1500}, {5, 1500}};
    for (const auto &[column, twips] : designed) {
        const QString heading = grid->horizontalHeaderItem(column)->text();
        EXPECT_EQ(grid->columnWidth(column), twipsToPixels(headingWidthTwips(grid, heading, twips)))
                << heading.toStdString();
    }
}

// Receive mode: a ticket number of blanks retrieves nothing; a ticket's
// retrieval shows its issues under their captions and fills the finished
// good, the planned quantity and the ticket's cost; the unit cost follows
// the quantity made.
TEST_F(ManufactureWIPTest, RetrievingATicketShowsItsIssuesAndCost)
{
    ScriptedMsg msg(gtestMsgFailure());
    db->execute("INSERT INTO WorkInProgress (BranchCode, CompanyCode, FinishedGood, RawMaterial, IssueNo, JobNo, "
                "QuantityIssued, FinishedGoodsRequired, OriginalCost, ActualCost, DateOfIssue) VALUES ('000', '00', "
                "'K1', 'M1', 'ISS1', 'T1', 8, 4, 24, 24, '2024-03-15'), ('000', '00', 'K1', 'M2', 'ISS2', 'T1', 4, 4, "
                "0.5, 0.5, '2024-03-16')");
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Receive);
    f->box("WorkTicketNumber")->setText("  ");
    msg.expect({QStringLiteral("No WOrk Ticket Number Specified"), vbOK,
                QStringLiteral("You must enter a work ticket number to retrieve!"), MsgIcon::Information});
    f->RetrieveWTIssues_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(f->grid()->rowCount(), 0);
    EXPECT_EQ(f->box("FromItem")->text(), "");

    f->box("WorkTicketNumber")->setText("T1");
    EXPECT_FALSE(f->button("ReceiveIntoStock")->isEnabled());
    f->RetrieveWTIssues_Click();
    EXPECT_TRUE(f->button("ReceiveIntoStock")->isEnabled());
    QTableWidget *grid = f->grid();
    QStringList headings;
    for (int c = 0; c < grid->columnCount(); ++c) headings << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, QStringList({"Raw Material Code", "IssueNo", "Quantity Issued", "Raw Materials Cost",
                                     "Total Cost", "Date Of Issue"}));
    ASSERT_EQ(grid->rowCount(), 2);
    const auto fixed = [](double v) { return vb::Format(Variant(Currency::fromDouble(v)), QStringLiteral("Fixed")); };
    const auto money = [](double v) { return vb::Format(Variant(v), QStringLiteral("Currency")); };
    EXPECT_EQ(grid->item(1, 0)->text(), "M2");
    EXPECT_EQ(grid->item(1, 1)->text(), "ISS2");
    EXPECT_EQ(grid->item(1, 2)->text(), "4");
    EXPECT_EQ(grid->item(1, 3)->text(), fixed(0.5));
    EXPECT_EQ(grid->item(1, 4)->text(), fixed(0.5));
    EXPECT_FALSE(grid->item(1, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(f->box("FromItem")->text(), "K1");
    EXPECT_EQ(f->box("FromItemName")->text(), "Kit");
    EXPECT_EQ(f->box("ProductionQuantity")->text(), "4");
    EXPECT_EQ(f->box("IssueRef_0")->text(), money(24.5));
    EXPECT_EQ(f->box("IssueRef_1")->text(), money(6.125));
    f->box("ProductionQuantity")->setText("7");
    EXPECT_EQ(f->box("IssueRef_1")->text(), money(3.5));
    // No quantity: the unit cost stays as it was.
    f->box("ProductionQuantity")->setText("0");
    EXPECT_EQ(f->box("IssueRef_1")->text(), money(3.5));
}

TEST_F(ManufactureWIPTest, TheIssueListHasItsDesignedColumnWidths)
{
    ScriptedMsg msg(gtestMsgFailure());
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Issue);
    fill(f, "T1", "4");
    f->RetrieveShortItems_Click();
    QTableWidget *grid = f->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    // "Quantity Issued", "Quantity Required" and "Quantity To Issue" 1500 twips
    // each, widened to the heading where that is wider, whatever the figures.
    for (int column : {1, 2, 3}) {
        const QString heading = grid->horizontalHeaderItem(column)->text();
        EXPECT_EQ(grid->columnWidth(column), twipsToPixels(headingWidthTwips(grid, heading, 1500)))
                << heading.toStdString();
    }
}

// The receive button is ready when the window opens: a press before a
// ticket's issues are retrieved receives nothing, and after the retrieval the
// same press receives the ticket.
TEST_F(ManufactureWIPTest, ATicketIsReceivedOnlyAfterItsIssuesAreRetrieved)
{
    ScriptedMsg msg(gtestMsgFailure());
    db->execute("INSERT INTO WorkInProgress (BranchCode, CompanyCode, FinishedGood, RawMaterial, IssueNo, JobNo, "
                "QuantityIssued, FinishedGoodsRequired, OriginalCost, ActualCost, DateOfIssue) VALUES ('000', '00', "
                "'K1', 'M1', 'ISS1', 'T1', 8, 4, 24, 24, '2024-03-15')");
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, QtyInStock) VALUES ('00', '000', 'K1', 0)");
    ManufactureWIP *f = ManufactureWIP::open(ProductionMode::Receive);
    f->box("ProductionQuantity")->setText("4");
    f->box("IssRecDate")->setText("2024-03-20");
    ASSERT_TRUE(f->button("ReceiveIntoStock")->isEnabled());
    const QString before = dump();
    msg.expect({QStringLiteral("Unable To Update Work In Progress Into Stock"), vbOK,
                QStringLiteral("An Error Occurred receiving the production into stock!\n\nNo current record."),
                MsgIcon::Critical});
    f->ReceiveIntoStock_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(ManufactureWIP::current(), f);

    f->box("WorkTicketNumber")->setText("T1");
    f->RetrieveWTIssues_Click();
    ASSERT_TRUE(f->button("ReceiveIntoStock")->isEnabled());
    f->ReceiveIntoStock_Click();
    EXPECT_EQ(db->scalar("SELECT QtyInStock FROM StockMast WHERE Code = 'K1'").toDouble(), 4);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM WorkInProgressControl").toLongLong(), 1);
}
