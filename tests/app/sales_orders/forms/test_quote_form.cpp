// The quotation form: a customer quote and a supplier quote request of the
// same number each show their own lines and total; the header saved on
// Update; a line typed into the new-line row written with its header.

#include "sales_orders/orders_fixture.h"

#include "sales_orders/forms/Quotes.h"

#include "shell/core/program_state.h"
#include "ui/FormRegistry.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class QuoteFormTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        programState().CurrentCompanyCode = QStringLiteral("00");
        for (const char *kind : {"Customer", "Supplier"})
            exec(QStringLiteral("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, StockCode, CustCode, [Date]) "
                                "VALUES ('00', '000', 'Q0012', ?, 'C001', '2024-04-02')"),
                 {QString::fromLatin1(kind)});
        exec(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, Quantity, "
                            "SellPrice, RemoteTableID) VALUES ('00', '000', 'Q0012', 'Labour', 2.5, 5, 1), "
                            "('00', '000', 'Q0012', 'Parts', 1, 100, 2)"));
    }
    void TearDown() override
    {
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OrdersTest::TearDown();
    }
    static Quotes *form(QuoteKind kind)
    {
        return FormRegistry::global().find<Quotes>(kind == QuoteKind::Supplier ? QStringLiteral("SupplierQuotesForm")
                                                                               : QStringLiteral("Quotes"));
    }
};

TEST_F(QuoteFormTest, EachKindShowsItsOwnLinesAndTotal)
{
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    ASSERT_TRUE(Quotes::LoadSupplierQuoteRequest(db, QStringLiteral("Q0012")));
    EXPECT_FALSE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q9")));
    Quotes *customer = form(QuoteKind::Customer);
    Quotes *supplier = form(QuoteKind::Supplier);
    ASSERT_TRUE(customer && supplier);
    EXPECT_EQ(supplier->windowTitle(), QStringLiteral("Supplier Quote Request"));
    EXPECT_EQ(customer->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("12.5"));
    EXPECT_EQ(supplier->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("100"));
    EXPECT_EQ(customer->grid()->rowCount(), 2); // its line and the new-line row
    EXPECT_FALSE(customer->findChild<QPushButton *>(QStringLiteral("btnConvertToJobCard"))->isEnabled());
    EXPECT_TRUE(supplier->findChild<QPushButton *>(QStringLiteral("btnConvertToOrder"))->isHidden());
}

TEST_F(QuoteFormTest, UpdateSavesTheHeaderAndALineIsWrittenOnLeavingIt)
{
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    f->findChild<QCheckBox *>(QStringLiteral("Accepted"))->setChecked(true);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Quotation Saved"), vbOK);
        f->Update_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(QuoteAccepted, ',') FROM Quotes ORDER BY ID")).toText(),
              QStringLiteral("1,0"));

    // A stock code typed into the new-line row brings the item when the row is left.
    QTableWidget *g = f->grid();
    g->setCurrentCell(1, 0);
    g->item(1, 0)->setText(QStringLiteral("b1"));
    g->item(1, 2)->setText(QStringLiteral("3"));
    g->setCurrentCell(0, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Description || '|' || Comments || '|' || RemoteTableID FROM QuoteItems "
                                    "WHERE Quantity = 3"))
                      .toText(),
              QStringLiteral("B1|Item B1|1"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("42.5"));
    EXPECT_EQ(g->rowCount(), 3);
}

} // namespace
