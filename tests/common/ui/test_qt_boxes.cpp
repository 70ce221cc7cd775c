// The real boxes, driven offscreen: a timer finds the modal box and presses a button.

#include "tav_test.h"

#include "errors/error_log.h"
#include "errors/handle_error.h"
#include "ui/ControlEvents.h"
#include "ui/MdiChild.h"
#include "ui/msg.h"

#include "ui/qt_message_sink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

class QtBoxesTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        m_before = setMessageSink(&sink);
    }
    void TearDown() override
    {
        setMessageSink(m_before);
        Msg::setHelpHandler({});
        TavTest::TearDown();
    }
    // Runs action on the modal box once it is up.
    void whenBoxShows(std::function<void(QWidget *)> action)
    {
        auto timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                action(w);
            }
        });
        timer->start();
    }
    // A main window with its MDI area, shown and asked to be active.
    static QMdiArea *showMainWindow(QMainWindow &main)
    {
        auto *area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(900, 700);
        main.show();
        main.activateWindow();
        return area;
    }
    // Lets the window system's events (the activation given back) arrive.
    static void settle()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static QAbstractButton *buttonNamed(QWidget *box, const QString &text)
    {
        for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
            if (b->text().remove(QLatin1Char('&')) == text) return b;
        return nullptr;
    }

    QtMessageSink sink;

private:
    MessageSink *m_before = nullptr;
};

} // namespace

TEST_F(QtBoxesTest, BoxCarriesTitleTextIconButtonsAndReturnsThePressedButton)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    whenBoxShows([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttonCount = int(box->buttons().size());
        buttonNamed(box, QStringLiteral("No"))->click();
    });
    EXPECT_EQ(Msg::show(QStringLiteral("Record Locked"), QStringLiteral("a\nb"), MsgIcon::Question, MsgButtons::YesNo),
              vbNo);
    EXPECT_EQ(title, QStringLiteral("Record Locked"));
    EXPECT_EQ(text, QStringLiteral("a\nb"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttonCount, 2);
}

// A box that names no title of its own shows the program's title.
TEST_F(QtBoxesTest, ABoxWithNoTitleOfItsOwnShowsTheProgramsTitle)
{
    const QString before = QtMessageSink::programTitle();
    QtMessageSink::setProgramTitle(QStringLiteral("Tavora"));
    QString title;
    whenBoxShows([&](QWidget *w) {
        title = w->windowTitle();
        buttonNamed(w, QStringLiteral("OK"))->click();
    });
    Msg::show(QString(), QStringLiteral("Record is locked"), MsgIcon::None, MsgButtons::OK);
    QtMessageSink::setProgramTitle(before);
    EXPECT_EQ(title, QStringLiteral("Tavora"));
}

TEST_F(QtBoxesTest, HelpButtonOpensTheTopicAndLeavesTheBoxOpen)
{
    int helpAsked = 0;
    Msg::setHelpHandler([&](int context) { helpAsked = context; });
    bool stillOpen = false;
    whenBoxShows([&](QWidget *box) {
        buttonNamed(box, QStringLiteral("Help"))->click();
        stillOpen = box->isVisible();
        buttonNamed(box, QStringLiteral("Cancel"))->click();
    });
    EXPECT_EQ(Msg::show(QStringLiteral("T"), QStringLiteral("x"), MsgIcon::None, MsgButtons::OKCancel, 30), vbCancel);
    EXPECT_EQ(helpAsked, 30);
    EXPECT_TRUE(stillOpen);
}

// Enter presses the default button: the first one, or the one the box names.
TEST_F(QtBoxesTest, EnterPressesTheFirstButtonOrTheNamedDefault)
{
    const struct {
        MsgButtons buttons;
        int defaultAnswer;
        int expected;
    } cases[] = {{MsgButtons::YesNo, 0, vbYes}, {MsgButtons::YesNo, vbNo, vbNo}, {MsgButtons::OKCancel, vbNo, vbOK}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.defaultAnswer);
        // Enter as the clerk presses it: a key to the control with the box's focus.
        whenBoxShows([](QWidget *w) {
            QWidget *focus = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(focus, Qt::Key_Return);
        });
        MsgRequest request{QStringLiteral("T"), QStringLiteral("x"), MsgIcon::Question, c.buttons, 0, c.defaultAnswer};
        EXPECT_EQ(Msg::show(request), c.expected);
    }
}

TEST_F(QtBoxesTest, EscapeGivesTheSafeAnswer)
{
    whenBoxShows([](QWidget *box) { static_cast<QDialog *>(box)->reject(); });
    EXPECT_EQ(Msg::show(QStringLiteral("T"), QStringLiteral("x"), MsgIcon::Question, MsgButtons::YesNo), vbNo);
}

TEST_F(QtBoxesTest, InputBoxReturnsTextEmptyOrNothing)
{
    whenBoxShows([](QWidget *w) {
        auto *d = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Rename"));
        EXPECT_EQ(d->textValue(), QStringLiteral("OLD"));
        d->setTextValue(QStringLiteral("NEW"));
        d->accept();
    });
    EXPECT_EQ(Msg::input(QStringLiteral("Rename"), QStringLiteral("Code"), QStringLiteral("OLD")),
              QStringLiteral("NEW"));

    whenBoxShows([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    EXPECT_EQ(Msg::input(QStringLiteral("Rename"), QStringLiteral("Code")), QString());

    whenBoxShows([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(Msg::input(QStringLiteral("Rename"), QStringLiteral("Code"), QStringLiteral("OLD")), std::nullopt);
}

TEST_F(QtBoxesTest, AnInputBoxWithAMostTakesNoMoreCharactersAsTheyAreTyped)
{
    whenBoxShows([](QWidget *w) {
        auto *box = w->findChild<QLineEdit *>();
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("ABCDEFG"));
        EXPECT_EQ(box->text(), QStringLiteral("ABCDE"));
        static_cast<QDialog *>(w)->accept();
    });
    EXPECT_EQ(Msg::input(QStringLiteral("Change Name"), QStringLiteral("New Name : "), QStringLiteral("OLD"), 0, 5),
              QStringLiteral("ABCDE"));

    // Without a most, the box takes what is typed.
    whenBoxShows([](QWidget *w) {
        auto *box = w->findChild<QLineEdit *>();
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box, QStringLiteral("ABCDEFG"));
        static_cast<QDialog *>(w)->accept();
    });
    EXPECT_EQ(Msg::input(QStringLiteral("Change Name"), QStringLiteral("New Name : ")), QStringLiteral("ABCDEFG"));
}

// The window manager writes a box's title in bold beside its icon and three
// buttons: a box as narrow as its short text would show "Aborting In... Now Please".
TEST_F(QtBoxesTest, ABoxIsWideEnoughForItsTitleBesideTheWindowManagersButtons)
{
    const QString title = QStringLiteral("Aborting Invoice Update Of The Run");
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const int need = QFontMetrics(bold).horizontalAdvance(title) + 100;

    int messageWidth = 0;
    whenBoxShows([&](QWidget *w) {
        messageWidth = w->width();
        static_cast<QDialog *>(w)->done(0);
    });
    Msg::show(title, QStringLiteral("x"), MsgIcon::Information);
    EXPECT_GE(messageWidth, need);

    int inputWidth = 0;
    whenBoxShows([&](QWidget *w) {
        inputWidth = w->width();
        static_cast<QDialog *>(w)->reject();
    });
    Msg::input(title, QStringLiteral("Number"));
    EXPECT_GE(inputWidth, need);
}

TEST_F(QtBoxesTest, TheErrorHandlerShowsItsBoxThroughTheService)
{
    ErrorLog::open(tempPath(QStringLiteral("Tav.TXT")));
    QString title;
    whenBoxShows([&](QWidget *box) {
        title = box->windowTitle();
        buttonNamed(box, QStringLiteral("Yes"))->click();
    });
    EXPECT_EQ(HandleError(3186, QStringLiteral("Invoice Update")), ErrorCode::Retry);
    EXPECT_EQ(title, QStringLiteral("Record Locked"));
    ErrorLog::close();
}

// The window that asked keeps the activation when its box closes: neither the
// window kept beneath the others (the main menu) nor the last one opened comes
// in front of it. Run at a real X server with a window manager too
// (tests_ui_boxes_at_screen), where the main window's activation comes back
// from the window manager after the box has gone.
TEST_F(QtBoxesTest, TheWindowThatAskedKeepsTheActivation)
{
    QMainWindow main;
    QMdiArea *area = showMainWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto addForm = [&](const QString &name, bool beneath) {
        auto *form = new QWidget;
        form->setObjectName(name);
        form->setWindowTitle(name);
        auto *box = new QLineEdit(form);
        box->setObjectName(name + QStringLiteral("Box"));
        form->resize(300, 200);
        if (beneath) setActivatedLast(form);
        QMdiSubWindow *sub = area->addSubWindow(form);
        sub->show();
        return sub;
    };
    QMdiSubWindow *menu = addForm(QStringLiteral("Menu"), true);
    QMdiSubWindow *asker = addForm(QStringLiteral("Asker"), false);
    QMdiSubWindow *later = addForm(QStringLiteral("Later"), false);
    sink.setParentWindow(&main);
    for (QMdiSubWindow *start : {menu, later}) {
        area->setActiveSubWindow(start);
        settle();
        area->setActiveSubWindow(asker);
        asker->widget()->findChild<QLineEdit *>()->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_EQ(area->activeSubWindow(), asker);
        ASSERT_EQ(QApplication::focusWidget(), asker->widget()->findChild<QLineEdit *>());
        whenBoxShows([&](QWidget *box) { buttonNamed(box, QStringLiteral("OK"))->click(); });
        Msg::show(QStringLiteral("Check"), QStringLiteral("Asked by the window in front"));
        settle();
        EXPECT_EQ(area->activeSubWindow(), asker) << "active before: " << start->widget()->objectName().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), asker->widget()->findChild<QLineEdit *>());
    }
    sink.setParentWindow(nullptr);
}

// A box asked while a grid's cell editor hands its text over (a number refused
// as it is typed): the editor is put away once the box has gone, before the
// window manager gives the main window its activation back. The window that
// asked stays the active one, with the focus in its grid, and the window kept
// beneath the others does not come to the front. Run at a real X server with a
// window manager too (tests_ui_boxes_at_screen).
TEST_F(QtBoxesTest, AGridThatRefusedATypedCellKeepsTheActivationAndTheFocus)
{
    QMainWindow main;
    QMdiArea *area = showMainWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    auto *menuForm = new QWidget;
    menuForm->setWindowTitle(QStringLiteral("Menu"));
    auto *menuButton = new QPushButton(QStringLiteral("Customers"), menuForm);
    menuForm->resize(300, 200);
    setActivatedLast(menuForm);
    QMdiSubWindow *menu = area->addSubWindow(menuForm);
    menu->show();

    // A model that refuses what is typed, with a box, as the allocation grid does.
    class Refusing : public QStandardItemModel {
    public:
        using QStandardItemModel::QStandardItemModel;
        bool setData(const QModelIndex &, const QVariant &, int) override
        {
            Msg::show(QStringLiteral("Invalid Number"), QStringLiteral("You must enter a number!"),
                      MsgIcon::Exclamation);
            return false;
        }
    };
    auto *form = new QWidget;
    form->setWindowTitle(QStringLiteral("Aging"));
    Refusing model(3, 2);
    auto *grid = new QTableView(form);
    grid->setModel(&model);
    grid->resize(280, 180);
    form->resize(300, 200);
    QMdiSubWindow *asker = area->addSubWindow(form);
    asker->show();
    sink.setParentWindow(&main);
    area->setActiveSubWindow(asker);
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(model.index(1, 1));
    grid->edit(model.index(1, 1));
    settle();
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClicks(editor, QStringLiteral("12x"));
    whenBoxShows([&](QWidget *box) { buttonNamed(box, QStringLiteral("OK"))->click(); });
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(area->activeSubWindow(), asker);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_NE(QApplication::focusWidget(), menuButton);
    sink.setParentWindow(nullptr);
}

// What the program does right after a box is what stays: a window it opens or
// activates then is the active one and in front once the window manager gives
// the main window its activation back, and the window that asked does not come
// back over it. Run at a real X server with a window manager too
// (tests_ui_boxes_at_screen).
TEST_F(QtBoxesTest, AWindowOpenedOrActivatedRightAfterABoxStaysActiveAndInFront)
{
    QMainWindow main;
    QMdiArea *area = showMainWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto addForm = [&](const QString &name) {
        auto *form = new QWidget;
        form->setWindowTitle(name);
        auto *box = new QLineEdit(form);
        box->setObjectName(name + QStringLiteral("Box"));
        form->resize(300, 200);
        QMdiSubWindow *sub = area->addSubWindow(form);
        sub->show();
        return sub;
    };
    sink.setParentWindow(&main);
    struct Case {
        const char *what;
        bool openNew; // a new window, or one already open made the active one
    };
    for (const Case &c : {Case{"opened", true}, Case{"activated", false}}) {
        SCOPED_TRACE(c.what);
        QMdiSubWindow *other = c.openNew ? nullptr : addForm(QStringLiteral("Other"));
        QMdiSubWindow *asker = addForm(QStringLiteral("Asker"));
        area->setActiveSubWindow(asker);
        asker->widget()->findChild<QLineEdit *>()->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_EQ(area->activeSubWindow(), asker);

        whenBoxShows([&](QWidget *box) { buttonNamed(box, QStringLiteral("OK"))->click(); });
        Msg::show(QStringLiteral("New Account Type"), QStringLiteral("Create it?"));
        if (c.openNew)
            other = addForm(QStringLiteral("Other"));
        else
            area->setActiveSubWindow(other);
        other->widget()->findChild<QLineEdit *>()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        settle();
        EXPECT_EQ(area->activeSubWindow(), other);
        EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).constLast(), other);
        EXPECT_EQ(QApplication::focusWidget(), other->widget()->findChild<QLineEdit *>());
        for (QMdiSubWindow *sub : area->subWindowList()) delete sub;
    }
    sink.setParentWindow(nullptr);
}

// A field whose leaving is refused with a box, its handler putting the focus
// back into it: the focus stays there once the window manager gives the main
// window its activation back, not in the field the clerk was going to. Run at a
// real X server with a window manager too (tests_ui_boxes_at_screen).
TEST_F(QtBoxesTest, AFieldRefusedOnLeavingKeepsTheFocus)
{
    QMainWindow main;
    QMdiArea *area = showMainWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto *form = new QWidget;
    form->setWindowTitle(QStringLiteral("Cash Book"));
    auto *date = new QLineEdit(form);
    auto *amount = new QLineEdit(form);
    amount->move(0, 40);
    form->resize(300, 200);
    QMdiSubWindow *asker = area->addSubWindow(form);
    asker->show();
    sink.setParentWindow(&main);
    onLostFocus(date, [&] {
        if (date->text() == QStringLiteral("31/31/2024")) {
            Msg::show(QStringLiteral("Invalid Date"), QStringLiteral("31/31/2024 is not a date"));
            date->setFocus(Qt::OtherFocusReason);
        }
    });
    area->setActiveSubWindow(asker);
    date->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), date);
    QTest::keyClicks(date, QStringLiteral("31/31/2024"));
    whenBoxShows([&](QWidget *box) { buttonNamed(box, QStringLiteral("OK"))->click(); });
    QTest::keyClick(date, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    settle();
    EXPECT_EQ(area->activeSubWindow(), asker);
    EXPECT_EQ(QApplication::focusWidget(), date);
    sink.setParentWindow(nullptr);
}
