// The routine procedures window's frame: inside the main window with a fixed
// border and only its close box; the right button on its background opens no
// context menu (it gives the menu no Tag) and leaves the window as it was.

#include "accounts/accounts_fixture.h"

#include "period_end/forms/AccProcedures.h"

#include "masters/forms/RtClick.h"

#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"

#include <QHeaderView>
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

// A double click on a heading (the heading row, the month column) toggles the
// module cell that was current before, never a heading; a module cell's own
// double click toggles that cell.
TEST_F(AccProceduresTest, DoubleClickOnAHeadingTogglesTheCellCurrentBefore)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    AccProcedures *w = AccProcedures::open();
    auto *grid = w->findChild<QTableWidget *>(QStringLiteral("Grid1"));
    auto flag = [this](const char *column, int period) {
        return db->scalar(QStringLiteral("SELECT %1 FROM FinancialCalendar WHERE Period = ?")
                                  .arg(QString::fromLatin1(column)),
                          {Variant(period)})
                .toLongLong();
    };

    // Nothing chosen yet: the first module cell (period 1, customers).
    emit grid->horizontalHeader()->sectionDoubleClicked(2);
    EXPECT_EQ(flag("Debtors", 1), 0);
    EXPECT_NE(flag("Creditors", 1), 0); // open

    // Period 3's suppliers made current, then the month column and the
    // heading row double-clicked: that cell closes and opens again.
    grid->setCurrentCell(2, 2);
    grid->setCurrentCell(4, 0);
    emit grid->cellDoubleClicked(4, 0);
    EXPECT_EQ(flag("Creditors", 3), 0);
    EXPECT_NE(flag("Creditors", 5), 0); // open
    emit grid->horizontalHeader()->sectionDoubleClicked(0);
    EXPECT_NE(flag("Creditors", 3), 0); // open

    emit grid->cellDoubleClicked(5, 4);
    EXPECT_EQ(flag("Stock", 6), 0);

    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormRegistry::global().setMdiArea(nullptr);
}

} // namespace
