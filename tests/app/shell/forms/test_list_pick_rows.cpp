// The list windows' picks with every window's rows installed as the program
// installs them at start: which Caption and caller key a pick answers (a row
// runs) and which it ignores (nothing is written, the window stays as it was).
// The cash book and journal, the non-stock entries, the stock reports and the
// job cost reports add their rows when their window first opens (before it can
// open a list); their own tests hold those.

#include "tav_test.h"

#include "shell/forms/tav32_app.h"

#include "picklists/forms/list_dispatch.h"
#include "shell/forms/MainMenuCommands.h"

#include "ui/ProgramStart.h"

namespace {

class ListPickRowsTest : public TavTest {
protected:
    // The start-up's login steps go with the test: the other tests of the run
    // find them as they were (the login's own tests, pending).
    void TearDown() override
    {
        programSteps() = m_loginSteps;
        TavTest::TearDown();
    }
    const ProgramSteps m_loginSteps = programSteps();
};

TEST_F(ListPickRowsTest, EachListAnswersItsCallersKeysAndIgnoresTheOthers)
{
    tav32Startup().installSteps();
    const struct {
        const char *caption;
        const char *tag;
        bool answered;
    } cases[] = {
            // The branch list.
            {"Select Branch", "UserAccess", true},
            {"Select Branch", "CompanySetup", true},
            {"Select Branch", "Invoice - CustomerCustomer", true},
            {"Select Branch", "Invoice - CustomerStock", true},
            {"Select Branch", "Credit Note - CustomerCustomer", true},
            {"Select Branch", "Credit Note - CustomerStock", true},
            {"Select Branch", "Invoice - SupplierCustomer", true},
            {"Select Branch", "Invoice - SupplierStock", true},
            {"Select Branch", "Credit Note - SupplierCustomer", true},
            {"Select Branch", "Credit Note - SupplierStock", true},
            {"Select Branch", "StockTakeSelect", true},
            {"Select Branch", "Customers Reports", true},
            {"Select Branch", "Suppliers Reports", true},
            {"Select Branch", "Stock Sales Reports", true},
            {"Select Branch", "Stock ReceiptsFromBranchCode", true},
            {"Select Branch", "Stock IssuesFromBranchCode", true},
            {"Select Branch", "Stock IssuesToBranchCode", true},
            {"Select Branch", "Select Purchase Orders", true},
            {"Select Branch", "General Ledger Reports", true},
            {"Select Branch", "Select Job Card(s)", true},
            {"Select Branch", "Bank Reconciliation", true},
            {"Select Branch", "Creditors Reconciliation", true},
            {"Select Branch", "SerialNumbers", true},
            {"Select Branch", "StockMarkUp", true},
            {"Select Branch", "userAccess", false},
            {"Select Branch", "UserAccess ", false},
            {"Select Branch", "", false},
            // The user list answers whatever the Tag.
            {"Select User", "UserAccess", true},
            {"Select User", "", true},
            // Lookups.
            {"Stock Take ID's", "", true},
            {"Product Groups", "StockTakeSelect", true},
            {"Product Groups", "SalesOrdSelect", true},
            {"Product Groups", "StockMasterFile", true},
            {"Product Groups", "Stock Sales Reports", true},
            {"Product Groups", "SalesAgentCommission", true},
            {"Product Groups", "StockMarkUp", true},
            {"Product Groups", "MainMenu", false},
            {"Sales Agent Commission Structure For Smith", "", true},
            {"Customers Order Numbers", "SalesOrdSelect", true},
            {"Customers Order Numbers", "DrsInvoice", false},
            {"Internal Order Numbers", "SalesOrdSelect", true},
            {"Internal Order Numbers", "DrsInvoice", false},
            {"Customer Areas", "SalesOrdSelect", true},
            {"Customer Areas", "MainMenu", false},
            {"Customer Categories", "SalesOrdSelect", true},
            {"Customer Categories", "MainMenu", false},
            {"Sales Agents", "SalesOrdSelect", true},
            {"Sales Agents", "JobCard", true},
            {"Sales Agents", "MainMenu", false},
            {"Sales Agents", "DrsInvoice", false},
            {"Select", "PurchOrdPick", true},
            {"Select", "", false},
            {"Parent Accounts", "LedgerMaster", true},
            {"Parent Accounts", "MainMenu", false},
            {"Departments", "LedgerMaster", true},
            {"Departments", "MainMenu", false},
            {"Select Brand", "StockMasterFile", true},
            {"Select Brand", "JobCard", true},
            {"Stock Equivalents", "", true},
            {"Alternative Addresses", "DebtorsMaster", true},
            {"Alternative Addresses", "Invoice", true},
            {"Alternative Addresses", "CustCreditNote", true},
            {"Alternative Addresses", "CreditorsMaster", false},
            {"Select Cashbook", "", true},
            {"Financial Calendar", "Bank Reconciliation", true},
            {"Financial Calendar", "Creditors Reconciliation", true},
            {"Financial Calendar", "", false},
            // Manufacturing.
            {"Bills Of Material", "BillOfMaterials", true},
            {"Bills Of Material", "FGUpdate-FromItem", true},
            {"Bills Of Material", "FGUpdate-ToItem", true},
            {"Bills Of Material", "ManufactureIssueIntoProduction", true},
            {"Bills Of Material", "FGReportsFromStockCode", true},
            {"Bills Of Material", "FGReportsToStockCode", true},
            {"Bills Of Material", "FGReports-FromStockCode", false},
            {"Bills Of Material", "FGReports-ToStockCode", false},
            {"Work Tickets", "ManufactureIssueIntoProduction", true},
            {"Work Tickets", "FGReportsFromStockCode", true},
            {"Work Tickets", "FGReportsToStockCode", true},
            {"Work Tickets", "FGReports-FromStockCode", false},
            {"Work Tickets", "BillOfMaterials", false},
            // Job cards, quotes and supplier orders.
            {"Job Cards", "", true},
            {"Quotes", "Suppliers", true},
            {"Quotes", "Customers", true},
            {"Quotes", "", true},
            {"Quotes For Cara", "", true},
            {"Suppliers Orders For Job Card 12", "", true},
            {"Suppliers Orders For Job Card 12", "RemoveSuppliersOrder", true},
            {"Add Suppliers Orders To Job Card 12", "", true},
            {"Issue Suppliers Order For Job Card 12", "", true},
            // Serial numbers.
            {"Serial Numbers For Stock Item", "StockMasterFile", true},
            {"Serial Numbers For Stock Item", "Issues/Receipts", true},
            {"Units And Serial Numbers At This Customer", "", true},
            {"Units And Serial Numbers At This Supplier", "", true},
            {"Duplicate Serial Numbers", "", true},
            {"Serial Numbers - A1", "", true},
            // Kinds without a row.
            {"Account Types", "MainMenu", false},
            {"Contracts", "", false},
            {"Job Cost Centres", "", false},
            {"Foreign Exchange Rates", "", false},
            {"Cost Ledger Accounts", "", false},
            {"Job Items Template", "", false},
            {"Debtors Take On Balances", "", false},
            {"Appointments List For Cara", "", false},
            // A caption compared whole and case-sensitively.
            {"select branch", "UserAccess", false},
            {"Select Branch ", "UserAccess", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " / " + c.tag);
        EXPECT_EQ(listPickAnswered(QString::fromLatin1(c.caption), QString::fromLatin1(c.tag)), c.answered);
    }
}

} // namespace
