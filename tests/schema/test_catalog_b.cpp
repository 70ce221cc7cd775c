// The stock, job, manufacturing, look-up, diary and work tables of the company
// template, its views and the reports template, checked against databases built
// by the schema builder: every table and field with its declared type and size,
// the field rules, the keys, and what the views return.

#include "tav_test.h"
#include "template_catalog.h"

#include "db/database.h"
#include "db/field_info.h"
#include "db/statement.h"
#include "base/tav_error.h"
#include "schema/schema_builder.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

const ExpectedTable kCatalog[] = {
        // Stock
        {"StockTake", "StockTakeID T20!; CompanyCode T2!; BranchCode T3!; Code T15!; Name T50; UNIT T10; "
                      "QtyInStock DBL; SalesCode T10; PurchaseCode T10; ProductType T50; BinLocation T20; "
                      "StockTakeDate DATE; StockCount DBL?; Posted BOOL"},
        {"StockEquivalents", "StockCode T15; SupplierCode T10; SupplierStockCode T20; SupplierName T50"},
        {"SerialNumbers", "ID CNT; CompanyCode T2!; BranchCode T3!; StockCode T15!; Desc T50; SerialNo T50!; "
                          "Date DATE; WarrantyDurationMonths INT; InStock BOOL; ServiceInterval INT; "
                          "ScheduledServiceDate DATE; Specifications T50; UnitType T50; Notes T255; BudgetNotes T50; "
                          "Budget CUR; Location T50; Destination T50"},
        {"SerialNumberJobs", "BranchCode T3!; CompanyCode T2!; SerialNo T50!; JobCardNo T15!; Cost DBL; SellPrice DBL"},
        {"ColorTable", "ColorCode T2!; ColorDesc T50"},
        {"SizeTable", "ID CNT; SizeACode T20; SizeBCode T20; SizeCCode T20; SizeDCode T20; SizeECode T20; "
                      "Unique T2!"},
        {"ColorSizeOther", "ID CNT; Code T5!; Description T100"},
        {"StockBrands", "Brand T50!"},
        {"ProductCategories", "Product Category T50!"},
        // Jobs
        {"JobCards", "CompanyCode T2!; BranchCode T3!; JobCardNo T15!; CustCode T10; Date DATE; Details1 T50; "
                     "Details2 T255; Details3 T255; Technicians T50; Complete BOOL; Invoiced BOOL; Cost CUR; "
                     "SellPrice CUR; JobCostCentre T50; CustomerOrderNo T20; InternalOrderNo T20; SalesAgent T50; "
                     "StoreCode T20; StockCode T15; Quantity DBL; AuditTrail LONG; AppointmentID LONG; "
                     "Cancelled BOOL; RemoteTableID LONG"},
        {"JobCardItems", "ID CNT; CompanyCode T2!; BranchCode T3!; JobCardNo T15!; Description T255; UsedYesNo BOOL; "
                         "Comments T255; Quantity DBL; Cost DBL; SellPrice CUR; JobCategory T50; Invoiced BOOL; "
                         "StockLinked BOOL; Brand T50; OtherCategory T50; IssueDate DATE; FinPeriod INT; "
                         "Complete BOOL; RemoteTableID LONG"},
        {"JobCostCentres", "JobCostCentre T50!; SalesAccountCode T10"},
        {"CostLedger", "BranchCode T3!; Code T10!; LedgerCode T10; LedgName T50"},
        {"CostLedgerCategories", "CostLedgerCode T10!; CategoryCode T10!; LedgName T50"},
        {"CostLedgerContracts", "Contract T50!; ContractDescription T50"},
        // Manufacturing
        {"BillOfMaterials", "ID CNT; CompanyCode T2!; BranchCode T3!; FinishedGoods T15!; Description T50; "
                            "MaterialCode T15; MaterialDescription T50; QuantityProduced DBL; QuantityRequired DBL; "
                            "CostValue DBL; ForeignPrice DBL; CostAddValue DBL; CostAddPerc DBL; CostAddTotal CUR; "
                            "TotalCost CUR"},
        {"WorkInProgress", "ID CNT; BranchCode T3!; CompanyCode T2!; FinishedGood T15; RawMaterial T15; IssueNo T20; "
                           "JobNo T20!; QuantityIssued DBL; FinishedGoodsRequired DBL; OriginalCost CUR; "
                           "ActualCost CUR; DateOfIssue DATE; DateOfReceipt DATE; AuditTrail LONG"},
        {"WorkInProgressControl",
         "ID CNT; BranchCode T3!; CompanyCode T2!; FinishedGood T15; RawMaterial T15; IssueNo T20; "
         "JobNo T20!; QuantityIssued DBL; FinishedGoodsRequired DBL; OriginalCost CUR; "
         "ActualCost CUR; DateOfIssue DATE; DateOfReceipt DATE; AuditTrail LONG"},
        // Look-ups
        {"ForeignExchange", "ID CNT; ForeignCurrency T10!; ExchangeRate DBL; CurrencyName T30; CurrencySymbol T5"},
        {"DebtorsAltAddress",
         "CompanyCode T2!; BranchCode T3!; Code T10!; MasterFile T8; City T50; StreetAddress1 T50; "
         "StreetAddress2 T50; StreetAddress3 T50"},
        {"Customer Areas", "Area T50!"},
        {"Customer Categories", "Category T50!"},
        {"Sales Agents", "ID CNT; CompanyCode T2!; BranchCode T3!; Sales Agent T50!"},
        {"Departments", "Departments T50!"},
        {"Account Categories", "AccountType T50!; ISBS T1; ReportMult DBL"},
        {"Account Parents", "ParentDescription T50!; Category T50"},
        {"SalesAgentsCommission",
         "ID CNT; CompanyCode T2!; BranchCode T3!; SalesAgent T50; ProductType T50; MinimumSales CUR; "
         "CommissionPercentage DBL"},
        {"FixedAssets", "SerialNumber T50!; StockCode T15; InvoiceNumber T20; MachineName T50; Description T50; "
                        "SupplierStockCode T20; AcquireDate DATE; DisposeDate DATE; Cost CUR; BookValue CUR; "
                        "AccumulatedDepreciation CUR"},
        {"FixedAssetsDetails",
         "ID CNT; Destination T50; QtyIssued DBL; Reference T50; StockCode T15; Desc T255; Date DATE; "
         "Period INT; AuditTrail LONG; DocType T3; SerialNo T50; Cost CUR"},
        {"DebtorsUpdate", "FromCode T10; ToCode T10"},
        // Diary
        {"Appointments", "AppointmentID CNT; FromDateTime DATE; ToDateTime DATE; CustomerCode T50; Details T255; "
                         "JobCardNo T15; CompanyCode T2!; BranchCode T3!"},
        {"ContactsContact", "ID CNT; CompanyCode T2!; BranchCode T3!; Code T10!; ContactDateTime DATE; "
                            "ContactNotes T255; User T20"},
        {"ContactsStatus", "CompanyCode T2!; BranchCode T3!; Code T10!; Status T50; Comments T255"},
        // Per-user work tables
        {"DrsTrans Tmp", "DrsTransID LONG; BranchCode T3!; CompanyCode T2!; Code T10!; Date DATE; Transaction T50; "
                         "Type T2; Amount CUR; ForexAmount CUR; Rep T50; AuditTrail LONG; User T20; Desc T255; "
                         "Period INT; AgeCurr CUR; Age30Days CUR; Age60Days CUR; Age90Days CUR; Age120Days CUR; "
                         "Paid CUR; Allocate CUR; PeriodCleared INT; BatchNo T15; DocKey T100"},
        {"CrsTrans Tmp", "CrsTransID LONG; BranchCode T3!; CompanyCode T2!; Code T10!; Date DATE; Transaction T50; "
                         "Type T2; Amount CUR; ForexAmount CUR; Rep T50; AuditTrail LONG; User T20; Desc T255; "
                         "Time DATE; Period INT; AgeCurr CUR; Age30Days CUR; Age60Days CUR; Age90Days CUR; "
                         "Age120Days CUR; PeriodCleared INT; SuppAmount CUR; Paid CUR; Allocate CUR; BatchNo T15; "
                         "DocKey T100"},
        {"CostLedgerTransTmp",
         "BranchCode T3!; LedgCode T10; CostLedgCode T10; CostCentre T50; CostLedgCategoryCode T10; "
         "Amount CUR; User T20; LineItem INT; DocKey T100"},
        {"ReceiptsBatch", "ID CNT; BranchCode T3!; CompanyCode T2!; Destination T20; SalesAccount T10; StockCode T15!; "
                          "QtyReceived DBL; Reference T50; Desc T255; Date DATE; NewSellPrice CUR; TotalSell CUR; "
                          "Cost DBL; TotalCost CUR; RSL T10; Period INT; AuditTrail LONG; DocType T2; User T20"},
        {"SerialNumberCapture", "CompanyCode T2!; BranchCode T3!; StockCode T15!; Reference T50; SerialNumber T50; "
                                "WarrantyDurationMonths INT; ID CNT; DocKey T100"},
};

const char *const kViews[] = {"Clothing", "LastSerialNumberTransactions", "SelectOnHandSerialNumbers",
                              "CostLedgerTransactionsQuery"};

class CatalogBTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        m_path = tempPath(QStringLiteral("company.db"));
        createCompanyDatabase(m_path);
        db = Database::open(m_path);
    }
    void TearDown() override
    {
        if (db) db->close();
        db.reset();
        TavTest::TearDown();
    }

    long errorOf(const QString &sql, const Binds &binds = {})
    {
        try {
            db->execute(sql, binds);
        } catch (const TavError &e) {
            return e.number();
        }
        return 0;
    }

    QStringList queryColumn(const QString &sql, const Binds &binds = {})
    {
        Statement st(*db, sql);
        st.bindAll(binds);
        QStringList out;
        while (st.step()) out << (st.isNull(0) ? QStringLiteral("<null>") : st.readText(0));
        return out;
    }

    // The first column of every row, joined with " | " (readable in a failure).
    std::string rows(const QString &sql) { return queryColumn(sql).join(QStringLiteral(" | ")).toStdString(); }

    QString m_path;
    std::shared_ptr<Database> db;
};

using CatalogB = CatalogBTest;

// PRAGMA table_info: every field, in order, with its declared type and size;
// the counters are the tables' primary keys.
TEST_F(CatalogB, EveryTableHasItsFieldsInOrderWithDeclaredTypes)
{
    for (const ExpectedTable &entry : kCatalog) checkDeclaredColumns(*db, entry);
}

// The layer's field metadata reports the same types and sizes (what forms read
// to limit their boxes) and which texts refuse a zero-length value.
TEST_F(CatalogB, LayerReportsEachFieldsTypeSizeAndZeroLengthRule)
{
    for (const ExpectedTable &entry : kCatalog) checkLayerFields(*db, entry);
}

// Numbers and flags are never Null: NOT NULL with a default, so Null arithmetic
// cannot swallow an amount (counters excepted, and the numbers marked "?", such
// as a stock take's count, which is Null until the item is counted).
TEST_F(CatalogB, NumericAndBooleanFieldsAreRequiredWithDefaults)
{
    for (const ExpectedTable &entry : kCatalog) {
        SCOPED_TRACE(entry.table);
        const auto expected = expectedFields(entry);
        for (const FieldInfo &f : tableFields(*db, QStringLiteral("[%1]").arg(QString::fromLatin1(entry.table)))) {
            const auto want = std::find_if(expected.begin(), expected.end(),
                                           [&](const ExpectedField &e) { return e.name == f.name; });
            if (want == expected.end() || want->counter || want->nullable || f.type == FieldType::Text ||
                f.type == FieldType::Memo || f.type == FieldType::Date)
                continue;
            SCOPED_TRACE(f.name.toStdString());
            EXPECT_TRUE(f.required);
            EXPECT_FALSE(f.defaultValue.isEmpty());
        }
    }
}

// Default row values the processes rely on: open work rows are "not cleared"
// (PeriodCleared 100), flags and amounts start at 0 / False.
TEST_F(CatalogB, NewRowsTakeTheirDefaults)
{
    db->execute(QStringLiteral("INSERT INTO [DrsTrans Tmp] ([User], [BatchNo]) VALUES ('U', 'CashBook')"));
    db->execute(QStringLiteral("INSERT INTO [CrsTrans Tmp] ([User], [BatchNo]) VALUES ('U', 'AutoPay')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PeriodCleared FROM [DrsTrans Tmp]")).toLongLong(), 100);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PeriodCleared FROM [CrsTrans Tmp]")).toLongLong(), 100);

    db->execute(QStringLiteral("INSERT INTO JobCards (JobCardNo) VALUES ('1')"));
    EXPECT_FALSE(db->scalar(QStringLiteral("SELECT Cancelled FROM JobCards")).toBool());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Quantity FROM JobCards")).toDouble(), 0.0);
    db->execute(QStringLiteral("INSERT INTO StockTake (StockTakeID) VALUES ('0')"));
    EXPECT_FALSE(db->scalar(QStringLiteral("SELECT Posted FROM StockTake")).toBool());
    // Not counted yet.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT StockCount FROM StockTake")).isNull());
}

// Keys and field rules: duplicate keys 3022, an empty key 3315, a text longer
// than its field 3163; tables holding many rows per document accept them.
TEST_F(CatalogB, KeysAndFieldRules)
{
    const QString longBrand(51, QLatin1Char('x'));
    struct Case {
        const char *what;
        QString sql;
        Binds binds;
        long error;
    };
    const std::vector<Case> cases = {
            {"first job card",
             QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo) VALUES ('00', '000', '7')"),
             {},
             0},
            {"the same job card number again, other branch",
             QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo) VALUES ('00', '001', '7')"),
             {},
             3022},
            {"the same job card number in another company",
             QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo) VALUES ('01', '000', '7')"),
             {},
             0},
            {"job card without number", QStringLiteral("INSERT INTO JobCards (JobCardNo) VALUES ('')"), {}, 3315},
            {"job card number missing", QStringLiteral("INSERT INTO JobCards (CompanyCode) VALUES ('00')"), {}, 3315},
            {"first line of the card",
             QStringLiteral("INSERT INTO JobCardItems (JobCardNo, Description) VALUES ('7', 'A')"),
             {},
             0},
            {"second line of the card",
             QStringLiteral("INSERT INTO JobCardItems (JobCardNo, Description) VALUES ('7', 'A')"),
             {},
             0},
            {"brand", QStringLiteral("INSERT INTO StockBrands (Brand) VALUES ('Acme')"), {}, 0},
            {"the same brand in other letter case",
             QStringLiteral("INSERT INTO StockBrands (Brand) VALUES ('ACME')"),
             {},
             3022},
            {"brand longer than its field",
             QStringLiteral("INSERT INTO StockBrands (Brand) VALUES (?)"),
             {Variant(longBrand)},
             3163},
            {"empty brand", QStringLiteral("INSERT INTO StockBrands (Brand) VALUES ('')"), {}, 3315},
            {"stock take row", QStringLiteral("INSERT INTO StockTake (StockTakeID, Code) VALUES ('1', 'A')"), {}, 0},
            {"second row of the stock take",
             QStringLiteral("INSERT INTO StockTake (StockTakeID, Code) VALUES ('1', 'B')"),
             {},
             0},
            {"two capture rows of one reference",
             QStringLiteral("INSERT INTO SerialNumberCapture (Reference) VALUES ('U'), ('U')"),
             {},
             0},
            {"asset", QStringLiteral("INSERT INTO FixedAssets (SerialNumber) VALUES ('S1')"), {}, 0},
            {"the same asset again", QStringLiteral("INSERT INTO FixedAssets (SerialNumber) VALUES ('s1')"), {}, 3022},
            {"status of a customer",
             QStringLiteral("INSERT INTO ContactsStatus (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'C1')"),
             {},
             0},
            {"second status of the customer",
             QStringLiteral("INSERT INTO ContactsStatus (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'C1')"),
             {},
             3022},
            {"two alternative addresses of one customer",
             QStringLiteral("INSERT INTO DebtorsAltAddress (CompanyCode, BranchCode, Code, MasterFile) VALUES ('00', "
                            "'000', 'C1', 'Debtor'), ('00', '000', 'C1', 'Debtor')"),
             {},
             0},
            {"sales agent",
             QStringLiteral(
                     "INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'Ann')"),
             {},
             0},
            {"the same agent at another branch",
             QStringLiteral(
                     "INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '001', 'Ann')"),
             {},
             0},
            {"the same agent again",
             QStringLiteral(
                     "INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'ANN')"),
             {},
             3022},
            {"unit without serial number",
             QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo) VALUES ('00', "
                            "'000', 'TV', '')"),
             {},
             3315},
            {"work row with an empty branch",
             QStringLiteral("INSERT INTO ReceiptsBatch (BranchCode, StockCode, Reference) VALUES ('', 'TV', 'GRN1')"),
             {},
             3315},
            {"colour code of three characters",
             QStringLiteral("INSERT INTO ColorTable (ColorCode) VALUES ('RED')"),
             {},
             3163},
            {"supplier equivalent saved before its stock code",
             QStringLiteral("INSERT INTO StockEquivalents (SupplierCode, SupplierStockCode) VALUES ('S1', 'X')"),
             {},
             0},
    };
    for (const Case &c : cases) EXPECT_EQ(errorOf(c.sql, c.binds), c.error) << c.what;
}

// The calendar is never re-sorted through a copy (no Tmp1), and the shared work
// tables of reports live in each session's own rpt database, made by the reports.
TEST_F(CatalogB, SharedWorkTablesAreNotInTheCompanyTemplate)
{
    for (const char *table : {"Tmp1", "SalesAgentsSales", "WorkInProgressTmp"})
        EXPECT_FALSE(db->tableExists(QString::fromLatin1(table))) << table;
}

TEST_F(CatalogB, EveryViewRunsOnANewDatabase)
{
    for (const char *view : kViews) {
        SCOPED_TRACE(view);
        EXPECT_NO_THROW(queryColumn(QStringLiteral("SELECT * FROM [%1] LIMIT 1").arg(QString::fromLatin1(view))));
    }
}

// A unit's latest movement is the one with the latest date, and of several on
// that date the one entered last (highest ID); units are told apart by stock
// code and serial number.
TEST_F(CatalogB, LastSerialNumberTransactionsIsTheLatestMovementPerUnit)
{
    const QString insert = QStringLiteral("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, "
                                          "StockCode, Destination, [Date], DestinationType) "
                                          "VALUES ('00', '000', ?, ?, ?, ?, ?)");
    db->execute(insert, {Variant(QStringLiteral("S1")), Variant(QStringLiteral("TV")), Variant(QStringLiteral("SUP1")),
                         Variant(QStringLiteral("2024-01-10")), Variant(QStringLiteral(""))});
    db->execute(insert, {Variant(QStringLiteral("S1")), Variant(QStringLiteral("TV")), Variant(QStringLiteral("C1")),
                         Variant(QStringLiteral("2024-03-01")), Variant(QStringLiteral("IssueToDebtor"))});
    db->execute(insert, {Variant(QStringLiteral("S1")), Variant(QStringLiteral("TV")), Variant(QStringLiteral("C2")),
                         Variant(QStringLiteral("2024-03-01")), Variant(QStringLiteral("IssueToJob"))});
    // Entered later but dated earlier: not the latest.
    db->execute(insert, {Variant(QStringLiteral("S1")), Variant(QStringLiteral("TV")), Variant(QStringLiteral("C3")),
                         Variant(QStringLiteral("2024-02-01")), Variant(QStringLiteral("IssueToDebtor"))});
    // The same serial number under another stock item is another unit.
    db->execute(insert, {Variant(QStringLiteral("S1")), Variant(QStringLiteral("RADIO")), Variant(QStringLiteral("C9")),
                         Variant(QStringLiteral("2023-01-01")), Variant(QStringLiteral("IssueToDebtor"))});

    EXPECT_EQ(rows(QStringLiteral("SELECT StockCode || ':' || Destination || ':' || DestinationType "
                                  "FROM LastSerialNumberTransactions ORDER BY StockCode")),
              "RADIO:C9:IssueToDebtor | TV:C2:IssueToJob");
}

TEST_F(CatalogB, ClothingHasOneRowPerStyleNamedAfterItsFirstItem)
{
    const QString insert =
            QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES (?, ?, ?, ?)");
    auto add = [&](const char *company, const char *branch, const char *code, const char *name) {
        db->execute(insert, {Variant(QString::fromLatin1(company)), Variant(QString::fromLatin1(branch)),
                             Variant(QString::fromLatin1(code)), Variant(QString::fromLatin1(name))});
    };
    add("00", "000", "SHIRT10202", "Shirt blue M");
    add("00", "000", "shirt10101", "Shirt red S"); // the style ignores letter case
    add("00", "000", "TROUS10101", "Trousers");
    add("00", "001", "SHIRT10303", "Shirt at branch 001");

    EXPECT_EQ(rows(QStringLiteral("SELECT BranchCode || ':' || upper(NewCode) || ':' || StockName "
                                  "FROM Clothing ORDER BY BranchCode, NewCode")),
              "000:SHIRT1:Shirt red S | 000:TROUS1:Trousers | 001:SHIRT1:Shirt at branch 001");
    // The style code compares without regard to case, as codes do everywhere.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Clothing WHERE NewCode = 'Shirt1'")).toLongLong(), 2);
}

TEST_F(CatalogB, SelectOnHandSerialNumbersListsUnitsInStockOnly)
{
    db->execute(QStringLiteral(
            "INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) "
            "VALUES ('00', '000', 'TV', 'A1', 1), ('00', '000', 'TV', 'A2', 0), ('00', '001', 'TV', 'A3', 1)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT SerialNo FROM SelectOnHandSerialNumbers ORDER BY SerialNo")), "A1 | A3");
}

TEST_F(CatalogB, CostLedgerTransactionsQueryNamesAccountSubAccountAndContract)
{
    db->execute(QStringLiteral("INSERT INTO CostLedger (BranchCode, Code, LedgerCode, LedgName) "
                               "VALUES ('000', 'CL1', '4000', 'Main'), ('001', 'CL1', '4000', 'Branch one')"));
    db->execute(QStringLiteral("INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode, LedgName) VALUES "
                               "('CL1', 'S1', 'Labour')"));
    db->execute(
            QStringLiteral("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('K1', 'Bridge')"));
    db->execute(QStringLiteral(
            "INSERT INTO CostLedgerTrans (BranchCode, CostLedgCode, CostLedgCategoryCode, CostCentre, Amount, Period) "
            "VALUES ('001', 'cl1', 'S1', 'K1', 10, 3), ('002', 'CL1', 'S9', 'K9', 5, 4), ('000', 'NONE', 'S1', 'K1', "
            "1, 5)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT upper(CostLedger_Code) || ':' || coalesce(CostLedger_LedgName, '-') || ':' "
                                  "|| CategoryCode || ':' "
                                  "|| coalesce(CostLedgerCategories_LedgName, '-') || ':' || "
                                  "coalesce(ContractDescription, '-') || ':' || Period "
                                  "FROM CostLedgerTransactionsQuery ORDER BY Period")),
              "CL1:Branch one:S1:Labour:Bridge:3 | CL1:Main:S9:-:-:4 | NONE:-:S1:-:Bridge:5");
}

TEST_F(CatalogB, ReportsTemplateHoldsTheRequestTable)
{
    const QString path = tempPath(QStringLiteral("reports.db"));
    createReportsDatabase(path);
    auto reports = Database::open(path);
    const auto fields = tableFields(*reports, QStringLiteral("Reports"));
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name.toStdString(), "ReportToRun");
    EXPECT_EQ(fields[0].type, FieldType::Text);
    EXPECT_EQ(fields[0].size, 50);
    EXPECT_EQ(fields[1].name.toStdString(), "DateTimeRequested");
    EXPECT_EQ(fields[1].type, FieldType::Date);
    EXPECT_EQ(fields[2].name.toStdString(), "ReportTableName");
    EXPECT_EQ(fields[2].type, FieldType::Text);
    EXPECT_EQ(fields[2].size, 64);
    // Report work tables are made by the reports themselves, not by the template.
    EXPECT_FALSE(reports->tableExists(QStringLiteral("Invoice")));
    EXPECT_FALSE(reports->tableExists(QStringLiteral("StockMast")));
    reports->close();
}

} // namespace
