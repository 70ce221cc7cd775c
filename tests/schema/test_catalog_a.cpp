// The settings, master, transaction and document tables of the company template,
// checked against a database built by the schema builder: every table and field in
// column order with its declared type and size (several forms address these
// tables by position), the fields that refuse an empty text, the layer's field
// metadata, and which tables may carry a unique key.

#include "tav_test.h"
#include "template_catalog.h"

#include "db/database.h"
#include "db/field_info.h"
#include "db/statement.h"
#include "schema/schema_builder.h"

#include <QStringList>
#include <memory>
#include <set>
#include <vector>

namespace {

const ExpectedTable kCatalogA[] = {
        {"Company Setup",
         "ID CNT; CompanyCode T2!; BranchCode T3!; Branchname T30; CompanyName T50; CompanyNameLine2 T50; "
         "CompanyRegNo T30; Address1 T50; Address2 T50; Address3 T50; PostCode T10; PostalAddress1 T50; "
         "PostalAddress2 T50; PostalAddress3 T50; PostalCode T10; Telephone T20; Facsimile T20; "
         "Advert1 T100; Advert2 T100; Advert3 T100; Advert4 T255; InvoiceMessage T255; "
         "VATRegistered BOOL; VATReg T30; DefaultTaxRate DBL; DefaultSalesAccount T10; "
         "DefaultPurchaseAccount T10; DefaultDrsControl T10; DefaultCrsControl T10; DefaultVatOutPut T10; "
         "DefaultVatInPut T10; DefaultTradeDisc T10; DefaultTradeDiscRec T10; DefaultCarriage T10; "
         "DefaultCarriageIn T10; DefaultBankAccount T10; DefaultDrsSettlement T10; "
         "DefaultCrsSettlement T10; RetainedIncome T10; LastInvNo LONG; LastCreditNoteNo LONG; "
         "LastSalesOrdNo LONG; LastPurchOrdNo LONG; LastQuoteNo LONG; LastSupplierQuoteNo LONG; "
         "LastIssueNo LONG; LastJournalNo LONG; InvPrefix T5; CrnPrefix T5; QuotePrefix T5; "
         "InvoiceType T50; StatementType T50; EndOfFinPeriod DATE; InSetupMode BOOL; "
         "UserChoosesInvoiceFormat BOOL; AutoIncrJournalRef BOOL; InvoiceAllowNonStock BOOL; "
         "JobCostingInvoiceItemised BOOL; SerialNumberTracking BOOL; JobCostingAddPurchaseCode BOOL; "
         "JobCostingAddStockCategory BOOL; InvoiceRepNotSpecific BOOL; JobCostingInvoiceUseJobNotes BOOL; "
         "IssueUseAutoIncrement BOOL; JobCostingAddStockBrand BOOL; NettOffDebtorsAging BOOL; "
         "StrictBranchControl BOOL; DisallowSalesBelowCost BOOL; LimitCustPriceToList BOOL; "
         "ShowTradeDisc BOOL; DebitTradeDisc BOOL; PurchaseOrdersAddUsername BOOL; PrintCrsInv BOOL; "
         "Manufacture BOOL; JobCosting BOOL"},
        {"FinancialCalendar", "ID CNT; Period INT; PeriodEndDate DATE; CompanyCode T2!; Debtors BOOL; Creditors BOOL; "
                              "GeneralLedger BOOL; Stock BOOL"},
        {"Users", "CompanyCode T2!; UserName T20!; PassWord T128; BranchCode T3!; CustMasterView BOOL; "
                  "CustMasterEdit BOOL; CustInvoice BOOL; CustCreditNote BOOL; CustReports BOOL; "
                  "CustSetupReps BOOL; CustSetupAreas BOOL; CustSetupCategories BOOL; CustSalesOrders BOOL; "
                  "SuppMasterView BOOL; SuppMasterEdit BOOL; SuppInvoice BOOL; SuppCreditNote BOOL; "
                  "SuppReports BOOL; SuppReconcile BOOL; Right16 BOOL; SuppPurchOrders BOOL; GLMasterView BOOL; "
                  "GLMasterEdit BOOL; GLJournals BOOL; GLCashbook BOOL; GLReports BOOL; GLReconcile BOOL; "
                  "GLSubAcc BOOL; GLSetupCategories BOOL; StockMasterView BOOL; StockMasterEdit BOOL; "
                  "StockIssues BOOL; StockReceipts BOOL; Right30 BOOL; Right31 BOOL; StockReports BOOL; "
                  "StockSetupCategories BOOL; StockTake BOOL; SystemCompanySetup BOOL; SystemAccSetup BOOL; "
                  "SystemProcedures BOOL; SystemManuf BOOL; SystemJob BOOL; SystemUserAccess BOOL; "
                  "SystemDataMaint BOOL; StockViewCosts BOOL; FixedAssets BOOL; SerialNumbers BOOL; "
                  "ReOpenJobs BOOL"},
        {"SavedFormLayout", "FormName T50!; FormView T100; FieldName T64; FieldCaption T64; FieldColNo INT; "
                            "FieldVisible BOOL"},
        {"DataMaintenance", "BackupPath T255; RestorePath T255; CompactPath T255; Branch1Path T255; Branch2Path T255; "
                            "Branch1DrsID LONG; Branch1CrsID LONG; Branch1LedID LONG; Branch1CostLedID LONG; "
                            "Branch2DrsID LONG; Branch2CrsID LONG; Branch2LedID LONG; Branch2CostLedID LONG"},
        {"Sessions", "SessionId CNT; HostName T255!; UserName T20; ProcessId LONG; ProcessStart T64; LoginTime DATE"},
        {"RecordLocks", "TableName T64!; LockedRowId LONG; SessionId LONG; Since DATE"},
        {"_tav_fieldprops", "TableName T64!; FieldName T64!; PropName T64!; PropValue MEMO"},
        {"Debtors", "ID CNT; CompanyCode T2!; BranchCode T3!; Code T10!; LedgName T50; ContactPerson1 T50; "
                    "ContactPerson2 T50; Telephone T20; Cell T20; Facsimile T20; email T100; CreditTerms T30; "
                    "CreditLimit CUR; Terms LONG; Suspended BOOL; MonthlyContract BOOL; InvoiceGroup BOOL; Rep T50; "
                    "CustomerType T50; Area T50; Department T50; PriceList T20; VatRate DBL; VATReg T30; "
                    "ExchangeRate T10; GroupOfCompanies T10; PostAdd1 T50; PostAdd2 T50; PostAdd3 T50; PostAdd4 T50; "
                    "PostCode T10; DelAdd1 T50; DelAdd2 T50; DelAdd3 T50; DelAdd4 T50; BalCurr CUR; Bal30Days CUR; "
                    "Bal60Days CUR; Bal90Days CUR; Bal120Days CUR; AgeCurr CUR; Age30Days CUR; Age60Days CUR; "
                    "Age90Days CUR; Age120Days CUR; Actual1 CUR; Actual2 CUR; Actual3 CUR; Actual4 CUR; Actual5 CUR; "
                    "Actual6 CUR; Actual7 CUR; Actual8 CUR; Actual9 CUR; Actual10 CUR; Actual11 CUR; Actual12 CUR; "
                    "Year1Actual1 CUR; Year1Actual2 CUR; Year1Actual3 CUR; Year1Actual4 CUR; Year1Actual5 CUR; "
                    "Year1Actual6 CUR; Year1Actual7 CUR; Year1Actual8 CUR; Year1Actual9 CUR; Year1Actual10 CUR; "
                    "Year1Actual11 CUR; Year1Actual12 CUR; BudgetMnth1 CUR; BudgetMnth2 CUR; BudgetMnth3 CUR; "
                    "BudgetMnth4 CUR; BudgetMnth5 CUR; BudgetMnth6 CUR; BudgetMnth7 CUR; BudgetMnth8 CUR; "
                    "BudgetMnth9 CUR; BudgetMnth10 CUR; BudgetMnth11 CUR; BudgetMnth12 CUR; InternalNotes MEMO; "
                    "StatementNotes T255"},
        {"Creditors", "ID CNT; CompanyCode T2!; BranchCode T3!; Code T10!; LedgName T50; ContactPerson1 T50; "
                      "ContactPerson2 T50; Telephone T20; Facsimile T20; Cell T20; EMail T100; Rep T50; "
                      "CustomerType T50; Area T50; Department T50; VATRate DBL; Currency T10; ExchangeRate DBL; "
                      "CreditTerms T30; CreditLimit CUR; Terms LONG; BankName T50; BankAccountCode T30; "
                      "BankBranchCode T20; BankAccountType T30; PostAdd1 T50; PostAdd2 T50; PostAdd3 T50; "
                      "PostAdd4 T50; PostCode T10; DelAdd1 T50; DelAdd2 T50; DelAdd3 T50; DelAdd4 T50; BalCurr CUR; "
                      "Bal30Days CUR; Bal60Days CUR; Bal90Days CUR; Bal120Days CUR; AgeCurr CUR; Age30Days CUR; "
                      "Age60Days CUR; Age90Days CUR; Age120Days CUR; Actual1 CUR; Actual2 CUR; Actual3 CUR; "
                      "Actual4 CUR; Actual5 CUR; Actual6 CUR; Actual7 CUR; Actual8 CUR; Actual9 CUR; Actual10 CUR; "
                      "Actual11 CUR; Actual12 CUR; Year1Actual1 CUR; Year1Actual2 CUR; Year1Actual3 CUR; "
                      "Year1Actual4 CUR; Year1Actual5 CUR; Year1Actual6 CUR; Year1Actual7 CUR; Year1Actual8 CUR; "
                      "Year1Actual9 CUR; Year1Actual10 CUR; Year1Actual11 CUR; Year1Actual12 CUR; BudgetMnth1 CUR; "
                      "BudgetMnth2 CUR; BudgetMnth3 CUR; BudgetMnth4 CUR; BudgetMnth5 CUR; BudgetMnth6 CUR; "
                      "BudgetMnth7 CUR; BudgetMnth8 CUR; BudgetMnth9 CUR; BudgetMnth10 CUR; BudgetMnth11 CUR; "
                      "BudgetMnth12 CUR"},
        {"GeneralLedger",
         "ID CNT; CompanyCode T2!; BranchCode T3!; Code T10!; LedgName T50; Type T50; Category T50; "
         "Department T50; CostLedgerCode T10; Actual0 CUR; Actual1 CUR; Actual2 CUR; Actual3 CUR; "
         "Actual4 CUR; Actual5 CUR; Actual6 CUR; Actual7 CUR; Actual8 CUR; Actual9 CUR; Actual10 CUR; "
         "Actual11 CUR; Actual12 CUR; Budget1 CUR; Budget2 CUR; Budget3 CUR; Budget4 CUR; Budget5 CUR; "
         "Budget6 CUR; Budget7 CUR; Budget8 CUR; Budget9 CUR; Budget10 CUR; Budget11 CUR; Budget12 CUR; "
         "Year1Actual1 CUR; Year1Actual2 CUR; Year1Actual3 CUR; Year1Actual4 CUR; Year1Actual5 CUR; "
         "Year1Actual6 CUR; Year1Actual7 CUR; Year1Actual8 CUR; Year1Actual9 CUR; Year1Actual10 CUR; "
         "Year1Actual11 CUR; Year1Actual12 CUR"},
        {"StockMast", "ID CNT; CompanyCode T2!; BranchCode T3!; Code T15!; StockName T50; SellPrice CUR; ListA CUR; "
                      "ListB CUR; ListC CUR; ListD CUR; ListE CUR; ListF CUR; SalesCode T10; MonthlyContract BOOL; "
                      "Supplier T10; ProjectedCost DBL; ForeignPrice CUR; Currency T10; ExchangeRate DBL; "
                      "QtyOnOrder DBL; AvgCost DBL; LastPaid DBL; PurchaseCode T10; OpeningBalance DBL; "
                      "OpeningCost DBL; Brand T50; BinLocation T20; Summarise BOOL; SummaryOrder T10; UNIT T10; "
                      "QtyInStock DBL; Eoq DBL; UnitB DBL; VAT DBL; SuppCode T30; ProductType T50; DutyRate DBL; "
                      "SerialNumber BOOL; Height DBL; Width DBL; Grams DBL; EXIS DBL; Sales1 DBL; Sales2 DBL; "
                      "Sales3 DBL; Sales4 DBL; Sales5 DBL; Sales6 DBL; Sales7 DBL; Sales8 DBL; Sales9 DBL; "
                      "Sales10 DBL; Sales11 DBL; Sales12 DBL; Purch1 DBL; Purch2 DBL; Purch3 DBL; Purch4 DBL; "
                      "Purch5 DBL; Purch6 DBL; Purch7 DBL; Purch8 DBL; Purch9 DBL; Purch10 DBL; Purch11 DBL; "
                      "Purch12 DBL; SaleBud1 DBL; SaleBud2 DBL; SaleBud3 DBL; SaleBud4 DBL; SaleBud5 DBL; "
                      "SaleBud6 DBL; SaleBud7 DBL; SaleBud8 DBL; SaleBud9 DBL; SaleBud10 DBL; SaleBud11 DBL; "
                      "SaleBud12 DBL; PurchBud1 DBL; PurchBud2 DBL; PurchBud3 DBL; PurchBud4 DBL; PurchBud5 DBL; "
                      "PurchBud6 DBL; PurchBud7 DBL; PurchBud8 DBL; PurchBud9 DBL; PurchBud10 DBL; PurchBud11 DBL; "
                      "PurchBud12 DBL; Year1Sales1 DBL; Year1Sales2 DBL; Year1Sales3 DBL; Year1Sales4 DBL; "
                      "Year1Sales5 DBL; Year1Sales6 DBL; Year1Sales7 DBL; Year1Sales8 DBL; Year1Sales9 DBL; "
                      "Year1Sales10 DBL; Year1Sales11 DBL; Year1Sales12 DBL; Year1Purch1 DBL; Year1Purch2 DBL; "
                      "Year1Purch3 DBL; Year1Purch4 DBL; Year1Purch5 DBL; Year1Purch6 DBL; Year1Purch7 DBL; "
                      "Year1Purch8 DBL; Year1Purch9 DBL; Year1Purch10 DBL; Year1Purch11 DBL; Year1Purch12 DBL; "
                      "LastD DATE"},
        {"DrsTrans", "ID CNT; BranchCode T3!; CompanyCode T2!; Code T10!; Date DATE; Transaction T50; Type T5; "
                     "Amount CUR; ForexAmount CUR; Rep T50; AuditTrail LONG; User T20; Desc T255; Time DATE; "
                     "Period INT; AgeCurr CUR; Age30Days CUR; Age60Days CUR; Age90Days CUR; Age120Days CUR; "
                     "PeriodCleared INT; Paid CUR; Allocate CUR"},
        {"CrsTrans", "ID CNT; BranchCode T3!; CompanyCode T2!; Code T10!; Date DATE; Transaction T50; Type T5; "
                     "Amount CUR; ForexAmount CUR; Rep T50; AuditTrail LONG; User T20; Desc T255; Time DATE; "
                     "Period INT; AgeCurr CUR; Age30Days CUR; Age60Days CUR; Age90Days CUR; Age120Days CUR; "
                     "PeriodCleared INT; SuppAmount CUR; Paid CUR; Clear BOOL; Allocate CUR; PeriodReconciled INT"},
        {"LedTrans", "ID CNT; BranchCode T3!; CompanyCode T2!; Code T10!; Date DATE; Transaction T50; Type T5; "
                     "Amount CUR; User T20; Desc T255; Period INT; AuditTrail LONG; Time DATE"},
        {"CashBookTrans",
         "ID CNT; BranchCode T3!; CompanyCode T2!; Code T10!; Date DATE; Transaction T50; TransType T5; "
         "Amount CUR; BankAmount CUR; Difference CUR; User T20; Desc T255; Period INT; Cleared BOOL; "
         "AccType T10; PeriodCleared INT; AuditTrail LONG"},
        {"Issues", "ID CNT; CompanyCode T2!; BranchCode T3!; StockCode T15!; Destination T20; SalesAccount T10; "
                   "QtyIssued DBL; Reference T50; Date DATE; UnitCost DBL; Cost CUR; UnitSell CUR; Proceeds CUR; "
                   "Period INT; DocType T5; IssueType T20; Desc T255"},
        {"Receipts", "ID CNT; CompanyCode T2!; BranchCode T3!; StockCode T15!; Destination T20; SalesAccount T10; "
                     "QtyReceived DBL; Reference T50; Date DATE; Cost DBL; TotalCost CUR; NewSellPrice CUR; "
                     "TotalSell CUR; Period INT; DocType T5; ReceiptType T20; Desc T255"},
        {"CostLedgerTrans",
         "ID CNT; BranchCode T3!; LedgCode T10; CostLedgCode T10; CostLedgCategoryCode T10; "
         "TransactionDate DATE; Amount CUR; TransactionRef T50; Type T5; User T20; Description T255; "
         "Period INT; CostCentre T50"},
        {"SerialNumberTransactions",
         "ID CNT; CompanyCode T2!; BranchCode T3!; SerialNo T50!; StockCode T15; Destination T20; "
         "Date DATE; Reference T50; DocType T5; SalesAccount T10; Period INT; DestinationType T20"},
        {"InvoiceHistDetails",
         "ID CNT; CompanyCode T2!; BranchCode T3!; CustCode T10; InvNo T20!; Date DATE; CustName T50; "
         "PostAdd1 T50; PostAdd2 T50; PostAdd3 T50; PostAdd4 T50; PostCode T10; DelAdd1 T50; DelAdd2 T50; "
         "DelAdd3 T50; DelAdd4 T50; Description T50; User T20; Rep T50; InvType T50; Fax T20; "
         "Telephone T20; Carriage CUR; DiscPerc DBL; OverAllDiscAmt CUR; VATAmt CUR; OverAllTotal CUR; "
         "TotalExVAT CUR; CustVatRate DBL; IntOrderNo T20; CustOrdNo T20; CompanyName T50; "
         "CompanyNameLine2 T50; CompanyAddress1 T50; CompanyAddress2 T50; CompanyAddress3 T50; "
         "CompanyPostCode T10; CompanyTelephone T20; CompanyFacsimile T20; Advert1 T100; Advert2 T100; "
         "Advert3 T100; CompanyRegNo T30; VATReg T30; DocType T5!; InvoiceMessage T255; WayBillNo T30; "
         "DispatchedVia T50; DeliveryNote T20; CurrencySymbol T13; Terms T30; CustVATReg T30; Time DATE; "
         "AuditTrail LONG"},
        {"InvoiceHistItems", "CompanyCode T2!; BranchCode T3!; Code T15; Description MEMO; Unit T10; Quantity DBL; "
                             "SellPrice CUR; LineDiscount DBL; DiscountAmount CUR; TotalSell CUR; CostPrice DBL; "
                             "TotalCost CUR; Reference T20; Customer T10; Ledger T10; Date DATE; VAT DBL; Time DATE; "
                             "AuditTrail LONG; HeaderID LONG"},
        {"ContractBillingDetails",
         "ID CNT; CompanyCode T2!; BranchCode T3!; CustCode T10; InvNo T20!; Date DATE; CustName T50; "
         "PostAdd1 T50; PostAdd2 T50; PostAdd3 T50; PostAdd4 T50; PostCode T10; DelAdd1 T50; DelAdd2 T50; "
         "DelAdd3 T50; DelAdd4 T50; Description T50; User T20; Rep T50; InvType T50; Fax T20; "
         "Telephone T20; Carriage CUR; DiscPerc DBL; OverAllDiscAmt CUR; VATAmt CUR; OverAllTotal CUR; "
         "TotalExVAT CUR; CustVatRate DBL; IntOrderNo T20; CustOrdNo T20; CompanyName T50; "
         "CompanyNameLine2 T50; CompanyAddress1 T50; CompanyAddress2 T50; CompanyAddress3 T50; "
         "CompanyPostCode T10; CompanyTelephone T20; CompanyFacsimile T20; Advert1 T100; Advert2 T100; "
         "Advert3 T100; CompanyRegNo T30; VATReg T30; DocType T5; InvoiceMessage T255; WayBillNo T30; "
         "DispatchedVia T50; DeliveryNote T20; CurrencySymbol T13; Terms T30; CustVATReg T30; Time DATE; "
         "AuditTrail LONG; LastBilledDate DATE"},
        {"ContractBillingItems",
         "CompanyCode T2!; BranchCode T3!; Code T15; Description MEMO; Unit T10; Quantity DBL; "
         "SellPrice CUR; LineDiscount DBL; DiscountAmount CUR; TotalSell CUR; CostPrice DBL; "
         "TotalCost CUR; Reference T20; Customer T10; Ledger T10; Date DATE; VAT DBL; Time DATE; "
         "AuditTrail LONG"},
        {"SalesOrders", "CompanyCode T2!; BranchCode T3!; StockCode T15; SummaryInfo T50; Description MEMO; "
                        "CustomerCode T10; IntOrderNumber T20; CustOrderNumber T20; OrderQuantity DBL; "
                        "QuantityDelivered DBL; OrderDate DATE; DueDate DATE; CostPrice DBL; QuotedPrice CUR; Rep T50; "
                        "OrderPeriod INT; DeliveryPeriod INT; Summarise BOOL; Completed BOOL; Cancelled BOOL"},
        {"PurchaseOrders",
         "CompanyCode T2!; BranchCode T3!; StockCode T15; Description T50; OrderNo T20; IndentNo T20; "
         "Supplier T10; SupplierBranchCode T3; SupCode T30; JobOrBatchNo T20; Notes T100; QtyToOrder DBL; "
         "QtyReceived DBL; BalOwing DBL; OrdPrice DBL; ExpTotC CUR; ForeignPri CUR; SurchDisc DBL; "
         "ForeignFob CUR; ForeignTot CUR; ForeignFactor DBL; LocalFOB DBL; DutyRate DBL; DutyVal DBL; "
         "CostVal DBL; LandedCost DBL; UnitLC DBL; OrderDate DATE; OrderPeriod INT; ExpectedDt DATE; "
         "DeliveryPeriod INT; ReceivedDate DATE; OrderPlaced BOOL; Received BOOL; IsABackOrder BOOL; "
         "BilledToJob BOOL; SupplierUpdated BOOL; QtyInStock DBL; Level DBL; NewLevel DBL; Qty6Mnths DBL; "
         "Qty12Mnths DBL; QtyGT6Mnth DBL; QtyLT6Mnth DBL; QtyOnOrder DBL; CusOrder DBL; ManufOrd DBL; ID CNT; Imported BOOL?"},
        {"PurchaseOrdersDetails", "CompanyCode T2!; BranchCode T3!; OrderNo T20!; OrderNotes MEMO"},
        {"Quotes", "ID CNT; QuoteNo T15!; StockCode T15!; CompanyCode T2!; BranchCode T3!; CustCode T10; Date DATE; "
                   "Technicians T50; Details1 T50; Details2 T255; Details3 T255; JobCardNo T15; Complete BOOL; "
                   "QuoteAccepted BOOL; Cost CUR; SellPrice CUR; JobCostCentre T50; CustomerOrderNo T20; "
                   "InternalOrderNo T15"},
        {"QuoteItems", "CompanyCode T2!; BranchCode T3!; QuoteNo T15; Description T255; Comments T255; Quantity DBL; "
                       "Cost DBL; SellPrice CUR; JobCategory T50; Invoiced BOOL; StockLinked BOOL; ID CNT; "
                       "RemoteTableID LONG; JobCardNo T15"},
        {"DrsCrsNonStock",
         "ID CNT; BranchCode T3!; CompanyCode T2!; LedgerCode T10; LedgerName T50; AccountCode T10; "
         "Reference T15; Description T50; EntryDate DATE; Amount CUR; Spare1 T50; Spare2 T50; Spare3 T50"},
};

class CatalogATest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        createCompanyDatabase(tempPath(QStringLiteral("company.db")));
        db = Database::open(tempPath(QStringLiteral("company.db")));
    }
    void TearDown() override
    {
        db->close();
        db.reset();
        TavTest::TearDown();
    }
    std::shared_ptr<Database> db;
};

using CatalogA = CatalogATest;

} // namespace

// PRAGMA table_info: every field in order, spelt exactly, with its declared type;
// a counter is the table's rowid key (declared INTEGER PRIMARY KEY).
TEST_F(CatalogA, EveryTableHasItsFieldsInOrderWithDeclaredTypes)
{
    for (const ExpectedTable &entry : kCatalogA) checkDeclaredColumns(*db, entry);
}

// The layer's field metadata (what forms read to limit their boxes, and what the
// database utility shows) reports the same types, sizes and zero-length rules.
TEST_F(CatalogA, LayerReportsEachFieldsTypeSizeAndZeroLengthRule)
{
    for (const ExpectedTable &entry : kCatalogA) checkLayerFields(*db, entry);
}

// The unique keys of these tables are exactly these. A document number is unique
// on its header table only; transaction and line tables hold many rows per
// document or journal and carry no unique index besides their counter.
TEST_F(CatalogA, UniqueKeysSitOnMastersSettingsAndDocumentHeadersOnly)
{
    const std::set<QString> expected = {
            QStringLiteral("Company Setup(CompanyCode,BranchCode)"),
            QStringLiteral("Users(CompanyCode,UserName,BranchCode)"),
            QStringLiteral("RecordLocks(TableName,LockedRowId)"),
            QStringLiteral("_tav_fieldprops(TableName,FieldName,PropName)"),
            QStringLiteral("Debtors(CompanyCode,BranchCode,Code)"),
            QStringLiteral("Creditors(CompanyCode,BranchCode,Code)"),
            QStringLiteral("GeneralLedger(CompanyCode,BranchCode,Code)"),
            QStringLiteral("StockMast(CompanyCode,BranchCode,Code)"),
            QStringLiteral("InvoiceHistDetails(CompanyCode,BranchCode,DocType,InvNo)"),
            QStringLiteral("ContractBillingDetails(CompanyCode,BranchCode,CustCode,InvNo)"),
            QStringLiteral("Quotes(CompanyCode,BranchCode,StockCode,QuoteNo)"),
            QStringLiteral("PurchaseOrdersDetails(CompanyCode,OrderNo)"),
    };
    std::set<QString> found;
    for (const ExpectedTable &entry : kCatalogA) {
        const QString table = QString::fromLatin1(entry.table);
        Statement idx(*db, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE [unique] AND origin = 'c'"));
        idx.bind(1, Variant(table));
        while (idx.step()) {
            Statement cols(*db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
            cols.bind(1, Variant(idx.readText(0)));
            QStringList names;
            while (cols.step()) names << cols.readText(0);
            found.insert(QStringLiteral("%1(%2)").arg(table, names.join(QLatin1Char(','))));
        }
    }
    const auto text = [](const std::set<QString> &keys) {
        return QStringList(keys.begin(), keys.end()).join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(text(found), text(expected));
}

// An account's count and sum per period (the transactions enquiry's summary)
// come from one index holding every value they read: no table row is read
// and nothing is sorted, however many rows the account has.
TEST_F(CatalogA, AnAccountsPeriodTotalsAreReadFromItsIndexAlone)
{
    for (const char *table : {"DrsTrans", "CrsTrans", "LedTrans"}) {
        Statement plan(*db, QStringLiteral("EXPLAIN QUERY PLAN SELECT Period, COUNT(*), money_sum(Amount) FROM [%1] "
                                           "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? GROUP BY Period")
                                    .arg(QLatin1String(table)));
        QStringList steps;
        while (plan.step()) steps << plan.readText(3);
        const QString text = steps.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("USING COVERING INDEX %1_AccountPeriod").arg(QLatin1String(table))))
                << table << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("TEMP B-TREE"))) << table << ": " << text.toStdString();
    }
}

// The rights are read by position: right n is field n + 3 (0-based).
TEST_F(CatalogA, UserRightsSitAtTheirPositions)
{
    const auto fields = tableFields(*db, QStringLiteral("Users"));
    ASSERT_EQ(fields.size(), 49u);
    const struct {
        int right;
        const char *field;
    } rights[] = {
            {1, "CustMasterView"}, {9, "CustSalesOrders"},   {17, "SuppPurchOrders"}, {27, "StockMasterEdit"},
            {34, "StockTake"},     {40, "SystemUserAccess"}, {42, "StockViewCosts"},  {45, "ReOpenJobs"},
    };
    for (const auto &r : rights) EXPECT_EQ(fields[size_t(r.right + 3)].name.toStdString(), r.field) << r.right;
    for (size_t i = 4; i < fields.size(); ++i)
        EXPECT_EQ(fields[i].type, FieldType::Boolean) << fields[i].name.toStdString();
}
