// The stock movements enquiry window: the item's receipts show each source
// whole, and its issues the line's selling value under "Total Sell".

#include "accounts/accounts_fixture.h"

#include "accounts/forms/AccountGrids.h"
#include "accounts/forms/CustAccTrans.h"
#include "accounts/forms/CustIssues.h"
#include "shell/core/UserRights.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

namespace {

class MovementsWindowTest : public AccountsFixture {
protected:
    // The copies of the issues' documents asked for, "company|branch|number|kind|customer",
    // from here to the end of the test.
    QStringList &captureReprints()
    {
        const AccountEnquiryHooks before = accountEnquiryHooks();
        tavtest::atEveryTearDown([before] { accountEnquiryHooks() = before; });
        accountEnquiryHooks().reprintIssueDocument = [this](const QString &company, const QString &branch,
                                                            const QString &number, const QString &kindWord,
                                                            const QString &customer) {
            m_reprints << QStringList{company, branch, number, kindWord, customer}.join(u'|');
        };
        return m_reprints;
    }
    // A double click on a row of the issues (its reference cell current).
    static void openRow(CustIssues *form, int row)
    {
        form->grid()->setCurrentIndex(form->model()->index(row, 3));
        form->Grid1_DblClick();
    }

private:
    QStringList m_reprints;
};

TEST_F(MovementsWindowTest, TheItemsReceiptsShowTheirSourceWhole)
{
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES ('00', '000', 'S1', 'Bolts')");
    // A source longer than the designed column holds at a wide font.
    sql("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Destination, QtyReceived, Reference, Cost, "
        "TotalCost, Period) VALUES ('00', '000', 'S1', 'Openin', 4, 'R1', 2, 8, 1), "
        "('00', '000', 'S1', 'WWWWWWWWWWWWWWWWWWWW', 1, 'R2', 2, 2, 1)");
    programState().UserRights = allRightsString();
    CustIssues *form = CustIssues::openFor(QStringLiteral("Receipts From Suppliers"), {key("S1"), "Bolts"});
    ASSERT_NE(form, nullptr);
    QTableView *grid = form->grid();
    ASSERT_EQ(form->model()->rowCount(), 2);
    EXPECT_EQ(form->model()->headerData(0, Qt::Horizontal).toString(), "Source");
    const QFontMetrics fm(grid->font());
    for (const char *text : {"Openin", "WWWWWWWWWWWWWWWWWWWW"})
        EXPECT_GT(grid->columnWidth(0), fm.horizontalAdvance(QString::fromLatin1(text))) << text;
    // Other columns keep at least their designed width.
    EXPECT_GE(grid->columnWidth(1), twipsToPixels(2200));
}

// A double click on an issue opens the copy of its invoice: the reference, at
// the window's company and branch (the customer's, or the stock item's).
TEST_F(MovementsWindowTest, AnIssueOpensTheCopyOfItsInvoiceAtItsBranch)
{
    sql("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '001', 'C1', 'Cobalt')");
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES ('00', '001', 'S1', 'Bolts')");
    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, QtyIssued, Reference, UnitCost, "
        "Proceeds, Period) VALUES ('00', '001', 'S1', 'C1', 4, ' INV42 ', 2, 8, 1)");
    programState().UserRights = allRightsString();
    const QStringList &opened = captureReprints();
    for (const char *caption : {"Issues To Customer", "Issues To Customers"}) {
        SCOPED_TRACE(caption);
        const bool item = QLatin1String(caption) == QLatin1String("Issues To Customers");
        CustIssues *form = CustIssues::openFor(QString::fromLatin1(caption),
                                               {key(item ? "S1" : "C1", "001"), item ? "Bolts" : "Cobalt"});
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->model()->rowCount(), 1);
        openRow(form, 0);
        form->close();
    }
    EXPECT_EQ(opened, QStringList({"00|001|INV42|Invoice|C1", "00|001|INV42|Invoice|C1"}));
}

// A credit note's lines stand among the issues with a negative quantity, and
// its number may also be an invoice's (the two are counted apart): each row
// opens the copy of its own document.
TEST_F(MovementsWindowTest, AReturnedIssueOpensTheCopyOfItsCreditNote)
{
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES ('00', '000', 'S1', 'Bolts')");
    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, QtyIssued, Reference, Period, [Date]) "
        "VALUES ('00', '000', 'S1', 'C1', 4, '5', 1, '2001-03-01'), ('00', '000', 'S1', 'C1', -1, '5', 1, "
        "'2001-03-02')");
    programState().UserRights = allRightsString();
    const QStringList &opened = captureReprints();
    CustIssues *form = CustIssues::openFor(QString(), {key("C1"), "Cobalt"});
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->model()->rowCount(), 2);
    for (int row : {0, 1}) openRow(form, row);
    EXPECT_EQ(opened, QStringList({"00|000|5|Invoice|C1", "00|000|5|Credit Note|C1"}));
}

// Each click of the tick and each change of a period box (every keystroke)
// reads the movements again: an issue whose item has no stock record goes and
// comes with the tick, a period outside the range with the boxes; an empty
// result shows "No Data To Display" in the grid's place.
TEST_F(MovementsWindowTest, TheTickAndThePeriodBoxesReadTheMovementsAgain)
{
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES ('00', '000', 'S1', 'Bolts')");
    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, QtyIssued, Reference, Period) VALUES "
        "('00', '000', 'S1', 'C1', 4, 'INV1', 1), ('00', '000', 'GONE', 'C1', 2, 'INV2', 3)");
    programState().UserRights = allRightsString();
    CustIssues *form = CustIssues::openFor(QString(), {key("C1"), "Cobalt"});
    ASSERT_NE(form, nullptr);
    auto *tick = form->findChild<QCheckBox *>(QStringLiteral("DisplayAll"));
    auto *from = form->findChild<QLineEdit *>(QStringLiteral("FromPeriod"));
    auto *to = form->findChild<QLineEdit *>(QStringLiteral("ToPeriod"));
    ASSERT_TRUE(tick && from && to);
    EXPECT_EQ(tick->text(), "Display all issues");
    EXPECT_EQ(form->model()->rowCount(), 2);
    tick->click();
    EXPECT_EQ(form->model()->rowCount(), 1);
    tick->click();
    EXPECT_EQ(form->model()->rowCount(), 2);
    to->setText(QStringLiteral("2"));
    EXPECT_EQ(form->model()->rowCount(), 1);
    from->setText(QStringLiteral("3")); // after the To period: nothing
    auto *noRecords = form->findChild<QLabel *>(QStringLiteral("NoRecords"));
    ASSERT_NE(noRecords, nullptr);
    EXPECT_TRUE(noRecords->isVisibleTo(form));
    EXPECT_EQ(noRecords->text(), "No Data To Display");
    EXPECT_FALSE(form->grid()->isVisibleTo(form));
    to->setText(QStringLiteral("12"));
    EXPECT_FALSE(noRecords->isVisibleTo(form));
    EXPECT_EQ(form->model()->rowCount(), 1); // the issue of period 3
}

// A reading that fails asks "Grid creation error": Yes reads again, and asks
// again while it fails; No closes the window.
TEST_F(MovementsWindowTest, YesToTheGridErrorReadsAgainAndNoClosesTheWindow)
{
    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, QtyIssued, Reference, Period) VALUES "
        "('00', '000', 'S1', 'C1', 4, 'INV1', 1)");
    programState().UserRights = allRightsString();
    QPointer<CustIssues> form = CustIssues::openFor(QString(), {key("C1"), "Cobalt"});
    ASSERT_FALSE(form.isNull());
    ASSERT_EQ(form->model()->rowCount(), 1);
    sql("ALTER TABLE Issues RENAME TO IssuesAway");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Grid creation error"), vbYes, std::nullopt, MsgIcon::Question, MsgButtons::YesNo});
        msg.expect({QStringLiteral("Grid creation error"), vbNo});
        form->findChild<QLineEdit *>(QStringLiteral("ToPeriod"))->setText(QStringLiteral("2"));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(msg.shown().size(), 2);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    sql("ALTER TABLE IssuesAway RENAME TO Issues");
}

// An item's issue on a document of another branch (the document took its
// stock from the item's branch) opens the copy at the document's branch.
TEST_F(MovementsWindowTest, AnItemsIssueOpensItsInvoiceAtTheDocumentsBranch)
{
    sql("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'C1', 'Cobalt')");
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES ('00', '001', 'S1', 'Bolts')");
    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, QtyIssued, Reference, Period) VALUES "
        "('00', '001', 'S1', 'C1', 4, 'INV7', 1)");
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Transaction], Amount, Period) VALUES "
        "('00', '000', 'C1', 'INV7', 10, 1)");
    programState().UserRights = allRightsString();
    const QStringList &opened = captureReprints();
    CustIssues *form = CustIssues::openFor(QStringLiteral("Issues To Customers"), {key("S1", "001"), "Bolts"});
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->model()->rowCount(), 1);
    openRow(form, 0);
    form->close();
    EXPECT_EQ(opened, QStringList({"00|000|INV7|Invoice|C1"}));
}

} // namespace
