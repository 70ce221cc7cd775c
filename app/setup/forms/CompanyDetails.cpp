#include "setup/forms/CompanyDetails.h"

#include "setup/forms/AccSetup.h"
#include "setup/messages.h"

#include "masters/forms/ContextActions.h"
#include "masters/forms/RtClick.h"
#include "masters/keys.h"

#include "picklists/core/PickSelection.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/keys.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"
#include "shell/keys.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/recordset.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/Pending.h"
#include "ui/RecordBinder.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

QString company() { return programState().CurrentCompanyCode; }

// Where a write of the data control's row is reported (the unload's own write aside).
const QString kDataControlLocation = QStringLiteral("Company Details Data1");

} // namespace

std::function<void()> &takeOnMenuOpener()
{
    static std::function<void()> opener;
    return opener;
}

void wireTakeOnButton(QPushButton *button, QWidget *from)
{
    markPending(button, bool(takeOnMenuOpener()),
                pendingNote(QStringLiteral("the take-on window (TakeOnMenu)"), QStringLiteral("setup")));
    QObject::connect(button, &QPushButton::clicked, from, [from] {
        if (!takeOnMenuOpener()) return;
        takeOnMenuOpener()();
        if (QWidget *win = formWindow(from)) win->hide();
    });
}

CompanyDetails::CompanyDetails(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(keys::mainmenu::CompanyDetailsForm.toString(), parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Company Details"));
    setFormFont(this, 7.8, true);
    installEventFilter(this);

    auto *exit = makeButton(this, "Exit", QStringLiteral("E&xit"), 120, 60, 1332, 852);
    auto *takeOn = makeButton(this, "Procedures", QStringLiteral("&Take On"), 6540, 60, 1332, 852);
    auto *accounts = makeButton(this, "Accounts", QStringLiteral("&Accounts"), 7860, 60, 1332, 852);
    connect(exit, &QPushButton::clicked, this, &CompanyDetails::Exit_Click);
    connect(accounts, &QPushButton::clicked, this, &CompanyDetails::Accounts_Click);
    wireTakeOnButton(takeOn, this);

    m_companyCode = makeTextBox(this, "CompanyCode", 3000, 480, 372);
    m_companyCode->setText(company());
    m_companyCode->setReadOnly(true);
    makeLabel(this, "Label24", QStringLiteral("&Company Code"), 1560, 480, 1400, 288, {.buddy = m_companyCode});
    m_branchCode = makeTextBox(this, "BranchCode", 5460, 480, 1032);
    m_branchCode->setToolTip(QStringLiteral("Double click in here for a list of available branches"));
    m_branchCode->installEventFilter(this);
    makeLabel(this, "Label8", QStringLiteral("&Branch Code"), 3840, 480, 1300, 288, {.buddy = m_branchCode});
    // The small picture button beside the box (its icon, no text: "..." does not fit 252 twips).
    auto *pick = makeSelectItemPictureButton(this, QStringLiteral("btnBranchCode"), 5220, 480, 252, 252,
                                             SelectItemFocus::TabStop);
    connect(pick, &QToolButton::clicked, this, &CompanyDetails::btnBranchCode_Click);

    m_rs = std::make_unique<Recordset>(
            *m_db, QStringLiteral("SELECT * FROM [Company Setup] WHERE CompanyCode = ? ORDER BY BranchCode"),
            RecordsetType::Dynaset, Binds{Variant(company())});
    m_binder = new RecordBinder(m_rs.get(), this);
    m_binder->setErrorLocation(kDataControlLocation);

    auto *f1 = makeFrame(this, "Frame3D1", QStringLiteral("Business &Name"), 120, 960, 4632, 1440);
    auto *name = makeTextBox(f1, "Text1", 120, 300, 4392);
    name->setReadOnly(true);
    // The name is changed by its button beside the box (the same Change Name as the window's context menu):
    // the box keeps the rest of the row.
    auto *rename = makeButton(f1, "btnChangeName", QStringLiteral("Change Name"), 3240, 270, 1272, 348);
    fitTextWidth(rename);
    rename->move(name->geometry().right() + 1 - rename->width(), rename->y());
    name->resize(rename->x() - twipsToPixels(60) - name->x(), name->height());
    connect(rename, &QPushButton::clicked, this, &CompanyDetails::btnChangeName_Click);
    m_binder->bindReadOnly(name, QStringLiteral("CompanyName"));
    auto *line2 = makeTextBox(f1, "Text2", 2800, 660, 1712);
    makeLabel(f1, "", QStringLiteral("Line 2"), 120, 660, 2640, 288, {.buddy = line2});
    m_binder->bind(line2, QStringLiteral("CompanyNameLine2"));
    auto *reg = makeTextBox(f1, "Text3", 2800, 1020, 1712);
    makeLabel(f1, "", QStringLiteral("Company Registration Number"), 120, 1020, 2640, 288, {.buddy = reg});
    m_binder->bind(reg, QStringLiteral("CompanyRegNo"));

    auto *f2 = makeFrame(this, "Frame3D2", QStringLiteral("&VAT Details"), 4740, 960, 4512, 1440);
    auto *vat = new QCheckBox(QStringLiteral("Registered for VAT"), f2);
    vat->setObjectName(QStringLiteral("Check1"));
    placeTwips(vat, 120, 300, 3000, 288);
    m_binder->bind(vat, QStringLiteral("VatRegistered"));
    auto *vatReg = makeTextBox(f2, "Text13", 2520, 660, 1872);
    makeLabel(f2, "", QStringLiteral("VAT Registration Number"), 120, 660, 2360, 288, {.buddy = vatReg});
    m_binder->bind(vatReg, QStringLiteral("VATReg"));
    // The VAT rate, in percent, that sales orders, quotations and professional invoices work their VAT at.
    auto *vatRate = makeTextBox(f2, "TaxRate", 2520, 1020, 900);
    vatRate->setAlignment(Qt::AlignRight);
    vatRate->setToolTip(QStringLiteral("The VAT rate in percent, for example 15"));
    makeLabel(f2, "", QStringLiteral("VAT &Rate %"), 120, 1020, 2360, 288, {.buddy = vatRate});
    m_binder->bind(vatRate, QStringLiteral("DefaultTaxRate"));

    auto *f4 = makeFrame(this, "Frame3D4", QStringLiteral("&Physical Address"), 120, 2400, 4632, 1700);
    const char *phys[] = {"Text4", "Text5", "Text6", "Text8"};
    const char *physFields[] = {"Address1", "Address2", "Address3", "PostCode"};
    for (int i = 0; i < 4; ++i)
        m_binder->bind(makeTextBox(f4, phys[i], 120, 300 + i * 340, i == 3 ? 1200 : 4392),
                       QLatin1String(physFields[i]));

    auto *fp = makeFrame(this, "Frame3D6", QStringLiteral("P&ostal Address"), 4740, 2400, 4512, 1700);
    const char *post[] = {"Text21", "Text20", "Text19", "Text17"};
    const char *postFields[] = {"PostalAddress1", "PostalAddress2", "PostalAddress3", "PostalCode"};
    for (int i = 0; i < 4; ++i)
        m_binder->bind(makeTextBox(fp, post[i], 120, 300 + i * 340, i == 3 ? 1200 : 4272),
                       QLatin1String(postFields[i]));

    auto *f3 = makeFrame(this, "Frame3D3", QStringLiteral("Ad&vertisment"), 120, 4160, 9132, 1700);
    const char *ads[] = {"Text9", "Text10", "Text11", "Text12"};
    for (int i = 0; i < 4; ++i)
        m_binder->bind(makeTextBox(f3, ads[i], 120, 300 + i * 340, 8892), QStringLiteral("Advert%1").arg(i + 1));

    auto *f5 = makeFrame(this, "Frame3D5", QStringLiteral("&Telephone and Facsimile"), 120, 5920, 9132, 700);
    auto *tel = makeTextBox(f5, "Text15", 1320, 300, 2600);
    makeLabel(f5, "", QStringLiteral("Telephone"), 120, 300, 1150, 288, {.buddy = tel});
    m_binder->bind(tel, QStringLiteral("Telephone"));
    auto *fax = makeTextBox(f5, "Text16", 5400, 300, 2600);
    makeLabel(f5, "", QStringLiteral("Facsimile"), 4200, 300, 1150, 288, {.buddy = fax});
    m_binder->bind(fax, QStringLiteral("Facsimile"));

    auto *fm = makeFrame(this, "Frame3D7", QStringLiteral("Global Invoice Message"), 120, 6660, 9132, 700);
    m_binder->bind(makeTextBox(fm, "Text7", 120, 300, 8892), QStringLiteral("InvoiceMessage"));

    // The data control: its arrows move through the company's branch rows.
    placeDataControl(this, m_binder, QStringLiteral("Data1"), 2280, 100, 2052, 300);

    // Rows of the branch list dropped on the window's background, on the branch
    // box or on the first five frames' backgrounds.
    for (QWidget *w : std::initializer_list<QWidget *>{f1, f2, f3, f4, f5}) w->installEventFilter(this);
    // Nothing else takes a branch row: another box, a check box, a button or
    // the postal address and invoice message frames refuse it (it is neither
    // typed into the box nor passed on to the frame or the window behind).
    // Labels and the data control take none either: a row let go over a
    // caption does not reach the frame or window beneath it.
    QList<QWidget *> refused{fp, fm, findChild<QWidget *>(QStringLiteral("Data1"))};
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) refused << b;
    for (QLabel *l : findChildren<QLabel *>()) refused << l;
    takeDropsOn(this, {this, m_branchCode, f1, f2, f3, f4, f5}, refused);
    connect(m_binder, &RecordBinder::repositioned, this, [this] { m_branchCode->setText(branchCode()); });
    // Each time the window comes forward the branch box shows the row's branch
    // again: a code typed into it (which moves nothing) does not stay to mislead.
    if (QMdiArea *area = FormRegistry::global().mdiArea())
        onFormActivate(area, this, [this] { m_branchCode->setText(branchCode()); });
    EnterAsTab::installOnForm(this);
    // A box that refuses to be left keeps the clerk: Exit or "&Accounts" clicked to leave it is not pressed.
    refusedBoxKeepsButtonsUnpressed(this);
    resizeTwips(this, 9408, 7500);
    setFixedSize(twipsToPixels(9408), twipsToPixels(7500));
    // Each box takes no more than its column holds.
    LimitFieldLengths(*m_binder, false);
    m_binder->moveFirst();
}

CompanyDetails::~CompanyDetails()
{
    // The binder (a child, deleted after the members) lets go of the record before it goes.
    if (m_binder) m_binder->detach();
}

void CompanyDetails::prepareAccounts(const std::shared_ptr<Database> &db)
{
    FormRegistry::global().instance<AccSetup>(keys::mainmenu::AccSetupForm.toString(), db);
}

CompanyDetails *CompanyDetails::open(const std::shared_ptr<Database> &db, bool withAccounts)
{
    auto &registry = FormRegistry::global();
    const bool wasOpen = registry.isOpen(keys::mainmenu::CompanyDetailsForm.toString());
    auto *form = registry.instance<CompanyDetails>(keys::mainmenu::CompanyDetailsForm.toString(), db);
    if (withAccounts) prepareAccounts(db);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::Minimise);
        centreInMainWindow(form);
    }
    return form;
}

QString boundBranchCode(RecordBinder &binder)
{
    const Variant v = binder.value(QStringLiteral("BranchCode"));
    return v.isNull() ? QString() : v.toText();
}

namespace {

bool companyDetailsFindBranch(RecordBinder &binder, const QString &code)
{
    bool found = false;
    binder.reposition([&](Recordset &rs) {
        const Bookmark here = rs.bookmark();
        found = rs.findFirst(eq("BranchCode", Variant(code)));
        if (!found) rs.setBookmark(here);
    });
    return found;
}

} // namespace

bool showBranchRow(RecordBinder &binder, const QString &branch)
{
    const QString code = NormaliseBranchCode(branch);
    // The row left is written first: when it cannot be (the clerk answered the
    // handler's question), the binder stays on it with the edit, asked once.
    Recordset *rs = binder.recordset();
    if (!rs || !binder.save()) return false;
    if (companyDetailsFindBranch(binder, code)) return true;
    // A branch added since the rows were read (the branch list's Insert / Add):
    // the rows are read again; the branch shown stays when it is not there either.
    const QString shown = boundBranchCode(binder);
    rs->requery();
    binder.setRecordset(rs);
    if (companyDetailsFindBranch(binder, code)) return true;
    if (!shown.isEmpty()) companyDetailsFindBranch(binder, shown);
    return false;
}

QString CompanyDetails::branchCode() const { return boundBranchCode(*m_binder); }

bool CompanyDetails::showBranch(const QString &branch)
{
    const bool found = showBranchRow(*m_binder, branch);
    m_branchCode->setText(branchCode());
    if (found)
        if (AccSetup *acc = AccSetup::instance()) acc->showBranch(branch);
    return found;
}

void CompanyDetails::dropBranch(const PickDrag &drag)
{
    const QString instance = listKindInfo(ListKind::SelectBranch).instance.toString();
    QWidget *list = FormRegistry::global().find(instance);
    // Only the branch list opened from here holds this company's set-up rows.
    if (drag.key != keys::branches::SelectBranchCaption.toString() || !list ||
        formTag(list) != keys::branches::CompanySetupTag.toString()) {
        Msg::show(SetupMessages::onlyBranchesOnForm());
        return;
    }
    bool ok = false;
    const qint64 id = drag.code.toLongLong(&ok);
    const Variant branch =
            ok ? m_db->scalar(QStringLiteral("SELECT BranchCode FROM [Company Setup] WHERE ID = ? AND CompanyCode = ?"),
                              {Variant(id), Variant(company())})
               : Variant::null();
    if (branch.isNull()) {
        Msg::show(SetupMessages::onlyBranchesOnForm());
        return;
    }
    showBranch(branch.toText());
    minimiseForm(list);
    QMetaObject::invokeMethod(list, &QWidget::close, Qt::QueuedConnection);
}

void CompanyDetails::Exit_Click() { UnloadSetupForms(); }

void CompanyDetails::reloadRows()
{
    const QString branch = branchCode();
    m_binder->save();
    m_rs->requery();
    m_binder->setRecordset(m_rs.get());
    showBranch(branch);
}

void CompanyDetails::btnChangeName_Click()
{
    runContextItem(MenuItem::MemoEdit, {keys::masters::CompanySetupContext.toString(), this});
}

void CompanyDetails::Accounts_Click()
{
    AccSetup *acc = AccSetup::instance();
    if (!acc) return;
    m_binder->save();
    // The accounts set-up keeps its own row: only a branch picked here moves it,
    // not this window's arrows.
    acc->showInPlaceOf(this);
}

void CompanyDetails::btnBranchCode_Click() { ShowBranchPickList(keys::branches::SystemSetup.toString()); }

bool CompanyDetails::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_branchCode && event->type() == QEvent::MouseButtonDblClick) {
        btnBranchCode_Click();
        return true;
    }
    // A row dragged over the window brings it forward.
    const auto bringForward = [this](const PickDrag &) { bringWindowForward(this); };
    if (acceptPickDrop(
                event, [this](const PickDrag &drag) { dropBranch(drag); }, bringForward))
        return true;
    return MdiChild::eventFilter(watched, event);
}

void CompanyDetails::closeEvent(QCloseEvent *event)
{
    // Pending edits go into the row being shown. A write that fails is the
    // unload's error; the window then stays open with the clerk's edit.
    m_binder->setErrorLocation(QStringLiteral("Unload Company Details Form"));
    const bool written = m_binder->close();
    m_binder->setErrorLocation(kDataControlLocation);
    if (!written) {
        event->ignore();
        return;
    }
    MdiChild::closeEvent(event);
    // The routine procedures window and the accounts set-up window go with it.
    QMetaObject::invokeMethod(
            qApp,
            [] {
                for (QStringView name : {keys::mainmenu::AccProceduresForm, keys::mainmenu::AccSetupForm})
                    FormRegistry::global().close(name.toString());
            },
            Qt::QueuedConnection);
}

void CompanyDetails::mousePressEvent(QMouseEvent *event)
{
    // The right button on the window's background: the context menu with the Tag "CompanySetup" (Insert / Add makes a
    // new company). A frame, label, check box or button passes the press on to the window; those do not open it.
    if (event->button() == Qt::RightButton && !childAt(event->position().toPoint())) {
        RtClick::showFor(keys::masters::CompanySetupContext.toString(), this, event->globalPosition().toPoint());
        return;
    }
    MdiChild::mousePressEvent(event);
}
