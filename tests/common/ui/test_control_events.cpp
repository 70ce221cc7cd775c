#include "tav_test.h"

#include "ui/ControlEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using ControlEventsTest = TavTest;

TEST_F(ControlEventsTest, LostAndGotFocusOnlyForRealFocusReasons)
{
    QLineEdit edit;
    int lost = 0, got = 0;
    onLostFocus(&edit, [&] { ++lost; });
    onGotFocus(&edit, [&] { ++got; });
    struct Case {
        Qt::FocusReason reason;
        bool counts;
    };
    const Case cases[] = {
            {Qt::TabFocusReason, true},    {Qt::BacktabFocusReason, true},
            {Qt::MouseFocusReason, true},  {Qt::ShortcutFocusReason, true},
            {Qt::OtherFocusReason, true},  {Qt::ActiveWindowFocusReason, false}, // a message box, another window
            {Qt::PopupFocusReason, false}, {Qt::MenuBarFocusReason, false},
            {Qt::NoFocusReason, false},
    };
    for (const Case &c : cases) {
        lost = got = 0;
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QCoreApplication::sendEvent(&edit, &out);
        QFocusEvent in(QEvent::FocusIn, c.reason);
        QCoreApplication::sendEvent(&edit, &in);
        SCOPED_TRACE(int(c.reason));
        EXPECT_EQ(lost, c.counts ? 1 : 0);
        EXPECT_EQ(got, c.counts ? 1 : 0);
    }
    // One filter per control, however often it is asked for.
    EXPECT_EQ(FocusEvents::of(&edit), FocusEvents::of(&edit));
}

TEST_F(ControlEventsTest, APressOnTheControlsOwnWindowFrameIsNoLostOrGotFocus)
{
    // At a real screen a press on a form's background (or its title bar) gives
    // the focus to the form's sub-window, which hands it back to the control:
    // for the form the control never lost it. A press on another control is a
    // LostFocus as ever.
    QMdiArea area;
    area.resize(800, 600);
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    auto *code = new QLineEdit(form);
    auto *name = new QLineEdit(form);
    layout->addWidget(code);
    layout->addWidget(name);
    QMdiSubWindow *sub = area.addSubWindow(form);
    area.show();
    QApplication::setActiveWindow(&area);
    area.setActiveSubWindow(sub);
    int lost = 0, got = 0;
    onLostFocus(code, [&] { ++lost; });
    onGotFocus(code, [&] { ++got; });

    struct Case {
        const char *what;
        QWidget *pressed;
        bool keeps;
    } cases[] = {
            {"the window's own frame", sub, true},
            {"another box of the form", name, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        code->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(code->hasFocus());
        lost = got = 0;
        c.pressed->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(code->hasFocus(), c.keeps);
        EXPECT_EQ(lost, c.keeps ? 0 : 1);
        EXPECT_EQ(got, 0);
    }
    // After a press on the frame the next real moves count again.
    code->setFocus(Qt::OtherFocusReason);
    sub->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    lost = got = 0;
    name->setFocus(Qt::TabFocusReason);
    code->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(got, 1);
}

TEST_F(ControlEventsTest, EnterMovesTheFocusOnAsTabAndIsSwallowed)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *first = new QLineEdit(&form);
    auto *second = new QLineEdit(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    form.show();
    QApplication::setActiveWindow(&form);
    first->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(first->hasFocus());

    EnterAsTab::installOnForm(&form);
    int returnPressed = 0, lost = 0;
    QObject::connect(first, &QLineEdit::returnPressed, [&] { ++returnPressed; });
    onLostFocus(first, [&] { ++lost; });

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(first, &enter);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(returnPressed, 0);
    EXPECT_EQ(lost, 1);

    // The keypad's Enter too; Shift+Enter is left to the control.
    QKeyEvent keypad(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::sendEvent(second, &keypad);
    EXPECT_TRUE(first->hasFocus());
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QCoreApplication::sendEvent(first, &shifted);
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(ControlEventsTest, FormActivateOnlyWhenTheActiveSubWindowChanges)
{
    QMdiArea area;
    area.resize(800, 600);
    auto *a = new QWidget;
    auto *b = new QWidget;
    QMdiSubWindow *subA = area.addSubWindow(a);
    QMdiSubWindow *subB = area.addSubWindow(b);
    area.show();
    QApplication::setActiveWindow(&area);

    int activatedA = 0, activatedB = 0;
    onFormActivate(&area, a, [&] { ++activatedA; });
    onFormActivate(&area, b, [&] { ++activatedB; });
    FormActivation *tracker = FormActivation::of(&area);

    area.setActiveSubWindow(subA);
    const int startA = activatedA;
    // The main window losing and regaining activation (a message box, another
    // program) reports a null window and then the same one: no Form_Activate.
    emit area.subWindowActivated(nullptr);
    emit area.subWindowActivated(subA);
    EXPECT_EQ(activatedA, startA);

    area.setActiveSubWindow(subB);
    EXPECT_EQ(activatedB, 1);
    EXPECT_EQ(tracker->current(), subB);
    area.setActiveSubWindow(subA);
    EXPECT_EQ(activatedA, startA + 1);
    EXPECT_EQ(activatedB, 1);
}

TEST_F(ControlEventsTest, EnterAsTabWorksInDateAndComboBoxes)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *date = new QDateEdit(&form);
    auto *combo = new QComboBox(&form);
    combo->setEditable(true);
    auto *pick = new QComboBox(&form);
    pick->addItems({QStringLiteral("A"), QStringLiteral("B")});
    auto *last = new QLineEdit(&form);
    for (QWidget *w : {static_cast<QWidget *>(date), static_cast<QWidget *>(combo), static_cast<QWidget *>(pick),
                       static_cast<QWidget *>(last)})
        layout->addWidget(w);
    form.show();
    QApplication::setActiveWindow(&form);
    EnterAsTab::installOnForm(&form);

    const QList<QWidget *> order = {date, combo, pick, last};
    date->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The key goes where the system delivers it: the focus widget.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &enter);
        EXPECT_TRUE(order[i + 1]->hasFocus());
    }
}

TEST_F(ControlEventsTest, AClickIntoANumberBoxSelectsItsTextSoTypingReplacesIt)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *name = new QLineEdit(QStringLiteral("Widget"), &form);
    auto *quantity = new QLineEdit(QStringLiteral("0"), &form);
    quantity->setAlignment(Qt::AlignRight);
    layout->addWidget(name);
    layout->addWidget(quantity);
    NumberBoxClick::installOnForm(&form);
    NumberBoxClick::installOnForm(&form); // once per box, however often
    form.show();
    QApplication::setActiveWindow(&form);
    name->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(name->hasFocus());

    // A click as the application delivers it: the focus first (for a box
    // without it), then the press and the release.
    auto click = [](QLineEdit *box, QPoint at) {
        if (!box->hasFocus()) box->setFocus(Qt::MouseFocusReason);
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &up);
    };
    click(quantity, QPoint(quantity->width() - 4, quantity->height() / 2));
    ASSERT_TRUE(quantity->hasFocus());
    EXPECT_EQ(quantity->selectedText(), "0");
    QKeyEvent two(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QCoreApplication::sendEvent(quantity, &two);
    EXPECT_EQ(quantity->text(), "2");

    // A second click into the box that has the focus places the cursor.
    click(quantity, QPoint(quantity->width() - 4, quantity->height() / 2));
    EXPECT_FALSE(quantity->hasSelectedText());

    // A text box (left-aligned) keeps the click's cursor.
    click(name, QPoint(name->width() - 4, name->height() / 2));
    ASSERT_TRUE(name->hasFocus());
    EXPECT_FALSE(name->hasSelectedText());
    EXPECT_EQ(quantity->findChildren<NumberBoxClick *>().size(), 1);
}

// An access key presses its button as a click does: the box the clerk is
// typing in is left first, so what its LostFocus takes is what the button
// acts on; a box that refuses what it holds keeps the focus and the button is
// not pressed; a button that takes no focus leaves the box where it is.
TEST_F(ControlEventsTest, AnAccessKeyLeavesTheBoxBeforeItsButtonActs)
{
    accessKeysLeaveTheFocusedControl();

    struct Case {
        const char *what;
        bool refuses;
        Qt::FocusPolicy buttonFocus;
        bool pressed;
        QString seenByButton; // the carriage the button acted on
        bool boxKeepsFocus;
    };
    const Case cases[] = {
            {"the box is left first", false, Qt::StrongFocus, true, QStringLiteral("20"), false},
            {"a box that refuses keeps the focus", true, Qt::StrongFocus, false, QString(), true},
            {"a button that takes no focus", false, Qt::NoFocus, true, QString(), true},
    };
    for (const Case &c : cases) {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *carriage = new QLineEdit(&form);
        auto *accept = new QPushButton(QStringLiteral("&Accept"), &form);
        accept->setFocusPolicy(c.buttonFocus);
        layout->addWidget(carriage);
        layout->addWidget(accept);
        QString taken;
        onLostFocus(carriage, [&] {
            if (c.refuses)
                carriage->setFocus(Qt::OtherFocusReason);
            else
                taken = carriage->text();
        });
        bool pressed = false;
        QString seen;
        QObject::connect(accept, &QPushButton::clicked, [&] {
            pressed = true;
            seen = taken;
        });
        form.show();
        QApplication::setActiveWindow(&form);
        carriage->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(carriage->hasFocus()) << c.what;

        QTest::keyClicks(carriage, QStringLiteral("20"));
        QTest::keyClick(carriage, Qt::Key_A, Qt::AltModifier);
        // The button's press is animated: it clicks a moment later.
        QTest::qWait(300);
        EXPECT_EQ(pressed, c.pressed) << c.what;
        EXPECT_EQ(seen, c.seenByButton) << c.what;
        EXPECT_EQ(carriage->hasFocus(), c.boxKeepsFocus) << c.what;
    }
}

// Enter on the push button that has the focus presses it, outside a dialog
// too, and goes no further (the form's own Enter, meant for its boxes, does
// not also move the focus on); a box keeps its own Enter, and a button that
// has not the focus is not pressed by an Enter meant for a box.
TEST_F(ControlEventsTest, EnterPressesThePushButtonThatHasTheFocus)
{
    enterPressesTheFocusedButton();

    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *box = new QLineEdit(&form);
    auto *print = new QPushButton(QStringLiteral("&Print"), &form);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), &form);
    layout->addWidget(box);
    layout->addWidget(print);
    layout->addWidget(exit);
    EnterAsTab::installOnForm(&form);
    int printed = 0, exited = 0;
    QObject::connect(print, &QPushButton::clicked, [&] { ++printed; });
    QObject::connect(exit, &QPushButton::clicked, [&] { ++exited; });
    form.show();
    QApplication::setActiveWindow(&form);

    print->setFocus(Qt::TabFocusReason);
    QTest::keyClick(print, Qt::Key_Return);
    QTest::qWait(300);
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(print->hasFocus());
    QTest::keyClick(print, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::qWait(300);
    EXPECT_EQ(printed, 2);

    // Enter in the box moves on to the button and presses nothing.
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::qWait(300);
    EXPECT_TRUE(print->hasFocus());
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(exited, 0);
}
