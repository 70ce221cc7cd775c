// The list windows and the new-record dialog as a clerk sees them inside the
// main window: whole captions, whole controls, column headings, and their place
// beside (or over) the window that opened them.

#include "picklists/picklists_fixture.h"

#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/UserRights.h"

#include "ui/MdiChild.h"
#include "ui/testing/frame_checks.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

namespace {

class ListWindowLayoutTest : public PickListsFixture {
protected:
    void SetUp() override
    {
        PickListsFixture::SetUp();
        programState().UserRights = allRightsString();
        area.resize(1280, 900);
        area.show();
        FormRegistry::global().setMdiArea(&area);
    }
    void TearDown() override
    {
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FormRegistry::global().setMdiArea(nullptr);
        PickListsFixture::TearDown();
    }
    // A window the clerk works in, at a place in the area.
    QWidget *callerAt(QPoint at, QSize size = {400, 300})
    {
        auto *w = new MdiChild(QStringLiteral("Caller"));
        w->setCaption(QStringLiteral("Caller"));
        w->resize(size);
        FormRegistry::global().adopt(QStringLiteral("Caller"), w);
        w->showForm();
        formSubWindow(w)->move(at);
        area.setActiveSubWindow(formSubWindow(w));
        return w;
    }
    // What is cut in a window: its caption in the title bar, a control past its edge.
    static QStringList cut(QWidget *form)
    {
        QStringList out;
        QMdiSubWindow *sub = formSubWindow(form);
        if (titleTextWidth(sub) > titleLabelWidth(sub)) out << "caption " + sub->windowTitle();
        for (QWidget *w : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->geometry().right() >= form->width()) out << w->objectName();
        for (QLabel *l : form->findChildren<QLabel *>())
            if (l->isVisible() && l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
                out << l->objectName() + " " + l->text();
        return out;
    }
    QMdiArea area;
};

} // namespace

TEST_F(ListWindowLayoutTest, TheListWindowsShowTheirWholeCaptionsButtonsAndColumnHeadings)
{
    const std::pair<ListKind, std::function<void()>> lists[] = {
            {ListKind::CustomerAreas, [] { OpenCustomerAreasList("MainMenu"); }},
            {ListKind::CustomerCategories, [] { OpenCustomerCategoriesList("MainMenu"); }},
            {ListKind::ProductGroups, [] { OpenProductGroupsList("MainMenu"); }},
            {ListKind::SalesAgents, [] { OpenSalesAgentsList("MainMenu"); }},
    };
    for (const auto &[kind, open] : lists) {
        open();
        SalesAgents *list = listWindow(kind);
        SCOPED_TRACE(list->caption().toStdString());
        EXPECT_EQ(cut(list), QStringList());
        EXPECT_TRUE(tavtest::hasFixedFrameWithCloseBoxOnly(list));
        QHeaderView *header = list->grid()->horizontalHeader();
        EXPECT_FALSE(header->isHidden());
        for (int c = 0; c < list->model()->columnCount(); ++c) {
            if (list->grid()->isColumnHidden(c)) continue;
            EXPECT_FALSE(list->model()->headerData(c, Qt::Horizontal).toString().isEmpty()) << c;
        }
        EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(formSubWindow(list)->geometry()));
    }
}

TEST_F(ListWindowLayoutTest, AListOpensBesideItsCallerOrOverItNeverPastTheRightEdge)
{
    struct Case {
        QPoint callerAt;
        const char *where;
    };
    for (const Case &c : {Case{{20, 40}, "right"}, Case{{1280 - 400, 40}, "left"}}) {
        SCOPED_TRACE(c.where);
        QWidget *caller = callerAt(c.callerAt);
        OpenCustomerAreasList("Caller");
        QMdiSubWindow *list = formSubWindow(listWindow(ListKind::CustomerAreas));
        QMdiSubWindow *by = formSubWindow(caller);
        if (QLatin1String(c.where) == QLatin1String("right"))
            EXPECT_EQ(list->x(), by->geometry().right() + 1);
        else
            EXPECT_EQ(list->geometry().right() + 1, by->x());
        EXPECT_LE(list->geometry().right(), area.viewport()->width() - 1);
        EXPECT_LE(list->geometry().bottom(), area.viewport()->height() - 1);
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ListWindowLayoutTest, AFixedListFrameFollowsTheOpenersWidthAndTheJobCardsFillTheAreaOnADoubleClick)
{
    SalesAgents *cards = listWindow(ListKind::JobCards);
    cards->setCaption(QStringLiteral("Job Cards"));
    cards->resize(twipsToPixels(4000), cards->height());
    cards->showList();
    QMdiSubWindow *sub = formSubWindow(cards);
    ASSERT_NE(sub, nullptr);
    // Shown again, minimised between, at a width the opener gave it: the frame holds the form whole.
    cards->minimise();
    cards->resize(twipsToPixels(6000), cards->height());
    cards->showList();
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    EXPECT_GE(sub->width(), cards->width());
    EXPECT_LT(sub->width(), cards->width() + 40);

    // A double click beside the grid fills the main window's area.
    const QPointF at(cards->width() - 5, 5);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, cards->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(cards, &click);
    QCoreApplication::processEvents();
    EXPECT_EQ(sub->size(), area.viewport()->size());

    // Opened again, it is held at the opener's size once more.
    cards->resize(twipsToPixels(5000), twipsToPixels(4200));
    cards->showList();
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    EXPECT_LT(sub->width(), cards->width() + 40);
}

TEST_F(ListWindowLayoutTest, TheJobCardAndQuoteListsWidenedAfterShowingAreHeldWholeByTheirFrames)
{
    for (SalesAgents *list : {ShowJobCardPickList(JobCardFilter{}), ShowCustomerQuotePickList(JobCardFilter{})}) {
        SCOPED_TRACE(list->caption().toStdString());
        QMdiSubWindow *sub = formSubWindow(list);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
        EXPECT_EQ(sub->widget()->width(), list->width());
        EXPECT_GE(sub->width(), list->width());
        EXPECT_LT(sub->width(), list->width() + 40);
        EXPECT_EQ(cut(list), QStringList());
    }
}

// A pick list opened where no window asked for it stands 300 twips from the
// main window's right edge, a little above the middle, in its fixed frame.
TEST_F(ListWindowLayoutTest, APickListWithoutACallerStandsBesideTheRightEdge)
{
    ASSERT_TRUE(BuildCustomerPickGrid());
    CustPickList *list = pickList(PickListKind::Customers);
    list->showFor(QStringLiteral("Invoice"));
    QMdiSubWindow *sub = formSubWindow(list);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(tavtest::hasFixedFrameWithCloseBoxOnly(list));
    const QSize room = area.viewport()->size();
    EXPECT_NEAR(sub->geometry().right() + 1, room.width() - twipsToPixels(300), 2);
    EXPECT_NEAR(sub->y(), room.height() / 2 - sub->height() / 2 - twipsToPixels(200), 2);
}

TEST_F(ListWindowLayoutTest, TheNewRecordDialogOpensCentredOverItsCallerInAFixedFrameWithItsLabelsWhole)
{
    QWidget *caller = callerAt({300, 200}, {600, 400});
    for (MasterRecordKind kind : {MasterRecordKind::Customer, MasterRecordKind::StockItem,
                                  MasterRecordKind::FinishedProduct, MasterRecordKind::Company}) {
        area.setActiveSubWindow(formSubWindow(caller));
        CreateNewRecord *dialog = showCreateNewRecord(kind);
        QMdiSubWindow *sub = formSubWindow(dialog);
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(tavtest::hasFixedFrameWithCloseBoxOnly(dialog));
        EXPECT_EQ(cut(dialog), QStringList());
        const QPoint middle = formSubWindow(caller)->geometry().center();
        EXPECT_LE((sub->geometry().center() - middle).manhattanLength(), 2);
        dialog->NewRecAbort_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(area.subWindowList().size(), 1); // the dialog's frame went with it
    }
}
