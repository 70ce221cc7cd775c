// The transaction search: criteria rows joined by AND, values bound (quotes
// are plain characters), checked before the query, the branch compared with
// BranchCode, wildcards in a description, the company's rows only.

#include "accounts/accounts_fixture.h"

#include "accounts/core/TransactionSearch.h"

namespace {

class SearchTest : public AccountsFixture {
protected:
    void SetUp() override
    {
        AccountsFixture::SetUp();
        add("000", "C1", "2024-03-01", "R1", "IN", "Goods", 12.5, 1);
        add("000", "C1", "2024-03-15", "R2", "CB", "Payment", -12.5, 1);
        add("001", "C1", "2024-03-20", "R3", "IN", "O'Hara \"special\"", 40, 1);
        add("000", "C2", "2024-04-02", "R4", "IN", "100% wool_x", 7, 2);
        add("000", "C1", "2024-04-03", "R5", "IN", "Goods", 3, 2, "01");
    }
    void add(const char *branch, const char *code, const char *date, const char *ref, const char *type,
             const char *desc, double amount, int period, const char *company = "00")
    {
        db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], "
                                   "[Type], [Desc], Amount, Period) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {Variant(company), Variant(branch), Variant(code), Variant(date), Variant(ref), Variant(type),
                     Variant(QString::fromUtf8(desc)), Variant(amount), Variant(period)});
    }
    TransactionSearch search() const
    {
        TransactionSearch s;
        s.company = QStringLiteral("00");
        return s;
    }
    void tick(TransactionSearch &s, SearchRow row, const QString &from, const QString &to = QString())
    {
        s.rows[size_t(row)] = {true, from, to};
    }
    // The references found, in order; or the refusal's title.
    QString run(const TransactionSearch &s)
    {
        const auto q = buildTransactionSearch(s, QStringLiteral("Customer Transaction Enquiry"));
        if (const auto *m = std::get_if<MsgRequest>(&q)) return QStringLiteral("box: ") + m->title;
        const auto &query = std::get<TransactionListQuery>(q);
        Statement st(*db, query.sql);
        st.bindAll(query.binds);
        QStringList refs;
        while (st.step()) refs << st.value(2).toText();
        return refs.join(u' ');
    }
};

TEST_F(SearchTest, ConditionsOfTickedRowsWithAFromValueAreJoined)
{
    TransactionSearch s = search();
    tick(s, SearchRow::Code, QStringLiteral("C1"));
    tick(s, SearchRow::Type, QStringLiteral("IN"));
    EXPECT_EQ(run(s), QStringLiteral("R1 R3"));
    const auto q = std::get<TransactionListQuery>(buildTransactionSearch(s, QString()));
    EXPECT_EQ(q.heading, QStringLiteral("Search Results: Code = C1, Type = IN"));

    // A ticked row without a From value, or a To value without a tick, counts for nothing.
    TransactionSearch none = search();
    none.rows[size_t(SearchRow::Code)] = {true, QStringLiteral("   "), QStringLiteral("C9")};
    none.rows[size_t(SearchRow::Type)] = {false, QStringLiteral("IN"), QString()};
    EXPECT_EQ(run(none), QStringLiteral("box: No Criteria Selected"));
}

TEST_F(SearchTest, BranchComparesTheBranchCode)
{
    TransactionSearch s = search();
    tick(s, SearchRow::Branch, QStringLiteral("001"));
    EXPECT_EQ(run(s), QStringLiteral("R3"));
    tick(s, SearchRow::Branch, QStringLiteral("1")); // normalised
    EXPECT_EQ(run(s), QStringLiteral("R3"));
    tick(s, SearchRow::Branch, QStringLiteral("000"), QStringLiteral("001"));
    EXPECT_EQ(run(s), QStringLiteral("R1 R2 R3 R4"));
}

TEST_F(SearchTest, QuotesAndWildcardsInADescription)
{
    TransactionSearch s = search();
    tick(s, SearchRow::Description, QStringLiteral("O'Hara \"special\""));
    EXPECT_EQ(run(s), QStringLiteral("R3"));
    tick(s, SearchRow::Description, QStringLiteral("o'h*"));
    EXPECT_EQ(run(s), QStringLiteral("R3"));
    tick(s, SearchRow::Description, QStringLiteral("G?ods"));
    EXPECT_EQ(run(s), QStringLiteral("R1"));
    // % and _ are plain characters.
    tick(s, SearchRow::Description, QStringLiteral("100% wool_x"));
    EXPECT_EQ(run(s), QStringLiteral("R4"));
    tick(s, SearchRow::Description, QStringLiteral("100% wool?x"));
    EXPECT_EQ(run(s), QStringLiteral("R4"));
    tick(s, SearchRow::Description, QStringLiteral("1%"));
    EXPECT_EQ(run(s), QString());
}

// A date or a range of dates takes every row of its days and none of the day
// after the last (the rows hold bare dates: R2 on 3/15, R4 on 4/2).
TEST_F(SearchTest, DatesTakeTheirDaysAndNotTheDayAfter)
{
    const struct {
        const char *from;
        const char *to;
        const char *refs;
    } cases[] = {
            {"03/15/2024", "", "R2"},
            {"03/01/2024", "03/31/2024", "R1 R2 R3"},
            {"03/01/2024", "03/14/2024", "R1"}, // R2 stands on the day after
            {"03/16/2024", "04/01/2024", "R3"}, // R4 stands on the day after
            {"04/01/2024", "", ""},
    };
    for (const auto &c : cases) {
        TransactionSearch s = search();
        tick(s, SearchRow::Date, QString::fromLatin1(c.from), QString::fromLatin1(c.to)); // en_US
        EXPECT_EQ(run(s), QString::fromLatin1(c.refs)) << c.from << " to " << c.to;
    }
}

TEST_F(SearchTest, DatesAmountsAndPeriods)
{
    TransactionSearch s = search();
    tick(s, SearchRow::Date, QStringLiteral("03/01/2024"), QStringLiteral("03/31/2024")); // en_US
    tick(s, SearchRow::Period, QStringLiteral("1"));
    EXPECT_EQ(run(s), QStringLiteral("R1 R2 R3"));
    s = search();
    tick(s, SearchRow::Amount, QStringLiteral("12.5"));
    EXPECT_EQ(run(s), QStringLiteral("R1"));
    tick(s, SearchRow::Amount, QStringLiteral("-20"), QStringLiteral("8"));
    EXPECT_EQ(run(s), QStringLiteral("R2 R4"));
}

TEST_F(SearchTest, ValuesThatAreNoDateOrNumberAreRefusedNamingTheRow)
{
    TransactionSearch s = search();
    tick(s, SearchRow::Date, QStringLiteral("x"));
    auto q = buildTransactionSearch(s, QStringLiteral("Customer Transaction Enquiry"));
    ASSERT_TRUE(std::holds_alternative<MsgRequest>(q));
    EXPECT_EQ(std::get<MsgRequest>(q).title, QStringLiteral("Search For Customer Transaction Enquiry"));
    EXPECT_EQ(std::get<MsgRequest>(q).text, QStringLiteral("Date From: \"x\" is not a date."));
    EXPECT_EQ(std::get<MsgRequest>(q).icon, MsgIcon::Critical);

    s = search();
    tick(s, SearchRow::Amount, QStringLiteral("1"), QStringLiteral("1; DROP TABLE DrsTrans"));
    q = buildTransactionSearch(s, QStringLiteral("Customer Transaction Enquiry"));
    EXPECT_EQ(std::get<MsgRequest>(q).text, QStringLiteral("Amount To: \"1; DROP TABLE DrsTrans\" is not a number."));
}

TEST_F(SearchTest, OtherCompaniesAndLedgersAreNotSearched)
{
    TransactionSearch s = search();
    tick(s, SearchRow::Reference, QStringLiteral("R5"));
    EXPECT_EQ(run(s), QString());
    s.kind = AccountKind::Supplier;
    tick(s, SearchRow::Reference, QStringLiteral("R1"));
    EXPECT_EQ(run(s), QString());
}

TEST_F(SearchTest, DocumentLedgerLinesOfTheDateAndReference)
{
    for (const char *code : {"8000", "1000"})
        addTrans("LedTrans", QStringLiteral("00"), QStringLiteral("000"), QString::fromLatin1(code),
                 vb::Date(2024, 3, 1), QStringLiteral("R1"), QStringLiteral("IN"), Variant(5), 1);
    addTrans("LedTrans", QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("8000"), vb::Date(2024, 3, 2),
             QStringLiteral("R1"), QStringLiteral("IN"), Variant(5), 1);
    addTrans("LedTrans", QStringLiteral("01"), QStringLiteral("000"), QStringLiteral("8000"), vb::Date(2024, 3, 1),
             QStringLiteral("R1"), QStringLiteral("IN"), Variant(5), 1);
    const TransactionListQuery q = documentLedgerLines(QStringLiteral("00"), vb::Date(2024, 3, 1), QStringLiteral("R1"),
                                                       QStringLiteral("3/1/2024"));
    EXPECT_EQ(q.heading, QStringLiteral("Transaction Ref=R1 Date=3/1/2024"));
    Statement st(*db, q.sql);
    st.bindAll(q.binds);
    QStringList codes;
    while (st.step()) codes << st.value(1).toText();
    EXPECT_EQ(codes.join(u' '), QStringLiteral("8000 1000"));
}

} // namespace
