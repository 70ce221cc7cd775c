// A receipt whose allocation does not add up to its amount to the cent: a
// typed allocation that leaves up to 0.001 unspread (the allocation window
// asks about a larger remainder only), or open items holding fractions of a
// cent. The customer moves by the receipt's amount exactly, as its control
// account does.

#include "cashbook/cashbook_fixture.h"

#include "cashbook/core/AgingAllocation.h"

#include <vector>

using cashbook::cur;
using cashbook::line;

namespace {

struct OpenItem {
    const char *amount;
    int period;
};

struct UnevenAllocationCase {
    const char *name;
    std::vector<OpenItem> items;
    const char *typed;   // typed as the first item's allocation; nullptr: every item double-clicked
    const char *buckets; // the customer's BalCurr..Bal120Days moved by
};

} // namespace

TEST_F(CashBookTest, CustomerMovesByTheReceiptWhenItsAllocationLeavesFractionsOfACent)
{
    const UnevenAllocationCase cases[] = {
            {"a typed allocation leaves 0.001 unspread", {{"100", 2}}, "-99.999", "0|-100|0|0|0"},
            {"an open item holding a fraction of a cent", {{"99.9996", 3}}, nullptr, "-100|0|0|0|0"},
            {"open items with fractions of a cent in two buckets",
             {{"50.0049", 3}, {"49.9951", 2}},
             nullptr,
             "-50|-50|0|0|0"},
    };
    int n = 0;
    for (const UnevenAllocationCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString customer = QStringLiteral("U%1").arg(++n);
        exec(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate, BalCurr, "
                            "Bal30Days, Bal60Days, Bal90Days, Bal120Days) VALUES ('00', '000', ?, 'Uneven', 14, 0, "
                            "0, 0, 0, 0)"),
             {customer});
        std::vector<AllocationRow> rows;
        for (const OpenItem &item : c.items) {
            exec(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], "
                                "Amount, AgeCurr, Paid, Period, PeriodCleared) VALUES ('00', '000', ?, 'INV', ?, "
                                "'IN', ?, ?, 0, ?, 100)"),
                 {customer, Variant(cashbook::period3Date()), Variant(cur(item.amount)), Variant(cur(item.amount)),
                  item.period});
            AllocationRow r;
            r.transactionId = db->lastInsertRowId();
            r.rowId = r.transactionId;
            r.amount = cur(item.amount);
            r.period = item.period;
            rows.push_back(r);
        }
        books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));

        AgingAllocation allocation(cur("-100"), 3, {}, rows, false);
        if (c.typed) {
            ASSERT_FALSE(allocation.typeAllocation(0, cur(c.typed)).has_value());
        } else {
            for (std::size_t i = 0; i < rows.size(); ++i) allocation.toggle(i);
        }
        // The window accepts without asking to age a remainder.
        ASSERT_FALSE(allocation.hasRemainder());

        CashBookEntry entry(CashBookMode::CashBook);
        CashBookLine receipt = line(QStringLiteral("1100"), "-100", customer, QStringLiteral("REC%1").arg(n));
        receipt.takeAllocation(allocation.result());
        entry.store(receipt);
        entry.store(line(QStringLiteral("8400"), "100", QString(), QStringLiteral("REC%1").arg(n)));
        const CashBookPostResult r = post(entry);
        ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());

        EXPECT_EQ(row(QStringLiteral("SELECT BalCurr, Bal30Days, Bal60Days, Bal90Days, Bal120Days FROM Debtors "
                                     "WHERE Code = ?"),
                      {customer}),
                  QString::fromLatin1(c.buckets));
        // The receipt's own row ages as the customer moved and reads settled.
        EXPECT_EQ(row(QStringLiteral("SELECT Amount, money_add(AgeCurr, Age30Days, Age60Days, Age90Days, "
                                     "Age120Days), Paid, PeriodCleared FROM "
                                     "DrsTrans WHERE Code = ? AND [Type] = 'CB'"),
                      {customer}),
                  QStringLiteral("-100|-100|100|3"));
        expectBooks();
    }
}

// The supplier's side: a payment of 200.00 allocated 199.999 by hand.
TEST_F(CashBookTest, SupplierMovesByThePaymentWhenItsAllocationLeavesAFractionOfACent)
{
    AllocationRow invoice;
    invoice.transactionId = supplierInvoiceId();
    invoice.rowId = invoice.transactionId;
    invoice.amount = cur("-200");
    invoice.period = 2;
    AgingAllocation allocation(cur("200"), 3, {}, {invoice}, false);
    ASSERT_FALSE(allocation.typeAllocation(0, cur("199.999")).has_value());
    ASSERT_FALSE(allocation.hasRemainder());

    CashBookEntry entry(CashBookMode::CashBook);
    CashBookLine payment = line(QStringLiteral("2100"), "200", QStringLiteral("S1"));
    payment.takeAllocation(allocation.result());
    entry.store(payment);
    entry.store(line(QStringLiteral("8400"), "-200"));
    const Variant before = scalar(QStringLiteral("SELECT Bal30Days FROM Creditors WHERE Code = 'S1'"));
    const CashBookPostResult r = post(entry);
    ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());

    EXPECT_EQ(text(QStringLiteral("SELECT money_add(Bal30Days, -?) FROM Creditors WHERE Code = 'S1'"), {before}),
              QStringLiteral("200"));
    EXPECT_EQ(row(QStringLiteral("SELECT Amount, Age30Days, Paid FROM CrsTrans WHERE [Type] = 'CB'")),
              QStringLiteral("200|200|-200"));
    expectBooks();
}
