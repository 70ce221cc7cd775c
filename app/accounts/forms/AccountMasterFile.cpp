#include "accounts/forms/AccountMasterFile.h"
#include "ui/Controls.h"
#include "picklists/forms/PickDrop.h"

#include "accounts/forms/AccountPickRows.h"
#include "accounts/forms/DrsSalesStats.h"
#include "accounts/keys.h"
#include "accounts/messages.h"
#include "invoicing/forms/InvoiceMemo.h"
#include "masters/core/MasterRecordChanges.h"
#include "masters/forms/MasterFileCommands.h"
#include "masters/forms/MasterFileOpeners.h"
#include "masters/messages.h"
#include "picklists/core/PickListSources.h"
#include "picklists/core/Branches.h"
#include "picklists/core/PickSearch.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "errors/handle_error.h"
#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/Pending.h"
#include "ui/RecordBinder.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace keys::accounts;

namespace {

bool isCustomer(AccountKind kind) { return kind == AccountKind::Customer; }

PickListKind pickKind(AccountKind kind) { return isCustomer(kind) ? PickListKind::Customers : PickListKind::Suppliers; }

MasterKind masterKind(AccountKind kind) { return isCustomer(kind) ? MasterKind::Debtors : MasterKind::Creditors; }

QString location(AccountKind kind)
{
    return (isCustomer(kind) ? keys::location::DebtorsMasterUpdate : keys::location::CreditorsMasterUpdate).toString();
}

QLineEdit *box(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QComboBox *list(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    makeEditable(c);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLabel *valueLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(twipsToPixels(1200));
    return l;
}

// One labelled row of a frame's grid.
void addRow(QGridLayout *g, int row, const QString &caption, QWidget *w, int span = 1)
{
    auto *l = new QLabel(caption, g->parentWidget());
    l->setBuddy(w); // a refusal names the box by its caption
    g->addWidget(l, row, 0);
    g->addWidget(w, row, 1, 1, span);
}

// Writes 3260's retry question for a lock met while writing one field.
enum class WriteResult { Written, Gone, Refused };

} // namespace

MasterFileHooks &masterFileHooks()
{
    static MasterFileHooks hooks;
    return hooks;
}

// ------------------------------------------------------------------ opening

QString AccountMasterFile::instanceName(AccountKind kind)
{
    return (isCustomer(kind) ? DebtorsMasterFile : CreditorsMasterFile).toString();
}

AccountMasterFile *AccountMasterFile::openInstance(AccountKind kind)
{
    return FormRegistry::global().find<AccountMasterFile>(instanceName(kind));
}

AccountMasterFile *AccountMasterFile::openForm(AccountKind kind)
{
    std::shared_ptr<Database> db = PrimaryDBPtr();
    AccountMasterFile *form = openInstance(kind);
    if (!form) {
        // Made whole before it is registered: a step that fails (the opener's
        // "Data Access Contention" retry runs it again) leaves no half-made window.
        auto made = std::make_unique<AccountMasterFile>(kind, db);
        // The rows of the pick list when it holds them, else the same rows read afresh.
        made->setRows(masterFileRows(*db, pickKind(kind), false));
        FillCurrencyCombo(made->ExchangeCombo);
        LimitFieldLengths(*made->m_binder, false);
        form = made.release();
        FormRegistry::global().adopt(instanceName(kind), form);
    }
    form->showForm();
    setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
    centreInMainWindow(form);
    return form;
}

AccountMasterFile *AccountMasterFile::openMasterFile(AccountKind kind)
{
    if (!OpenMasterFile(masterKind(kind))) return nullptr;
    // Picks in the list beside it now position the master file.
    AccountMasterFile *form = openInstance(kind);
    if (CustPickList *list = pickListInstance(pickKind(kind))) {
        list->showFor(keys::customers::MasterFile.toString());
        keepMasterFileActive(form, list);
    }
    return form;
}

void openCustomerMasterFile(TaMainMenu &) { AccountMasterFile::openMasterFile(AccountKind::Customer); }
void openSupplierMasterFile(TaMainMenu &) { AccountMasterFile::openMasterFile(AccountKind::Supplier); }

// ------------------------------------------------------------------ building

AccountMasterFile::AccountMasterFile(AccountKind kind, std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(instanceName(kind), parent), m_kind(kind), m_db(std::move(db))
{
    setCaption((isCustomer(kind) ? DebtorsMasterCaption : CreditorsMasterCaption).toString());
    setFormFont(this, 7.8, true);
    m_binder = new RecordBinder(nullptr, this);
    m_binder->setObjectName(QStringLiteral("Data1"));
    m_binder->setLockTable(accountTables(kind).master);
    m_binder->setErrorLocation(location(kind));
    buildControls();
    bindBoxes();
    fillLists();
    connect(m_binder, &RecordBinder::repositioned, this, &AccountMasterFile::Data1_Reposition);
    // A row another clerk deleted while this one edited it: after the message
    // (the binder's), the rows are read again once the move or close is done.
    connect(m_binder, &RecordBinder::rowDeleted, this, &AccountMasterFile::accountDeleted, Qt::QueuedConnection);
    EnterAsTab::installOnForm(this);
    registerAccountPickRows();
}

AccountMasterFile::~AccountMasterFile()
{
    // The code box loses the focus while the window's children go: no look-up then.
    QObject::disconnect(FocusEvents::of(CodeSelect), nullptr, this, nullptr);
    // The rows go before the binder: it lets go of them without showing or reading a row.
    m_binder->detach();
}

void AccountMasterFile::buildControls()
{
    const bool customer = isCustomer(m_kind);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->setSpacing(4);

    // Tool strip.
    auto *tools = new QHBoxLayout;
    auto tool = [&](QToolButton *&b, const char *name, const char *tip, const char *text) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setText(QString::fromLatin1(text));
        b->setAutoRaise(true);
        tools->addWidget(b);
    };
    tool(btnNew, "btnNew", "New Item", "New");
    tool(btnDelete, "btnDelete", "Delete Item", "Delete");
    tool(btnSelect, "btnSelect", "Select Item", "Select");
    tool(btnChangeName, "btnChangeName", "Change Name", "Rename");
    tools->addStretch(1);
    outer->addLayout(tools);

    // Exit, code and name.
    auto *head = new QHBoxLayout;
    ExitButton = new QPushButton(QStringLiteral("E&xit"), this);
    ExitButton->setObjectName(QStringLiteral("Exit"));
    ExitButton->setMinimumSize(twipsToPixels(972), twipsToPixels(600));
    head->addWidget(ExitButton);
    auto *codeLabel = new QLabel(QStringLiteral("&Code"), this);
    CodeSelect = box(this, QStringLiteral("CodeSelect"));
    CodeSelect->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    CodeSelect->setMaximumWidth(twipsToPixels(1500));
    codeLabel->setBuddy(CodeSelect);
    auto *nameLabel = new QLabel(QStringLiteral("Name"), this);
    NameSelect = box(this, QStringLiteral("NameSelect"));
    // The name is changed through Rename only: the box takes no typing, so no
    // typed name is ever lost unsaved.
    NameSelect->setReadOnly(true);
    head->addWidget(codeLabel);
    head->addWidget(CodeSelect);
    head->addWidget(nameLabel);
    head->addWidget(NameSelect, 1);
    outer->addLayout(head);

    auto frame = [&](const char *name, const char *title) {
        auto *g = new QGroupBox(QString::fromLatin1(title), this);
        g->setObjectName(QString::fromLatin1(name));
        m_frames << g;
        return g;
    };
    auto *columns = new QGridLayout;
    columns->setHorizontalSpacing(8);

    // Contact information.
    QGroupBox *contact = frame("FrameContact", "C&ontact Information");
    auto *cg = new QGridLayout(contact);
    int r = 0;
    addRow(cg, r++, QStringLiteral("Contact 1"), box(contact, QStringLiteral("ContactPerson1")));
    addRow(cg, r++, QStringLiteral("Contact 2"), box(contact, QStringLiteral("ContactPerson2")));
    addRow(cg, r++, QStringLiteral("Telephone"), box(contact, QStringLiteral("Telephone")));
    if (customer) {
        addRow(cg, r++, QStringLiteral("Mobile"), box(contact, QStringLiteral("CellNo")));
        addRow(cg, r++, QStringLiteral("Facsimile"), box(contact, QStringLiteral("Facsimile")));
        addRow(cg, r++, QStringLiteral("Credit Terms"), box(contact, QStringLiteral("CreditTerms")));
        addRow(cg, r++, QStringLiteral("Credit Limit"), box(contact, QStringLiteral("CreditLimit")));
        auto *terms = box(contact, QStringLiteral("Terms"));
        terms->setMaximumWidth(twipsToPixels(800));
        chkSuspended = new QCheckBox(QStringLiteral("Account Blocked"), contact);
        chkSuspended->setObjectName(QStringLiteral("chkSuspended"));
        chkSuspended->setLayoutDirection(Qt::RightToLeft);
        auto *line = new QHBoxLayout;
        line->addWidget(terms);
        line->addStretch(1);
        line->addWidget(chkSuspended);
        cg->addWidget(new QLabel(QStringLiteral("Credit Period (Days)"), contact), r, 0);
        cg->addLayout(line, r++, 1);
        chkMonthlyBilling = new QCheckBox(QStringLiteral("Monthly Contract Billing"), contact);
        chkMonthlyBilling->setObjectName(QStringLiteral("chkMonthlyBilling"));
        chkMonthlyBilling->setToolTip(QStringLiteral("Tick this to enable this account to be billed monthly."));
        cg->addWidget(chkMonthlyBilling, r++, 1);
        auto *notes = new QHBoxLayout;
        auto *internal = new QPushButton(QStringLiteral("Internal Notes"), contact);
        internal->setObjectName(QStringLiteral("InternalNotesB"));
        auto *statement = new QPushButton(QStringLiteral("Statement Notes"), contact);
        statement->setObjectName(QStringLiteral("StatementNotesB"));
        notes->addWidget(internal);
        notes->addWidget(statement);
        cg->addLayout(notes, r++, 0, 1, 2);
        connect(internal, &QPushButton::clicked, this, &AccountMasterFile::InternalNotesB_Click);
        connect(statement, &QPushButton::clicked, this, &AccountMasterFile::StatementNotesB_Click);
    } else {
        addRow(cg, r++, QStringLiteral("Facsimile"), box(contact, QStringLiteral("Facsimile")));
        addRow(cg, r++, QStringLiteral("Mobile"), box(contact, QStringLiteral("Cell")));
        addRow(cg, r++, QStringLiteral("E-Mail"), box(contact, QStringLiteral("EMail")));
        auto *buttons = new QHBoxLayout;
        auto *units = new QPushButton(QStringLiteral("Units / &Serial Numbers"), contact);
        units->setObjectName(QStringLiteral("SerialNoB"));
        auto *quotes = new QPushButton(QStringLiteral("&Quotations"), contact);
        quotes->setObjectName(QStringLiteral("btnRequestQuote"));
        buttons->addWidget(units);
        buttons->addWidget(quotes);
        cg->addLayout(buttons, r++, 0, 1, 2);
        connect(units, &QPushButton::clicked, this, &AccountMasterFile::SerialNoB_Click);
        connect(quotes, &QPushButton::clicked, this, &AccountMasterFile::btnRequestQuote_Click);
        markPending(units, bool(masterFileHooks().showUnits),
                    pendingNote(QStringLiteral("the units list"), QStringLiteral("picklists")));
        markPending(quotes, bool(masterFileHooks().showSupplierQuoteRequests),
                    pendingNote(QStringLiteral("the supplier quote requests (JobCardSelect)"), QStringLiteral("jobs")));
    }
    columns->addWidget(contact, 0, 0);

    // Sales / purchase information.
    QGroupBox *sales = frame("FrameSales", customer ? "Sa&les Information" : "P&urchase Information");
    auto *sg = new QGridLayout(sales);
    r = 0;
    Rep = list(sales, QStringLiteral("Rep"));
    Category = list(sales, QStringLiteral("Category"));
    Area = list(sales, QStringLiteral("Area"));
    addRow(sg, r++, customer ? QStringLiteral("Rep") : QStringLiteral("Buyer"), Rep);
    addRow(sg, r++, QStringLiteral("Category"), Category);
    addRow(sg, r++, QStringLiteral("Area"), Area);
    if (customer) {
        PriceList = list(sales, QStringLiteral("PriceList"));
        for (QStringView p : PriceLists) PriceList->addItem(p.toString());
        addRow(sg, r++, QStringLiteral("Price List"), PriceList);
        auto *vat = new QHBoxLayout;
        auto *rate = box(sales, QStringLiteral("VatRate"));
        rate->setMaximumWidth(twipsToPixels(800));
        vat->addWidget(rate);
        vat->addWidget(new QLabel(QStringLiteral("#"), sales));
        vat->addWidget(box(sales, QStringLiteral("VATReg")), 1);
        auto *rateLabel = new QLabel(QStringLiteral("VAT Rate"), sales);
        rateLabel->setBuddy(rate);
        sg->addWidget(rateLabel, r, 0);
        sg->addLayout(vat, r++, 1);
    } else {
        addRow(sg, r++, QStringLiteral("VAT Rate"), box(sales, QStringLiteral("VATRate")));
    }
    auto *branch = new QHBoxLayout;
    BranchCode = box(sales, QStringLiteral("BranchCode"));
    BranchCode->setReadOnly(true);
    BranchCode->setEnabled(false);
    BranchCode->setMaximumWidth(twipsToPixels(700));
    BranchCode->setToolTip(QStringLiteral("This field is set when creating the account."));
    Branchname = box(sales, QStringLiteral("Branchname"));
    Branchname->setReadOnly(true);
    Branchname->setEnabled(false);
    Branchname->setToolTip(BranchCode->toolTip());
    branch->addWidget(BranchCode);
    branch->addWidget(Branchname, 1);
    sg->addWidget(new QLabel(QStringLiteral("Branch"), sales), r, 0);
    sg->addLayout(branch, r++, 1);
    ExchangeCombo = list(sales, QStringLiteral("ExchangeCombo"));
    if (customer) {
        addRow(sg, r++, QStringLiteral("Currency"), ExchangeCombo);
        addRow(sg, r++, QStringLiteral("e-mail"), box(sales, QStringLiteral("email")));
        auto *group = new QHBoxLayout;
        group->addWidget(box(sales, QStringLiteral("GroupOfCompanies")), 1);
        chkInvoiceGroup = new QCheckBox(QStringLiteral("Invoice Group"), sales);
        chkInvoiceGroup->setObjectName(QStringLiteral("chkInvoiceGroup"));
        group->addWidget(chkInvoiceGroup);
        sg->addWidget(new QLabel(QStringLiteral("Group"), sales), r, 0);
        sg->addLayout(group, r++, 1);
        auto *buttons = new QHBoxLayout;
        auto *units = new QPushButton(QStringLiteral("Units / Serial Numbers"), sales);
        units->setObjectName(QStringLiteral("SerialNoB"));
        auto *quotes = new QPushButton(QStringLiteral("Quotes"), sales);
        quotes->setObjectName(QStringLiteral("btnQuotes"));
        auto *calls = new QPushButton(QStringLiteral("Job / Call History"), sales);
        calls->setObjectName(QStringLiteral("JobCallB"));
        buttons->addWidget(units);
        buttons->addWidget(quotes);
        buttons->addWidget(calls);
        sg->addLayout(buttons, r++, 0, 1, 2);
        connect(units, &QPushButton::clicked, this, &AccountMasterFile::SerialNoB_Click);
        connect(quotes, &QPushButton::clicked, this, &AccountMasterFile::btnQuotes_Click);
        connect(calls, &QPushButton::clicked, this, &AccountMasterFile::JobCallB_Click);
        markPending(units, bool(masterFileHooks().showUnits),
                    pendingNote(QStringLiteral("the units list"), QStringLiteral("picklists")));
        markPending(quotes, bool(masterFileHooks().showCustomerQuotes),
                    pendingNote(QStringLiteral("the customer's quotes list"), QStringLiteral("picklists")));
        markPending(calls, bool(masterFileHooks().showContactLog),
                    pendingNote(QStringLiteral("the job and call history (Contact)"), QStringLiteral("diary")));
    } else {
        auto *currency = new QHBoxLayout;
        currency->addWidget(ExchangeCombo, 1);
        auto *rate = box(sales, QStringLiteral("ExchangeRate"));
        rate->setMaximumWidth(twipsToPixels(1000));
        currency->addWidget(rate);
        sg->addWidget(new QLabel(QStringLiteral("Currency"), sales), r, 0);
        sg->addLayout(currency, r++, 1);
        addRow(sg, r++, QStringLiteral("Credit Terms"), box(sales, QStringLiteral("CreditTerms")));
        addRow(sg, r++, QStringLiteral("Credit Limit"), box(sales, QStringLiteral("CreditLimit")));
        auto *terms = box(sales, QStringLiteral("Terms"));
        terms->setMaximumWidth(twipsToPixels(800));
        addRow(sg, r++, QStringLiteral("Credit Period (Days)"), terms);
    }
    columns->addWidget(sales, 0, 1);

    int row = 1;
    if (!customer) {
        QGroupBox *bank = frame("FrameBank", "&Banking Details");
        auto *bg = new QHBoxLayout(bank);
        for (const auto &[caption, name] :
             {std::pair{"Bank Name", "BankName"}, std::pair{"Bank Account Number", "BankAccountCode"},
              std::pair{"Branch Code", "BankBranchCode"}, std::pair{"Account Type", "BankAccountType"}}) {
            bg->addWidget(new QLabel(QString::fromLatin1(caption), bank));
            bg->addWidget(box(bank, QString::fromLatin1(name)), 1);
        }
        columns->addWidget(bank, row++, 0, 1, 2);
    }

    // Addresses.
    QGroupBox *postal = frame("FramePostal", "Postal &Address");
    auto *pg = new QVBoxLayout(postal);
    for (int i = 1; i <= 4; ++i) pg->addWidget(box(postal, QStringLiteral("PostAdd%1").arg(i)));
    auto *code = new QHBoxLayout;
    if (!customer) code->addWidget(new QLabel(QStringLiteral("Postal Code"), postal));
    auto *postCode = box(postal, QStringLiteral("PostCode"));
    postCode->setMaximumWidth(twipsToPixels(1200));
    code->addWidget(postCode);
    code->addStretch(1);
    pg->addLayout(code);
    columns->addWidget(postal, row, 0);
    QGroupBox *delivery = frame("FrameDelivery", customer ? "Deliver&y Address" : "Ph&ysical Address");
    auto *dg = new QVBoxLayout(delivery);
    for (int i = 1; i <= 4; ++i) dg->addWidget(box(delivery, QStringLiteral("DelAdd%1").arg(i)));
    auto *alt = new QPushButton(QStringLiteral("&Alternative Addresses"), delivery);
    alt->setObjectName(QStringLiteral("AltDelivery"));
    dg->addWidget(alt);
    connect(alt, &QPushButton::clicked, this, &AccountMasterFile::AltDelivery_Click);
    markPending(alt, bool(masterFileHooks().showAlternativeAddresses),
                pendingNote(QStringLiteral("the alternative addresses list"), QStringLiteral("picklists")));
    columns->addWidget(delivery, row++, 1);
    outer->addLayout(columns);

    // Ageing.
    QGroupBox *aging = frame("FrameAging", customer ? "Aging" : "A&ging");
    auto *ag = new QGridLayout(aging);
    const char *heads[] = {"Total", "Current", "30 Days", "60 Days", "90 Days", "120 Days"};
    QLabel **values[] = {&BalTotal, &BalCurr, &Bal30, &Bal60, &Bal90, &Bal120};
    const char *names[] = {"BalTotal", "BalCurr", "Bal30", "Bal60", "Bal90", "Bal120"};
    for (int i = 0; i < 6; ++i) {
        auto *h = new QLabel(QString::fromLatin1(heads[i]), aging);
        h->setAlignment(customer ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
        ag->addWidget(h, 0, i);
        *values[i] = valueLabel(aging, QString::fromLatin1(names[i]));
        ag->addWidget(*values[i], 1, i);
    }
    outer->addWidget(aging);

    // The data control's buttons and the statistics button.
    auto *bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    addDataControlButtons(bottom, m_binder);
    bottom->addStretch(1);
    DrsSalesInfo = new QPushButton(customer ? QStringLiteral("&Sales and Budget Information")
                                            : QStringLiteral("&Purchase and Budget Information"),
                                   this);
    DrsSalesInfo->setObjectName(QStringLiteral("DrsSalesInfo"));
    bottom->addWidget(DrsSalesInfo);

    connect(ExitButton, &QPushButton::clicked, this, &AccountMasterFile::Exit_Click);
    connect(btnNew, &QToolButton::clicked, this, &AccountMasterFile::btnNew_Click);
    connect(btnDelete, &QToolButton::clicked, this, &AccountMasterFile::btnDelete_Click);
    connect(btnSelect, &QToolButton::clicked, this, &AccountMasterFile::btnSelect_Click);
    connect(btnChangeName, &QToolButton::clicked, this, &AccountMasterFile::btnChangeName_Click);
    connect(DrsSalesInfo, &QPushButton::clicked, this, &AccountMasterFile::DrsSalesInfo_Click);
    connect(Rep, &QComboBox::activated, this, &AccountMasterFile::Rep_Click);
    connect(Category, &QComboBox::activated, this, &AccountMasterFile::Category_Click);
    connect(Area, &QComboBox::activated, this, &AccountMasterFile::Area_Click);
    if (PriceList) connect(PriceList, &QComboBox::activated, this, &AccountMasterFile::PriceList_Click);
    if (chkSuspended) {
        connect(chkSuspended, &QCheckBox::clicked, this, &AccountMasterFile::chkSuspended_Click);
        connect(chkMonthlyBilling, &QCheckBox::clicked, this, &AccountMasterFile::chkMonthlyBilling_Click);
        connect(chkInvoiceGroup, &QCheckBox::clicked, this, &AccountMasterFile::chkInvoiceGroup_Click);
    }
    btnNew->setEnabled(bool(newRecordOfferHook()));

    // Keys, double clicks, drops and the code box's loss of focus.
    for (QWidget *w : {static_cast<QWidget *>(CodeSelect), static_cast<QWidget *>(NameSelect)})
        w->installEventFilter(this);
    QList<QWidget *> dropTargets{this, CodeSelect, NameSelect};
    for (QGroupBox *g : m_frames) {
        g->installEventFilter(this);
        dropTargets << g;
    }
    takeDropsOn(this, dropTargets);
    onLostFocus(
            CodeSelect, [this] { CodeSelect_LostFocus(); }, this);
    installMasterCodeTypeAhead(CodeSelect, accountTables(m_kind).master, [this] { return BranchCode->text(); });
}

void AccountMasterFile::bindBoxes()
{
    QStringList fields{QStringLiteral("ContactPerson1"), QStringLiteral("ContactPerson2"),
                       QStringLiteral("Telephone"),      QStringLiteral("Facsimile"),
                       QStringLiteral("CreditTerms"),    QStringLiteral("CreditLimit"),
                       QStringLiteral("Terms"),          QStringLiteral("PostCode")};
    for (int i = 1; i <= 4; ++i) fields << QStringLiteral("PostAdd%1").arg(i) << QStringLiteral("DelAdd%1").arg(i);
    if (isCustomer(m_kind)) {
        fields << QStringLiteral("VatRate") << QStringLiteral("VATReg") << QStringLiteral("email")
               << QStringLiteral("GroupOfCompanies");
        m_binder->bind(findChild<QLineEdit *>(QStringLiteral("CellNo")), QStringLiteral("Cell"));
        m_binder->bind(ExchangeCombo, QStringLiteral("ExchangeRate"));
    } else {
        fields << QStringLiteral("Cell") << QStringLiteral("EMail") << QStringLiteral("VATRate")
               << QStringLiteral("ExchangeRate") << QStringLiteral("BankName") << QStringLiteral("BankAccountCode")
               << QStringLiteral("BankBranchCode") << QStringLiteral("BankAccountType");
        m_binder->bind(ExchangeCombo, QStringLiteral("Currency"));
    }
    for (const QString &f : fields)
        if (auto *w = findChild<QLineEdit *>(f)) m_binder->bind(w, f);
}

void AccountMasterFile::fillLists()
{
    if (isCustomer(m_kind)) {
        InitDrsRep(Rep);
        InitDrsArea(Area);
        InitDrsCategory(Category);
        return;
    }
    // The supplier form lists the table's values only (no "*").
    auto fill = [this](QComboBox *combo, LookupCombo which) {
        QStringList entries = lookupComboEntries(*m_db, which);
        if (!entries.isEmpty()) entries.removeFirst();
        combo->addItems(entries);
    };
    fill(Rep, LookupCombo::SalesAgents);
    fill(Category, LookupCombo::Categories);
    fill(Area, LookupCombo::Areas);
}

// ------------------------------------------------------------------ rows

bool AccountMasterFile::hasRows() const { return m_rows && m_rows->isOpen() && m_rows->totalCount() > 0; }

void AccountMasterFile::setRows(std::unique_ptr<Recordset> rows)
{
    m_binder->setRecordset(nullptr);
    m_rows = std::move(rows);
    m_binder->setRecordset(m_rows.get());
    if (hasRows()) m_binder->moveFirst();
}

void AccountMasterFile::reloadRows(std::int64_t keepId)
{
    setRows(masterFileRows(*m_db, pickKind(m_kind), true));
    if (keepId && hasRows()) {
        std::unique_ptr<Recordset> probe = m_rows->clone();
        if (probe->findFirst(eq("ID", Variant(static_cast<long long>(keepId))))) m_binder->moveTo(probe->bookmark());
    }
}

bool AccountMasterFile::positionOn(const QString &code, const QString &branch, bool offerToCreate)
{
    return positionMasterForm(
            {[this] { return hasRows(); },
             [this]() -> std::unique_ptr<Recordset> {
                 if (hasRows()) return m_rows->clone();
                 return std::make_unique<Recordset>(*m_db, codeOrderStatement(pickKind(m_kind)));
             },
             [this](const Recordset &probe) { return m_binder->moveTo(probe.bookmark()); },
             [this] { return m_binder->save(); },
             [this](bool keepShown) {
                 reloadRows(keepShown && !m_rows->eof() && !m_rows->bof() ? m_account.id : 0);
             }},
            code, branch, offerToCreate);
}

void AccountMasterFile::showStandingAccount()
{
    if (!hasRows() || m_account.code.isEmpty()) return;
    CodeSelect->setText(NonBlankText(Variant(m_account.code)));
    NameSelect->setText(NonBlankText(Variant(m_name)));
}

void AccountMasterFile::Data1_Reposition()
{
    if (!hasRows() || m_rows->eof() || m_rows->bof()) return;
    // The unbound controls from the row as it is stored now.
    const std::int64_t id = m_rows->value("ID").toLongLong();
    const bool customer = isCustomer(m_kind);
    Statement st(
            *m_db,
            QStringLiteral("SELECT CompanyCode, BranchCode, Code, LedgName, Rep, CustomerType, Area, BalCurr, "
                           "Bal30Days, Bal60Days, Bal90Days, Bal120Days%1 FROM %2 WHERE ID = ?")
                    .arg(customer ? QStringLiteral(", PriceList, Suspended, InvoiceGroup, MonthlyContract") : QString(),
                         sqlName(accountTables(m_kind).master)));
    st.bindAll({Variant(static_cast<long long>(id))});
    if (!st.step()) return; // deleted by another clerk: the form keeps what it shows
    m_filling = true;
    m_account = AccountKey{st.readText(0), st.readText(1), st.readText(2), id};
    m_name = st.value(3).toText();
    CodeSelect->setText(NonBlankText(st.value(2)));
    NameSelect->setText(NonBlankText(st.value(3)));
    BranchCode->setText(NonBlankText(st.value(1)));
    m_stored.clear();
    m_stored.insert(int(AccountField::Rep), st.value(4));
    m_stored.insert(int(AccountField::Category), st.value(5));
    m_stored.insert(int(AccountField::Area), st.value(6));
    Rep->setEditText(NonBlankText(st.value(4)));
    Category->setEditText(NonBlankText(st.value(5)));
    Area->setEditText(NonBlankText(st.value(6)));
    Currency total;
    QLabel *labels[] = {BalCurr, Bal30, Bal60, Bal90, Bal120};
    for (int i = 0; i < 5; ++i) {
        const Variant v = st.value(7 + i);
        const Currency c = v.isNull() ? Currency() : v.toCurrency();
        total += c;
        labels[i]->setText(vb::Format(Variant(c), QStringLiteral("0.00")));
    }
    BalTotal->setText(vb::Format(Variant(total), QStringLiteral("0.00")));
    if (customer) {
        m_stored.insert(int(AccountField::PriceList), st.value(12));
        m_stored.insert(int(AccountField::Suspended), st.value(13));
        m_stored.insert(int(AccountField::InvoiceGroup), st.value(14));
        m_stored.insert(int(AccountField::MonthlyContract), st.value(15));
        PriceList->setEditText(NonBlankText(st.value(12)));
        chkSuspended->setChecked(st.value(13).toBool());
        chkInvoiceGroup->setChecked(st.value(14).toBool());
        chkMonthlyBilling->setChecked(st.value(15).toBool());
    }
    QString branch = BranchCode->text();
    Branchname->setText(GetBranchName(branch));
    m_filling = false;
    emit accountChanged();
}

void AccountMasterFile::accountDeleted()
{
    // The rows without the deleted one; the account now shown when it is still
    // there, else the first.
    const bool shown = hasRows() && !m_rows->eof() && !m_rows->bof();
    std::int64_t keep = 0;
    if (shown && m_account.id != 0) {
        try {
            keep = m_rows->value("ID").toLongLong();
        } catch (const TavError &) {
            keep = 0; // the row under the cursor is the deleted one
        }
    }
    reloadRows(keep);
}

// ------------------------------------------------------------------ moving

void AccountMasterFile::CodeSelect_LostFocus() { seekTypedCode(); }

BoxedRecord AccountMasterFile::seekTypedCode()
{
    // The account of exactly that code in the company (the branch shown first),
    // read afresh when another clerk added it after the rows were read; with
    // none, the box shows the code of the account shown again, so the form never
    // shows one account's code over another's fields.
    const std::optional<MasterCodeHit> hit = exactMasterCode(*m_db, masterKind(m_kind),
                                                             programState().CurrentCompanyCode, BranchCode->text(),
                                                             CodeSelect->text());
    const BoxedRecord boxed = !hit                                 ? BoxedRecord::None
                              : positionOn(hit->code, hit->branch) ? BoxedRecord::Shown
                                                                   : BoxedRecord::Held;
    if (boxed != BoxedRecord::Shown && hasRows() && !m_account.code.isEmpty())
        CodeSelect->setText(NonBlankText(Variant(m_account.code)));
    update();
    return boxed;
}

BoxedRecord AccountMasterFile::boxedAccount()
{
    return boxedRecord(CodeSelect->text(), BranchCode->text(),
                       m_account.id != 0 ? std::optional(MasterCodeHit{m_account.code, m_account.branch})
                                         : std::nullopt,
                       [this] { return seekTypedCode(); });
}

void AccountMasterFile::showPickList(const QString &search, bool byName, bool front)
{
    CustPickList *list = pickListInstance(pickKind(m_kind));
    if (!list) return;
    list->showFor(keys::customers::MasterFile.toString());
    if (search.isNull()) return;
    QLineEdit *box = byName ? list->nameSearchBox() : list->codeSearchBox();
    box->setText(search);
    box->setFocus(Qt::OtherFocusReason);
    if (byName)
        list->NameSearch_KeyUp();
    else
        list->CodeSearch_KeyUp();
    if (!front) activateWindow();
}

void AccountMasterFile::CodeSelect_DblClick() { showPickList(QString(), false, true); }
void AccountMasterFile::NameSelect_DblClick() { showPickList(QString(), true, false); }
void AccountMasterFile::btnSelect_Click() { CodeSelect_DblClick(); }

void AccountMasterFile::dropRow(const PickDrag &drag)
{
    const QString expected = (isCustomer(m_kind) ? CustomersDragKey : SuppliersDragKey).toString();
    if (drag.key != expected) {
        Msg::show(AccountMessages::dropIncompatible(isCustomer(m_kind)));
        return;
    }
    CodeSelect->setText(drag.code);
    if (hasRows()) positionOn(drag.code, drag.branch);
    update();
}

bool AccountMasterFile::acceptsDrags(QObject *watched) const
{
    return watched == this || watched == CodeSelect || watched == NameSelect ||
           m_frames.contains(qobject_cast<QGroupBox *>(watched));
}

bool AccountMasterFile::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // A row of the form's own list dragged over it brings the form forward.
    if (acceptsDrags(watched) &&
        acceptPickDrop(
                event, [this](const PickDrag &drag) { dropRow(drag); },
                [this](const PickDrag &drag) {
                    const QString prefix = (isCustomer(m_kind) ? CustomersDragPrefix : SuppliersDragPrefix).toString();
                    if (dragKeyPrefix(drag.key) != prefix) return;
                    bringWindowForward(this);
                }))
        return true;
    if (watched == CodeSelect || watched == NameSelect) {
        if (t == QEvent::MouseButtonDblClick) {
            watched == CodeSelect ? CodeSelect_DblClick() : NameSelect_DblClick();
            return true;
        }
        if (t == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
            if (watched == CodeSelect)
                showPickList(CodeSelect->text(), false, true);
            else
                showPickList(NameSelect->text(), true, false);
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

void AccountMasterFile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && isCustomer(m_kind)) {
        Msg::showHelp(DebtorsMasterHelp);
        return;
    }
    MdiChild::keyPressEvent(event);
}

void AccountMasterFile::mousePressEvent(QMouseEvent *event)
{
    // The right button on the form's background (not on a frame or a box).
    if (event->button() == Qt::RightButton && !childAt(event->position().toPoint()) &&
        masterFileHooks().showContextMenu) {
        masterFileHooks().showContextMenu(
                *this, event->globalPosition().toPoint(),
                (isCustomer(m_kind) ? CustomersMasterContext : SuppliersMasterContext).toString());
        return;
    }
    MdiChild::mousePressEvent(event);
}

// ------------------------------------------------------------------ commands

void AccountMasterFile::btnNew_Click()
{
    offerNewMasterRecord(m_kind == AccountKind::Customer ? MasterRecordKind::Customer : MasterRecordKind::Supplier);
}

void AccountMasterFile::btnDelete_Click() { deleteShown(AccountMessages::confirmDeletion()); }

void AccountMasterFile::deleteFromMenu()
{
    if (Msg::show(MastersMessages::confirmDeletion()) != vbYes) return;
    deleteShown(std::nullopt);
}

void AccountMasterFile::deleteShown(const std::optional<MsgRequest> &question)
{
    // The account deleted is the one the Code box names: a typed code that
    // names none deletes nothing, never the account shown before it.
    if (!deleteNamesShown(!hasRows() || m_rows->eof() ? BoxedRecord::None : boxedAccount())) return;
    if (deleteShownRecord(*m_db, {masterKind(m_kind), m_account.company, m_account.id, location(m_kind)}, question))
        reloadRows();
}

void AccountMasterFile::btnChangeName_Click()
{
    // The account renamed is the one the Code box names; a typed code that
    // names none renames nothing.
    if (!hasRows() || boxedAccount() != BoxedRecord::Shown) return;
    const std::int64_t id = m_account.id;
    if (renameShownRecord(*m_db, {masterKind(m_kind), m_account.company, id, location(m_kind)}, NameSelect->text(),
                          *m_binder) != RenameOutcome::Renamed)
        return;
    reloadRows(id);
    CodeSelect->setFocus(Qt::OtherFocusReason);
}

QString AccountMasterFile::listText(AccountField field) const
{
    switch (field) {
    case AccountField::Rep:
        return Rep->currentText();
    case AccountField::Category:
        return Category->currentText();
    case AccountField::Area:
        return Area->currentText();
    case AccountField::PriceList:
        return PriceList ? PriceList->currentText() : QString();
    default:
        return QString();
    }
}

void AccountMasterFile::showStoredField(AccountField field)
{
    const Variant stored = m_stored.value(int(field));
    m_filling = true;
    switch (field) {
    case AccountField::Rep:
        Rep->setEditText(NonBlankText(stored));
        break;
    case AccountField::Category:
        Category->setEditText(NonBlankText(stored));
        break;
    case AccountField::Area:
        Area->setEditText(NonBlankText(stored));
        break;
    case AccountField::PriceList:
        PriceList->setEditText(NonBlankText(stored));
        break;
    case AccountField::Suspended:
        chkSuspended->setChecked(stored.toBool());
        break;
    case AccountField::MonthlyContract:
        chkMonthlyBilling->setChecked(stored.toBool());
        break;
    case AccountField::InvoiceGroup:
        chkInvoiceGroup->setChecked(stored.toBool());
        break;
    }
    m_filling = false;
}

void AccountMasterFile::writeField(AccountField field, const Variant &value, const std::function<void()> &showStored)
{
    if (m_filling || !hasRows() || m_account.id == 0) return;
    const Variant stored = storedAccountValue(field, m_stored.value(int(field)));
    const Variant wanted = storedAccountValue(field, value);
    if (stored.toText() == wanted.toText()) return;
    for (;;) {
        try {
            if (writeAccountField(*m_db, m_kind, m_account, field, value, Sessions::currentSessionId())) {
                m_stored.insert(int(field), wanted);
                return;
            }
            // Another clerk deleted the account: the system's message, and the form moves on.
            HandleError(3167, location(m_kind));
            accountDeleted();
            return;
        } catch (const TavError &e) {
            if (e.number() == 3260 || e.number() == 3186) {
                if (HandleError(e, location(m_kind)) == 1) continue;
            } else {
                Msg::show(AccountMessages::writeFailed(e.description()));
            }
            showStored();
            return;
        }
    }
}

void AccountMasterFile::Rep_Click()
{
    writeField(AccountField::Rep, Variant(Rep->currentText()), [this] { showStoredField(AccountField::Rep); });
}

void AccountMasterFile::Category_Click()
{
    writeField(AccountField::Category, Variant(Category->currentText()),
               [this] { showStoredField(AccountField::Category); });
}

void AccountMasterFile::Area_Click()
{
    writeField(AccountField::Area, Variant(Area->currentText()), [this] { showStoredField(AccountField::Area); });
}

void AccountMasterFile::PriceList_Click()
{
    if (!PriceList) return;
    writeField(AccountField::PriceList, Variant(PriceList->currentText()),
               [this] { showStoredField(AccountField::PriceList); });
}

void AccountMasterFile::chkSuspended_Click()
{
    writeField(AccountField::Suspended, Variant(chkSuspended->isChecked()),
               [this] { showStoredField(AccountField::Suspended); });
}

void AccountMasterFile::chkMonthlyBilling_Click()
{
    writeField(AccountField::MonthlyContract, Variant(chkMonthlyBilling->isChecked()),
               [this] { showStoredField(AccountField::MonthlyContract); });
}

void AccountMasterFile::chkInvoiceGroup_Click()
{
    writeField(AccountField::InvoiceGroup, Variant(chkInvoiceGroup->isChecked()),
               [this] { showStoredField(AccountField::InvoiceGroup); });
}

void AccountMasterFile::DrsSalesInfo_Click()
{
    if (!hasRows()) return;
    DrsSalesStats::openFor(*this);
}

// ------------------------------------------------------------------ side views

void AccountMasterFile::AltDelivery_Click()
{
    if (!hasRows() || !masterFileHooks().showAlternativeAddresses) return;
    masterFileHooks().showAlternativeAddresses(m_kind, m_account);
}

void AccountMasterFile::btnQuotes_Click()
{
    if (masterFileHooks().showCustomerQuotes) masterFileHooks().showCustomerQuotes(m_account, m_name);
}

void AccountMasterFile::btnRequestQuote_Click()
{
    if (masterFileHooks().showSupplierQuoteRequests) masterFileHooks().showSupplierQuoteRequests(m_account);
}

void AccountMasterFile::SerialNoB_Click()
{
    if (masterFileHooks().showUnits) masterFileHooks().showUnits(m_kind, m_account);
}

void AccountMasterFile::InternalNotesB_Click()
{
    if (!hasRows() || !isCustomer(m_kind)) return;
    InvoiceMemo::openCustomerNotes(
            m_db, {m_account.company, m_account.branch, m_account.code, m_account.id, NameSelect->text()},
            InvoiceMemo::NotesField::Internal);
}

void AccountMasterFile::StatementNotesB_Click()
{
    if (!hasRows() || !isCustomer(m_kind)) return;
    InvoiceMemo::openCustomerNotes(
            m_db, {m_account.company, m_account.branch, m_account.code, m_account.id, NameSelect->text()},
            InvoiceMemo::NotesField::Statement);
}

void AccountMasterFile::JobCallB_Click()
{
    // The contact log is the shown customer's: with no customer shown (none
    // at all, or the last one deleted) there is none to open.
    if (!hasRows() || m_account.id == 0) return;
    if (masterFileHooks().showContactLog) masterFileHooks().showContactLog(m_account, m_name);
}

// ------------------------------------------------------------------ closing

void AccountMasterFile::Exit_Click() { formWindow(this)->close(); }

void AccountMasterFile::closeEvent(QCloseEvent *event)
{
    // Edits of the row shown are stored; a save refused (its message shown)
    // keeps the window open with the clerk's edits, to be put right.
    if (!m_binder->close()) {
        event->ignore();
        return;
    }
    FormRegistry::global().close(DrsSalesStats::instanceName(m_kind));
    if (CustPickList *list = pickList(pickKind(m_kind))) list->minimise();
    MdiChild::closeEvent(event);
}
