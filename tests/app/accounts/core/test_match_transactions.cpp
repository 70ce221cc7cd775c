// Matching: the period to mark cleared, the user's own work rows of the
// account, and the allocation applied in one transaction (Paid moved
// relatively and never past the amount; an item counts as settled within
// half a cent).

#include "accounts/accounts_fixture.h"

#include "accounts/core/MatchTransactions.h"

namespace {

class MatchTest : public AccountsFixture {
protected:
    std::int64_t invoice(const char *amount, const char *paid = "0", const QString &code = QStringLiteral("C1"))
    {
        const std::int64_t id = addTrans("DrsTrans", QStringLiteral("00"), QStringLiteral("000"), code,
                                         vb::Date(2024, 3, 1), QStringLiteral("I1"), QStringLiteral("IN"),
                                         Variant(QString::fromLatin1(amount).toDouble()), 1);
        db->execute(QStringLiteral("UPDATE DrsTrans SET Paid = ? WHERE ID = ?"),
                    {Variant(QString::fromLatin1(paid).toDouble()), Variant(static_cast<long long>(id))});
        return id;
    }
    QString row(std::int64_t id)
    {
        Statement st(*db, QStringLiteral("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?"));
        st.bindAll({Variant(static_cast<long long>(id))});
        if (!st.step()) return QStringLiteral("gone");
        return st.value(0).toCurrency().toString() + u' ' + QString::number(st.readInt64(1));
    }
    AllocationResult allocate(std::initializer_list<std::pair<std::int64_t, const char *>> rows)
    {
        AllocationResult r;
        for (const auto &[id, amount] : rows) {
            Currency c;
            Currency::tryParse(QString::fromLatin1(amount), c);
            r.rows.push_back({id, c});
        }
        return r;
    }
};

TEST_F(MatchTest, PeriodMustBeAWholeNumberOfTheYear)
{
    for (const char *bad : {"13", "0", "-1", "3.5", "x", ""}) {
        const auto r = matchPeriod(QString::fromLatin1(bad));
        ASSERT_TRUE(std::holds_alternative<MsgRequest>(r)) << bad;
        EXPECT_EQ(std::get<MsgRequest>(r).title, QStringLiteral("Invalid Period"));
        EXPECT_EQ(std::get<MsgRequest>(r).text,
                  QStringLiteral("The period to mark cleared must be a whole number from 1 to 12."));
    }
    EXPECT_EQ(std::get<int>(matchPeriod(QStringLiteral(" 12 "))), 12);
    EXPECT_EQ(std::get<int>(matchPeriod(QStringLiteral("1"))), 1);
}

TEST_F(MatchTest, InvoiceSettledByAPaymentIsClearedInThePeriod)
{
    const std::int64_t inv = invoice("100", "-40");
    const std::int64_t pay = invoice("-60");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    const MatchOutcome out =
            applyMatch(*db, AccountKind::Customer, key(QStringLiteral("C1")), 4, allocate({{inv, "-60"}, {pay, "60"}}));
    ASSERT_TRUE(out.applied());
    EXPECT_EQ(out.rowsWritten, 2);
    EXPECT_EQ(out.rowsCleared, 2);
    EXPECT_EQ(row(inv), QStringLiteral("-100 4"));
    EXPECT_EQ(row(pay), QStringLiteral("60 4"));
    EXPECT_TRUE(booksHold(*db, before));
}

TEST_F(MatchTest, PartlyPaidStaysOpenAndSmallAllocationsAreNotWritten)
{
    const std::int64_t inv = invoice("100");
    sql("UPDATE DrsTrans SET PeriodCleared = 3");
    const MatchOutcome out = applyMatch(*db, AccountKind::Customer, key(QStringLiteral("C1")), 4,
                                        allocate({{inv, "-30"}, {inv, "-0.009"}}));
    ASSERT_TRUE(out.applied());
    EXPECT_EQ(out.rowsWritten, 1);
    EXPECT_EQ(row(inv), QStringLiteral("-30 100")); // no longer settled: open
}

TEST_F(MatchTest, RefusedWholeWhenARowWasPaidMeanwhileOrIsGone)
{
    const std::int64_t first = invoice("50");
    const std::int64_t second = invoice("100", "-80"); // 20 outstanding now
    MatchOutcome out = applyMatch(*db, AccountKind::Customer, key(QStringLiteral("C1")), 4,
                                  allocate({{first, "-50"}, {second, "-30"}}));
    ASSERT_FALSE(out.applied());
    EXPECT_EQ(out.refusal->title, QStringLiteral("Match Not Applied"));
    EXPECT_TRUE(out.refusal->text.contains(QStringLiteral("has only 20.00 outstanding")))
            << out.refusal->text.toStdString();
    EXPECT_EQ(row(first), QStringLiteral("0 100")); // the first row was not written either
    EXPECT_EQ(db->transactionDepth(), 0);

    // The wrong side of zero.
    out = applyMatch(*db, AccountKind::Customer, key(QStringLiteral("C1")), 4, allocate({{first, "10"}}));
    EXPECT_FALSE(out.applied());

    // Another account's row, or a row that is gone.
    const std::int64_t other = invoice("10", "0", QStringLiteral("C2"));
    out = applyMatch(*db, AccountKind::Customer, key(QStringLiteral("C1")), 4,
                     allocate({{first, "-50"}, {other, "-10"}}));
    EXPECT_FALSE(out.applied());
    EXPECT_EQ(row(first), QStringLiteral("0 100"));
    EXPECT_EQ(row(other), QStringLiteral("0 100"));

    out = applyMatch(*db, AccountKind::Customer, key(QStringLiteral("C1")), 13, allocate({{first, "-50"}}));
    EXPECT_EQ(out.refusal->title, QStringLiteral("Invalid Period"));
}

TEST_F(MatchTest, ADatabaseFailureAtTheSecondRowLeavesTheFirst)
{
    const std::int64_t first = invoice("50");
    const std::int64_t second = invoice("70");
    sql("CREATE TRIGGER fail_second BEFORE UPDATE OF Paid ON DrsTrans WHEN NEW.Amount = 70 "
        "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_THROW(applyMatch(*db, AccountKind::Customer, key(QStringLiteral("C1")), 4,
                            allocate({{first, "-50"}, {second, "-70"}})),
                 TavError);
    EXPECT_EQ(row(first), QStringLiteral("0 100"));
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST_F(MatchTest, WorkRowsAreTheUsersOwnForTheAccount)
{
    invoice("100");
    invoice("-60");
    invoice("5", "0", QStringLiteral("C2"));
    EXPECT_EQ(prepareMatchRows(*db, AccountKind::Customer, key(QStringLiteral("C1")), QStringLiteral("ANNA"),
                               QStringLiteral("S1:Aging:1")),
              2);
    EXPECT_EQ(prepareMatchRows(*db, AccountKind::Customer, key(QStringLiteral("C1")), QStringLiteral("BEN"),
                               QStringLiteral("S2:Aging:1")),
              2);
    sql("UPDATE [DrsTrans Tmp] SET Allocate = 7 WHERE [User] = 'BEN'");
    // Anna starts again: her rows are fresh, Ben's stay.
    EXPECT_EQ(prepareMatchRows(*db, AccountKind::Customer, key(QStringLiteral("C1")), QStringLiteral("ANNA"),
                               QStringLiteral("S1:Aging:1")),
              2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [DrsTrans Tmp] WHERE [User] = 'ANNA' AND BatchNo = 'CustAdjust' AND "
                     "Allocate = 0 AND DocKey = 'S1:Aging:1'")
                      .toLongLong(),
              2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [DrsTrans Tmp] WHERE [User] = 'BEN' AND Allocate = 7").toLongLong(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [DrsTrans Tmp] WHERE DrsTransID NOT IN (SELECT ID FROM DrsTrans WHERE "
                     "Code = 'C1')")
                      .toLongLong(),
              0);
}

// The amount seen on the statement (SuppAmount) is the reconciliation's: the
// matching's rows, like every allocation's, leave it empty.
TEST_F(MatchTest, SupplierRowsAreCopiedWithoutTheReconciliationsAmount)
{
    db->execute(
            QStringLiteral("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Amount, Period, SuppAmount) VALUES "
                           "('00', '000', 'S1', -90, 2, 12)"));
    EXPECT_EQ(
            prepareMatchRows(*db, AccountKind::Supplier, key(QStringLiteral("S1")), QStringLiteral("ANNA"), QString()),
            1);
    EXPECT_EQ(scalar("SELECT Amount || ' ' || SuppAmount FROM [CrsTrans Tmp] WHERE BatchNo = 'SuppAdjust'").toText(),
              QStringLiteral("-90 0"));
}

} // namespace
