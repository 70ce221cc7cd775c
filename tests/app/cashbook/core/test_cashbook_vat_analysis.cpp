// A receipt or payment analysed for settlement discount and picked back to
// be analysed again: its own lines (the line itself, its discount and VAT
// lines and its share of the bank line) are written again, never added a
// second time; a new line analysed in the same entry still adds its own.

#include "cashbook/cashbook_fixture.h"

#include "cashbook/core/CashBookVatAnalysis.h"

#include <QStringList>

using cashbook::cur;
using cashbook::line;

namespace {

const VatAnalysisAccounts kReceiptAccounts{QStringLiteral("8400"), QStringLiteral("Bank"), QStringLiteral("4600"),
                                           QStringLiteral("Discount Allowed"), QStringLiteral("2200")};

// The entry's lines as "code debit credit", comma-separated.
QString linesOf(const CashBookEntry &entry)
{
    QStringList out;
    for (const CashBookLine &l : entry.lines())
        out << l.ledgerCode + QLatin1Char(' ') + l.debit().toFixed(2) + QLatin1Char(' ') + l.credit().toFixed(2);
    return out.join(u',');
}

// C1's receipt of 100.00 allocated in full to its invoice and analysed at
// that VAT rate with this much reaching the bank on that bank account, stored
// in lineItem.
int analyseReceipt(CashBookEntry &entry, std::int64_t invoice, const char *bank, int lineItem,
                   const QString &bankAccount = QStringLiteral("8400"), double rate = 14)
{
    CashBookLine receipt = line(QStringLiteral("1100"), "-100", QStringLiteral("C1"));
    receipt.takeAllocation(cashbook::wholeAllocation(invoice, cur("-100")));
    VatAnalysis analysis = VatAnalysis::open(receipt.amount, receipt.bucketTotal(), rate);
    analysis.bankChanged(cur(bank));
    VatAnalysisAccounts accounts = kReceiptAccounts;
    accounts.bank = bankAccount;
    return storeAnalysedLine(entry, receipt, lineItem, analysis, accounts);
}

struct AnalysedAgainCase {
    const char *name;
    const char *firstBank;  // the bank amount of the first analysis
    const char *secondBank; // of the analysis of the line picked back
    const char *lines;      // the entry afterwards
};

} // namespace

TEST_F(CashBookTest, AnalysedLinePickedBackReplacesItsOwnLines)
{
    const AnalysedAgainCase cases[] = {
            {"accepted again as it was", "98", "98", "1100 0.00 100.00,4600 1.75 0.00,2200 0.25 0.00,8400 98.00 0.00"},
            {"paid in full the second time", "98", "100",
             "1100 0.00 100.00,4600 0.00 0.00,2200 0.00 0.00,8400 100.00 0.00"},
            {"a discount the second time", "100", "98",
             "1100 0.00 100.00,8400 98.00 0.00,4600 1.75 0.00,2200 0.25 0.00"},
            {"a smaller discount the second time", "98", "99",
             "1100 0.00 100.00,4600 0.88 0.00,2200 0.12 0.00,8400 99.00 0.00"},
    };
    for (const AnalysedAgainCase &c : cases) {
        SCOPED_TRACE(c.name);
        CashBookEntry entry(CashBookMode::CashBook);
        const int n = analyseReceipt(entry, invoiceId(), c.firstBank, 0);
        ASSERT_EQ(n, 1);
        EXPECT_EQ(analyseReceipt(entry, invoiceId(), c.secondBank, n), 1);
        EXPECT_EQ(linesOf(entry), QString::fromLatin1(c.lines));
        EXPECT_TRUE(entry.balances());
    }
}

// The bank line the analysis added into is the clerk's own (a deposit of
// 10.00 on the bank account): analysing the receipt again takes its first
// share out before adding the new one; a second receipt, a new line, still
// adds into the same bank line.
TEST_F(CashBookTest, AnalysedLinePickedBackTakesOnlyItsShareOfTheBankLine)
{
    CashBookEntry entry(CashBookMode::CashBook);
    entry.store(line(QStringLiteral("5000"), "-10"));
    entry.store(line(QStringLiteral("8400"), "10"));
    const int n = analyseReceipt(entry, invoiceId(), "100", 0);
    EXPECT_EQ(linesOf(entry), QStringLiteral("5000 0.00 10.00,8400 110.00 0.00,1100 0.00 100.00"));
    analyseReceipt(entry, invoiceId(), "98", n);
    EXPECT_EQ(linesOf(entry),
              QStringLiteral("5000 0.00 10.00,8400 108.00 0.00,1100 0.00 100.00,4600 1.75 0.00,2200 0.25 0.00"));

    CashBookLine second = line(QStringLiteral("1100"), "-50", QStringLiteral("C1"));
    second.takeAllocation(cashbook::wholeAllocation(invoiceId(), cur("-50")));
    storeAnalysedLine(entry, second, 0, VatAnalysis::open(second.amount, second.bucketTotal(), 14), kReceiptAccounts);
    EXPECT_EQ(linesOf(entry), QStringLiteral("5000 0.00 10.00,8400 158.00 0.00,1100 0.00 100.00,4600 1.75 0.00,"
                                             "2200 0.25 0.00,1100 0.00 50.00"));
    EXPECT_TRUE(entry.balances());
}

// Analysed again onto another bank account: the first account's line gives
// back its share (down to zero) and the other account takes the payment.
TEST_F(CashBookTest, AnalysedLinePickedBackMovesItsShareToAnotherBankAccount)
{
    CashBookEntry entry(CashBookMode::CashBook);
    const int n = analyseReceipt(entry, invoiceId(), "100", 0);
    analyseReceipt(entry, invoiceId(), "100", n, QStringLiteral("8410"));
    EXPECT_EQ(linesOf(entry), QStringLiteral("1100 0.00 100.00,8400 0.00 0.00,8410 100.00 0.00"));
    EXPECT_TRUE(entry.balances());
}

// Picked back, analysed again and posted: the invoice is settled once, the
// ledger holds the second analysis only and the books hold.
TEST_F(CashBookTest, ReceiptAnalysedAgainPostsOnce)
{
    CashBookEntry entry(CashBookMode::CashBook);
    const int n = analyseReceipt(entry, invoiceId(), "98", 0);
    analyseReceipt(entry, invoiceId(), "98", n);
    const CashBookPostResult r = post(entry);
    ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());
    EXPECT_EQ(row(QStringLiteral("SELECT group_concat(Code || ' ' || Amount, ',') FROM (SELECT Code, Amount FROM "
                                 "LedTrans WHERE [Type] = 'CB' ORDER BY ID)")),
              QStringLiteral("1100 -100,4600 1.75,2200 0.25,8400 98"));
    EXPECT_EQ(row(QStringLiteral("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?"), {invoiceId()}),
              QStringLiteral("-100|3"));
    EXPECT_EQ(money(QStringLiteral("SELECT BalCurr FROM Debtors WHERE Code = 'C1'")), cur("0"));
    expectBooks();
}

// An allocation that leaves 0.001 unspread (the allocation window asks about
// a larger remainder only) hands the analysis 99.999 to the customer of a
// receipt of 100.00. The analysis works in the cent amounts its window shows:
// the bank line takes 100.00, not 99.998, and the entry posts a document
// that adds up to nothing.
TEST_F(CashBookTest, AnalysisOfAnAllocationShortOfACentWorksInCents)
{
    CashBookEntry entry(CashBookMode::CashBook);
    CashBookLine receipt = line(QStringLiteral("1100"), "-100", QStringLiteral("C1"));
    receipt.takeAllocation(cashbook::wholeAllocation(invoiceId(), cur("-99.999")));
    const VatAnalysis analysis = VatAnalysis::open(receipt.amount, receipt.bucketTotal(), 14);
    EXPECT_EQ(analysis.subAccount.toString(), QStringLiteral("-100"));
    EXPECT_EQ(analysis.bank.toString(), QStringLiteral("100"));
    EXPECT_EQ(analysis.discount.toString(), QStringLiteral("0"));
    storeAnalysedLine(entry, receipt, 0, analysis, kReceiptAccounts);
    ASSERT_EQ(entry.lineCount(), 2);
    EXPECT_EQ(entry.line(2).amount.toString(), QStringLiteral("100"));

    const CashBookPostResult r = post(entry);
    ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());
    EXPECT_EQ(text(QStringLiteral("SELECT money_sum(Amount) FROM LedTrans WHERE [Type] = 'CB'")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("SELECT Amount FROM CashBookTrans")), QStringLiteral("100"));
    expectBooks();
}

// A receipt of 100.00 analysed at the customer's VAT rate with this much
// reaching the bank: a discount line and a VAT line only where each comes to a
// cent or more, both in the debit column for a discount and in
// the credit column for a payment above the invoice. The discount line
// carries the discount less its VAT, so at a rate of 100 a discount of 0.01
// (half a cent each way) is all VAT and the entry still balances.
TEST_F(CashBookTest, AnalysedReceiptWritesOnlyTheLinesItsDiscountNeeds)
{
    const struct {
        const char *name;
        double rate;
        const char *bank;
        const char *lines;
    } cases[] = {
            {"no discount", 14, "100", "1100 0.00 100.00,8400 100.00 0.00"},
            {"no VAT at a rate of 0", 0, "98", "1100 0.00 100.00,4600 2.00 0.00,8400 98.00 0.00"},
            {"a cent of discount, no VAT", 14, "99.99", "1100 0.00 100.00,4600 0.01 0.00,8400 99.99 0.00"},
            {"paid above the invoice", 14, "102", "1100 0.00 100.00,4600 0.00 1.75,2200 0.00 0.25,8400 102.00 0.00"},
            {"a cent at a rate of 100", 100, "99.99", "1100 0.00 100.00,2200 0.01 0.00,8400 99.99 0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CashBookEntry entry(CashBookMode::CashBook);
        analyseReceipt(entry, invoiceId(), c.bank, 0, QStringLiteral("8400"), c.rate);
        EXPECT_EQ(linesOf(entry), QString::fromLatin1(c.lines));
        EXPECT_TRUE(entry.balances());
    }
}
