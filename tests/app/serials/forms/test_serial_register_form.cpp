// The register window: a look-up loads a unit (or reports it missing or
// doubled), Save writes what the window shows and closes it, and the
// customer's unit list opens it for the customer, shows a unit's job cards
// side by side and prints the customer's units.

#include "stock/stock_fixture.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/frame_checks.h"
#include "ui/testing/grid_typing.h"

#include "../../../common/report/report_test_support.h"

#include "accounts/forms/AccountMasterFile.h"
#include "accounts/forms/AccountSteps.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "serials/forms/SerialNumbers.h"
#include "serials/forms/SerialNumbersList.h"
#include "serials/forms/UnitCommands.h"
#include "serials/reports/CustomerUnitsReport.h"
#include "jobs/forms/JobCard.h"
#include "serials/core/JobCardUnits.h"
#include "serials/forms/JobCostsApportion.h"
#include "serials/forms/SelectionLists.h"

#include "shell/core/OpenDatabases.h"
#include "errors/program_end.h"
#include "shell/core/UserRights.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/Twips.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QLabel>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>

namespace {

QString shortDate(int y, int m, int d) { return vb::Format(Variant(vb::Date(y, m, d)), "Short Date"); }

class SerialRegisterFormTest : public StockDbTest {
protected:
    void SetUp() override
    {
        StockDbTest::SetUp();
        installSerialSteps();
        installAccountSteps();
        programState().UserRights = allRightsString();
        programState().CurrentUserName = "CLERK";
        programState().CurrentCompanyCode = "00";
        OpenDatabases::openPrimary(path);
        db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, CompanyName) VALUES ('00', '000', 'Acme')");
        unit("00", "S1", "A1", "Pump");
        unit("00", "S2", "A1", "Motor");
        unit("00", "S1", "B7", "Fan");
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        OpenDatabases::closeAll();
        StockDbTest::TearDown();
    }
    void unit(const char *company, const char *stock, const char *serial, const char *desc)
    {
        db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, [Desc], SerialNo, [Date], "
                    "WarrantyDurationMonths, Budget) VALUES (?, '000', ?, ?, ?, '2024-01-31', 1, 1234.5)",
                    {company, stock, desc, serial});
    }
    void moveTo(const char *company, const char *stock, const char *serial, const char *customer, const char *date)
    {
        db->execute("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, "
                    "[Date], Reference, DocType, DestinationType) VALUES (?, '000', ?, ?, ?, ?, 'INV1', 'IN', "
                    "'IssueToDebtor')",
                    {company, serial, stock, customer, date});
    }
    SerialNumbers *open()
    {
        SerialNumbers *f = SerialNumbers::open(PrimaryDBPtr(), {"A1", "A1", "B7"});
        return f;
    }
    template <class T> T *child(QWidget *f, const char *name) { return f->findChild<T *>(QString::fromLatin1(name)); }
    QString text(QWidget *f, const char *name) { return child<QLineEdit>(f, name)->text(); }
    void setText(QWidget *f, const char *name, const QString &t) { child<QLineEdit>(f, name)->setText(t); }
    // The register showing unit B7 with its one movement, to C001.
    SerialNumbers *showB7WithTrail()
    {
        moveTo("00", "S1", "B7", "C001", "2024-02-01");
        SerialNumbers *f = open();
        f->setSerialNumber("B7");
        f->cbo_SerialNumber_Click();
        return f;
    }
    static int trailColumn(const RecordsetModel *m, const char *field)
    {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->columns()[size_t(c)].field == QLatin1String(field)) return c;
        return -1;
    }
    SalesAgents *unitsOf(const char *customer)
    {
        AccountKey key{"00", "000", QString::fromLatin1(customer), 0};
        masterFileHooks().showUnits(AccountKind::Customer, key);
        return FormRegistry::global().find<SalesAgents>("AccountUnitsList");
    }
};

TEST_F(SerialRegisterFormTest, AFreshWindowShowsTodayTwelveMonthsAndTheExpiryAYearAhead)
{
    SerialNumbers *f = open();
    EXPECT_EQ(f->caption(), "Serial Numbers");
    EXPECT_EQ(child<QComboBox>(f, "cbo_SerialNumber")->count(), 3);
    EXPECT_EQ(text(f, "txt_CompanyCode"), "00");
    EXPECT_EQ(text(f, "txt_BranchCode"), "000");
    EXPECT_EQ(child<QLineEdit>(f, "txt_BranchCode")->maxLength(), 3);
    const vb::Date today = vb::Date::today();
    EXPECT_EQ(text(f, "txt_Date"), vb::Format(Variant(today), "Short Date"));
    EXPECT_EQ(text(f, "txt_Period"), "12");
    EXPECT_EQ(text(f, "txt_Expiry"), vb::Format(Variant(vb::DateAdd("m", 12, today)), "Short Date"));
    EXPECT_TRUE(child<QGroupBox>(f, "ServiceSummaryFrame")->isHidden());
    EXPECT_TRUE(f->trailGrid()->isHidden());
    setText(f, "txt_Period", "x");
    EXPECT_EQ(text(f, "txt_Expiry"), "N / A");
}

// The frame each showing of the register's sub-window has as it is shown.
class SubWindowShows : public QObject {
public:
    std::vector<tavtest::FrameShown> shown;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *sub = qobject_cast<QMdiSubWindow *>(watched); sub && qobject_cast<SerialNumbers *>(sub->widget()))
                shown.push_back(tavtest::frameShown(sub));
        return false;
    }
};

// The register's sub-window is shown from the start in its fixed frame with the
// close box alone: the title bar drawn as it first shows keeps the buttons it
// was shown with, so a frame given after the first showing leaves a minimise
// and a maximise button drawn on a real screen.
TEST_F(SerialRegisterFormTest, TheWindowIsFirstShownInItsFixedFrameWithTheCloseBoxAlone)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    SubWindowShows shows;
    qApp->installEventFilter(&shows);
    SerialNumbers *f = open();
    qApp->removeEventFilter(&shows);
    ASSERT_FALSE(shows.shown.empty());
    for (const tavtest::FrameShown &s : shows.shown) {
        EXPECT_FALSE(s.minimise);
        EXPECT_FALSE(s.maximise);
        EXPECT_TRUE(s.closeBox);
    }
    EXPECT_TRUE(tavtest::hasFixedFrameWithCloseBoxOnly(f));
    tavtest::deleteLoadedForms();
    FormRegistry::global().setMdiArea(nullptr);
}

TEST_F(SerialRegisterFormTest, ADoubledSerialListsItsUnitsAndAStockCodeOrAPickLoadsOne)
{
    moveTo("00", "S1", "A1", "C001", "2024-02-01");
    SerialNumbers *f = open();
    f->setSerialNumber("A1");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Serial Number Used More Than Once", vbOK, "This Serial number is used more than once!"});
        EXPECT_FALSE(f->GetSerialNumbers());
    }
    SalesAgents *dups = nullptr;
    for (QWidget *w : FormRegistry::global().loadedForms())
        if (auto *l = qobject_cast<SalesAgents *>(w); l && l->caption() == "Duplicate Serial Numbers") dups = l;
    ASSERT_NE(dups, nullptr);
    ASSERT_EQ(dups->model()->rowCount(), 2);
    EXPECT_EQ(dups->model()->value(0, "StockCode").toText(), "S1");
    EXPECT_EQ(dups->model()->value(1, "StockCode").toText(), "S2");
    EXPECT_EQ(f->loadedId(), 0);
    // 5000 wide, branch 800 (or its heading's width) and serial number and stock code 1600 each; no line
    // to add a row.
    EXPECT_EQ(dups->width(), twipsToPixels(5000));
    EXPECT_GE(dups->grid()->columnWidth(0), twipsToPixels(800));
    EXPECT_EQ(dups->grid()->columnWidth(1), twipsToPixels(1600));
    EXPECT_EQ(dups->grid()->columnWidth(2), twipsToPixels(1600));
    EXPECT_LT(dups->model()->newRowLine(), 0);

    // A pick in the list loads that unit: S2's, without a trail.
    dups->setCurrentBookmark(dups->model()->bookmarkAt(1));
    dups->DispatchListSelection();
    EXPECT_EQ(text(f, "txt_StockCode"), "S2");
    EXPECT_EQ(text(f, "txt_Description"), "Motor");
    EXPECT_EQ(f->trailModel()->rowCount(), 0 + (f->trailModel()->newRowLine() >= 0 ? 1 : 0));

    // With S1 in the field the same serial loads directly, with its trail and formatted fields.
    setText(f, "txt_StockCode", "S1");
    f->GetSerialNumbers();
    EXPECT_EQ(text(f, "txt_Description"), "Pump");
    EXPECT_EQ(text(f, "txt_Budget"), "1234.50");
    EXPECT_EQ(text(f, "txt_PlannedServiceDate"), shortDate(2024, 1, 31));
    EXPECT_EQ(text(f, "txt_Expiry"), shortDate(2024, 2, 29));
    EXPECT_EQ(text(f, "LastServiceDate"), "N / A");
    EXPECT_EQ(text(f, "NextServiceDate"), "N / A");
    EXPECT_FALSE(f->trailGrid()->isHidden());
    EXPECT_EQ(f->trailModel()->value(0, "Destination").toText(), "C001");
    EXPECT_NE(f->loadedId(), 0);

    // Not found: reported by name, the form keeps the unit shown, the loaded unit forgotten.
    f->setSerialNumber("ZZ9");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Serial Number Not Found", vbOK, "Serial Number ZZ9 not found!"});
        EXPECT_TRUE(f->GetSerialNumbers());
    }
    EXPECT_EQ(text(f, "txt_Description"), "Pump");
    EXPECT_EQ(f->loadedId(), 0);
}

// A serial number chosen from the combo's list is looked up alone, even with a
// stock code shown before: dropping the list down empties the stock code.
// Opening the list, with another number typed, looks nothing up.
TEST_F(SerialRegisterFormTest, AChoiceFromTheListIsLookedUpWithoutTheStockCodeShown)
{
    SerialNumbers *f = open();
    auto *combo = child<QComboBox>(f, "cbo_SerialNumber");
    combo->setFocus();
    setText(f, "txt_StockCode", "S1");
    f->setSerialNumber("A1");
    f->GetSerialNumbers();
    ASSERT_EQ(text(f, "txt_Description"), "Pump");
    f->setSerialNumber("B7");
    combo->showPopup();
    EXPECT_EQ(text(f, "txt_StockCode"), "");
    EXPECT_EQ(text(f, "txt_Description"), "Pump");
    combo->view()->setCurrentIndex(combo->model()->index(2, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo->view(), &enter);
    EXPECT_EQ(combo->currentText(), "B7");
    EXPECT_EQ(text(f, "txt_StockCode"), "S1");
    EXPECT_EQ(text(f, "txt_Description"), "Fan");
}

TEST_F(SerialRegisterFormTest, SaveWritesTheShownUnitInPlaceAndClosesTheWindow)
{
    db->execute("UPDATE SerialNumbers SET Destination = 'FA-9' WHERE SerialNo = 'B7'");
    SerialNumbers *f = open();
    f->setSerialNumber("B7");
    f->cbo_SerialNumber_Click();
    setText(f, "txt_Notes", "it's \"fine\"");
    setText(f, "txt_Location", "Bay 2");
    setText(f, "txt_Budget", "");
    child<QCheckBox>(f, "InStock")->setChecked(true);
    f->Save_Click();
    EXPECT_FALSE(FormRegistry::global().isOpen("SerialNumbers"));
    EXPECT_EQ(rows("SELECT [Desc], Notes, Location, Budget, InStock, Destination FROM SerialNumbers WHERE SerialNo = "
                   "'B7'"),
              Rows({"Fan|it's \"fine\"|Bay 2|0|1|FA-9"}));

    // A refused check leaves the window open with what was typed.
    f = open();
    f->setSerialNumber("NEW1");
    setText(f, "txt_StockCode", "S1");
    setText(f, "txt_Description", "");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"No Description Specified", vbOK});
        f->Save_Click();
    }
    EXPECT_TRUE(FormRegistry::global().isOpen("SerialNumbers"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumbers WHERE SerialNo = 'NEW1'"), "0");
}

TEST_F(SerialRegisterFormTest, FromTheCustomersUnitListANewUnitIsRegisteredThereOnce)
{
    moveTo("00", "S1", "B7", "C001", "2024-02-01");
    moveTo("00", "S2", "A1", "C002", "2024-02-01");
    SalesAgents *units = unitsOf("C001");
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->context().code, "C001");
    EXPECT_EQ(units->model()->rowCount(), 1);
    std::unique_ptr<QMenu> menu = units->rightMenu();
    ASSERT_NE(menu, nullptr);
    for (const char *item :
         {"SerialNumberNew", "SerialNumberDetails", "SerialNumberJobCards", "SerialNumberPrintUnits"})
        EXPECT_TRUE(menu->findChild<QAction *>(item)->isEnabled()) << item;

    menu->findChild<QAction *>("SerialNumberNew")->trigger();
    SerialNumbers *f = SerialNumbers::find();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tag(), "C001");
    EXPECT_FALSE(child<QGroupBox>(f, "ServiceSummaryFrame")->isHidden());
    EXPECT_EQ(child<QComboBox>(f, "cbo_SerialNumber")->count(), 1); // B7, the customer's only unit
    f->setSerialNumber("N-100");
    setText(f, "txt_StockCode", "S1");
    setText(f, "txt_Description", "New pump");
    setText(f, "txt_Date", shortDate(2024, 3, 5));
    // A zero interval at a customer asks first; No writes nothing.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"No Service Interval Specified", vbNo});
        f->Save_Click();
    }
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumbers WHERE SerialNo = 'N-100'"), "0");
    setText(f, "ServiceInterval", "6");
    f->Save_Click();
    EXPECT_FALSE(FormRegistry::global().isOpen("SerialNumbers"));
    EXPECT_EQ(rows("SELECT Destination, [Date], Reference, DocType FROM SerialNumberTransactions WHERE SerialNo = "
                   "'N-100'"),
              Rows({"C001|2024-03-05|Auto|N/A"}));
    // Listed at C001 when the list opens again.
    units = unitsOf("C001");
    EXPECT_EQ(units->model()->rowCount(), 2);

    // "Unit Details" of the new unit and a second save: no second movement.
    units->setCurrentBookmark(units->model()->bookmarkAt(units->model()->rowCount() - 1));
    ASSERT_EQ(units->currentRow()->field("SerialNo").toText(), "N-100");
    SerialNumberDetails_Click(*units);
    f = SerialNumbers::find();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(text(f, "txt_Description"), "New pump");
    EXPECT_EQ(text(f, "ServiceInterval"), "6");
    f->Save_Click();
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumberTransactions WHERE SerialNo = 'N-100'"), "1");
}

TEST_F(SerialRegisterFormTest, ANewSerialNumberTypedOverAShownUnitIsANewUnitAndTheOtherOpenersForgetTheCustomer)
{
    moveTo("00", "S1", "B7", "C001", "2024-02-01");
    SalesAgents *units = unitsOf("C001");
    ASSERT_NE(units, nullptr);

    // "Unit Details" shows B7; the clerk types the serial number of a new unit over it and saves
    // straight away: B7 keeps its row, the new unit gets its own and its first movement.
    SerialNumberDetails_Click(*units);
    SerialNumbers *f = SerialNumbers::find();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(text(f, "txt_Description"), "Fan");
    f->setSerialNumber("N-200");
    setText(f, "txt_Description", "Second fan");
    setText(f, "ServiceInterval", "6");
    f->Save_Click();
    EXPECT_FALSE(FormRegistry::global().isOpen("SerialNumbers"));
    EXPECT_EQ(rows("SELECT SerialNo, StockCode, [Desc] FROM SerialNumbers WHERE SerialNo IN ('B7', 'N-200') ORDER BY "
                   "ID"),
              Rows({"B7|S1|Fan", "N-200|S1|Second fan"}));
    EXPECT_EQ(rows("SELECT SerialNo, Destination, Reference FROM SerialNumberTransactions ORDER BY ID"),
              Rows({"B7|C001|INV1", "N-200|C001|Auto"}));

    // Opened for the customer, then again from the set-up menu while still open: a unit saved
    // now is no unit of that customer and gets no movement.
    SerialNumberNew_Click(*units);
    ASSERT_TRUE(OpenSerialNumbersForm());
    f = SerialNumbers::find();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tag(), "");
    f->setSerialNumber("N-300");
    setText(f, "txt_StockCode", "S1");
    setText(f, "txt_Description", "Shop fan");
    setText(f, "ServiceInterval", "6");
    f->Save_Click();
    EXPECT_FALSE(FormRegistry::global().isOpen("SerialNumbers"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumbers WHERE SerialNo = 'N-300'"), "1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumberTransactions WHERE SerialNo = 'N-300'"), "0");
}

// "Unit Details" offers the units that stand at the customer, not one that has
// left it since (B7, now at C002); it loads the unit of the row chosen by its
// stock code too, so a serial number kept under two stock items (A1: a pump
// and a motor) opens the customer's motor at once.
TEST_F(SerialRegisterFormTest, UnitDetailsOffersTheUnitsAtTheCustomerAndLoadsTheChosenOne)
{
    moveTo("00", "S2", "A1", "C001", "2024-02-01");
    moveTo("00", "S1", "B7", "C001", "2024-02-01");
    moveTo("00", "S1", "B7", "C002", "2024-03-01");
    SalesAgents *units = unitsOf("C001");
    ASSERT_EQ(units->model()->rowCount(), 1); // B7 is no longer there
    SerialNumberDetails_Click(*units);
    SerialNumbers *f = SerialNumbers::find();
    ASSERT_NE(f, nullptr);
    for (QWidget *w : QApplication::allWidgets())
        if (auto *list = qobject_cast<SalesAgents *>(w)) { EXPECT_NE(list->caption(), "Duplicate Serial Numbers"); }
    auto *combo = child<QComboBox>(f, "cbo_SerialNumber");
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
    EXPECT_EQ(offered, QStringList({"A1"}));
    EXPECT_EQ(combo->currentText(), "A1");
    EXPECT_EQ(text(f, "txt_StockCode"), "S2");
    EXPECT_EQ(text(f, "txt_Description"), "Motor");
    EXPECT_EQ(f->tag(), "C001");
}

TEST_F(SerialRegisterFormTest, AnEmptyUnitListSaysSoForEachCommand)
{
    SalesAgents *units = unitsOf("C999");
    ASSERT_TRUE(units->isEmptyList());
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"No Units / Serial Numbers For This Customer", vbOK});
    msg.expect({"No Units For This Customer", vbOK});
    msg.expect({"No Units Defined For Customer", vbOK, "There are no units defined yet for this customer"});
    SerialNumberDetails_Click(*units);
    SerialNumberJobCards_Click(*units);
    SerialNumberPrintUnits_Click(*units);
    EXPECT_FALSE(FormRegistry::global().isOpen("SerialNumbers"));
    EXPECT_FALSE(FormRegistry::global().isOpen("UnitJobSummaryList"));
}

TEST_F(SerialRegisterFormTest, TheUnitJobCardSummaryShowsTheCardsInNumberOrderWithTheirNumbers)
{
    moveTo("00", "S1", "B7", "C001", "2024-02-01");
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, [Date]) VALUES ('00', '000', '12', "
                "'2020-07-15'), ('00', '000', '7', '2020-01-15')");
    db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, UsedYesNo, Comments, "
                "Quantity) VALUES ('00', '000', '7', 'Filter', 1, 'new', 1), ('00', '000', '7', 'Oil', 0, '', 2), "
                "('00', '000', '12', 'Filter', 0, 'ok', 1)");
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', "
                "'B7', '7'), ('00', '000', 'B7', '12')");
    SalesAgents *units = unitsOf("C001");
    SerialNumberJobCards_Click(*units);
    auto *jobs = FormRegistry::global().find<SalesAgents>("UnitJobSummaryList");
    ASSERT_NE(jobs, nullptr);
    EXPECT_EQ(jobs->caption(), "Jobs For Unit : S1 Serial Number : B7");
    // The grid tells the clerk how to reach a card's commands; F1 opens the summary's help page.
    EXPECT_EQ(jobs->grid()->toolTip(), "Click in the column of a job card (under the job card number), then right "
                                       "click to see options for the job card.");
    int helpShown = 0;
    Msg::setHelpHandler([&helpShown](int context) { helpShown = context; });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(jobs->grid(), &f1);
    Msg::setHelpHandler({});
    EXPECT_EQ(helpShown, 12110);
    RecordsetModel *m = jobs->model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "7 :" + shortDate(2020, 1, 15));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "12 :" + shortDate(2020, 7, 15));
    EXPECT_EQ(jobCardNumberOfColumn(*jobs, 0), "");
    EXPECT_EQ(jobCardNumberOfColumn(*jobs, 1), "7");
    EXPECT_EQ(jobCardNumberOfColumn(*jobs, 2), "12");
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->cellText(0, 0), "Filter");
    EXPECT_EQ(m->cellText(0, 1), "Used:Yes new Qty:1");
    EXPECT_EQ(m->cellText(0, 2), "Used:No ok Qty:1");
    EXPECT_EQ(m->cellText(1, 2), "");
    EXPECT_EQ(jobs->grid()->columnWidth(0), twipsToPixels(2500));
    EXPECT_EQ(jobs->grid()->columnWidth(1), twipsToPixels(3500));
    // The grid is the window's width less 200, from the first showing on, and
    // the Exit button stands at its left edge.
    QApplication::processEvents();
    const int gridWidth = twipsToPixels(int(pixelsToTwips(jobs->width())) - 200);
    EXPECT_EQ(jobs->grid()->width(), gridWidth);
    EXPECT_EQ(jobs->exitButton()->x(), jobs->grid()->x());
    SerialNumberJobCards_Click(*units);
    QApplication::processEvents();
    EXPECT_EQ(jobs->grid()->width(), gridWidth);
}

// The summary is as wide as its fields while the main window allows (a unit
// without cards: the service-item column alone, 3500 wide, no rows); a unit
// with more cards takes the main window's width less 500. Closing the unit
// list closes the summary with it.
TEST_F(SerialRegisterFormTest, TheSummaryIsAsWideAsItsCardsWithinTheMainWindowAndGoesWithTheUnitList)
{
    moveTo("00", "S1", "B7", "C001", "2024-02-01");
    moveTo("00", "S2", "A1", "C001", "2024-02-01");
    for (int n = 1; n <= 4; ++n) {
        const QString no = QString::number(n);
        db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, [Date]) VALUES ('00', '000', ?, "
                    "'2020-01-15')",
                    {no});
        db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, UsedYesNo, "
                    "Quantity) VALUES ('00', '000', ?, 'Filter', 1, 1)",
                    {no});
        db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', "
                    "'000', 'B7', ?)",
                    {no});
    }
    SalesAgents *units = unitsOf("C001");
    ASSERT_EQ(units->model()->rowCount(), 2);
    const int serialColumn = trailColumn(units->model(), "SerialNo");
    ASSERT_GE(serialColumn, 0);
    const auto summaryOf = [&](const char *serial) -> SalesAgents * {
        for (int r = 0; r < units->model()->rowCount(); ++r)
            if (units->model()->cellText(r, serialColumn).trimmed() == QLatin1String(serial))
                units->grid()->setCurrentIndex(units->model()->index(r, serialColumn));
        SerialNumberJobCards_Click(*units);
        QApplication::processEvents();
        return FormRegistry::global().find<SalesAgents>("UnitJobSummaryList");
    };
    SalesAgents *jobs = summaryOf("A1");
    ASSERT_NE(jobs, nullptr);
    EXPECT_EQ(jobs->caption(), "Jobs For Unit : S2 Serial Number : A1");
    EXPECT_EQ(jobs->model()->columnCount(), 1);
    EXPECT_EQ(jobs->model()->rowCount(), 0);
    EXPECT_EQ(jobs->width(), twipsToPixels(3500));
    // Five fields of 3500 are wider than the main window (9600 here).
    jobs = summaryOf("B7");
    ASSERT_NE(jobs, nullptr);
    EXPECT_EQ(jobs->model()->columnCount(), 5);
    EXPECT_EQ(jobs->width(), twipsToPixels(9600 - 500));
    formWindow(units)->close();
    QApplication::processEvents();
    EXPECT_FALSE(FormRegistry::global().isOpen("UnitJobSummaryList"));
}

// The units report takes a unit by its last movement: to the customer, of
// the current company, as an issue to the customer or to a job (or of no kind
// named); the customer's branch only under strict branch control.
TEST(CustomerUnitsSelection, KeepsToTheCustomerCompanyIssueKindsAndUnderStrictControlTheBranch)
{
    const AccountKey customer{"01", "002", "C001", 0};
    struct Case {
        const char *destination, *branch, *company;
        Variant kind;
        bool loose, strict;
    } cases[] = {
            {"C001", "002", "01", Variant("IssueToDebtor"), true, true},
            {"C001", "002", "01", Variant("IssueToJob"), true, true},
            {"C001", "002", "01", Variant(""), true, true},
            {"C001", "002", "01", Variant::null(), true, true},
            {"C001", "003", "01", Variant("IssueToDebtor"), true, false},  // another branch
            {"C001", "002", "00", Variant("IssueToDebtor"), false, false}, // another company
            {"C002", "002", "01", Variant("IssueToDebtor"), false, false}, // another customer
            {"C001", "002", "01", Variant("IssueToSupplier"), false, false},
    };
    for (const Case &c : cases) {
        const auto row = [&](const QString &column) -> Variant {
            if (column == QLatin1String("Destination")) return Variant(c.destination);
            if (column == QLatin1String("BranchCode")) return Variant(c.branch);
            if (column == QLatin1String("CompanyCode")) return Variant(c.company);
            if (column == QLatin1String("DestinationType")) return c.kind;
            return Variant::null();
        };
        const QString name = QStringLiteral("%1/%2/%3/%4").arg(c.destination, c.branch, c.company, c.kind.toText());
        EXPECT_EQ(customerUnitsSelection(customer, false).matches(row), c.loose) << name.toStdString();
        EXPECT_EQ(customerUnitsSelection(customer, true).matches(row), c.strict) << name.toStdString();
    }
}

// A customer whose code has blanks about it: its unit list shows the units
// moved to the code trimmed (as documents and the register write it) and to
// the code as the customer row holds it (a movement brought in from another
// file); the report of that list selects the same units.
TEST(CustomerUnitsSelection, TakesTheCodeTrimmedAndAsTheCustomerRowHoldsItAsTheUnitListDoes)
{
    const AccountKey customer{"00", "000", " C7 ", 0};
    const std::pair<const char *, bool> cases[] = {{"C7", true}, {" C7 ", true}, {"C7 ", false}, {"C70", false}};
    for (const auto &[destination, selected] : cases) {
        const auto row = [&](const QString &column) -> Variant {
            if (column == QLatin1String("Destination")) return Variant(destination);
            if (column == QLatin1String("BranchCode")) return Variant("000");
            if (column == QLatin1String("CompanyCode")) return Variant("00");
            if (column == QLatin1String("DestinationType")) return Variant("IssueToDebtor");
            return Variant::null();
        };
        EXPECT_EQ(customerUnitsSelection(customer, false).matches(row), selected) << "[" << destination << "]";
    }
}

TEST_F(SerialRegisterFormTest, PrintListOfUnitsAtCustomerPrintsTheCapturedCustomersUnitsOfTheCompany)
{
    unit("01", "S1", "OTHERCO", "Other company");
    moveTo("00", "S1", "B7", "C001", "2024-02-01");
    moveTo("00", "S1", "A1", "C001", "2024-02-01");
    moveTo("00", "S2", "A1", "C002", "2024-02-01");
    moveTo("01", "S1", "OTHERCO", "C001", "2024-02-01");
    SalesAgents *units = unitsOf("C001");
    ASSERT_EQ(units->model()->rowCount(), 2);
    ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
    ReportEngine::open();
    setCurrentReportPrinter(PrintToPdfName);
    const QString pdf = tempPath("units.pdf");
    answerPrinterForm("btnOK");
    SerialNumberPrintUnits_Click(*units, pdf);
    ReportEngine::close();
    ReportEngine::setReportsFolder(QString());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Customer Units")) << text.toStdString();
    EXPECT_TRUE(text.contains("Acme"));
    EXPECT_TRUE(text.contains("B7"));
    EXPECT_TRUE(text.contains("Pump"));
    EXPECT_TRUE(text.contains("C001"));
    EXPECT_FALSE(text.contains("OTHERCO"));
    EXPECT_FALSE(text.contains("Motor")); // S2/A1 is at C002
}

// The report's tables cannot be pointed at the company database (it has
// gone): after the handler's own message the clerk is told so, and nothing
// is printed.
TEST_F(SerialRegisterFormTest, PrintListOfUnitsAtCustomerSaysWhenTheDatabaseCannotBeSet)
{
    moveTo("00", "S1", "B7", "C001", "2024-02-01");
    SalesAgents *units = unitsOf("C001");
    ASSERT_EQ(units->model()->rowCount(), 1);
    ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
    ReportEngine::open();
    setCurrentReportPrinter(PrintToPdfName);
    answerPrinterForm("btnOK");
    const QString pdf = tempPath("units-no-db.pdf");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK}); // the error handler's message
        msg.expect(ExpectedBox{QStringLiteral("Cannot Set Database Location"), vbOK,
                               QStringLiteral("Cannot set database location!"), MsgIcon::Critical, MsgButtons::OK});
        EXPECT_FALSE(PrintUnitsAtCustomer(nullptr, AccountKey{"00", "000", "C001", 0}, false, pdf));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_FALSE(QFile::exists(pdf));
    ReportEngine::close();
    ReportEngine::setReportsFolder(QString());
}

// A run-time error of the print goes to the error handler, and its answer is
// acted on: its "end the program" (a table the database lacks) ends it.
TEST_F(SerialRegisterFormTest, PrintListOfUnitsAtCustomerActsOnTheErrorHandlersAnswer)
{
    moveTo("00", "S1", "B7", "C001", "2024-02-01");
    SalesAgents *units = unitsOf("C001");
    ASSERT_EQ(units->model()->rowCount(), 1);
    db->execute("ALTER TABLE [Company Setup] RENAME TO CompanySetupGone");
    ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
    ReportEngine::open();
    setCurrentReportPrinter(PrintToPdfName);
    // The program ends before the printer is chosen: the answer is taken back
    // below, so that it cannot fail a later test when no form has come.
    const QPointer<QTimer> printerAnswer = answerPrinterForm("btnOK");
    ScopedExitFunction exitFunction;
    {
        ScriptedMsg msg(gtestMsgFailure());
        // A table the report needs is gone: the handler's message, then the end.
        msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::Exclamation, MsgButtons::OK});
        EXPECT_THROW(SerialNumberPrintUnits_Click(*units, tempPath("units.pdf")), ProgramEnded);
        EXPECT_TRUE(msg.done());
    }
    withdrawPrinterAnswer(printerAnswer);
    ReportEngine::close();
    ReportEngine::setReportsFolder(QString());
}

TEST_F(SerialRegisterFormTest, APickInTheStockItemsSerialListOrTheBranchListWritesIntoTheRegister)
{
    // A1 is held by S1 and S2: the stock item's list loads S2's unit directly.
    ShowStockItemSerialNumbers("Master File", "000", "S2");
    SalesAgents *list = FormRegistry::global().find<SalesAgents>("SerialNumbersList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    list->DispatchListSelection();
    SerialNumbers *f = SerialNumbers::find();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(text(f, "txt_StockCode"), "S2");
    EXPECT_EQ(text(f, "txt_Description"), "Motor");

    // The branch list opened for the register writes the branch picked.
    db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, CompanyName, BranchName) VALUES ('00', '001', "
                "'Acme', 'North')");
    f->btnBranchCode_Click();
    SalesAgents *branches = FormRegistry::global().find<SalesAgents>("BranchPickList");
    ASSERT_NE(branches, nullptr);
    EXPECT_EQ(branches->tag(), "SerialNumbers");
    branches->setCurrentBookmark(branches->model()->bookmarkAt(1));
    branches->DispatchListSelection();
    EXPECT_EQ(text(f, "txt_BranchCode"), "001");
}

TEST_F(SerialRegisterFormTest, ARowAddedInTheTrailBelongsToTheUnitShown)
{
    moveTo("00", "S1", "B7", "C001", "2024-02-01");
    SerialNumbers *f = open();
    f->setSerialNumber("B7");
    f->cbo_SerialNumber_Click();
    setText(f, "txt_BranchCode", "002");
    RecordsetModel *m = f->trailModel();
    const int line = m->newRowLine();
    ASSERT_EQ(line, 1);
    const int destination = trailColumn(m, "Destination");
    ASSERT_GE(destination, 0);
    EXPECT_EQ(m->cellCapacity(destination), 20);
    ASSERT_TRUE(m->setData(m->index(line, destination), "C002"));
    ASSERT_TRUE(m->submitRow());
    EXPECT_EQ(rows("SELECT CompanyCode, BranchCode, SerialNo, StockCode, Destination FROM SerialNumberTransactions "
                   "ORDER BY ID"),
              Rows({"00|000|B7|S1|C001", "00|002|B7|S1|C002"}));
}

// A full text cell of the trail refuses the next key with its message; the key
// is dropped and the cell keeps what it held, its last character included.
TEST_F(SerialRegisterFormTest, AFullTrailCellRefusesTheNextKeyAndKeepsItsText)
{
    SerialNumbers *f = showB7WithTrail();
    RecordsetModel *m = f->trailModel();
    const int destination = trailColumn(m, "Destination");
    ASSERT_GE(destination, 0);
    QTableView *grid = f->trailGrid();
    grid->setCurrentIndex(m->index(0, destination));
    grid->edit(grid->currentIndex());
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    const QString full = QStringLiteral("ABCDEFGHIJKLMNOPQRST"); // the column holds 20
    editor->setText(full);
    editor->deselect();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Tavora", vbOK, "Cannot enter any more data into this column.", MsgIcon::Exclamation, MsgButtons::OK});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(editor, &press);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(editor->text(), full);
}

// A number cell of the trail takes what its column holds: the movement's
// Period (a 16-bit whole number) refuses a number beyond -32768..32767 with a
// message and keeps the stored value.
TEST_F(SerialRegisterFormTest, ATrailNumberCellRefusesANumberItsColumnCannotHold)
{
    SerialNumbers *f = showB7WithTrail();
    RecordsetModel *m = f->trailModel();
    const int period = trailColumn(m, "Period");
    ASSERT_GE(period, 0);
    const struct {
        const char *typed;
        bool taken;
        const char *stored;
    } cases[] = {{"99999", false, "0"}, {"-40000", false, "0"}, {"32767", true, "32767"}, {"-3", true, "-3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedMsg msg(gtestMsgFailure());
        if (!c.taken)
            msg.expect({"Invalid Number", vbOK, "The number does not fit in this column!", MsgIcon::Exclamation});
        EXPECT_EQ(m->setData(m->index(0, period), QString::fromLatin1(c.typed)), c.taken);
        ASSERT_TRUE(m->submitRow());
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(rows("SELECT Period FROM SerialNumberTransactions"), Rows({c.stored}));
        db->execute("UPDATE SerialNumberTransactions SET Period = 0");
        f->cbo_SerialNumber_Click();
    }
}

// The first row typed into a unit's empty trail is written for the unit shown
// when the clerk leaves the grid or presses Save or Exit, its editor still open.
TEST_F(SerialRegisterFormTest, TheFirstRowTypedIntoAnEmptyTrailIsWrittenForTheUnit)
{
    const struct {
        const char *name;
        std::function<void(SerialNumbers *)> done;
    } cases[] = {
            {"leaving the grid", [this](SerialNumbers *f) { child<QLineEdit>(f, "txt_Notes")->setFocus(); }},
            {"Save", [this](SerialNumbers *f) { child<QPushButton>(f, "Save")->click(); }},
            {"Exit", [this](SerialNumbers *f) { child<QPushButton>(f, "Exit")->click(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        db->execute("DELETE FROM SerialNumberTransactions");
        SerialNumbers *f = open();
        f->setSerialNumber("B7");
        f->cbo_SerialNumber_Click();
        QApplication::setActiveWindow(f->window());
        RecordsetModel *m = f->trailModel();
        ASSERT_EQ(m->newRowLine(), 0); // no movements yet: the new-row line only
        const int destination = trailColumn(m, "Destination");
        f->trailGrid()->setFocus();
        ASSERT_TRUE(typeGridRow(f->trailGrid(), 0, {{destination, "C009"}}));
        c.done(f);
        QApplication::processEvents();
        EXPECT_EQ(rows("SELECT CompanyCode, BranchCode, SerialNo, StockCode, Destination FROM "
                       "SerialNumberTransactions"),
                  Rows({"00|000|B7|S1|C009"}));
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}

} // namespace

namespace {

// Unit B7 at customer C001 with its cards 7 and 12 (7 is finished), and the
// job summary of B7 opened from C001's unit list.
class UnitJobCardsTest : public SerialRegisterFormTest {
protected:
    void SetUp() override
    {
        SerialRegisterFormTest::SetUp();
        moveTo("00", "S1", "B7", "C001", "2024-02-01");
        db->execute("UPDATE SerialNumbers SET ServiceInterval = 6, ScheduledServiceDate = '2020-01-15' WHERE "
                    "SerialNo = 'B7'");
        db->execute("INSERT INTO JobCostCentres (JobCostCentre) VALUES ('WORKSHOP'), ('FIELD')");
        db->execute("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'C001', "
                    "'Carter')");
    }
    void addCards()
    {
        db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date], Details1, Complete) "
                    "VALUES ('00', '000', '12', 'C001', '2020-07-15', 'B7', 0), ('00', '000', '7', 'C001', "
                    "'2020-01-15', 'B7', 1)");
        db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, UsedYesNo, "
                    "Quantity) VALUES ('00', '000', '7', 'Filter', 1, 1), ('00', '000', '7', 'Oil', 1, 2), ('00', "
                    "'000', '12', 'Filter', 1, 1)");
        db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', "
                    "'000', 'B7', '7'), ('00', '000', 'B7', '12')");
    }
    SalesAgents *summary()
    {
        SalesAgents *units = unitsOf("C001");
        units->grid()->setCurrentIndex(units->model()->index(0, 0));
        SerialNumberJobCards_Click(*units);
        return FormRegistry::global().find<SalesAgents>("UnitJobSummaryList");
    }
    void atColumn(SalesAgents *jobs, int column) { jobs->grid()->setCurrentIndex(jobs->model()->index(0, column)); }
    // Card 12 shown in the job card window with a change to its notes not
    // saved: the notes box (null when the window did not come).
    QLineEdit *showCard12Changed()
    {
        if (!LoadJobCard(db, QStringLiteral("12")) || !JobCard::openForm()) return nullptr;
        JobCard::openForm()->showLoaded();
        auto *notes = JobCard::openForm()->findChild<QLineEdit *>(QStringLiteral("Notes"));
        if (!notes) return nullptr;
        notes->setText(QStringLiteral("changed"));
        emit notes->textEdited(QStringLiteral("changed"));
        return notes;
    }
    // A summary command run with the number typed and the one box that follows.
    void runTyped(void (*command)(SalesAgents &), SalesAgents *jobs, const char *typed, const char *box, int answer)
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput(QStringLiteral("New Job Card Number"), QString::fromLatin1(typed));
        msg.expect({QString::fromLatin1(box), answer});
        command(*jobs);
        EXPECT_EQ(msg.pending(), 0);
    }
    long long count(const char *sql) { return db->scalar(QString::fromLatin1(sql)).toLongLong(); }
};

} // namespace

TEST_F(UnitJobCardsTest, CreateNewJobCardDatesTheEmptyCardForTheNextServiceLinksTheUnitAndOpensIt)
{
    SalesAgents *jobs = summary();
    ASSERT_NE(jobs, nullptr);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("30"));
    UnitJobSummaryCreateNew_Click(*jobs);
    EXPECT_EQ(msg.pending(), 0);
    // The row holds the six header fields only: the cost centre the window
    // shows is written when the clerk saves the card.
    EXPECT_EQ(db->scalar("SELECT CompanyCode || '|' || BranchCode || '|' || CustCode || '|' || date([Date]) || '|' || "
                         "Details1 || '|' || COALESCE(JobCostCentre, '-') || '|' || Complete FROM JobCards WHERE "
                         "JobCardNo = '30'")
                      .toText(),
              "00|000|C001|2020-07-15|B7|-|0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SerialNumberJobs WHERE JobCardNo = '30' AND SerialNo = 'B7' AND "
                    "CompanyCode = '00' AND BranchCode = '000'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SerialNumberJobs"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM JobCardItems WHERE JobCardNo = '30'"), 0);
    JobCard *card = JobCard::openForm();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->context().number, "30");
    EXPECT_EQ(card->context().serial, "B7");
    EXPECT_EQ(card->context().customer, "C001");
    // The first cost centre in code order is shown, the card not marked changed,
    // and the window stands 200 twips from the main window's left edge.
    auto *centre = card->findChild<QComboBox *>(QStringLiteral("cmbCostCentre"));
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->currentText(), "FIELD");
    EXPECT_FALSE(card->headerEdited());
    EXPECT_NEAR(formLeftTwips(card), 200, 15);
    // The new card's item grid: the items' description 2500 wide beside the
    // comments, and only the columns of an item being entered (no invoiced
    // mark, brand or other category).
    const struct {
        const char *heading;
        bool shown;
    } columns[] = {{"Description", true}, {"Used", true},          {"Comments", true}, {"Quantity", true},
                   {"Cost", true},        {"SellPrice", true},     {"Category", true}, {"Invoiced", false},
                   {"Brand", false},      {"OtherCategory", false}};
    for (const auto &column : columns) {
        int at = -1;
        for (int c = 0; c < card->lines()->columnCount(); ++c)
            if (card->lines()->headerData(c, Qt::Horizontal).toString() == QLatin1String(column.heading)) at = c;
        ASSERT_GE(at, 0) << column.heading;
        EXPECT_EQ(card->grid()->isColumnHidden(at), !column.shown) << column.heading;
    }
    EXPECT_EQ(card->grid()->columnWidth(3), twipsToPixels(2500));
    // Saved, the card takes the cost centre it shows.
    card->Update_Click();
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(db->scalar("SELECT JobCostCentre FROM JobCards WHERE JobCardNo = '30'").toText(), "FIELD");
}

TEST_F(UnitJobCardsTest, ARefusedNumberOrAFailedLinkLeavesNoCard)
{
    addCards();
    SalesAgents *jobs = summary();
    ASSERT_NE(jobs, nullptr);
    struct Case {
        const char *typed; // nothing: Cancel
        const char *box;
    };
    for (const Case &c : {Case{nullptr, "Invalid JobCard Number"}, Case{"x1", "Invalid JobCard Number"},
                          Case{"12", "Specified JobCard Number Already Used"}}) {
        ScriptedMsg msg(gtestMsgFailure());
        if (c.typed)
            msg.expectInput(QStringLiteral("New Job Card Number"), QString::fromLatin1(c.typed));
        else
            msg.expectInput(QStringLiteral("New Job Card Number"), std::nullopt);
        msg.expect({QString::fromLatin1(c.box), vbOK});
        UnitJobSummaryCreateNew_Click(*jobs);
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM JobCards"), 2) << c.box;
    }
    db->execute("CREATE TRIGGER fail_link BEFORE INSERT ON SerialNumberJobs BEGIN SELECT RAISE(ABORT, 'disk full'); "
                "END");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("30"));
    msg.expect(QString(), vbOK);
    UnitJobSummaryCreateNew_Click(*jobs);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM JobCards"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SerialNumberJobs"), 2);
    EXPECT_EQ(JobCard::openForm(), nullptr);
}

// The job card window shows card 12 with a change not saved: a new card of
// the unit (Create New Job Card) or the copy of finished card 7 (Copy To Next
// Service) is made only once the clerk gives that change up; kept, nothing is
// written (no card left unshown, to be made twice) and the window stays on
// card 12.
TEST_F(UnitJobCardsTest, ANewOrCopiedCardWaitsForTheChangesOfTheCardShownToBeGivenUp)
{
    addCards();
    SalesAgents *jobs = summary();
    ASSERT_NE(jobs, nullptr);
    const struct {
        void (*command)(SalesAgents &);
        const char *number, *refused;
        long long items;
    } cases[] = {{UnitJobSummaryCreateNew_Click, "30", "7", 0}, {UnitJobSummaryCopy_Click, "40", "12", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        QLineEdit *notes = showCard12Changed();
        ASSERT_NE(notes, nullptr);
        JobCard *card = JobCard::openForm();
        atColumn(jobs, 1);
        ASSERT_EQ(jobCardNumberOfColumn(*jobs, 1), "7");
        const QString number = QString::fromLatin1(c.number);
        const auto rows = [&](const char *table) {
            return db
                    ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE JobCardNo = ?").arg(QLatin1String(table)),
                             {number})
                    .toLongLong();
        };
        runTyped(c.command, jobs, c.number, "Abort Changes", vbNo);
        for (const char *table : {"JobCards", "JobCardItems", "SerialNumberJobs"}) EXPECT_EQ(rows(table), 0) << table;
        EXPECT_EQ(card->context().number, "12");
        EXPECT_EQ(notes->text(), "changed");
        // A number refused is said before the question: the change stays.
        runTyped(c.command, jobs, c.refused, "Specified JobCard Number Already Used", vbOK);
        EXPECT_EQ(notes->text(), "changed");
        // Given up (asked once), the card is made for the unit's next service
        // (schedule and last finished job 15 Jan 2020, every 6 months) and shown.
        runTyped(c.command, jobs, c.number, "Abort Changes", vbYes);
        EXPECT_EQ(db->scalar("SELECT date([Date]) || '|' || Details1 || '|' || Complete FROM JobCards WHERE "
                             "JobCardNo = ?",
                             {number})
                          .toText(),
                  "2020-07-15|B7|0");
        EXPECT_EQ(rows("JobCardItems"), c.items);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SerialNumberJobs WHERE JobCardNo = ? AND SerialNo = 'B7'", {number})
                          .toLongLong(),
                  1);
        ASSERT_NE(JobCard::openForm(), nullptr);
        EXPECT_EQ(JobCard::openForm()->context().number, number);
        EXPECT_EQ(count("SELECT COUNT(*) FROM JobCards WHERE JobCardNo = '12' AND Details3 = 'changed'"), 0);
    }
}

TEST_F(UnitJobCardsTest, EditAndCopyActOnTheCardOfTheCurrentColumn)
{
    addCards();
    SalesAgents *jobs = summary();
    ASSERT_NE(jobs, nullptr);
    ScriptedMsg msg(gtestMsgFailure());
    atColumn(jobs, 0);
    msg.expect({QStringLiteral("No Job Selected"), vbOK,
                QStringLiteral("First select a job by clicking in the appropriate column!")});
    UnitJobSummaryEdit_Click(*jobs);
    msg.expect({QStringLiteral("No Job Selected"), vbOK});
    UnitJobSummaryCopy_Click(*jobs);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(JobCard::openForm(), nullptr);

    atColumn(jobs, 2);
    UnitJobSummaryEdit_Click(*jobs);
    ASSERT_NE(JobCard::openForm(), nullptr);
    EXPECT_EQ(JobCard::openForm()->context().number, "12");

    // The unit's last finished card is 7 (15 Jan 2020): the copy of 12 is dated 15 Jul 2020.
    msg.expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("40"));
    UnitJobSummaryCopy_Click(*jobs);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(db->scalar("SELECT date([Date]) || '|' || Details1 FROM JobCards WHERE JobCardNo = '40'").toText(),
              "2020-07-15|B7");
    EXPECT_EQ(JobCard::openForm()->context().number, "40");
}

// The menu the right button pops up acts on the card under the pointer: in the
// current row as in another, the right button makes the clicked column current.
TEST_F(UnitJobCardsTest, ARightClickChoosesTheCardOfItsColumnAlsoInTheCurrentRow)
{
    addCards();
    SalesAgents *jobs = summary();
    ASSERT_NE(jobs, nullptr);
    jobs->grid()->setCurrentIndex(jobs->model()->index(0, 1));
    const QString card7 = jobs->model()->headerData(1, Qt::Horizontal).toString();
    const QString card12 = jobs->model()->headerData(2, Qt::Horizontal).toString();
    ASSERT_TRUE(card7.startsWith("7 :")) << card7.toStdString();
    ASSERT_TRUE(card12.startsWith("12 :")) << card12.toStdString();
    QApplication::processEvents();
    for (const auto &[row, column] : {std::pair{0, 2}, std::pair{0, 1}, std::pair{1, 2}}) {
        const QRect cell = jobs->grid()->visualRect(jobs->model()->index(row, column));
        ASSERT_TRUE(cell.isValid()) << row << column;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(cell.center()),
                          QPointF(jobs->grid()->viewport()->mapToGlobal(cell.center())), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(jobs->grid()->viewport(), &press);
        for (QMenu *menu : jobs->findChildren<QMenu *>(QStringLiteral("UnitJobSummaryMenu"))) menu->close();
        QApplication::processEvents();
        EXPECT_EQ(jobs->grid()->currentIndex().row(), row) << row << column;
        EXPECT_EQ(jobs->grid()->currentIndex().column(), column) << row << column;
        EXPECT_EQ(jobCardNumberOfColumn(*jobs, jobs->grid()->currentIndex().column()), column == 1 ? "7" : "12")
                << row << column;
    }
}

TEST_F(UnitJobCardsTest, TheSummaryMenuOffersTheThreeJobCommands)
{
    addCards();
    SalesAgents *jobs = summary();
    ASSERT_NE(jobs, nullptr);
    for (const char *name : {"UnitJobSummaryCreateNew", "UnitJobSummaryCopy", "UnitJobSummaryEdit"}) {
        const auto handler = unitMenuHandlers().find(QString::fromLatin1(name));
        ASSERT_NE(handler, unitMenuHandlers().end()) << name;
        EXPECT_TRUE(bool(handler->second)) << name;
    }
}

namespace {

JobCardContext card12()
{
    JobCardContext c;
    c.company = "00";
    c.branch = "001";
    c.number = "12";
    c.customer = "C001";
    c.cost = Currency::fromDouble(60);
    c.sell = Currency::fromDouble(100);
    return c;
}

QStringList entries(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

} // namespace

// Two clerks with one card's units open: the second links A1 and is done;
// the first, whose lists still show A1 unlinked, takes B7 off and is done.
// A1's link, made after the first window read the card's links, stays; and a
// link the other clerk took off is not made again by a window that read it.
TEST_F(UnitJobCardsTest, DoneKeepsALinkAnotherClerkMadeMeanwhile)
{
    addCards();
    moveTo("00", "S1", "A1", "C001", "2024-03-01");
    SelectionLists *w = AddUnitsToJob(PrimaryDBPtr(), card12());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(entries(w->selectedList()), QStringList{"S1- [B7]"});
    ASSERT_TRUE(writeJobCardLinks(*db, card12(), {"B7", "A1"}).empty());

    w->selectedList()->setCurrentRow(0);
    w->Unselect_Click();
    w->Done_Click();
    EXPECT_EQ(db->scalar("SELECT group_concat(SerialNo) FROM SerialNumberJobs WHERE JobCardNo = '12'").toText(), "A1");

    w = AddUnitsToJob(PrimaryDBPtr(), card12());
    ASSERT_EQ(entries(w->selectedList()), QStringList{"S1- [A1]"});
    ASSERT_TRUE(writeJobCardLinks(*db, card12(), {}).empty());
    w->Done_Click();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SerialNumberJobs WHERE JobCardNo = '12'").toLongLong(), 0);
}

TEST_F(UnitJobCardsTest, AddUnitsToJobOffersEachUnitOnceAndDoneMakesTheLinksEqualToTheRightList)
{
    addCards();
    // A1 of S1 went to the customer twice; A1 of S2 went elsewhere; another company's B7 does not count.
    moveTo("00", "S1", "A1", "C001", "2024-03-01");
    moveTo("00", "S1", "A1", "C001", "2024-04-01");
    moveTo("00", "S2", "A1", "C002", "2024-04-01");
    db->execute("UPDATE SerialNumbers SET Location = 'Bay 2' WHERE SerialNo = 'A1' AND StockCode = 'S1'");
    db->execute("UPDATE SerialNumberJobs SET Cost = 5, SellPrice = 9 WHERE JobCardNo = '12'");
    SelectionLists *w = AddUnitsToJob(PrimaryDBPtr(), card12());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Select Units To Add To Job Card");
    EXPECT_EQ(w->tag(), "");
    EXPECT_EQ(entries(w->unselectedList()), QStringList{"S1-Bay 2 [A1]"});
    EXPECT_EQ(entries(w->selectedList()), QStringList{"S1- [B7]"});

    // Done with the right list unchanged writes nothing: the shares stay.
    w->Done_Click();
    EXPECT_EQ(db->scalar("SELECT group_concat(SerialNo || ':' || Cost || ':' || SellPrice) FROM SerialNumberJobs "
                         "WHERE JobCardNo = '12'")
                      .toText(),
              "B7:5.0:9.0");

    // The other unit chosen (Select All, back and again) is linked with the card's branch and the company.
    w = AddUnitsToJob(PrimaryDBPtr(), card12());
    w->SelectAll_Click();
    w->selectedList()->setCurrentRow(1);
    w->Unselect_Click();
    w->unselectedList()->setCurrentRow(0);
    w->Select_Click();
    EXPECT_EQ(w->chosenSerials(), (QStringList{"B7", "A1"}));
    w->Done_Click();
    EXPECT_EQ(db->scalar("SELECT group_concat(SerialNo || ':' || CompanyCode || ':' || BranchCode || ':' || "
                         "SellPrice, ' ') FROM (SELECT * FROM SerialNumberJobs WHERE JobCardNo = '12' ORDER BY rowid)")
                      .toText(),
              "B7:00:000:9.0 A1:00:001:0.0");
    // A serial number chosen twice is linked once.
    EXPECT_TRUE(writeJobCardLinks(*db, card12(), {"B7", "A1", "A1"}).empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SerialNumberJobs WHERE JobCardNo = '12'"), 2);
    // One the link's field rules refuse (longer than its field) is reported once and passed over; the others stay.
    const QString tooLong(51, QLatin1Char('Q'));
    const std::vector<MsgRequest> reported = writeJobCardLinks(*db, card12(), {"B7", tooLong, "A1"});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].title, "Error Updating Serial Number To Job Card");
    EXPECT_EQ(reported[0].text, "An error occurred adding a Serial number to the Job Card!\n\nPlease try again!");
    EXPECT_EQ(db->scalar("SELECT group_concat(SerialNo) FROM (SELECT SerialNo FROM SerialNumberJobs WHERE JobCardNo "
                         "= '12' ORDER BY rowid)")
                      .toText(),
              "B7,A1");

    // Moving B7 to the left removes only its link; card 7 keeps its own.
    w = AddUnitsToJob(PrimaryDBPtr(), card12());
    ASSERT_EQ(entries(w->selectedList()), (QStringList{"S1-Bay 2 [A1]", "S1- [B7]"}));
    w->selectedList()->setCurrentRow(1);
    w->Unselect_Click();
    w->Done_Click();
    EXPECT_EQ(db->scalar("SELECT group_concat(SerialNo) FROM SerialNumberJobs WHERE JobCardNo = '12'").toText(), "A1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SerialNumberJobs WHERE JobCardNo = '7'"), 1);

    // An empty right list removes every link of the card; Cancel writes nothing.
    w = AddUnitsToJob(PrimaryDBPtr(), card12());
    w->UnselectAll_Click();
    w->Cancel_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SerialNumberJobs WHERE JobCardNo = '12'"), 1);
    w = AddUnitsToJob(PrimaryDBPtr(), card12());
    w->UnselectAll_Click();
    w->Done_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SerialNumberJobs WHERE JobCardNo = '12'"), 0);
}

// A card whose customer was changed after its units were linked: the linked
// units that are not the customer's are listed on the chosen side, after the
// customer's, so Done with the lists as shown keeps every link and its
// shares; the clerk takes one off by moving it to the left.
TEST_F(UnitJobCardsTest, AddUnitsToJobKeepsLinksOfUnitsThatAreNotTheCustomers)
{
    addCards();
    unit("00", "S2", "D4", "Drill");
    moveTo("00", "S2", "D4", "C002", "2024-03-01");
    db->execute("UPDATE SerialNumbers SET Location = 'Yard' WHERE SerialNo = 'D4'");
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo, Cost, SellPrice) VALUES "
                "('00', '000', 'D4', '12', 20, 30), ('00', '000', 'ZZ9', '12', 1, 2)");
    db->execute("UPDATE SerialNumberJobs SET Cost = 5, SellPrice = 9 WHERE JobCardNo = '12' AND SerialNo = 'B7'");
    const auto links = [this] {
        return db
                ->scalar("SELECT group_concat(SerialNo || ':' || Cost || ':' || SellPrice, ' ') FROM (SELECT * FROM "
                         "SerialNumberJobs WHERE JobCardNo = '12' ORDER BY rowid)")
                .toText();
    };
    SelectionLists *w = AddUnitsToJob(PrimaryDBPtr(), card12());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(entries(w->unselectedList()), QStringList{});
    EXPECT_EQ(entries(w->selectedList()), (QStringList{"S1- [B7]", "S2-Yard [D4]", "- [ZZ9]"}));
    w->Done_Click();
    EXPECT_EQ(links(), "B7:5.0:9.0 D4:20.0:30.0 ZZ9:1.0:2.0");

    w = AddUnitsToJob(PrimaryDBPtr(), card12());
    w->selectedList()->setCurrentRow(1);
    w->Unselect_Click();
    w->Done_Click();
    EXPECT_EQ(links(), "B7:5.0:9.0 ZZ9:1.0:2.0");
}

TEST_F(UnitJobCardsTest, AnOpeningResetsAWindowLeftInIssueModeAndAFailedWriteChangesNothing)
{
    addCards();
    SelectionLists *w = AddUnitsToJob(PrimaryDBPtr(), card12());
    w->setTag("Issues");
    w->setCaption("Select Units");
    w = AddUnitsToJob(PrimaryDBPtr(), card12());
    EXPECT_EQ(w->tag(), "");
    EXPECT_EQ(w->caption(), "Select Units To Add To Job Card");
    moveTo("00", "S1", "A1", "C001", "2024-03-01");
    w = AddUnitsToJob(PrimaryDBPtr(), card12());
    w->SelectAll_Click();
    w->UnselectAll_Click();
    w->SelectAll_Click();
    db->execute("CREATE TRIGGER fail_link BEFORE INSERT ON SerialNumberJobs BEGIN SELECT RAISE(ABORT, 'disk full'); "
                "END");
    const QString before = db->scalar("SELECT group_concat(SerialNo || JobCardNo) FROM SerialNumberJobs").toText();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Tavora"), vbOK);
    w->Done_Click();
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(db->scalar("SELECT group_concat(SerialNo || JobCardNo) FROM SerialNumberJobs").toText(), before);
}

TEST_F(UnitJobCardsTest, ReApportionSplitsTheCardsValuesEquallyOverEveryLink)
{
    addCards();
    // Three links of card 12: B7, a registered A1 and a serial the register does not hold.
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo, Cost, SellPrice) VALUES "
                "('00', '000', 'A1', '12', 1, 1), ('00', '000', 'ZZ9', '12', 0, 0)");
    db->execute("UPDATE JobCardItems SET Cost = 60 WHERE JobCardNo = '12'");
    JobCostsApportion *w = OpenJobCostsApportion(PrimaryDBPtr(), card12());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Apportion Job Costs");
    EXPECT_EQ(w->amountOfJob(), "100.00");
    ASSERT_EQ(w->grid()->rowCount(), 3);
    EXPECT_EQ(w->grid()->item(0, 1)->text(), "S1");
    EXPECT_EQ(w->grid()->item(2, 0)->text(), "ZZ9");
    EXPECT_EQ(w->grid()->item(2, 1)->text(), "");
    EXPECT_FALSE(w->grid()->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(w->amountApportioned(), "1.00");
    w->Reapportion_Click();
    EXPECT_EQ(db->scalar("SELECT group_concat(printf('%.15g/%.15g', SellPrice, Cost), ' ') FROM SerialNumberJobs "
                         "WHERE JobCardNo = '12'")
                      .toText(),
              "33.3333333333333/20 33.3333333333333/20 33.3333333333333/20");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SerialNumberJobs WHERE JobCardNo = '7' AND SellPrice = 0"), 1);
    EXPECT_EQ(w->amountApportioned(), "100.00");

    // A share typed by hand is written to its link and the total follows; text that is no number is put back.
    w->grid()->item(0, 3)->setText("50");
    EXPECT_EQ(
            db->scalar("SELECT SellPrice FROM SerialNumberJobs WHERE JobCardNo = '12' AND SerialNo = 'B7'").toDouble(),
            50.0);
    EXPECT_EQ(w->amountApportioned(), "116.67");
    w->grid()->item(1, 3)->setText("abc");
    EXPECT_EQ(w->grid()->item(1, 3)->text(), "33.33");
    EXPECT_EQ(w->amountApportioned(), "116.67");

    // Another clerk's link added meanwhile: a split over the three shown
    // would put 4/3 of the card on its links, so nothing is written, the
    // clerk is told, and the grid now shows the four links.
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', "
                "'Q1', '12')");
    const QString sharesBefore =
            db->scalar("SELECT group_concat(printf('%.15g/%.15g', SellPrice, Cost), ' ') FROM SerialNumberJobs "
                       "WHERE JobCardNo = '12'")
                    .toText();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Error Updating Values"), vbOK,
                QStringLiteral("An error occurred updating the unit values, please try again!"), MsgIcon::Exclamation});
    w->Reapportion_Click();
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(db->scalar("SELECT group_concat(printf('%.15g/%.15g', SellPrice, Cost), ' ') FROM SerialNumberJobs "
                         "WHERE JobCardNo = '12'")
                      .toText(),
              sharesBefore);
    ASSERT_EQ(w->grid()->rowCount(), 4);
    // Tried again, the split is over the four and adds up to the card's value.
    w->Reapportion_Click();
    EXPECT_EQ(db->scalar("SELECT printf('%.2f', SUM(SellPrice)) || '/' || printf('%.2f', SUM(Cost)) FROM "
                         "SerialNumberJobs WHERE JobCardNo = '12'")
                      .toText(),
              "100.00/60.00");
    EXPECT_EQ(w->amountApportioned(), "100.00");
}

// A share typed for a link another clerk has removed since the window
// opened is written nowhere: the clerk is told, and the grid shows the
// card's links as they are now.
TEST_F(UnitJobCardsTest, AShareTypedForALinkRemovedMeanwhileIsReportedNotShownAsStored)
{
    addCards();
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo, SellPrice) VALUES ('00', "
                "'000', 'A1', '12', 40)");
    db->execute("UPDATE SerialNumberJobs SET SellPrice = 40 WHERE JobCardNo = '12'");
    JobCostsApportion *w = OpenJobCostsApportion(PrimaryDBPtr(), card12());
    ASSERT_EQ(w->grid()->rowCount(), 2);
    EXPECT_EQ(w->amountApportioned(), "80.00");
    db->execute("DELETE FROM SerialNumberJobs WHERE JobCardNo = '12' AND SerialNo = 'A1'");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Error Updating Values"), vbOK,
                QStringLiteral("An error occurred updating the unit values, please try again!"), MsgIcon::Exclamation});
    w->grid()->item(1, 3)->setText("90");
    EXPECT_EQ(msg.pending(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->grid()->rowCount(), 1);
    EXPECT_EQ(w->grid()->item(0, 0)->text(), "B7");
    EXPECT_EQ(w->amountApportioned(), "40.00");
    // A link still there takes the typed share as before.
    w->grid()->item(0, 3)->setText("50");
    EXPECT_EQ(db->scalar("SELECT SellPrice FROM SerialNumberJobs WHERE JobCardNo = '12'").toDouble(), 50.0);
    EXPECT_EQ(w->amountApportioned(), "50.00");
}

// The card's cost is read again when "Re Apportion" is pressed: a line
// costed since the window opened counts (60 then 80 over two units: 40 each).
TEST_F(UnitJobCardsTest, ReApportionSplitsTheCardsCostAsItIsNow)
{
    addCards();
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', "
                "'A1', '12')");
    db->execute("UPDATE JobCardItems SET Cost = 60 WHERE JobCardNo = '12'");
    JobCostsApportion *w = OpenJobCostsApportion(PrimaryDBPtr(), card12());
    ASSERT_EQ(w->grid()->rowCount(), 2);
    db->execute("UPDATE JobCardItems SET Cost = 80 WHERE JobCardNo = '12'");
    w->Reapportion_Click();
    EXPECT_EQ(db->scalar("SELECT group_concat(printf('%.15g/%.15g', SellPrice, Cost), ' ') FROM SerialNumberJobs "
                         "WHERE JobCardNo = '12'")
                      .toText(),
              "50/40 50/40");
}

TEST_F(UnitJobCardsTest, ACardWithoutUnitsHasNothingToApportion)
{
    addCards();
    db->execute("UPDATE SerialNumberJobs SET SellPrice = 40 WHERE JobCardNo = '12'");
    JobCostsApportion *w = OpenJobCostsApportion(PrimaryDBPtr(), card12());
    EXPECT_EQ(w->amountApportioned(), "40.00");
    // The window, still open, is given card 99, which has no units: card
    // 12's amount is not shown as card 99's.
    JobCardContext c = card12();
    c.number = "99";
    w = OpenJobCostsApportion(PrimaryDBPtr(), c);
    EXPECT_EQ(w->grid()->rowCount(), 0);
    EXPECT_EQ(w->amountApportioned(), "");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("No Units To Apportion Costs To"), vbOK,
                QStringLiteral("You must add units to the Job Card first before you can apportion costs!"),
                MsgIcon::Exclamation});
    w->Reapportion_Click();
    EXPECT_EQ(msg.pending(), 0);
}

// Another clerk takes every unit off the card while the window shows them:
// the grid read again is empty, and "Amount Apportioned" no longer shows the
// shares of the links that are gone, whether the clerk pressed "Re Apportion"
// or typed a share.
TEST_F(UnitJobCardsTest, TheLastLinkGoneMeanwhileLeavesNoAmountApportioned)
{
    const struct {
        const char *name;
        void (*act)(JobCostsApportion *);
    } cases[] = {
            {"Re Apportion", [](JobCostsApportion *w) { w->Reapportion_Click(); }},
            {"a typed share", [](JobCostsApportion *w) { w->grid()->item(0, 3)->setText("90"); }},
    };
    addCards();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->execute("DELETE FROM SerialNumberJobs WHERE JobCardNo = '12'");
        db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo, SellPrice) VALUES "
                    "('00', '000', 'B7', '12', 40), ('00', '000', 'A1', '12', 40)");
        JobCostsApportion *w = OpenJobCostsApportion(PrimaryDBPtr(), card12());
        ASSERT_EQ(w->grid()->rowCount(), 2);
        EXPECT_EQ(w->amountApportioned(), "80.00");
        db->execute("DELETE FROM SerialNumberJobs WHERE JobCardNo = '12'");
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Error Updating Values"), vbOK,
                    QStringLiteral("An error occurred updating the unit values, please try again!"),
                    MsgIcon::Exclamation});
        c.act(w);
        QCoreApplication::processEvents();
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_EQ(w->grid()->rowCount(), 0);
        EXPECT_EQ(w->amountApportioned(), "");
        EXPECT_EQ(count("SELECT COUNT(*) FROM SerialNumberJobs WHERE JobCardNo = '12'"), 0);
    }
}

// Another clerk swaps a unit on the card (takes A1 off, links Q1) while the
// window shows B7 and A1: the card still has two links, so Re Apportion
// splits its value over the two it has now, writes nothing for the unit gone,
// and the grid shows the links as they stand.
TEST_F(UnitJobCardsTest, AUnitSwappedMeanwhileTakesItsShareOfTheSplit)
{
    addCards();
    db->execute("DELETE FROM SerialNumberJobs WHERE JobCardNo = '12'");
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo, SellPrice) VALUES "
                "('00', '000', 'B7', '12', 40), ('00', '000', 'A1', '12', 40)");
    db->execute("UPDATE JobCardItems SET Cost = 60 WHERE JobCardNo = '12'");
    JobCostsApportion *w = OpenJobCostsApportion(PrimaryDBPtr(), card12());
    ASSERT_EQ(w->grid()->rowCount(), 2);
    db->execute("DELETE FROM SerialNumberJobs WHERE JobCardNo = '12' AND SerialNo = 'A1'");
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', "
                "'Q1', '12')");
    w->Reapportion_Click();
    EXPECT_EQ(db->scalar("SELECT group_concat(SerialNo || ':' || printf('%.15g/%.15g', SellPrice, Cost), ' ') FROM "
                         "(SELECT * FROM SerialNumberJobs WHERE JobCardNo = '12' ORDER BY SerialNo)")
                      .toText(),
              "B7:50/30 Q1:50/30");
    ASSERT_EQ(w->grid()->rowCount(), 2);
    QStringList shown;
    for (int r = 0; r < 2; ++r) shown << w->grid()->item(r, 0)->text();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"B7", "Q1"}));
    EXPECT_EQ(w->amountApportioned(), "100.00");
}

// Each opening of the window sets it 7020 twips wide again, also when the
// clerk had narrowed it on the card shown before.
TEST_F(UnitJobCardsTest, EachOpeningSetsTheApportioningWindowsWidthAgain)
{
    addCards();
    JobCostsApportion *w = OpenJobCostsApportion(PrimaryDBPtr(), card12());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width(), twipsToPixels(JobCostsApportion::kWidthTwips));
    resizeForm(w, QSize(twipsToPixels(5000), w->height()));
    ASSERT_EQ(w->width(), twipsToPixels(5000));
    w = OpenJobCostsApportion(PrimaryDBPtr(), card12());
    EXPECT_EQ(w->width(), twipsToPixels(JobCostsApportion::kWidthTwips));
}

// The window made taller: the grid grows downwards and the labels follow the
// bottom edge; the row of buttons stays between the grid and the labels
// instead of being run over by the grid.
TEST_F(UnitJobCardsTest, TheApportioningWindowMadeTallerKeepsItsButtonsUnderTheGrid)
{
    addCards();
    JobCostsApportion *w = OpenJobCostsApportion(PrimaryDBPtr(), card12());
    ASSERT_NE(w, nullptr);
    for (const int height : {JobCostsApportion::kHeightTwips, 6000, 9000}) {
        const QSize old = w->size();
        w->resize(twipsToPixels(JobCostsApportion::kWidthTwips), twipsToPixels(height));
        QResizeEvent resized(w->size(), old);
        QApplication::sendEvent(w, &resized);
        const QRect grid = w->grid()->geometry();
        const int labels = w->findChild<QLabel *>("AmountApportioned")->y();
        for (const char *name : {"Reapportion", "Update", "Exit"}) {
            const QRect button = w->findChild<QPushButton *>(name)->geometry();
            EXPECT_GT(button.top(), grid.bottom()) << name << " at height " << height;
            EXPECT_LT(button.bottom(), labels) << name << " at height " << height;
        }
    }
}

// Made wider, the grid, the amounts and their labels follow the right edge;
// made narrower than 400 twips (or lower than 2500), they stay where they were.
TEST_F(UnitJobCardsTest, TheApportioningWindowFollowsItsSizeOnlyAboveItsLimits)
{
    addCards();
    JobCostsApportion *w = OpenJobCostsApportion(PrimaryDBPtr(), card12());
    ASSERT_NE(w, nullptr);
    const auto sizeTo = [w](int widthTwips, int heightTwips) {
        const QSize old = w->size();
        w->resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
        QResizeEvent resized(w->size(), old);
        QApplication::sendEvent(w, &resized);
    };
    const auto place = [w](const char *name) { return w->findChild<QLabel *>(name)->pos(); };
    sizeTo(9000, 4800);
    EXPECT_EQ(w->grid()->width(), twipsToPixels(9000 - 258));
    EXPECT_EQ(w->grid()->height(), twipsToPixels(4800 - 2500));
    EXPECT_EQ(place("AmountApportioned"), QPoint(twipsToPixels(9000 - 1350), twipsToPixels(4800 - 1125)));
    EXPECT_EQ(place("AmountOfJob"), QPoint(twipsToPixels(9000 - 1350), twipsToPixels(4800 - 805)));
    EXPECT_EQ(place("Label2_0"), QPoint(twipsToPixels(9000 - 3270), twipsToPixels(4800 - 1125)));
    EXPECT_EQ(place("Label2_1"), QPoint(twipsToPixels(9000 - 3270), twipsToPixels(4800 - 805)));
    const QRect grid = w->grid()->geometry();
    const QPoint amount = place("AmountApportioned");
    const QPoint label = place("Label2_1");
    sizeTo(300, 2400);
    EXPECT_EQ(w->grid()->geometry(), grid);
    EXPECT_EQ(place("AmountApportioned"), amount);
    EXPECT_EQ(place("Label2_1"), label);
}

TEST_F(UnitJobCardsTest, TheJobMenusUnitCommandsActOnTheCardShown)
{
    addCards();
    ASSERT_TRUE(LoadJobCard(PrimaryDBPtr(), "12"));
    JobCard *card = JobCard::openForm();
    ASSERT_NE(card, nullptr);
    auto *add = card->jobMenu()->findChild<QAction *>("JobMenuSerialNumbersAddToJob");
    auto *apportion = card->jobMenu()->findChild<QAction *>("JobMenuSerialNumbersApportionCosts");
    ASSERT_NE(add, nullptr);
    ASSERT_NE(apportion, nullptr);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(apportion->isEnabled());
    add->trigger();
    auto *lists = FormRegistry::global().find<SelectionLists>("SelectionLists");
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->jobCard().number, "12");
    EXPECT_EQ(entries(lists->selectedList()), QStringList{"S1- [B7]"});
    apportion->trigger();
    auto *split = FormRegistry::global().find<JobCostsApportion>("JobCostsApportion");
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->tag(), "12");
    EXPECT_EQ(split->grid()->rowCount(), 1);
}

// The sell value split is the one "Value Of Job Card" shows, with two
// decimals: a card whose lines come to 15.495 (1.5 at 10.33) shows 15.50, and
// its three units take 15.50 / 3 each, so "Amount Apportioned" agrees with it.
TEST_F(UnitJobCardsTest, ReApportionSplitsTheSellValueTheWindowShows)
{
    addCards();
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', "
                "'A1', '12'), ('00', '000', 'C9', '12')");
    JobCardContext card = card12();
    card.sell = Currency::fromDouble(15.495);
    JobCostsApportion *w = OpenJobCostsApportion(PrimaryDBPtr(), card);
    ASSERT_EQ(w->grid()->rowCount(), 3);
    EXPECT_EQ(w->amountOfJob(), "15.50");
    w->Reapportion_Click();
    EXPECT_EQ(db->scalar("SELECT group_concat(printf('%.15g', SellPrice), ' ') FROM SerialNumberJobs WHERE "
                         "JobCardNo = '12'")
                      .toText(),
              "5.16666666666667 5.16666666666667 5.16666666666667");
    EXPECT_EQ(w->amountApportioned(), "15.50");
}

// The trail is hidden until a unit is loaded; then it shows the movement from
// "Source / Destination" on, in the table's column order, the company, branch,
// serial number and stock code hidden, each column at least its designed width.
TEST_F(SerialRegisterFormTest, TheTrailShowsTheMovementsColumnsOnceAUnitIsLoaded)
{
    moveTo("00", "S1", "B7", "C001", "2024-02-01");
    SerialNumbers *f = open();
    QTableView *grid = f->trailGrid();
    EXPECT_TRUE(grid->isHidden());
    EXPECT_TRUE(child<QLabel>(f, "Label18")->isHidden());
    f->setSerialNumber("B7");
    f->cbo_SerialNumber_Click();
    EXPECT_FALSE(grid->isHidden());
    RecordsetModel *m = f->trailModel();
    const struct {
        const char *field;
        const char *heading; // nullptr: hidden
        int width;
    } columns[] = {{"ID", nullptr, 0},          {"CompanyCode", nullptr, 0},
                   {"BranchCode", nullptr, 0},  {"SerialNo", nullptr, 0},
                   {"StockCode", nullptr, 0},   {"Destination", "Source / Destination", 0},
                   {"Date", "Date", 900},       {"Reference", "Reference", 1050},
                   {"DocType", "DocType", 850}, {"SalesAccount", "SalesAccount", 750},
                   {"Period", "Period", 750},   {"DestinationType", "DestinationType", 750}};
    ASSERT_EQ(m->columnCount(), int(std::size(columns)));
    for (int c = 0; c < m->columnCount(); ++c) {
        SCOPED_TRACE(columns[c].field);
        EXPECT_EQ(m->columns()[size_t(c)].field, QLatin1String(columns[c].field));
        EXPECT_EQ(grid->isColumnHidden(c), columns[c].heading == nullptr);
        if (!columns[c].heading) continue;
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), QLatin1String(columns[c].heading));
        EXPECT_GE(grid->columnWidth(c), twipsToPixels(columns[c].width));
    }
    EXPECT_EQ(m->rowCount() - (m->newRowLine() >= 0 ? 1 : 0), 1);
}
