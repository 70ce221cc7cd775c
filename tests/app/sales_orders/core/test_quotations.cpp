// Quotations: a header and its own lines, found by number and kind.

#include "sales_orders/orders_fixture.h"

#include "sales_orders/core/Quotations.h"

namespace {

class QuotesTest : public OrdersTest {
public:
    void SetUp() override
    {
        OrdersTest::SetUp();
        // A customer quote and a supplier quote request share the number Q0012.
        customerId = addHeader(QStringLiteral("Customer"), QStringLiteral("C001"), QString());
        supplierId = addHeader(QStringLiteral("Supplier"), QStringLiteral("S1"), QStringLiteral("Own notes"));
        addLine(customerId, QStringLiteral("A1"), 2, 5);
        addLine(customerId, QStringLiteral("Labour"), 1, 2.5);
        addLine(supplierId, QStringLiteral("B1"), 10, 100);
    }

    std::int64_t addHeader(const QString &kind, const QString &account, const QString &notes)
    {
        exec(QStringLiteral("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, StockCode, CustCode, Details3, "
                            "SellPrice) VALUES ('00', '000', 'Q0012', ?, ?, ?, 7)"),
             {kind, account, notes});
        return db->lastInsertRowId();
    }
    void addLine(std::int64_t header, const QString &description, double quantity, double sell)
    {
        exec(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, Quantity, "
                            "SellPrice, RemoteTableID) VALUES ('00', '000', 'Q0012', ?, ?, ?, ?)"),
             {description, quantity, sell, Variant(static_cast<double>(header))});
    }

    std::int64_t customerId = 0;
    std::int64_t supplierId = 0;
};

} // namespace

TEST_F(QuotesTest, EachKindLoadsItsOwnHeaderLinesAndTotal)
{
    struct Case {
        QuoteKind kind;
        std::int64_t QuotesTest::*id;
        QStringList lines;
        double total;
        const char *notes;
    };
    const std::vector<Case> cases{
            {QuoteKind::Customer, &QuotesTest::customerId, {QStringLiteral("A1"), QStringLiteral("Labour")}, 12.5,
             "Prices valid 30 days"},
            {QuoteKind::Supplier, &QuotesTest::supplierId, {QStringLiteral("B1")}, 1000, "Own notes"},
    };
    for (const Case &c : cases) {
        const auto header = loadQuoteHeader(*db, QStringLiteral("00"), QStringLiteral("Q0012"), c.kind);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->id, this->*c.id);
        EXPECT_EQ(header->notes, QString::fromLatin1(c.notes)); // blank notes take the company's Advert4
        QStringList got;
        for (const QuoteLine &l : quoteLines(*db, QStringLiteral("00"), header->id)) got << l.description;
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(quoteLinesTotal(*db, QStringLiteral("00"), header->id), c.total);
    }
    // A number not found binds nothing.
    EXPECT_FALSE(loadQuoteHeader(*db, QStringLiteral("00"), QStringLiteral("Q9999"), QuoteKind::Customer));
    EXPECT_FALSE(loadQuoteHeader(*db, QStringLiteral("01"), QStringLiteral("Q0012"), QuoteKind::Customer));
    EXPECT_TRUE(quoteLines(*db, QStringLiteral("00"), 0).empty());
    EXPECT_FALSE(quoteLinesTotal(*db, QStringLiteral("00"), 0).has_value());
}

// A quotation whose customer or supplier has no master row at its branch (the
// account deleted, or the quotation moved to another branch) still loads, with
// a blank name: the clerk can see and correct it.
TEST_F(QuotesTest, AQuotationWhoseAccountIsGoneLoadsWithABlankName)
{
    exec(QStringLiteral("UPDATE Quotes SET CustCode = 'GONE'"), {});
    for (const QuoteKind kind : {QuoteKind::Customer, QuoteKind::Supplier}) {
        const auto header = loadQuoteHeader(*db, QStringLiteral("00"), QStringLiteral("Q0012"), kind);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->id, kind == QuoteKind::Customer ? customerId : supplierId);
        EXPECT_EQ(header->accountCode, QStringLiteral("GONE"));
        EXPECT_TRUE(header->accountName.isEmpty());
    }
}

TEST_F(QuotesTest, HeaderSaveWritesThatRowOnlyAndKeepsQuotes)
{
    // A customer quote of the same number at another branch is another quotation.
    exec(QStringLiteral("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, StockCode, CustCode, Details2) VALUES "
                        "('00', '001', 'Q0012', 'Customer', 'C002', 'North job')"));
    const std::int64_t northId = db->lastInsertRowId();
    auto header = *loadQuoteHeader(*db, QStringLiteral("00"), QStringLiteral("Q0012"), QuoteKind::Customer);
    ASSERT_EQ(header.id, customerId);
    header.accepted = true;
    header.complete = false;
    header.description = QStringLiteral("Fit the \"big\" pump; O'Neil's site");
    header.date = vb::Date(2024, 4, 2);
    ASSERT_FALSE(saveQuoteHeader(*db, header).has_value());
    EXPECT_EQ(scalar(QStringLiteral("SELECT QuoteAccepted || '/' || Complete || '/' || Details2 FROM Quotes "
                                    "WHERE ID = ?"),
                     {Variant(static_cast<double>(customerId))})
                      .toText(),
              QStringLiteral("1/0/Fit the \"big\" pump; O'Neil's site"));
    // The supplier request of the same number is untouched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT QuoteAccepted || '/' || IFNULL(Details2, '') FROM Quotes WHERE ID = ?"),
                     {Variant(static_cast<double>(supplierId))})
                      .toText(),
              QStringLiteral("0/"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT QuoteAccepted || '/' || Details2 FROM Quotes WHERE ID = ?"),
                     {Variant(static_cast<double>(northId))})
                      .toText(),
              QStringLiteral("0/North job"));
}

TEST_F(QuotesTest, HeaderSaveThatFailsReportsAndChangesNothing)
{
    auto header = *loadQuoteHeader(*db, QStringLiteral("00"), QStringLiteral("Q0012"), QuoteKind::Customer);
    header.jobCardNo = QStringLiteral("JOBCARD-NUMBER-TOO-LONG"); // over the field's 15 characters
    const auto refusal = saveQuoteHeader(*db, header);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->title, QStringLiteral("Unable To Update Quote"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT JobCardNo FROM Quotes WHERE ID = ?"),
                       {Variant(static_cast<double>(customerId))})
                        .isNull());
}

// A quotation another clerk deleted since it was loaded: the save says so
// ("Quotation Saved" would report a save that wrote nothing) and writes nothing.
TEST_F(QuotesTest, HeaderSaveOfAQuotationDeletedMeanwhileIsRefused)
{
    auto header = *loadQuoteHeader(*db, QStringLiteral("00"), QStringLiteral("Q0012"), QuoteKind::Customer);
    exec(QStringLiteral("DELETE FROM Quotes WHERE ID = ?"), {Variant(static_cast<double>(customerId))});
    header.accepted = true;
    const auto refusal = saveQuoteHeader(*db, header);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->title, QStringLiteral("Unable To Update Quote"));
    EXPECT_EQ(refusal->text, QStringLiteral("Record is deleted."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(StockCode || ':' || QuoteAccepted) FROM Quotes")).toText(),
              QStringLiteral("Supplier:0"));
}

TEST_F(QuotesTest, StockLookUpIgnoresCaseInTheQuotationBranch)
{
    const auto item = findQuoteStockItem(*db, QStringLiteral("00"), QStringLiteral("1"), QStringLiteral("a1"));
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->name, QStringLiteral("Item A North"));
    EXPECT_FALSE(findQuoteStockItem(*db, QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("B1")));
}

TEST_F(QuotesTest, LinesAreStampedWithTheirHeaderAndKeepQuotes)
{
    const auto header = *loadQuoteHeader(*db, QStringLiteral("00"), QStringLiteral("Q0012"), QuoteKind::Supplier);
    // A line begun in the comments, its description blank, still belongs to the header.
    QuoteLine line;
    line.comments = QStringLiteral("Say \"when\"");
    line.quantity = 2;
    line.sellPrice = 3;
    ASSERT_FALSE(saveQuoteLine(*db, header, line).has_value());
    ASSERT_NE(line.id, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CompanyCode || '|' || BranchCode || '|' || QuoteNo || '|' || "
                                    "RemoteTableID FROM QuoteItems WHERE ID = ?"),
                     {Variant(static_cast<double>(line.id))})
                      .toText(),
              QStringLiteral("00|000|Q0012|") + QString::number(supplierId));
    EXPECT_EQ(quoteLinesTotal(*db, QStringLiteral("00"), supplierId), 1006.0);
    line.quantity = 4;
    ASSERT_FALSE(saveQuoteLine(*db, header, line).has_value());
    EXPECT_EQ(quoteLinesTotal(*db, QStringLiteral("00"), supplierId), 1012.0);
    // The customer quote of the same number is untouched.
    EXPECT_EQ(quoteLinesTotal(*db, QStringLiteral("00"), customerId), 12.5);
    deleteQuoteLine(*db, header, line.id);
    EXPECT_EQ(quoteLines(*db, QStringLiteral("00"), supplierId).size(), 1u);
}

// A line another clerk deleted since it was read is not written back: the
// refusal says so, the line's id is cleared, and nothing comes back on file.
TEST_F(QuotesTest, ALineDeletedMeanwhileIsNotWrittenAgain)
{
    const auto header = *loadQuoteHeader(*db, QStringLiteral("00"), QStringLiteral("Q0012"), QuoteKind::Customer);
    std::vector<QuoteLine> lines = quoteLines(*db, QStringLiteral("00"), customerId);
    ASSERT_EQ(lines.size(), 2u);
    QuoteLine line = lines[0];
    exec(QStringLiteral("DELETE FROM QuoteItems WHERE ID = ?"), {Variant(static_cast<double>(line.id))});
    line.quantity = 9;
    const auto refusal = saveQuoteLine(*db, header, line);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->title, QStringLiteral("Unable To Update Quote"));
    EXPECT_EQ(refusal->text, QStringLiteral("Record is deleted."));
    EXPECT_EQ(line.id, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Description || ':' || Quantity, ',') FROM QuoteItems WHERE "
                                    "RemoteTableID = ?"),
                     {Variant(static_cast<double>(customerId))})
                      .toText(),
              QStringLiteral("Labour:1.0"));
}

// A refused quote date: lines break with a bare line feed, as every message does.
// The question on Exit makes No its default button.
TEST(QuoteMessagesTest, TheInvalidDateBoxesReadExactly)
{
    const struct {
        MsgRequest box;
        QString text;
        MsgButtons buttons;
        int defaultAnswer;
    } cases[] = {
            {QuoteMessages::invalidDate(), QStringLiteral("The specified date is invalid\n\nSelect a valid date and try again."),
             MsgButtons::OK, 0},
            {QuoteMessages::invalidDateOnExit(),
             QStringLiteral("The specified date is invalid\n\nDo you want to select a valid date and try again?\n\nIf "
                            "you say No here your changes will be LOST!"),
             MsgButtons::YesNo, vbNo},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.box.title, QStringLiteral("Invalid Quote Date"));
        EXPECT_EQ(c.box.text, c.text);
        EXPECT_EQ(c.box.icon, MsgIcon::Information);
        EXPECT_EQ(c.box.buttons, c.buttons);
        EXPECT_EQ(c.box.defaultAnswer, c.defaultAnswer);
    }
}
