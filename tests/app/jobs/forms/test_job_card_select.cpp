// The job card, quotation and quote request selection: the code boxes open
// their pick lists (double click, Page Down, their buttons) with the caller key
// of the window's job and the box's text in the list's search box; the branch
// and number boxes open their lists the same ways; rows dragged from the lists
// fill the box they belong to, and the list is put away.

#include "jobs/jobs_fixture.h"
#include "picklists/pick_drop_test.h"

#include "jobs/forms/JobCardSelect.h"
#include "jobs/forms/JobSteps.h"

#include "picklists/core/PickSelection.h"
#include "picklists/core/list_kinds.h"
#include "picklists/core/ListSelection.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/list_pick_test.h"

#include "ui/FormRegistry.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/frame_checks.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class JobCardSelectTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        openAsPrimary();
        installJobSteps();
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        JobsTest::TearDown();
    }
    static QLineEdit *box(QWidget *f, const char *name) { return f->findChild<QLineEdit *>(QString::fromLatin1(name)); }

    enum class How { DoubleClick, PageDown, Button };
    static void open(JobCardSelect *s, const char *boxName, How how)
    {
        QLineEdit *b = box(s, boxName);
        switch (how) {
        case How::DoubleClick: {
            QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(3, 3), b->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(b, &e);
            break;
        }
        case How::PageDown: {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(b, &e);
            break;
        }
        case How::Button:
            s->findChild<QPushButton *>(QStringLiteral("btn") + QString::fromLatin1(boxName))->click();
            break;
        }
    }
    static bool dropOn(QWidget *target, const PickDrag &drag) { return dropPickRow(target, drag); }
};

TEST_F(JobCardSelectTest, CodeBoxesOpenTheirPickListsWithTheJobsKey)
{
    using M = JobCardSelectMode;
    const struct {
        M mode;
        const char *box;
        PickListKind list;
        const char *key;
    } cases[] = {
            {M::JobCard, "CustCode", PickListKind::Customers, "JobCardSelect"},
            {M::CustomerQuote, "CustCode", PickListKind::Customers, "QuoteSelect"},
            {M::SupplierQuote, "CustCode", PickListKind::Suppliers, "SupplierQuoteRequest"},
            {M::JobCard, "StockCode", PickListKind::StockItems, "JobCardSelect"},
            {M::CustomerQuote, "StockCode", PickListKind::StockItems, "QuoteSelect"},
    };
    for (const auto &c : cases)
        for (How how : {How::DoubleClick, How::PageDown, How::Button}) {
            SCOPED_TRACE(std::string(c.box) + " " + c.key + " " + std::to_string(int(how)));
            JobCardSelect *s = JobCardSelect::open(db, c.mode);
            box(s, c.box)->setText(QStringLiteral("C"));
            CustPickList *list = pickListInstance(c.list);
            ASSERT_NE(list, nullptr);
            list->minimise();
            list->codeSearchBox()->clear();
            open(s, c.box, how);
            EXPECT_EQ(list->tag(), QString::fromLatin1(c.key));
            EXPECT_FALSE(list->isMinimised());
            EXPECT_EQ(list->codeSearchBox()->text(), QStringLiteral("C"));
        }
}

// Each mode's window opens in a fixed frame with only its close box; its
// "Retrieve By" frame holds, beside the boxes the lists read, our sales order
// number, the area, the categories and the sales agent: ticks that can be
// ticked beside boxes that stay disabled.
TEST_F(JobCardSelectTest, EachModeOpensInAFixedFrameWithTheWholeRetrieveByFrame)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    using M = JobCardSelectMode;
    for (M mode : {M::JobCard, M::CustomerQuote, M::SupplierQuote}) {
        SCOPED_TRACE(int(mode));
        JobCardSelect *s = JobCardSelect::open(db, mode);
        EXPECT_TRUE(tavtest::hasFixedFrameWithCloseBoxOnly(s));
        const struct {
            const char *tick, *box, *caption;
        } unread[] = {{"OptIntSalesOrdNo", "IntSalesOrdNo",
                       mode == M::SupplierQuote ? "Our Quote Request No" : "Our Sales Order Number"},
                      {"OptArea", "Area", "Area"},
                      {"OptCategories", "Categories", "Categories"},
                      {"OptSalesAgent", "SalesAgent", "Sales Agent"}};
        for (const auto &u : unread) {
            SCOPED_TRACE(u.box);
            auto *tick = s->findChild<QCheckBox *>(QString::fromLatin1(u.tick));
            ASSERT_NE(tick, nullptr);
            EXPECT_EQ(tick->text(), QString::fromLatin1(u.caption));
            EXPECT_TRUE(tick->isEnabled());
            ASSERT_NE(box(s, u.box), nullptr);
            EXPECT_FALSE(box(s, u.box)->isEnabled());
        }
    }
    tavtest::deleteLoadedForms();
    FormRegistry::global().setMdiArea(nullptr);
}

// The branch and number boxes open their lists by a double click; Page Down
// opens the number box's list, never the branch list.
TEST_F(JobCardSelectTest, BranchAndNumberBoxesOpenTheirListsByDoubleClickAndPageDown)
{
    const struct {
        const char *box;
        ListKind list;
        bool byPageDown;
    } cases[] = {{"BranchCode", ListKind::SelectBranch, false}, {"JobCardNo", ListKind::JobCards, true}};
    for (const auto &c : cases)
        for (How how : {How::DoubleClick, How::PageDown}) {
            SCOPED_TRACE(std::string(c.box) + " " + std::to_string(int(how)));
            tavtest::deleteLoadedForms();
            JobCardSelect *s = JobCardSelect::open(db, JobCardSelectMode::JobCard);
            open(s, c.box, how);
            QWidget *list = FormRegistry::global().find(listKindInfo(c.list).instance.toString());
            if (how == How::PageDown && !c.byPageDown) {
                EXPECT_TRUE(list == nullptr || !list->isVisible());
                continue;
            }
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(list->isVisible());
        }
}

// A pick in the "Quotes" list writes the quote number into the selection of
// its Tag: the supplier quote list's into the supplier quote selection, any
// other (the customer list's, or none) into the customer quote selection.
TEST_F(JobCardSelectTest, AQuotePickWritesIntoTheSelectionOfItsList)
{
    using M = JobCardSelectMode;
    const struct {
        const char *tag;
        const char *customers; // the customer quote selection's number after the pick
        const char *suppliers; // the supplier quote selection's
    } cases[] = {{"Suppliers", "", "Q7"}, {"Customers", "Q7", ""}, {"", "Q7", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        tavtest::deleteLoadedForms();
        JobCardSelect *customers = JobCardSelect::open(db, M::CustomerQuote);
        JobCardSelect *suppliers = JobCardSelect::open(db, M::SupplierQuote);
        const RecordedListPick r = pickInList(QStringLiteral("Quotes"), QString::fromLatin1(c.tag),
                                              {QStringLiteral("Q7"), QStringLiteral("Paper Mill")});
        EXPECT_EQ(r.outcome, ListOutcome::Handled);
        EXPECT_EQ(box(customers, "JobCardNo")->text(), QString::fromLatin1(c.customers));
        EXPECT_EQ(box(suppliers, "JobCardNo")->text(), QString::fromLatin1(c.suppliers));
        // The list is minimised and keeps its Tag: a second pick goes to the same selection.
        EXPECT_EQ(r.tagCleared, 0);
        EXPECT_EQ(r.after, AfterPick::Minimise);
    }
}

// A row dragged onto a box fills it only from the box's own list; the branch
// row brings its name; a row of any other list is ignored.
TEST_F(JobCardSelectTest, DropsFillTheBoxOfTheirList)
{
    using M = JobCardSelectMode;
    const struct {
        M mode;
        const char *box;
        const char *key;
        bool taken;
    } cases[] = {
            {M::JobCard, "CustCode", "CustomersCode", true},
            {M::JobCard, "CustCode", "SuppliersCode", false},
            {M::JobCard, "CustCode", "Customers Order Numbers", false},
            {M::SupplierQuote, "CustCode", "SuppliersCode", true},
            {M::SupplierQuote, "CustCode", "CustomersCode", false},
            {M::CustomerQuote, "StockCode", "Stock ItemsCode", true},
            {M::CustomerQuote, "StockCode", "CustomersCode", false},
            {M::JobCard, "BranchCode", "Select Branch", true},
            {M::JobCard, "BranchCode", "Stock ItemsCode", false},
            {M::JobCard, "JobCardNo", "Job Cards", true},
            {M::CustomerQuote, "JobCardNo", "Quotes", true},
            {M::JobCard, "JobCardNo", "Sales Agents", false},
    };
    ScriptedMsg msg(gtestMsgFailure()); // no box: a foreign row is ignored
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " <- " + c.key);
        JobCardSelect *s = JobCardSelect::open(db, c.mode);
        QLineEdit *b = box(s, c.box);
        b->setText(QStringLiteral("000")); // a branch code too
        dropOn(b, {QString::fromLatin1(c.key), QStringLiteral("001"), QStringLiteral("North"), QStringLiteral("001")});
        EXPECT_EQ(b->text(), c.taken ? QStringLiteral("001") : QStringLiteral("000"));
    }
    // The branch row brings the branch's name.
    JobCardSelect *cards = JobCardSelect::open(db, M::JobCard);
    dropOn(box(cards, "BranchCode"),
           {QStringLiteral("Select Branch"), QStringLiteral("001"), QStringLiteral("North"), {}});
    EXPECT_EQ(box(cards, "BranchName")->text(), QStringLiteral("North"));
    EXPECT_TRUE(msg.done());
    // The list a row is taken from is put away once the drop is over; a list
    // whose row is ignored stays as it is.
    CustPickList *customers = pickListInstance(PickListKind::Customers);
    CustPickList *stock = pickListInstance(PickListKind::StockItems);
    customers->showFor(QStringLiteral("JobCardSelect"));
    stock->showFor(QStringLiteral("JobCardSelect"));
    cards->JobCardSelectDrop({QStringLiteral("Stock ItemsCode"), QStringLiteral("X"), {}, {}}, stock->grid(),
                             box(cards, "CustCode"));
    cards->JobCardSelectDrop({QStringLiteral("CustomersCode"), QStringLiteral("C1"), {}, QStringLiteral("000")},
                             customers->grid(), box(cards, "CustCode"));
    QCoreApplication::processEvents();
    EXPECT_EQ(box(cards, "CustCode")->text(), QStringLiteral("C1"));
    EXPECT_TRUE(customers->isMinimised());
    EXPECT_EQ(customers->tag(), QString());
    EXPECT_FALSE(stock->isMinimised());
    // The job card list a number is taken from is minimised, not closed.
    cards->btnJobCardNo_Click();
    auto *jobCards = FormRegistry::global().find<SalesAgents>(listKindInfo(ListKind::JobCards).instance.toString());
    ASSERT_NE(jobCards, nullptr);
    const QPointer<SalesAgents> heldCards(jobCards);
    cards->JobCardSelectDrop({QStringLiteral("Job Cards"), QStringLiteral("12"), {}, {}}, jobCards->grid(),
                             box(cards, "JobCardNo"));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(box(cards, "JobCardNo")->text(), QStringLiteral("12"));
    ASSERT_FALSE(heldCards.isNull());
    EXPECT_TRUE(heldCards->isMinimised());
    EXPECT_TRUE(FormRegistry::global().isOpen(listKindInfo(ListKind::JobCards).instance.toString()));
    // The customer dropped carries its branch, which a new job card takes.
    JobCardSelect *s = JobCardSelect::open(db, M::JobCard);
    dropOn(box(s, "CustCode"),
           {QStringLiteral("CustomersCode"), QStringLiteral("C7"), QString(), QStringLiteral("001")});
    msg.expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("31"));
    s->CreateNew_Click();
    EXPECT_EQ(text(QStringLiteral("SELECT BranchCode || '|' || CustCode FROM JobCards WHERE JobCardNo = '31'")),
              QStringLiteral("001|C7"));
}

// Create New offers, in its number box, the next number of the window's job:
// the company's largest card number plus one, or the counter of the window's
// branch plus one for a quotation and for a quote request. A clerk who only
// presses OK takes that number.
TEST_F(JobCardSelectTest, CreateNewOffersTheNextNumberOfItsJob)
{
    addCard(QStringLiteral("7"));
    addCard(QStringLiteral("12"));
    exec(QStringLiteral("UPDATE [Company Setup] SET LastQuoteNo = 40, LastSupplierQuoteNo = 8 WHERE CompanyCode = '00' "
                        "AND BranchCode = '001'"));
    using M = JobCardSelectMode;
    const struct {
        JobCardSelectMode mode;
        const char *branch;
        const char *title;
        const char *offer;
        const char *refusal; // the title of the refusal of a cancelled box
    } cases[] = {
            {M::JobCard, "000", "New Job Card Number", "13", "Invalid JobCard Number"},
            {M::CustomerQuote, "000", "New Quote Number", "201", "Invalid Quote Number"},
            {M::CustomerQuote, "1", "New Quote Number", "41", "Invalid Quote Number"},
            {M::SupplierQuote, "000", "New Quote Request Number", "6", "Invalid Quote Request Number"},
            {M::SupplierQuote, "001", "New Quote Request Number", "9", "Invalid Quote Request Number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.branch);
        JobCardSelect *s = JobCardSelect::open(db, c.mode);
        box(s, "BranchCode")->setText(QString::fromLatin1(c.branch));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput(QString::fromLatin1(c.title), std::nullopt);
        msg.expect(QString::fromLatin1(c.refusal), vbOK);
        s->CreateNew_Click();
        EXPECT_TRUE(msg.done());
        ASSERT_FALSE(msg.shown().isEmpty());
        EXPECT_EQ(msg.shown().front().defaultText, QString::fromLatin1(c.offer));
    }
}

} // namespace
