// The cash book posting beside its main path: another clerk holding the
// company, one account named as both control accounts, a payment spread over
// the age buckets, a bank line at another branch, and lines dated in another
// month than the entry's period.

#include "cashbook/cashbook_fixture.h"

#include "db/statement.h"

#include <array>

using cashbook::cur;
using cashbook::line;

// Another clerk holds the company: the posting gives up with the aborting box
// (its title begins with a blank), writes nothing, and the same entry posts
// once the company is free again.
TEST_F(CashBookTest, AnotherClerksLockAbortsTheCashBookUpdateAndTheEntryPostsLater)
{
    CashBookEntry entry(CashBookMode::CashBook);
    CashBookLine receipt = line(QStringLiteral("1100"), "-100", QStringLiteral("C1"));
    receipt.takeAllocation(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    entry.store(receipt);
    entry.store(line(QStringLiteral("8400"), "100"));

    const QString before = cashbook::dumpAll(*db);
    auto other = cashbook::openCompany(tempDir());
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));
    db->setBusyTimeout(20);
    const CashBookPostResult refused = post(entry);
    other->execute(QStringLiteral("ROLLBACK"));
    db->setBusyTimeout(5000);
    EXPECT_FALSE(refused.posted);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_EQ(refused.refusal->title, QStringLiteral(" Aborting Cashbook Update"));
    EXPECT_TRUE(refused.refusal->text.startsWith(QLatin1Char(' '))) << refused.refusal->text.toStdString();
    EXPECT_GT(refused.refusal->text.trimmed().size(), 0);
    EXPECT_EQ(refused.refusal->icon, MsgIcon::Critical);
    EXPECT_EQ(cashbook::dumpAll(*db), before);

    ASSERT_TRUE(post(entry).posted);
    EXPECT_EQ(row(QStringLiteral("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?"), {invoiceId()}),
              QStringLiteral("-100|3"));
    expectBooks();
}

// When the debtors and the creditors control accounts are one account, its
// lines post to the customer side only.
TEST_F(CashBookTest, OneAccountAsBothControlsPostsToTheCustomer)
{
    setOption("DefaultCrsControl", QStringLiteral("1100"));
    const long long suppliers = scalar(QStringLiteral("SELECT COUNT(*) FROM CrsTrans")).toLongLong();
    CashBookEntry entry(CashBookMode::CashBook);
    entry.store(line(QStringLiteral("1100"), "-40", QStringLiteral("C1")));
    entry.store(line(QStringLiteral("8400"), "40"));
    ASSERT_TRUE(post(entry).posted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CrsTrans")).toLongLong(), suppliers);
    EXPECT_EQ(row(QStringLiteral("SELECT Code, [Type], Amount FROM DrsTrans ORDER BY ID DESC LIMIT 1")),
              QStringLiteral("C1|CB|-40"));
}

// A receipt spread over the age buckets: the new transaction carries each
// bucket and Paid as their negated sum; the customer's balances move bucket by
// bucket; a bank line at branch 001 is written at that branch.
TEST_F(CashBookTest, ReceiptOverTheAgeBucketsAtAnotherBranch)
{
    const char *columns[] = {"BalCurr", "Bal30Days", "Bal60Days", "Bal90Days", "Bal120Days"};
    const auto balance = [&](const char *column) {
        return money(QStringLiteral("SELECT %1 FROM Debtors WHERE BranchCode = '001' AND Code = 'C2'")
                             .arg(QLatin1String(column)));
    };
    std::array<Currency, 5> before;
    for (int i = 0; i < 5; ++i) before[i] = balance(columns[i]);
    CashBookEntry entry(CashBookMode::CashBook);
    CashBookLine receipt =
            line(QStringLiteral("1100"), "-100", QStringLiteral("C2"), QStringLiteral("R7"), QStringLiteral("001"));
    receipt.buckets = {cur("-10"), cur("-20"), cur("-30"), cur("-15"), cur("-25")};
    receipt.cleared = true;
    entry.store(receipt);
    entry.store(line(QStringLiteral("8400"), "100", QString(), QStringLiteral("R7"), QStringLiteral("001")));
    ASSERT_TRUE(post(entry).posted);
    EXPECT_EQ(row(QStringLiteral("SELECT BranchCode, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, Paid, "
                                 "PeriodCleared FROM DrsTrans WHERE Code = 'C2' ORDER BY ID DESC LIMIT 1")),
              QStringLiteral("001|-10|-20|-30|-15|-25|100|3"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(balance(columns[i]), before[i] + receipt.buckets[i]) << columns[i];
    EXPECT_EQ(row(QStringLiteral("SELECT BranchCode, Code, Amount, [Transaction] FROM CashBookTrans")),
              QStringLiteral("001|8400|100|R7"));
    EXPECT_EQ(money(QStringLiteral("SELECT Actual3 FROM GeneralLedger WHERE BranchCode = '001' AND Code = '8400'")),
              cur("100"));
    expectBooks();
}

// A journal that fails with a database error on its third line, after its
// reference was reserved and two lines written: the aborting box of the
// journal (its title begins with a blank, the text is a blank and the error's
// description), and every table as it was, the journal counter included.
TEST_F(CashBookTest, ADatabaseErrorInAJournalRollsBackItsLinesAndItsReference)
{
    setOption("LastJournalNo", 12);
    setOption("AutoIncrJournalRef", true);
    exec(QStringLiteral("CREATE TRIGGER refuse_supplier_rows BEFORE INSERT ON CrsTrans BEGIN SELECT "
                        "RAISE(ABORT, 'supplier rows refused'); END"));
    CashBookEntry entry(CashBookMode::Journal);
    entry.store(line(QStringLiteral("5000"), "40"));
    entry.store(line(QStringLiteral("8400"), "-30"));
    entry.store(line(QStringLiteral("2100"), "-10", QStringLiteral("S1")));
    const QString before = cashbook::dumpAll(*db);
    const CashBookPostResult r = post(entry, 3, true);
    EXPECT_FALSE(r.posted);
    EXPECT_FALSE(r.journalNumber.has_value());
    ASSERT_TRUE(r.refusal.has_value());
    EXPECT_EQ(r.refusal->title, QStringLiteral(" Aborting Journal Update"));
    EXPECT_TRUE(r.refusal->text.startsWith(QLatin1Char(' '))) << r.refusal->text.toStdString();
    EXPECT_GT(r.refusal->text.trimmed().size(), 0);
    EXPECT_EQ(r.refusal->icon, MsgIcon::Critical);
    EXPECT_EQ(r.refusal->buttons, MsgButtons::OK);
    EXPECT_EQ(cashbook::dumpAll(*db), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE BranchCode = '000'")).toLongLong(),
              12);
}

// An entry posts in the one period it was given, whatever the dates of its
// lines: a receipt dated a month after the entry's first line is written to
// that period with its own date, on every row it makes, and only that
// period's actuals move.
TEST_F(CashBookTest, LinesOfAnotherMonthPostInTheEntrysPeriodWithTheirOwnDates)
{
    CashBookEntry entry(CashBookMode::CashBook);
    entry.store(line(QStringLiteral("4000"), "-30", QString(), QStringLiteral("R5")));
    CashBookLine receipt = line(QStringLiteral("1100"), "-70", QStringLiteral("C1"), QStringLiteral("R5"));
    receipt.date = vb::Date(2024, 4, 20);
    entry.store(receipt);
    CashBookLine bank = line(QStringLiteral("8400"), "100", QString(), QStringLiteral("R5"));
    bank.date = vb::Date(2024, 4, 20);
    entry.store(bank);
    ASSERT_TRUE(post(entry, 3).posted);
    const QString rows = QStringLiteral(
            "SELECT group_concat(Code || ' ' || strftime('%m-%d', [Date]) || ' ' || Period, ',') FROM (SELECT Code, "
            "[Date], Period FROM %1 WHERE [Transaction] = 'R5' ORDER BY ID)");
    EXPECT_EQ(text(rows.arg(QStringLiteral("LedTrans"))), QStringLiteral("4000 03-15 3,1100 04-20 3,8400 04-20 3"));
    EXPECT_EQ(text(rows.arg(QStringLiteral("CashBookTrans"))), QStringLiteral("8400 04-20 3"));
    EXPECT_EQ(text(rows.arg(QStringLiteral("DrsTrans"))), QStringLiteral("C1 04-20 3"));
    EXPECT_EQ(row(QStringLiteral("SELECT Actual3, Actual4 FROM GeneralLedger WHERE BranchCode = '000' AND Code = "
                                 "'8400'")),
              QStringLiteral("100|0"));
    expectBooks();
}
