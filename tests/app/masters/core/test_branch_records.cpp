// Branches: creation from the company's template row, deletion refused for the
// main branch and for a branch in use, renames of one row.

#include "masters/masters_fixture.h"

#include "masters/core/BranchRecords.h"

#include "base/tav_error.h"

class BranchRecordsTest : public MastersFixture {
protected:
    void SetUp() override
    {
        MastersFixture::SetUp();
        // Company 01's main branch carries the details a new branch copies.
        sql("UPDATE [Company Setup] SET Address1 = 'Harbour Road', VATReg = 'GB123', DefaultTaxRate = 17.5, "
            "DefaultSalesAccount = '4000', DefaultDrsControl = '1100', InvoiceType = 'Professional', "
            "EndOfFinPeriod = '2024-02-29', JobCosting = 1, LastInvNo = 57, LastCreditNoteNo = 8, "
            "LastSalesOrdNo = 12, LastPurchOrdNo = 3, LastQuoteNo = 9, CompanyNameLine2 = 'Line two' "
            "WHERE CompanyCode = '01' AND BranchCode = '000'");
    }
    QString text(const char *field, const QString &company, const QString &branch)
    {
        return db
                ->scalar(QStringLiteral("SELECT [%1] FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?")
                                 .arg(QString::fromUtf8(field)),
                         {Variant(company), Variant(branch)})
                .toText();
    }
};

TEST_F(BranchRecordsTest, ANewBranchTakesTheMainBranchDetailsWithItsCountersAtZero)
{
    const BranchChange made = createBranch(*db, QStringLiteral("01"), QStringLiteral(" 2"), QStringLiteral("Dock"));
    EXPECT_TRUE(made.changed);
    EXPECT_FALSE(made.refusal);
    EXPECT_EQ(made.branchCode, QStringLiteral("002"));
    const QString c = QStringLiteral("01"), b = QStringLiteral("002");
    EXPECT_EQ(text("Branchname", c, b), QStringLiteral("Dock"));
    EXPECT_EQ(text("CompanyName", c, b), QStringLiteral("Other"));
    EXPECT_EQ(text("Address1", c, b), QStringLiteral("Harbour Road"));
    EXPECT_EQ(text("VATReg", c, b), QStringLiteral("GB123"));
    EXPECT_EQ(text("DefaultSalesAccount", c, b), QStringLiteral("4000"));
    EXPECT_EQ(text("DefaultDrsControl", c, b), QStringLiteral("1100"));
    EXPECT_EQ(text("InvoiceType", c, b), QStringLiteral("Professional"));
    EXPECT_EQ(scalar("SELECT DefaultTaxRate FROM [Company Setup] WHERE CompanyCode = '01' AND BranchCode = '002'")
                      .toDouble(),
              17.5);
    EXPECT_EQ(count("SELECT JobCosting FROM [Company Setup] WHERE CompanyCode = '01' AND BranchCode = '002'"), -1);
    EXPECT_EQ(text("EndOfFinPeriod", c, b).left(10), QStringLiteral("2024-02-29"));
    // The four counters start at 0; the others and the fields not copied take their defaults.
    EXPECT_EQ(count("SELECT LastInvNo + LastCreditNoteNo + LastSalesOrdNo + LastPurchOrdNo + LastQuoteNo FROM "
                    "[Company Setup] WHERE CompanyCode = '01' AND BranchCode = '002'"),
              0);
    EXPECT_EQ(text("CompanyNameLine2", c, b), QString());
    // Company 00 is untouched.
    EXPECT_EQ(count("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '00'"), 2);

    // Again: refused, still one row.
    const BranchChange again = createBranch(*db, QStringLiteral("01"), QStringLiteral("002"), QStringLiteral("X"));
    EXPECT_FALSE(again.changed);
    ASSERT_TRUE(again.refusal);
    EXPECT_EQ(again.refusal->title, QStringLiteral("Attempted Duplication Of Item"));
    EXPECT_EQ(again.refusal->text, QStringLiteral("This item already exists in this company!\n\nTavora cannot allow "
                                                  "duplicate items in the system."));
    EXPECT_EQ(count("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '01' AND BranchCode = '002'"), 1);
    EXPECT_EQ(text("Branchname", c, b), QStringLiteral("Dock"));
}

TEST_F(BranchRecordsTest, TheTemplateIsTheCompanysLowestBranchWithoutAMainBranch)
{
    sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, Address1) VALUES "
        "('02', '005', 'Five', 'Third', 'Five Street'), ('02', '003', 'Three', 'Third', 'Three Street')");
    ASSERT_TRUE(createBranch(*db, QStringLiteral("02"), QStringLiteral("4"), QStringLiteral("Four")).changed);
    EXPECT_EQ(text("Address1", QStringLiteral("02"), QStringLiteral("004")), QStringLiteral("Three Street"));
    // A code only another company has is accepted in this one.
    EXPECT_TRUE(createBranch(*db, QStringLiteral("00"), QStringLiteral("005"), QStringLiteral("Five")).changed);
    EXPECT_EQ(text("CompanyName", QStringLiteral("00"), QStringLiteral("005")), QStringLiteral("Acme"));
}

TEST_F(BranchRecordsTest, AnExistingCodeIsRefusedWhateverItsPadding)
{
    for (const char *typed : {"1", "001", " 01 "}) {
        const BranchChange r = createBranch(*db, QStringLiteral("00"), QString::fromUtf8(typed), QStringLiteral("N"));
        EXPECT_FALSE(r.changed) << typed;
        EXPECT_TRUE(r.refusal) << typed;
    }
    EXPECT_EQ(count("SELECT count(*) FROM [Company Setup]"), 3);
}

TEST_F(BranchRecordsTest, DeleteRefusesTheMainBranchAndABranchInUse)
{
    sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES ('00', '002', 'Two')");
    const qint64 main =
            idOf("Company Setup", QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("000"), "BranchCode");
    const qint64 north =
            idOf("Company Setup", QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("001"), "BranchCode");
    const qint64 two =
            idOf("Company Setup", QStringLiteral("00"), QStringLiteral("002"), QStringLiteral("002"), "BranchCode");

    BranchChange r = deleteBranch(*db, QStringLiteral("00"), main);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, QStringLiteral("Branch In Use"));
    EXPECT_EQ(r.refusal->text, QStringLiteral("Cannot delete the main branch of a company!"));

    // One cash book row at 001 keeps the branch.
    sql("INSERT INTO CashBookTrans (CompanyCode, BranchCode, Code) VALUES ('00', '001', 'BANK')");
    r = deleteBranch(*db, QStringLiteral("00"), north);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->text, QStringLiteral("Cannot delete this branch as it is still in use!"));
    EXPECT_EQ(count("SELECT count(*) FROM [Company Setup] WHERE ID = ?", {Variant(north)}), 1);

    // Rows of branch 002 in another company do not keep it; a user of the branch does.
    sql("INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('01', '002', 'C001')");
    addUserBranch(QStringLiteral("00"), QStringLiteral("002"));
    EXPECT_TRUE(deleteBranch(*db, QStringLiteral("00"), two).refusal);
    sql("DELETE FROM Users WHERE BranchCode = '002'");
    r = deleteBranch(*db, QStringLiteral("00"), two);
    EXPECT_TRUE(r.changed);
    EXPECT_FALSE(r.refusal);
    EXPECT_EQ(count("SELECT count(*) FROM [Company Setup] WHERE ID = ?", {Variant(two)}), 0);

    // Gone (or of another company): the no-record message.
    r = deleteBranch(*db, QStringLiteral("00"), two);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, QStringLiteral("No Record To Delete!"));
    const qint64 other =
            idOf("Company Setup", QStringLiteral("01"), QStringLiteral("000"), QStringLiteral("000"), "BranchCode");
    EXPECT_EQ(deleteBranch(*db, QStringLiteral("00"), other).refusal->title, QStringLiteral("No Record To Delete!"));
}

TEST_F(BranchRecordsTest, TheTablesThatHoldBranchesAreFoundInTheSchema)
{
    const QStringList tables = branchScopedTables(*db);
    for (const char *t : {"CashBookTrans", "Debtors", "DrsTrans", "StockMast", "Users", "Issues"})
        EXPECT_TRUE(tables.contains(QString::fromUtf8(t), Qt::CaseInsensitive)) << t;
    EXPECT_FALSE(tables.contains(QStringLiteral("Company Setup"), Qt::CaseInsensitive));
    EXPECT_FALSE(tables.contains(QStringLiteral("FinancialCalendar"), Qt::CaseInsensitive));
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code) VALUES ('00', '001', 'S1')");
    EXPECT_EQ(tableUsingBranch(*db, QStringLiteral("00"), QStringLiteral("001")).toLower(),
              QStringLiteral("stockmast"));
    EXPECT_EQ(tableUsingBranch(*db, QStringLiteral("01"), QStringLiteral("001")), QString());
}

TEST_F(BranchRecordsTest, RenameChangesOnlyTheCompanysRow)
{
    sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES ('01', '001', 'Far')");
    const qint64 north =
            idOf("Company Setup", QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("001"), "BranchCode");
    BranchChange r = renameBranch(*db, QStringLiteral("00"), north, QStringLiteral("  O\"Brien & Sons' Depot "));
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(text("Branchname", QStringLiteral("00"), QStringLiteral("001")),
              QStringLiteral("O\"Brien & Sons' Depot"));
    EXPECT_EQ(text("Branchname", QStringLiteral("01"), QStringLiteral("001")), QStringLiteral("Far"));

    // Cancel or blank: nothing, no message.
    r = renameBranch(*db, QStringLiteral("00"), north, QStringLiteral("   "));
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(r.refusal);
    // A row of another company is not renamed.
    EXPECT_FALSE(renameBranch(*db, QStringLiteral("01"), north, QStringLiteral("X")).changed);
    // Too long for the field (30): "Unable To Update Name", the name kept.
    r = renameBranch(*db, QStringLiteral("00"), north, QString(31, u'x'));
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, QStringLiteral("Unable To Update Name"));
    EXPECT_TRUE(r.refusal->text.endsWith(QStringLiteral("\n\nName not updated / changed")));
    EXPECT_EQ(text("Branchname", QStringLiteral("00"), QStringLiteral("001")),
              QStringLiteral("O\"Brien & Sons' Depot"));
}
