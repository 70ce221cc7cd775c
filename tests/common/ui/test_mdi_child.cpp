#include "tav_test.h"

#include "base/tav_error.h"
#include "errors/program_end.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

class Form : public MdiChild {
public:
    explicit Form(const QString &name, bool refuse = false) : MdiChild(name), refuseClose(refuse)
    {
        resize(300, 200);
        setCaption(name);
    }
    bool refuseClose = false;
    bool throwOnClose = false; // the close handler lets an error out (a row another clerk deleted)
    int closeAsked = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++closeAsked;
        if (throwOnClose) throw TavError(3167, QStringLiteral("Record is deleted."));
        if (refuseClose)
            e->ignore();
        else
            e->accept();
    }
};

// A main window's client area on screen (offscreen), with the registry showing forms in it.
class MdiChildTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        area.resize(1000, 700);
        area.show();
        FormRegistry::global().setMdiArea(&area);
    }
    void TearDown() override
    {
        FormRegistry::global().closeAll();
        settle();
        FormRegistry::global().clear();
        FormRegistry::global().setMdiArea(nullptr);
        TavTest::TearDown();
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Frames left in the area that are still on screen.
    int shownFrames() const
    {
        int n = 0;
        for (QMdiSubWindow *sub : area.subWindowList())
            if (sub->isVisible()) ++n;
        return n;
    }
    Form *open(const QString &name, bool refuse = false)
    {
        auto *f = new Form(name, refuse);
        FormRegistry::global().adopt(name, f);
        f->showForm();
        return f;
    }
    QMdiArea area;
};

} // namespace

// However a window is closed, its frame goes with it; a refused close keeps both.
TEST_F(MdiChildTest, AClosedFormLeavesNoFrameWhateverClosedIt)
{
    struct Case {
        const char *how;
        std::function<void(Form *)> close;
    };
    const Case cases[] = {
            {"the form's own close (Exit)", [](Form *f) { f->close(); }},
            {"the frame's close box", [](Form *f) { formSubWindow(f)->close(); }},
            {"Ctrl+F4 on the frame",
             [](Form *f) {
                 formSubWindow(f)->setFocus();
                 QTest::keyClick(formSubWindow(f), Qt::Key_F4, Qt::ControlModifier);
             }},
            {"the registry's close", [](Form *f) { FormRegistry::global().close(f->objectName()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        Form *f = open(QStringLiteral("F"));
        const QPointer<QMdiSubWindow> frame = formSubWindow(f);
        ASSERT_FALSE(frame.isNull());
        c.close(f);
        settle();
        EXPECT_TRUE(frame.isNull() || !frame->isVisible());
        EXPECT_EQ(shownFrames(), 0);
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
}

// A close is a teardown that may run inside a box's own event loop: an error
// the form's close handler lets out is reported, and the window closes all the
// same; nothing escapes into the event loop.
TEST_F(MdiChildTest, AnErrorOutOfTheCloseIsReportedAndTheWindowCloses)
{
    struct Case {
        const char *how;
        std::function<void(Form *)> close;
    };
    const Case cases[] = {{"the form's own close (Exit)", [](Form *f) { f->close(); }},
                          {"the frame's close box", [](Form *f) { formSubWindow(f)->close(); }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        ScopedExitFunction noEnd;
        Form *f = open(QStringLiteral("F"));
        f->throwOnClose = true;
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Tavora"), vbOK, QStringLiteral("Record is deleted."), MsgIcon::Exclamation,
                    MsgButtons::OK});
        EXPECT_NO_THROW(c.close(f));
        settle();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(shownFrames(), 0);
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
}

TEST_F(MdiChildTest, ARefusedCloseKeepsTheFormAndItsFrameAndAsksOnce)
{
    Form *f = open(QStringLiteral("F"), true);
    QMdiSubWindow *frame = formSubWindow(f);
    frame->close();
    EXPECT_EQ(f->closeAsked, 1);
    f->close();
    EXPECT_EQ(f->closeAsked, 2);
    settle();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(f->isVisible());
    f->refuseClose = false;
    frame->close();
    settle();
    // The frame's close asked the form once more, not twice.
    EXPECT_EQ(area.subWindowList().size(), 0);
}

TEST_F(MdiChildTest, ClosingAWindowActivatesTheWindowBeneathNeverTheMainMenuOverOthers)
{
    Form *menu = open(QStringLiteral("Menu"));
    setActivatedLast(menu);
    Form *master = open(QStringLiteral("Master"));
    // The menu is clicked (raised and active) to open another window over it.
    area.setActiveSubWindow(formSubWindow(menu));
    formSubWindow(menu)->raise();
    Form *list = open(QStringLiteral("List"));
    ASSERT_EQ(area.activeSubWindow(), formSubWindow(list));
    list->close();
    settle();
    EXPECT_EQ(area.activeSubWindow(), formSubWindow(master));
    master->close();
    settle();
    // The menu only when nothing else is open.
    EXPECT_EQ(area.activeSubWindow(), formSubWindow(menu));
}

TEST_F(MdiChildTest, AMinimisedWindowHandsTheFocusToTheWindowBeneath)
{
    Form *menu = open(QStringLiteral("Menu"));
    setActivatedLast(menu);
    Form *master = open(QStringLiteral("Master"));
    Form *list = open(QStringLiteral("List"));
    minimiseForm(list);
    EXPECT_TRUE(formSubWindow(list)->isMinimized());
    EXPECT_EQ(area.activeSubWindow(), formSubWindow(master));
}

TEST_F(MdiChildTest, AWindowMinimisedInTheBackgroundLeavesTheActiveOneActive)
{
    // A master file put away its pick list as it closes: the master file
    // stays active, and its close then activates what lies beneath it.
    Form *menu = open(QStringLiteral("Menu"));
    setActivatedLast(menu);
    Form *list = open(QStringLiteral("List"));
    Form *master = open(QStringLiteral("Master"));
    ASSERT_EQ(area.activeSubWindow(), formSubWindow(master));
    minimiseForm(list);
    settle();
    EXPECT_TRUE(formSubWindow(list)->isMinimized());
    EXPECT_EQ(area.activeSubWindow(), formSubWindow(master));
    master->close();
    settle();
    EXPECT_EQ(area.activeSubWindow(), formSubWindow(menu));
}

// Every frame kind a form sets, before it opens or once shown: its close box
// and the buttons it asked for drawn in the title bar, a fixed border holding
// the frame at the form's size, a sizable one letting it be resized.
TEST_F(MdiChildTest, EveryFrameHasACloseBoxAndTheBorderAndButtonsItsFormSet)
{
    struct Case {
        FormBorder border;
        FrameButtons buttons;
        bool minimise, maximise, fixed;
    };
    for (const bool beforeShown : {true, false})
        for (const Case &c : {Case{FormBorder::FixedSingle, FrameButtons::None, false, false, true},
                              Case{FormBorder::FixedDialog, FrameButtons::None, false, false, true},
                              Case{FormBorder::FixedSingle, FrameButtons::Minimise, true, false, true},
                              Case{FormBorder::Sizable, FrameButtons::Minimise, true, false, false},
                              Case{FormBorder::Sizable, FrameButtons::MinimiseAndMaximise, true, true, false}}) {
            SCOPED_TRACE(testing::Message() << "border " << int(c.border) << " buttons " << int(c.buttons)
                                            << (beforeShown ? " set before shown" : " set once shown"));
            auto *f = new Form(QStringLiteral("F"));
            FormRegistry::global().adopt(QStringLiteral("F"), f);
            if (beforeShown) setFormFrame(f, c.border, c.buttons);
            f->showForm();
            QMdiSubWindow *sub = formSubWindow(f);
            sub->move(40, 30);
            if (!beforeShown) setFormFrame(f, c.border, c.buttons);
            EXPECT_TRUE(sub->isVisible());
            EXPECT_EQ(sub->pos(), QPoint(40, 30));
            EXPECT_EQ(f->size(), QSize(300, 200));
            QStyleOptionTitleBar opt;
            opt.initFrom(sub);
            opt.titleBarFlags = sub->windowFlags();
            opt.rect = QRect(0, 0, sub->width(), 20);
            const auto rectOf = [&](QStyle::SubControl sc) {
                return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, sc, sub);
            };
            EXPECT_TRUE(rectOf(QStyle::SC_TitleBarCloseButton).isValid());
            EXPECT_EQ(rectOf(QStyle::SC_TitleBarMinButton).isValid(), c.minimise);
            EXPECT_EQ(rectOf(QStyle::SC_TitleBarMaxButton).isValid(), c.maximise);
            EXPECT_EQ(sub->minimumSize() == sub->maximumSize(), c.fixed);
            if (c.fixed) {
                // Resized by the program, a fixed frame is held at the new size.
                resizeForm(f, QSize(320, 210));
                EXPECT_EQ(f->size(), QSize(320, 210));
                EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
                EXPECT_EQ(sub->widget()->size(), QSize(320, 210));
            }
            f->close();
            settle();
        }
}

TEST_F(MdiChildTest, AWindowIsKeptInsideTheMainWindowsClientArea)
{
    Form *f = open(QStringLiteral("F"));
    QMdiSubWindow *sub = formSubWindow(f);
    const QSize client = area.viewport()->size();
    const QPoint farCorner(client.width() - sub->width(), client.height() - sub->height());
    struct Case {
        QPoint at;
        QPoint kept;
    };
    for (const Case &c : {Case{{900, 650}, farCorner}, Case{{-50, -20}, {0, 0}}, Case{{100, 80}, {100, 80}}}) {
        sub->move(c.at);
        keepInsideArea(f);
        EXPECT_EQ(sub->pos(), c.kept);
        // A place set in twips is kept inside too.
        moveFormTwips(f, pixelsToTwips(c.at.x()), pixelsToTwips(c.at.y()));
        EXPECT_EQ(sub->pos(), c.kept);
    }
}

// A window placed "a little above the middle" of the main window stands above
// the middle, not below it: its own middle is higher than the client area's by
// the rise asked (200 twips unless told), and it stands in the middle across.
TEST_F(MdiChildTest, AWindowCentredInTheMainWindowStandsALittleAboveTheMiddle)
{
    Form *f = open(QStringLiteral("F"));
    QMdiSubWindow *sub = formSubWindow(f);
    const QSize client = area.viewport()->size();
    for (const int rise : {200, 600}) {
        SCOPED_TRACE(rise);
        if (rise == 200)
            centreInMainWindow(f);
        else
            centreInMainWindow(f, rise);
        const int above = client.height() / 2 - (sub->y() + sub->height() / 2);
        EXPECT_GT(above, 0) << "the window stands at or below the middle";
        EXPECT_NEAR(above, twipsToPixels(rise), 2);
        EXPECT_NEAR(sub->x() + sub->width() / 2, client.width() / 2, 2);
    }
}

// A window is kept above the icon bar of the minimised windows at the foot of
// the area where an icon of it lies under the window; an icon elsewhere in the
// bar, or one dragged up out of it, squeezes nothing.
TEST_F(MdiChildTest, AWindowIsKeptAboveOnlyTheIconsOfTheBarBeneathIt)
{
    Form *icon = open(QStringLiteral("Icon"));
    minimiseForm(icon);
    QMdiSubWindow *iconSub = formSubWindow(icon);
    ASSERT_TRUE(iconSub->isMinimized());
    const QSize client = area.viewport()->size();
    ASSERT_EQ(iconSub->geometry().bottom() + 1, client.height());
    Form *f = open(QStringLiteral("F"));
    QMdiSubWindow *sub = formSubWindow(f);
    sub->resize(200, 100);
    struct Case {
        QPoint iconAt;   // where the icon lies; {-1, -1}: where the bar put it
        QPoint windowAt; // the window placed there
        QPoint kept;     // and kept there
        const char *what;
    };
    const int iconTop = iconSub->y();
    const int low = client.height() - 100;
    const int farLeft = client.width() - 200;
    for (const Case &c : {Case{{-1, -1}, {0, low}, {0, iconTop - 100}, "the bar's icon under the window"},
                          Case{{0, iconTop}, {farLeft, low}, {farLeft, low}, "the bar's icon beside the window"},
                          Case{{0, 150}, {0, low}, {0, low}, "an icon dragged up out of the bar"}}) {
        SCOPED_TRACE(c.what);
        if (c.iconAt.x() >= 0) iconSub->move(c.iconAt);
        sub->move(c.windowAt);
        keepInsideArea(f);
        EXPECT_EQ(sub->pos(), c.kept);
    }
}

// A frame grown with its form's layout (a name shown, a line wrapped) at the
// foot of the area comes back inside it.
TEST_F(MdiChildTest, AFrameGrownWithItsLayoutIsKeptInsideTheArea)
{
    auto *f = new Form(QStringLiteral("Laid Out"));
    auto *column = new QVBoxLayout(f);
    auto *label = new QLabel(QStringLiteral("Name"), f);
    column->addWidget(label);
    f->resize(300, 100);
    FormRegistry::global().adopt(QString(), f);
    f->showForm();
    QMdiSubWindow *sub = formSubWindow(f);
    const QSize client = area.viewport()->size();
    sub->move(client.width() - sub->width(), client.height() - sub->height());
    label->setMinimumSize(380, 240);
    settle();
    ASSERT_GE(f->height(), 240);
    EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(sub->geometry())) << sub->geometry().x() << ","
                                                                        << sub->geometry().y();
}

TEST_F(MdiChildTest, APickListOpensBesideItsCallerWhereThereIsRoomElseOverIt)
{
    Form *caller = open(QStringLiteral("Caller"));
    QMdiSubWindow *by = formSubWindow(caller);
    struct Case {
        int callerLeft;
        const char *where;
    };
    for (const Case &c : {Case{20, "right"}, Case{600, "left"}}) {
        SCOPED_TRACE(c.where);
        by->move(c.callerLeft, 30);
        Form *list = open(QStringLiteral("List"));
        QMdiSubWindow *sub = formSubWindow(list);
        placeBeside(list, caller);
        if (QLatin1String(c.where) == QLatin1String("right"))
            EXPECT_EQ(sub->x(), by->geometry().right() + 1);
        else
            EXPECT_EQ(sub->geometry().right() + 1, by->x());
        EXPECT_EQ(sub->y(), by->y());
        list->close();
        settle();
    }
    // No room on any side: against the edge with more room, over the
    // caller's far side, inside the area.
    by->resize(800, 680);
    for (const Case &c : {Case{50, "right"}, Case{150, "left"}}) {
        SCOPED_TRACE(c.where);
        by->move(c.callerLeft, 0);
        Form *list = open(QStringLiteral("List"));
        QMdiSubWindow *sub = formSubWindow(list);
        placeBeside(list, caller);
        const QWidget *area = sub->mdiArea()->viewport();
        if (QLatin1String(c.where) == QLatin1String("right"))
            EXPECT_EQ(sub->geometry().right() + 1, area->width());
        else
            EXPECT_EQ(sub->x(), 0);
        EXPECT_EQ(sub->y(), by->y());
        list->close();
        settle();
    }
    // A caller whose boxes fill it, in the middle of the area with no room for
    // the list on either side, though the two fit side by side: the caller
    // moves over as far as the list needs, and the list stands beside it,
    // covering none of its boxes.
    auto *boxes = new QLineEdit(caller);
    boxes->setGeometry(0, 0, 590, 640);
    boxes->show();
    by->resize(600, 680);
    by->move(200, 0);
    Form *list = open(QStringLiteral("List"));
    QMdiSubWindow *sub = formSubWindow(list);
    placeBeside(list, caller);
    const QWidget *inside = sub->mdiArea()->viewport();
    EXPECT_EQ(sub->x(), by->geometry().right() + 1);
    EXPECT_EQ(sub->geometry().right() + 1, inside->width());
    EXPECT_LT(by->x(), 200);
    EXPECT_FALSE(coversControlsOf(list, caller));
    list->close();
    settle();
}

TEST_F(MdiChildTest, AFormIsWidenedToItsCaptionAndItsControls)
{
    auto *f = new Form(QStringLiteral("Customer Categories And A Long Caption"));
    f->resize(120, 200);
    auto *button = new QPushButton(QStringLiteral("E&xit"), f);
    button->setGeometry(100, 10, 60, 25);
    FormRegistry::global().adopt(QString(), f);
    f->showForm();
    widenToContents(f);
    EXPECT_GE(f->width(), button->geometry().right() + 1);
    EXPECT_GE(titleLabelWidth(formSubWindow(f)), titleTextWidth(formSubWindow(f)));
}

// A form whose layout needs more than its designed size opens at that size, its
// controls whole; a form designed larger keeps its size.
TEST_F(MdiChildTest, AFormWithALayoutOpensAtLeastAsLargeAsItsLayoutNeeds)
{
    struct Case {
        QSize designed;
        const char *what;
    };
    for (const Case &c : {Case{{200, 60}, "designed too small"}, Case{{900, 600}, "designed larger"}}) {
        SCOPED_TRACE(c.what);
        auto *f = new Form(QStringLiteral("Laid Out"));
        auto *column = new QVBoxLayout(f);
        for (int i = 0; i < 12; ++i) {
            auto *box = new QLineEdit(f);
            box->setMinimumWidth(400);
            column->addWidget(box);
        }
        f->resize(c.designed);
        FormRegistry::global().adopt(QString(), f);
        f->showForm();
        const QSize need = f->minimumSizeHint();
        EXPECT_GE(f->width(), need.width());
        EXPECT_GE(f->height(), need.height());
        if (c.designed.width() >= need.width() && c.designed.height() >= need.height()) {
            EXPECT_EQ(f->size(), c.designed);
        }
        f->close();
        settle();
    }
}

TEST_F(MdiChildTest, ALabelIsWidenedToItsWholeText)
{
    QWidget parent;
    auto *label = new QLabel(QStringLiteral("Company Code"), &parent);
    label->resize(20, 16);
    fitTextWidth(label);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    label->resize(500, 16);
    fitTextWidth(label);
    EXPECT_EQ(label->width(), 500);
}

// Alt with a letter that no control owns types nothing into the box in focus
// (it typed the letter); typing, and AltGr's letters (Ctrl+Alt), still type.
TEST_F(MdiChildTest, AnAltLetterThatNoControlOwnsTypesNothing)
{
    installAccessKeyGuard();
    QWidget window;
    auto *box = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("&Accept"), &window);
    button->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    for (Qt::Key key : {Qt::Key_B, Qt::Key_W, Qt::Key_5}) QTest::keyClick(box, key, Qt::AltModifier);
    EXPECT_EQ(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("ab"));
    QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(box->text(), QStringLiteral("abq"));
}

// A dialog opened over a window low or far right on the screen is shown wholly
// on the screen; one that fits keeps its place.
TEST_F(MdiChildTest, ADialogIsShownWhollyOnItsScreen)
{
    QWidget opener;
    opener.resize(300, 200);
    opener.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opener));
    const QRect screen = opener.screen()->availableGeometry();
    struct Case {
        QPoint at;
        bool moves;
    };
    for (const Case &c : {Case{screen.bottomRight() - QPoint(100, 100), true}, Case{{screen.left() + 20, screen.top() + 30}, false}}) {
        QDialog dialog(&opener);
        keepDialogOnScreen(&dialog);
        dialog.resize(400, 300);
        dialog.move(c.at);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
        if (!c.moves) {
            EXPECT_EQ(dialog.pos(), c.at);
        }
    }
}

// A frame changed on a shown window that was just resized (the flags set after
// the first show, the window held at its new size) is painted again whole once
// the sub-window's own wait after a resize is over: until then it paints its
// title bar from the options it had at the resize, the buttons it was shown
// with, and when the wait ends it repaints only its edges and caption.
TEST_F(MdiChildTest, AFrameChangedOnAShownWindowIsPaintedWholeOnceItSettles)
{
    Form *f = open(QStringLiteral("F"));
    QMdiSubWindow *sub = formSubWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    resizeForm(f, QSize(320, 210));
    setFormFrame(f, FormBorder::FixedSingle, FrameButtons::None);
    struct PaintsAfterWait : QObject {
        bool waitOver = false;
        QRegion painted;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Timer) waitOver = true;
            if (e->type() == QEvent::Paint && waitOver) painted += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } paints;
    sub->installEventFilter(&paints);
    for (int waited = 0; !paints.waitOver && waited < 5000; waited += 50) QTest::qWait(50);
    QTest::qWait(100);
    sub->removeEventFilter(&paints);
    EXPECT_TRUE(paints.waitOver);
    // Where the minimise and maximise buttons stood, beside the close box.
    EXPECT_TRUE(paints.painted.contains(QPoint(sub->width() - 45, 8))) << paints.painted.boundingRect().x();
}
