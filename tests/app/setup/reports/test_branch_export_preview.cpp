// The branch export's previews: the rows the export would send next, staged
// (customers, suppliers, ledger) or selected (cost ledger), headed by the
// receiving company's short name and the last ID; nothing is sent or stored.

#include "ledger_reports/reports/analysis_reports_fixture.h"

#include "setup/reports/BranchExportPreview.h"

namespace {

class BranchExportPreviewTest : public AnalysisReportsTest {
protected:
    void trans(const char *table, const char *branch, const char *code, const char *amount)
    {
        db->execute(QStringLiteral("INSERT INTO [%1] (CompanyCode, BranchCode, Code, [Date], [Transaction], [Type], "
                                   "Amount, [Desc], Period) VALUES ('00', ?, ?, '2024-05-01', 'INV1', 'IN', ?, 'Row', 3)")
                            .arg(QString::fromLatin1(table)),
                    {Variant(branch), Variant(code), Variant(amount)});
    }
};

TEST_F(BranchExportPreviewTest, SupplierRowsAboveTheLastIdUnderTheReceivingCompanysName)
{
    trans("CrsTrans", "001", "SUPPOLD", "-5");   // 1: sent already
    trans("CrsTrans", "001", "SUPPNEW", "-20.5"); // 2
    trans("CrsTrans", "000", "SUPPOTHER", "-7"); // 3: the other branch
    // 4: another company of the file, which the export sends as well
    db->execute(QStringLiteral("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Amount) VALUES "
                               "('01', '001', 'SUPPCO01', -3)"));
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintBranchExportPreview(db, ExportTable::Crs, 2, QStringLiteral("00"), 1,
                                         QStringLiteral("/data/North Branch.db")));
    EXPECT_EQ(shownTitle(), QStringLiteral("Suppliers Export Preview"));
    const QString text = shownPdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Creditors Transactions Export For North Branch"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("From ID 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("SUPPNEW"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("SUPPOLD")));
    EXPECT_FALSE(text.contains(QStringLiteral("SUPPOTHER")));
    // The rows the export sends next; branch "001" rows show their stored branch here.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Code || '/' || BranchCode) FROM "
                                        "(SELECT Code, BranchCode FROM rpt.CreditorsJournals ORDER BY ID)"))
                      .toText(),
              QStringLiteral("SUPPNEW/001,SUPPCO01/001"));
}

TEST_F(BranchExportPreviewTest, EveryLedgerHasItsLayoutTitleAndCaption)
{
    trans("DrsTrans", "000", "CUST1", "12");
    trans("LedTrans", "000", "1000", "3");
    db->execute(QStringLiteral("INSERT INTO CostLedgerTrans (BranchCode, CostLedgCode, Amount, TransactionRef) VALUES "
                               "('000', 'JOB1', 9, 'CL-REF'), ('001', 'JOB2', 4, 'CL-OTHER')"));
    struct Case {
        ExportTable table;
        const char *title;
        const char *expected;
        const char *absent;
    };
    for (const Case &c : {Case{ExportTable::Drs, "Customers Export Preview", "Debtors Transactions Export For Company 000", "CL-REF"},
                          Case{ExportTable::Led, "General Ledger Export Preview", "General Ledger Transactions Export For Company 000", "CUST1"},
                          Case{ExportTable::CostLed, "Cost Ledger Export Preview - Branch 000", "CL-REF", "CL-OTHER"}}) {
        SCOPED_TRACE(c.title);
        answerPrinterForm("btnOK");
        ASSERT_TRUE(PrintBranchExportPreview(db, c.table, 1, QStringLiteral("00"), 0, QStringLiteral(" ")));
        EXPECT_EQ(shownTitle(), QString::fromLatin1(c.title));
        const QString text = shownPdfText();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.expected))) << qPrintable(text);
        EXPECT_FALSE(text.contains(QString::fromLatin1(c.absent)));
        EXPECT_TRUE(text.contains(QStringLiteral("From ID 0")));
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM DataMaintenance")).toLongLong(), 0);
}

} // namespace

namespace {

// The printer choice cancelled, on a staged and on a selected preview: the one
// line "Unable to select the specified printer!", no preview shown.
TEST_F(BranchExportPreviewTest, ACancelledPrinterChoiceShowsTheOneLine)
{
    trans("DrsTrans", "000", "CUST1", "12");
    for (ExportTable table : {ExportTable::Drs, ExportTable::CostLed}) {
        SCOPED_TRACE(int(table));
        answerPrinterForm("btnCancel");
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK,
                               QStringLiteral("Unable to select the specified printer!"), MsgIcon::Exclamation,
                               MsgButtons::OK});
        EXPECT_FALSE(PrintBranchExportPreview(db, table, 1, QStringLiteral("00"), 0, QString()));
        EXPECT_TRUE(msg.done());
    }
}

} // namespace
