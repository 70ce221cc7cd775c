#include "ui/HelpService.h"

#include "ui/FormRegistry.h"
#include "ui/HelpWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QWidget>

namespace HelpService {

using namespace Qt::StringLiterals;

namespace {

Topic at(const char *page, const char *anchor) { return {QString::fromLatin1(page), QString::fromLatin1(anchor)}; }

} // namespace

// Every help context the programs give a window, a list or a message box.
const std::vector<ContextTopic> &contextTopics()
{
    static const std::vector<ContextTopic> table{
            // Start-up messages: the configuration file and the databases.
            {30, at("starting.html", "StartupMessages")},
            // "System Not Configured": no general ledger accounts yet.
            {110, at("problems.html", "SystemNotConfigured")},
            // A posting stopped for an account missing from the set-up; a job
            // card line without a job cost centre; no retained income account.
            {160, at("problems.html", "AbortingUpdate")},
            // Customers: the master file, statistics, issues, sales analysis.
            {475, at("lists.html", "CustPickList")},
            {500, at("accounts.html", "DebtorsMasterFile")},
            {530, at("accounts.html", "CustomerSalesAnalysis")},
            {550, at("accounts.html", "CustIssues")},
            // The small lists.
            {710, at("lists.html", "SmallLists")},
            {720, at("lists.html", "SmallLists")},
            {730, at("lists.html", "SmallLists")},
            // Suppliers.
            {865, at("lists.html", "CustPickList")},
            {881, at("accounts.html", "DrsSalesStats")},
            {886, at("accounts.html", "CustomerSalesAnalysis")},
            {888, at("accounts.html", "CustIssues")},
            // The general ledger and stock item pick lists.
            {945, at("lists.html", "CustPickList")},
            {961, at("lists.html", "CustPickList")},
            // Stock items' analyses and movements.
            {1020, at("stock.html", "StockEnquiries")},
            {1050, at("stock.html", "StockEnquiries")},
            {1070, at("stock.html", "StockEnquiries")},
            {1090, at("stock.html", "StockEnquiries")},
            // The additional-modules menu.
            {1150, at("setup-menu.html", "AdditionalModules")},
            // Receiving a purchase order: the back order question.
            {1230, at("purchasing.html", "PurchOrdReceiving")},
            // Serial numbers: an account's units, the jobs of a unit.
            {12010, at("serials.html", "AccountUnitsList")},
            {12110, at("serials.html", "JobsForUnit")},
            // Alternative addresses of an account.
            {13020, at("lists.html", "AlternativeAddresses")},
            // Manufacturing.
            {14000, at("manufacturing.html", "ManufactureMenu")},
            {14010, at("purchasing.html", "BillOfMaterials")},
            {14100, at("manufacturing.html", "FinishedGoodsCostingUpdate")},
            {14200, at("manufacturing.html", "ManufactureWIP")},
            {14300, at("manufacturing.html", "ManufactureWIP")},
            {14310, at("manufacturing.html", "ManufactureWIP")},
            {14400, at("manufacturing.html", "FinishedGoodsReports")},
    };
    return table;
}

// The windows without a help context of their own, by form name.
const std::vector<FormTopic> &formTopics()
{
    static const std::vector<FormTopic> table{
            // The programs' start and main windows.
            {u"TaLoad"_s, at("starting.html", "")},
            {u"TaLogin"_s, at("login.html", "")},
            {u"TavDIMain"_s, at("main-menu.html", "")},
            {u"TaMainMenu"_s, at("main-menu.html", "")},
            {u"ProgEnvironment"_s, at("main-menu.html", "ProgEnvironment")},
            {u"Calendar"_s, at("lists.html", "Calendar")},
            // Customers and suppliers.
            {u"DebtorsMasterFile"_s, at("accounts.html", "DebtorsMasterFile")},
            {u"CreditorsMasterFile"_s, at("accounts.html", "DebtorsMasterFile")},
            {u"CustAccTrans"_s, at("accounts.html", "CustAccTrans")},
            {u"SupplierAccTransForm"_s, at("accounts.html", "CustAccTrans")},
            {u"DrsSalesStats"_s, at("accounts.html", "DrsSalesStats")},
            {u"SupplierStatsForm"_s, at("accounts.html", "DrsSalesStats")},
            {u"CustIssues"_s, at("accounts.html", "CustIssues")},
            {u"CustomerSalesAnalysis"_s, at("accounts.html", "CustomerSalesAnalysis")},
            // Documents.
            {u"Invoice"_s, at("documents.html", "Invoice")},
            {u"CustomerCreditNoteForm"_s, at("documents.html", "Invoice")},
            {u"InvoiceMemo"_s, at("documents.html", "InvoiceMemo")},
            {u"ContractBilling"_s, at("documents.html", "ContractBilling")},
            {u"SupplierInvoiceForm"_s, at("supplier-documents.html", "SupplierInvoiceForm")},
            {u"SupplierCreditNoteForm"_s, at("supplier-documents.html", "SupplierInvoiceForm")},
            {u"DrsCrsNonStock"_s, at("supplier-documents.html", "DrsCrsNonStock")},
            // Cash book and journals.
            {u"CashBook"_s, at("cashbook.html", "CashBook")},
            {u"JournalForm"_s, at("cashbook.html", "JournalForm")},
            {u"CashBookVat"_s, at("cashbook.html", "CashBookVat")},
            {u"Aging"_s, at("cashbook.html", "Aging")},
            // General ledger.
            {u"LedgerMasterFile"_s, at("ledger.html", "LedgerMasterFile")},
            {u"LedgerAccTransForm"_s, at("ledger.html", "LedgerMasterFile")},
            {u"GLReportMenu"_s, at("ledger.html", "GLReportMenu")},
            {u"IncomeStatement"_s, at("ledger.html", "GLReportMenu")},
            {u"FixedAssetRegister"_s, at("ledger.html", "FixedAssetRegister")},
            {u"Reconcile"_s, at("ledger.html", "Reconcile")},
            // Stock.
            {u"StockMasterFile"_s, at("stock.html", "StockMasterFile")},
            {u"ClothStockMasterFile"_s, at("stock.html", "StockMasterFile")},
            {u"Issues"_s, at("stock.html", "Issues")},
            {u"StockReceiptsForm"_s, at("stock.html", "Issues")},
            {u"StkSalesStats"_s, at("stock.html", "StockEnquiries")},
            {u"StkPurchStats"_s, at("stock.html", "StockEnquiries")},
            {u"StockMarkUp"_s, at("stock.html", "StockMarkUp")},
            {u"StockTakeSelect"_s, at("stock.html", "StockTake")},
            {u"StockTakeCapture"_s, at("stock.html", "StockTake")},
            // Purchase orders.
            {u"PurchOrderSelectIon"_s, at("purchasing.html", "PurchOrderSelection")},
            {u"PurchOrdCapture"_s, at("purchasing.html", "PurchOrdCapture")},
            {u"BillOfMaterialsForm"_s, at("purchasing.html", "BillOfMaterials")},
            {u"FormLayout"_s, at("purchasing.html", "PurchOrdCapture")},
            {u"ArrayGrid"_s, at("purchasing.html", "PurchOrdCapture")},
            // Sales orders and quotations.
            {u"SalesOrdSelect"_s, at("sales-orders.html", "SalesOrdSelect")},
            {u"OrdersDisplay"_s, at("sales-orders.html", "OrdersDisplay")},
            {u"Quotes"_s, at("sales-orders.html", "Quotes")},
            {u"SupplierQuotesForm"_s, at("sales-orders.html", "Quotes")},
            {u"QuotePickList"_s, at("sales-orders.html", "Quotes")},
            // Customer and supplier reports, stock reports.
            {u"CustomersReports"_s, at("reports.html", "CustomersReports")},
            {u"SuppliersReportsForm"_s, at("reports.html", "CustomersReports")},
            {u"StockReportMenu"_s, at("reports.html", "StockReportMenu")},
            {u"StockSalesReps"_s, at("reports.html", "StockReportMenu")},
            // Period end.
            {u"AccProcedures"_s, at("period-end.html", "AccProcedures")},
            {u"AgingAdjustment"_s, at("period-end.html", "AgingAdjustment")},
            {u"RecalculateModules"_s, at("period-end.html", "RecalculateModules")},
            // Job cards and job costing.
            {u"JobCostingMenu"_s, at("jobs.html", "JobCostingMenu")},
            {u"JobCardSelect"_s, at("jobs.html", "JobCardSelect")},
            {u"QuoteSelectForm"_s, at("jobs.html", "JobCardSelect")},
            {u"SupplierQuoteSelectForm"_s, at("jobs.html", "JobCardSelect")},
            {u"JobCard"_s, at("jobs.html", "JobCard")},
            {u"JobCostLedgerCapture"_s, at("jobs.html", "JobCostLedgerCapture")},
            {u"JobCostLedgerReports"_s, at("jobs.html", "JobCostReports")},
            {u"JobCostReports"_s, at("jobs.html", "JobCostReports")},
            {u"JobCostingEnquiry"_s, at("jobs.html", "JobCostingEnquiry")},
            // Serial numbers.
            {u"SerialNumbers"_s, at("serials.html", "SerialNumbers")},
            {u"SelectionLists"_s, at("serials.html", "SelectionLists")},
            {u"JobCostsApportion"_s, at("serials.html", "JobCostsApportion")},
            {u"SerialNumbersList"_s, at("serials.html", "SerialNumbers")},
            {u"AccountUnitsList"_s, at("serials.html", "AccountUnitsList")},
            // Manufacturing.
            {u"ManufactureMenu"_s, at("manufacturing.html", "ManufactureMenu")},
            {u"ManufactureWIP"_s, at("manufacturing.html", "ManufactureWIP")},
            {u"FinishedGoodsCostingUpdate"_s, at("manufacturing.html", "FinishedGoodsCostingUpdate")},
            {u"FinishedGoodsReports"_s, at("manufacturing.html", "FinishedGoodsReports")},
            // Diary.
            {u"Contact"_s, at("diary.html", "Contact")},
            {u"Appointment"_s, at("diary.html", "Appointment")},
            {u"CalendarApptView"_s, at("diary.html", "CalendarApptView")},
            // Set-up.
            {u"SetUpMenu"_s, at("setup-menu.html", "SetUpMenu")},
            {u"AccSetup"_s, at("setup-menu.html", "AccSetup")},
            {u"CompanyDetails"_s, at("setup-menu.html", "CompanyDetails")},
            {u"TakeOnMenu"_s, at("setup-menu.html", "TakeOnMenu")},
            {u"DataMaintenance"_s, at("setup-menu.html", "DataMaintenance")},
            {u"UserAccess"_s, at("setup-menu.html", "UserAccess")},
            {u"Cumulative"_s, at("setup-menu.html", "Cumulative")},
            // Pick lists and lists.
            {u"CustPickList"_s, at("lists.html", "CustPickList")},
            {u"SupplierPickList"_s, at("lists.html", "CustPickList")},
            {u"LedgerPickList"_s, at("lists.html", "CustPickList")},
            {u"StockPickList"_s, at("lists.html", "CustPickList")},
            {u"SupplierEquivalentsPickList"_s, at("lists.html", "CustPickList")},
            {u"BranchPickList"_s, at("lists.html", "CustPickList")},
            {u"ColorPickList"_s, at("lists.html", "ColorPickList")},
            {u"SizePickList"_s, at("lists.html", "ColorPickList")},
            {u"AlternativeAddressesList"_s, at("lists.html", "AlternativeAddresses")},
            {u"SalesAgents"_s, at("lists.html", "SmallLists")},
            {u"CreateNewRecord"_s, at("lists.html", "CreateNewRecord")},
            {u"RtClick"_s, at("lists.html", "RtClick")},
            // The database utility.
            {u"TavUtilsMainMenu"_s, at("dbutility.html", "")},
            {u"DatabaseForm"_s, at("dbutility.html", "DatabaseForm")},
            {u"ExecuteSQL"_s, at("dbutility.html", "ExecuteSQL")},
            {u"TableView"_s, at("dbutility.html", "DatabaseForm")},
            {u"TavDBTableStructure"_s, at("dbutility.html", "DatabaseForm")},
            {u"ImportData"_s, at("dbutility.html", "ImportData")},
            {u"TableModification"_s, at("dbutility.html", "TableModification")},
            // TavConfig.
            {u"ConfigurationDetails"_s, at("tavconfig.html", "ConfigurationDetails")},
            {u"ConfigurationOptions"_s, at("tavconfig.html", "ConfigurationOptions")},
    };
    return table;
}

std::optional<Topic> topicForContext(int context)
{
    if (context == 0) return std::nullopt;
    for (const ContextTopic &entry : contextTopics())
        if (entry.context == context) return entry.topic;
    return std::nullopt;
}

std::optional<Topic> topicForForm(const QString &formName)
{
    if (formName.isEmpty()) return std::nullopt;
    for (const FormTopic &entry : formTopics())
        if (entry.form == formName) return entry.topic;
    return std::nullopt;
}

std::optional<Topic> topicForWidget(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (std::optional<Topic> topic = topicForContext(w->property("HelpContextID").toInt())) return topic;
        // A window's instance name (one form class serves several windows:
        // "SupplierInvoiceForm" is an "Invoice"), then its form name.
        if (std::optional<Topic> topic = topicForForm(FormRegistry::global().nameOf(w))) return topic;
        if (std::optional<Topic> topic = topicForForm(w->objectName())) return topic;
    }
    return std::nullopt;
}

QWidget *activeWidget()
{
    if (QWidget *focus = QApplication::focusWidget()) return focus;
    QWidget *window = QApplication::activeWindow();
    if (!window) return nullptr;
    if (auto *area = window->findChild<QMdiArea *>())
        if (QMdiSubWindow *child = area->activeSubWindow(); child && child->widget()) return child->widget();
    return window;
}

namespace {
HelpWindow *open(const std::optional<Topic> &topic) { return HelpWindow::open(topic ? topic->target() : QString()); }
} // namespace

HelpWindow *show(int context) { return open(topicForContext(context)); }

HelpWindow *showFor(const QWidget *widget) { return open(topicForWidget(widget)); }

HelpWindow *showForActiveWindow() { return showFor(activeWidget()); }

QShortcut *installHelpKey(QWidget *owner, Qt::ShortcutContext context)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), owner);
    key->setContext(context);
    if (context == Qt::ApplicationShortcut) {
        QObject::connect(key, &QShortcut::activated, owner, [] { showForActiveWindow(); });
    } else {
        // Only the owner's window: its focus widget, else the owner.
        QObject::connect(key, &QShortcut::activated, owner, [owner] {
            QWidget *focus = owner->window()->focusWidget();
            showFor(focus ? focus : owner);
        });
    }
    return key;
}

} // namespace HelpService
