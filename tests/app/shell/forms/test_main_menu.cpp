#include "test_login_fixture.h"

#include "shell/forms/MainMenuCommands.h"

#include "errors/error_log.h"
#include "ui/HelpWindow.h"
#include "ui/msg.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "shell/messages.h"
#include "value/format.h"
#include "value/vbdate.h"

#include <QDesktopServices>
#include <functional>
#include <tuple>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Catches what the program hands to the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

class MainMenuTest : public LoginFixture {
protected:
    TaMainMenu *loginAnna(std::initializer_list<int> refused = {})
    {
        addUser(QStringLiteral("ANNA"), QStringLiteral("pw"), refused);
        ScriptedMsg msg(gtestMsgFailure());
        TaMainMenu *menu = loginAs(QStringLiteral("Anna"), QStringLiteral("pw"));
        EXPECT_TRUE(msg.shown().isEmpty());
        return menu;
    }
    static QString text(QWidget *form, const char *name)
    {
        if (auto *l = form->findChild<QLabel *>(QString::fromLatin1(name))) return l->text();
        if (auto *b = form->findChild<QLineEdit *>(QString::fromLatin1(name))) return b->text();
        return QStringLiteral("<none>");
    }
    static ExpectedBox exitBox(int answer)
    {
        return {QStringLiteral("Exit Tavora"), answer, QStringLiteral("Are you sure that you want to exit Tavora?"),
                MsgIcon::Question, MsgButtons::YesNo};
    }
};

// The menu's buttons as the screen shows them: frame, caption and the right each checks.
struct ExpectedCommand {
    const char *control;
    const char *frame;
    const char *caption;
    int right;
};
const ExpectedCommand kExpected[] = {
        {"DrsMaster", "FrameCustomers", "&Master File", 1},
        {"DebtorsInvoice", "FrameCustomers", "Invoice", 3},
        {"DrsCreditNote", "FrameCustomers", "Credit Note", 4},
        {"DrsReports", "FrameCustomers", "Reports", 5},
        {"DrsArea", "FrameCustomers", "Areas", 7},
        {"DrsCategories", "FrameCustomers", "Categories", 8},
        {"SalesAgentsButton", "FrameCustomers", "Sales Agents", 6},
        {"SalesOrdersButton", "FrameCustomers", "Sales Orders", 9},
        {"CrsMaster", "FrameSuppliers", "Ma&ster File", 10},
        {"CrsInvoice", "FrameSuppliers", "Receive Goods", 12},
        {"CrsCredit", "FrameSuppliers", "Return Goods", 13},
        {"CrsReports", "FrameSuppliers", "Reports", 14},
        {"CrsNonStock", "FrameSuppliers", "Non Stock Purchases", 12},
        {"CrsNonStockReturns", "FrameSuppliers", "Non Stock Returns", 13},
        {"CrsRecon", "FrameSuppliers", "Reconcile", 15},
        {"PurchOrdButton", "FrameSuppliers", "Purchase Orders", 17},
        {"LedgerMaster", "FrameGeneralLedger", "Master Fi&le", 18},
        {"JournalButton", "FrameGeneralLedger", "Journal", 20},
        {"CashbookButton", "FrameGeneralLedger", "Cash Book", 21},
        {"GLReports", "FrameGeneralLedger", "Reports", 22},
        {"GLRecon", "FrameGeneralLedger", "Reconcile", 23},
        {"btnGLStructure", "FrameGeneralLedger", "General Structure", 0},
        {"btnCostLedger", "FrameGeneralLedger", "Job Cost Ledger", 0},
        {"FixedAssets", "FrameGeneralLedger", "Fixed Assets", 43},
        {"StockMaster", "FrameStock", "Mas&ter File", 26},
        {"StockIssues", "FrameStock", "Issues", 28},
        {"StockReceipts", "FrameStock", "Receipts", 29},
        {"StockReports", "FrameStock", "Master Reports", 32},
        {"StockSalesReports", "FrameStock", "Sales Reports", 32},
        {"StockGroups", "FrameStock", "Stock Groups", 33},
        {"StockTake", "FrameStock", "Stock Take", 34},
        {"StockPriceMarkup", "FrameStock", "Stock Price Markup", 0},
        {"SystSetup", "TaMainMenu", "Set&up", 0},
        {"AddModules", "TaMainMenu", "Mo&dules", 0},
        {"HelpButton", "TaMainMenu", "&Help", 0},
};

TEST_F(MainMenuTest, ShowsCaptionDateTimeVersionAndCompany)
{
    TaMainMenu *menu = loginAnna();
    ASSERT_NE(menu, nullptr);
    TavDIMain *main = TavDIMain::instance();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Acme Trading - Tavora"));
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Tavora -  Main Menu"));
    EXPECT_EQ(text(menu, "Company"), QStringLiteral("Acme Trading  ")); // as stored
    EXPECT_EQ(text(menu, "Text2"), QStringLiteral("Tavora"));
    EXPECT_EQ(text(menu, "MenuDate"), vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
    const vb::Date now = vb::Date::now();
    const QString time = text(menu, "MenuTime");
    EXPECT_TRUE(time == vb::Format(Variant(now), QStringLiteral("hh:mm")) ||
                time == vb::Format(Variant(vb::Date::fromSeconds(now.seconds() - 60)), QStringLiteral("hh:mm")))
            << time.toStdString();
    EXPECT_EQ(text(menu, "txtSystemVersion"), TaMainMenu::programVersionText());
    EXPECT_TRUE(text(menu, "txtSystemVersion").startsWith(QStringLiteral("version ")));
    auto *timer = menu->findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(ReportEngine::isOpen());
    EXPECT_EQ(menu->subWindow()->mdiArea(), main->mdiArea());
}

TEST_F(MainMenuTest, VersionTextHasNoLeadingZeros)
{
    EXPECT_EQ(TaMainMenu::versionText(1, 4, 87), QStringLiteral("version 1.4.87"));
    EXPECT_EQ(TaMainMenu::versionText(2, 0, 0), QStringLiteral("version 2.0.0"));
}

TEST_F(MainMenuTest, ButtonsSitInTheirFramesWithTheirCaptions)
{
    TaMainMenu *menu = loginAnna();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(mainMenuCommands().size(), std::size(kExpected));
    int previousTop = -1;
    QString previousFrame;
    for (const ExpectedCommand &e : kExpected) {
        SCOPED_TRACE(e.control);
        auto *button = menu->findChild<QPushButton *>(QString::fromLatin1(e.control));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(e.caption));
        EXPECT_EQ(button->parentWidget()->objectName(), QString::fromLatin1(e.frame));
        if (QString::fromLatin1(e.frame) == previousFrame && previousFrame != QStringLiteral("TaMainMenu")) {
            EXPECT_GT(button->y(), previousTop); // top to bottom in the listed order
        }
        previousFrame = QString::fromLatin1(e.frame);
        previousTop = button->y();
        const MenuCommand *c = findMenuCommand(QString::fromLatin1(e.control));
        ASSERT_NE(c, nullptr);
        // A command whose window is not there yet is disabled.
        EXPECT_EQ(button->isEnabled(), !isPending(*c));
    }
    EXPECT_EQ(menu->findChild<QGroupBox *>(QStringLiteral("FrameCustomers"))->title(), QStringLiteral("CUSTO&MERS"));
    EXPECT_EQ(menu->findChild<QGroupBox *>(QStringLiteral("FrameSuppliers"))->title(), QStringLiteral("&SUPPLIERS"));
    EXPECT_EQ(menu->findChild<QGroupBox *>(QStringLiteral("FrameGeneralLedger"))->title(),
              QStringLiteral("GENERAL &LEDGER"));
    EXPECT_EQ(menu->findChild<QGroupBox *>(QStringLiteral("FrameStock"))->title(), QStringLiteral("S&TOCK"));
    EXPECT_EQ(menu->findChild<QPushButton *>(QStringLiteral("Exit"))->text(), QStringLiteral("E&xit"));
}

TEST_F(MainMenuTest, EachCommandChecksItsRight)
{
    UrlCatcher urls;
    const ExpectedBox denied{QStringLiteral("Access Denied"), vbOK,
                             QStringLiteral("You do not have access to this area!"), MsgIcon::Exclamation,
                             MsgButtons::OK};
    TaMainMenu *menu = loginAnna();
    ASSERT_NE(menu, nullptr);
    // The stock movement windows open only where a stock item exists.
    menu->database().execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code) VALUES (?, '000', "
                                            "'A1')"),
                             {programState().CurrentCompanyCode});
    for (const ExpectedCommand &e : kExpected) {
        SCOPED_TRACE(e.control);
        const MenuCommand *c = findMenuCommand(QString::fromLatin1(e.control));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->right, e.right);
        if (e.right != 0) {
            // Without the right: refused with the message, nothing opened.
            programState().UserRights = rightsStringWithout({e.right});
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(denied);
            EXPECT_EQ(runMenuCommand(*c, *menu), CommandResult::Refused);
            EXPECT_TRUE(msg.done());
        } else {
            // A command that asks for no right opens for a user who holds none.
            programState().UserRights.clear();
            ScriptedMsg msg(gtestMsgFailure());
            EXPECT_NE(runMenuCommand(*c, *menu), CommandResult::Refused);
            EXPECT_TRUE(msg.shown().isEmpty());
        }
        // With every right but the neighbours of its own: not refused, and no box
        // but the reports windows' word that the calendar (of 2024 here) does not
        // hold today, as they take today's period when they open.
        programState().UserRights = e.right > 1 ? rightsStringWithout({e.right - 1, e.right + 1}) : allRightsString();
        ScriptedMsg msg(gtestMsgFailure());
        const QString control = QString::fromLatin1(e.control);
        const bool reportsWindow = control == QLatin1String("DrsReports") || control == QLatin1String("CrsReports");
        if (reportsWindow) msg.expect(QStringLiteral("Tavora Not Configured Correctly"), vbOK);
        const CommandResult result = runMenuCommand(*c, *menu);
        EXPECT_NE(result, CommandResult::Refused);
        EXPECT_EQ(result, isPending(*c) ? CommandResult::Pending : CommandResult::Opened);
        EXPECT_TRUE(reportsWindow ? msg.done() : msg.shown().isEmpty());
    }
    // The stock movement windows ask before they close with nothing posted.
    ScriptedMsg msg(gtestMsgFailure());
    for (const char *name : {"Issues", "StockReceiptsForm"})
        if (QWidget *w = FormRegistry::global().find(QString::fromLatin1(name))) {
            msg.expect(QStringLiteral("Abort ") + w->windowTitle(), vbYes);
            formWindow(w)->close();
        }
    EXPECT_TRUE(msg.done());
}

TEST_F(MainMenuTest, HelpButtonF1AndHomePageOpenTheHelpWindow)
{
    UrlCatcher urls;
    installHelpHandler(); // as start-up does
    TaMainMenu *menu = loginAnna();
    ASSERT_NE(menu, nullptr);
    auto *f1 = TavDIMain::instance()->findChild<QShortcut *>();
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->key(), QKeySequence(Qt::Key_F1));
    // The Help button and the home page open the contents; F1 the section of
    // the window in use (here the main menu); a box's Help button its context's.
    const std::pair<std::function<void()>, QString> ways[] = {
            {[&] { menu->findChild<QPushButton *>(QStringLiteral("HelpButton"))->click(); },
             QStringLiteral("index.html")},
            {[&] { menu->TavHomePage_Click(); }, QStringLiteral("index.html")},
            {[&] {
                 TavDIMain::instance()->activateWindow();
                 QApplication::processEvents();
                 menu->findChild<QPushButton *>(QStringLiteral("HelpButton"))->setFocus();
                 emit f1->activated();
             },
             QStringLiteral("main-menu.html")},
            // A message box's Help button.
            {[&] { Msg::showHelp(StartupMessages::kHelpContext); }, QStringLiteral("starting.html")},
    };
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(i);
        ways[i].first();
        // The program's own window on a local page; nothing goes to a web browser.
        HelpWindow *help = HelpWindow::current();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->pageName(), ways[i].second);
        EXPECT_TRUE(IsFormLoaded(QStringLiteral("HelpWindow")));
        delete help;
    }
    Msg::setHelpHandler({});
    EXPECT_TRUE(urls.urls.isEmpty());
    EXPECT_EQ(menu->findChild<QLineEdit *>(QStringLiteral("TavHomePage"))->text(),
              QStringLiteral("Tavora Help - Home Page"));
    EXPECT_EQ(menu->findChild<QLineEdit *>(QStringLiteral("TavHomePage"))->toolTip(),
              QStringLiteral("Go to the Tavora home page."));
}

// The menu's place: the middle of the client area, 200 twips (13 pixels) above
// it, whatever size the window manager gives the maximised main window later;
// once the user has moved the menu, it stays where it was put.
TEST_F(MainMenuTest, MenuStaysCentredUntilTheUserMovesIt)
{
    TaMainMenu *menu = loginAnna();
    ASSERT_NE(menu, nullptr);
    TavDIMain *main = TavDIMain::instance();
    QWidget *window = menu->subWindow();
    ASSERT_NE(window, nullptr);
    QWidget *viewport = main->mdiArea()->viewport();
    const auto expectCentred = [&] {
        const QSize area = viewport->size();
        EXPECT_NEAR(window->x(), (area.width() - window->width()) / 2, 1);
        EXPECT_NEAR(window->y(), (area.height() - window->height()) / 2 - 13, 1);
    };
    QCoreApplication::processEvents();
    expectCentred();
    // The window manager's answer arrives after the menu was placed.
    for (const QSize size : {QSize(1900, 1040), QSize(1260, 990)}) {
        main->resize(size);
        QCoreApplication::processEvents();
        ASSERT_GT(viewport->width(), window->width());
        expectCentred();
    }
    // Moved by the user: kept.
    window->move(20, 30);
    main->resize(1500, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->pos(), QPoint(20, 30));
}

TEST_F(MainMenuTest, ExitAnsweredNoKeepsEverything)
{
    TaMainMenu *menu = loginAnna();
    ASSERT_NE(menu, nullptr);
    int exitCode = -1;
    ScopedExitFunction exit([&](int code) { exitCode = code; });
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(exitBox(vbNo));
    menu->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(exitCode, -1);
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("TaMainMenu")));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(db->isOpen());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sessions")), 1);
    EXPECT_TRUE(ReportEngine::isOpen());

    // Closing the main window asks the same question; No keeps it open.
    msg.expect(exitBox(vbNo));
    TavDIMain::instance()->close();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(TavDIMain::instance()->isVisible());
    EXPECT_EQ(exitCode, -1);
}

TEST_F(MainMenuTest, ExitAnsweredYesClosesDatabasesLogAndWindowsAndEnds)
{
    ErrorLog::open(tempPath(QStringLiteral("Tav.TXT")));
    TaMainMenu *menu = loginAnna();
    ASSERT_NE(menu, nullptr);
    // Another window open at the time: it is dropped without its own close steps.
    auto *other = FormRegistry::global().instance<MdiChild>(QStringLiteral("Other"), QStringLiteral("Other"));
    other->showForm();
    QPointer<QWidget> otherGuard(other);
    QPointer<TavDIMain> main(TavDIMain::instance());

    int exitCode = -1;
    ScopedExitFunction exit([&](int code) { exitCode = code; });
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(exitBox(vbYes));
    menu->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(db->isOpen());
    EXPECT_TRUE(MainWorkspace().databases().empty());
    EXPECT_FALSE(ErrorLog::isOpen());
    EXPECT_FALSE(ReportEngine::isOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(otherGuard.isNull());

    // The session row has gone from the file.
    auto check = Database::open(dbPath);
    EXPECT_EQ(check->scalar(QStringLiteral("SELECT COUNT(*) FROM Sessions")).toLongLong(), 0);
    check->close();
}

TEST_F(MainMenuTest, ScreenResolutionIsTheLargestSizeTheScreenReaches)
{
    // width, height, name ("" none: smaller than 640x480)
    const std::tuple<int, int, const char *> cases[] = {
            {640, 480, "640x480"},
            {639, 480, ""},
            {640, 479, ""},
            {800, 599, "640x480"},
            {800, 600, "800x600"},
            {1023, 768, "800x600"},
            {1024, 768, "1024x768"},
            {1366, 768, "1024x768"},
            {1280, 1023, "1024x768"},
            {1280, 1024, "1280x1024"},
            {1920, 1080, "1280x1024"},
            {3840, 2160, "1280x1024"},
            {1024, 1280, "1024x768"}, // a screen turned upright
    };
    for (const auto &[width, height, name] : cases) {
        const std::optional<QString> got = screenResolutionName(width, height);
        EXPECT_EQ(got.value_or(QString()), QString::fromLatin1(name)) << width << "x" << height;
    }

    // The warning's wording, numbers in twips with their leading blank.
    const MsgRequest box = MainMenuMessages::screenResolution(7185, 9585);
    EXPECT_EQ(box.title, QStringLiteral("Tavora"));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("Screen Height= 7185. Screen Width= 9585.")));
    // The test screen is larger than 640x480: no box.
    ScriptedMsg msg(gtestMsgFailure());
    EXPECT_TRUE(CheckScreenResolution().has_value());
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST_F(MainMenuTest, IsFormLoadedMatchesTheExactName)
{
    TaMainMenu *menu = loginAnna();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("TaMainMenu")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("tamainmenu")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("Invoice")));
    // The main window is loaded while it exists.
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("TavDIMain")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("tavdimain")));
    delete TavDIMain::instance();
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("TavDIMain")));
}

TEST_F(MainMenuTest, UnloadSetupFormsClosesTheFourSetupWindowsOnly)
{
    for (const char *name : {"AccSetup", "CompanyDetails", "TakeOnMenu", "SetUpMenu", "Invoice"})
        FormRegistry::global().instance<MdiChild>(QString::fromLatin1(name), QString::fromLatin1(name))->show();
    UnloadSetupForms();
    for (const char *name : {"AccSetup", "CompanyDetails", "TakeOnMenu", "SetUpMenu"})
        EXPECT_FALSE(IsFormLoaded(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("Invoice")));
    UnloadSetupForms(); // nothing open: nothing happens
    FormRegistry::global().close(QStringLiteral("Invoice"));
}

// Issues and Receipts, once their windows are supplied: the right first, then
// "No Inventory Items" while the company has no stock item (another company's
// items do not count), and the window only when there is one.
TEST_F(MainMenuTest, IssuesAndReceiptsNeedAStockItemOfTheCompany)
{
    TaMainMenu *menu = loginAnna();
    ASSERT_NE(menu, nullptr);
    static int opened = 0;
    const ExpectedBox noItems{QStringLiteral("No Inventory Items"), vbOK,
                              QStringLiteral("First create Inventory / Stock items!"), MsgIcon::Exclamation,
                              MsgButtons::OK};
    db->execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code) VALUES ('01', '000', 'A1')"));
    for (const char *control : {"StockIssues", "StockReceipts"}) {
        SCOPED_TRACE(control);
        const MenuCommand *c = findMenuCommand(QString::fromLatin1(control));
        ASSERT_NE(c, nullptr);
        MenuCommand supplied = *c;
        supplied.open = [](TaMainMenu &) { ++opened; };
        opened = 0;

        programState().UserRights = rightsStringWithout({c->right});
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(QStringLiteral("Access Denied"), vbOK);
            EXPECT_EQ(runMenuCommand(supplied, *menu), CommandResult::Refused);
            EXPECT_TRUE(msg.done());
        }
        programState().UserRights = allRightsString();
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(noItems);
            EXPECT_EQ(runMenuCommand(supplied, *menu), CommandResult::Stopped);
            EXPECT_TRUE(msg.done());
        }
        EXPECT_EQ(opened, 0);
    }
    EXPECT_FALSE(stockItemsExist(*db, QStringLiteral("00")));
    db->execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code) VALUES ('00', '001', 'B1')"));
    EXPECT_TRUE(stockItemsExist(*db, QStringLiteral("00")));
    MenuCommand issues = *findMenuCommand(u"StockIssues");
    issues.open = [](TaMainMenu &) { ++opened; };
    ScriptedMsg none(gtestMsgFailure());
    EXPECT_EQ(runMenuCommand(issues, *menu), CommandResult::Opened);
    EXPECT_EQ(opened, 1);
}

TEST_F(MainMenuTest, NonStockReturnsClearsOnlyTheUsersPendingBatch)
{
    auto add = [&](const char *company, const char *user, const char *batch) {
        db->execute(QStringLiteral("INSERT INTO [CrsTrans Tmp] (CompanyCode, [User], BatchNo) VALUES (?, ?, ?)"),
                    {Variant(company), Variant(user), Variant(batch)});
    };
    add("00", "ANNA", "CrsNonStock");
    add("00", "ANNA", "CrsNonStock");
    add("00", "ANNA", "SuppCredit");
    add("00", "BOB", "CrsNonStock");
    add("01", "ANNA", "CrsNonStock");
    EXPECT_EQ(clearNonStockReturnRows(*db, QStringLiteral("00"), QStringLiteral("ANNA")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CrsTrans Tmp]")), 3);
    EXPECT_EQ(count(QStringLiteral(
                      "SELECT COUNT(*) FROM [CrsTrans Tmp] WHERE [User] = 'ANNA' AND BatchNo = 'CrsNonStock'")),
              1);
}

TEST_F(MainMenuTest, PendingListNamesEveryMissingOpenerWithTheFolderThatSuppliesIt)
{
    // The area folders of app/ (app/CMakeLists.txt); the shell supplies nothing pending.
    const QStringList areas = {u"picklists"_s,    u"masters"_s,          u"accounts"_s,       u"stock"_s,
                               u"invoicing"_s,    u"customer_posting"_s, u"printing"_s,       u"cashbook"_s,
                               u"ledger"_s,       u"supplier_posting"_s, u"purchasing"_s,     u"sales_orders"_s,
                               u"professional"_s, u"period_end"_s,       u"ledger_reports"_s, u"jobs"_s,
                               u"serials"_s,      u"manufacturing"_s,    u"setup"_s,          u"diary"_s};
    const std::vector<PendingStep> steps = pendingSteps();
    for (const MenuCommand &c : mainMenuCommands()) {
        if (!isPending(c)) continue;
        const auto it = std::find_if(steps.begin(), steps.end(), [&](const PendingStep &s) {
            return s.usedBy.endsWith(c.control.toString()) && s.folder == c.folder;
        });
        EXPECT_NE(it, steps.end()) << c.control.toString().toStdString();
        EXPECT_TRUE(areas.contains(c.folder.toString())) << c.control.toString().toStdString();
    }
    for (const PendingStep &s : steps) EXPECT_TRUE(areas.contains(s.folder)) << s.name.toStdString();
    // What is there is not listed as pending.
    for (const PendingStep &s : steps) EXPECT_FALSE(s.usedBy.endsWith(QStringLiteral("HelpButton")));
    // The master-file openers come from masters, the stock windows from stock.
    EXPECT_EQ(findMenuCommand(u"CrsMaster")->folder, u"masters");
    EXPECT_EQ(findMenuCommand(u"StockIssues")->folder, u"stock");
}

} // namespace

#include "test_main_menu.moc"
