#include "purchasing/forms/PurchOrderSelection.h"

#include "ui/Controls.h"

#include "purchasing/core/OrderNumbers.h"
#include "purchasing/core/OrderQueries.h"
#include "purchasing/forms/PurchOrdCapture.h"
#include "purchasing/forms/PurchaseOrderRows.h"
#include "purchasing/keys.h"
#include "purchasing/messages.h"

#include "masters/forms/LookupListOpeners.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/core/list_kinds.h"
#include "picklists/keys.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"

#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace kp = keys::purchasing;

PurchOrderSelection::PurchOrderSelection(std::shared_ptr<Database> db, const QString &company, QWidget *parent)
        : MdiChild(kp::InstanceSelection.toString(), parent), m_db(std::move(db)), m_company(company)
{
    setCaption(kp::CaptionSelection.toString());
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    setFormFont(this, 7.8, true);
    buildControls();
}

void PurchOrderSelection::buildControls()
{
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 60, 60, 1200, 420);
    connect(exit, &QPushButton::clicked, this, &PurchOrderSelection::Exit_Click);

    auto option = [this](QWidget *frame, const char *name, const QString &caption, int top) {
        auto *r = new QRadioButton(caption, frame);
        r->setObjectName(QLatin1String(name));
        placeTwips(r, 120, top, 2400, 255);
        r->installEventFilter(this);
        return r;
    };
    auto *type = new QGroupBox(QStringLiteral("Type"), this);
    type->setObjectName(QStringLiteral("FrameType"));
    placeTwips(type, 60, 540, 2760, 780);
    m_local = option(type, "Local", QStringLiteral("&Local"), 240);
    m_import = option(type, "Import", QStringLiteral("I&mport"), 480);
    m_local->setChecked(true);

    auto *by = new QGroupBox(QStringLiteral("Retrieve By"), this);
    by->setObjectName(QStringLiteral("FrameRetrieveBy"));
    placeTwips(by, 60, 1380, 2760, 1500);
    m_keys[0] = option(by, "IndentNo", QStringLiteral("&Indent Number"), 240);
    m_keys[1] = option(by, "OrderNo", QStringLiteral("&Order Number"), 480);
    m_keys[2] = option(by, "Supplier", QStringLiteral("&Supplier"), 720);
    m_factory = option(by, "Factory", QStringLiteral("&Factory / Agent"), 960);
    m_factory->setEnabled(false);
    m_keys[3] = option(by, "StockCode", QStringLiteral("Stoc&k Code"), 1200);
    m_keys[1]->setChecked(true);

    auto *filter = new QGroupBox(QStringLiteral("Retrieve"), this);
    filter->setObjectName(QStringLiteral("FrameRetrieve"));
    placeTwips(filter, 60, 2940, 2760, 1020);
    m_filters[0] = option(filter, "All", QStringLiteral("&All Items"), 240);
    m_filters[1] = option(filter, "OutStanding", QStringLiteral("O&ut Standing"), 480);
    m_filters[2] = option(filter, "Received", QStringLiteral("&Received Items Only"), 720);
    m_filters[0]->setChecked(true);
    // Tab stops in each frame on the option chosen there, whichever it is.
    tabStopOnChosen({m_local, m_import});
    tabStopOnChosen({m_keys[0], m_keys[1], m_keys[2], m_factory, m_keys[3]});
    tabStopOnChosen({m_filters[0], m_filters[1], m_filters[2]});

    auto label = [this](const QString &text, int top) {
        auto *l = new QLabel(text, this);
        placeTwips(l, 60, top, 660, 285);
        return l;
    };
    auto pickButton = [this](const char *name, int left, int top) {
        return makeSelectItemPictureButton(this, QLatin1String(name), left, top, 300, 285);
    };
    label(QStringLiteral("For"), 4080)->setObjectName(QStringLiteral("ForLabel"));
    m_for = new QLineEdit(this);
    m_for->setObjectName(QStringLiteral("SelectCriteria"));
    m_for->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    placeTwips(m_for, 720, 4080, 1740, 285);
    m_for->installEventFilter(this);
    // Retrieving by stock code, the For box completes the code typed from the branch's stock items.
    installMasterCodeTypeAhead(
            m_for, QStringLiteral("Stock"), [this] { return m_branch->text(); },
            [this] { return m_keys[int(OrderKey::StockCode)]->isChecked(); });
    connect(pickButton("btnSelectCriteria", 2490, 4080), &QToolButton::clicked, this,
            &PurchOrderSelection::btnSelectCriteria_Click);

    label(QStringLiteral("Branch"), 4440)->setObjectName(QStringLiteral("BranchLabel"));
    m_branch = new QLineEdit(MainBranchCode, this);
    m_branch->setObjectName(QStringLiteral("BranchCode"));
    m_branch->setToolTip(QStringLiteral("Double click in here for a list of available branches"));
    placeTwips(m_branch, 720, 4440, 600, 285);
    m_branch->installEventFilter(this);
    connect(pickButton("btnBranchCode", 1350, 4440), &QToolButton::clicked, this,
            &PurchOrderSelection::btnBranchCode_Click);
    m_branchName = new QLineEdit(this);
    m_branchName->setObjectName(QStringLiteral("BranchName"));
    placeTwips(m_branchName, 60, 4800, 2760, 285);

    auto button = [this](const char *name, const QString &caption, int top) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // One above the other, each ending where the next begins.
        placeTwips(b, 60, top, 2760, 360);
        return b;
    };
    m_createNew = button("CreateNew", QStringLiteral("Create &New Order"), 5220);
    m_retrieveCreate = button("RetrieveCreate", QStringLiteral("Re&trieve To Continue Order"), 5640);
    m_retrieveCosting = button("RetrieveCosting", QStringLiteral("Retrieve For &Costing"), 6060);
    m_retrieveCheckIn = button("RetrieveCheckIn", QStringLiteral("Retrieve To Check I&n"), 6420);
    m_retrieveCosting->setEnabled(false);
    m_retrieveCheckIn->setEnabled(false);
    connect(m_createNew, &QPushButton::clicked, this, &PurchOrderSelection::CreateNew_Click);
    connect(m_retrieveCreate, &QPushButton::clicked, this, &PurchOrderSelection::RetrieveCreate_Click);
    connect(m_retrieveCosting, &QPushButton::clicked, this, &PurchOrderSelection::RetrieveCosting_Click);
    connect(m_retrieveCheckIn, &QPushButton::clicked, this, &PurchOrderSelection::RetrieveCheckIn_Click);
    installEventFilter(this);
    takeDropsOn(this, {this, m_for, m_branch});
    // The branch name box starts empty: the name is looked up when the code
    // box is left or a branch is picked.
}

PurchOrderSelection *PurchOrderSelection::open(const std::shared_ptr<Database> &db)
{
    if (!HasAccess(Right::SuppPurchOrders, true)) return nullptr;
    return showWindow(db);
}

PurchOrderSelection *PurchOrderSelection::showWindow(const std::shared_ptr<Database> &db)
{
    registerPurchaseOrderRows();
    const QString name = kp::InstanceSelection.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *form = FormRegistry::global().instance<PurchOrderSelection>(name, db, programState().CurrentCompanyCode);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(form);
    }
    return form;
}

// The menu has checked the right already.
void PurchOrderSelection::openFromMenu(TaMainMenu &menu) { showWindow(menu.databasePtr()); }

PurchaseSelection PurchOrderSelection::selection() const
{
    PurchaseSelection s;
    s.type = m_import->isChecked() ? OrderType::Import : OrderType::Local;
    for (int i = 0; i < 4; ++i)
        if (m_keys[i]->isChecked()) s.key = OrderKey(i);
    for (int i = 0; i < 3; ++i)
        if (m_filters[i]->isChecked()) s.filter = OrderFilter(i);
    s.forValue = m_for->text();
    s.branchTyped = m_branch->text();
    s.branch = NormaliseBranchCode(m_branch->text());
    s.branchName = m_branchName->text();
    return s;
}

bool PurchOrderSelection::RetrieveOrder(OrderView view, const QString &jobCard)
{
    return retrieveOrder(view, jobCard, std::nullopt);
}

bool PurchOrderSelection::retrieveOrder(OrderView view, const QString &jobCard, const std::optional<QString> &branch)
{
    // Only a new order is opened without a For value (the buttons ask first;
    // this holds for every other way in).
    if (view != OrderView::CreateNew && m_for->text().trimmed().isEmpty()) {
        Msg::show(PurchasingMessages::noOrderOrIndentNumber());
        return false;
    }
    // The window being replaced saves its row first; a refused save keeps it.
    if (!PurchOrdCapture::closeCurrent()) return false;
    // The hourglass while the order loads, until its window is shown; it goes
    // back to the arrow however the loading ends (an error left included).
    WaitCursor busy;
    PurchaseSelection s = selection();
    s.jobCard = jobCard; // only the job card paths give one
    // The job card's order is in the card's branch; the selection window
    // keeps the branch the clerk left in it.
    if (branch) {
        s.branchTyped = *branch;
        s.branch = NormaliseBranchCode(*branch);
        QString code = *branch;
        s.branchName = GetBranchName(code);
    }
    auto *form = FormRegistry::global().instance<PurchOrdCapture>(kp::InstanceCapture.toString(), m_db, s, view);
    // A loading left unfinished on an error shows no half-filled window.
    if (!form->loaded()) {
        form->close();
        return false;
    }
    form->showPlaced();
    // A new local order: the clerk picks its supplier first, from the
    // suppliers list in front of the window.
    if (view == OrderView::CreateNew && s.type == OrderType::Local) form->SuppCode_DblClick();
    return true;
}

PurchOrdCapture *PurchOrderSelection::retrieveForJobCard(const std::shared_ptr<Database> &db, OrderView view,
                                                         const QString &orderNo, const QString &jobCard,
                                                         const QString &branch)
{
    registerPurchaseOrderRows();
    const QString name = kp::InstanceSelection.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *form = FormRegistry::global().instance<PurchOrderSelection>(name, db, programState().CurrentCompanyCode);
    if (!wasOpen) {
        // Set up as a first opening would, so that the menu shows it as usual later.
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(form);
    }
    form->m_local->setChecked(true);
    form->m_keys[int(OrderKey::OrderNo)]->setChecked(true);
    form->m_filters[int(OrderFilter::All)]->setChecked(true);
    form->m_for->setText(orderNo.trimmed());
    if (!form->retrieveOrder(view, jobCard.trimmed(), branch)) return nullptr;
    return PurchOrdCapture::current();
}

void PurchOrderSelection::retrieve(OrderView view)
{
    if (m_for->text().trimmed().isEmpty()) {
        Msg::show(PurchasingMessages::noCriteria());
        return;
    }
    RetrieveOrder(view);
}

void PurchOrderSelection::CreateNew_Click()
{
    // An error on the way shows its description and ends the procedure; a
    // number already reserved stays reserved.
    try {
        createNewOrder();
    } catch (const TavError &e) {
        Msg::show(QString(), e.description(), MsgIcon::None);
    }
}

void PurchOrderSelection::createNewOrder()
{
    const auto proposal = GetNextPurchaseOrderNumber(m_db, m_company, m_branch->text());
    if (const MsgRequest *refusal = std::get_if<MsgRequest>(&proposal)) {
        Msg::show(*refusal);
        return;
    }
    const OrderNumberProposal &p = std::get<OrderNumberProposal>(proposal);
    const std::optional<QString> answer = [&] {
        const InputRequest box = PurchasingMessages::newOrderNumber(p.number);
        return Msg::input(box.title, box.prompt, box.defaultText);
    }();
    // Cancel gives an empty number, refused as a blank one is.
    const QString number = answer.value_or(QString());
    if (const auto refusal = ReservePurchaseOrderNumber(m_db, m_company, m_branch->text(), number, p.counter)) {
        // A blank number goes into the For field before it is refused.
        if (number.trimmed().isEmpty()) m_for->setText(number);
        Msg::show(*refusal);
        return;
    }
    m_for->setText(number.trimmed());
    RetrieveOrder(OrderView::CreateNew);
}

void PurchOrderSelection::RetrieveCreate_Click() { retrieve(OrderView::ContinueCreate); }
void PurchOrderSelection::RetrieveCosting_Click() { retrieve(OrderView::Costing); }
void PurchOrderSelection::RetrieveCheckIn_Click() { retrieve(OrderView::CheckIn); }

void PurchOrderSelection::RetrievePickList()
{
    const PurchaseSelection s = selection();
    OpenPurchaseOrderSelectionList(kp::PickForValue.toString(), purchaseOrderValuesSource(m_company, s.key, s.filter),
                                   this);
}

void PurchOrderSelection::btnSelectCriteria_Click() { RetrievePickList(); }

void PurchOrderSelection::btnBranchCode_Click() { ShowBranchPickList(kp::CaptionSelection.toString()); }

void PurchOrderSelection::Exit_Click() { close(); }

void PurchOrderSelection::setForValue(const QString &value) { m_for->setText(value); }

void PurchOrderSelection::setBranch(const QString &code, const QString &name)
{
    m_branch->setText(code);
    m_branchName->setText(name);
}

void PurchOrderSelection::dropForValue(const PickDrag &drag, QWidget *source)
{
    // Only the list of For values opened from here.
    const QWidget *list = FormRegistry::global().find(listKindInfo(ListKind::Select).instance.toString());
    if (!pickDragFrom(drag, listKindInfo(ListKind::Select).caption) || !list ||
        formTag(list) != kp::PickForValue.toString())
        return;
    m_for->setText(drag.code);
    unloadDragSource(source);
}

void PurchOrderSelection::dropBranch(const PickDrag &drag, QWidget *source)
{
    if (!pickDragFrom(drag, keys::branches::SelectBranchCaption)) return;
    m_branch->setText(drag.code);
    unloadDragSource(source);
    fillBranchName();
}

void PurchOrderSelection::fillBranchName()
{
    QString code = m_branch->text(); // the box keeps the text as typed
    m_branchName->setText(GetBranchName(code));
}

bool PurchOrderSelection::eventFilter(QObject *watched, QEvent *event)
{
    // The key options set the buttons on a mouse release only.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The release chooses the option pressed, wherever it is let go (beside
        // its caption, or off it): the buttons below follow the release, so the
        // option must as well.
        if (auto *option = qobject_cast<QRadioButton *>(watched); option && option->isEnabled())
            option->setChecked(true);
        if (watched == m_keys[int(OrderKey::IndentNo)]) {
            m_createNew->setEnabled(false);
            m_retrieveCosting->setEnabled(true);
            m_retrieveCheckIn->setEnabled(true);
        } else if (watched == m_keys[int(OrderKey::OrderNo)]) {
            m_createNew->setEnabled(true);
            m_retrieveCosting->setEnabled(false);
            m_retrieveCheckIn->setEnabled(false);
        } else if (watched == m_keys[int(OrderKey::Supplier)] || watched == m_keys[int(OrderKey::StockCode)]) {
            m_retrieveCosting->setEnabled(false);
            m_retrieveCheckIn->setEnabled(false);
        }
    }
    const bool openList = event->type() == QEvent::MouseButtonDblClick ||
                          (event->type() == QEvent::KeyPress &&
                           static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown);
    if (watched == m_branch) {
        if (openList) {
            btnBranchCode_Click();
            return true;
        }
        if (event->type() == QEvent::FocusOut) fillBranchName();
    }
    if (watched == m_for && openList) {
        RetrievePickList();
        return true;
    }
    // A value dragged from the list of For values, onto the For box or the
    // window; a branch dragged from the branch list, onto the branch box.
    if (watched == m_for || watched == this || watched == m_branch) {
        const auto dropped = [&](const PickDrag &drag) {
            auto *source = qobject_cast<QWidget *>(static_cast<QDropEvent *>(event)->source());
            watched == m_branch ? dropBranch(drag, source) : dropForValue(drag, source);
        };
        if (acceptPickDrop(event, dropped)) return true;
    }
    return MdiChild::eventFilter(watched, event);
}
