// The layout checks the real-screen walks apply to every window they open,
// proven on small windows built here: each kind of fault is found and names
// the window and the control, a window that is laid out well passes, and a
// named exception is left alone.

#include "layout_check.h"
#include "tav_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using LayoutChecks = TavTest;

namespace {

// A window of fixed size with controls placed by hand, as the program's forms place them.
std::unique_ptr<QWidget> handPlacedWindow()
{
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QStringLiteral("Form1"));
    w->setWindowTitle(QStringLiteral("Hand Placed"));
    w->resize(300, 200);
    auto *label = new QLabel(QStringLiteral("Code"), w.get());
    label->setObjectName(QStringLiteral("lblCode"));
    label->setGeometry(10, 10, 50, 20);
    auto *button = new QPushButton(QStringLiteral("&Exit"), w.get());
    button->setObjectName(QStringLiteral("cmdExit"));
    button->setGeometry(10, 40, 100, 30);
    auto *frame = new QGroupBox(QStringLiteral("Options"), w.get());
    frame->setObjectName(QStringLiteral("fraOptions"));
    frame->setGeometry(10, 80, 200, 100);
    auto *net = new QLineEdit(QStringLiteral("60.00"), w.get());
    net->setObjectName(QStringLiteral("Net"));
    net->setAlignment(Qt::AlignRight);
    net->setGeometry(120, 10, 80, 22);
    auto *date = new QDateEdit(QDate(2026, 12, 28), w.get());
    date->setObjectName(QStringLiteral("FromDate"));
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setCalendarPopup(true);
    date->setGeometry(120, 40, 170, 24);
    auto *grid = new QTableView(w.get());
    grid->setObjectName(QStringLiteral("grdLines"));
    auto *model = new QStandardItemModel(1, 2, grid);
    model->setItem(0, 0, new QStandardItem(QStringLiteral("28/12/2026")));
    model->setItem(0, 1, new QStandardItem(QStringLiteral("Steel")));
    model->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Name")});
    grid->setModel(model);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->setColumnWidth(0, 90);
    grid->setColumnWidth(1, 60);
    grid->setGeometry(215, 80, 80, 110);
    auto *unit = new QLineEdit(QStringLiteral("each"), frame);
    unit->setObjectName(QStringLiteral("Unit"));
    unit->setGeometry(10, 60, 60, 22);
    auto *check = new QCheckBox(QStringLiteral("Inactive"), frame);
    check->setObjectName(QStringLiteral("chkInactive"));
    check->setGeometry(10, 30, 150, 20);
    return w;
}

QString joined(const QStringList &faults) { return faults.join(u'\n'); }

} // namespace

TEST_F(LayoutChecks, EachKindOfFaultNamesTheWindowAndTheControl)
{
    struct Case {
        const char *what;
        std::function<void(QWidget *)> spoil; // nullptr: the window as built
        const char *control;                  // the control the fault names; nullptr: no fault
        const char *fault;
    };
    const Case cases[] = {
            {"a window laid out well", nullptr, nullptr, ""},
            {"a label narrower than its text",
             [](QWidget *w) { w->findChild<QLabel *>(QStringLiteral("lblCode"))->setText(QStringLiteral("Company Code")); },
             "Form1.lblCode", "the label's text \"Company Code\" needs"},
            {"a label lower than its text",
             [](QWidget *w) { w->findChild<QLabel *>(QStringLiteral("lblCode"))->resize(100, 6); }, "Form1.lblCode",
             "px of height"},
            {"a button narrower than its caption",
             [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdExit"))->resize(20, 30); },
             "Form1.cmdExit", "the button's text \"Exit\" needs"},
            {"a check box whose caption is cut",
             [](QWidget *w) { w->findChild<QCheckBox *>(QStringLiteral("chkInactive"))->resize(30, 20); },
             "Form1.fraOptions.chkInactive", "the check box's text \"Inactive\" needs"},
            {"a frame whose title is cut",
             [](QWidget *w) {
                 w->findChild<QGroupBox *>(QStringLiteral("fraOptions"))->setTitle(QStringLiteral("A very long frame title indeed"));
                 w->findChild<QGroupBox *>(QStringLiteral("fraOptions"))->resize(60, 100);
                 w->findChild<QCheckBox *>(QStringLiteral("chkInactive"))->hide();
             },
             "Form1.fraOptions", "the frame's title \"A very long frame title indeed\" needs"},
            {"a control outside its window",
             [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdExit"))->move(250, 40); }, "Form1.cmdExit",
             "lies outside its window"},
            {"a control outside its frame",
             [](QWidget *w) { w->findChild<QCheckBox *>(QStringLiteral("chkInactive"))->move(10, 90); },
             "Form1.fraOptions.chkInactive", "lies outside its frame Form1.fraOptions"},
            {"an amount wider than its text box (its start cut off)",
             [](QWidget *w) { w->findChild<QLineEdit *>(QStringLiteral("Net"))->setText(QStringLiteral("-1 234 567 060.00")); },
             "Form1.Net", "the text box's text \"-1 234 567 060.00\" needs"},
            {"a long name in a text box (scrolled as names are: no fault)",
             [](QWidget *w) { w->findChild<QLineEdit *>(QStringLiteral("Net"))->setText(QStringLiteral("Alpha Stores and Steel Suppliers")); },
             nullptr, ""},
            {"a date box narrower than its date",
             [](QWidget *w) { w->findChild<QDateEdit *>(QStringLiteral("FromDate"))->resize(60, 24); }, "Form1.FromDate",
             "the date box's text \"28/12/2026\" needs"},
            {"a grid's date column narrower than its dates (the grid scrolls sideways)",
             [](QWidget *w) { w->findChild<QTableView *>(QStringLiteral("grdLines"))->setColumnWidth(0, 30); },
             "Form1.grdLines", "the cell at row 0, column 0 shows \"28/12/2026\""},
            {"a grid's name cut short (shown as names are: no fault)",
             [](QWidget *w) {
                 auto *grid = w->findChild<QTableView *>(QStringLiteral("grdLines"));
                 static_cast<QStandardItemModel *>(grid->model())->item(0, 1)->setText(QStringLiteral("Steel and Iron Supplies"));
                 grid->setColumnHidden(0, true);
             },
             nullptr, ""},
            {"a grid's heading wider than its column (the grid scrolls sideways)",
             [](QWidget *w) {
                 auto *grid = w->findChild<QTableView *>(QStringLiteral("grdLines"));
                 grid->model()->setHeaderData(0, Qt::Horizontal, QStringLiteral("Date Of The Last Payment"));
             },
             "Form1.grdLines", "the heading of column 0 \"Date Of The Last Payment\" needs"},
            {"a grid's heading that fits plain but not bold (as the header draws a selected column's)",
             [](QWidget *w) {
                 auto *grid = w->findChild<QTableView *>(QStringLiteral("grdLines"));
                 const QString heading = QStringLiteral("Order Number");
                 grid->model()->setHeaderData(0, Qt::Horizontal, heading);
                 QHeaderView *header = grid->horizontalHeader();
                 const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
                 QFont bold = header->font();
                 bold.setBold(true);
                 const int plain = header->fontMetrics().horizontalAdvance(heading) + 2 * margin;
                 ASSERT_LT(plain, QFontMetrics(bold).horizontalAdvance(heading) + margin);
                 grid->setColumnWidth(0, plain);
             },
             "Form1.grdLines", "the heading of column 0 \"Order Number\" needs"},
            {"a grid's unit cut short (the grid scrolls sideways)",
             [](QWidget *w) {
                 auto *grid = w->findChild<QTableView *>(QStringLiteral("grdLines"));
                 static_cast<QStandardItemModel *>(grid->model())->item(0, 0)->setText(QStringLiteral("each"));
                 grid->setColumnWidth(0, 16);
             },
             "Form1.grdLines", "the cell at row 0, column 0 shows \"each\""},
            {"a unit wider than its text box (\"ach\" shown of \"each\")",
             [](QWidget *w) { w->findChild<QLineEdit *>(QStringLiteral("Unit"))->resize(24, 22); },
             "Form1.fraOptions.Unit", "the text box's text \"each\" needs"},
            {"two buttons over each other",
             [](QWidget *w) {
                 auto *create = new QPushButton(QStringLiteral("Create"), w);
                 create->setObjectName(QStringLiteral("cmdCreate"));
                 create->setGeometry(100, 40, 15, 30);
             },
             "Form1.cmdExit", "and the control Form1.cmdCreate (15x30 at 100,40) overlap (10x30 at 100,40)"},
            {"a button over a text box",
             [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdExit"))->setGeometry(70, 10, 53, 22); },
             "Form1.cmdExit", "and the control Form1.Net (80x22 at 120,10) overlap (3x22 at 120,10)"},
            {"a button two pixels into a text box, as designed sizes round (no fault)",
             [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdExit"))->setGeometry(70, 10, 52, 22); },
             nullptr, ""},
            {"a label's text under a button",
             [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdExit"))->move(10, 10); }, "Form1.lblCode",
             "lies over the control Form1.cmdExit"},
            {"a button in the empty part of a label wider than its text (no fault)",
             [](QWidget *w) {
                 auto *label = w->findChild<QLabel *>(QStringLiteral("lblCode"));
                 auto *exit = w->findChild<QPushButton *>(QStringLiteral("cmdExit"));
                 label->resize(label->fontMetrics().horizontalAdvance(label->text()) + exit->width() + 20, label->height());
                 exit->move(label->x() + label->width() - exit->width(), label->y());
                 w->findChild<QLineEdit *>(QStringLiteral("Net"))->hide();
             },
             nullptr, ""},
            {"a window smaller than its controls (a 45x20 frame)", [](QWidget *w) { w->resize(45, 20); }, "Form1.cmdExit",
             "lies outside its window"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> w = handPlacedWindow();
        if (c.spoil) c.spoil(w.get());
        w->show();
        QApplication::processEvents();
        const QStringList faults = scenario::LayoutCheck().faults(w.get());
        if (!c.control) {
            EXPECT_TRUE(faults.isEmpty()) << joined(faults).toStdString();
            continue;
        }
        ASSERT_FALSE(faults.isEmpty());
        bool named = false;
        for (const QString &f : faults)
            if (f.startsWith(QStringLiteral("the window \"Hand Placed\" (Form1)")) && f.contains(QString::fromUtf8(c.control)) &&
                f.contains(QString::fromUtf8(c.fault)))
                named = true;
        EXPECT_TRUE(named) << joined(faults).toStdString();
    }
}

TEST_F(LayoutChecks, ANamedExceptionIsLeftAloneAndOneThatHidNothingIsNamed)
{
    std::unique_ptr<QWidget> w = handPlacedWindow();
    w->findChild<QLabel *>(QStringLiteral("lblCode"))->setText(QStringLiteral("Company Code"));
    w->show();
    QApplication::processEvents();
    scenario::LayoutCheck check;
    check.except(QStringLiteral("Form1.lblCode"), QStringLiteral("line 3: layout except Form1.lblCode"));
    // A control that passes anyway: its exception hides nothing.
    check.except(QStringLiteral("Form1.cmdExit"), QStringLiteral("line 4: layout except Form1.cmdExit"));
    EXPECT_TRUE(check.faults(w.get()).isEmpty()) << joined(check.faults(w.get())).toStdString();
    EXPECT_EQ(check.unusedExceptions(), QStringList{QStringLiteral("line 4: layout except Form1.cmdExit")});
    // Once it has hidden a fault, an exception counts as used even when the
    // fault is mended afterwards.
    w->findChild<QLabel *>(QStringLiteral("lblCode"))->setText(QStringLiteral("Code"));
    EXPECT_TRUE(check.faults(w.get()).isEmpty());
    EXPECT_EQ(check.unusedExceptions(), QStringList{QStringLiteral("line 4: layout except Form1.cmdExit")});

    w->findChild<QLabel *>(QStringLiteral("lblCode"))->setText(QStringLiteral("Company Code"));
    scenario::LayoutCheck byCaption;
    byCaption.except(QStringLiteral("Hand Placed"));
    EXPECT_TRUE(byCaption.faults(w.get()).isEmpty());
    EXPECT_TRUE(byCaption.unusedExceptions().isEmpty());
}

TEST_F(LayoutChecks, AWindowLaidOutByALayoutIsAtLeastItsMinimumSize)
{
    QWidget w;
    w.setObjectName(QStringLiteral("StockTake"));
    w.setWindowTitle(QStringLiteral("Stock Take"));
    auto *layout = new QVBoxLayout(&w);
    for (int i = 0; i < 4; ++i) layout->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i), &w));
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(scenario::LayoutCheck().faults(&w).isEmpty()) << joined(scenario::LayoutCheck().faults(&w)).toStdString();
    // A window held smaller than its layout needs, as a frame fixed at 45x20.
    w.setMinimumSize(0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    w.setFixedSize(45, 20);
    QApplication::processEvents();
    const QStringList faults = scenario::LayoutCheck().faults(&w);
    EXPECT_TRUE(joined(faults).contains(QStringLiteral("the window \"Stock Take\" (StockTake) is 45x20, smaller than its contents")))
            << joined(faults).toStdString();
}

TEST_F(LayoutChecks, AnMdiWindowLiesInsideTheAreaAndLeavesNoEmptyFrame)
{
    QWidget main;
    main.resize(800, 600);
    auto *layout = new QVBoxLayout(&main);
    auto *area = new QMdiArea(&main);
    layout->addWidget(area);
    main.show();
    QApplication::processEvents();

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("frmList"));
    form->setWindowTitle(QStringLiteral("Areas"));
    form->resize(200, 150);
    QMdiSubWindow *sub = area->addSubWindow(form);
    sub->show();
    sub->move(10, 10);
    QApplication::processEvents();
    EXPECT_TRUE(scenario::LayoutCheck().faults(sub).isEmpty()) << joined(scenario::LayoutCheck().faults(sub)).toStdString();
    EXPECT_TRUE(scenario::LayoutCheck::emptyFrames().isEmpty());

    // Off the right edge of the area.
    sub->move(area->viewport()->width() - 50, 10);
    QApplication::processEvents();
    EXPECT_TRUE(joined(scenario::LayoutCheck().faults(sub)).contains(QStringLiteral("the window \"Areas\"")));
    EXPECT_TRUE(joined(scenario::LayoutCheck().faults(sub)).contains(QStringLiteral("is not wholly inside the main window")));

    // Minimised (a pick list put away): its icon bar is no frame left behind.
    sub->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(form->isHidden());
    EXPECT_TRUE(scenario::LayoutCheck::emptyFrames().isEmpty()) << joined(scenario::LayoutCheck::emptyFrames()).toStdString();
    sub->showNormal();
    QApplication::processEvents();

    // The form hidden (an Exit that hides the form only), then gone, with its frame still shown.
    form->hide();
    EXPECT_EQ(joined(scenario::LayoutCheck::emptyFrames()).toStdString(),
              "the frame \"Areas\" is left on screen with its form frmList hidden");
    sub->setWidget(nullptr);
    delete form;
    EXPECT_EQ(joined(scenario::LayoutCheck::emptyFrames()).toStdString(),
              "an empty frame is left on screen (its form is gone)");
    delete sub;
    EXPECT_TRUE(scenario::LayoutCheck::emptyFrames().isEmpty());
}

TEST_F(LayoutChecks, AWindowTheProgramOpenedCoversNoButtonOfTheMainMenuWhereThereIsRoom)
{
    QWidget main;
    main.resize(900, 600);
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QMdiArea(&main);
    layout->addWidget(area);
    main.show();
    QApplication::processEvents();

    auto *menuForm = new QWidget;
    menuForm->setObjectName(QStringLiteral("TaMainMenu"));
    menuForm->setWindowTitle(QStringLiteral("Main Menu"));
    menuForm->resize(400, 300);
    auto *master = new QPushButton(QStringLiteral("Master File"), menuForm);
    master->setObjectName(QStringLiteral("DrsMaster"));
    master->setGeometry(20, 20, 120, 30);
    QMdiSubWindow *menu = area->addSubWindow(menuForm);
    menu->show();
    menu->setGeometry(350, 100, 400, 300);

    auto *diaryForm = new QWidget;
    diaryForm->setObjectName(QStringLiteral("CalendarApptView"));
    diaryForm->setWindowTitle(QStringLiteral("Appointments"));
    diaryForm->resize(300, 200);
    QMdiSubWindow *diary = area->addSubWindow(diaryForm);
    diary->show();
    diary->resize(300, 200);
    QApplication::processEvents();
    const QPoint overButton = master->mapTo(area->viewport(), QPoint(0, 0)) - QPoint(10, 10);

    const struct {
        const char *what;
        bool openedByItself;
        QPoint at;
        bool menuOnTop;
        QSize mainSize;
        bool fault;
    } cases[] = {
        {"opened by the program, over the menu's button", true, overButton, false, QSize(900, 600), true},
        {"opened by the program, clear of the menu", true, QPoint(0, 0), false, QSize(900, 600), false},
        {"opened by the program, over the part of the menu without buttons", true, QPoint(500, 300), false, QSize(900, 600), false},
        {"opened by the clerk, over the menu's button", false, overButton, false, QSize(900, 600), false},
        {"opened by the program, beneath the menu", true, overButton, true, QSize(900, 600), false},
        {"opened by the program, no room for both", true, overButton, false, QSize(500, 400), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        main.resize(c.mainSize);
        QApplication::processEvents();
        scenario::LayoutCheck check;
        if (c.openedByItself) check.setOpenedByItself(diary);
        diary->move(c.at);
        (c.menuOnTop ? menu : diary)->raise();
        QApplication::processEvents();
        const QString faults = joined(check.faults(diary));
        EXPECT_EQ(faults.contains(QStringLiteral("covers the main menu's button TaMainMenu.DrsMaster")), c.fault)
                << faults.toStdString();
    }
}

TEST_F(LayoutChecks, AListPlacedBesideTheWindowThatOpenedItCoversNoneOfItsBoxesWhereThereIsRoom)
{
    QWidget main;
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QMdiArea(&main);
    layout->addWidget(area);
    main.resize(900, 600);
    main.show();
    QApplication::processEvents();

    auto *masterForm = new QWidget;
    masterForm->setObjectName(QStringLiteral("LedgerMasterFile"));
    masterForm->setWindowTitle(QStringLiteral("Master File"));
    auto *name = new QLineEdit(masterForm);
    name->setObjectName(QStringLiteral("NameSelect"));
    name->setGeometry(250, 20, 120, 22);
    auto *balances = new QTableView(masterForm);
    balances->setObjectName(QStringLiteral("Balances"));
    balances->setGeometry(0, 50, 400, 170);
    QMdiSubWindow *master = area->addSubWindow(masterForm);
    master->show();
    master->setGeometry(0, 0, 400, 250);

    auto *listForm = new QWidget;
    listForm->setObjectName(QStringLiteral("CustPickList"));
    listForm->setWindowTitle(QStringLiteral("General Ledger"));
    listForm->setProperty("tavPlacedBeside", QVariant::fromValue(static_cast<QObject *>(masterForm)));
    QMdiSubWindow *list = area->addSubWindow(listForm);
    list->show();
    list->resize(300, 250);
    QApplication::processEvents();

    const struct {
        const char *what;
        QPoint at;
        QSize mainSize;
        bool fault;
    } cases[] = {
            {"over the name box, room beside", QPoint(200, 0), QSize(900, 600), true},
            {"beside the master file", QPoint(400, 0), QSize(900, 600), false},
            {"below the master file, over none of its boxes", QPoint(0, 250), QSize(900, 600), false},
            {"over the name box, no place covering none", QPoint(120, 0), QSize(420, 300), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        main.resize(c.mainSize);
        QApplication::processEvents();
        list->move(c.at);
        list->raise();
        QApplication::processEvents();
        const QString faults = joined(scenario::LayoutCheck().faults(list));
        EXPECT_EQ(faults.contains(QStringLiteral("it covers the control LedgerMasterFile.NameSelect")), c.fault)
                << faults.toStdString();
    }
    // Without the mark of being placed beside it (a window the clerk opened over it): no fault.
    listForm->setProperty("tavPlacedBeside", QVariant());
    main.resize(900, 600);
    list->move(200, 0);
    QApplication::processEvents();
    EXPECT_FALSE(joined(scenario::LayoutCheck().faults(list)).contains(QStringLiteral("it covers")));
}

TEST_F(LayoutChecks, TheIconBarOfAMinimisedWindowLiesOverNoControlOfAWindowBeneathIt)
{
    QWidget main;
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QMdiArea(&main);
    layout->addWidget(area);
    main.resize(800, 600);
    main.show();
    QApplication::processEvents();

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("AccProcedures"));
    form->setWindowTitle(QStringLiteral("Routine Procedures"));
    auto *grid = new QTableView(form);
    grid->setObjectName(QStringLiteral("Grid1"));
    QMdiSubWindow *sub = area->addSubWindow(form);
    sub->show();
    // The list put away after the window opened: its icon bar lies above it.
    auto *listForm = new QWidget;
    listForm->setWindowTitle(QStringLiteral("Customers"));
    QMdiSubWindow *list = area->addSubWindow(listForm);
    list->show();
    list->showMinimized();
    QApplication::processEvents();
    const QRect icon = list->geometry();

    const struct {
        const char *what;
        QRect window, gridInForm;
        bool fault;
    } cases[] = {
            {"the window above the icon bar", QRect(0, 0, 400, icon.top()), QRect(0, 0, 300, 100), false},
            {"the icon bar over the window's empty foot", QRect(0, 0, 400, icon.bottom()), QRect(0, 0, 300, 100), false},
            {"the icon bar over the grid's last row", QRect(0, 0, 400, icon.bottom()), QRect(0, 0, 300, icon.bottom() - 40), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sub->setGeometry(c.window);
        grid->setGeometry(c.gridInForm);
        QApplication::processEvents();
        const QString faults = joined(scenario::LayoutCheck().faults(sub));
        EXPECT_EQ(faults.contains(QStringLiteral("the icon bar of the minimised window \"Customers\"")), c.fault)
                << faults.toStdString();
        EXPECT_EQ(faults.contains(QStringLiteral("its control AccProcedures.Grid1")), c.fault) << faults.toStdString();
    }
}
