// Help by window: every help context the programs use and every window named in
// the table has a section of the help pages, and F1 and a box's Help button
// open the help window there.

#include "tav_test.h"

#include "ui/FormRegistry.h"
#include "ui/HelpService.h"
#include "ui/HelpWindow.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QShortcut>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>

#include <map>
#include <set>

namespace {

using namespace Qt::StringLiterals;

QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The program sources (app, common, config, dbutility), path -> text.
std::map<QString, QString> programSources(const QString &root)
{
    std::map<QString, QString> sources;
    for (const char *dir : {"app", "common", "config", "dbutility"}) {
        QDirIterator it(root + u'/' + QLatin1String(dir), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            sources[path] = readAll(path);
        }
    }
    return sources;
}

// The top-level arguments of every call of `function` in the text.
std::vector<QStringList> callArguments(const QString &text, const QString &function)
{
    std::vector<QStringList> calls;
    const QRegularExpression call(QRegularExpression::escape(function) + u"\\s*\\("_s);
    for (auto m = call.globalMatch(text); m.hasNext();) {
        qsizetype i = m.next().capturedEnd();
        int depth = 0;
        QString argument;
        QStringList arguments;
        bool inString = false;
        for (; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'"' && (i == 0 || text[i - 1] != u'\\')) inString = !inString;
            if (!inString) {
                if (c == u'(' || c == u'{' || c == u'[') ++depth;
                if (c == u')' || c == u'}' || c == u']') {
                    if (depth == 0) break;
                    --depth;
                }
                if (c == u',' && depth == 0) {
                    arguments << argument.trimmed();
                    argument.clear();
                    continue;
                }
            }
            argument += c;
        }
        arguments << argument.trimmed();
        calls.push_back(arguments);
    }
    return calls;
}

// Every help context number written in the sources, with where it was found:
// the help context constants and fields, setHelpContext and "HelpContextID"
// calls, F1 handlers, a message's help context (the field after its buttons)
// and the help argument of the small lists' opener.
std::map<int, QString> helpContextsInSources(const QString &root)
{
    const QRegularExpression patterns[] = {
            QRegularExpression(u"\\b\\w*Help\\w*\\s*=\\s*(\\d+)\\b"_s, QRegularExpression::CaseInsensitiveOption),
            QRegularExpression(u"setHelpContext\\(\\s*(\\d+)\\s*\\)"_s),
            QRegularExpression(u"\"HelpContextID\"\\s*,\\s*(\\d+)"_s),
            QRegularExpression(u"showHelp\\(\\s*(\\d+)\\s*\\)"_s),
            QRegularExpression(u"MsgButtons::\\w+\\s*,\\s*(\\d+)\\s*\\}"_s),
    };
    std::map<int, QString> found;
    for (const auto &[path, text] : programSources(root)) {
        for (const QRegularExpression &pattern : patterns)
            for (auto m = pattern.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch match = m.next();
                found.emplace(match.captured(1).toInt(), path + u": "_s + match.captured(0));
            }
        for (const QStringList &arguments : callArguments(text, u"lookupList"_s))
            if (arguments.size() > 4) {
                bool number = false;
                const int context = arguments[4].toInt(&number);
                if (number) found.emplace(context, path + u": lookupList(... "_s + arguments[4]);
            }
    }
    found.erase(0);
    return found;
}

class HelpServiceTest : public TavTest {
protected:
    void TearDown() override
    {
        delete HelpWindow::current();
        FormRegistry::global().clear();
        TavTest::TearDown();
    }
};

TEST_F(HelpServiceTest, EveryHelpContextInTheSourcesHasASection)
{
    const std::map<int, QString> contexts = helpContextsInSources(sourceDir());
    // The scan itself: contexts of each kind of place are found.
    for (int known : {30, 160, 475, 500, 710, 1230, 12010, 13020, 14310})
        EXPECT_TRUE(contexts.count(known)) << "the scan missed help context " << known;
    for (const auto &[context, where] : contexts)
        EXPECT_TRUE(HelpService::topicForContext(context).has_value())
                << "help context " << context << " has no help page (" << where.toStdString() << ")";
}

TEST_F(HelpServiceTest, EverySectionOfTheTablesIsAPageWithItsAnchor)
{
    std::vector<std::pair<QString, HelpService::Topic>> topics;
    for (const HelpService::ContextTopic &entry : HelpService::contextTopics())
        topics.emplace_back(QString::number(entry.context), entry.topic);
    for (const HelpService::FormTopic &entry : HelpService::formTopics())
        topics.emplace_back(entry.form, entry.topic);
    for (const auto &[key, topic] : topics) {
        SCOPED_TRACE(key.toStdString());
        const QString page = readAll(HelpWindow::helpFolder() + u'/' + topic.page);
        ASSERT_FALSE(page.isEmpty()) << topic.page.toStdString() << " is not among the help pages";
        if (!topic.anchor.isEmpty()) {
            EXPECT_TRUE(page.contains(u"<a name=\""_s + topic.anchor + u'"'))
                    << topic.page.toStdString() << " has no anchor " << topic.anchor.toStdString();
        }
    }
}

TEST_F(HelpServiceTest, EveryFormInTheTableIsAWindowOfThePrograms)
{
    // A misspelt form name would never be found: each one is written in the sources.
    QString all;
    for (const auto &[path, text] : programSources(sourceDir()))
        if (!path.endsWith(u"HelpService.cpp"_s)) all += text;
    for (const HelpService::FormTopic &entry : HelpService::formTopics())
        EXPECT_TRUE(all.contains(u'"' + entry.form + u'"')) << entry.form.toStdString() << " is no form name";
}

TEST_F(HelpServiceTest, AWindowFindsItsSectionByContextThenByFormName)
{
    QWidget cashBook;
    cashBook.setObjectName(u"CashBook"_s);
    auto *frame = new QWidget(&cashBook);
    auto *field = new QWidget(frame);
    QWidget manufacture;
    manufacture.setObjectName(u"ManufactureWIP"_s);
    manufacture.setProperty("HelpContextID", 14300);
    auto *cost = new QWidget(&manufacture);
    cost->setProperty("HelpContextID", 14310);
    // One form class, several windows: the instance name tells them apart.
    QWidget supplierInvoice;
    supplierInvoice.setObjectName(u"Invoice"_s);
    FormRegistry::global().adopt(u"SupplierInvoiceForm"_s, &supplierInvoice);
    auto *line = new QWidget(&supplierInvoice);
    QWidget customerInvoice;
    customerInvoice.setObjectName(u"Invoice"_s);
    QWidget unknown;
    unknown.setObjectName(u"NoSuchWindow"_s);
    unknown.setProperty("HelpContextID", 99999);
    struct Case {
        const QWidget *widget;
        QString target; // "" the contents page
    };
    const Case cases[] = {
            {field, u"cashbook.html#CashBook"_s},
            {&cashBook, u"cashbook.html#CashBook"_s},
            {cost, u"manufacturing.html#ManufactureWIP"_s},
            {line, u"supplier-documents.html#SupplierInvoiceForm"_s},
            {&customerInvoice, u"documents.html#Invoice"_s},
            {&unknown, QString()},
            {nullptr, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const std::optional<HelpService::Topic> topic = HelpService::topicForWidget(c.widget);
        EXPECT_EQ(topic ? topic->target() : QString(), c.target);
        HelpWindow *help = HelpService::showFor(c.widget);
        ASSERT_NE(help, nullptr);
        const QString shown = help->anchor().isEmpty() ? help->pageName() : help->pageName() + u'#' + help->anchor();
        EXPECT_EQ(shown, c.target.isEmpty() ? u"index.html"_s : c.target);
    }
}

// F1 in a window opens that window's own section: every window the help map
// names, with the page and section it must open. A window added to the map
// comes with its row here; a row changed by hand in the map fails its case.
TEST_F(HelpServiceTest, F1InEveryWindowOfTheMapOpensItsOwnSection)
{
    const std::map<QString, QString> sections{
            {"TaLoad", "starting.html"},
            {"TaLogin", "login.html"},
            {"TavDIMain", "main-menu.html"},
            {"TaMainMenu", "main-menu.html"},
            {"ProgEnvironment", "main-menu.html#ProgEnvironment"},
            {"Calendar", "lists.html#Calendar"},
            {"DebtorsMasterFile", "accounts.html#DebtorsMasterFile"},
            {"CreditorsMasterFile", "accounts.html#DebtorsMasterFile"},
            {"CustAccTrans", "accounts.html#CustAccTrans"},
            {"SupplierAccTransForm", "accounts.html#CustAccTrans"},
            {"DrsSalesStats", "accounts.html#DrsSalesStats"},
            {"SupplierStatsForm", "accounts.html#DrsSalesStats"},
            {"CustIssues", "accounts.html#CustIssues"},
            {"CustomerSalesAnalysis", "accounts.html#CustomerSalesAnalysis"},
            {"Invoice", "documents.html#Invoice"},
            {"CustomerCreditNoteForm", "documents.html#Invoice"},
            {"InvoiceMemo", "documents.html#InvoiceMemo"},
            {"ContractBilling", "documents.html#ContractBilling"},
            {"SupplierInvoiceForm", "supplier-documents.html#SupplierInvoiceForm"},
            {"SupplierCreditNoteForm", "supplier-documents.html#SupplierInvoiceForm"},
            {"DrsCrsNonStock", "supplier-documents.html#DrsCrsNonStock"},
            {"CashBook", "cashbook.html#CashBook"},
            {"JournalForm", "cashbook.html#JournalForm"},
            {"CashBookVat", "cashbook.html#CashBookVat"},
            {"Aging", "cashbook.html#Aging"},
            {"LedgerMasterFile", "ledger.html#LedgerMasterFile"},
            {"LedgerAccTransForm", "ledger.html#LedgerMasterFile"},
            {"GLReportMenu", "ledger.html#GLReportMenu"},
            {"IncomeStatement", "ledger.html#GLReportMenu"},
            {"FixedAssetRegister", "ledger.html#FixedAssetRegister"},
            {"Reconcile", "ledger.html#Reconcile"},
            {"StockMasterFile", "stock.html#StockMasterFile"},
            {"ClothStockMasterFile", "stock.html#StockMasterFile"},
            {"Issues", "stock.html#Issues"},
            {"StockReceiptsForm", "stock.html#Issues"},
            {"StkSalesStats", "stock.html#StockEnquiries"},
            {"StkPurchStats", "stock.html#StockEnquiries"},
            {"StockMarkUp", "stock.html#StockMarkUp"},
            {"StockTakeSelect", "stock.html#StockTake"},
            {"StockTakeCapture", "stock.html#StockTake"},
            {"PurchOrderSelectIon", "purchasing.html#PurchOrderSelection"},
            {"PurchOrdCapture", "purchasing.html#PurchOrdCapture"},
            {"BillOfMaterialsForm", "purchasing.html#BillOfMaterials"},
            {"FormLayout", "purchasing.html#PurchOrdCapture"},
            {"ArrayGrid", "purchasing.html#PurchOrdCapture"},
            {"SalesOrdSelect", "sales-orders.html#SalesOrdSelect"},
            {"OrdersDisplay", "sales-orders.html#OrdersDisplay"},
            {"Quotes", "sales-orders.html#Quotes"},
            {"SupplierQuotesForm", "sales-orders.html#Quotes"},
            {"QuotePickList", "sales-orders.html#Quotes"},
            {"CustomersReports", "reports.html#CustomersReports"},
            {"SuppliersReportsForm", "reports.html#CustomersReports"},
            {"StockReportMenu", "reports.html#StockReportMenu"},
            {"StockSalesReps", "reports.html#StockReportMenu"},
            {"AccProcedures", "period-end.html#AccProcedures"},
            {"AgingAdjustment", "period-end.html#AgingAdjustment"},
            {"RecalculateModules", "period-end.html#RecalculateModules"},
            {"JobCostingMenu", "jobs.html#JobCostingMenu"},
            {"JobCardSelect", "jobs.html#JobCardSelect"},
            {"QuoteSelectForm", "jobs.html#JobCardSelect"},
            {"SupplierQuoteSelectForm", "jobs.html#JobCardSelect"},
            {"JobCard", "jobs.html#JobCard"},
            {"JobCostLedgerCapture", "jobs.html#JobCostLedgerCapture"},
            {"JobCostLedgerReports", "jobs.html#JobCostReports"},
            {"JobCostReports", "jobs.html#JobCostReports"},
            {"JobCostingEnquiry", "jobs.html#JobCostingEnquiry"},
            {"SerialNumbers", "serials.html#SerialNumbers"},
            {"SelectionLists", "serials.html#SelectionLists"},
            {"JobCostsApportion", "serials.html#JobCostsApportion"},
            {"SerialNumbersList", "serials.html#SerialNumbers"},
            {"AccountUnitsList", "serials.html#AccountUnitsList"},
            {"ManufactureMenu", "manufacturing.html#ManufactureMenu"},
            {"ManufactureWIP", "manufacturing.html#ManufactureWIP"},
            {"FinishedGoodsCostingUpdate", "manufacturing.html#FinishedGoodsCostingUpdate"},
            {"FinishedGoodsReports", "manufacturing.html#FinishedGoodsReports"},
            {"Contact", "diary.html#Contact"},
            {"Appointment", "diary.html#Appointment"},
            {"CalendarApptView", "diary.html#CalendarApptView"},
            {"SetUpMenu", "setup-menu.html"},
            {"AccSetup", "setup-menu.html#AccSetup"},
            {"CompanyDetails", "setup-menu.html#CompanyDetails"},
            {"TakeOnMenu", "setup-menu.html#TakeOnMenu"},
            {"DataMaintenance", "setup-menu.html#DataMaintenance"},
            {"UserAccess", "setup-menu.html#UserAccess"},
            {"Cumulative", "setup-menu.html#Cumulative"},
            {"CustPickList", "lists.html#CustPickList"},
            {"SupplierPickList", "lists.html#CustPickList"},
            {"LedgerPickList", "lists.html#CustPickList"},
            {"StockPickList", "lists.html#CustPickList"},
            {"SupplierEquivalentsPickList", "lists.html#CustPickList"},
            {"BranchPickList", "lists.html#CustPickList"},
            {"ColorPickList", "lists.html#CustPickList"},
            {"SizePickList", "lists.html#CustPickList"},
            {"AlternativeAddressesList", "lists.html#AlternativeAddresses"},
            {"SalesAgents", "lists.html#SmallLists"},
            {"CreateNewRecord", "lists.html#CreateNewRecord"},
            {"RtClick", "lists.html#RtClick"},
            {"TavUtilsMainMenu", "dbutility.html"},
            {"DatabaseForm", "dbutility.html#DatabaseForm"},
            {"ExecuteSQL", "dbutility.html#ExecuteSQL"},
            {"TableView", "dbutility.html#DatabaseForm"},
            {"TavDBTableStructure", "dbutility.html#DatabaseForm"},
            {"ImportData", "dbutility.html#ImportData"},
            {"TableModification", "dbutility.html#TableModification"},
            {"ConfigurationDetails", "tavconfig.html#ConfigurationDetails"},
            {"ConfigurationOptions", "tavconfig.html#ConfigurationOptions"},
    };
    std::set<QString> mapped;
    for (const HelpService::FormTopic &entry : HelpService::formTopics()) {
        mapped.insert(entry.form);
        EXPECT_TRUE(sections.count(entry.form)) << entry.form.toStdString() << " is in the map but has no row here";
    }
    for (const auto &[form, target] : sections) {
        SCOPED_TRACE(form.toStdString());
        EXPECT_TRUE(mapped.count(form)) << "the map has no entry for this window";
        // The window, a box in it with the focus, F1 in the window.
        QWidget window;
        window.setObjectName(form);
        auto *field = new QLineEdit(&window);
        QShortcut *f1 = HelpService::installHelpKey(&window, Qt::WindowShortcut);
        ASSERT_EQ(f1->key(), QKeySequence(Qt::Key_F1));
        field->setFocus();
        emit f1->activated();
        HelpWindow *help = HelpWindow::current();
        ASSERT_NE(help, nullptr);
        const QString shown = help->anchor().isEmpty() ? help->pageName() : help->pageName() + u'#' + help->anchor();
        EXPECT_EQ(shown, target);
        delete help;
    }
}

TEST_F(HelpServiceTest, AContextOpensItsPageAtItsSectionAndAnUnknownOneTheContents)
{
    const std::pair<int, QString> cases[] = {
            {13020, u"lists.html#AlternativeAddresses"_s},
            {1230, u"purchasing.html#PurchOrdReceiving"_s},
            {0, u"index.html"_s},
            {424242, u"index.html"_s},
    };
    for (const auto &[context, target] : cases) {
        SCOPED_TRACE(context);
        HelpWindow *help = HelpService::show(context);
        ASSERT_NE(help, nullptr);
        const QString shown = help->anchor().isEmpty() ? help->pageName() : help->pageName() + u'#' + help->anchor();
        EXPECT_EQ(shown, target);
    }
}

TEST_F(HelpServiceTest, ASectionOpensScrolledToItsAnchor)
{
    HelpWindow *help = HelpWindow::open(u"setup-menu.html"_s);
    ASSERT_NE(help, nullptr);
    help->resize(600, 300);
    QCoreApplication::processEvents();
    QScrollBar *scroll = help->browser()->verticalScrollBar();
    EXPECT_EQ(scroll->value(), 0);
    help = HelpWindow::open(u"setup-menu.html#Cumulative"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(help->anchor(), u"Cumulative"_s);
    EXPECT_GT(scroll->value(), 0);
    // The same section again, after the reader scrolled away: back at the section.
    const int atSection = scroll->value();
    scroll->setValue(0);
    HelpWindow::open(u"setup-menu.html#Cumulative"_s);
    EXPECT_EQ(scroll->value(), atSection);
}

} // namespace
