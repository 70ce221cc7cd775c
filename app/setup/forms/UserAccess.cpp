#include "setup/forms/UserAccess.h"

#include "setup/messages.h"

#include "masters/core/MasterRecords.h"
#include "picklists/core/PickSelection.h"
#include "picklists/core/list_kinds.h"
#include "masters/forms/RtClick.h"
#include "masters/keys.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/keys.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/UserLogin.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "errors/handle_error.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

const QString kInstance = QStringLiteral("UserAccess");
const QString kLocation = QStringLiteral("User Access");
QString company() { return programState().CurrentCompanyCode; }

struct FramePlace {
    RightsFrame frame;
    int left, top;
};
// Customers, Suppliers, General Ledger, Stock, Setup, Job Costing: side by
// side, left to right, 1920 twips apart.
constexpr FramePlace kFrames[] = {{RightsFrame::Customers, 120, 1560},      {RightsFrame::Suppliers, 2040, 1560},
                                  {RightsFrame::GeneralLedger, 3960, 1560}, {RightsFrame::Stock, 5880, 1560},
                                  {RightsFrame::Setup, 7800, 1560},         {RightsFrame::JobCosting, 9720, 1560}};
// Wide enough for the six frames and a margin like the left one.
constexpr int kWidthTwips = 9720 + 1860 + 120;

} // namespace

UserAccess::UserAccess(std::shared_ptr<Database> db, QWidget *parent) : MdiChild(kInstance, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("User Access"));
    setFormFont(this, 7.8, true);

    auto *exit = makeButton(this, "Exit", QStringLiteral("E&xit"), 120, 60, 1332, 852);
    auto *del = makeButton(this, "DelUser", QStringLiteral("&Delete"), 1500, 60, 1332, 852);
    connect(exit, &QPushButton::clicked, this, [this] { formWindow(this)->close(); });
    connect(del, &QPushButton::clicked, this, &UserAccess::DeleteUser);

    m_users = makeTextBox(this, "Users", 1200, 1020, 1600);
    m_users->setToolTip(QStringLiteral("Double click in here for a list of available users"));
    makeLabel(this, QStringLiteral("Label2"), QStringLiteral("User"), 120, 1020, 1000, 288);
    // The small picture button beside the user box opens the user list, as a double click in the box does.
    auto *pickUser = makeSelectItemPictureButton(this, QStringLiteral("btnUserName"), 2820, 1020, 300, 288);
    connect(pickUser, &QToolButton::clicked, this, [] { ShowUserPickList(kInstance); });
    m_password = makeTextBox(this, "txtPassword", 4200, 1020, 1600);
    // A password is never shown on screen, as at the login.
    m_password->setEchoMode(QLineEdit::Password);
    makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Password"), 3240, 1020, 900, 288);
    makeLabel(this, QStringLiteral("Label4"), QStringLiteral("For Branch"), 6000, 1020, 1000, 288);
    m_branchCode = makeTextBox(this, "BranchCode", 7020, 1020, 600);
    m_branchCode->setToolTip(QStringLiteral("Double click in here for a list of available branches"));
    m_branchName = makeTextBox(this, "Branchname", 7680, 1020, 1700);

    m_branches = new QTableWidget(this);
    m_branches->setObjectName(QStringLiteral("grdBranches"));
    m_branches->setColumnCount(2);
    m_branches->horizontalHeader()->hide();
    m_branches->verticalHeader()->hide();
    m_branches->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_branches->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_branches->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab (and Enter, which acts as Tab) leaves the branch rows for the next
    // control rather than stepping from cell to cell, round and round.
    m_branches->setTabKeyNavigation(false);
    placeTwips(m_branches, 3120, 4260, 4560, 1500);

    // The rights frames and their boxes, in box order within each frame.
    for (const FramePlace &fp : kFrames) {
        auto *frame = new QGroupBox(rightsFrameCaption(fp.frame), this);
        frame->setObjectName(rightsFrameName(fp.frame));
        int rows = 0;
        for (const UserAccessBox &b : UserAccessCatalogue()) {
            if (b.frame != fp.frame) continue;
            auto *check = new QCheckBox(QString::fromUtf16(b.caption), frame);
            check->setObjectName(QStringLiteral("Check1_%1").arg(b.box));
            // The caption stands to the left of its box, the boxes in a column down the frame's right side.
            check->setLayoutDirection(Qt::RightToLeft);
            placeTwips(check, 120, 260 + rows * 264, 1640, 264);
            m_boxes[size_t(b.box)] = check;
            const int index = b.box;
            // A box changed by mouse or keyboard writes its right; a load does
            // not. A right that could not be stored goes back to what it showed.
            connect(check, &QCheckBox::toggled, this, [this, check, index](bool on) {
                if (m_filling || !m_loaded || writeRight(index, on)) return;
                m_filling = true;
                check->setChecked(!on);
                m_filling = false;
            });
            ++rows;
        }
        placeTwips(frame, fp.left, fp.top, 1860, fp.frame == RightsFrame::JobCosting ? 560 : 300 + rows * 264);
        if (fp.frame != RightsFrame::JobCosting) frame->installEventFilter(this);
    }
    // The Customers frame is the tallest: the grid and the last buttons go below the frames.
    auto *apply = makeButton(this, "btnApplyAccessToAll", QStringLiteral("Apply Access To All Branches"), 120, 4260,
                             2880, 420);
    connect(apply, &QPushButton::clicked, this, &UserAccess::ApplyAccessToAllBranches);

    // The company's branches.
    Statement st(*m_db, QStringLiteral("SELECT BranchCode, Branchname FROM [Company Setup] WHERE CompanyCode = ? "
                                       "ORDER BY BranchCode"));
    st.bindAll({Variant(company())});
    while (st.step()) {
        const int r = m_branches->rowCount();
        m_branches->insertRow(r);
        m_branches->setItem(r, 0, new QTableWidgetItem(NonBlankText(st.value(0))));
        m_branches->setItem(r, 1, new QTableWidgetItem(NonBlankText(st.value(1))));
    }
    const bool grid = m_branches->rowCount() > 0;
    m_branches->setVisible(grid);
    m_branchCode->setVisible(!grid);
    m_branchName->setVisible(!grid);
    m_branches->setColumnWidth(0, twipsToPixels(600));
    m_branches->setColumnWidth(1, m_branches->width() - twipsToPixels(600) - twipsToPixels(300));
    connect(m_branches, &QTableWidget::cellClicked, this, [this](int row, int) {
        m_lookupOnGrid = false;
        if (row < 0) return;
        m_branches->selectRow(row);
        m_branchCode->setText(m_branches->item(row, 0)->text());
        if (!m_users->text().trimmed().isEmpty()) FindUser(m_users->text(), m_branchCode->text());
    });

    for (QWidget *w : std::initializer_list<QWidget *>{m_users, m_branchCode, m_branchName})
        w->installEventFilter(this);
    // Leaving the user name for another control of the window looks it up at
    // the branch shown (offering to make a missing user there). Not when the
    // clerk went to another window (the user list opened from the box). Going
    // to the branch rows, the row clicked looks it up at its own branch; a
    // click below the rows (or the grid left with no row clicked) looks it up
    // at the branch shown, so the boxes never show one user under another's name.
    onLostFocus(
            m_users,
            [this] {
                if (m_users->text().trimmed().isEmpty()) return;
                QWidget *now = QApplication::focusWidget();
                if (now == m_branches) {
                    m_lookupOnGrid = true;
                    return;
                }
                if (now && now != this && !isAncestorOf(now)) return;
                FindUser(m_users->text(), m_branchCode->text());
            },
            this);
    m_branches->installEventFilter(this);
    m_branches->viewport()->installEventFilter(this);
    onLostFocus(
            m_branches, [this] { lookUpLeftForGrid(); }, this);
    // Leaving the branch name (the branch boxes are shown when the company has
    // no branch row): the user at the branch typed becomes the window's user
    // when that row exists; no offer to create it.
    onLostFocus(
            m_branchName, [this] { findUserQuietly(); }, this);
    // The tab order: the user, password and branch, the rights frame by frame
    // in box order, then the grid and the buttons.
    QList<QWidget *> order{m_users, m_password, m_branchCode, m_branchName};
    for (const FramePlace &fp : kFrames)
        for (const UserAccessBox &b : UserAccessCatalogue())
            if (b.frame == fp.frame) order << m_boxes[size_t(b.box)];
    order << m_branches << exit << del << pickUser << apply;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    EnterAsTab::installOnForm(this);
    EnterAsTab::install(m_branches);
    // Users are dropped on the user box, branches on the branch code.
    takeDropsOn(this, {this, m_users, m_branchCode});
    resizeTwips(this, kWidthTwips, 6000);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(6000));
    showRights(UserRow{});
    m_users->setFocus(Qt::OtherFocusReason);
}

UserAccess *UserAccess::open(const std::shared_ptr<Database> &db)
{
    auto &registry = FormRegistry::global();
    const bool wasOpen = registry.isOpen(kInstance);
    auto *form = registry.instance<UserAccess>(kInstance, db);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedDialog, FrameButtons::None);
        centreInMainWindow(form);
    }
    return form;
}

UserAccess *UserAccess::instance() { return qobject_cast<UserAccess *>(FormRegistry::global().find(kInstance)); }

UserKey UserAccess::key() const
{
    return {company(), m_users->text().trimmed(), NormaliseBranchCode(m_branchCode->text())};
}
QString UserAccess::userName() const { return m_users->text(); }
QString UserAccess::branch() const { return m_branchCode->text(); }
QCheckBox *UserAccess::rightBox(int box) const { return box >= 0 && box <= 42 ? m_boxes[size_t(box)] : nullptr; }
void UserAccess::setUser(const QString &name) { m_users->setText(name); }

void UserAccess::setBranch(const QString &code)
{
    m_branchCode->setText(code);
    for (int r = 0; r < m_branches->rowCount(); ++r)
        if (m_branches->item(r, 0)->text() == code) m_branches->selectRow(r);
}

void UserAccess::showRights(const UserRow &row)
{
    m_filling = true;
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]) m_boxes[i]->setChecked(row.boxes[i]);
    m_filling = false;
}

void UserAccess::FindUser(const QString &userName, const QString &branchCode)
{
    // No branch chosen yet (a name typed and left, no branch row clicked): the
    // main branch, as a double click in the user list takes, so that the user
    // is looked for, offered and created at the branch the window names.
    const QString branch = branchCode.trimmed().isEmpty() ? MainBranchCode : NormaliseBranchCode(branchCode);
    if (branchCode.trimmed().isEmpty()) setBranch(branch);
    const UserKey k{company(), userName.trimmed(), branch};
    std::optional<UserRow> row;
    try {
        row = findUser(*m_db, k);
    } catch (const TavError &e) {
        HandleError(e, kLocation);
        return;
    }
    if (row) {
        // A password typed for another user or branch is dropped: the box shows no stored password.
        m_password->clear();
        showRights(*row);
        m_shown = {k.company, row->userName, k.branch};
        m_loaded = true;
        m_offered = false;
        return;
    }
    // Not found: the row shown stays the window's user (its boxes stay, and a
    // box clicked still writes that row) until another user is loaded.
    m_offered = true;
    if (Msg::show(SetupMessages::userNotFound(m_users->text(), branch)) != vbYes) return;
    CreateNewRecord *dialog = showCreateNewRecord(MasterRecordKind::User);
    if (dialog) {
        dialog->codeBox()->setText(m_users->text().trimmed().left(10));
        dialog->branchBox()->setText(branch);
    }
}

void UserAccess::findUserQuietly()
{
    if (m_users->text().trimmed().isEmpty()) return;
    std::optional<UserRow> row;
    try {
        row = findUser(*m_db, key());
    } catch (const TavError &e) {
        HandleError(e, kLocation);
        return;
    }
    if (!row) return;
    m_password->clear();
    showRights(*row);
    m_shown = {company(), row->userName, key().branch};
    m_loaded = true;
    m_offered = false;
}

void UserAccess::lookUpLeftForGrid()
{
    if (!m_lookupOnGrid) return;
    m_lookupOnGrid = false;
    if (!m_users->text().trimmed().isEmpty()) FindUser(m_users->text(), m_branchCode->text());
}

void UserAccess::mousePressEvent(QMouseEvent *event)
{
    // The right button on the window's background: the context menu with the Tag "Users".
    if (event->button() == Qt::RightButton) {
        RtClick::showFor(keys::masters::UsersContext.toString(), this, event->globalPosition().toPoint());
        return;
    }
    MdiChild::mousePressEvent(event);
}

void UserAccess::dragEnterEvent(QDragEnterEvent *event)
{
    // Anything dragged over the window's background, a rights frame or a box
    // in one (none of which takes it) brings the window forward, so that a
    // row of a list can be let go over the user or branch box. Nothing is
    // dropped here.
    bringWindowForward(this);
    event->ignore();
}

void UserAccess::MarkSelected(int box, bool value) { writeRight(box, value); }

bool UserAccess::writeRight(int box, bool value)
{
    // Before a user is loaded nothing is written.
    if (!m_loaded) return false;
    try {
        // No row written for a box that has a right: another clerk removed the
        // user shown since it was loaded, and the clerk is told so.
        if (!markSelected(*m_db, m_shown, box, value) && userAccessBox(box)) {
            HandleError(3167, kLocation);
            return false;
        }
    } catch (const TavError &e) {
        HandleError(e, kLocation);
        return false;
    }
    return true;
}

void UserAccess::toggleFrame(RightsFrame frame)
{
    if (!m_loaded) return;
    // The first right that cannot be written ends the turn.
    for (const UserAccessBox &b : UserAccessCatalogue())
        if (b.frame == frame && !writeRight(b.box, !m_boxes[size_t(b.box)]->isChecked())) break;
    FindUser(m_users->text(), m_branchCode->text());
}

void UserAccess::ApplyAccessToAllBranches()
{
    // Only the rights of a user the window shows: before a user is loaded, or
    // when the user box names another user not found, the boxes belong to
    // nobody in the user box. The user shown, not found at another branch
    // chosen since, is still the user of the boxes and the user box: the
    // rights go to every row of that name.
    if (!m_loaded || (m_offered && !SameUserName(m_users->text().trimmed(), m_shown.user))) return;
    if (Msg::show(SetupMessages::applyAccessToAll()) != vbYes) return;
    std::array<bool, 43> boxes{};
    for (size_t i = 0; i < m_boxes.size(); ++i) boxes[i] = m_boxes[i] && m_boxes[i]->isChecked();
    try {
        // Each box writes its right as it changes, so the shown row as stored
        // holds what the boxes show and any right another clerk changed there
        // since it was loaded: those rights are applied, so that such a change
        // is neither undone at this branch nor left out at the others. The
        // boxes serve when another clerk removed the row meanwhile.
        if (const std::optional<UserRow> stored = findUser(*m_db, m_shown)) boxes = stored->boxes;
        applyAccessToAllBranches(*m_db, m_shown, m_password->text(), boxes);
    } catch (const TavError &e) {
        Msg::show(SetupMessages::unableToUpdateAccess(e.description()));
        return;
    }
    // The boxes show the rights applied.
    showRights(UserRow{0, QString(), boxes});
    Msg::show(SetupMessages::accessApplied());
}

void UserAccess::DeleteUser()
{
    // Not while the user box names a user that was not found: the user shown is not the one named.
    if (!m_loaded || m_offered) return;
    if (Msg::show(SetupMessages::deleteUser()) != vbYes) return;
    const bool all = Msg::show(SetupMessages::deleteFromAllBranches()) == vbYes;
    try {
        deleteUser(*m_db, m_shown, all);
    } catch (const TavError &e) {
        HandleError(e, kLocation);
        return;
    }
    m_loaded = false;
    const std::vector<UserKey> users = companyUsers(*m_db, company());
    if (users.empty()) {
        Msg::show(SetupMessages::allUsersRemoved());
        return;
    }
    m_users->setText(users.front().user);
    setBranch(users.front().branch);
    m_password->clear();
    FindUser(users.front().user, users.front().branch);
}

bool UserAccess::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the branch rows' grid (its cells or its frame) on no row, the user box just left.
    if ((watched == m_branches->viewport() || watched == m_branches) && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        QWidget *cells = m_branches->viewport();
        if (!m_branches->indexAt(watched == cells ? at : cells->mapFrom(m_branches, at)).isValid()) lookUpLeftForGrid();
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_users) {
            ShowUserPickList(kInstance);
            return true;
        }
        if (watched == m_branchCode || watched == m_branchName) {
            ShowBranchPickList(kInstance);
            return true;
        }
        if (auto *frame = qobject_cast<QGroupBox *>(watched)) {
            for (const FramePlace &fp : kFrames)
                if (rightsFrameName(fp.frame) == frame->objectName()) toggleFrame(fp.frame);
            return true;
        }
    }
    // A row dragged over a field brings the window forward, so that it takes the drop.
    const auto activateOnDrag = [this](const PickDrag &) { bringWindowForward(this); };
    if (watched == m_users && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
        ShowUserPickList(kInstance);
        return true;
    }
    if (watched == m_users && acceptPickDrop(
                                      event, [this](const PickDrag &d) { dropOnUsers(d); }, activateOnDrag))
        return true;
    if (watched == m_branchCode && acceptPickDrop(
                                           event, [this](const PickDrag &d) { dropOnBranchCode(d); }, activateOnDrag))
        return true;
    return MdiChild::eventFilter(watched, event);
}

void UserAccess::dropOnUsers(const PickDrag &drag)
{
    if (drag.key != listKindInfo(ListKind::SelectUser).caption.toString()) {
        Msg::show(SetupMessages::onlyUsersOnControl());
        return;
    }
    // As a double click in the list: the window's own branch, the main branch
    // when none is chosen yet; the list goes.
    const QString branch = m_branchCode->text().trimmed().isEmpty() ? MainBranchCode : m_branchCode->text();
    m_users->setText(drag.code);
    setBranch(branch);
    FindUser(drag.code, branch);
    unloadListAfterDrop(ListKind::SelectUser);
}

void UserAccess::dropOnBranchCode(const PickDrag &drag)
{
    if (drag.key != keys::branches::SelectBranchCaption.toString()) {
        Msg::show(SetupMessages::onlyBranchesOnControl());
        return;
    }
    // The branch list lets go of this window and goes; the focus comes back here.
    if (QWidget *list = FormRegistry::global().find(listKindInfo(ListKind::SelectBranch).instance.toString()))
        setFormTag(list, QString());
    m_branchCode->setText(drag.code);
    m_branchName->setText(drag.name);
    unloadListAfterDrop(ListKind::SelectBranch);
    formWindow(this)->activateWindow();
    m_branchCode->setFocus(Qt::OtherFocusReason);
}

void UserAccess::closeEvent(QCloseEvent *event)
{
    try {
        if (!companyUsers(*m_db, company()).empty() && userAccessHolders(*m_db, company()) == 0)
            Msg::show(SetupMessages::noUserAccessHolder());
    } catch (const TavError &e) {
        HandleError(e, kLocation);
    }
    MdiChild::closeEvent(event);
}
