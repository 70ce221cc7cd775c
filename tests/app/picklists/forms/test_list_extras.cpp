#include "picklists/picklists_fixture.h"

#include "../../../common/report/report_test_support.h"

#include "picklists/forms/CostLedgerAllocationGrid.h"
#include "picklists/forms/ListPrinting.h"

namespace {

class ListExtrasTest : public PickListsFixture {
protected:
    void SetUp() override
    {
        PickListsFixture::SetUp();
        ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
        ReportEngine::open();
        setCurrentReportPrinter(PrintToPdfName);
    }
    void TearDown() override
    {
        ReportEngine::close();
        ReportEngine::setReportsFolder(QString());
        PickListsFixture::TearDown();
    }
    void unit(const char *serial, const char *destination)
    {
        db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, [Desc], SerialNo) VALUES ('00', "
                    "'000', 'PUMP', 'Water pump', ?)",
                    {Variant(serial)});
        db->execute("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, "
                    "[Date], Reference) VALUES ('00', '000', ?, 'PUMP', ?, '2024-05-02', 'INV1')",
                    {Variant(serial), Variant(destination)});
    }
};

TEST_F(ListExtrasTest, TheUnitsReportPrintsTheMarkedUnitsOnly)
{
    addDebtor("00", "000", "C001", "Customer One");
    unit("A1", "C001");
    unit("B2", "C001");
    unit("C3", "C001");
    unit("D4", "C002");
    const QString pdf = tempPath("units.pdf");
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintCustomerUnits("C001", {"A1", "B2"}, false, pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("A1"));
    EXPECT_TRUE(text.contains("B2"));
    EXPECT_FALSE(text.contains("C3"));
    EXPECT_FALSE(text.contains("D4"));
    EXPECT_TRUE(text.contains("Customer One"));
    EXPECT_TRUE(text.contains("Acme"));
}

TEST_F(ListExtrasTest, TheUnitsReportSaysWhyItPrintsNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"No Units Defined For Customer", vbOK, "There are no units defined yet for this customer",
                MsgIcon::Information, MsgButtons::OK});
    EXPECT_FALSE(PrintCustomerUnits("C001", {"A1"}, true));
    msg.expect({"No Units Selected", vbOK});
    EXPECT_FALSE(PrintCustomerUnits("C001", {}, false));
    msg.expect({"Printer Selection Error", vbOK});
    answerPrinterForm("btnCancel");
    EXPECT_FALSE(PrintCustomerUnits("C001", {"A1"}, false, tempPath("never.pdf")));
    EXPECT_FALSE(QFile::exists(tempPath("never.pdf")));
    EXPECT_TRUE(msg.done());
}

TEST_F(ListExtrasTest, TheAllocationGridShowsOnlyItsLinesSavedRows)
{
    CostLedgerAllocationGrid grid;
    CostLedgerLine line{"001", "5000", "CL1", 2, "ANNA", "S1:Invoice:1"};
    grid.layOut(*db, line);
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.cellText(1, 0), "1");
    EXPECT_EQ(grid.cellText(1, 1), "001");
    EXPECT_EQ(grid.cellText(1, 2), "5000");
    EXPECT_EQ(grid.cellText(1, 3), "CL1");
    EXPECT_EQ(grid.cellText(1, 4), "");
    EXPECT_EQ(grid.currentColumn(), CostLedgerAllocationGrid::kContractColumn);
    EXPECT_EQ(grid.horizontalHeaderItem(4)->text(), "Contract Number");
    EXPECT_FALSE(grid.item(0, 3)->flags() & Qt::ItemIsEditable);

    const char *rows[][5] = {{"K1", "SUB1", "10.5", "ANNA", "2"},
                             {"K2", "SUB2", "20", "ANNA", "2"},
                             {"K3", "SUB3", "30.25", "ANNA", "2"},
                             {"X", "X", "99", "BOB", "2"},
                             {"Y", "Y", "98", "ANNA", "3"}};
    for (auto &r : rows)
        db->execute("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, "
                    "CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES ('001', '5000', 'CL1', ?, ?, ?, ?, "
                    "?, 'S1:Invoice:1')",
                    {Variant(r[0]), Variant(r[1]), Variant(QString::fromLatin1(r[2]).toDouble()), Variant(r[3]),
                     Variant(QString::fromLatin1(r[4]).toInt())});
    db->execute("INSERT INTO CostLedgerTransTmp (BranchCode, CostCentre, Amount, [User], LineItem, DocKey) VALUES "
                "('001', 'Z', 1, 'ANNA', 2, 'S1:Invoice:2')");
    grid.setRowCount(6); // rows of an earlier line on screen
    grid.layOut(*db, line);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cellText(1, 4) + grid.cellText(2, 4) + grid.cellText(3, 4), "K1K2K3");
    EXPECT_EQ(grid.cellText(3, 0), "3");
    EXPECT_EQ(grid.cellText(3, 6), "30.25");
    EXPECT_EQ(grid.cellText(2, 5), "SUB2");
}

} // namespace
