// The work rows of an allocation: the account's transactions copied for the
// user, the batch and the owning window's document key; a later preparation
// copies them afresh, unless the prepared allocations are kept.

#include "accounts/accounts_fixture.h"

#include "cashbook/core/OpenItemsForAllocation.h"

namespace {

QString rowsText(const std::vector<AllocationRow> &rows)
{
    QStringList out;
    for (const AllocationRow &r : rows)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(r.reference, r.amount.toString(), r.paid.toString(), r.allocate.toString(),
                             QString::number(r.period));
    return out.join(QStringLiteral(", "));
}

} // namespace

class OpenItemsTest : public AccountsFixture {
protected:
    void SetUp() override
    {
        AccountsFixture::SetUp();
        addDebtor("00", "000", "C1", QStringLiteral("Cobalt"));
        inv1 = addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 3, 10), "INV1", "IN", Variant(100.0), 1);
        addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 5, 2), "INV2", "IN", Variant(250.0), 3);
        sql("UPDATE DrsTrans SET Paid = -40 WHERE ID = ?", {Variant(static_cast<long long>(inv1))});
        // The same code at another branch and in another company.
        addTrans("DrsTrans", "00", "001", "C1", vb::DateSerial(2024, 5, 2), "OTHERBR", "IN", Variant(7.0), 3);
        addTrans("DrsTrans", "01", "000", "C1", vb::DateSerial(2024, 5, 2), "OTHERCO", "IN", Variant(8.0), 3);
    }

    AllocationSource source(const QString &docKey = QStringLiteral("S1:CashBook:1"),
                            const QString &user = QStringLiteral("ANNA"))
    {
        return AllocationSource{AccountKind::Customer, key(QStringLiteral("C1")), user, QStringLiteral("CashBook"),
                                docKey};
    }

    std::int64_t inv1 = 0;
};

TEST_F(OpenItemsTest, TheAccountsTransactionsBecomeTheUsersRowsNewestFirst)
{
    const std::vector<AllocationRow> rows = prepareOpenItems(*db, source(), false);
    EXPECT_EQ(rowsText(rows), QStringLiteral("INV2 250 0 0 3, INV1 100 -40 0 1"));
    EXPECT_EQ(rows[1].transactionId, inv1);
    EXPECT_EQ(
            scalar("SELECT group_concat([User] || ' ' || BatchNo || ' ' || DocKey, ', ') FROM [DrsTrans Tmp]").toText(),
            QStringLiteral("ANNA CashBook S1:CashBook:1, ANNA CashBook S1:CashBook:1"));
}

TEST_F(OpenItemsTest, ALaterPreparationMakesTheRowsAfreshUnlessTheirAllocationsAreKept)
{
    std::vector<AllocationRow> rows = prepareOpenItems(*db, source(), false);
    saveAllocation(*db, source(), rows[1].rowId, Currency(-60));
    // Meanwhile another posting settles part of INV2 and a new invoice is posted.
    sql("UPDATE DrsTrans SET Paid = -50 WHERE [Transaction] = 'INV2'");
    addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 6, 1), "INV3", "IN", Variant(5.0), 4);

    // A prepared batch is taken up as it stands, its allocations with it.
    EXPECT_EQ(rowsText(prepareOpenItems(*db, source(), true)), QStringLiteral("INV2 250 0 0 3, INV1 100 -40 -60 1"));
    // Otherwise the rows are the account's transactions as they are now, nothing allocated.
    EXPECT_EQ(rowsText(prepareOpenItems(*db, source(), false)),
              QStringLiteral("INV3 5 0 0 4, INV2 250 -50 0 3, INV1 100 -40 0 1"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [DrsTrans Tmp]").toLongLong(), 3);
}

TEST_F(OpenItemsTest, AnotherDocumentOrUserHasRowsOfItsOwn)
{
    std::vector<AllocationRow> mine = prepareOpenItems(*db, source(), false);
    saveAllocation(*db, source(), mine[0].rowId, Currency(-250));
    const std::vector<AllocationRow> otherWindow =
            prepareOpenItems(*db, source(QStringLiteral("S1:CashBook:2")), false);
    const std::vector<AllocationRow> otherUser =
            prepareOpenItems(*db, source(QStringLiteral("S1:CashBook:1"), QStringLiteral("BEN")), false);
    EXPECT_EQ(otherWindow.size(), 2u);
    EXPECT_EQ(otherUser.size(), 2u);
    // A row of another source is not written through this one.
    saveAllocation(*db, source(), otherUser[0].rowId, Currency(-1));
    EXPECT_EQ(rowsText(readOpenItems(*db, source(QStringLiteral("S1:CashBook:1"), QStringLiteral("BEN")))),
              QStringLiteral("INV2 250 0 0 3, INV1 100 -40 0 1"));
    EXPECT_EQ(rowsText(readOpenItems(*db, source())), QStringLiteral("INV2 250 0 -250 3, INV1 100 -40 0 1"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [DrsTrans Tmp]").toLongLong(), 6);
}

TEST_F(OpenItemsTest, TheAccountHeaderIsItsNameAndAgeing)
{
    sql("UPDATE Debtors SET AgeCurr = 250, Age60Days = 60 WHERE Code = 'C1'");
    const AllocationAccount a = readAllocationAccount(*db, AccountKind::Customer, key(QStringLiteral("C1")));
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.name, QStringLiteral("Cobalt"));
    EXPECT_EQ(a.ageing[0], Currency(250));
    EXPECT_EQ(a.ageing[2], Currency(60));
    EXPECT_FALSE(readAllocationAccount(*db, AccountKind::Supplier, key(QStringLiteral("C1"))).found);
}

// A supplier's row copies the transaction as it stands (its foreign amount,
// rep, audit trail, ageing, settlement and cleared period) but not what the
// creditors reconciliation keeps on it: the time and the amount seen on the
// statement belong to a prepared payment batch's rows only, and the part
// not yet seen on it (its Allocate) is no allocation.
TEST_F(OpenItemsTest, ASuppliersRowsCopyTheTransactionButNotItsReconciliation)
{
    addCreditor("00", "000", "S1", QStringLiteral("Steel"));
    const std::int64_t grn =
            addTrans("CrsTrans", "00", "000", "S1", vb::DateSerial(2024, 4, 3), "GRN7", "CI", Variant(-50.0), 2);
    sql("UPDATE CrsTrans SET ForexAmount = -45, Rep = 'R1', AuditTrail = 77, [Desc] = 'Steel rods', Age30Days = -30, "
        "Paid = 20, PeriodCleared = 100, [Time] = '2024-04-03 10:15:00', SuppAmount = -43, Allocate = -7 WHERE ID = ?",
        {Variant(static_cast<long long>(grn))});
    const AllocationSource s{AccountKind::Supplier, key(QStringLiteral("S1")), QStringLiteral("ANNA"),
                             QStringLiteral("CashBook"), QStringLiteral("S1:CashBook:1")};
    const std::vector<AllocationRow> rows = prepareOpenItems(*db, s, false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].transactionId, grn);
    EXPECT_EQ(scalar("SELECT ForexAmount || ' ' || Rep || ' ' || AuditTrail || ' ' || [Desc] || ' ' || Age30Days || "
                     "' ' || Paid || ' ' || PeriodCleared || ' ' || Allocate FROM [CrsTrans Tmp]")
                      .toText(),
              QStringLiteral("-45 R1 77 Steel rods -30 20 100 0"));
    EXPECT_EQ(scalar("SELECT ([Time] IS NULL) || ' ' || SuppAmount FROM [CrsTrans Tmp]").toText(),
              QStringLiteral("1 0"));
    // Opened to keep prepared allocations where there are none: nothing allocated either.
    AllocationSource batch = s;
    batch.docKey = QStringLiteral("S1:CashBook:2");
    const std::vector<AllocationRow> kept = prepareOpenItems(*db, batch, true);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].allocate.isZero());
}
