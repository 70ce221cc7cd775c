// The document arithmetic: lines, totals and the professional layout.

#include "invoicing/core/DocumentModel.h"

#include "tav_test.h"

namespace {

Currency money(const char *text)
{
    Currency c;
    EXPECT_TRUE(Currency::tryParse(QString::fromLatin1(text), c)) << text;
    return c;
}

DocumentLine line(double ordered, double supplied, const char *price, double disc, double vat)
{
    DocumentLine l;
    l.code = QStringLiteral("A1");
    l.ordered = ordered;
    l.supplied = supplied;
    l.price = money(price);
    l.discPerc = disc;
    l.vatPerc = vat;
    recalcLine(l);
    return l;
}

class DocumentModelTest : public TavTest {};

TEST_F(DocumentModelTest, LineFigures)
{
    struct Case {
        double ordered, supplied;
        const char *price;
        double disc, vat;
        double backOrder, discAmount;
        const char *net, *total;
    } cases[] = {
            {10, 4, "25", 10, 14, 6, 2.5, "90", "102.6"},
            {5, 7, "25", 0, 14, 0, 0, "175", "199.5"}, // more supplied than ordered: no back order
            {0, 3, "10", 0, 0, 0, 0, "30", "30"},
            {0, 3, "19.99", 0, 15, 0, 0, "59.97", "68.97"},  // 68.9655 rounds to 68.97
            {0, 1, "0.05", 10, 0, 0, 0.005, "0.05", "0.05"}, // 0.045 rounds half away to 0.05
            {0, -2, "12.5", 0, 14, 2, 0, "-25", "-28.5"},
            // Exact half cents (0.125, 1.125) round half away from zero, never to the even cent.
            {0, 0.5, "0.25", 0, 0, 0, 0, "0.13", "0.13"},
            {0, -0.5, "0.25", 0, 0, 0.5, 0, "-0.13", "-0.13"},
            {0, 1, "1", 0, 12.5, 0, 0, "1", "1.13"},
    };
    for (const Case &c : cases) {
        const DocumentLine l = line(c.ordered, c.supplied, c.price, c.disc, c.vat);
        SCOPED_TRACE(c.price);
        EXPECT_DOUBLE_EQ(l.backOrder, c.backOrder);
        EXPECT_DOUBLE_EQ(l.discAmount, c.discAmount);
        EXPECT_EQ(l.net, money(c.net));
        EXPECT_EQ(l.total, money(c.total));
    }
}

TEST_F(DocumentModelTest, TotalsFollowOneFormula)
{
    DocumentModel m;
    m.addLine(line(0, 1, "100", 0, 14));
    m.header.overallDiscPerc = 10;
    m.header.carriage = money("20");
    m.header.accountVatRate = 14;
    const DocumentTotals t = computeTotals(m);
    EXPECT_EQ(t.goods, money("100"));
    EXPECT_EQ(t.discount, money("10"));
    EXPECT_EQ(t.vat, money("15.4"));
    EXPECT_EQ(t.total, money("125.4"));

    // Two lines, one without VAT; no carriage.
    DocumentModel two;
    two.addLine(line(0, 1, "100", 0, 14));
    two.addLine(line(0, 1, "50", 0, 0));
    two.header.overallDiscPerc = 10;
    two.header.accountVatRate = 14;
    EXPECT_EQ(computeTotals(two), (DocumentTotals{money("150"), money("15"), money("12.6"), money("147.6")}));

    // Empty document with carriage only.
    DocumentModel empty;
    empty.header.carriage = money("20");
    empty.header.accountVatRate = 14;
    EXPECT_EQ(computeTotals(empty), (DocumentTotals{money("0"), money("0"), money("2.8"), money("22.8")}));
}

TEST_F(DocumentModelTest, GoodsAreTheSumOfRoundedNets)
{
    // Three lines of 1/3 each: each net rounds to 0.33, the goods are 0.99, not 1.00.
    DocumentModel m;
    for (int i = 0; i < 3; ++i) m.addLine(line(0, 1.0 / 3.0, "1", 0, 0));
    EXPECT_EQ(computeTotals(m).goods, money("0.99"));
    EXPECT_EQ(computeTotals(m).total, money("0.99"));
}

TEST_F(DocumentModelTest, LineIdsStayWithTheirLines)
{
    DocumentModel m;
    const auto a = m.addLine(line(0, 1, "1", 0, 0)).lineId;
    const auto b = m.addLine(line(0, 2, "1", 0, 0)).lineId;
    EXPECT_NE(a, b);
    EXPECT_TRUE(m.removeLine(a));
    EXPECT_FALSE(m.removeLine(a));
    const auto c = m.addLine(line(0, 3, "1", 0, 0)).lineId;
    EXPECT_NE(c, a); // an id is never handed out again
    ASSERT_NE(m.findLine(b), nullptr);
    EXPECT_DOUBLE_EQ(m.findLine(b)->supplied, 2);
}

TEST_F(DocumentModelTest, ProfessionalLineValueAndTotals)
{
    DocumentModel m;
    m.layout = DocumentLayout::Professional;
    m.serviceTaxRate = 14;
    ServiceLine s;
    s.hours = 2.5;
    s.rate = 500;
    s.typedTotal = money("999"); // overridden by hours x rate
    m.serviceLines.push_back(s);
    ServiceLine typed;
    typed.typedTotal = money("300"); // no hours: the typed value stands
    m.serviceLines.push_back(typed);
    EXPECT_EQ(m.serviceLines[0].value(), money("1250"));
    EXPECT_EQ(computeTotals(m), (DocumentTotals{money("1550"), money("0"), money("217"), money("1767")}));
}

TEST_F(DocumentModelTest, KindKeys)
{
    EXPECT_EQ(kindCaption(DocumentKind::SupplierCreditNote), QStringLiteral("Credit Note - Supplier"));
    EXPECT_EQ(kindInstanceName(DocumentKind::CustomerCreditNote), QStringLiteral("CustomerCreditNoteForm"));
    EXPECT_EQ(kindPickListKey(DocumentKind::SupplierInvoice), QStringLiteral("SuppInvoice"));
    EXPECT_EQ(kindRight(DocumentKind::SupplierInvoice), 12);
    EXPECT_EQ(kindFromCaption(QStringLiteral("Invoice - Customer")), DocumentKind::CustomerInvoice);
    EXPECT_FALSE(kindFromCaption(QStringLiteral("invoice - customer")).has_value());
    EXPECT_EQ(kindFromPickListKey(QStringLiteral("CustCreditNote")), DocumentKind::CustomerCreditNote);
}

} // namespace

// A change of account: what the first account gave a line follows the new one;
// a typed rate or price, an order's line and a line still awaiting its account stay.
TEST_F(DocumentModelTest, LineFollowsAChangeOfAccount)
{
    const AccountLineTerms from{0, Currency::fromDouble(20)};
    const AccountLineTerms to{14, Currency::fromDouble(23)};
    struct Case {
        const char *name;
        double vat;
        double price;
        bool fromOrder;
        bool awaits;
        double vatAfter;
        double priceAfter;
        bool changed;
    };
    const Case cases[] = {
            {"both given by the first account", 0, 20, false, false, 14, 23, true},
            {"price typed", 0, 30, false, false, 14, 30, true},
            {"rate typed", 5, 20, false, false, 5, 23, true},
            {"both typed", 5, 30, false, false, 5, 30, false},
            {"from a sales order", 0, 20, true, false, 0, 20, false},
            {"awaiting the account", 0, 30, false, true, 0, 30, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentLine l;
        l.vatPerc = c.vat;
        l.price = Currency::fromDouble(c.price);
        l.vatAwaitsAccount = c.awaits;
        if (c.fromOrder) l.salesOrder = SalesOrderSource{QStringLiteral("PO1"), QString(), 7};
        EXPECT_EQ(followAccountTerms(l, from, to), c.changed);
        EXPECT_DOUBLE_EQ(l.vatPerc, c.vatAfter);
        EXPECT_EQ(l.price, Currency::fromDouble(c.priceAfter));
    }
    // No list price known (a non-stock line, a supplier's document): only the rate follows.
    DocumentLine l;
    l.price = Currency::fromDouble(20);
    EXPECT_TRUE(followAccountTerms(l, {0, std::nullopt}, {14, std::nullopt}));
    EXPECT_DOUBLE_EQ(l.vatPerc, 14);
    EXPECT_EQ(l.price, Currency::fromDouble(20));
}
