// F1 in a window opens the help about that window: the heading of the section
// shown holds the window's own caption. The windows are opened as a clerk opens
// them (the start-up and login, the main menu's commands, the configuration
// menus' buttons, the module menus' buttons), their captions read from the
// built windows, and F1 pressed in each through the program's own key. A wrong
// row of the help map sends a window to a section headed for another one.

#include "test_login_fixture.h"

#include "shell/forms/MainMenuCommands.h"
#include "shell/forms/StartupHandOff.h"
#include "shell/forms/tav32_app.h"
#include "setup/forms/SetUpMenu.h"
#include "setup/forms/TakeOnMenu.h"
#include "accounts/forms/AccountMasterFile.h"
#include "accounts/forms/CustAccTrans.h"
#include "cashbook/forms/AllocationRequest.h"
#include "cashbook/forms/CashBookVat.h"
#include "purchasing/forms/ArrayGrid.h"
#include "purchasing/forms/FormLayout.h"
#include "purchasing/forms/PurchOrdCapture.h"
#include "purchasing/forms/PurchOrderSelection.h"
#include "sales_orders/core/Quotations.h"
#include "sales_orders/forms/Quotes.h"
#include "stock/forms/StockTakeCapture.h"
#include "accounts/forms/DrsSalesStats.h"
#include "invoicing/forms/InvoiceMemo.h"
#include "masters/forms/ContextActions.h"
#include "masters/forms/RtClick.h"
#include "period_end/forms/AgingAdjustment.h"
#include "period_end/forms/RecalculateModules.h"
#include "picklists/forms/PickLists.h"
#include "serials/forms/JobCostsApportion.h"
#include "serials/forms/SelectionLists.h"
#include "stock/forms/ClothStockMasterFile.h"
#include "accounts/forms/CustIssues.h"
#include "accounts/forms/CustomerSalesAnalysis.h"
#include "accounts/forms/JobCostingEnquiry.h"
#include "diary/forms/Appointment.h"
#include "diary/forms/Contact.h"
#include "jobs/forms/JobCard.h"
#include "jobs/forms/JobCostingMenu.h"
#include "ledger/forms/IncomeStatement.h"
#include "picklists/forms/ColorPickList.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/ListOpeners.h"
#include "sales_orders/forms/OrdersDisplay.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/Cumulative.h"
#include "stock/forms/StkPurchStats.h"
#include "stock/forms/StkSalesStats.h"

#include "ui/FormRegistry.h"
#include "ui/HelpService.h"
#include "ui/HelpWindow.h"
#include "ui/ProgramStart.h"
#include "ui/msg.h"
#include "ui/WindowPlace.h"
#include "ui/testing/help_heading.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTextDocumentFragment>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Windows whose section is shared with other windows, or whose caption varies,
// so their section's heading names what they have in common instead: the
// heading the section opened must hold, and why the section is shared.
struct SharedSection {
    const char *form; // the window's registered name or its form name
    const char *heading;
    const char *why;
    bool fromMenus = true; // opened by the menus' commands (else by another window)
};
const SharedSection kSharedSections[] = {
        {"TaMainMenu", "the main menu", "its caption puts the program's name before \"Main Menu\""},
        {"CalendarApptView", "View Of Appointments", "its caption ends with the company's name"},
        {"SalesAgents", "Small lists",
         "one list window serves every small list (areas, categories, agents, product groups, exchange rates, the "
         "ledger structure and cost ledger lists); its caption names the list"},
        {"IncomeStatement", "General Ledger Reports", "its caption is \"Form1\"; the ledger reports show the statement"},
        {"PurchOrdCapture", "The purchase order window",
         "its caption says what the order is opened for (a new order, going on with one, costing, receiving)", false},
        {"FormLayout", "The purchase order window", "its caption is the order window's after \"Form Layout - \"", false},
        {"ArrayGrid", "The purchase order window", "its caption is \"ArrayGrid\"; it holds the order's duty rates", false},
        {"Aging", "Allocating to open items", "its caption names the account and what is allocated", false},
        {"InvoiceMemo", "Notes and memos", "its caption ends with the customer's or the line's name", false},
        {"RecalculateModules", "Recalculate Module", "its caption names the module", false},
        {"SelectionLists", "Choosing units", "one window chooses units for every purpose; its caption says which", false},
        {"SerialNumbersList", "Serial Numbers", "the list of a line's or an item's units; its caption names them", false},
};

// Windows of the help map this test does not press F1 in, and why.
const std::pair<const char *, const char *> kNotReached[] = {
        {"TaLoad", "the start-up window: shown while the program opens, with no field to type in"},
        {"TavDIMain", "the frame of the windows: the main menu is always open inside it, so F1 lands in a window"},
        {"RtClick", "a right-click menu: while it is up it takes the keys, so F1 reaches the window under it"},
};
// The pages of the other two programs (their windows are checked in their own tests).
const char *const kOtherProgramsPages[] = {"dbutility.html", "tavconfig.html"};

class HelpByWindowTest : public LoginFixture {
protected:
    void TearDown() override
    {
        delete HelpWindow::current();
        LoginFixture::TearDown();
        // The start-up's hooks go: the other tests of the run find the login's steps pending.
        Msg::setHelpHandler({});
        programSteps() = m_loginSteps;
    }
    const ProgramSteps m_loginSteps = programSteps();

    // Presses F1 in the form through the program's own key, as a clerk does:
    // the form's window brought to the front, a field of it clicked, F1.
    static bool pressF1In(QWidget *form, QShortcut *f1)
    {
        if (QMdiSubWindow *sub = formSubWindow(form)) sub->mdiArea()->setActiveSubWindow(sub);
        form->window()->activateWindow();
        QApplication::processEvents();
        QWidget *field = form;
        for (QWidget *w = form->nextInFocusChain(); w != form && form->isAncestorOf(w); w = w->nextInFocusChain())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
                field = w;
                break;
            }
        field->setFocus(Qt::MouseFocusReason);
        const bool focused = QApplication::focusWidget() == form || form->isAncestorOf(QApplication::focusWidget());
        EXPECT_TRUE(focused) << "the focus is not in the window";
        if (focused) emit f1->activated();
        return focused;
    }

    // The start-up as the program runs it (its hooks, the main window made and
    // the login window), then the login; the windows on screen checked on the way.
    void startAndLogIn()
    {
        addUser(u"ANNA"_s, u"pw"_s);
        tav32Startup().installSteps();
        showLoginOrMainWindow();
        auto *login = FormRegistry::global().find<TaLogin>(u"TaLogin"_s);
        ASSERT_NE(login, nullptr);
        ASSERT_NE(TavDIMain::instance(), nullptr);
        m_f1 = TavDIMain::instance()->findChild<QShortcut *>();
        ASSERT_NE(m_f1, nullptr);
        ASSERT_EQ(m_f1->key(), QKeySequence(Qt::Key_F1));
        for (const SharedSection &s : kSharedSections) m_shared[QString::fromLatin1(s.form)] = &s;
        checkWindowsOpenedBy([] { return true; });
        attempt(login, u"Anna"_s, u"pw"_s);
        m_menu = login->mainMenu();
        ASSERT_NE(m_menu, nullptr);
        // The stock movement windows open only where a stock item exists.
        db->execute(u"INSERT INTO StockMast (CompanyCode, BranchCode, Code) VALUES (?, '000', 'A1')"_s,
                    {programState().CurrentCompanyCode});
        // A financial calendar, so that the windows that need one open without their warning.
        db->execute(u"INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (1, '2030-01-31', ?)"_s,
                    {programState().CurrentCompanyCode});
        // A customer and a supplier, whose windows open from their master files.
        for (const char *table : {"Debtors", "Creditors"})
            db->execute(u"INSERT INTO %1 (CompanyCode, BranchCode, Code, LedgName) VALUES (?, '000', ?, 'Cara')"_s.arg(
                                QString::fromLatin1(table)),
                        {programState().CurrentCompanyCode, table[0] == 'D' ? u"C1"_s : u"S1"_s});
        checkWindowsOpenedBy([] { return true; });
    }

    // Runs `open`, then presses F1 in every window on screen not checked yet
    // with its caption (a window loaded hidden is checked once it shows, one
    // shown again as another menu or list with its new caption): the heading of
    // the section shown must hold the window's caption, or the shared heading.
    void checkWindowsOpenedBy(const std::function<bool()> &open)
    {
        const bool opened = open();
        EXPECT_TRUE(opened) << "the window's opener opened nothing";
        if (!opened) return;
        for (QWidget *form : FormRegistry::global().loadedForms()) {
            if (form->objectName() == HelpWindow::FormName || !formWindow(form)->isVisible()) continue;
            const QString caption = formWindow(form)->windowTitle();
            if (m_checkedForms.contains({form, caption})) continue;
            m_checkedForms.emplace(form, caption);
            QString name = FormRegistry::global().nameOf(form);
            if (name.isEmpty()) name = form->objectName();
            SCOPED_TRACE((name + u" \""_s + caption + u'"').toStdString());
            if (!pressF1In(form, m_f1)) continue;
            HelpWindow *help = HelpWindow::current();
            EXPECT_NE(help, nullptr) << "F1 opened no help";
            if (!help) continue;
            const QString heading = tavtest::helpHeadingShownIn(*help);
            // A list window registered under its own name with its own section
            // is held to that section, not to its form's shared one.
            auto sharing = m_shared.find(name);
            if (sharing == m_shared.end() && !HelpService::topicForForm(name)) sharing = m_shared.find(form->objectName());
            const QString expected =
                    sharing != m_shared.end() ? QString::fromLatin1(sharing->second->heading) : caption;
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_TRUE(heading.contains(expected, Qt::CaseInsensitive))
                    << "F1 opened " << help->pageName().toStdString() << '#' << help->anchor().toStdString()
                    << ", headed \"" << heading.toStdString() << "\""
                    << (sharing != m_shared.end() ? " (a shared section: " + std::string(sharing->second->why) + ')'
                                                  : "");
            m_checked << name << form->objectName();
            if (sharing == m_shared.end()) m_shown.push_back({caption, help->pageName(), heading});
            delete help;
        }
    }

    QShortcut *m_f1 = nullptr;
    TaMainMenu *m_menu = nullptr;
    // Clicks the named button of the window open under that name; false when there is none.
    static bool clickIn(const char *form, const char *button)
    {
        QWidget *w = FormRegistry::global().find(QString::fromLatin1(form));
        QPushButton *b = w ? w->findChild<QPushButton *>(QString::fromLatin1(button)) : nullptr;
        if (!b) return false;
        b->click();
        return true;
    }

    // A window's own section as F1 showed it: its caption, the page and the section's heading.
    struct Shown {
        QString caption, page, heading;
    };
    // The headings of a help page, each with its level (1 for <h1>), as a reader sees them.
    static std::vector<std::pair<int, QString>> headingsOf(const QString &page)
    {
        QFile file(HelpWindow::helpFolder() + u'/' + page);
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QString html = QString::fromUtf8(file.readAll());
        static const QRegularExpression headings(u"<h([1-6])[^>]*>(.*?)</h\\1>"_s,
                                                 QRegularExpression::DotMatchesEverythingOption);
        std::vector<std::pair<int, QString>> out;
        for (auto m = headings.globalMatch(html); m.hasNext();) {
            const QRegularExpressionMatch h = m.next();
            out.emplace_back(h.captured(1).toInt(),
                             QTextDocumentFragment::fromHtml(h.captured(2)).toPlainText().simplified());
        }
        return out;
    }
    // A heading that names the caption is proof of the window's own section
    // only when it is the page's most particular one to name it: a page's
    // heading over several windows' sections ("Cash book and journals") names
    // the journal too, but the journal's own section is the deeper "Journals".
    void expectOwnSections() const
    {
        for (const Shown &s : m_shown) {
            const auto headings = headingsOf(s.page);
            int shownLevel = 0;
            for (const auto &[level, text] : headings)
                if (text == s.heading) shownLevel = level;
            for (const auto &[level, text] : headings)
                EXPECT_FALSE(level > shownLevel && text.contains(s.caption, Qt::CaseInsensitive))
                        << '"' << s.caption.toStdString() << "\" opened " << s.page.toStdString() << " at \""
                        << s.heading.toStdString() << "\", while its own section is the deeper \"" << text.toStdString()
                        << '"';
        }
    }

    std::map<QString, const SharedSection *> m_shared;
    std::vector<Shown> m_shown;
    QSet<QString> m_checked;
    std::set<std::pair<const QWidget *, QString>> m_checkedForms;
};

TEST_F(HelpByWindowTest, F1InAWindowOpensTheSectionThatNamesIt)
{
    ScriptedMsg msg(gtestMsgFailure());
    startAndLogIn();
    if (HasFatalFailure()) return;
    for (const MenuCommand &command : mainMenuCommands()) {
        if (isPending(command) || command.control == u"HelpButton"_s) continue;
        SCOPED_TRACE(command.control.toString().toStdString());
        checkWindowsOpenedBy([&] { return runMenuCommand(command, *m_menu) == CommandResult::Opened; });
    }
    for (const SetUpMode mode : {SetUpMode::Configuration, SetUpMode::AdditionalModules})
        for (const SetUpButton &button : setUpMenuButtons(mode)) {
            if (isPending(button) || button.top < 0 || button.control == u"ExitB"_s) continue;
            SCOPED_TRACE(button.control.toString().toStdString());
            checkWindowsOpenedBy(
                    [&] { return SetUpMenu::open(mode)->runButton(button.control) == CommandResult::Opened; });
        }
    // The windows the menus of the modules open: each button of the menu on
    // screen. The job costing menu shows one frame at a time: each of its
    // openers in turn.
    const std::vector<std::pair<const char *, std::function<void()>>> subMenus = {
            {"JobCostingMenu", [] { JobCostingMenu::openCostLedger(); }},
            {"JobCostingMenu", [] { JobCostingMenu::openStructure(); }},
            {"JobCostingMenu", [] { JobCostingMenu::openJobCosting(); }},
            {"ManufactureMenu", [] {}},
    };
    for (const auto &[menuName, openMenu] : subMenus) {
        openMenu();
        QWidget *subMenu = FormRegistry::global().find(QString::fromLatin1(menuName));
        if (!subMenu) continue;
        for (QPushButton *button : subMenu->findChildren<QPushButton *>()) {
            if (!button->isVisible() || !button->isEnabled() || button->objectName().startsWith(u"Exit"_s)) continue;
            SCOPED_TRACE((QString::fromLatin1(menuName) + u' ' + button->objectName()).toStdString());
            checkWindowsOpenedBy([&] {
                button->click();
                return true;
            });
        }
    }
    // The windows another window opens (its buttons, double clicks and
    // lookups): the window's own button clicked where the opener is on screen,
    // else the opener it calls, with the account, item or document it passes.
    const QString company = programState().CurrentCompanyCode;
    const AccountKey customer{company, u"000"_s, u"C1"_s, db->scalar(u"SELECT ID FROM Debtors"_s).toLongLong()};
    const AccountKey supplier{company, u"000"_s, u"S1"_s, db->scalar(u"SELECT ID FROM Creditors"_s).toLongLong()};
    const StockItemKey item{company, u"000"_s, u"A1"_s};
    const std::vector<std::pair<const char *, std::function<bool()>>> openers = {
            {"customer transactions", [&] { return CustAccTrans::openFor(AccountKind::Customer, {customer, u"Cara"_s}); }},
            {"supplier transactions", [&] { return CustAccTrans::openFor(AccountKind::Supplier, {supplier, u"Sam"_s}); }},
            {"issues to a customer", [&] { return CustIssues::openFor(QString(), {customer, u"Cara"_s}); }},
            {"customer's products", [&] { return CustomerSalesAnalysis::openFor(QString(), {customer, u"Cara"_s}); }},
            {"stock sales statistics", [&] { return StkSalesStats::showFor(db, item); }},
            {"stock purchase statistics", [&] { return StkPurchStats::showFor(db, item); }},
            {"income statement", [] { return IncomeStatement::open(); }},
            {"orders display", [&] { return OrdersDisplay::open(db); }},
            {"job card", [&] {
                 db->execute(u"INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES (?, '000', 'J1', 'C1')"_s, {company});
                 if (!LoadJobCard(db, u"J1"_s)) return false;
                 JobCard::form(db)->showLoaded();
                 return true;
             }},
            {"job costing enquiry", [] { return JobCostingEnquiry::openForSearch(AccountKind::Customer); }},
            {"contact", [&] { return Contact::open(db, customer, u"Cara"_s); }},
            {"appointment", [] { return clickIn("CalendarApptView", "NewAppointmentButton"); }},
            {"take-on menu", [&] { return TakeOnMenu::instance(db, true); }},
            {"running totals", [] {
                 showRunningTotals(u"Invoice"_s, {u"1.00"_s});
                 return true;
             }},
            {"calendar", [] { return clickIn("CashBook", "btnEntryDate"); }},
            {"branch list", [] { return ShowBranchPickList(u"CashBook"_s); }},
            {"alternative addresses", [] { return ShowAlternativeAddresses(u"DebtorsMaster"_s, u"000"_s, u"C1"_s); }},
            {"new record", [] { return showCreateNewRecord(MasterRecordKind::Customer); }},
            {"customer statistics", [] {
                 AccountMasterFile *master = AccountMasterFile::openForm(AccountKind::Customer);
                 return master && DrsSalesStats::openFor(*master);
             }},
            {"supplier statistics", [] {
                 AccountMasterFile *master = AccountMasterFile::openForm(AccountKind::Supplier);
                 return master && DrsSalesStats::openFor(*master);
             }},
            {"ledger transactions",
             [&] { return CustAccTrans::openFor(AccountKind::Ledger, {{company, u"000"_s, u"1000"_s}, u"Sales"_s}); }},
            {"customer notes",
             [&] {
                 return InvoiceMemo::openCustomerNotes(db, {company, u"000"_s, u"C1"_s, customer.id, u"Cara"_s},
                                                       InvoiceMemo::NotesField::Internal);
             }},
            {"styled stock master file", [&] {
                 programState().ClothingMode = true;
                 const bool opened = ClothStockMasterFile::open(db);
                 programState().ClothingMode = false;
                 return opened;
             }},
            {"ageing adjustment", [&] { return AgingAdjustment::open({AccountKind::Customer, customer, u"Cara"_s}); }},
            {"recalculation", [] { return RecalculateModules::prepare(RecalcModule::Debtors); }},
            {"job costs apportion",
             [&] { return OpenJobCostsApportion(db, {company, u"000"_s, u"J1"_s, u"C1"_s}); }},
            {"units for a job", [&] { return AddUnitsToJob(db, {company, u"000"_s, u"J1"_s, u"C1"_s}); }},
            {"customer quotes", [] { return ShowCustomerQuotePickList({}); }},
            {"an item's units", [] { return ShowStockItemSerialNumbers(u"StockMasterFile"_s, u"000"_s, u"A1"_s); }},
            {"supplier equivalents", [] { return BuildSupplierEquivalentsGrid(); }},
            {"units at a customer", [&] {
                 masterFileHooks().showUnits(AccountKind::Customer, customer);
                 return true;
             }},
            {"supplier quote requests", [&] {
                 masterFileHooks().showSupplierQuoteRequests(supplier);
                 return true;
             }},
            {"a customer quote", [&] {
                 db->execute(u"INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, CustCode, StockCode) VALUES (?, '000', 'Q1', 'C1', ?)"_s,
                             {company, quoteKindText(QuoteKind::Customer)});
                 return Quotes::LoadCustomerQuote(db, u"Q1"_s);
             }},
            {"a supplier quote request", [&] {
                 db->execute(u"INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, CustCode, StockCode) VALUES (?, '000', 'Q2', 'S1', ?)"_s,
                             {company, quoteKindText(QuoteKind::Supplier)});
                 return Quotes::LoadSupplierQuoteRequest(db, u"Q2"_s);
             }},
            {"a stock take", [&] { return StockTakeCapture::retrieve(db, {u"T1"_s, u"000"_s, QString()}); }},
            {"a purchase order", [&] {
                 return PurchOrderSelection::retrieveForJobCard(db, OrderView::CreateNew, u"PO1"_s, u"J1"_s, u"000"_s);
             }},
            {"the order's layout", [] { return PurchOrdCapture::current() && FormLayout::showFor(PurchOrdCapture::current()); }},
            {"the order's duty rates", [] {
                 if (!PurchOrdCapture::current()) return false;
                 PurchOrdCapture::current()->DutyCosts_DblClick();
                 return true;
             }},
            {"the cash book's VAT", [&] {
                 CashBookVatRequest vat;
                 vat.company = company;
                 vat.branch = u"000"_s;
                 return CashBookVat::open(db, std::move(vat));
             }},
            {"the accounts set-up", [] { return clickIn("TakeOnMenu", "Accounts"); }},
            {"the size list", [] {
                 sizePickList()->showList(true);
                 return true;
             }},
            {"an allocation", [&] {
                 AllocationRequest request;
                 request.company = company;
                 request.branch = u"000"_s;
                 request.code = u"C1"_s;
                 request.name = u"Cara"_s;
                 request.period = 1;
                 request.docKey = u"HelpTest"_s;
                 return openAllocationWindow(request);
             }},
            {"right-click menu", [] {
                 QWidget *cashBook = FormRegistry::global().find(u"CashBook"_s);
                 return cashBook && RtClick::showFor(u"Customers"_s, cashBook, cashBook->mapToGlobal(QPoint(20, 20)));
             }},
    };
    for (const auto &[what, open] : openers) {
        SCOPED_TRACE(what);
        checkWindowsOpenedBy([&] {
            const bool opened = open();
            QApplication::processEvents();
            return opened;
        });
    }
    // Every window of the help map was reached, but those said above.
    std::set<QString> notReached;
    for (const auto &[form, why] : kNotReached) notReached.insert(QString::fromLatin1(form));
    for (const HelpService::FormTopic &t : HelpService::formTopics()) {
        if (std::any_of(std::begin(kOtherProgramsPages), std::end(kOtherProgramsPages),
                        [&](const char *page) { return t.topic.page == QLatin1String(page); }))
            continue;
        if (notReached.contains(t.form))
            EXPECT_FALSE(m_checked.contains(t.form)) << t.form.toStdString() << " is reached: take it off the list";
        else
            EXPECT_TRUE(m_checked.contains(t.form)) << "F1 was never pressed in " << t.form.toStdString();
    }
    for (const SharedSection &s : kSharedSections)
        if (!s.fromMenus) {
            EXPECT_TRUE(m_checked.contains(QString::fromLatin1(s.form))) << s.form << " of the shared sections never opened";
        }
    expectOwnSections();
    EXPECT_TRUE(msg.shown().isEmpty());
}

} // namespace
