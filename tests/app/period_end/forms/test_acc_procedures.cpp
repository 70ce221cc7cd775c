// The routine procedures window's frame: inside the main window with a fixed
// border and only its close box; the right button on its background opens no
// context menu (it gives the menu no Tag) and leaves the window as it was.

#include "accounts/accounts_fixture.h"

#include "period_end/forms/AccProcedures.h"

#include "masters/forms/RtClick.h"

#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTableWidget>

namespace {

class AccProceduresTest : public AccountsFixture {};

TEST_F(AccProceduresTest, FixedFrameWithOnlyTheCloseBoxAndNoMenuOnTheBackground)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    AccProcedures *w = AccProcedures::open();
    QMdiSubWindow *sub = formSubWindow(w);
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    EXPECT_TRUE(sub->isVisible());

    const int rows = w->findChild<QTableWidget *>(QStringLiteral("Grid1"))->rowCount();
    const QPoint corner(4, w->height() - 4);
    QMouseEvent press(QEvent::MouseButtonPress, corner, w->mapToGlobal(corner), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    EXPECT_EQ(RtClick::openMenu(), nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(w->findChild<QTableWidget *>(QStringLiteral("Grid1"))->rowCount(), rows);

    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormRegistry::global().setMdiArea(nullptr);
}

} // namespace
