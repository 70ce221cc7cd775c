#include "ledger/forms/LedgerMasterFile.h"
#include "picklists/forms/PickDrop.h"

#include "accounts/forms/CustAccTrans.h"
#include "accounts/forms/EnquirySubject.h"
#include "ledger/core/LedgerAccount.h"
#include "ledger/keys.h"
#include "ledger/messages.h"
#include "masters/messages.h"
#include "masters/core/MasterRecordChanges.h"
#include "masters/forms/LookupListOpeners.h"
#include "masters/forms/MasterFileCommands.h"
#include "masters/forms/MasterFileOpeners.h"
#include "masters/forms/RtClick.h"
#include "masters/keys.h"
#include "picklists/core/PickListSources.h"
#include "picklists/core/PickSearch.h"
#include "picklists/core/PickSelection.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/PickLists.h"
#include "picklists/keys.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TavDIMain.h"

#include "base/product.h"
#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "errors/handle_error.h"
#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/RecordBinder.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kLocation = QStringLiteral("LedgerMasterFile");

QString twoDecimals(const Variant &v) { return vb::Format(Variant(TextToNumber(v)), QStringLiteral("0.00")); }

// The form's rows: the ledger accounts of the current company, in the General
// Ledger list's order. The arrows and the searches move within them, so an
// account of another company of the database is never shown or written here.
std::unique_ptr<Recordset> ledgerMasterRows(Database &db, bool requeryList)
{
    if (requeryList)
        if (CustPickList *list = pickList(PickListKind::GeneralLedger)) list->requeryRecords();
    return std::make_unique<Recordset>(db,
                                       QStringLiteral("SELECT * FROM GeneralLedger WHERE CompanyCode = ? ORDER BY "
                                                      "CompanyCode, BranchCode, Code"),
                                       RecordsetType::Dynaset, Binds{Variant(programState().CurrentCompanyCode)});
}

} // namespace

QString LedgerMasterFile::instanceName() { return keys::ledger::LedgerMasterFile.toString(); }

LedgerMasterFile *LedgerMasterFile::openInstance()
{
    return FormRegistry::global().find<LedgerMasterFile>(instanceName());
}

LedgerMasterFile *LedgerMasterFile::openForm()
{
    std::shared_ptr<Database> db = PrimaryDBPtr();
    LedgerMasterFile *form = openInstance();
    // Placed in the middle as it loads; shown again, it stays where it is.
    const bool fresh = !form;
    if (!form) {
        auto made = std::make_unique<LedgerMasterFile>(db);
        made->setRows(ledgerMasterRows(*db, false));
        LimitFieldLengths(*made->m_binder, false);
        form = made.release();
        FormRegistry::global().adopt(instanceName(), form);
    }
    form->showForm();
    setFormFrame(form, FormBorder::FixedDialog, FrameButtons::None);
    if (fresh) centreInMainWindow(form);
    return form;
}

LedgerMasterFile *LedgerMasterFile::openMasterFile()
{
    if (!OpenLedgerMasterFile()) return nullptr;
    LedgerMasterFile *form = openInstance();
    if (CustPickList *list = pickListInstance(PickListKind::GeneralLedger)) {
        list->showFor(keys::customers::MasterFile.toString());
        keepMasterFileActive(form, list);
    }
    return form;
}

LedgerMasterFile::LedgerMasterFile(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(instanceName(), parent), m_db(std::move(db))
{
    setCaption(keys::ledger::LedgerMasterCaption.toString());
    setFormFont(this, 7.8);
    m_binder = new RecordBinder(nullptr, this);
    m_binder->setObjectName(QStringLiteral("Data1"));
    m_binder->setLockTable(QStringLiteral("GeneralLedger"));
    m_binder->setErrorLocation(kLocation);
    m_binder->setValidateHook([this](RecordBinder::SaveReason) { return confirmAccountType(); });
    m_binder->setWriteHook([this] {
        if (m_newCategory) addAccountCategory(*m_db, m_newCategory->first, m_newCategory->second);
    });
    buildControls();
    connect(m_binder, &RecordBinder::repositioned, this, &LedgerMasterFile::Data1_Reposition);
    connect(m_binder, &RecordBinder::rowDeleted, this, [this] { reloadRows(); }, Qt::QueuedConnection);
    EnterAsTab::installOnForm(this);
}

LedgerMasterFile::~LedgerMasterFile()
{
    QObject::disconnect(FocusEvents::of(CodeSelect), nullptr, this, nullptr);
    m_binder->detach();
}

void LedgerMasterFile::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->setSpacing(4);

    auto *tools = new QHBoxLayout;
    auto tool = [&](const char *name, const char *tip, const char *text, void (LedgerMasterFile::*slot)()) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setText(QString::fromLatin1(text));
        b->setAutoRaise(true);
        tools->addWidget(b);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    QToolButton *btnNew = tool("btnNew", "New Item", "New", &LedgerMasterFile::btnNew_Click);
    tool("btnDelete", "Delete Item", "Delete", &LedgerMasterFile::btnDelete_Click);
    tool("btnSelect", "Select Item", "Select", &LedgerMasterFile::btnSelect_Click);
    tool("btnChangeName", "Change Name", "Rename", &LedgerMasterFile::btnChangeName_Click);
    btnNew->setEnabled(bool(newRecordOfferHook()));
    tools->addStretch(1);
    outer->addLayout(tools);

    auto box = [this](const char *name, const char *tip = nullptr) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (tip) e->setToolTip(QString::fromLatin1(tip));
        return e;
    };
    auto label = [this](const char *name, const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    auto *head = new QGridLayout;
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setMinimumSize(twipsToPixels(972), twipsToPixels(600));
    head->addWidget(exit, 0, 0, 2, 1, Qt::AlignTop);
    CodeSelect = box("CodeSelect", "Double click in here for a list of available accounts");
    CodeSelect->setMaximumWidth(twipsToPixels(1500));
    NameSelect = box("NameSelect");
    head->addWidget(label("Label1", "&Code", CodeSelect), 0, 1);
    head->addWidget(CodeSelect, 0, 2);
    head->addWidget(label("Label2", "Name", NameSelect), 0, 3);
    head->addWidget(NameSelect, 0, 4, 1, 3);
    BranchCode = box("BranchCode", "Double click in here for a list of available branches");
    BranchCode->setMaximumWidth(twipsToPixels(700));
    BranchName = box("BranchName");
    head->addWidget(label("Label5", "Branch", BranchCode), 1, 1);
    head->addWidget(BranchCode, 1, 2);
    head->addWidget(BranchName, 1, 3, 1, 4);
    auto *accType = box("AccType", "To allocate an account to an account type - allocate the account to the "
                                   "appropriate Parent Account");
    auto *category = box("Category", "Double click in here for a list of available parent accounts");
    auto *department = box("Department", "Double click in here for a list of available departments");
    head->addWidget(label("Label6", "Account Type", accType), 2, 1);
    head->addWidget(accType, 2, 2);
    head->addWidget(label("Label7", "Parent Name", category), 2, 3);
    head->addWidget(category, 2, 4);
    head->addWidget(label("Label4", "Department", department), 2, 5);
    head->addWidget(department, 2, 6);
    cmbCostLedger = new QComboBox(this);
    cmbCostLedger->setObjectName(QStringLiteral("cmbCostLedger"));
    cmbCostLedger->setMinimumWidth(twipsToPixels(1300));
    txtCostLedger = box("txtCostLedger");
    txtCostLedger->setReadOnly(true);
    head->addWidget(label("Label8", "Cost Ledger Code", cmbCostLedger), 3, 1);
    head->addWidget(cmbCostLedger, 3, 2);
    head->addWidget(txtCostLedger, 3, 3, 1, 4);
    head->setColumnStretch(4, 1);
    head->setColumnStretch(6, 1);
    outer->addLayout(head);

    // The period headings and the four frames of figures.
    // One grid for the month names and the four frames' figures, so that each
    // month stands on the row of its figures; each frame spans its column of
    // the grid (with a margin column either side), behind its figures.
    auto *periods = new QGridLayout;
    periods->setVerticalSpacing(2);
    periods->setHorizontalSpacing(0);
    periods->setRowMinimumHeight(0, twipsToPixels(330));
    periods->setRowMinimumHeight(13, twipsToPixels(120));
    auto *heading = new QLabel(QStringLiteral("Period"), this);
    heading->setObjectName(QStringLiteral("Label3"));
    periods->addWidget(heading, 0, 0, Qt::AlignBottom);
    for (int i = 0; i < 12; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Period_%1").arg(i));
        l->setMinimumWidth(twipsToPixels(1100));
        Period << l;
        periods->addWidget(l, i + 1, 0);
    }
    const struct {
        const char *name;
        const char *title;
        const char *figure;
        bool editable;
    } frames[] = {{"CurrentYearSales", "Current Year Actual", "SalesCurr_%1", false},
                  {"Frame3D2", "Current Year &Budget", "Budget_%1", true},
                  {"Frame3D3", "Previous Year 1", "SalesHist1_%1", false},
                  {"Frame3D4", "Previous Year 2", "SalesHist2_%1", false}};
    for (int f = 0; f < 4; ++f) {
        const int column = 1 + 3 * f;
        auto *g = new QGroupBox(QString::fromLatin1(frames[f].title), this);
        g->setObjectName(QString::fromLatin1(frames[f].name));
        g->installEventFilter(this);
        m_frames << g;
        periods->addWidget(g, 0, column, 14, 3);
        periods->setColumnMinimumWidth(column, twipsToPixels(120));
        periods->setColumnMinimumWidth(column + 2, twipsToPixels(120));
        for (int i = 0; i < 12; ++i) {
            QWidget *w = nullptr;
            const QString name = QString::fromLatin1(frames[f].figure).arg(i);
            if (frames[f].editable) {
                auto *e = new QLineEdit(this);
                e->setAlignment(Qt::AlignRight);
                Budget << e;
                w = e;
            } else {
                auto *l = new QLabel(this);
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                l->setFrameShape(QFrame::Panel);
                l->setFrameShadow(QFrame::Sunken);
                (f == 0 ? SalesCurr : f == 2 ? SalesHist1 : SalesHist2) << l;
                w = l;
            }
            w->setObjectName(name);
            w->setMinimumWidth(twipsToPixels(1300));
            w->setFixedHeight(twipsToPixels(300));
            periods->addWidget(w, i + 1, column + 1);
        }
    }
    outer->addLayout(periods);

    auto *bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    addDataControlButtons(bottom, m_binder);
    bottom->addStretch(1);
    auto *transactions = new QPushButton(QStringLiteral("&Transactions"), this);
    transactions->setObjectName(QStringLiteral("DrsSalesInfo"));
    bottom->addWidget(transactions);

    m_binder->bind(accType, QStringLiteral("Type"));
    m_binder->bind(category, QStringLiteral("Category"));
    m_binder->bind(department, QStringLiteral("Department"));
    for (int i = 0; i < 12; ++i)
        m_binder->bind(Budget[i], QStringLiteral("Budget%1").arg(i + 1), {QStringLiteral("0.00"), false});

    cmbCostLedger->addItem(QStringLiteral(" "));
    cmbCostLedger->addItems(costLedgerCodes(*m_db));

    connect(exit, &QPushButton::clicked, this, &LedgerMasterFile::Exit_Click);
    connect(transactions, &QPushButton::clicked, this, &LedgerMasterFile::DrsSalesInfo_Click);
    connect(cmbCostLedger, &QComboBox::activated, this, &LedgerMasterFile::cmbCostLedger_Click);
    // The code is chosen from the list only: a typed character chooses nothing.
    cmbCostLedger->installEventFilter(this);
    for (QWidget *w : std::initializer_list<QWidget *>{CodeSelect, NameSelect, BranchCode, BranchName, category,
                                                       accType, department})
        w->installEventFilter(this);
    installEventFilter(this);
    QList<QWidget *> dropTargets{CodeSelect, NameSelect, BranchCode, BranchName, category, department, this};
    for (QGroupBox *g : m_frames) dropTargets << g;
    takeDropsOn(this, dropTargets);
    onLostFocus(CodeSelect, [this] { CodeSelect_LostFocus(); }, this);
    installMasterCodeTypeAhead(CodeSelect, QStringLiteral("GeneralLedger"), [this] { return BranchCode->text(); });
}

// ------------------------------------------------------------------ rows

bool LedgerMasterFile::hasRows() const { return m_rows && m_rows->isOpen() && m_rows->totalCount() > 0; }

void LedgerMasterFile::setRows(std::unique_ptr<Recordset> rows)
{
    m_binder->setRecordset(nullptr);
    m_rows = std::move(rows);
    m_binder->setRecordset(m_rows.get());
    if (hasRows()) m_binder->moveFirst();
}

void LedgerMasterFile::reloadRows(std::int64_t keepId)
{
    setRows(ledgerMasterRows(*m_db, true));
    if (keepId && hasRows()) {
        std::unique_ptr<Recordset> probe = m_rows->clone();
        if (probe->findFirst(eq("ID", Variant(static_cast<long long>(keepId))))) m_binder->moveTo(probe->bookmark());
    }
}

bool LedgerMasterFile::positionOn(const QString &code, const QString &branch, bool offerToCreate)
{
    return positionMasterForm(
            {[this] { return hasRows(); },
             [this] { return hasRows() ? m_rows->clone() : ledgerMasterRows(*m_db, false); },
             [this](const Recordset &probe) { return m_binder->moveTo(probe.bookmark()); },
             [this] { return m_binder->save(); },
             [this](bool keepShown) {
                 reloadRows(keepShown && !m_rows->eof() && !m_rows->bof() ? m_account.id : 0);
             }},
            code, branch, offerToCreate);
}

void LedgerMasterFile::offerAccountType()
{
    auto *accType = findChild<QLineEdit *>(QStringLiteral("AccType"));
    if (!accType || !accType->text().trimmed().isEmpty()) return;
    OpenParentAccountsList(keys::masters::LedgerMasterKey.toString());
    if (auto *category = findChild<QLineEdit *>(QStringLiteral("Category"))) category->setFocus(Qt::OtherFocusReason);
}

bool LedgerMasterFile::confirmAccountType()
{
    m_newCategory.reset();
    const QString type = m_binder->value(QStringLiteral("Type")).toText();
    if (type.trimmed().isEmpty()) return true;
    try {
        if (!m_binder->isAdding() && hasRows() && !m_rows->eof() && !m_rows->bof() &&
            m_rows->value("Type").toText() == type)
            return true; // not changed here
        if (isAccountCategory(*m_db, type)) return true;
        const int answer = Msg::show(LedgerMessages::newAccountType(type));
        if (answer != vbYes && answer != vbNo) return false;
        m_newCategory.emplace(type,
                              answer == vbYes ? AccountStatement::IncomeStatement : AccountStatement::BalanceSheet);
        return true;
    } catch (const TavError &e) {
        // Another clerk deleted the account since it was read: the save meets
        // that and says so, with nothing to ask about its type.
        if (e.number() == 3167) return true;
        Msg::show(product::Title.toString(), e.description());
        return false;
    }
}

void LedgerMasterFile::showStoredCostLedger()
{
    // The account's code shows even when it is no longer among the cost
    // ledgers (its cost ledger deleted since): it stands as an extra entry at
    // the end of the list while the account shows it, so the clerk sees the
    // link the account still carries instead of an empty box.
    const bool filling = m_filling;
    m_filling = true;
    for (int i = cmbCostLedger->count() - 1; i >= 0; --i)
        if (cmbCostLedger->itemData(i).toBool()) cmbCostLedger->removeItem(i);
    int shown = cmbCostLedger->findText(m_storedCostLedger);
    if (shown < 0) {
        cmbCostLedger->addItem(m_storedCostLedger, true);
        shown = cmbCostLedger->count() - 1;
    }
    cmbCostLedger->setCurrentIndex(shown);
    m_filling = filling;
}

void LedgerMasterFile::Data1_Reposition()
{
    if (!hasRows() || m_rows->eof() || m_rows->bof()) return;
    const std::int64_t id = m_rows->value("ID").toLongLong();
    const std::optional<LedgerAccountView> account =
            readLedgerAccount(*m_db, programState().CurrentCompanyCode, id);
    if (!account) return;
    m_filling = true;
    m_account = AccountKey{account->company, account->branch, account->code, id};
    CodeSelect->setText(NonBlankText(Variant(account->code)));
    NameSelect->setText(NonBlankText(account->name));
    BranchCode->setText(NonBlankText(Variant(account->branch)));
    m_storedCostLedger = NonBlankText(account->costLedgerCode);
    showStoredCostLedger();
    txtCostLedger->setText(m_storedCostLedger.trimmed().isEmpty()
                                   ? QStringLiteral(" ")
                                   : costLedgerName(*m_db, m_storedCostLedger, BranchCode->text()));
    const int yearEnd = CompanySettings(m_db, programState().CurrentCompanyCode).EndOfFinPeriod().month();
    const QStringList months = ledgerPeriodMonths(yearEnd);
    // The previous year shows the account's own figures whether or not a
    // history database is configured: those figures are kept on the account
    // by every posting to the previous year. The year before shows the
    // account's figures in the second history database when one is
    // configured (0.00 without one, or for an account it does not hold).
    const std::array<Variant, 12> yearBefore = readArchivedActuals(
            *m_db, History2Schema, account->company, account->branch, account->code);
    for (int i = 0; i < 12; ++i) {
        SalesCurr[i]->setText(twoDecimals(account->actual[i]));
        SalesHist1[i]->setText(twoDecimals(account->previousYear[i]));
        SalesHist2[i]->setText(twoDecimals(yearBefore[std::size_t(i)]));
        Period[i]->setText(months[i]);
    }
    QString branch = BranchCode->text();
    BranchName->setText(GetBranchName(branch));
    m_filling = false;
}

// ------------------------------------------------------------------ moving

void LedgerMasterFile::CodeSelect_LostFocus() { seekTypedCode(); }

BoxedRecord LedgerMasterFile::seekTypedCode()
{
    const std::optional<MasterCodeHit> hit = exactMasterCode(*m_db, MasterKind::GeneralLedger,
                                                             programState().CurrentCompanyCode, BranchCode->text(),
                                                             CodeSelect->text());
    // The search is the branch box's: a code held only by another branch is
    // not this branch's account, and the form stays where it is.
    const bool found = hit && hit->branch == NormaliseBranchCode(BranchCode->text());
    const BoxedRecord boxed = !found                               ? BoxedRecord::None
                              : positionOn(hit->code, hit->branch) ? BoxedRecord::Shown
                                                                   : BoxedRecord::Held;
    update();
    return boxed;
}

void LedgerMasterFile::NameSelect_Click()
{
    if (!hasRows() || NameSelect->text().trimmed().isEmpty()) return;
    std::unique_ptr<Recordset> probe = m_rows->clone();
    QString branch = BranchCode->text();
    if (FindMasterRecord(*probe, QStringLiteral("LedgName"), NameSelect->text(), branch, false))
        m_binder->moveTo(probe->bookmark());
    update();
}

void LedgerMasterFile::showPickList(const QString &search, bool byName)
{
    CustPickList *list = pickListInstance(PickListKind::GeneralLedger);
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
}

void LedgerMasterFile::CodeSelect_DblClick() { showPickList(QString(), false); }
void LedgerMasterFile::btnSelect_Click() { CodeSelect_DblClick(); }

void LedgerMasterFile::HandleLedgerDrop(const PickDrag &drag)
{
    if (drag.key != keys::ledger::LedgerCodeDragKey) {
        Msg::show(LedgerMessages::dropIncompatible(
                QStringLiteral("Only general ledger objects may be dropped onto this form")));
        return;
    }
    CodeSelect->setText(drag.code);
    if (hasRows()) positionOn(drag.code, drag.branch);
    update();
}

void LedgerMasterFile::takeBranch(const QString &code)
{
    BranchCode->setText(code);
    QString branch = code;
    BranchName->setText(GetBranchName(branch));
}

void LedgerMasterFile::takeParentAccount(const QString &parent, const QString &accountType)
{
    findChild<QLineEdit *>(QStringLiteral("Category"))->setText(parent);
    findChild<QLineEdit *>(QStringLiteral("AccType"))->setText(accountType);
}

void LedgerMasterFile::takeDepartment(const QString &department)
{
    findChild<QLineEdit *>(QStringLiteral("Department"))->setText(department);
}

void LedgerMasterFile::dropOnField(QObject *field, const PickDrag &drag)
{
    const QString name = field->objectName();
    const bool branch = field == BranchCode || field == BranchName;
    const ListKind kind = branch                                 ? ListKind::SelectBranch
                          : name == QStringLiteral("Category") ? ListKind::ParentAccounts
                                                                 : ListKind::Departments;
    if (drag.key != listKindInfo(kind).caption) {
        Msg::show(LedgerMessages::dropIncompatible(
                branch                                 ? QStringLiteral("Only Branches may be dropped onto this field")
                : kind == ListKind::ParentAccounts ? QStringLiteral("Only Parent Accounts may be dropped onto this field")
                                                     : QStringLiteral("Only Departments may be dropped onto this field")));
        return;
    }
    if (branch)
        takeBranch(drag.code);
    else if (kind == ListKind::ParentAccounts)
        takeParentAccount(drag.code, drag.name);
    else
        takeDepartment(drag.code);
    unloadListAfterDrop(kind);
}

bool LedgerMasterFile::acceptsDrags(QObject *watched) const
{
    return watched == this || watched == CodeSelect || watched == NameSelect ||
           m_frames.contains(qobject_cast<QGroupBox *>(watched));
}

bool LedgerMasterFile::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    const QString name = watched->objectName();
    // A General Ledger row dragged over the form brings it forward.
    if (acceptsDrags(watched) && acceptPickDrop(
                                         event, [this](const PickDrag &drag) { HandleLedgerDrop(drag); },
                                         [this](const PickDrag &drag) {
                                             if (dragKeyPrefix(drag.key) != QStringLiteral("General L")) return;
                                             bringWindowForward(this);
                                             setFocus(Qt::OtherFocusReason);
                                         }))
        return true;
    const bool field = watched == BranchCode || watched == BranchName || name == QStringLiteral("Category") ||
                       name == QStringLiteral("Department");
    if (field && acceptPickDrop(event, [this, watched](const PickDrag &drag) { dropOnField(watched, drag); }))
        return true;
    if (t == QEvent::MouseButtonDblClick) {
        if (watched == CodeSelect || watched == NameSelect) {
            showPickList(QString(), false);
            return true;
        }
        if (watched == BranchCode || watched == BranchName) {
            ShowBranchPickList(keys::masters::LedgerMasterKey.toString());
            return true;
        }
        if (name == QStringLiteral("Category") || name == QStringLiteral("AccType")) {
            OpenParentAccountsList(keys::masters::LedgerMasterKey.toString());
            return true;
        }
        if (name == QStringLiteral("Department")) {
            OpenDepartmentsList(keys::masters::LedgerMasterKey.toString());
            return true;
        }
    }
    if (t == QEvent::KeyPress && watched == cmbCostLedger) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint()) return true;
    }
    if (t == QEvent::MouseButtonRelease && watched == NameSelect) NameSelect_Click();
    if (t == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
        if (watched == CodeSelect || watched == NameSelect) {
            showPickList(watched == CodeSelect ? CodeSelect->text() : NameSelect->text(), watched == NameSelect);
            return true;
        }
        if (watched == BranchCode || watched == BranchName) {
            ShowBranchPickList(keys::masters::LedgerMasterKey.toString());
            return true;
        }
        if (name == QStringLiteral("Category")) {
            OpenParentAccountsList(keys::masters::LedgerMasterKey.toString());
            return true;
        }
        if (name == QStringLiteral("Department")) {
            OpenDepartmentsList(keys::masters::LedgerMasterKey.toString());
            return true;
        }
    }
    // The budget frame's access key (Alt+B) takes the clerk to the first
    // month's budget: the boxes stand in the grid shared with the other
    // frames, not inside the frame, so the frame would find none to focus.
    if (t == QEvent::Shortcut && m_frames.size() > 1 && watched == m_frames[1] && !Budget.isEmpty()) {
        leaveFocusFor(Budget[0]);
        return true;
    }
    // The right button on a frame: that frame's running totals.
    if (t == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        const int frame = m_frames.indexOf(qobject_cast<QGroupBox *>(watched));
        if (frame >= 0) {
            RtClick::showFor(keys::masters::LedgerMasterContexts[frame].toString(), this,
                             static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

void LedgerMasterFile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && !childAt(event->position().toPoint())) {
        RtClick::showFor(QStringLiteral("General LedgerMaster File"), this, event->globalPosition().toPoint());
        return;
    }
    MdiChild::mousePressEvent(event);
}

// ------------------------------------------------------------------ commands

void LedgerMasterFile::btnNew_Click() { offerNewMasterRecord(MasterRecordKind::LedgerAccount); }

void LedgerMasterFile::btnDelete_Click() { deleteShown(LedgerMessages::confirmDelete()); }

void LedgerMasterFile::deleteFromMenu()
{
    if (Msg::show(MastersMessages::confirmDeletion()) != vbYes) return;
    deleteShown(std::nullopt);
}

BoxedRecord LedgerMasterFile::boxedAccount()
{
    return boxedRecord(CodeSelect->text(), BranchCode->text(),
                       m_account.id != 0 ? std::optional(MasterCodeHit{m_account.code, m_account.branch})
                                         : std::nullopt,
                       [this] { return seekTypedCode(); });
}

void LedgerMasterFile::deleteShown(const std::optional<MsgRequest> &question)
{
    // The account deleted is the one the Code box names: a typed code that
    // names none deletes nothing, never the account shown before it.
    if (!deleteNamesShown(!hasRows() || m_rows->eof() ? BoxedRecord::None : boxedAccount())) return;
    // A failure is reported and the form stays on the account.
    if (deleteShownRecord(*m_db, {MasterKind::GeneralLedger, m_account.company, m_account.id, kLocation}, question))
        reloadRows();
}

void LedgerMasterFile::btnChangeName_Click()
{
    // The account renamed is the one the Code box names; a typed code that
    // names none renames nothing.
    if (!hasRows() || boxedAccount() != BoxedRecord::Shown) return;
    const std::int64_t id = m_account.id;
    const RenameOutcome renamed = renameShownRecord(
            *m_db, {MasterKind::GeneralLedger, m_account.company, id, kLocation}, NameSelect->text(), *m_binder);
    if (renamed == RenameOutcome::Refused) {
        // The accounts are read again and the form stands on the first of
        // them: an account another clerk deleted meanwhile is no longer shown.
        reloadRows();
        return;
    }
    if (renamed != RenameOutcome::Renamed) return;
    reloadRows(id);
    // As after a pick from it: the General Ledger list stands on the renamed
    // account (its new name shown) and is put away, the code box has the focus.
    if (CustPickList *list = pickList(PickListKind::GeneralLedger)) {
        list->branchCodeBox()->setText(m_account.branch);
        list->codeSearchBox()->setText(m_account.code);
        list->CodeSearch_KeyUp();
        list->minimise();
    }
    CodeSelect->setFocus(Qt::OtherFocusReason);
}

void LedgerMasterFile::cmbCostLedger_Click()
{
    if (m_filling || !hasRows() || m_account.id == 0) return;
    const QString code = cmbCostLedger->currentText();
    if (code == m_storedCostLedger) return;
    try {
        writeCostLedgerCode(*m_db, m_account.company, m_account.id, code);
        m_storedCostLedger = code;
        showStoredCostLedger();
        txtCostLedger->setText(costLedgerName(*m_db, code, BranchCode->text()));
    } catch (const TavError &e) {
        Msg::show(product::Title.toString(), e.description());
        // The account another clerk deleted goes from the form; else the
        // choice shown returns to the code stored.
        if (e.number() == 3167) {
            reloadRows();
            return;
        }
        showStoredCostLedger();
    }
}

void LedgerMasterFile::DrsSalesInfo_Click()
{
    if (!hasRows() || m_account.id == 0) return;
    if (auto *w = CustAccTrans::openFor(AccountKind::Ledger, EnquirySubject{m_account, NameSelect->text()}))
        w->setCaption(QStringLiteral("General Ledger Transactions"));
}

void LedgerMasterFile::Exit_Click() { formWindow(this)->close(); }

void LedgerMasterFile::closeEvent(QCloseEvent *event)
{
    // An account the clerk chose to correct keeps the form open.
    if (!m_binder->close()) {
        event->ignore();
        return;
    }
    if (CustPickList *list = pickList(PickListKind::GeneralLedger)) list->minimise();
    // The lists opened for this form's fields go with it: left open they
    // would hold the focus with nothing to write their picks into.
    for (const ListKind kind : {ListKind::ParentAccounts, ListKind::Departments, ListKind::SelectBranch})
        if (auto *list = FormRegistry::global().find<MdiChild>(listKindInfo(kind).instance.toString()))
            if (list->tag() == keys::masters::LedgerMasterKey) list->close();
    MdiChild::closeEvent(event);
}
