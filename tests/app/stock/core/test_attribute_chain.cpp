// The attribute chain's steps: the code and description built, the lists
// shown, and the set-up faults that end a chain.

#include "tav_test.h"

#include "stock/core/AttributeChain.h"

namespace {

AttributeRow sphereRow(const QString &code, const QString &text) { return {{"ColorCode", "ColorDesc"}, {code, text}}; }
AttributeRow sizeRow(const QString &text, const QString &unique)
{
    return {{"ID", "SizeACode", "SizeBCode", "SizeCCode", "SizeDCode", "SizeECode", "Unique"},
            {"1", text, "", "", "", "", unique}};
}
AttributeRow propertyRow(const QString &code, const QString &text)
{
    return {{"ID", "Code", "Description"}, {"1", code, text}};
}

class AttributeChainTest : public TavTest {};

// A picking of the summary path standing at a step.
AttributePicking picking(const QString &order, int step)
{
    AttributePicking p;
    p.start("Invoice", "ITEM", Variant(order));
    p.step = step;
    return p;
}

TEST_F(AttributeChainTest, SingleLetterOIsOnePropertyAndTheMarker)
{
    AttributePicking state = picking("O", 1);
    AttributeList color{"Properties", "LENS1", "Invoice", propertyRow("AR", " Anti Reflex ")};
    const AttributeStepResult r = attributeChainStep(state, AttributeListId::Color, color, {}, "Lens");
    EXPECT_EQ(r.key, "Invoice");
    EXPECT_EQ(r.stockCode, std::optional<QString>("LENS1AR"));
    EXPECT_EQ(r.description, std::optional<QString>("Lens Properties Anti Reflex"));
    EXPECT_TRUE(r.setSummariseMarker);
    EXPECT_TRUE(r.color.minimise);
    EXPECT_EQ(r.color.tag, std::optional<QString>(""));
    EXPECT_FALSE(r.message);
}

TEST_F(AttributeChainTest, FullChainCSCS)
{
    AttributePicking state = picking("CSCS", 1);
    AttributeList color{"Sphere", "LENS", "SalesOrder", sphereRow("P1 ", "+1.00 ")};
    AttributeList size;
    QString code, description = "  Lens ";

    // Sphere chosen.
    AttributeStepResult r = attributeChainStep(state, AttributeListId::Color, color, size, description);
    EXPECT_EQ(r.size.tag, std::optional<QString>("LENSP1"));
    EXPECT_EQ(r.description, std::optional<QString>("Lens Sphere +1.00 "));
    EXPECT_EQ(r.size.fill, std::optional<AttributeListKind>(AttributeListKind::Cyl));
    EXPECT_TRUE(r.size.show);
    EXPECT_TRUE(r.color.minimise);
    description = *r.description;
    size = {"Cyl", *r.size.tag, *r.size.gridTag, sizeRow(" -0.50 ", "C5")};

    // Cylinder chosen.
    r = attributeChainStep(state, AttributeListId::Size, color, size, description);
    EXPECT_EQ(r.color.tag, std::optional<QString>("LENSP1C5"));
    EXPECT_EQ(r.color.fill, std::optional<AttributeListKind>(AttributeListKind::Properties));
    description = *r.description;
    color = {"Properties", *r.color.tag, *r.color.gridTag, propertyRow("AR", "Anti Reflex")};

    // Property chosen: the size list offers the reading additions.
    r = attributeChainStep(state, AttributeListId::Color, color, size, description);
    EXPECT_EQ(r.size.caption, std::optional<QString>("Reading Add"));
    EXPECT_EQ(r.size.secondColumnCaption, std::optional<QString>("Reading Add"));
    EXPECT_FALSE(r.size.fill); // the rows stay those of the Cyl list
    description = *r.description;
    size = {"Reading Add", *r.size.tag, *r.size.gridTag, sizeRow("+2.00", "7")};

    // Reading addition chosen: the final step.
    r = attributeChainStep(state, AttributeListId::Size, color, size, description);
    EXPECT_EQ(r.stockCode, std::optional<QString>("LENSP1C5AR7"));
    EXPECT_EQ(r.description, std::optional<QString>("Lens Sphere +1.00  Cyl -0.50 Anti Reflex Reading Add +2.00"));
    EXPECT_FALSE(r.setSummariseMarker); // sales orders have no marker
    EXPECT_TRUE(r.size.minimise);
}

TEST_F(AttributeChainTest, ReadingAdditionNoneAddsNothing)
{
    AttributePicking state = picking("CSCS", 4);
    AttributeList size{"Reading Add", "LENSP1C5AR", "Invoice", sizeRow("None", "9")};
    const AttributeStepResult r = attributeChainStep(state, AttributeListId::Size, {}, size, "desc");
    EXPECT_EQ(r.stockCode, std::optional<QString>("LENSP1C5AR"));
    EXPECT_FALSE(r.description);
    EXPECT_TRUE(r.setSummariseMarker);
}

TEST_F(AttributeChainTest, UniqueSizeCodeStepPadsOneCharacter)
{
    EXPECT_EQ(uniqueSizeCodePart(" 7 "), "07");
    EXPECT_EQ(uniqueSizeCodePart("12"), "12");
    // Order "CX": the second letter is neither S nor C: the unique size code step.
    AttributePicking state = picking("CX", 1);
    AttributeList size{"Cyl", "ITEM", "", sizeRow("x", "7")};
    AttributeList color{"Sphere", "ITEM", "CustCreditNote", sphereRow("01", "one")};
    const AttributeStepResult r = attributeChainStep(state, AttributeListId::Color, color, size, "d");
    EXPECT_EQ(r.key, "CustCreditNote");
    EXPECT_EQ(r.stockCode, std::optional<QString>("ITEM07"));
    EXPECT_TRUE(r.size.minimise);
    EXPECT_FALSE(r.description);
}

TEST_F(AttributeChainTest, OrdersReadingAColumnTheirListLacksEndWithTheSetUpMessage)
{
    struct Case {
        const char *order;
        AttributeList color;
        AttributeList size;
    };
    const Case cases[] = {
            // C: the final step on the Sphere list reads a third column it does not have.
            {"C", {"Sphere", "ITEM", "Invoice", sphereRow("01", "one")}, {}},
            // OS: the sphere step reads ColorCode of Properties rows.
            {"OS", {"Properties", "ITEM", "Invoice", propertyRow("AR", "Anti")}, {}},
            // CO: the unique size code step reads a size list that holds no row.
            {"CO", {"Sphere", "ITEM", "Invoice", sphereRow("01", "one")}, {}},
    };
    for (const Case &c : cases) {
        AttributePicking state = picking(c.order, 1);
        const AttributeStepResult r = attributeChainStep(state, AttributeListId::Color, c.color, c.size, "Item");
        ASSERT_TRUE(r.message) << c.order;
        EXPECT_EQ(r.message->title, "Incomplete Setup / Configuration");
        EXPECT_FALSE(r.stockCode) << c.order;
        EXPECT_FALSE(r.description) << c.order;
        EXPECT_TRUE(r.color.minimise);
        // The picking is over and the list keeps no caller key, so a further Enter writes nothing.
        EXPECT_EQ(state.order, "");
        EXPECT_EQ(r.color.gridTag, std::optional<QString>(""));
    }
}

// A list as it stands after a step's change was applied to it.
AttributeList applied(AttributeList list, const AttributeListChange &c)
{
    if (c.caption) list.caption = *c.caption;
    if (c.tag) list.tag = *c.tag;
    if (c.gridTag) list.gridTag = *c.gridTag;
    return list;
}

// Once a chain has written the line, a further Enter in the list that ended it
// (the clerk restores the minimised list and presses Enter again) writes
// nothing: not the code part alone over the line's code, not the description
// again.
TEST_F(AttributeChainTest, AFinishedChainWritesNothingOnAFurtherEnter)
{
    struct Case {
        const char *order;
        AttributeListId which;
        AttributeList color, size;
    };
    const Case cases[] = {
            // The final step: one property.
            {"O", AttributeListId::Color, {"Properties", "LENS1", "Invoice", propertyRow("AR", "Anti Reflex")}, {}},
            // The unique size code step.
            {"OX",
             AttributeListId::Color,
             {"Properties", "LENS1", "CustCreditNote", propertyRow("AR", "Anti Reflex")},
             {"Cyl", "LENS1", "", sizeRow("x", "7")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        AttributePicking state = picking(c.order, 1);
        const AttributeStepResult first = attributeChainStep(state, c.which, c.color, c.size, "Lens");
        ASSERT_TRUE(first.stockCode);
        const AttributeList color = applied(c.color, first.color);
        const AttributeList size = applied(c.size, first.size);
        const AttributeStepResult again = attributeChainStep(state, c.which, color, size, "Lens");
        EXPECT_FALSE(again.stockCode);
        EXPECT_FALSE(again.description);
        EXPECT_FALSE(again.setSummariseMarker);
    }
}

// The unique size code step of a list opened for no document writes into no
// document (the sales order among them).
TEST_F(AttributeChainTest, TheUniqueSizeStepForNoDocumentWritesNothing)
{
    AttributePicking state = picking("CX", 1);
    AttributeList size{"Cyl", "ITEM", "", sizeRow("x", "7")};
    AttributeList color{"Sphere", "ITEM", "", sphereRow("01", "one")};
    const AttributeStepResult r = attributeChainStep(state, AttributeListId::Color, color, size, "d");
    EXPECT_NE(r.key, "SalesOrder");
    EXPECT_FALSE(r.stockCode);
    EXPECT_TRUE(r.size.minimise);
}

TEST_F(AttributeChainTest, ClothingColourThenSizeCompleteTheItemCode)
{
    AttributeList color{
            "Color List", "ABC123", "Invoice",
            AttributeRow{{"Expr1", "ColorCode", "Expr2", "ColorDesc"}, {"ABC123RE", "RE", "ABC123", "Red"}}};
    AttributeStepResult r = clothingStep(AttributeListId::Color, color, {});
    EXPECT_EQ(r.size.tag, std::optional<QString>("ABC123RE"));
    EXPECT_TRUE(r.size.show);
    EXPECT_TRUE(r.color.minimise);
    AttributeList size{"Size List", *r.size.tag, *r.size.gridTag, sizeRow("Twelve", "12")};
    r = clothingStep(AttributeListId::Size, color, size);
    EXPECT_EQ(r.key, "Invoice");
    EXPECT_EQ(r.stockCode, std::optional<QString>("ABC123RE12"));
    EXPECT_TRUE(r.size.minimise);
}

} // namespace
