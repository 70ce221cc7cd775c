#include "picklists/picklists_fixture.h"

#include "picklists/core/list_kinds.h"
#include "picklists/core/list_rows.h"
#include "picklists/core/list_sources.h"

#include "db/recordset.h"
#include "ui/RecordsetModel.h"

namespace {

TEST(ListKinds, CaptionsResolveExactlyThenByTheSixTextsInOrder)
{
    struct Case {
        const char *caption;
        std::optional<ListKind> kind;
    };
    const Case cases[] = {
            {"Sales Agents", ListKind::SalesAgents},
            {"sales agents", std::nullopt},
            {"Quotes", ListKind::Quotes},
            {"Quotes For Smith & Sons", ListKind::QuotesFor},
            {"Sales Agent Commission Structure For Smith", ListKind::CommissionStructure},
            {"Serial Numbers - ST001", ListKind::SerialNumbersCapture},
            {"Serial Numbers For Stock Item", ListKind::SerialNumbersForStockItem},
            {"Suppliers Orders For Job Card 105", ListKind::SuppliersOrdersForJobCard},
            {"Add Suppliers Orders To Job Card 105", ListKind::AddSuppliersOrdersToJobCard},
            {"Issue Suppliers Order For Job Card 105", ListKind::IssueSuppliersOrderForJobCard},
            {"Financial Calendar", ListKind::FinancialCalendar},
            {"Account Types", ListKind::AccountTypes},
            {"Jobs For Unit : S1 Serial Number : 9", std::nullopt}, // takes no pick
            {"Select Branch ", std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(dispatchKindOf(QString::fromUtf8(c.caption)), c.kind) << c.caption;
    EXPECT_EQ(listKindOf("Jobs For Unit : S1 Serial Number : 9"), ListKind::JobsForUnit);
    EXPECT_EQ(listKindOf("Appointments List For Smith"), ListKind::AppointmentsList);
    EXPECT_EQ(listKindInfo(ListKind::SelectBranch).instance, u"BranchPickList");
}

TEST(ListKinds, SearchCriteria)
{
    EXPECT_FALSE(listSearchCriteria({"JobCardNo", true, true}, "  ").has_value());
    EXPECT_FALSE(listSearchCriteria({"JobCardNo", true, true}, "10A").has_value()); // no whole number: no move
    EXPECT_TRUE(listSearchCriteria({"JobCardNo", true, true}, " 105 ").has_value());
    EXPECT_TRUE(listSearchCriteria({"QuoteNo", false, false}, "1\"0'5").has_value());
}

using ListSourcesTest = PickListsFixture;

QStringList column0(Database &db, const ListSource &src)
{
    QStringList out;
    Recordset rs(db, src.sql, RecordsetType::Snapshot, src.binds);
    for (; !rs.eof(); rs.moveNext()) out << rs.field(0).value().toText();
    return out;
}

TEST_F(ListSourcesTest, JobCardsByWholeNumberWithOrWithoutItemsOrCustomer)
{
    addDebtor("00", "000", "C1", "Customer one");
    const char *cards[][3] = {
            {"9", "C1", "A"}, {"40000", "C1", "B"}, {"105", "NOBODY", "C"}, {"32768", "C1", "D"}, {"12", "C1", "E"}};
    for (auto &c : cards)
        db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, CustomerOrderNo) VALUES "
                    "('00', '000', ?, ?, ?)",
                    {Variant(c[0]), Variant(c[1]), Variant(c[2])});
    sql("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('01', '000', '77', 'C1')");
    sql("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description) VALUES ('00', '000', '12', "
        "'ST''1'), ('00', '000', '40000', 'X')");
    EXPECT_EQ(column0(*db, jobCardsSource("00", {})), QStringList({"40000", "32768", "105", "12", "9"}));
    JobCardFilter byItem;
    byItem.stockCode = "ST'1";
    EXPECT_EQ(column0(*db, jobCardsSource("00", byItem)), QStringList({"12"}));
    JobCardFilter byCustomer;
    byCustomer.customerCode = "C1";
    byCustomer.customerOrderNo = "B";
    EXPECT_EQ(column0(*db, jobCardsSource("00", byCustomer)), QStringList({"40000"}));
    // The customer's name where the customer exists in the card's branch, blank where not.
    Recordset rs(*db, jobCardsSource("00", {}).sql, RecordsetType::Snapshot, jobCardsSource("00", {}).binds);
    rs.move(2);
    EXPECT_EQ(rs.value("JobCardNo").toText(), "105");
    const auto name = jobCardCustomerName(*db, "00");
    EXPECT_TRUE(name({rs.value("BranchCode"), rs.value("CustCode")}).isNull());
    rs.moveFirst();
    EXPECT_EQ(name({rs.value("BranchCode"), rs.value("CustCode")}).toText(), "Customer one");
    EXPECT_TRUE(name({Variant("001"), Variant("C1")}).isNull());
    EXPECT_TRUE(jobCardCustomerName(*db, "01")({Variant("000"), Variant("C1")}).isNull());
}

// The job card list opens on its first screen: a list of many cards reads the
// rows shown (with their customers' names), not every card, and keeps its
// order and its search by whole number.
TEST_F(ListSourcesTest, TheJobCardListOpensOnItsFirstScreen)
{
    addDebtor("00", "000", "C1", "Customer one");
    sql("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 3000) INSERT INTO JobCards "
        "(CompanyCode, BranchCode, JobCardNo, CustCode) SELECT '00', '000', CAST(i AS TEXT), 'C1' FROM k");
    const ListSource src = jobCardsSource("00", {});
    Recordset rs(*db, src.sql, RecordsetType::Snapshot, src.binds);
    RecordsetModel model;
    GridColumn number = GridColumn::of("JobCardNo"), customer = GridColumn::of("LedgName");
    customer.lookupFields = {QStringLiteral("BranchCode"), QStringLiteral("CustCode")};
    customer.lookup = jobCardCustomerName(*db, "00");
    model.setColumns({number, customer});
    model.setRecordset(&rs);
    for (int r = 0; r < 30; ++r) ASSERT_EQ(model.cellText(r, 1), QStringLiteral("Customer one"));
    EXPECT_EQ(model.cellText(0, 0), QStringLiteral("3000"));
    EXPECT_EQ(model.cellText(29, 0), QStringLiteral("2971"));
    EXPECT_LT(rs.rowsFetched(), 1000);
    EXPECT_FALSE(model.allRowsKnown());
    // The search box's find: the last card at or above the number typed.
    const std::optional<Criteria> find = listSearchCriteria(listKindInfo(ListKind::JobCards).search.value(), "1500");
    ASSERT_TRUE(find.has_value());
    ASSERT_TRUE(rs.findLast(*find));
    EXPECT_EQ(rs.value("JobCardNo").toText(), QStringLiteral("1500"));
}

TEST_F(ListSourcesTest, QuotesNewestFirstWithTheItemFilter)
{
    addDebtor("00", "000", "C1", "Customer one");
    sql("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'S1', 'Supplier')");
    sql("INSERT INTO Quotes (QuoteNo, StockCode, CompanyCode, BranchCode, CustCode) VALUES ('101', 'Customer', '00', "
        "'000', 'C1'), ('102', 'Supplier', '00', '000', 'S1'), ('103', 'Customer', '00', '000', 'C1'), ('104', "
        "'Customer', '01', '000', 'C1')");
    sql("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description) VALUES ('00', '000', '101', 'W1'), "
        "('00', '000', '101', 'W1')");
    EXPECT_EQ(column0(*db, quotesSource("00", false, {})), QStringList({"103", "101"}));
    EXPECT_EQ(column0(*db, quotesSource("00", true, {})), QStringList({"102"}));
    JobCardFilter item;
    item.stockCode = "W1";
    EXPECT_EQ(column0(*db, quotesSource("00", false, item)), QStringList({"101"})); // once, with two item lines
}

TEST_F(ListSourcesTest, NextQuoteNumberOfTheBranchRow)
{
    sql("UPDATE [Company Setup] SET LastQuoteNo = 41 WHERE CompanyCode = '00' AND BranchCode = '001'");
    EXPECT_EQ(GetNextQuoteNo(*db, "00", "1"), "42");
    EXPECT_EQ(GetNextQuoteNo(*db, "00", "000"), "1");
    EXPECT_EQ(scalar("SELECT LastQuoteNo FROM [Company Setup] WHERE BranchCode = '001'").toLongLong(), 41);
}

TEST_F(ListSourcesTest, NewRowsTakeTheirKindsDefaults)
{
    ListContext ctx;
    ctx.branchCode = "1";
    ctx.code = "C1";
    ctx.agentBranch = "002";
    ctx.agentName = "Smith";
    auto text = [](const FieldValues &v) {
        QStringList out;
        for (const auto &[f, value] : v) out << f + u'=' + value.toText();
        return out.join(u' ');
    };
    const vb::Date today(2024, 6, 15);
    EXPECT_EQ(text(newRowDefaults(*db, ListKind::AlternativeAddresses, "Invoice", ctx, "01", today)),
              "CompanyCode=01 BranchCode=001 Code=C1 MasterFile=Debtor");
    EXPECT_EQ(text(newRowDefaults(*db, ListKind::AlternativeAddresses, "CreditorsMaster", ctx, "01", today)),
              "CompanyCode=01 BranchCode=001 Code=C1 MasterFile=Creditor");
    EXPECT_EQ(text(newRowDefaults(*db, ListKind::AlternativeAddresses, "Other", ctx, "01", today)), "CompanyCode=01");
    EXPECT_EQ(text(newRowDefaults(*db, ListKind::SalesAgents, "MainMenu", ctx, "01", today)),
              "CompanyCode=01 BranchCode=000");
    EXPECT_EQ(text(newRowDefaults(*db, ListKind::CommissionStructure, "002", ctx, "01", today)),
              "CompanyCode=01 BranchCode=002 SalesAgent=Smith");
    // The take-on date: typed, else the latest opening balance of the table, else today.
    EXPECT_EQ(text(newRowDefaults(*db, ListKind::DebtorsTakeOnBalances, "", ctx, "00", today)),
              "CompanyCode=00 Date=2024-06-15 Transaction=Opening Balance Type=OB");
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], Type) VALUES ('00', '000', 'C1', '2024-02-29', "
        "'OB'), ('00', '000', 'C1', '2024-01-31', 'OB'), ('01', '000', 'C1', '2024-05-31', 'OB')");
    EXPECT_EQ(newRowDefaults(*db, ListKind::DebtorsTakeOnBalances, "", ctx, "00", today)[1].second.toText(),
              "2024-02-29");
    ctx.takeOnDate = [] { return QStringLiteral("3/31/2024"); }; // the regional short date (en_US in tests)
    EXPECT_EQ(newRowDefaults(*db, ListKind::DebtorsTakeOnBalances, "", ctx, "00", today)[1].second.toText(),
              "2024-03-31");
}

} // namespace

namespace {

TEST_F(ListSourcesTest, ReconciliationDatesComeFromThePeriodNumbers)
{
    const char *ends[][2] = {{"1", "2024-03-31"}, {"2", "2024-04-30"}, {"3", "2024-05-31"}, {"4", "2024-06-30"}};
    for (auto &e : ends)
        db->execute("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')",
                    {Variant(QString::fromLatin1(e[0]).toInt()), Variant(e[1])});
    const ReconciliationDates four = reconciliationDates(*db, 4);
    ASSERT_TRUE(four.from && four.to);
    EXPECT_EQ(four.from->toIso(), "2024-06-01");
    EXPECT_EQ(four.to->toIso(), "2024-06-30");
    // The first period: the first of its close date's month.
    EXPECT_EQ(reconciliationDates(*db, 1).from->toIso(), "2024-03-01");
    EXPECT_FALSE(reconciliationDates(*db, 9).to.has_value());
}

} // namespace
