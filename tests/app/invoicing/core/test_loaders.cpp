// Sales orders and job cards onto a customer invoice.

#include "invoicing/invoicing_fixture.h"

#include "invoicing/core/JobCardInvoice.h"
#include "invoicing/core/SalesOrderLoader.h"

using namespace invtest;

namespace {

class LoadersTest : public InvoicingDbTest {
protected:
    void addOrderLine(const char *stock, const char *po, const char *intNo, double qty, double delivered,
                      const char *price, bool completed = false, bool cancelled = false, const char *company = "00",
                      const char *customer = "C1")
    {
        db->execute(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, Description, "
                                   "CustomerCode, CustOrderNumber, IntOrderNumber, OrderQuantity, QuantityDelivered, "
                                   "QuotedPrice, Completed, Cancelled) VALUES (?, '000', ?, 'Ordered item', ?, ?, ?, "
                                   "?, ?, ?, ?, ?)"),
                    {Variant(QString::fromLatin1(company)), Variant(QString::fromLatin1(stock)),
                     Variant(QString::fromLatin1(customer)), Variant(QString::fromLatin1(po)),
                     Variant(QString::fromLatin1(intNo)), Variant(qty), Variant(delivered), Variant(money(price)),
                     Variant(completed), Variant(cancelled)});
    }
};

TEST_F(LoadersTest, OrderLinesOfferTheOutstandingQuantity)
{
    StockSpec s;
    s.vat = 14;
    addStock(s);
    addOrderLine("S1", "PO1", "7", 10, 4, "2.50");
    const auto lines =
            loadSalesOrderLines(*db, {QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("PO1"), {}}, 14);
    ASSERT_EQ(lines.size(), 1u);
    const DocumentLine &l = lines[0];
    EXPECT_DOUBLE_EQ(l.ordered, 10);
    EXPECT_DOUBLE_EQ(l.supplied, 6);
    EXPECT_DOUBLE_EQ(l.backOrder, 0);
    EXPECT_EQ(l.net, money("15"));
    EXPECT_EQ(l.total, money("17.1"));
    EXPECT_DOUBLE_EQ(l.vatPerc, 14);
    EXPECT_EQ(l.unit, QStringLiteral("EA"));
    EXPECT_EQ(l.marker, LineMarker::Memo);
    ASSERT_TRUE(l.salesOrder.has_value());
    EXPECT_EQ(l.salesOrder->customerOrderNo, QStringLiteral("PO1"));
    EXPECT_EQ(l.salesOrder->internalOrderNo, QStringLiteral("7"));
}

TEST_F(LoadersTest, OrderLinesLeaveOutClosedAndForeignLines)
{
    addStock({});
    addOrderLine("A", "PO1", "7", 2, 0, "1");
    addOrderLine("B", "PO1", "7", 2, 0, "1", /*completed*/ true);
    addOrderLine("C", "PO1", "7", 2, 0, "1", false, /*cancelled*/ true);
    addOrderLine("D", "PO1", "7", 2, 2, "1");                     // fully delivered
    addOrderLine("E", "PO1", "7", 2, 0, "1", false, false, "01"); // another company
    addOrderLine("F", "PO1", "8", 2, 0, "1");                     // another internal order
    addOrderLine("G", "PO2", "7", 2, 0, "1");                     // another customer order
    addOrderLine("H", "PO1", "7", 2, 0, "1", false, false, "00", "C2");
    auto codes = [&](const char *po, const char *intNo) {
        QStringList out;
        for (const DocumentLine &l : loadSalesOrderLines(
                     *db,
                     {QStringLiteral("00"), QStringLiteral("C1"), QString::fromLatin1(po), QString::fromLatin1(intNo)},
                     14))
            out << l.code;
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(codes("PO1", ""), QStringLiteral("A,F"));
    EXPECT_EQ(codes("PO1", "7"), QStringLiteral("A"));
    EXPECT_EQ(codes("", "7"), QStringLiteral("A,G"));
    EXPECT_EQ(codes("\"x'", ""), QString());
}

TEST_F(LoadersTest, OrderLineVatIsTheLowerRate)
{
    struct Case {
        double customer, item, expected;
    } cases[] = {{14, 14, 14}, {5, 14, 5}, {0, 14, 0}, {14, 0, 0}};
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(salesOrderLineVat(c.customer, c.item), c.expected);
}

TEST_F(LoadersTest, DisplayCopyRefusesEmptyAndMixedCustomers)
{
    std::vector<OrderDisplayRow> rows;
    auto r = orderDisplayCustomer(rows);
    ASSERT_TRUE(std::holds_alternative<MsgRequest>(r));
    EXPECT_EQ(std::get<MsgRequest>(r).text, QStringLiteral("There are no order lines to invoice."));

    OrderDisplayRow a;
    a.customerCode = QStringLiteral("C1");
    a.stockCode = QStringLiteral("S1");
    a.orderQuantity = 5;
    a.quotedPrice = money("2");
    a.itemVat = 14;
    rows.push_back(a);
    r = orderDisplayCustomer(rows);
    ASSERT_TRUE(std::holds_alternative<QString>(r));
    EXPECT_EQ(std::get<QString>(r), QStringLiteral("C1"));
    // Customer rate 5, item 14: the line takes 5.
    const auto lines = linesFromOrderDisplay(rows, 5);
    EXPECT_DOUBLE_EQ(lines[0].vatPerc, 5);
    EXPECT_EQ(lines[0].net, money("10"));

    OrderDisplayRow b = a;
    b.customerCode = QStringLiteral("C2");
    rows.push_back(b);
    r = orderDisplayCustomer(rows);
    ASSERT_TRUE(std::holds_alternative<MsgRequest>(r));
    EXPECT_EQ(std::get<MsgRequest>(r).text,
              QStringLiteral("The selected order lines belong to more than one customer."));
}

JobCardValues card1234()
{
    JobCardValues card;
    card.jobCardNumber = QStringLiteral("1234");
    card.branchCode = QStringLiteral("000");
    card.customerCode = QStringLiteral("C1");
    card.costCentre = QStringLiteral("WORKSHOP");
    card.description = QStringLiteral("Repair pump");
    card.notes = QStringLiteral("Replaced seals");
    card.sell = money("99");
    JobCardItemValues used{
            QStringLiteral("000"), QStringLiteral("SEAL"), QStringLiteral("Seal kit"), money("12.5"), 3, true};
    JobCardItemValues unused = used;
    unused.used = false;
    card.items = {used, unused};
    return card;
}

TEST_F(LoadersTest, JobCardLinesTakeTheInvoicedCustomersRate)
{
    CustomerSpec c;
    c.vat = 14;
    addCustomer(c);
    db->execute(
            QStringLiteral("INSERT INTO JobCostCentres (JobCostCentre, SalesAccountCode) VALUES ('WORKSHOP', '4100')"));
    setOption(QStringLiteral("JobCostingInvoiceItemised"), Variant(true));

    const JobCardValues card = card1234();
    const JobCardInvoicePlan plan = planJobCardInvoice(*db, QStringLiteral("00"), card);
    EXPECT_FALSE(plan.salesAccountQuestion.has_value());
    EXPECT_EQ(plan.salesAccount, QStringLiteral("4100"));
    EXPECT_FALSE(plan.layoutQuestion.has_value());
    EXPECT_FALSE(plan.summarise);
    ASSERT_TRUE(plan.customer.has_value());

    DocumentHeader base;
    base.accountVatRate = 0; // a previous customer's rate must not leak into the lines
    const JobCardInvoice inv = buildJobCardInvoice(card, *plan.customer, {plan.salesAccount, false}, plan, base);
    ASSERT_FALSE(inv.refusal.has_value());
    EXPECT_EQ(inv.header.accountCode, QStringLiteral("C1"));
    EXPECT_DOUBLE_EQ(inv.header.accountVatRate, 14);
    EXPECT_EQ(inv.header.description, QStringLiteral("Job Card : 1234"));
    EXPECT_EQ(inv.header.deliveryNote, QStringLiteral("1234"));
    ASSERT_EQ(inv.lines.size(), 2u);
    EXPECT_EQ(inv.lines[0].code, QStringLiteral("SEAL"));
    EXPECT_DOUBLE_EQ(inv.lines[0].supplied, 3);
    EXPECT_EQ(inv.lines[0].net, money("37.5"));
    EXPECT_EQ(inv.lines[0].total, money("42.75"));
    EXPECT_TRUE(inv.lines[0].nonStock);
    EXPECT_EQ(inv.lines[0].account, QStringLiteral("4100"));
    EXPECT_EQ(inv.lines[1].net, money("0"));

    const JobCardInvoice summary = buildJobCardInvoice(card, *plan.customer, {plan.salesAccount, true}, plan, base);
    ASSERT_EQ(summary.lines.size(), 1u);
    EXPECT_EQ(summary.lines[0].code, QStringLiteral("1234"));
    EXPECT_EQ(summary.lines[0].description, QStringLiteral("Repair pump"));
    EXPECT_EQ(summary.lines[0].net, money("99"));

    JobCardValues empty = card;
    empty.items.clear();
    const JobCardInvoice none = buildJobCardInvoice(empty, *plan.customer, {plan.salesAccount, false}, plan, base);
    ASSERT_TRUE(none.refusal.has_value());
    EXPECT_EQ(none.refusal->text, QStringLiteral("This Job Card has no items to invoice!"));
}

TEST_F(LoadersTest, JobCardQuestionsAndGroups)
{
    CustomerSpec member;
    member.invoiceGroup = true;
    member.group = QStringLiteral("GRP");
    addCustomer(member);
    setOption(QStringLiteral("UserChoosesInvoiceFormat"), Variant(true));

    JobCardValues card = card1234();
    card.costCentre = QStringLiteral("   ");
    JobCardInvoicePlan plan = planJobCardInvoice(*db, QStringLiteral("00"), card);
    ASSERT_TRUE(plan.salesAccountQuestion.has_value());
    EXPECT_EQ(plan.salesAccountQuestion->title, QStringLiteral("Use Default Sales Account"));
    EXPECT_EQ(plan.salesAccountQuestion->helpContext, 160);
    EXPECT_EQ(plan.defaultSalesAccount, QStringLiteral("1000"));
    EXPECT_TRUE(plan.layoutQuestion.has_value());
    ASSERT_TRUE(plan.groupQuestion.has_value()); // the group customer is missing
    EXPECT_EQ(plan.customer->code, QStringLiteral("C1"));

    card.costCentre = QStringLiteral("NOCODE");
    plan = planJobCardInvoice(*db, QStringLiteral("00"), card);
    ASSERT_TRUE(plan.salesAccountQuestion.has_value());
    EXPECT_EQ(plan.salesAccountQuestion->title, QStringLiteral("Use Default Sales Account Code"));

    CustomerSpec group;
    group.code = QStringLiteral("GRP");
    group.vat = 0;
    addCustomer(group);
    plan = planJobCardInvoice(*db, QStringLiteral("00"), card);
    EXPECT_FALSE(plan.groupQuestion.has_value());
    EXPECT_EQ(plan.customer->code, QStringLiteral("GRP"));

    card.customerCode = QStringLiteral("NOPE");
    plan = planJobCardInvoice(*db, QStringLiteral("00"), card);
    ASSERT_TRUE(plan.refusal.has_value());
    EXPECT_EQ(plan.refusal->title, QStringLiteral("Customer Does Not Exist"));
}

} // namespace
