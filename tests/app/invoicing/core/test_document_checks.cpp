// Price rules at the line and at Accept, and Accept's other checks.

#include "invoicing/invoicing_fixture.h"

#include "invoicing/core/DocumentChecks.h"
#include "invoicing/core/DocumentLookups.h"
#include "invoicing/core/SalesOrderLoader.h"

using namespace invtest;

namespace {

class DocumentChecksTest : public InvoicingDbTest {};

TEST_F(DocumentChecksTest, BelowCostAndListOnlyRules)
{
    StockSpec s;
    s.price = "12.5";
    s.lists = {"11", "10.5", "0", "0", "0", "0"};
    s.avgCost = 10;
    addStock(s);
    const auto item = findStockItem(*db, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    ASSERT_TRUE(item.has_value());

    struct Case {
        bool list, below;
        const char *price;
        const char *title; // "" passes
    } cases[] = {
            {false, true, "10", ""},
            {false, true, "9.99", "Attempting To Sell Below Cost"},
            {false, false, "9.99", ""},
            {true, false, "12.50", ""}, // 12.50 is the listed 12.5
            {true, false, "12.49", "Invalid Price"},
            {true, false, "10.5", ""},
            // 0 is listed (ListC): the list rule passes and the cost rule refuses.
            {true, true, "0", "Attempting To Sell Below Cost"},
    };
    for (const Case &c : cases) {
        const auto refusal = checkPrice(money(c.price), *item, PriceRules{c.list, c.below});
        SCOPED_TRACE(c.price);
        EXPECT_EQ(refusal ? refusal->title : QString(), QString::fromLatin1(c.title));
    }
}

TEST_F(DocumentChecksTest, AcceptChecksEveryLineIncludingSalesOrderLines)
{
    StockSpec s;
    s.avgCost = 10;
    addStock(s);
    addCustomer({});
    setOption(QStringLiteral("DisallowSalesBelowCost"), Variant(true));
    db->execute(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, "
                               "CustOrderNumber, IntOrderNumber, OrderQuantity, QuantityDelivered, QuotedPrice) "
                               "VALUES ('00', '000', 'S1', 'C1', 'PO1', '7', 2, 0, 9.99)"));

    DocumentModel m = newModel();
    m.addLine(stockLine("S1", 1, "10"));
    EXPECT_FALSE(checkBeforePosting(*db, m).has_value());

    SalesOrderSelection sel{QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("PO1"), QString()};
    for (DocumentLine &l : loadSalesOrderLines(*db, sel, 14)) m.addLine(l);
    ASSERT_EQ(m.lines.size(), 2u);
    const auto refused = checkBeforePosting(*db, m);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->lineId, m.lines[1].lineId);
    EXPECT_EQ(refused->box.title, QStringLiteral("Attempting To Sell Below Cost"));
    EXPECT_TRUE(refused->box.text.startsWith(QStringLiteral("Line 2 (S1):")));

    // A non-stock line is exempt; supplier documents are not priced against cost.
    m.lines[1].nonStock = true;
    EXPECT_FALSE(checkBeforePosting(*db, m).has_value());
}

TEST_F(DocumentChecksTest, SuspendedCustomerAndSupplierReference)
{
    CustomerSpec c;
    c.suspended = true;
    addCustomer(c);
    DocumentModel inv = newModel(DocumentKind::CustomerInvoice);
    const auto refused = checkBeforePosting(*db, inv);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->box.title, QStringLiteral("Account Suspended"));
    // A credit note of the same customer goes on.
    EXPECT_FALSE(checkBeforePosting(*db, newModel(DocumentKind::CustomerCreditNote)).has_value());

    for (const char *ref : {"", "   "}) {
        DocumentModel sup = newModel(DocumentKind::SupplierCreditNote);
        sup.header.supplierRef = QString::fromLatin1(ref);
        const auto r = checkBeforePosting(*db, sup);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->box.title, QStringLiteral("No Supplier Reference Specified"));
    }
    DocumentModel sup = newModel(DocumentKind::SupplierInvoice);
    sup.header.supplierRef = QStringLiteral("GRN-1");
    EXPECT_FALSE(checkBeforePosting(*db, sup).has_value());
}

TEST_F(DocumentChecksTest, MasterFilesAndLookupsAreKeyedAndScoped)
{
    DocumentModel m = newModel();
    ASSERT_TRUE(checkMasterFiles(*db, m).has_value());
    EXPECT_EQ(checkMasterFiles(*db, m)->title, QStringLiteral("Master File Required"));

    StockSpec other;
    other.company = QStringLiteral("01");
    addStock(other);
    EXPECT_TRUE(checkMasterFiles(*db, m).has_value()); // another company's items do not count

    StockSpec quote;
    quote.code = QStringLiteral("O'B\"1");
    addStock(quote);
    EXPECT_FALSE(checkMasterFiles(*db, m).has_value());
    const auto found = findStockItem(*db, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("o'b\"1"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->code, QStringLiteral("O'B\"1"));
    EXPECT_FALSE(findStockItem(*db, QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("O'B\"1")));
}

} // namespace
