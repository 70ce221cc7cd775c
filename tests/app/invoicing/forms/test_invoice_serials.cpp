// The document form's serial prompt: the supplied units of a stock line open
// the capture list under that line, and a deleted line or a closed document
// takes its capture rows and the list with it.

#include "invoicing/invoice_form_fixture.h"

#include "picklists/forms/SalesAgents.h"

#include "ui/FormRegistry.h"

#include <QCoreApplication>
#include <QTableView>

namespace {

using namespace invtest;

class InvoiceSerialsTest : public InvoiceFormTest {
protected:
    void SetUp() override
    {
        InvoiceFormTest::SetUp();
        addCustomer(CustomerSpec{});
        addStock(StockSpec{});
        setOption(QStringLiteral("SerialNumberTracking"), Variant(true));
    }
    static SalesAgents *captureList() { return FormRegistry::global().find<SalesAgents>("SerialNumbersList"); }
};

TEST_F(InvoiceSerialsTest, SuppliedUnitsAreCapturedUnderTheirLineWhichTakesThemAlong)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *f = openInvoice();
    type(f, "CodeSelect", QStringLiteral("C1"));
    enterLine(f, "S1", "2", "25");
    enterLine(f, "S1", "1", "25");
    ASSERT_EQ(f->model().lines.size(), 2u);
    const QString first = QStringLiteral("L%1").arg(f->model().lines[0].lineId);
    const QString second = QStringLiteral("L%1").arg(f->model().lines[1].lineId);
    auto captured = [&] {
        std::vector<std::string> out;
        Statement s(*db, QStringLiteral("SELECT Reference, BranchCode, StockCode, count(*) FROM SerialNumberCapture "
                                        "WHERE DocKey = ? GROUP BY Reference ORDER BY min(ID)"));
        s.bindAll({Variant(f->model().docKey)});
        while (s.step())
            out.push_back(QStringLiteral("%1|%2|%3|%4")
                                  .arg(s.readText(0), s.readText(1), s.readText(2), s.readText(3))
                                  .toStdString());
        return out;
    };
    EXPECT_EQ(captured(), (std::vector<std::string>{first.toStdString() + "|000|S1|2",
                                                    second.toStdString() + "|000|S1|1"}));
    SalesAgents *list = captureList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), QStringLiteral("Serial Numbers - S1"));
    EXPECT_EQ(list->model()->rowCount(), 1); // the line entered last

    msg.expect(ExpectedBox{QStringLiteral("Confirm Deletion"), vbYes, std::nullopt, std::nullopt, std::nullopt});
    f->deleteLineRow(0);
    EXPECT_EQ(captured(), (std::vector<std::string>{second.toStdString() + "|000|S1|1"}));
    EXPECT_EQ(captureList(), list); // it shows the other line

    msg.expect(ExpectedBox{QStringLiteral("Invoice Abort"), vbYes, std::nullopt, std::nullopt, std::nullopt});
    const QString docKey = f->model().docKey;
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(captureList(), nullptr);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM SerialNumberCapture")).toLongLong(), 0);
    EXPECT_TRUE(msg.done());
}

} // namespace
