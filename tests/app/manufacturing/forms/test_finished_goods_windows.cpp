// The cost update window and the production reports window: their controls'
// rules, the lists writing back, the drops, the editor's Print Costing and
// the messages shown after the commit.
#include "manufacturing/finished_goods_fixture.h"

#include "manufacturing/forms/FinishedGoodsCostingUpdate.h"
#include "manufacturing/forms/FinishedGoodsReports.h"
#include "purchasing/forms/BillOfMaterialsForm.h"

#include "picklists/forms/SalesAgents.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"

#include "ui/testing/close_forms.h"
#include "ui/testing/grid_typing.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/locale.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <functional>

namespace {

class FinishedGoodsWindowTest : public FinishedGoodsTest {
protected:
    void SetUp() override
    {
        FinishedGoodsTest::SetUp();
        installFinishedGoodsCostingRows();
        installFinishedGoodsReportsRows();
    }
    template <class T = QLineEdit> static T *control(QWidget *f, const char *name)
    {
        T *c = f->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static SalesAgents *list(const char *instance)
    {
        return FormRegistry::global().find<SalesAgents>(QString::fromLatin1(instance));
    }
    static void pick(SalesAgents *l, int row)
    {
        l->setCurrentBookmark(l->model()->bookmarkAt(row));
        l->DispatchListSelection();
    }
    static void pageDown(QWidget *box)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
    }
    // The editor's make-up sheet of K1 with the printer choice cancelled: the
    // window stays open with the Tag "BOM".
    FinishedGoodsReports *makeUpSheetOfK1Cancelled()
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Printer Selection Error", vbOK);
        answerPrinterForm("btnCancel");
        FinishedGoodsReports::printMakeUpSheet(db, "K1");
        EXPECT_TRUE(msg.done());
        return FormRegistry::global().find<FinishedGoodsReports>("FinishedGoodsReports");
    }
};

} // namespace

// What each report option enables, and the ticket box's rules.
TEST_F(FinishedGoodsWindowTest, TheReportOptionsSetTheSelectionControls)
{
    FinishedGoodsReports *f = FinishedGoodsReports::open(db);
    EXPECT_EQ(f->caption(), "Finished Goods Reports");
    EXPECT_TRUE(control<QRadioButton>(f, "OptWorkInProgress")->isChecked());
    EXPECT_FALSE(control(f, "FromDate")->isEnabled());
    struct Case {
        const char *option;
        bool ticket, issue, dates;
    } cases[] = {{"OptFinishedGoods", false, false, false},
                 {"OptProductionHistory", true, true, false},
                 {"OptVariance", false, false, true},
                 {"OptWorkInProgress", true, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        control(f, "FromStockCode")->setText("K1");
        control(f, "ToStockCode")->setText("K9");
        control<QRadioButton>(f, c.option)->click();
        EXPECT_EQ(control(f, "FromStockCode")->text(), "");
        EXPECT_EQ(control(f, "ToStockCode")->text(), "");
        EXPECT_EQ(control<QCheckBox>(f, "SelectByWorkTicket")->isEnabled(), c.ticket);
        EXPECT_EQ(control<QCheckBox>(f, "ByIssueReference")->isEnabled(), c.issue);
        EXPECT_EQ(control(f, "FromDate")->isEnabled(), c.dates);
        EXPECT_EQ(control<QLabel>(f, "Label3_0")->isEnabled(), c.dates);
    }

    // By work ticket from the make-up sheets: work in progress instead, the labels say tickets.
    control<QRadioButton>(f, "OptFinishedGoods")->click();
    control<QCheckBox>(f, "SelectByWorkTicket")->setEnabled(true);
    control<QCheckBox>(f, "SelectByWorkTicket")->click();
    EXPECT_TRUE(control<QRadioButton>(f, "OptWorkInProgress")->isChecked());
    EXPECT_EQ(control<QLabel>(f, "Label2_1")->text(), "From Work Ticket");
    EXPECT_EQ(control<QLabel>(f, "Label3_1")->text(), "To Work Ticket");
    // The variance report leaves the box ticked but disabled, the labels as they are.
    control<QRadioButton>(f, "OptVariance")->click();
    EXPECT_TRUE(control<QCheckBox>(f, "SelectByWorkTicket")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(f, "SelectByWorkTicket")->isEnabled());
    EXPECT_EQ(control<QLabel>(f, "Label2_1")->text(), "From Work Ticket");
    // The make-up sheets untick it and bring the stock-code labels back.
    control<QRadioButton>(f, "OptFinishedGoods")->click();
    EXPECT_FALSE(control<QCheckBox>(f, "SelectByWorkTicket")->isChecked());
    EXPECT_EQ(control<QLabel>(f, "Label2_1")->text(), "From Stock Code");
    EXPECT_EQ(control<QLabel>(f, "Label3_1")->text(), "To Stock Code");
}

// Only the first code field and its picture button carry a hint; the last code
// field, the date fields and their buttons carry none.
TEST_F(FinishedGoodsWindowTest, OnlyTheFromCodeRowCarriesHints)
{
    FinishedGoodsReports *f = FinishedGoodsReports::open(db);
    const struct {
        const char *control, *hint;
    } cases[] = {{"FromStockCode", "Double click in here for a list of available accounts"},
                 {"btnFromCode", "Select Item"},
                 {"ToStockCode", ""},
                 {"btnToCode", ""},
                 {"FromDate", ""},
                 {"btnFromDate", ""},
                 {"ToDate", ""},
                 {"btnToDate", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(control<QWidget>(f, c.control)->toolTip(), QString::fromLatin1(c.hint)) << c.control;
}

// The picture button and Page Down open the same list with the same key, and a
// pick in it writes the code back; by work ticket, the tickets of the chosen
// report (none for the variance report).
TEST_F(FinishedGoodsWindowTest, ListsOpenedFromTheCodeFieldsWriteBack)
{
    wip(false, "00", "000", "K1", "M1", "I-1", "T7", 4, 8, 20, "2026-11-02");
    wip(true, "00", "000", "K1", "M1", "I-0", "T3", 4, 8, 20, "2026-10-02");
    FinishedGoodsReports *f = FinishedGoodsReports::open(db);

    control<QToolButton>(f, "btnFromCode")->click();
    SalesAgents *bills = list("BOMPickList");
    ASSERT_TRUE(bills);
    EXPECT_EQ(bills->tag(), keys::stock::FGReportsFromCode);
    pick(bills, 0);
    EXPECT_EQ(control(f, "FromStockCode")->text(), "K1");

    pageDown(control(f, "ToStockCode"));
    EXPECT_EQ(bills->tag(), keys::stock::FGReportsToCode);
    pick(bills, 1);
    EXPECT_EQ(control(f, "ToStockCode")->text(), "Z9");

    struct Case {
        const char *option, *ticket;
    } cases[] = {{"OptWorkInProgress", "T7"}, {"OptProductionHistory", "T3"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        control<QRadioButton>(f, c.option)->click();
        control<QCheckBox>(f, "SelectByWorkTicket")->setChecked(true);
        pageDown(control(f, "FromStockCode"));
        SalesAgents *tickets = list("WorkTicketsPickList");
        ASSERT_TRUE(tickets);
        EXPECT_EQ(tickets->tag(), keys::stock::FGReportsFromCode);
        pick(tickets, 0);
        EXPECT_EQ(control(f, "FromStockCode")->text(), QLatin1String(c.ticket));
        control<QCheckBox>(f, "SelectByWorkTicket")->setChecked(false);
    }
}

// A dragged row of either list drops into a code field; any other is ignored.
TEST_F(FinishedGoodsWindowTest, RowsOfTheTwoListsDropIntoTheCodeFields)
{
    FinishedGoodsReports *f = FinishedGoodsReports::open(db);
    f->dropOn(control(f, "FromStockCode"), {QStringLiteral("Bills Of Material"), "K1", "Kit", {}});
    f->dropOn(control(f, "ToStockCode"), {QStringLiteral("Work Tickets"), "T7", {}, {}});
    EXPECT_EQ(control(f, "FromStockCode")->text(), "K1");
    EXPECT_EQ(control(f, "ToStockCode")->text(), "T7");
    f->dropOn(control(f, "ToStockCode"), {QStringLiteral("Stock Items Code"), "M1", "Steel", {}});
    EXPECT_EQ(control(f, "ToStockCode")->text(), "T7");
}

// The editor's make-up sheet: a cancelled printer leaves the window open with
// its Tag; the next successful print closes it.
TEST_F(FinishedGoodsWindowTest, AMakeUpSheetFromTheEditorClosesTheWindowOnceItPrinted)
{
    FinishedGoodsReports *f = makeUpSheetOfK1Cancelled();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->tag(), "BOM");
    EXPECT_TRUE(control<QRadioButton>(f, "OptFinishedGoods")->isChecked());
    EXPECT_EQ(control(f, "FromStockCode")->text(), "K1");
    EXPECT_EQ(control(f, "ToStockCode")->text(), "K1");

    answerPrinterForm("btnOK");
    control<QPushButton>(f, "btnPrint")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::global().isOpen("FinishedGoodsReports"));
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->windowTitle(), "Bill Of Materials Preview");
    EXPECT_EQ(column("SELECT DISTINCT FinishedGoods AS v FROM rpt.BOMCosts"), "K1");
}

// The editor's Tag outlives a cancelled make-up sheet: a variance report then
// printed leaves the window open with it, and the next work-in-progress print
// that succeeds closes the window.
TEST_F(FinishedGoodsWindowTest, AVarianceReportLeavesTheEditorsWindowOpen)
{
    wip(true, "00", "000", "K1", "M1", "I-0", "T3", 4, 8, 20, "2026-10-02");
    FinishedGoodsReports *f = makeUpSheetOfK1Cancelled();
    ASSERT_TRUE(f);
    control<QRadioButton>(f, "OptVariance")->click();
    control(f, "FromStockCode")->setText("K1");
    control(f, "FromDate")->setText("2026-10-01");
    control(f, "ToDate")->setText("2026-10-31");
    answerPrinterForm("btnOK");
    control<QPushButton>(f, "btnPrint")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(FormRegistry::global().isOpen("FinishedGoodsReports"));
    EXPECT_EQ(f->tag(), "BOM");
    bool previewed = false;
    for (QMdiSubWindow *w : area.subWindowList()) previewed |= w->windowTitle() == "Work In Progress Variance Preview";
    EXPECT_TRUE(previewed);

    control<QRadioButton>(f, "OptWorkInProgress")->click();
    answerPrinterForm("btnOK");
    control<QPushButton>(f, "btnPrint")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::global().isOpen("FinishedGoodsReports"));
}

// Print Costing in the bill-of-materials editor prints the bill shown.
TEST_F(FinishedGoodsWindowTest, TheEditorsPrintCostingPrintsTheBillShown)
{
    BillOfMaterialsForm *editor = OpenBillOfMaterialsEditor(db);
    ASSERT_TRUE(editor);
    editor->box("Branch")->setText("Z9");
    answerPrinterForm("btnOK");
    control<QPushButton>(editor, "PrintCosting")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::global().isOpen("FinishedGoodsReports"));
    EXPECT_EQ(column("SELECT FinishedGoods || MaterialCode AS v FROM rpt.BOMCosts"), "Z9M1");
    bool previewed = false;
    for (QMdiSubWindow *w : area.subWindowList()) previewed |= w->windowTitle() == "Bill Of Materials Preview";
    EXPECT_TRUE(previewed);
}

// The first material typed into the bill of a finished good without one is
// written under the company, the main branch and the good's code and name when
// the clerk leaves the grid, presses Cost or Exit, the last cell's editor open.
TEST_F(FinishedGoodsWindowTest, TheFirstMaterialTypedIntoAnEmptyBillIsWrittenUnderTheFinishedGood)
{
    const struct {
        const char *name;
        const char *good;
        std::function<void(BillOfMaterialsForm *)> done;
    } cases[] = {
            {"leaving the grid", "N1", [](BillOfMaterialsForm *f) { f->box("IndentNo")->setFocus(); }},
            {"Cost", "N2", [](BillOfMaterialsForm *f) { control<QPushButton>(f, "Cost")->click(); }},
            {"Exit", "N3", [](BillOfMaterialsForm *f) { control<QPushButton>(f, "Exit")->click(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        BillOfMaterialsForm *f = OpenBillOfMaterialsEditor(db);
        ASSERT_TRUE(f);
        QApplication::setActiveWindow(f->window());
        f->box("Branch")->setText(QString::fromLatin1(c.good));
        f->box("IndentNo")->setText("New kit");
        ASSERT_EQ(f->model()->newRowLine(), 0); // no bill yet: the new-row line only
        f->grid()->setFocus();
        ASSERT_TRUE(typeGridRow(f->grid(), 0,
                                {{f->GetColumnNo("MaterialCode"), "M2"}, {f->GetColumnNo("QuantityRequired"), "6"}}));
        c.done(f);
        QApplication::processEvents();
        const QString good = QString::fromLatin1(c.good);
        EXPECT_EQ(db->scalar("SELECT group_concat(CompanyCode || '|' || BranchCode || '|' || FinishedGoods || '|' || "
                             "Description || '|' || MaterialCode || '|' || QuantityRequired) FROM BillOfMaterials "
                             "WHERE FinishedGoods = ?",
                             {Variant(good)})
                          .toText()
                          .toStdString(),
                  QStringLiteral("00|000|%1|New kit|M2|6.0").arg(good).toStdString());
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}

// The batch quantity of a bill shows as the desktop writes numbers, so that
// Cost and a material picked read it back unchanged: on a decimal-comma
// desktop a bill of 2.5 shows "2,5", and Cost keeps 2.5 (not 25) on its rows.
TEST_F(FinishedGoodsWindowTest, ABatchQuantityWithDecimalsSurvivesCostOnADecimalCommaDesktop)
{
    tavtest::pointEnvironmentAt(tempDir(), QStringLiteral("de_DE"));
    Locale::reset();
    db->execute("UPDATE BillOfMaterials SET QuantityProduced = 2.5 WHERE FinishedGoods = 'Z9'");
    ScriptedMsg msg(gtestMsgFailure());
    BillOfMaterialsForm *f = OpenBillOfMaterialsEditor(db);
    ASSERT_TRUE(f);
    f->box("Branch")->setText("Z9");
    EXPECT_EQ(f->box("OrderNo")->text(), "2,5");
    control<QPushButton>(f, "Cost")->click();
    EXPECT_EQ(db->scalar("SELECT group_concat(QuantityProduced) FROM BillOfMaterials WHERE FinishedGoods = 'Z9'")
                      .toText(),
              "2.5");
    EXPECT_EQ(f->box("OrderNo")->text(), "2,5");
    EXPECT_TRUE(msg.done());
    Locale::reset();
}

namespace {

// Answers every box and notes what another connection reads at that moment.
class ReadingSink final : public MessageSink {
public:
    explicit ReadingSink(std::function<QString()> read) : m_read(std::move(read)), m_before(setMessageSink(this)) {}
    ~ReadingSink() override { setMessageSink(m_before); }
    int show(const MsgRequest &box) override
    {
        seen << box.title + QStringLiteral(" / ") + m_read();
        return vbOK;
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    QStringList seen;

private:
    std::function<QString()> m_read;
    MessageSink *m_before;
};

} // namespace

// The messages come after the commit: another clerk reading the bills while
// they show sees the new costs.
TEST_F(FinishedGoodsWindowTest, TheUpdatesMessagesComeAfterTheCommit)
{
    FinishedGoodsCostingUpdate *f = FinishedGoodsCostingUpdate::open(db);
    EXPECT_EQ(f->caption(), "Finished Goods Cost Update");
    for (const char *option : {"LocalToWeighted", "LocalToLastPaid", "LocalToProjected"})
        EXPECT_FALSE(control<QRadioButton>(f, option)->isChecked()) << option;
    EXPECT_FALSE(control<QCheckBox>(f, "ForeignCosts")->isChecked());

    control(f, "FromItem")->setText("K1");
    control(f, "ToItem")->setText("K1");
    control<QCheckBox>(f, "ForeignCosts")->setChecked(true);
    control<QRadioButton>(f, "LocalToWeighted")->setChecked(true);
    std::shared_ptr<Database> other = PrimaryDBPtr();
    ASSERT_NE(other.get(), db.get());
    ReadingSink sink([&] {
        return other
                ->scalar("SELECT CostValue || ';' || ForeignPrice FROM BillOfMaterials WHERE CompanyCode = '00' "
                         "AND BranchCode = '001' AND FinishedGoods = 'K1' AND MaterialCode = 'M1'")
                .toText();
    });
    control<QPushButton>(f, "UpdateB")->click();
    EXPECT_EQ(sink.seen, QStringList({"Foreign Costs Successfully Updated / 50.0;25.0",
                                      "Foreign Costs Successfully Updated / 50.0;25.0"}));
}

// Picks from the "Bills Of Material" list fill the code and the name; a drop
// from another list is refused with a message and changes nothing.
TEST_F(FinishedGoodsWindowTest, TheCostUpdateTakesFinishedGoodsFromTheBillsList)
{
    FinishedGoodsCostingUpdate *f = FinishedGoodsCostingUpdate::open(db);
    control<QToolButton>(f, "btnFromItem")->click();
    SalesAgents *bills = list("BOMPickList");
    ASSERT_TRUE(bills);
    EXPECT_EQ(bills->tag(), keys::stock::FGUpdateFromItem);
    pick(bills, 0);
    pageDown(control(f, "ToItem"));
    EXPECT_EQ(bills->tag(), keys::stock::FGUpdateToItem);
    pick(bills, 1);
    EXPECT_EQ(control(f, "FromItem")->text() + "/" + control(f, "FromItemName")->text(), "K1/Kit");
    EXPECT_EQ(control(f, "ToItem")->text() + "/" + control(f, "ToItemName")->text(), "Z9/Zinc Kit");

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Drag And Drop Incompatible"), vbOK,
                           QStringLiteral("Only finished goods from a bill of materials pick list may be dropped onto "
                                          "this form"),
                           MsgIcon::None, MsgButtons::OK});
    f->dropOn(true, {QStringLiteral("Stock Items Code"), "M1", "Steel Plate", {}});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(control(f, "FromItem")->text(), "K1");
    f->dropOn(false, {QStringLiteral("Bills Of Material"), "K1", "Kit", {}});
    EXPECT_EQ(control(f, "ToItem")->text() + "/" + control(f, "ToItemName")->text(), "K1/Kit");

    // Opened again while open: the same window, its fields as they are.
    EXPECT_EQ(FinishedGoodsCostingUpdate::open(db), f);
    EXPECT_EQ(control(f, "FromItem")->text(), "K1");
}
