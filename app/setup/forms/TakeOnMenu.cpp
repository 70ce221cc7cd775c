#include "setup/forms/TakeOnMenu.h"

#include "period_end/forms/RecalculateModules.h"
#include "picklists/core/list_rows.h"
#include "picklists/forms/SalesAgents.h"
#include "setup/forms/AccSetup.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"
#include "shell/keys.h"

#include "base/product.h"
#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "ui/ControlEvents.h"
#include "ui/Controls.h"
#include "db/sql_names.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/WaitCursor.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>

namespace {

const QString &company() { return programState().CurrentCompanyCode; }

QString captionOf(TakeOnLedger ledger)
{
    switch (ledger) {
    case TakeOnLedger::Debtors: return QStringLiteral("Debtors Take On Balances");
    case TakeOnLedger::Creditors: return QStringLiteral("Creditors Take On Balances");
    case TakeOnLedger::GeneralLedger: return QStringLiteral("General Ledger Take On Balances");
    }
    return {};
}

// Shows another window of the set-up group (loaded hidden by program set-up) and hides this one.
void showSibling(QWidget *self, QStringView name)
{
    auto *other = qobject_cast<MdiChild *>(FormRegistry::global().find(name.toString()));
    if (!other) return;
    other->showForm();
    if (QWidget *w = formWindow(self)) w->hide();
}

} // namespace

namespace {

// Sets up and shows a new capture list of the company's opening-balance rows.
void buildTakeOnList(SalesAgents *list, TakeOnLedger ledger, std::function<QString()> takeOnDateText)
{
    const bool ageing = ledger != TakeOnLedger::GeneralLedger;
    const QString table = ledger == TakeOnLedger::Debtors     ? QStringLiteral("DrsTrans")
                          : ledger == TakeOnLedger::Creditors ? QStringLiteral("CrsTrans")
                                                              : QStringLiteral("LedTrans");
    list->setCaption(captionOf(ledger));
    ListContext context;
    context.takeOnDate = std::move(takeOnDateText);
    list->setContext(context);
    std::vector<GridColumn> columns = {GridColumn::of(QStringLiteral("ID"), QStringLiteral("ID"), 0, false, true),
                                       GridColumn::of(QStringLiteral("CompanyCode"), QStringLiteral("CompanyCode"), 800, true, false),
                                       GridColumn::of(QStringLiteral("BranchCode"), QStringLiteral("BranchCode"), 800, true, false),
                                       GridColumn::of(QStringLiteral("Code"), QStringLiteral("Code"), 800, true, false),
                                       GridColumn::of(QStringLiteral("Desc"), QStringLiteral("Name"), 2500, true, false),
                                       GridColumn::of(QStringLiteral("Amount"), QStringLiteral("Amount"), 1500, true, false)};
    if (ageing)
        for (const char *c : {"AgeCurr", "Age30Days", "Age60Days", "Age90Days", "Age120Days"})
            columns.push_back(GridColumn::of(QString::fromLatin1(c), QString::fromLatin1(c), 1500, true, false));
    for (const char *c : {"Date", "Transaction", "Type"})
        columns.push_back(GridColumn::of(QString::fromLatin1(c), QString::fromLatin1(c), 0, true, false));
    list->model()->setColumns(columns);
    const QString ageCols = ageing ? QStringLiteral("AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, ") : QString();
    const QString select = QStringLiteral("SELECT ID, CompanyCode, BranchCode, Code, [Desc], Amount, ") + ageCols +
                           QStringLiteral("[Date], [Transaction], [Type] FROM ") + sqlName(table) +
                           QStringLiteral(" WHERE CompanyCode = ? AND [Transaction] = 'Opening Balance' ORDER BY "
                                          "BranchCode, Code");
    list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), select, RecordsetType::Dynaset, Binds{Variant(company())}));
    list->setEditing(true, true, true);
    // Exit, then "Recalculate And Check", then Print, side by side.
    QPushButton *exit = list->exitButton();
    QPushButton *check = list->newYearButton();
    check->setText(QStringLiteral("Recalculate And Check"));
    check->resize(twipsToPixels(2000), check->height());
    fitTextWidth(check);
    check->setVisible(true);
    check->setEnabled(true);
    QPushButton *print = list->printButton();
    print->setVisible(true);
    exit->move(twipsToPixels(300), exit->y());
    check->move(exit->geometry().right() + 1 + twipsToPixels(8), check->y());
    print->move(check->geometry().right() + 1 + twipsToPixels(20), print->y());
    if (ledger == TakeOnLedger::Creditors) {
        QLabel *note = list->noteLabel();
        note->setText(QStringLiteral("NB - Amounts entered here should be credit amounts ie. negative - eg. if the "
                                     "balance owed to a creditor is 100.00 the amount entered here must be -100.00"));
        // Beside the buttons at the top, clear of the grid (its width follows the window).
        note->setGeometry(print->geometry().right() + 1 + twipsToPixels(8), twipsToPixels(10), note->width(),
                          exit->height());
        note->setVisible(true);
    }
    list->setNewYearHandler([ledger](SalesAgents &l) {
        Database &db = l.database();
        try {
            if (ledger == TakeOnLedger::GeneralLedger) {
                Msg::show(checkLedgerOpeningBalances(db, company()));
            } else {
                // The amounts are set under the hourglass; the normal pointer for the message.
                WaitCursor busy;
                const MsgRequest done = setOpeningAmountsFromAgeing(db, ledger, company());
                busy.off();
                Msg::show(done);
            }
        } catch (const TavError &e) {
            Msg::show(product::Title.toString(), e.description(), MsgIcon::None);
        }
        // The list closes once its check has run, whether it held or not.
        if (QWidget *w = formWindow(&l)) w->close();
    });
    list->showList();
    // Over the main window's inside, 1000 twips short of it each way, at 200 / 300 twips.
    if (QMdiArea *area = FormRegistry::global().mdiArea()) {
        const QSize inside = area->viewport()->size();
        resizeForm(list, QSize(inside.width() - twipsToPixels(1000), inside.height() - twipsToPixels(1000)));
    }
    moveFormTwips(list, 200, 300);
    keepInsideArea(list);
}

} // namespace

SalesAgents *OpenTakeOnList(TakeOnLedger ledger, std::function<QString()> takeOnDateText)
{
    SalesAgents *list = newListWindow();
    try {
        buildTakeOnList(list, ledger, std::move(takeOnDateText));
    } catch (...) {
        // A list that cannot read its rows is not left half made.
        list->deleteLater();
        throw;
    }
    return list;
}

TakeOnMenu::TakeOnMenu(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(keys::mainmenu::TakeOnMenuForm.toString(), parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Take On Menu"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    setFormFont(this, 7.8, true);
    const auto button = [this](const char *name, const char *caption, int l, int t, int w, int h) {
        return makeButton(this, QString::fromLatin1(name), QString::fromUtf8(caption), l, t, w, h);
    };
    m_leaveButtons = {button("Exit", "E&xit", 120, 120, 1332, 852), button("Accounts", "&Accounts", 3480, 120, 1332, 852),
                      button("Business", "&Business", 4800, 120, 1332, 852)};
    connect(m_leaveButtons[0], &QPushButton::clicked, this, &TakeOnMenu::Exit_Click);
    connect(m_leaveButtons[1], &QPushButton::clicked, this, &TakeOnMenu::Accounts_Click);
    connect(m_leaveButtons[2], &QPushButton::clicked, this, &TakeOnMenu::Business_Click);
    m_date = makeTextBox(this, QStringLiteral("txtTakeOnDate"), 3240, 1140, 1512);
    makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Take on Date"), 1440, 1200, 1572, 192, {.buddy = m_date});
    // Text that is no date is refused as the box is left: it would date no
    // opening balance. Refused once the focus change is over, so that one
    // leaving gives one box, whatever the click that caused it does next.
    onLostFocus(
            m_date, [this] { QTimer::singleShot(0, this, [this] { refuseDateLeft(); }); }, this);
    connect(button("btnTakeonDebtors", "Take on Debtors Balances", 1380, 1620, 3492, 372), &QPushButton::clicked, this,
            [this] { takeOn(TakeOnLedger::Debtors); });
    connect(button("btnTakeonCreditors", "Take on Creditors Balances", 1380, 1980, 3492, 372), &QPushButton::clicked,
            this, [this] { takeOn(TakeOnLedger::Creditors); });
    connect(button("btnTakeonGL", "Take on General Ledger Balances", 1380, 2340, 3492, 372), &QPushButton::clicked,
            this, [this] { takeOn(TakeOnLedger::GeneralLedger); });
    connect(button("btnCheckTakeOn", "Check System Take on Balances", 1380, 2700, 3492, 372), &QPushButton::clicked,
            this, &TakeOnMenu::CheckAndPostTakeOnBalances);
}

TakeOnMenu *TakeOnMenu::instance(const std::shared_ptr<Database> &db, bool show)
{
    const QString name = keys::mainmenu::TakeOnMenuForm.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *form = FormRegistry::global().instance<TakeOnMenu>(name, db);
    if (show) {
        form->showForm();
        if (!wasOpen) {
            setFormFrame(form, FormBorder::FixedDialog, FrameButtons::None);
            centreInMainWindow(form);
        }
    }
    return form;
}

void TakeOnMenu::refuseDateLeft()
{
    // Back in the box (a take-on button refused it already), or the window put away: nothing to refuse.
    QWidget *now = QApplication::focusWidget();
    if (now == m_date || !isVisible()) return;
    // Exit, Accounts and Business use no take-on date: the text stays, for
    // the take-on buttons to refuse when it is used.
    for (QPushButton *b : m_leaveButtons)
        if (now == b) return;
    refuseDateThatIsNone();
}

bool TakeOnMenu::refuseDateThatIsNone()
{
    if (m_refusingDate || !readTakeOnDate(m_date->text()).notADate()) return false;
    m_refusingDate = true;
    Msg::show(invalidTakeOnDate(m_date->text()));
    if (isVisible()) m_date->setFocus(Qt::OtherFocusReason);
    // Selected once the box's own leaving is over (it clears a selection), so
    // that the date typed next replaces the text.
    QTimer::singleShot(0, m_date, [box = m_date] { box->selectAll(); });
    m_refusingDate = false;
    return true;
}

SalesAgents *TakeOnMenu::takeOn(TakeOnLedger ledger)
{
    if (readTakeOnDate(m_date->text()).notADate()) {
        refuseDateThatIsNone();
        return nullptr;
    }
    const bool create = Msg::show(takeOnQuestion(ledger)) == vbYes;
    // An error, in making the rows or in opening their list, is shown here
    // and ends the take-on; rows already made stay.
    try {
        WaitCursor busy;
        if (create) {
            const std::optional<vb::Date> date = takeOnDate(*m_db, company(), m_date->text());
            if (!date) {
                busy.off();
                Msg::show(noCalendarMessage());
                return nullptr;
            }
            createTakeOnRows(*m_db, ledger, company(), *date);
        }
        // The list reads the date box as each row is added: a date typed here later reaches the rows added after it.
        return OpenTakeOnList(ledger, [date = QPointer<QLineEdit>(m_date)] { return date ? date->text() : QString(); });
    } catch (const TavError &e) {
        Msg::show(QString(), e.description(), MsgIcon::None);
        return nullptr;
    }
}

void TakeOnMenu::CheckAndPostTakeOnBalances()
{
    try {
        // The hourglass while it works; the normal pointer for each message.
        WaitCursor busy;
        const TakeOnCheck check = checkTakeOnBalances(*m_db, company());
        busy.off();
        for (const MsgRequest &m : check.messages) Msg::show(m);
        if (!check.balanced) return;
        busy.on();
        const auto ask = [&busy](const MsgRequest &q) {
            busy.off();
            const bool yes = Msg::show(q) == vbYes;
            busy.on();
            return yes;
        };
        // The general ledger's steps show their progress in the recalculation
        // window, set up when they begin and left open afterwards.
        QPointer<RecalculateModules> display;
        auto ledgerProgress = [&display]() -> ProgressSink & {
            if (!display) display = RecalculateModules::prepareForTakeOn();
            return *display;
        };
        const std::vector<MsgRequest> done = postTakeOn(
                *m_db, company(),
                takeOnPostingSteps(*m_db, company(), ask, ledgerProgress));
        // The accounts set-up shows the set-up mode as the take-on left it.
        if (AccSetup *acc = AccSetup::instance()) acc->showStoredRow();
        busy.off();
        for (const MsgRequest &m : done) Msg::show(m);
    } catch (const TavError &e) {
        Msg::show(QString(), e.description(), MsgIcon::None);
    }
}

void TakeOnMenu::Exit_Click() { UnloadSetupForms(); }
void TakeOnMenu::Accounts_Click()
{
    if (AccSetup *acc = AccSetup::instance()) acc->showInPlaceOf(this);
}
void TakeOnMenu::Business_Click() { showSibling(this, keys::mainmenu::CompanyDetailsForm); }
