// The document form as a clerk meets it: an unknown account code said on
// leaving it and before Accept's question, lines entered before the customer
// taking the customer's rate, boxes stopped at their columns' lengths, the
// header's time and clerk, the branch lists and the form's context menu.

#include "invoicing/invoice_form_fixture.h"

#include "invoicing/forms/InvoiceSetup.h"
#include "masters/forms/RtClick.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_rows.h"
#include "shell/core/program_state.h"
#include "ui/FormRegistry.h"
#include "errors/message_sink.h"
#include "db/database.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace invtest;

namespace {

QString cell(Invoice *form, int row, int column)
{
    auto *grid = form->findChild<QTableView *>(QStringLiteral("Grid1"));
    return grid->model()->index(row, column).data().toString();
}

ExpectedBox box(const char *title, int answer = vbOK)
{
    return ExpectedBox{QString::fromLatin1(title), answer, std::nullopt, std::nullopt, std::nullopt};
}

// Types the text into the box key by key, as a clerk does.
void keyIn(QWidget *box, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

class InvoiceEntryChecks : public InvoiceFormTest {
protected:
    void SetUp() override
    {
        InvoiceFormTest::SetUp();
        addCustomer(CustomerSpec{});
        StockSpec s;
        s.avgCost = 10;
        addStock(s);
    }
};

// The clerk's answers to "Error Loading Form": the company's set-up is put
// back before a Yes, so the step tried again succeeds.
class LoadErrorAnswers : public MessageSink {
public:
    LoadErrorAnswers(Database &db, int answer) : m_db(db), m_answer(answer) {}
    int show(const MsgRequest &box) override
    {
        titles << box.title;
        if (box.title == QLatin1String("Error Loading Form") && m_answer == vbYes)
            m_db.execute(QStringLiteral("ALTER TABLE SetupAway RENAME TO [Company Setup]"));
        return m_answer;
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    QStringList titles;

private:
    Database &m_db;
    int m_answer;
};

// The company's set-up that cannot be read while the form loads asks "Error
// Loading Form" (not the set-up's "Data Access Contention"): Yes tries the
// step again, No ends the load there with the form as far as it got.
TEST_F(InvoiceEntryChecks, ALoadErrorAsksErrorLoadingFormAndYesTriesAgain)
{
    const struct {
        int answer;
        const char *message;
    } cases[] = {{vbYes, "Thank you"}, {vbNo, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        db->execute(QStringLiteral("ALTER TABLE [Company Setup] RENAME TO SetupAway"));
        LoadErrorAnswers clerk(*db, c.answer);
        MessageSink *before = setMessageSink(&clerk);
        auto form = std::make_unique<Invoice>(DocumentKind::SupplierInvoice, db);
        setMessageSink(before);
        EXPECT_EQ(clerk.titles, QStringList{QStringLiteral("Error Loading Form")});
        EXPECT_EQ(text(form.get(), "Message"), QString::fromLatin1(c.message));
        form.reset();
        if (c.answer == vbNo) db->execute(QStringLiteral("ALTER TABLE SetupAway RENAME TO [Company Setup]"));
    }
}

// A code no account has, left, opens the kind's account list on what was
// typed (no box); Accept refuses it before its question.
TEST_F(InvoiceEntryChecks, AnUnknownAccountCodeOpensTheListAndAcceptRefusesIt)
{
    addSupplier(QStringLiteral("S9"));
    ScriptedMsg msg(gtestMsgFailure());
    struct Case {
        DocumentKind kind;
        PickListKind list;
    } cases[] = {
            {DocumentKind::CustomerInvoice, PickListKind::Customers},
            {DocumentKind::SupplierInvoice, PickListKind::Suppliers},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        Invoice *form = openInvoice(c.kind);
        type(form, "CodeSelect", QStringLiteral("C999"));
        EXPECT_TRUE(msg.shown().isEmpty());
        EXPECT_EQ(text(form, "NameSelect"), QString()); // nothing of any account
        CustPickList *list = pickList(c.list);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->codeSearchBox()->text(), QStringLiteral("C999"));
        EXPECT_EQ(list->tag(), kindPickListKey(c.kind));
    }
    Invoice *form = documentForm(DocumentKind::CustomerInvoice);

    // Accept says it before asking, and posts nothing.
    edit(form, "CodeSelect")->setText(QStringLiteral("C999"));
    msg.expect(box("Invalid Customer Code Specified"));
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), 0);

    type(form, "CodeSelect", QStringLiteral("C1"));
    EXPECT_EQ(text(form, "NameSelect"), QStringLiteral("Customer One"));
    enterLine(form, "S1", "1", "25");
    msg.expect(box("Confirm Transaction Update", vbYes));
    msg.expect(box("Invoice Processed"));
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), 1);
}

TEST_F(InvoiceEntryChecks, LinesEnteredBeforeTheCustomerTakeTheCustomersVatRate)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    // No customer yet: the item sells at 0 % for now.
    msg.expect(box("Invoice Warning - 0% VAT"));
    enterLine(form, "S1", "2", "25");
    // A second line whose rate the clerk types stays at that rate.
    msg.expect(box("Invoice Warning - 0% VAT"));
    type(form, "StkCodeSelect", QStringLiteral("S1"));
    type(form, "Supplied", QStringLiteral("2"));
    type(form, "SellPrice", QStringLiteral("25"));
    edit(form, "VATPerc")->setText(QStringLiteral("5"));
    emit edit(form, "VATPerc")->textEdited(QStringLiteral("5"));
    leave(edit(form, "VATPerc"));
    leave(edit(form, "Total"));
    // The third line is still in the entry row.
    msg.expect(box("Invoice Warning - 0% VAT"));
    type(form, "StkCodeSelect", QStringLiteral("S1"));
    type(form, "Supplied", QStringLiteral("1"));
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(form->model().lines.size(), 2u);
    EXPECT_EQ(cell(form, 0, 10), QStringLiteral("0"));

    type(form, "CodeSelect", QStringLiteral("C1")); // VAT rate 14
    EXPECT_EQ(cell(form, 0, 10), QStringLiteral("14"));
    EXPECT_EQ(cell(form, 0, 11), QStringLiteral("57.00"));
    EXPECT_EQ(cell(form, 1, 10), QStringLiteral("5"));
    EXPECT_EQ(cell(form, 1, 11), QStringLiteral("52.50"));
    EXPECT_EQ(text(form, "VATPerc"), QStringLiteral("14"));
    EXPECT_EQ(text(form, "VAT"), QStringLiteral("9.50"));
    EXPECT_EQ(text(form, "OverAllTotal"), QStringLiteral("109.50"));

    // Another customer: the lines at the first customer's rate take the new
    // customer's (the invoice is his now), the rate the clerk typed stays.
    CustomerSpec other;
    other.code = QStringLiteral("C2");
    other.vat = 0;
    addCustomer(other);
    type(form, "CodeSelect", QStringLiteral("C2"));
    EXPECT_EQ(cell(form, 0, 10), QStringLiteral("0"));
    EXPECT_EQ(cell(form, 0, 11), QStringLiteral("50.00"));
    EXPECT_EQ(cell(form, 1, 10), QStringLiteral("5"));
    EXPECT_EQ(text(form, "VATPerc"), QStringLiteral("0"));
    EXPECT_EQ(text(form, "VAT"), QStringLiteral("2.50"));
    EXPECT_TRUE(msg.done());
}

// A price with a letter in it ("5O.00"), or a decimal comma typed by habit
// ("2,5", never 25.00), is refused when its box is left and when the line is
// stored, named by its caption, never read as another figure.
TEST_F(InvoiceEntryChecks, APriceThatIsNoNumberIsRefusedNamingItsBox)
{
    const struct {
        DocumentKind kind;
        const char *text;
    } kinds[] = {{DocumentKind::SupplierInvoice, "Cost Price must be a number!"},
                 {DocumentKind::CustomerInvoice, "Sell Price must be a number!"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.text);
        ScriptedMsg msg(gtestMsgFailure());
        Invoice *form = openInvoice(k.kind);
        msg.expect(box("Invoice Warning - 0% VAT"));
        type(form, "StkCodeSelect", QStringLiteral("S1"));
        type(form, "Supplied", QStringLiteral("2"));
        for (const char *price : {"5O.00", "2,5"}) {
            SCOPED_TRACE(price);
            msg.expect({QStringLiteral("Invalid Amount"), vbOK, QString::fromLatin1(k.text)});
            type(form, "SellPrice", QString::fromLatin1(price));
            EXPECT_TRUE(msg.done());
            EXPECT_EQ(text(form, "SellPrice"), QString::fromLatin1(price));
            // Nor is the line stored with it.
            msg.expect({QStringLiteral("Invalid Amount"), vbOK, QString::fromLatin1(k.text)});
            leave(edit(form, "Total"));
            EXPECT_TRUE(msg.done());
            EXPECT_TRUE(form->model().lines.empty());
        }
    }
}

TEST_F(InvoiceEntryChecks, TypingStopsAtTheLengthOfTheColumnABoxStandsFor)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    struct Case {
        const char *box;
        int length;
    } cases[] = {
            {"StkNameSelect", 255}, // the line's description
            {"PostAdd1", 50},       // the account's columns
            {"DelAdd4", 50},
            {"PostCode", 10},
            {"Telephone", 20},
            {"CreditTerms", 30},
            {"NameSelect", 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        QLineEdit *e = edit(form, c.box);
        e->clear();
        keyIn(e, QString(1000, QLatin1Char('d')));
        EXPECT_EQ(e->text().size(), c.length);
    }
    // The description typed is the line's whole description.
    QLineEdit *description = edit(form, "StkNameSelect");
    description->clear();
    type(form, "StkCodeSelect", QStringLiteral("S1"));
    description->clear();
    keyIn(description, QString(1000, QLatin1Char('d')));
    type(form, "Supplied", QStringLiteral("1"));
    leave(edit(form, "Total"));
    ASSERT_EQ(form->model().lines.size(), 1u);
    EXPECT_EQ(cell(form, 0, 1), QString(255, QLatin1Char('d')));
    EXPECT_TRUE(msg.done());
}

TEST_F(InvoiceEntryChecks, TheHeaderShowsTheTimeOfLoadingAndTheClerk)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    const QString time = form->findChild<QLabel *>(QStringLiteral("Time"))->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d$")).match(time).hasMatch()) << time.toStdString();
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("UserName"))->text(), QStringLiteral("CLERK"));
}

TEST_F(InvoiceEntryChecks, TheBranchBoxesOpenTheBranchListThatWritesBackIntoThem)
{
    registerListRows();
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    SalesAgents *list = nullptr;
    // The account's branch: its button.
    form->findChild<QPushButton *>(QStringLiteral("btnDrsBranchCode"))->click();
    list = listWindow(ListKind::SelectBranch);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tag(), QStringLiteral("Invoice - CustomerCustomer"));
    list->setCurrentBookmark(list->model()->bookmarkAt(1));
    list->DispatchListSelection();
    EXPECT_EQ(text(form, "DrsBranchCode"), QStringLiteral("001"));
    EXPECT_EQ(text(form, "DrsBranchName"), QStringLiteral("Branch 001"));

    // The stock line's branch: a double click on its box, and its button.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(edit(form, "StkBranchName"), &dbl);
    EXPECT_EQ(list->tag(), QStringLiteral("Invoice - CustomerStock"));
    list->setTag(QString());
    form->findChild<QPushButton *>(QStringLiteral("btnStkBranchCode"))->click();
    EXPECT_EQ(list->tag(), QStringLiteral("Invoice - CustomerStock"));
    list->setCurrentBookmark(list->model()->bookmarkAt(1));
    list->DispatchListSelection();
    EXPECT_EQ(text(form, "StkBranchCode"), QStringLiteral("001"));
    EXPECT_EQ(form->entryLine().stockBranch, QStringLiteral("001"));
    EXPECT_TRUE(msg.done());
}

TEST_F(InvoiceEntryChecks, ARightClickOnTheBackgroundOrTheLinesTabOpensTheFormsMenu)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    form->layout()->activate();
    auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    // A click near the bottom right corner: on the form's own margin when the
    // target is the form.
    auto rightClick = [](QWidget *w) {
        const QPoint at(w->width() - 2, w->height() - 2);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
    };
    struct Case {
        int tab;
        QWidget *target;
        bool menu;
    } cases[] = {
            {0, tabs->tabBar(), false}, // the header's tab: nothing
            {1, tabs->tabBar(), true},
            {1, tabs->widget(1), true}, // the lines' page background
            {0, form, true},            // the form's own background
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        tabs->setCurrentIndex(c.tab);
        rightClick(c.target);
        RtClick *menu = RtClick::openMenu();
        EXPECT_EQ(menu != nullptr, c.menu);
        if (menu) {
            EXPECT_EQ(menu->tag(), QStringLiteral("StkNameSelect"));
            menu->close();
        }
    }
}

TEST_F(InvoiceEntryChecks, TheLinesAndTheDescriptionShowTheSharedMenuAndTheFormGoesOn)
{
    // The menus open without holding the form (no loop of their own): the
    // call that shows one returns with the menu open, and its items run on
    // the form that showed it.
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    enterLine(form, "S1", "2", "25");
    enterLine(form, "S1", "1", "30");
    ASSERT_EQ(form->model().lines.size(), 2u);
    auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    tabs->setCurrentIndex(1);
    form->layout()->activate();
    auto *grid = form->findChild<QTableView *>(QStringLiteral("Grid1"));
    auto rightClick = [](QWidget *w, QPoint at) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
    };

    // Below the rows: the grid's menu, with nothing to delete.
    rightClick(grid->viewport(), QPoint(5, grid->viewport()->height() - 2));
    RtClick *menu = RtClick::openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->tag(), QStringLiteral("Grid1Invoice - Customer"));
    EXPECT_FALSE(menu->action(MenuItem::Delete)->isEnabled());
    menu->close();

    // On the second row: Delete asks, then takes that row away.
    rightClick(grid->viewport(), grid->visualRect(grid->model()->index(1, 1)).center());
    menu = RtClick::openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->action(MenuItem::Delete)->isEnabled());
    msg.expect(box("Confirm Deletion", vbYes));
    menu->action(MenuItem::Delete)->trigger();
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(form->model().lines.size(), 1u);
    EXPECT_EQ(cell(form, 0, 11), QStringLiteral("57.00"));

    // The description's menu: Memo Edit opens the line's memo editor.
    auto *description = edit(form, "StkNameSelect");
    rightClick(description, QPoint(2, 2));
    menu = RtClick::openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->tag(), QStringLiteral("Invoice - CustomerStkNameSelect"));
    ASSERT_TRUE(menu->action(MenuItem::MemoEdit)->isEnabled());
    menu->action(MenuItem::MemoEdit)->trigger();
    EXPECT_EQ(RtClick::openMenu(), nullptr);
    EXPECT_NE(FormRegistry::global().find<QWidget>(QStringLiteral("InvoiceMemo")), nullptr);

    // A supplier's document has no line memo: no menu at all.
    addSupplier(QStringLiteral("S9"));
    Invoice *supplier = openInvoice(DocumentKind::SupplierInvoice);
    rightClick(edit(supplier, "StkNameSelect"), QPoint(2, 2));
    EXPECT_EQ(RtClick::openMenu(), nullptr);
}

} // namespace
