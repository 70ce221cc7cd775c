#include "picklists/forms/CustPickList.h"

#include "picklists/core/PickSearch.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/program_state.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/DragGate.h"
#include "ui/DragRun.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>

namespace kp = keys::picklists;

namespace {

// The supplier equivalents' indexes.
const QString kSupplierStockCodeIndex = QStringLiteral("StockEquivalents_SupplierStockCode");
const QString kStockCodeIndex = QStringLiteral("StockEquivalents_StockCode");

QString fieldText(Recordset &rs, const char *field)
{
    if (rs.fieldIndex(field) < 0) return QString();
    const Variant v = rs.value(field);
    return v.isNull() || v.isEmpty() ? QString() : v.toText();
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &tip, const QString &text, int left)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setText(text);
    placeTwips(b, left, 0, 312, 312);
    return b;
}

} // namespace

PickListHooks &pickListHooks()
{
    static PickListHooks hooks;
    return hooks;
}

CustPickList::CustPickList(PickListKind kind, std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kp::CustPickListForm.toString(), parent), m_kind(kind), m_db(std::move(db))
{
    setCaption(pickListCaption(kind));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    // A fixed single border without minimise or maximise buttons: the list is
    // put away (minimised) by the program, never resized by the clerk.
    setFormFrame(this, FormBorder::FixedSingle, FrameButtons::None);
    setFormFont(this, 7.8, true);
    buildControls();
    if (QMdiArea *area = FormRegistry::global().mdiArea()) onFormActivate(area, this, [this] { Form_Activate(); });
}

CustPickList::~CustPickList()
{
    if (m_model) m_model->setRecordset(nullptr);
}

void CustPickList::buildControls()
{
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("Picture1"));
    placeTwips(m_toolbar, 0, 0, kWidthTwips, 312);
    m_btnNew = toolButton(m_toolbar, "btnNew", QStringLiteral("New Item"), QStringLiteral("+"), 0);
    m_btnDelete = toolButton(m_toolbar, "btnDelete", QStringLiteral("Delete Item"), QStringLiteral("-"), 300);
    m_btnMasterFile = toolButton(m_toolbar, "btnMasterFile", QStringLiteral("Master File"), QStringLiteral("M"), 600);
    m_btnSelect = toolButton(m_toolbar, "btnSelect", QStringLiteral("Select Item"), QStringLiteral("\u2713"), 900);
    m_btnChangeName = toolButton(m_toolbar, "btnChangeName", QStringLiteral("Change Name"), QStringLiteral("N"), 1200);

    m_label24 = makeLabel(this, QStringLiteral("Label24"), QStringLiteral("Branch"), 120, 360, 792, 252);
    m_branchCode = new QLineEdit(this);
    m_branchCode->setObjectName(QStringLiteral("BranchCode"));
    placeTwips(m_branchCode, 1140, 360, 732, 285);
    m_branchName = new QLineEdit(this);
    m_branchName->setObjectName(QStringLiteral("Branchname"));
    placeTwips(m_branchName, 1860, 360, 2232, 285);
    m_cmbBranch = new QComboBox(this);
    m_cmbBranch->setObjectName(QStringLiteral("cmbBranch"));
    makeEditable(m_cmbBranch);
    placeTwips(m_cmbBranch, 900, 360, 972, 288);
    m_cmbBranch->hide();
    m_cmbFilter = new QComboBox(this);
    m_cmbFilter->setObjectName(QStringLiteral("cmbFilter"));
    m_cmbFilter->setEditable(false); // typed characters are refused
    placeTwips(m_cmbFilter, 4140, 360, 1872, 288);
    m_cmbFilter->hide();

    m_labelCode = makeLabel(this, QStringLiteral("Label1_0"), QStringLiteral("Search Code"), 120, 660, 1212, 252);
    m_labelName = makeLabel(this, QStringLiteral("Label1_1"), QStringLiteral("Search Description / Name"), 1320, 660,
                            2772, 252);
    // The labels reach down behind the search boxes: their words stand at
    // their top, clear of the boxes (centred, the boxes would cut them).
    for (QLabel *label : {m_labelCode, m_labelName}) label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_codeSearch = new QLineEdit(this);
    m_codeSearch->setObjectName(QStringLiteral("CodeSearch"));
    m_codeSearch->setToolTip(QStringLiteral("To search for an item by code type the first characters here."));
    placeTwips(m_codeSearch, 120, 840, 1092, 288);
    m_nameSearch = new QLineEdit(this);
    m_nameSearch->setObjectName(QStringLiteral("NameSearch"));
    m_nameSearch->setToolTip(
            QStringLiteral("To search for an item by description or name - type the first characters here."));
    placeTwips(m_nameSearch, 1320, 840, 4692, 288);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DebtorsCode"));
    m_grid->setToolTip(QStringLiteral("Select the required item by clicking on it in the list and pressing enter "
                                      "(or double click on the row after selecting an account)."));
    placeTwips(m_grid, 120, 1140, 5892, 4632);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed); // resizing is refused
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->hide();
    m_grid->setDragEnabled(false); // drags start by hand (startDrag)
    m_model = new RecordsetModel(this);
    m_model->setObjectName(QStringLiteral("Data1"));
    m_grid->setModel(m_model);
    m_model->apply(m_grid);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onGridRowChanged(current.row()); });

    for (QObject *o :
         {static_cast<QObject *>(m_codeSearch), static_cast<QObject *>(m_nameSearch), static_cast<QObject *>(m_grid),
          static_cast<QObject *>(m_grid->viewport()), static_cast<QObject *>(m_cmbFilter)})
        o->installEventFilter(this);

    connect(m_btnSelect, &QToolButton::clicked, this, &CustPickList::pickOrPutAway);
    connect(m_btnNew, &QToolButton::clicked, this, [this] { runToolbar(pickListHooks().nInsert_Click); });
    connect(m_btnDelete, &QToolButton::clicked, this, [this] { runToolbar(pickListHooks().NDelete_Click); });
    connect(m_btnMasterFile, &QToolButton::clicked, this, [this] { runToolbar(pickListHooks().NMaster_Click); });
    connect(m_btnChangeName, &QToolButton::clicked, this, [this] { runToolbar(pickListHooks().nMemo_Click); });
    m_btnNew->setEnabled(bool(pickListHooks().nInsert_Click));
    m_btnDelete->setEnabled(bool(pickListHooks().NDelete_Click));
    m_btnMasterFile->setEnabled(bool(pickListHooks().NMaster_Click));
    m_btnChangeName->setEnabled(bool(pickListHooks().nMemo_Click));

    onLostFocus(
            m_branchCode, [this] { BranchCode_LostFocus(); }, this);
    onLostFocus(
            m_cmbBranch, [this] { cmbBranch_LostFocus(); }, this);
    connect(m_cmbFilter, &QComboBox::activated, this, [this] { cmbFilter_Click(); });
}

void CustPickList::setStockCombosVisible(bool visible)
{
    m_cmbFilter->setVisible(visible);
    m_cmbBranch->setVisible(visible);
}

void CustPickList::setBranchBoxesVisible(bool visible)
{
    m_branchCode->setVisible(visible);
    m_branchName->setVisible(visible);
    m_label24->setVisible(visible);
}

void CustPickList::setRecordset(std::unique_ptr<Recordset> rs)
{
    m_scope.reset();
    bindRecords(std::move(rs));
}

void CustPickList::bindRecords(std::unique_ptr<Recordset> rs)
{
    m_model->setRecordset(nullptr);
    m_rs = std::move(rs);
    m_seen = DatabaseStamp::of(*m_db);
    m_model->setRecordset(m_rs.get());
    m_model->apply(m_grid);
    if (m_rs && m_rs->recordCount() > 0) m_rs->moveFirst(); // asks for the first row only, never counts
    syncGridToRecordset();
}

bool CustPickList::isEmptyList() const { return !m_rs || !m_rs->isOpen() || m_rs->recordCount() < 1; }

PickSelection CustPickList::currentSelection() const
{
    PickSelection s;
    s.caption = caption();
    if (isEmptyList() || m_rs->eof() || m_rs->bof()) return s;
    const int row = int(m_rs->absolutePosition());
    if (row < 0) return s;
    s.code = m_model->cellText(row, 0);
    s.name = m_model->columnCount() > 1 ? m_model->cellText(row, 1) : QString();
    Recordset &rs = *m_rs;
    s.recordBranch = fieldText(rs, "BranchCode");
    s.branch = s.recordBranch;
    s.company = fieldText(rs, "CompanyCode");
    if (rs.fieldIndex("ID") >= 0 && !rs.value("ID").isNull()) s.id = rs.value("ID").toLongLong();
    s.branchFilter = m_cmbBranch->currentText();
    if (rs.fieldIndex("Summarise") >= 0)
        s.summarise = !rs.value("Summarise").isNull() && rs.value("Summarise").toBool();
    if (rs.fieldIndex("SummaryOrder") >= 0) s.summaryOrder = rs.value("SummaryOrder");
    if (rs.fieldIndex("AvgCost") >= 0 && !rs.value("AvgCost").isNull()) s.avgCost = rs.value("AvgCost").toDouble();
    if (rs.fieldIndex("ForeignPrice") >= 0) s.foreignPrice = rs.value("ForeignPrice");
    s.stockCode = fieldText(rs, "StockCode");
    return s;
}

void CustPickList::setCurrentBookmark(Bookmark bookmark)
{
    if (!m_rs) return;
    m_rs->setBookmark(bookmark);
    syncGridToRecordset();
    highlightCurrent();
}

void CustPickList::syncGridToRecordset()
{
    const int row = m_model->currentRow();
    m_syncing = true;
    if (row >= 0)
        m_grid->setCurrentIndex(m_model->index(row, 0));
    else
        m_grid->setCurrentIndex(QModelIndex());
    m_syncing = false;
    if (row >= 0) m_grid->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtCenter);
}

void CustPickList::highlightCurrent()
{
    m_grid->clearSelection();
    const int row = m_model->currentRow();
    if (row >= 0) m_grid->selectRow(row);
}

void CustPickList::onGridRowChanged(int row)
{
    if (m_syncing || !m_rs || row < 0) return;
    const Bookmark b = m_model->bookmarkAt(row);
    if (b != 0) m_rs->setBookmark(b);
}

void CustPickList::showEvent(QShowEvent *event)
{
    refreshWhenChanged();
    MdiChild::showEvent(event);
}

void CustPickList::showFor(const QString &callerKey, const PickListScope &scope)
{
    if (m_scope != scope && m_rs) {
        m_scope = scope;
        reopen(isCodeOrder(m_rs->name()) ? codeOrderStatement(m_kind) : nameOrderStatement(m_kind));
    }
    showForCaller(callerKey, true);
}

void CustPickList::showFor(const QString &callerKey) { showForCaller(callerKey, false); }

void CustPickList::showForCaller(const QString &callerKey, bool scoped)
{
    if (!scoped && m_scope && m_rs) {
        m_scope.reset();
        reopen(isCodeOrder(m_rs->name()) ? codeOrderStatement(m_kind) : nameOrderStatement(m_kind));
    }
    refreshWhenChanged(); // also when the list is shown already
    if (QWidget *caller = callerOf(this)) m_caller = caller;
    const bool firstShown = !formSubWindow(this);
    showForm();
    setTag(callerKey);
    QWidget *win = formWindow(this);
    const bool wasMinimised = win->isMinimized();
    win->setWindowState(win->windowState() & ~Qt::WindowMinimized);
    // Shown the first time it takes its place (beside this caller, else by
    // the main window's right edge); brought back from its icon bar it would
    // take its old place again, and shown already it may lie over this
    // caller's boxes: it goes beside this caller. A list shown clear of them
    // stays where it is.
    if (firstShown || wasMinimised || (m_caller && coversControlsOf(this, m_caller))) place();
    win->raise();
}

void CustPickList::showForCode(const QString &callerKey, const QString &code)
{
    showFor(callerKey);
    m_codeSearch->setText(code);
    m_codeSearch->setFocus(Qt::OtherFocusReason);
}

void CustPickList::pickOrPutAway()
{
    if (isEmptyList())
        minimise();
    else
        SelectionMade();
}

void CustPickList::minimise()
{
    setTag(QString());
    minimiseForm(this);
}

bool CustPickList::isMinimised() const { return formWindow(const_cast<CustPickList *>(this))->isMinimized(); }

void CustPickList::SelectionMade()
{
    PickListSide side;
    side.caption = caption();
    side.tag = tag();
    side.empty = isEmptyList();
    side.clearTag = [this] { setTag(QString()); };
    side.minimise = [this] { minimise(); };
    side.toStockCodeSearch = [](const QString &stockCode) {
        if (CustPickList *stock = pickList(PickListKind::StockItems)) stock->codeSearchBox()->setText(stockCode);
    };
    dispatchPick(side, side.empty ? PickSelection{} : currentSelection());
}

void CustPickList::refreshWhenChanged()
{
    if (!m_rs || !m_rs->isOpen()) return;
    if (DatabaseStamp::of(*m_db) == m_seen) return;
    requeryRecords();
}

void CustPickList::requeryRecords()
{
    if (!m_rs || !m_rs->isOpen()) return;
    m_seen = DatabaseStamp::of(*m_db);
    m_model->setRecordset(nullptr);
    m_rs->requery();
    m_model->setRecordset(m_rs.get());
    m_model->apply(m_grid);
    syncGridToRecordset();
}

void CustPickList::reopen(const QString &sql)
{
    if (!m_scope) {
        bindRecords(std::make_unique<Recordset>(*m_db, sql, RecordsetType::Dynaset));
        return;
    }
    // The list's statements are "SELECT * FROM <table> ORDER BY ...": the scope goes before the order.
    QString scoped = sql;
    scoped.replace(QLatin1String(" ORDER BY "), QLatin1String(" WHERE CompanyCode = ? AND BranchCode = ? ORDER BY "));
    bindRecords(std::make_unique<Recordset>(*m_db, scoped, RecordsetType::Dynaset,
                                            Binds{Variant(m_scope->company), Variant(m_scope->branch)}));
}

namespace {

MasterKind searchKind(PickListKind kind)
{
    switch (kind) {
    case PickListKind::Suppliers: return MasterKind::Creditors;
    case PickListKind::GeneralLedger: return MasterKind::GeneralLedger;
    case PickListKind::StockItems: return MasterKind::Stock;
    case PickListKind::Customers:
    case PickListKind::SupplierEquivalents: break;
    }
    return MasterKind::Debtors;
}

} // namespace

void CustPickList::CodeSearch_KeyUp()
{
    m_nameSearch->clear();
    const QString text = m_codeSearch->text();
    if (text.isEmpty()) return;
    m_grid->clearSelection();
    if (isEmptyList()) return;
    refreshWhenChanged();
    std::optional<Bookmark> hit;
    if (m_kind == PickListKind::StockItems && programState().ClothingMode) {
        hit = locateInListOrder(*m_rs, QStringLiteral("NewCode"), text);
    } else if (m_kind == PickListKind::SupplierEquivalents) {
        if (m_rs->index() != kStockCodeIndex) {
            m_model->setRecordset(nullptr);
            m_rs->setIndex(kStockCodeIndex);
            m_model->setRecordset(m_rs.get());
            m_model->apply(m_grid);
        }
        if (m_rs->seek(QStringLiteral(">="), {Variant(text)})) hit = m_rs->bookmark();
    } else {
        if (!isCodeOrder(m_rs->name())) reopen(codeOrderStatement(m_kind));
        // The exact code of the current company wins, in the list's branch first
        // (the branch box of a stock list, else the branch of the row current).
        QString branch;
        if (m_cmbBranch && m_cmbBranch->isVisible() && !m_cmbBranch->currentText().trimmed().isEmpty())
            branch = m_cmbBranch->currentText();
        else if (!m_rs->eof() && !m_rs->bof())
            branch = m_rs->value("BranchCode").toText();
        hit = locateCode(*m_rs, searchKind(m_kind), programState().CurrentCompanyCode, branch, text);
    }
    showSearchResult(hit, m_codeSearch);
}

void CustPickList::showSearchResult(std::optional<Bookmark> hit, QLineEdit *box)
{
    if (isEmptyList()) return;
    if (hit)
        m_rs->setBookmark(*hit);
    else
        m_rs->moveFirst();
    syncGridToRecordset();
    highlightCurrent();
    box->setFocus(Qt::OtherFocusReason);
}

void CustPickList::NameSearch_KeyUp()
{
    const QString text = m_nameSearch->text();
    if (text.isEmpty() || isEmptyList()) return;
    m_codeSearch->clear();
    m_grid->clearSelection();
    refreshWhenChanged();
    const bool clothing = m_kind == PickListKind::StockItems && programState().ClothingMode;
    std::optional<Bookmark> hit;
    if (m_kind == PickListKind::SupplierEquivalents) {
        hit = locateInListOrder(*m_rs, pickListNameField(m_kind), text);
    } else if (clothing) {
        hit = locateInListOrder(*m_rs, QStringLiteral("StockName"), text);
    } else {
        if (isCodeOrder(m_rs->name())) reopen(nameOrderStatement(m_kind));
        hit = locateFirstAtOrAfter(*m_rs, pickListNameField(m_kind), text);
    }
    showSearchResult(hit, m_nameSearch);
}

void CustPickList::cmbFilter_Click()
{
    if (m_kind != PickListKind::StockItems) {
        if (CustPickList *stock = pickList(PickListKind::StockItems)) stock->cmbFilter_Click();
        return;
    }
    const WaitCursor wait;
    const ProgramState &state = programState();
    const StockListSource src = stockListSource(*m_db, state.CurrentCompanyCode, state.CurrentUserName,
                                                m_cmbBranch->currentText(), m_cmbFilter->currentText());
    {
        const QSignalBlocker block(m_cmbBranch);
        m_cmbBranch->clear();
        m_cmbBranch->addItems(src.branchEntries);
        m_cmbBranch->setEditText(src.branchChoice);
    }
    setRecordset(std::make_unique<Recordset>(*m_db, src.sql, RecordsetType::Dynaset, src.binds));
}

void CustPickList::runToolbar(const std::function<void(CustPickList &)> &command)
{
    if (command) command(*this);
}

void CustPickList::Form_Activate()
{
    if (isMinimised()) return;
    place();
    if (isEmptyList() || m_rs->eof() || m_rs->bof()) return;
    QString branch = fieldText(*m_rs, "BranchCode");
    m_branchCode->setText(branch);
    m_branchName->setText(GetBranchName(branch));
}

void CustPickList::place()
{
    QMdiArea *area = FormRegistry::global().mdiArea();
    if (!area) return;
    if (m_caller && formSubWindow(m_caller) && formSubWindow(m_caller)->isVisible() &&
        !formSubWindow(m_caller)->isMinimized()) {
        placeBeside(this, m_caller);
        return;
    }
    QWidget *win = formWindow(this);
    const int mainW = int(pixelsToTwips(area->viewport()->width()));
    const int mainH = int(pixelsToTwips(area->viewport()->height()));
    const int ownW = int(pixelsToTwips(win->width()));
    const int ownH = int(pixelsToTwips(win->height()));
    const int left = mainW > ownW ? mainW - ownW - 300 : 300;
    const int top = mainH > ownH ? mainH / 2 - ownH / 2 - 200 : 200;
    moveFormTwips(this, left, std::max(0, top));
    keepInsideArea(this);
}

void CustPickList::BranchCode_LostFocus()
{
    QString copy = m_branchCode->text();
    m_branchName->setText(GetBranchName(copy));
}

void CustPickList::cmbBranch_LostFocus()
{
    m_branchCode->setText(m_cmbBranch->currentText());
    QString copy = m_branchCode->text();
    m_branchName->setText(GetBranchName(copy));
}

bool CustPickList::searchKeyPress(QLineEdit *box, int key)
{
    Q_UNUSED(box);
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        m_grid->setFocus(Qt::OtherFocusReason);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &press);
        const QModelIndex cur = m_grid->currentIndex();
        if (cur.isValid()) m_grid->setCurrentIndex(m_model->index(cur.row(), 0));
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        SelectionMade();
        return true;
    }
    return false;
}

bool CustPickList::gridKeyPress(int key, Qt::KeyboardModifiers mods)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pickOrPutAway();
        return true;
    case Qt::Key_Escape:
        setTag(QString());
        minimise();
        return true;
    case Qt::Key_F10:
        if (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
            if (const auto &menu = pickListHooks().showContextMenu) menu(*this, mapToGlobal(QPoint(0, 0)));
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CustPickList::startDrag()
{
    if (isEmptyList()) return;
    const PickSelection s = currentSelection();
    if (m_kind == PickListKind::StockItems && !programState().ClothingMode && s.summarise) return;
    DragSourceKey() = s.dragKey();
    auto *drag = new QDrag(m_grid);
    drag->setMimeData(pickDragMimeData(PickDrag{s.dragKey(), s.code, s.name, s.branch}));
    runDrag(drag, Qt::CopyAction);
}

bool CustPickList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // The product type is chosen from the list only: a typed character
        // neither picks an entry nor reloads the list.
        if (watched == m_cmbFilter) return !ke->text().isEmpty() && ke->text().at(0).isPrint();
        if (watched == m_codeSearch || watched == m_nameSearch)
            return searchKeyPress(static_cast<QLineEdit *>(watched), ke->key());
        if (watched == m_grid) return gridKeyPress(ke->key(), ke->modifiers());
    }
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool navigation =
                key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == m_codeSearch && !navigation) CodeSearch_KeyUp();
        if (watched == m_nameSearch && !navigation) NameSearch_KeyUp();
        return false;
    }
    if (watched == m_grid->viewport()) {
        // A double click on a row picks it; on an empty list (where the grid
        // has no cell to signal a double click on) it puts the list away.
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (isEmptyList() || m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid())
                pickOrPutAway();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::RightButton) {
                // The row under the mouse becomes current first, as a left
                // click makes it, for the menu's items act on the current row;
                // below the last row the current row stays.
                const QModelIndex at = m_grid->indexAt(me->position().toPoint());
                if (at.isValid() && at.row() != m_grid->currentIndex().row()) m_grid->setCurrentIndex(at);
                if (const auto &menu = pickListHooks().showContextMenu) menu(*this, me->globalPosition().toPoint());
                return true;
            }
        }
        return m_drag.handle(event);
    }
    return MdiChild::eventFilter(watched, event);
}
