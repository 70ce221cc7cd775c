#include "setup/forms/AccSetup.h"

#include "setup/core/CompanySetupCore.h"
#include "setup/forms/CompanyDetails.h"
#include "setup/messages.h"

#include "masters/forms/RtClick.h"
#include "setup/reports/InvoicePreview.h"

#include "picklists/core/PickSelection.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/keys.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/GetPostingPeriod.h"
#include "shell/forms/TavDIMain.h"
#include "shell/keys.h"
#include "shell/messages.h"

#include "base/tav_error.h"
#include "db/criteria.h"
#include "db/database.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "errors/program_ending.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/RecordBinder.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/locale.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

namespace {

QString company() { return programState().CurrentCompanyCode; }

// Each default account's label and pick button, by its text box, in the order
// the rows stand in the frame, top to bottom.
struct AccountRowDesign {
    QStringView textBox;
    const char *label;
    const char *pickButton;
};
constexpr AccountRowDesign kAccountRows[] = {
        {u"DefaultDrsControl", "Debtors Control &Account", "btnDrsControl"},
        {u"DefaultCrsControl", "Creditors Control Account", "btnCrsControl"},
        {u"DefaultSalesAccount", "Default Sales Account", "btnSales"},
        {u"DefaultPurchaseAccount", "Default Purchase Account", "btnPurch"},
        {u"DefaultCarriageEarned", "Default Carriage Earned", "btnCarriageEarned"},
        {u"DefaultCarriagePaid", "Default Carriage Paid", "btnCarriagePaid"},
        {u"DefaultTradeDiscRecd", "Default Trade Discount Received", "btnTradeDiscReceived"},
        {u"DefaultTradeDiscAllw", "Default Trade Discount Allowed", "btnTradeDiscAllowed"},
        {u"DefaultVatInPut", "Default VAT Input Account", "btnVATIn"},
        {u"DefaultVatOutPut", "VAT Output Account", "btnVATOut"},
        {u"DefaultBank", "Default Bank Account Code", "btnBank"},
        {u"DefaultDrsSettlement", "Default Debtors Settlement Discount", "btnDrsSettlementDisc"},
        {u"DefaultCrsSettlement", "Default Creditors Settlement Discount", "btnCrsSettlement"},
        {u"txtRetainedIncome", "Retained Income Account", "btnRetainedIncome"},
};

// The pick key and the column of a default account's text box.
const keys::ledger::DefaultAccountKey &accountKeyOfBox(QStringView textBox)
{
    for (const keys::ledger::DefaultAccountKey &k : keys::ledger::DefaultAccountKeys)
        if (k.textBox == textBox) return k;
    return keys::ledger::DefaultAccountKeys[0];
}

struct Flag {
    const char *control;
    const char *caption;
    const char *field;
    const char *tip;
};
// clang-format off
const Flag kFlags[] = {
    {"DeductTradeFromSales", "Debit Trade Discount Account", "DebitTradeDisc", "Tick this to make the system take Trade discount to a separate account rather than setting it off against sales / purchases."},
    {"AddLineForTrade", "Show Transaction For Trade Discount", "ShowTradeDisc", "Used with the option above to create a record for the Trade Discount even if it is deducted from Sales / Purchases."},
    {"Check2", "Restrict Selling Prices To Pricelists", "LimitCustPriceToList", "Only allow the operators to Invoice as per the price matrix."},
    {"Check3_0", "Disallow Selling Goods Below Cost Price", "DisallowSalesBelowCost", "Dont allow operators to Invoice goods below Cost Price."},
    {"Check3_1", "Enforce Strict Branch Control", "StrictBranchControl", "Ensure that sales of goods from branch 001 go to the general ledger of branch 001."},
    {"Check3_2", "Nett Off Debtors Aging", "NettOffDebtorsAging", "Allow the system to deduct older credit balances from newer debit balances for a customers aging."},
    {"Check9", "Purchase Orders Add User Name", "PurchaseOrdersAddUsername", "When creating purchase orders - the system will put the operators name in the notes column."},
    {"InSetupMode", "In Setup Mode", "InSetupMode", "Prevents the system from allowing processing of data."},
    {"Check1", "Print Creditors Invoices", "PrintCrsInv", "When receiving goods from suppliers - print a document."},
    {"Check14", "Use Autoincrementing Journal References", "AutoIncrJournalRef", "The system will keep track of Journal references and automatically increment the counter."},
    {"Check12", "Issues - Use Auto Incrementing Reference", "IssueUseAutoIncrement", "The system will keep track of Issue references and automatically increment the counter."},
    {"Check5", "Invoice - Allow Invoicing Non Stock Items", "InvoiceAllowNonStock", "Allow operators to invoice items that are not Stock / Inventory items."},
    {"Check8", "Invoice - Sales Reps Not Customer Specific", "InvoiceRepNotSpecific", "Allow users to specify a sales rep each time an invoice is processed and not limit it to the sales rep specified in the customers master file."},
    {"EnableSerialNumberTracking", "Enable Serial Number Tracking", "SerialNumberTracking", ""},
    {"Check4", "Job Costing - Invoice - Individual Job Items", "JobCostingInvoiceItemised", "When the operator converts a Job Card to an Invoice - each item on the Job Card is transferred to the Invoice."},
    {"Check10", "Job Costing - Invoice - User Chooses Layout", "UserChoosesInvoiceFormat", "When the operator converts a Job Card to an Invoice - the operator is prompted each time for the preferred layout"},
    {"Check11", "Job Costing - Invoice - Use Job Notes", "JobCostingInvoiceUseJobNotes", "When not using Individual Job Items (above) - use the Job Notes as the Invoice description"},
    {"Check6", "Job Costing - Add Purchase Code", "JobCostingAddPurchaseCode", "The system must add the Stock / Inventory items Purchase code as the category for Job Costing"},
    {"Check7", "Job Costing - Add Stock Category", "JobCostingAddStockCategory", "The system must add the Stock / Inventory items Product Category as the category for Job Costing"},
    {"Check13", "Job Costing - Add Brand", "JobCostingAddStockBrand", "The system must add the Stock / Inventory items Brand as the Brand for Job Costing"},
};
// clang-format on

const char *const kInvoiceStyles[] = {"A4 VAT Export", "Logo A4",       "Logo A4 VAT",      "Plain A4",
                                      "Plain A4 VAT",  "Stock Type 1",  "Stock Type 1 Logo", "Stock Type 2",
                                      "Stock Type 2 Logo", "Professional1", "Professional2"};
const char *const kStatementStyles[] = {"Plain type 1", "Remittance", "Remittance Text"};

} // namespace

AccSetup::AccSetup(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(keys::mainmenu::AccSetupForm.toString(), parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Accounts Setup"));
    setFormFont(this, 7.8, true);
    installEventFilter(this);

    auto *exit = makeButton(this, "Exit", QStringLiteral("E&xit"), 60, 60, 1332, 852);
    auto *takeOn = makeButton(this, "Procedures", QStringLiteral("&Take On"), 7320, 60, 1092, 852);
    auto *business = makeButton(this, "Business", QStringLiteral("&Business"), 8400, 60, 1092, 852);
    connect(exit, &QPushButton::clicked, this, &AccSetup::Exit_Click);
    connect(business, &QPushButton::clicked, this, &AccSetup::Business_Click);
    wireTakeOnButton(takeOn, this);

    m_rs = std::make_unique<Recordset>(
            *m_db, QStringLiteral("SELECT * FROM [Company Setup] WHERE CompanyCode = ? ORDER BY BranchCode"),
            RecordsetType::Dynaset, Binds{Variant(company())});
    m_binder = new RecordBinder(m_rs.get(), this);
    m_binder->setErrorLocation(QStringLiteral("Accounts Setup Data1"));

    // The default ledger accounts.
    auto *defaults = new QGroupBox(QStringLiteral("&Accounting Defaults"), this);
    defaults->setObjectName(QStringLiteral("Frame3D1"));
    placeTwips(defaults, 60, 960, 4812, 3792);
    int row = 0;
    QList<QWidget *> accountBoxes;
    for (const AccountRowDesign &design : kAccountRows) {
        const keys::ledger::DefaultAccountKey &k = accountKeyOfBox(design.textBox);
        const int top = 300 + row * 240;
        // Each box shows a whole ledger code (ten characters); the longest
        // label ("Default Creditors Settlement Discount") still fits on its
        // left in the desktop's font, inside the frame's designed width.
        QLineEdit *field = makeTextBox(defaults, k.textBox.toString(), 3600, top, 1155);
        field->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
        accountBoxes << field;
        field->setProperty("PickKey", k.key.toString());
        field->installEventFilter(this);
        makeLabel(defaults, "", QLatin1String(design.label), 60, top, 3270, 288, {.buddy = field});
        // The picture button just left of the box, as beside the branch code of the company details.
        auto *pick = makeSelectItemPictureButton(defaults, QLatin1String(design.pickButton), 3330, top, 252, 252,
                                                 SelectItemFocus::TabStop);
        const QString key = k.key.toString();
        connect(pick, &QToolButton::clicked, this, [this, key] { showLedgerList(key); });
        m_binder->bind(field, k.field.toString());
        // A typed code completes from the ledger of the branch shown, the ledger the field's check looks in.
        installMasterCodeTypeAhead(field, QStringLiteral("GeneralLedger"), [this] { return branchCode(); });
        ++row;
    }

    // Documents: styles, year end, counters and prefixes.
    auto *docs = new QGroupBox(QStringLiteral("Document &Selection and Sequences"), this);
    docs->setObjectName(QStringLiteral("Frame3D2"));
    placeTwips(docs, 4860, 960, 4632, 3732);
    m_invoiceStyle = new QComboBox(docs);
    m_invoiceStyle->setObjectName(QStringLiteral("InvoiceStyle"));
    for (const char *s : kInvoiceStyles) m_invoiceStyle->addItem(QLatin1String(s));
    makeEditable(m_invoiceStyle);
    placeTwips(m_invoiceStyle, 2460, 300, 2052, 300);
    makeLabel(docs, "", QStringLiteral("Invoice &Style"), 120, 300, 1400, 288, {.buddy = m_invoiceStyle});
    auto *preview = makeButton(docs, "btnPreviewInvoice", QStringLiteral("Preview"), 1560, 300, 852, 288);
    connect(preview, &QPushButton::clicked, this, &AccSetup::btnPreviewInvoice_Click);
    m_binder->bind(m_invoiceStyle, QStringLiteral("InvoiceType"));
    m_statementStyle = new QComboBox(docs);
    m_statementStyle->setObjectName(QStringLiteral("StatementStyle"));
    for (const char *s : kStatementStyles) m_statementStyle->addItem(QLatin1String(s));
    makeEditable(m_statementStyle);
    placeTwips(m_statementStyle, 2460, 620, 2052, 300);
    makeLabel(docs, "", QStringLiteral("Statement Style"), 120, 620, 1400, 288, {.buddy = m_statementStyle});
    makeButton(docs, "btnPreviewStatement", QStringLiteral("Preview"), 1560, 620, 852, 288);
    m_binder->bind(m_statementStyle, QStringLiteral("StatementType"));

    m_yearEnd = makeTextBox(docs, QStringLiteral("EndOfFinPeriod"), 2940, 900, 1452);
    m_yearEnd->setToolTip(QStringLiteral("Double click in here to select a date from the financial calendar"));
    m_yearEnd->installEventFilter(this);
    makeLabel(docs, "", QStringLiteral("Date Of End Of Financial Year"), 120, 900, 2780, 288, {.buddy = m_yearEnd});
    m_binder->bind(m_yearEnd, QStringLiteral("EndOfFinPeriod"));
    m_currentPeriod = makeTextBox(docs, QStringLiteral("CurrentPeriod"), 2940, 1140, 1452);
    makeLabel(docs, "", QStringLiteral("Current Period"), 120, 1140, 2780, 288, {.buddy = m_currentPeriod});
    struct Counter {
        const char *control, *caption, *field;
    };
    const Counter counters[] = {{"LastInvNo", "Last Invoice Number", "LastInvNo"},
                                {"Text1", "Invoice Prefix", "InvPrefix"},
                                {"Text4", "Last Credit Note Number", "LastCreditNoteNo"},
                                {"Text2", "Credit Note Prefix", "CrnPrefix"},
                                {"Text5", "Last Sales Order Number", "LastSalesOrdNo"},
                                {"Text6", "Last Purchase Order Number", "LastPurchOrdNo"},
                                {"Text3", "Quote Prefix", "QuotePrefix"},
                                {"Text7", "Last Quote number", "LastQuoteNo"},
                                {"Text8", "Last Issue number", "LastIssueNo"}};
    int top = 1380;
    for (const Counter &c : counters) {
        QLineEdit *e = makeTextBox(docs, QLatin1String(c.control), 2940, top, 1452);
        makeLabel(docs, "", QLatin1String(c.caption), 120, top, 2780, 288, {.buddy = e});
        m_binder->bind(e, QLatin1String(c.field));
        top += 240;
    }

    // The option flags, two columns.
    auto *options = new QGroupBox(QStringLiteral("System &Configuration Options"), this);
    options->setObjectName(QStringLiteral("Frame3D3"));
    placeTwips(options, 60, 4800, 9432, 2712);
    int i = 0;
    for (const Flag &f : kFlags) {
        auto *check = new QCheckBox(QLatin1String(f.caption), options);
        check->setObjectName(QLatin1String(f.control));
        check->setToolTip(QLatin1String(f.tip));
        placeTwips(check, i < 10 ? 180 : 4980, 300 + (i % 10) * 236, 4400, 240);
        m_binder->bind(check, QLatin1String(f.field));
        if (QLatin1String(f.field) == QLatin1String("InSetupMode")) m_inSetupMode = check;
        ++i;
    }
    // Setup mode holds for the whole company: a click writes every row.
    connect(m_inSetupMode, &QCheckBox::clicked, this, [this] { applyCompanyWide(QStringLiteral("InSetupMode")); });

    // The rows' arrows with the data control's caption between them, above the
    // default accounts (in front of them it would hide the first row's box),
    // as wide as the company details' so that the caption shows whole.
    QWidget *dataControl = placeDataControl(this, m_binder, QStringLiteral("Data1"), 2640, 660, 2052, 288);
    // Its arrows take no focus: a default account typed and not left is
    // checked (a company-wide one written to every row) as they are pressed.
    for (QToolButton *arrow : dataControl->findChildren<QToolButton *>()) {
        arrow->setProperty("LeavesTypedAccounts", true);
        arrow->installEventFilter(this);
    }

    connect(m_binder, &RecordBinder::repositioned, this, &AccSetup::rowChanged);
    m_binder->setValidateHook([this](RecordBinder::SaveReason) {
        checkYearEndBeforeSave();
        return true;
    });
    onLostFocus(m_yearEnd, [this] { checkYearEnd(); }, this);
    EnterAsTab::installOnForm(this);
    // A box that refuses to be left (a year end that is no date, a code that is
    // no account) keeps the clerk: Exit, Business, a pick button or a check box
    // clicked to leave it is not pressed.
    refusedBoxKeepsButtonsUnpressed(this);
    // Ledger rows are dropped on the default account boxes; the window's
    // background takes a drag only to come forward.
    takeDropsOn(this, accountBoxes << this);
    resizeTwips(this, 9588, 7600);
    setFixedSize(twipsToPixels(9588), twipsToPixels(7600));
    // Each box takes no more than its column holds.
    LimitFieldLengths(*m_binder, false);
    m_binder->moveFirst();
    showCurrentPeriod();
}

AccSetup::~AccSetup()
{
    // The binder (a child, deleted after the members) lets go of the record before it goes.
    if (m_binder) m_binder->detach();
}

AccSetup *AccSetup::instance()
{
    return qobject_cast<AccSetup *>(FormRegistry::global().find(keys::mainmenu::AccSetupForm.toString()));
}

QString AccSetup::branchCode() const { return boundBranchCode(*m_binder); }

bool AccSetup::showBranch(const QString &branch)
{
    commitTypedAccounts();
    return showBranchRow(*m_binder, branch);
}

bool AccSetup::commitTypedAccounts()
{
    // Once the program is ending the databases are closed: nothing is checked.
    if (programEnding()) return true;
    for (const keys::ledger::DefaultAccountKey &k : keys::ledger::DefaultAccountKeys)
        if (auto *field = findChild<QLineEdit *>(k.textBox.toString()); field && !commitAccountField(field))
            return false;
    return true;
}

void AccSetup::rowChanged()
{
    const bool main = branchCode() == MainBranchCode;
    m_yearEnd->setEnabled(main);
    m_currentPeriod->setEnabled(main);
    m_inSetupMode->setEnabled(main);
}

void AccSetup::showCurrentPeriod()
{
    // Today's general-ledger period, closed periods allowed. A company in setup
    // mode or a today outside the financial years gets the look-up's own warning
    // and the box shows 100.
    CompanySettings settings(m_db, company());
    calendarService().invalidate();
    m_currentPeriod->setText(QString::number(
            GetPostingPeriod(vb::Date::today(), QStringLiteral("GeneralLedger"), true, calendarService(), settings)));
}

CustPickList *AccSetup::showLedgerList(const QString &key)
{
    // The accounts offered are those a default field takes: the ledger of the company and the branch shown.
    CustPickList *list = pickListInstance(PickListKind::GeneralLedger);
    if (list) list->showFor(key, PickListScope{company(), branchCode()});
    return list;
}

QLineEdit *AccSetup::accountField(const QString &key) const
{
    for (const keys::ledger::DefaultAccountKey &k : keys::ledger::DefaultAccountKeys)
        if (k.key == key) return findChild<QLineEdit *>(k.textBox.toString());
    return nullptr;
}

void AccSetup::pickAccount(const QString &key, const QString &code)
{
    QLineEdit *field = accountField(key);
    if (!field) return;
    field->setText(code);
    commitAccountField(field);
    field->setFocus(Qt::OtherFocusReason);
    // The list goes down and the focus is handed back after this, in the same pass.
    m_picking = true;
    QTimer::singleShot(0, this, [this] { m_picking = false; });
}

bool AccSetup::commitAccountField(QLineEdit *field)
{
    QString column;
    for (const keys::ledger::DefaultAccountKey &k : keys::ledger::DefaultAccountKeys)
        if (k.textBox == field->objectName()) column = k.field.toString();
    if (column.isEmpty() || !m_rs || m_rs->eof() || m_rs->bof()) return true;
    const Variant stored = m_rs->field(column).value();
    const QString storedText = stored.isNull() ? QString() : stored.toText();
    const QString typed = field->text().trimmed();
    if (typed == storedText.trimmed()) return true;
    if (!isLedgerAccountOrBlank(*m_db, company(), branchCode(), typed)) {
        Msg::show(SetupMessages::notALedgerAccount(typed));
        // The box shows the stored value again, which is what its binding
        // saves until the clerk types another code.
        {
            QSignalBlocker block(field);
            field->setText(storedText);
        }
        field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (isCompanyWideColumn(column)) applyCompanyWide(column);
    return true;
}

void AccSetup::applyCompanyWide(const QString &field)
{
    // The row's own edits are saved first, then the edited value goes to every row.
    const Variant value = m_binder->value(field);
    if (!m_binder->save()) return;
    try {
        applyFieldToAllBranches(*m_db, company(), field, value);
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Accounts Setup"));
    }
    showStoredRow();
}

void AccSetup::showStoredRow()
{
    if (m_binder->isDirty()) return;
    const QString branch = branchCode();
    m_rs->requery();
    showBranchRow(*m_binder, branch);
}

void AccSetup::checkYearEnd()
{
    if (m_checkingYearEnd || !m_yearEnd->isEnabled() || !isVisible()) return;
    // The focus gone to another window (the date picker opened on the box) has
    // not left the box: it is tested when the clerk leaves it in this window.
    if (QWidget *now = QApplication::focusWidget(); !now || !isAncestorOf(now)) return;
    // A pick writing its field brings the window back to the front, which can
    // hand the focus through the box on the way to the field: the clerk has not
    // left the box.
    if (m_picking) return;
    m_checkingYearEnd = true;
    const YearEndCheck r = checkFinancialYearEnd(*m_db, calendarService(), company(), m_yearEnd->text());
    switch (r.outcome) {
    case YearEndOutcome::NotADate:
        Msg::show(SetupMessages::invalidYearEnd());
        m_yearEnd->setFocus(Qt::OtherFocusReason);
        break;
    case YearEndOutcome::NoCalendar:
        Msg::show(StartupMessages::financialCalendarMissing());
        Msg::show(SetupMessages::yearEndDisagrees());
        m_rs->requery();
        showBranchRow(*m_binder, MainBranchCode);
        break;
    case YearEndOutcome::Differs:
        m_yearEnd->setText(vb::Format(Variant(r.date), QStringLiteral("Short Date")));
        break;
    case YearEndOutcome::Accepted:
        m_binder->save();
        showCurrentPeriod();
        break;
    }
    m_checkingYearEnd = false;
}

void AccSetup::checkYearEndBeforeSave()
{
    // A year end written by a move (the data control's arrows, a branch picked
    // in the company details) or by closing the window has not lost the focus:
    // a date typed into it meets the same test as one left for another control.
    // What is no date is refused by the save itself.
    if (m_checkingYearEnd || !m_yearEnd->isEnabled() || programEnding() || !m_rs || m_rs->eof() || m_rs->bof())
        return;
    vb::Date typed;
    if (!Locale::parseShortDate(m_yearEnd->text().trimmed(), typed)) return;
    const Variant stored = m_rs->field(QStringLiteral("EndOfFinPeriod")).value();
    if (!stored.isNull() && stored.toDate() == typed) return;
    const QScopedValueRollback checking(m_checkingYearEnd, true);
    const YearEndCheck r = checkFinancialYearEnd(*m_db, calendarService(), company(), m_yearEnd->text());
    switch (r.outcome) {
    case YearEndOutcome::NoCalendar:
        Msg::show(StartupMessages::financialCalendarMissing());
        Msg::show(SetupMessages::yearEndDisagrees());
        break;
    case YearEndOutcome::Differs:
        m_yearEnd->setText(vb::Format(Variant(r.date), QStringLiteral("Short Date")));
        break;
    case YearEndOutcome::NotADate:
    case YearEndOutcome::Accepted:
        break;
    }
}

void AccSetup::showInPlaceOf(QWidget *other)
{
    const bool firstShow = !property("placed").toBool();
    showForm();
    if (firstShow) {
        setFormFrame(this, FormBorder::FixedDialog, FrameButtons::None);
        centreInMainWindow(this);
        moveFormTwips(this, 200, formTopTwips(this));
        setProperty("placed", true);
    }
    if (QWidget *win = formWindow(this)) {
        win->raise();
        win->activateWindow();
    }
    if (other)
        if (QWidget *win = formWindow(other)) win->hide();
}

void AccSetup::Exit_Click() { UnloadSetupForms(); }

void AccSetup::Business_Click()
{
    m_binder->save();
    auto *details = qobject_cast<CompanyDetails *>(
            FormRegistry::global().find(keys::mainmenu::CompanyDetailsForm.toString()));
    if (!details) return;
    details->showForm();
    if (QWidget *win = formWindow(details)) {
        win->raise();
        win->activateWindow();
    }
    if (QWidget *win = formWindow(this)) win->hide();
}

void AccSetup::btnPreviewInvoice_Click()
{
    m_binder->save();
    PreviewInvoiceLayout(m_db, company(), programState().CurrentUserName, m_invoiceStyle->currentText());
}

bool AccSetup::eventFilter(QObject *watched, QEvent *event)
{
    // A data-control arrow pressed while a typed code is refused does not move the window.
    if (event->type() == QEvent::MouseButtonPress && watched->property("LeavesTypedAccounts").toBool() &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !commitTypedAccounts())
        return true;
    auto *field = qobject_cast<QLineEdit *>(watched);
    const QString key = field ? field->property("PickKey").toString() : QString();
    if (!key.isEmpty()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            showLedgerList(key);
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
            // What was typed is what the list searches for: it is checked when the
            // clerk leaves the field, or replaced by the code chosen in the list.
            const QScopedValueRollback searching(m_searchingList, true);
            if (CustPickList *list = showLedgerList(key)) {
                list->codeSearchBox()->setText(field->text());
                list->codeSearchBox()->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        // Left for another control (not for a box or another window): the code is checked.
        if (event->type() == QEvent::FocusOut && !m_searchingList &&
            isControlFocusReason(static_cast<QFocusEvent *>(event)->reason()))
            commitAccountField(field);
        // Only rows of the ledger list are taken.
        // A ledger row dragged over the field brings the window forward; dropped,
        // it is the field's account and the clerk goes on in the field.
        const QString ledgerKey = keys::picklists::GeneralLedgerCaption.toString() + QStringLiteral("Code");
        const auto bringForward = [this] { bringWindowForward(this); };
        if (acceptPickDrop(
                    event,
                    [this, field, ledgerKey, bringForward](const PickDrag &drag) {
                        if (drag.key != ledgerKey) return;
                        field->setText(drag.code);
                        commitAccountField(field);
                        bringForward();
                        field->setFocus(Qt::OtherFocusReason);
                    },
                    [ledgerKey, bringForward](const PickDrag &drag) {
                        if (drag.key == ledgerKey) bringForward();
                    }))
            return true;
    }
    // A ledger row dragged over the window's background brings the window
    // forward; dropped there it does nothing.
    if (watched == this &&
        acceptPickDrop(event, {}, [this](const PickDrag &drag) {
            if (drag.key.startsWith(keys::picklists::GeneralLedgerCaption.left(9))) bringWindowForward(this);
        }))
        return true;
    if (watched == m_yearEnd && event->type() == QEvent::MouseButtonDblClick) {
        CalendarTargetControl = m_yearEnd;
        Calendar::CalendarSelfLoad();
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

void AccSetup::closeEvent(QCloseEvent *event)
{
    commitTypedAccounts();
    // Closing writes both styles as their boxes show them: a style never set
    // (Null or blank) is written as one space. A row deleted meanwhile (its
    // branch removed from the branch list) takes no write.
    const bool rowThere = !programEnding() && m_rs && !m_rs->eof() && !m_rs->bof() &&
                          !m_db->scalar(QStringLiteral("SELECT 1 FROM [Company Setup] WHERE rowid = ? AND "
                                                       "CompanyCode = ?"),
                                        {Variant(static_cast<long long>(m_rs->bookmark())), company()})
                                   .isNull();
    if (rowThere) {
        for (const QString &field : {QStringLiteral("InvoiceType"), QStringLiteral("StatementType")}) {
            const Variant style = m_binder->value(field);
            if (!IsBlank(style)) continue;
            // A style another clerk set since the row was read stays: the
            // blank box only shows the row as it was read.
            const QString storedSql = field == QLatin1String("InvoiceType")
                                              ? QStringLiteral("SELECT InvoiceType FROM [Company Setup] WHERE rowid = "
                                                               "? AND CompanyCode = ?")
                                              : QStringLiteral("SELECT StatementType FROM [Company Setup] WHERE "
                                                               "rowid = ? AND CompanyCode = ?");
            if (IsBlank(m_rs->value(field)) &&
                !IsBlank(m_db->scalar(storedSql, {Variant(static_cast<long long>(m_rs->bookmark())), company()})))
                continue;
            const QString shown = NonBlankText(style);
            if (style.isNull() || style.toText() != shown) m_binder->setValue(field, Variant(shown));
        }
    }
    if (!m_binder->close()) {
        event->ignore();
        return;
    }
    MdiChild::closeEvent(event);
    // The routine procedures window and the company details window go with it.
    QMetaObject::invokeMethod(
            qApp,
            [] {
                for (QStringView name : {keys::mainmenu::AccProceduresForm, keys::mainmenu::CompanyDetailsForm})
                    FormRegistry::global().close(name.toString());
            },
            Qt::QueuedConnection);
}

void AccSetup::mousePressEvent(QMouseEvent *event)
{
    // The right button on the window's background: the context menu with no Tag (a context that offers no item shows no menu).
    if (event->button() == Qt::RightButton) {
        RtClick::showFor(QString(), this, event->globalPosition().toPoint());
        return;
    }
    MdiChild::mousePressEvent(event);
}
