#include "picklists/forms/ListOpeners.h"

#include "picklists/forms/FinancialYear.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"
#include "shell/keys.h"
#include "setup/keys.h"

#include "base/tav_error.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace kb = keys::branches;

namespace {

GridColumn col(const char *field, const QString &heading, int width = 0, bool visible = true, bool locked = true)
{
    return GridColumn::of(QString::fromLatin1(field), heading, width, visible, locked);
}

const QString &company() { return programState().CurrentCompanyCode; }

std::unique_ptr<Recordset> open(const ListSource &src, RecordsetType type)
{
    return std::make_unique<Recordset>(PrimaryDB(), src.sql, type, src.binds);
}

void setWidths(SalesAgents *list, int windowTwips, int gridTwips)
{
    list->resize(twipsToPixels(windowTwips), list->height());
    list->grid()->resize(twipsToPixels(gridTwips), list->grid()->height());
}

bool isCompanyBranchContext(const QString &context)
{
    for (QStringView c : kb::CompanyBranchContexts)
        if (c == context) return true;
    return false;
}

} // namespace

bool ShowBranchPickList(const QString &context)
{
    // The rows are read before the window changes: a list that cannot be
    // read is not shown.
    std::unique_ptr<Recordset> rows;
    std::vector<GridColumn> columns{col("BranchCode", QStringLiteral("Code"), 600),
                                    col("BranchName", QStringLiteral("Name"), 6000 - 1500)};
    QString tag = context;
    try {
        if (context == kb::SystemSetup) {
            columns = {col("ID", QStringLiteral("ID"), 0, false),
                       col("CompanyCode", QStringLiteral("CompanyCode"), 800),
                       col("BranchCode", QStringLiteral("BranchCode"), 800),
                       col("BranchName", QStringLiteral("BranchName"), 6000 - 2500)};
            rows = open(companySetupRowsSource(company()), RecordsetType::Snapshot);
            tag = kb::CompanySetupTag.toString();
        } else if (context == kb::SelectJobCards || context == kb::SelectQuote || context == kb::SelectSuppliersQuote ||
                   isCompanyBranchContext(context)) {
            rows = open(companyBranchesSource(company()), RecordsetType::Snapshot);
        } else {
            // An unknown caller: an empty list that no pick leaves.
            rows = std::make_unique<Recordset>(
                    PrimaryDB(),
                    QStringLiteral("SELECT BranchCode, Branchname AS BranchName FROM [Company Setup] WHERE "
                                   "CompanyCode = ? AND 0 ORDER BY BranchCode"),
                    RecordsetType::Snapshot, Binds{Variant(company())});
            tag.clear();
        }
    } catch (const TavError &e) {
        LogError(e.number(), e.description(), QStringLiteral("ShowBranchPickList"));
        return false;
    }
    SalesAgents *list = listWindow(ListKind::SelectBranch);
    if (!list->readyToRefill()) return true;
    list->setCaption(kb::SelectBranchCaption.toString());
    setWidths(list, 6000, 5600);
    list->model()->setColumns(columns);
    list->setRecordset(std::move(rows));
    list->setTag(tag);
    list->setEditing(false, false, false);
    list->showList();
    return true;
}

void focusBranchListGrid()
{
    const QString instance = listKindInfo(ListKind::SelectBranch).instance.toString();
    if (auto *list = FormRegistry::global().find<SalesAgents>(instance)) list->grid()->setFocus(Qt::OtherFocusReason);
}

SalesAgents *OpenStockBrandsList(const QString &callerKey)
{
    SalesAgents *list = listWindow(ListKind::SelectBrand);
    if (!list->readyToRefill()) return list;
    list->setCaption(QStringLiteral("Select Brand"));
    GridColumn brand = col("Brand", QStringLiteral("Brand"), 2000, true, false);
    list->model()->setColumns({brand});
    list->setRecordset(std::make_unique<Recordset>(
            PrimaryDB(), QStringLiteral("SELECT Brand FROM StockBrands ORDER BY Brand"), RecordsetType::Dynaset));
    list->setEditing(true, true, true);
    list->setTag(callerKey);
    list->showList();
    return list;
}

bool ShowBOMPickList(const QString &callerKey)
{
    SalesAgents *list = listWindow(ListKind::BillsOfMaterial);
    if (!list->readyToRefill()) return true;
    list->model()->setColumns({col("FinishedGoods", QStringLiteral("FinishedGoods"), 1500),
                               col("Description", QStringLiteral("Description"), 3500)});
    list->setRecordset(open(billsOfMaterialSource(company()), RecordsetType::Snapshot));
    setWidths(list, 6000, 5700);
    list->setTag(callerKey);
    list->setCaption(QStringLiteral("Bills Of Material"));
    list->setEditing(false, false, false);
    list->showList();
    return true;
}

SalesAgents *ShowStockEquivalents(const QString &stockCode)
{
    SalesAgents *list = listWindow(ListKind::StockEquivalents);
    if (!list->readyToRefill()) return list;
    setWidths(list, 5600, 5400);
    list->setCaption(QStringLiteral("Stock Equivalents"));
    ListContext context;
    context.stockCode = stockCode;
    list->setContext(context);
    list->model()->setColumns({col("SupplierStockCode", QStringLiteral("Suppliers Product Code"), 1400, true, false),
                               col("SupplierCode", QStringLiteral("Supplier Account Code"), 700, true, false),
                               col("SupplierName", QStringLiteral("Supplier Name"), 2900, true, false),
                               col("StockCode", QStringLiteral("StockCode"), 0, false)});
    list->setRecordset(open(stockEquivalentsSource(stockCode), RecordsetType::Dynaset));
    list->setEditing(true, true, true);
    list->showList();
    return list;
}

SalesAgents *ShowStockItemSerialNumbers(const QString &callerKey, const QString &branchCode, const QString &stockCode)
{
    SalesAgents *list = listWindow(ListKind::SerialNumbersForStockItem);
    if (!list->readyToRefill()) return list;
    list->setTag(callerKey);
    list->setCaption(listKindInfo(ListKind::SerialNumbersForStockItem).caption.toString());
    // The warranty column is widened to its heading, the grid and the window with it.
    const QString warranty = QStringLiteral("Months Warranty");
    const int wider = headingWidthTwips(list->grid(), warranty, 1000) - 1000;
    setWidths(list, 5804 + wider, 5400 + wider);
    QPushButton *exit = list->exitButton();
    exit->move((list->width() - exit->width()) / 2, exit->y());
    GridColumn inStock = col("InStock", QStringLiteral("In Stock"), 700);
    inStock.displayFormat = QStringLiteral("Yes/No");
    auto hidden = [](const char *field) { return col(field, QString::fromLatin1(field), 0, false); };
    list->model()->setColumns({hidden("ID"), hidden("CompanyCode"), hidden("BranchCode"), hidden("StockCode"),
                               hidden("Desc"), col("SerialNo", QStringLiteral("Serial #"), 2000),
                               col("Date", QStringLiteral("Date"), 1100),
                               col("WarrantyDurationMonths", warranty, 1000 + wider), inStock});
    list->setRecordset(open(stockItemSerialNumbersSource(company(), branchCode, stockCode), RecordsetType::Snapshot));
    list->setEditing(false, false, false);
    list->showList();
    return list;
}

SalesAgents *ShowAlternativeAddresses(const QString &callerKey, const QString &branchCode, const QString &code)
{
    const QString master = alternativeAddressMasterFile(callerKey);
    if (master.isEmpty()) return nullptr;
    SalesAgents *list = listWindow(ListKind::AlternativeAddresses);
    if (!list->readyToRefill()) return list;
    setWidths(list, 8600, 8400);
    list->setCaption(QStringLiteral("Alternative Addresses"));
    ListContext context;
    context.branchCode = branchCode;
    context.code = code;
    context.masterFile = master;
    list->setContext(context);
    list->setTag(callerKey);
    list->model()->setColumns({col("CompanyCode", QStringLiteral("CompanyCode"), 0, false),
                               col("BranchCode", QStringLiteral("BranchCode"), 0, false),
                               col("Code", QStringLiteral("Code"), 0, false),
                               col("MasterFile", QStringLiteral("MasterFile"), 0, false),
                               col("City", QStringLiteral("City"), 2000, true, false),
                               col("StreetAddress1", QStringLiteral("Street Address Line 1"), 2000, true, false),
                               col("StreetAddress2", QStringLiteral("Street Address Line 2"), 2000, true, false),
                               col("StreetAddress3", QStringLiteral("Street Address Line 3"), 2000, true, false)});
    list->setRecordset(open(alternativeAddressesSource(company(), branchCode, code, master), RecordsetType::Dynaset));
    list->setEditing(true, true, true);
    list->setHelpContext(13020);
    list->showList();
    return list;
}

bool ShowUserPickList(const QString &callerKey)
{
    SalesAgents *list = listWindow(ListKind::SelectUser);
    if (!list->readyToRefill()) return true;
    setWidths(list, 3000, 2600);
    list->setCaption(QStringLiteral("Select User"));
    if (callerKey == QLatin1String("UserAccess")) {
        list->model()->setColumns({col("UserName", QStringLiteral("User Name"), 2000)});
        list->setRecordset(open(userNamesSource(company()), RecordsetType::Snapshot));
        list->setTag(callerKey);
        list->setEditing(false, false, false);
        list->showList();
    }
    return true;
}

bool ShowWIPJobPickList(const QString &callerKey, bool completed)
{
    const bool reports = callerKey.contains(QLatin1String("FGReports"));
    if (!reports && callerKey != QLatin1String("ManufactureIssueIntoProduction")) return false;
    SalesAgents *list = listWindow(ListKind::WorkTickets);
    if (!list->readyToRefill()) return true;
    list->model()->setColumns({});
    list->setRecordset(open(workTicketsSource(company(), reports && completed), RecordsetType::Snapshot));
    list->setTag(callerKey);
    list->setCaption(QStringLiteral("Work Tickets"));
    list->setEditing(false, false, false);
    list->showList();
    return true;
}

SalesAgents *ShowJobCardPickList(const JobCardFilter &filter)
{
    SalesAgents *list = listWindow(ListKind::JobCards);
    if (!list->readyToRefill()) return list;
    // The cards are read a screen at a time; the customer's name beside each
    // is looked up for the rows shown.
    GridColumn customer = col("LedgName", QStringLiteral("Customer"), 2000);
    customer.lookupFields = {QStringLiteral("BranchCode"), QStringLiteral("CustCode")};
    customer.lookup = jobCardCustomerName(PrimaryDB(), company());
    list->model()->setColumns(
            {col("JobCardNo", QStringLiteral("Job #"), 1000), col("CustCode", QStringLiteral("A/C Code"), 1000),
             customer, col("Date", QStringLiteral("Date"), 1100),
             col("CustomerOrderNo", QStringLiteral("Order #"), 1000),
             col("Details2", QStringLiteral("Job Description"), 5000),
             col("Details3", QStringLiteral("Job Notes"), 5000)});
    list->setRecordset(open(jobCardsSource(company(), filter), RecordsetType::Snapshot));
    list->setCaption(QStringLiteral("Job Cards"));
    list->setEditing(false, false, false);
    list->showList();
    resizeForm(list, QSize(twipsToPixels(7000), list->height()));
    list->setSearch(listKindInfo(ListKind::JobCards).search);
    return list;
}

namespace {
SalesAgents *quoteList(bool suppliers, const JobCardFilter &filter)
{
    SalesAgents *list = listWindow(ListKind::Quotes);
    if (!list->readyToRefill()) return list;
    list->model()->setColumns({col("QuoteNo", QStringLiteral("QuoteNo"), 1000),
                               col("LedgName", QStringLiteral("LedgName"), 2500),
                               col("Date", QStringLiteral("Date"), 1200)});
    list->setRecordset(open(quotesSource(company(), suppliers, filter), RecordsetType::Snapshot));
    list->setCaption(QStringLiteral("Quotes"));
    list->setTag(suppliers ? QStringLiteral("Suppliers") : QStringLiteral("Customers"));
    list->setEditing(false, false, false);
    list->showList();
    resizeForm(list, QSize(twipsToPixels(5300), list->height()));
    list->setSearch(listKindInfo(ListKind::Quotes).search);
    list->searchBox()->setFocus(Qt::OtherFocusReason);
    return list;
}
} // namespace

SalesAgents *ShowCustomerQuotePickList(const JobCardFilter &filter) { return quoteList(false, filter); }
SalesAgents *ShowSupplierQuotePickList(const JobCardFilter &filter) { return quoteList(true, filter); }

SalesAgents *ShowFinancialCalendar(bool forRoutineProcedures, const QString &callerKey)
{
    SalesAgents *list = listWindow(ListKind::FinancialCalendar);
    if (!list->readyToRefill()) return list;
    list->setCaption(keys::startup::FinancialCalendarCaption.toString());
    list->model()->setColumns(
            {col("ID", QStringLiteral("ID"), 0, false),
             col("Period", QStringLiteral("Period"), 0, true, !forRoutineProcedures),
             col("PeriodEndDate", QStringLiteral("Period Close Date"), 1500, true, !forRoutineProcedures),
             col("CompanyCode", QString(), 0, false), col("Debtors", QString(), 0, false),
             col("Creditors", QString(), 0, false), col("GeneralLedger", QString(), 0, false),
             col("Stock", QString(), 0, false)});
    // One calendar per company database, as every reader of it takes it.
    list->setRecordset(
            std::make_unique<Recordset>(PrimaryDB(), QStringLiteral("SELECT * FROM FinancialCalendar ORDER BY Period"),
                                        forRoutineProcedures ? RecordsetType::Dynaset : RecordsetType::Snapshot));
    list->setEditing(false, forRoutineProcedures, forRoutineProcedures);
    list->newYearButton()->setVisible(forRoutineProcedures);
    list->newYearButton()->setEnabled(forRoutineProcedures);
    if (forRoutineProcedures)
        list->setNewYearHandler([](SalesAgents &) { CreateNewFinancialYear(); });
    else
        list->setNewYearHandler({});
    list->setTag(callerKey);
    setWidths(list, 3800, 3600);
    list->showList();
    return list;
}

namespace {

SalesAgents *lookupList(ListKind kind, int right, const QString &sql, std::vector<GridColumn> columns, int help,
                        bool remove, const QString &callerKey)
{
    if (!HasAccess(right, true)) return nullptr;
    SalesAgents *list = listWindow(kind);
    if (!list->readyToRefill()) return list;
    list->setCaption(listKindInfo(kind).caption.toString());
    list->model()->setColumns(std::move(columns));
    list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), sql, RecordsetType::Dynaset));
    list->setEditing(true, true, remove);
    list->setHelpContext(help);
    list->setTag(callerKey);
    list->showList();
    return list;
}

} // namespace

void OpenCustomerAreasList(const QString &callerKey)
{
    lookupList(ListKind::CustomerAreas, 7, QStringLiteral("SELECT * FROM [Customer Areas] ORDER BY Area"),
               {col("Area", QStringLiteral("Area"), 1800, true, false)}, 730, false, callerKey);
}

void OpenCustomerCategoriesList(const QString &callerKey)
{
    lookupList(ListKind::CustomerCategories, 8, QStringLiteral("SELECT * FROM [Customer Categories] ORDER BY Category"),
               {col("Category", QStringLiteral("Category"), 1800, true, false)}, 720, false, callerKey);
}

void OpenSalesAgentsList(const QString &callerKey)
{
    SalesAgents *list = lookupList(
            ListKind::SalesAgents, 6, QStringLiteral("SELECT * FROM [Sales Agents] ORDER BY [Sales Agent]"),
            {col("ID", QStringLiteral("ID"), 0, false), col("CompanyCode", QStringLiteral("CompanyCode"), 0, false),
             col("BranchCode", QStringLiteral("BranchCode"), 0, false),
             col("Sales Agent", QStringLiteral("Sales Agent"), 2000, true, false)},
            710, false, callerKey);
    if (list) list->setSearch(listKindInfo(ListKind::SalesAgents).search);
}

void OpenProductGroupsList(const QString &callerKey)
{
    lookupList(ListKind::ProductGroups, 33,
               QStringLiteral("SELECT * FROM ProductCategories ORDER BY [Product Category]"),
               {col("Product Category", QStringLiteral("Product Category"), 1800, true, false)}, 0, true, callerKey);
}

SalesAgents *OpenProductGroupsPickList(const QString &callerKey)
{
    SalesAgents *list = newListWindow();
    list->setCaption(listKindInfo(ListKind::ProductGroups).caption.toString());
    list->model()->setColumns({col("Product Category", QStringLiteral("Product Category"), 1800)});
    list->setRecordset(std::make_unique<Recordset>(
            PrimaryDB(), QStringLiteral("SELECT * FROM ProductCategories ORDER BY [Product Category]"),
            RecordsetType::Snapshot));
    list->setEditing(false, false, false);
    list->setTag(callerKey);
    list->showList();
    return list;
}

SalesAgents *ShowStockTakeIDList()
{
    SalesAgents *list = listWindow(ListKind::StockTakeIDs);
    if (!list->readyToRefill()) return list;
    list->setCaption(listKindInfo(ListKind::StockTakeIDs).caption.toString());
    list->model()->setColumns({col("StockTakeID", QStringLiteral("StockTakeID"), 2000)});
    list->setRecordset(open(stockTakeIdsSource(company()), RecordsetType::Snapshot));
    list->setEditing(false, false, false);
    list->setTag(QString());
    list->showList();
    return list;
}

SalesAgents *OpenForeignExchangeRatesList()
{
    SalesAgents *list = newListWindow();
    // Columns of 1000 twips as designed, each widened to its heading where that
    // is wider; the grid and the window grow by what the columns gained.
    const QString name = QStringLiteral("CurrencyName");
    const QString rate = keys::setup::RateHeading.toString();
    const QString symbol = keys::setup::CurrencySymbolHeading.toString();
    const int rateWidth = headingWidthTwips(list->grid(), rate, 1000);
    const int nameWidth = headingWidthTwips(list->grid(), name, 1000);
    const int symbolWidth = headingWidthTwips(list->grid(), symbol, 1000);
    const int wider = rateWidth + nameWidth + symbolWidth - 3000;
    setWidths(list, 6000 + wider, 5500 + wider);
    list->model()->setColumns({col("ID", QStringLiteral("ID"), 0, false),
                               col("ForeignCurrency", QStringLiteral("ForeignCurrency"), 2000, true, false),
                               col("ExchangeRate", rate, rateWidth, true, false),
                               col("CurrencyName", name, nameWidth, true, false),
                               col("CurrencySymbol", symbol, symbolWidth, true, false)});
    list->setCaption(keys::setup::ForeignExchangeRatesCaption.toString());
    list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), QStringLiteral("SELECT * FROM ForeignExchange;"),
                                                   RecordsetType::Dynaset));
    list->setEditing(true, true, true);
    list->showList();
    return list;
}
