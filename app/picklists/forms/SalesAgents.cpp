#include "picklists/forms/SalesAgents.h"

#include "picklists/core/PickSelection.h"
#include "picklists/forms/ListPrinting.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/keys.h"
#include "picklists/messages.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/MainMenuCommands.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/keys.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "ui/Controls.h"
#include "ui/DragRun.h"
#include "ui/FormRegistry.h"
#include "ui/RecordBinder.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMetaProperty>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include <utility>

namespace {

// The cell editor of a list grid: a full text cell refuses the next key with a
// message; a cell edit starting runs the kind's hook; a Yes/No cell of a window
// that asks for it (yesNoKeys) takes Y or N only.
class ListCellDelegate : public QStyledItemDelegate {
public:
    // cutFullCell: a refused key also cuts the cell to one character short of
    // full, as the list windows do; other grids keep the cell's text.
    ListCellDelegate(RecordsetModel *model, QObject *parent, std::function<bool(int column)> yesNoKeys = {},
                     bool cutFullCell = true)
            : QStyledItemDelegate(parent), m_model(model), m_yesNoKeys(std::move(yesNoKeys)), m_cutFullCell(cutFullCell)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_model->beginCellEdit(index.column());
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setProperty("capacity", m_model->cellCapacity(index.column()));
            line->setProperty("yesNo", m_yesNoKeys && m_yesNoKeys(index.column()));
            line->installEventFilter(const_cast<ListCellDelegate *>(this));
        }
        return editor;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (line && event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            const int capacity = line->property("capacity").toInt();
            if (refuseKeyInFullCell(line, ke, capacity)) {
                if (m_cutFullCell) line->setText(line->text().left(capacity - 1));
                return true;
            }
            if (line->property("yesNo").toBool() && typeYesNoKey(line, ke)) return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    RecordsetModel *m_model;
    std::function<bool(int column)> m_yesNoKeys;
    bool m_cutFullCell = true;
};

// The grid of a list window. A key that leaves a row whose save is refused
// puts the grid back on that row (returnedToRow) while the view handles the
// key, and the view then selects the row it moved to: once the key is handled
// the row returned to is selected again.
class ListGrid : public QTableView {
public:
    using QTableView::QTableView;
    bool returnedToRow = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        returnedToRow = false;
        QTableView::keyPressEvent(event);
        if (std::exchange(returnedToRow, false))
            selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

} // namespace

std::function<void(SalesAgents &, const QString &, QPoint)> &listContextMenuHook()
{
    static std::function<void(SalesAgents &, const QString &, QPoint)> hook;
    return hook;
}

std::function<bool(SalesAgents &, const QString &)> &listDeleteHook()
{
    static std::function<bool(SalesAgents &, const QString &)> hook;
    return hook;
}

SalesAgents::SalesAgents(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(QStringLiteral("SalesAgents"), parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Sales Agents"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    // A fixed single border without minimise or maximise buttons: the openers
    // give each list its size.
    setFormFrame(this, FormBorder::FixedSingle, FrameButtons::None);
    setFormFont(this, 7.8, true);
    buildControls();
    m_printHandler = [](SalesAgents &list) { PrintList(list); };
    // Placed in the middle of the main window.
    if (QMdiArea *area = FormRegistry::global().mdiArea()) {
        const int mainW = int(pixelsToTwips(area->viewport()->width()));
        const int mainH = int(pixelsToTwips(area->viewport()->height()));
        const int left = mainW > kWidthTwips ? mainW / 2 - kWidthTwips / 2 : 200;
        const int top = mainH > kHeightTwips ? mainH / 2 - kHeightTwips / 2 - 200 : 200;
        setProperty("placeTwips", QPoint(left, top));
    }
}

SalesAgents::~SalesAgents()
{
    if (m_model) m_model->setRecordset(nullptr);
}

void SalesAgents::buildControls()
{
    m_grid = new ListGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    placeTwips(m_grid, 60, 840, 2472, 3312);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed); // column borders cannot be dragged
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_model = new RecordsetModel(this);
    m_model->setObjectName(QStringLiteral("Data1"));
    m_grid->setModel(m_model);
    // The job items template takes Y or N in its Yes/No columns.
    m_grid->setItemDelegate(new ListCellDelegate(m_model, m_grid, [this](int column) {
        return kind() == ListKind::JobItemsTemplate && m_model->cellIsYesNo(column);
    }));
    m_model->apply(m_grid);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                onCurrentRowChanged(current, previous);
            });
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearchText"));
    placeTwips(m_search, 600, 4080, 1332, 288);
    m_search->hide();
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this] { txtSearchText_Change(); });

    m_print = makeButton(this, QStringLiteral("PrintB"), QStringLiteral("Print"), 0, 0, 972, 852);
    m_print->hide();
    m_exit = makeButton(this, QStringLiteral("Exit"), QStringLiteral("E&xit"), 840, 0, 972, 852);
    m_calendar = makeButton(this, QStringLiteral("CalendarB"), QStringLiteral("Calendar"), 0, 840, 972, 852);
    m_calendar->hide();
    m_newYear = makeButton(this, QStringLiteral("NewYear"), QStringLiteral("New &Year"), 1800, 0, 972, 852);
    m_newYear->hide();
    m_newYear->setEnabled(false);
    m_note = new QLabel(QStringLiteral("Label1"), this);
    m_note->setObjectName(QStringLiteral("Label1"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #800000;"));
    placeTwips(m_note, 0, 2760, 852, 972);
    m_note->hide();

    connect(m_exit, &QPushButton::clicked, this, &SalesAgents::Exit_Click);
    connect(m_newYear, &QPushButton::clicked, this, [this] {
        if (m_newYearHandler) m_newYearHandler(*this);
    });
    connect(m_calendar, &QPushButton::clicked, this, &SalesAgents::CalendarB_Click);
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_printHandler) m_printHandler(*this);
    });
    installEventFilter(this);
}

std::optional<ListKind> SalesAgents::kind() const { return listKindOf(caption()); }

void SalesAgents::setRecordset(std::unique_ptr<Recordset> rs)
{
    m_model->setRecordset(nullptr);
    m_rs = std::move(rs);
    m_model->setRecordset(m_rs.get());
    m_model->apply(m_grid);
    if (m_rs && m_rs->totalCount() > 0) m_rs->moveFirst();
    syncGrid();
    if (kind() == ListKind::UnitsAtCustomer) {
        // The units to print are marked by the clerk on their record selectors,
        // several with the Control key; the list opens with none marked.
        m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_grid->selectionModel()->clearSelection();
    }
    // New rows take the kind's defaults before their first save.
    RecordsetModel::EditHooks hooks;
    hooks.onAddNew = [this](RecordBinder &row) {
        const std::optional<ListKind> k = kind();
        if (!k) return;
        for (const auto &[field, value] :
             newRowDefaults(*m_db, *k, tag(), m_context, programState().CurrentCompanyCode, vb::Date::today()))
            if (m_rs->fieldIndex(field) >= 0) row.setValue(field, value);
    };
    // A new sales agent, once saved, is followed by the list read again in
    // name order (once the grid has finished moving off the saved row).
    hooks.afterInsert = [this](Bookmark) {
        if (kind() != ListKind::SalesAgents) return;
        QMetaObject::invokeMethod(this, &SalesAgents::rereadRows, Qt::QueuedConnection);
    };
    // A saved row's cell that other rows find theirs by (an account type's
    // name that accounts use) keeps its value.
    hooks.cellLocked = [this](int row, int column) {
        const std::optional<ListKind> k = kind();
        if (!k || !m_db || column < 0 || size_t(column) >= m_model->columns().size()) return false;
        const QString field = m_model->columns()[size_t(column)].field;
        return listCellKept(*m_db, *k, field, m_model->value(row, field));
    };
    m_model->setEditHooks(hooks);
}

void SalesAgents::rereadRows()
{
    if (!m_rs || !m_model->isLive()) return;
    // A row being typed is never thrown away by the re-read.
    if (m_model->rowBinder() && m_model->rowBinder()->isDirty()) return;
    const Bookmark at = m_rs->bookmark();
    m_rs->requery();
    m_model->refresh();
    if (at) m_rs->setBookmark(at);
    syncGrid();
}

void SalesAgents::setEditing(bool add, bool change, bool remove)
{
    m_model->setEditing(add, change, remove);
    m_grid->setEditTriggers(add || change ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                    QAbstractItemView::AnyKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
}

void SalesAgents::setSearch(std::optional<ListSearch> search)
{
    m_searchRule = std::move(search);
    m_search->setVisible(m_searchRule.has_value());
    if (!m_searchRule) return;
    // Beside the Exit button, its bottom level with the button's: the
    // design place lies below the window's bottom edge.
    m_search->move(m_exit->x() + m_exit->width() + twipsToPixels(300),
                   m_exit->y() + m_exit->height() - m_search->height());
    if (isVisible()) widenToContents(this);
}

void SalesAgents::showList()
{
    const QPoint place = property("placeTwips").toPoint();
    QWidget *caller = callerOf(this);
    // The take-on lists, wide grids of opening balances, have a border the
    // clerk can drag; every other list keeps its fixed frame.
    const std::optional<ListKind> k = kind();
    const bool takeOn = k == ListKind::DebtorsTakeOnBalances || k == ListKind::CreditorsTakeOnBalances ||
                        k == ListKind::LedgerTakeOnBalances;
    setFormFrame(this, takeOn ? FormBorder::Sizable : FormBorder::FixedSingle, FrameButtons::None);
    showForm();
    QWidget *win = formWindow(this);
    win->setWindowState(win->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    // The frame holds the size the opener gave the list, also when the list
    // was shown before at another size.
    resizeForm(this, size());
    // Wide enough for its caption, its buttons and its grid.
    widenToContents(this);
    if (!property("placed").toBool()) {
        // Beside the window that opened it, else in the middle of the main window.
        if (caller)
            placeBeside(this, caller);
        else if (property("placeTwips").isValid())
            moveFormTwips(this, place.x(), place.y());
        setProperty("placed", true);
    }
    keepInsideArea(this);
    win->raise();
}

void SalesAgents::minimise() { minimiseForm(this); }

bool SalesAgents::isMinimised() const { return formWindow(const_cast<SalesAgents *>(this))->isMinimized(); }

// A list whose database has closed (the program's end) counts as empty: nothing
// to pick, find or drag.
bool SalesAgents::isEmptyList() const { return !m_rs || !m_model->isLive() || m_rs->recordCount() == 0; }

ListSelection SalesAgents::currentSelection() const
{
    ListSelection s;
    s.caption = caption();
    s.kind = dispatchKindOf(s.caption);
    if (isEmptyList() || m_rs->eof() || m_rs->bof()) return s;
    const int row = int(m_rs->absolutePosition());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        s.columnTexts << m_model->cellText(row, c);
        s.values.push_back(m_model->cellValue(row, c));
    }
    for (int f = 0; f < m_rs->fieldCount(); ++f) s.fields[m_rs->field(f).name().toLower()] = m_rs->field(f).value();
    s.bookmark = m_rs->bookmark();
    return s;
}

std::optional<ListSelection> SalesAgents::currentRow() const
{
    if (isEmptyList() || m_rs->eof() || m_rs->bof()) return std::nullopt;
    const QModelIndex current = m_grid->currentIndex();
    if (current.isValid() && current.row() == m_model->newRowLine()) return std::nullopt;
    return currentSelection();
}

void SalesAgents::setCurrentBookmark(Bookmark bookmark)
{
    if (!m_rs) return;
    m_rs->setBookmark(bookmark);
    syncGrid();
}

void SalesAgents::syncGrid()
{
    const int row = m_model->currentRow();
    m_syncing = true;
    m_grid->setCurrentIndex(row >= 0 ? m_model->index(row, 0) : QModelIndex());
    m_syncing = false;
    if (row >= 0) m_grid->scrollTo(m_model->index(row, 0));
}

void SalesAgents::deleteCurrentRow()
{
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row == m_model->newRowLine()) return;
    const int column = m_grid->currentIndex().column();
    bool deleted = false;
    m_syncing = true;
    try {
        deleted = m_model->deleteRow(row);
    } catch (...) {
        // A row another clerk deleted meanwhile: its error goes on to be
        // shown, the rows were read again and the recordset stands on the
        // first. The grid stands there too and follows the clerk again, so
        // the row moved to next is the one every command acts on.
        m_syncing = false;
        syncGrid();
        throw;
    }
    m_syncing = false;
    if (!deleted) return;
    // The recordset stands on its first record again; so does the grid, in
    // the column it was in.
    syncGrid();
    const int first = m_model->currentRow();
    if (first >= 0 && column > 0) m_grid->setCurrentIndex(m_model->index(first, column));
}

void SalesAgents::onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_syncing || !m_model->isLive()) return;
    // Leaving a row saves it. When the save is refused (its message shown) the
    // grid goes back to that row, for the clerk to mend it or drop its edits
    // (Escape): the row the grid shows current is the row the recordset stands
    // on, which every command acts on.
    if (!m_model->submitRow()) {
        m_syncing = true;
        m_grid->setCurrentIndex(previous);
        m_syncing = false;
        static_cast<ListGrid *>(m_grid)->returnedToRow = true;
        return;
    }
    const int row = current.row();
    if (row < 0 || row == m_model->newRowLine()) return;
    if (const Bookmark b = m_model->bookmarkAt(row)) m_rs->setBookmark(b);
}

void SalesAgents::DispatchListSelection()
{
    if (isEmptyList()) return;
    // The blank new-row line holds no row: a pick there picks nothing (the
    // recordset still stands on the row current before), whatever starts it
    // (Enter, the search box, code). A row typed there is saved and picked.
    if (onBlankNewRowLine()) return;
    if (!m_model->submitRow()) return;
    ListSide side;
    side.caption = caption();
    side.tag = tag();
    side.empty = isEmptyList();
    QPointer<SalesAgents> self(this);
    side.clearTag = [self] {
        if (self) self->setTag(QString());
    };
    side.after = [self](AfterPick after) {
        if (!self) return;
        switch (after) {
        case AfterPick::Minimise:
            self->minimise();
            break;
        case AfterPick::Unload:
            formWindow(self.data())->close();
            break;
        case AfterPick::Hide:
            formWindow(self.data())->hide();
            break;
        case AfterPick::Stays:
            break;
        }
    };
    const ListOutcome outcome = dispatchListPick(side, currentSelection());
    // The brand list is put away after every pick, whoever asked for it (a
    // caller with no row of its own, or one closed since, included).
    if (self && outcome != ListOutcome::Handled && self->kind() == ListKind::SelectBrand) {
        self->setTag(QString());
        formWindow(self.data())->close();
    }
}

void SalesAgents::txtSearchText_Change()
{
    if (isEmptyList()) return;
    const QString text = m_search->text();
    if (text.trimmed().isEmpty()) {
        m_rs->moveFirst();
        syncGrid();
        return;
    }
    if (!m_searchRule) return;
    const std::optional<Criteria> c = listSearchCriteria(*m_searchRule, text);
    if (!c) return;
    std::unique_ptr<Recordset> probe = m_rs->clone();
    const bool found = m_searchRule->findLast ? probe->findLast(*c) : probe->findFirst(*c);
    if (!found) return;
    m_rs->setBookmark(probe->bookmark());
    syncGrid();
}

void SalesAgents::NoReSizeColumns() { m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed); }

void SalesAgents::Exit_Click()
{
    if (m_exitHandler && !m_exitHandler(*this)) return;
    formWindow(this)->close();
}

bool SalesAgents::savePendingRow() { return commitCellEditor() && m_model->submitRow(); }

bool SalesAgents::readyToRefill()
{
    // Filling the list afresh (new columns, new records) would drop the row
    // being typed without a word; it is written first or, refused, kept.
    if (savePendingRow()) return true;
    showList();
    return false;
}

bool SalesAgents::commitCellEditor()
{
    const QModelIndex index = m_grid->currentIndex();
    QWidget *editor = index.isValid() ? m_grid->indexWidget(index) : nullptr;
    if (!editor) return true;
    const QMetaProperty text = editor->metaObject()->userProperty();
    if (!m_model->setData(index, text.read(editor))) return false;
    closeCellEditor();
    return true;
}

void SalesAgents::closeCellEditor()
{
    // Closed without handing its text to the row (its focus leaving would).
    const QModelIndex index = m_grid->currentIndex();
    if (index.isValid() && m_grid->indexWidget(index)) m_grid->closePersistentEditor(index);
}

bool SalesAgents::doubleClickPicks(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() == m_model->newRowLine()) return false;
    // The brand list's pick puts it away whoever asked for it, a caller
    // without a row of its own included.
    if (kind() == ListKind::SelectBrand) return true;
    return !(m_model->flags(index) & Qt::ItemIsEditable) || listPickAnswered(caption(), tag());
}

bool SalesAgents::onBlankNewRowLine() const
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || current.row() != m_model->newRowLine()) return false;
    return !(m_model->rowBinder() && m_model->rowBinder()->isAdding());
}

void SalesAgents::closeEvent(QCloseEvent *event)
{
    // The text of an open cell editor belongs to the row as if the clerk had
    // left the cell. A cell or row whose save is refused keeps the window open,
    // for the clerk to mend it or drop its edits (Escape); while the program
    // quits the edits are dropped, so a refused row never blocks the end.
    if (!savePendingRow()) {
        if (!FormRegistry::global().isQuitting()) {
            event->ignore();
            return;
        }
        closeCellEditor();
        m_model->revertRow();
    }
    if (kind() == ListKind::FinancialCalendar && PrimaryDBOpen()) calendarService().invalidate();
    // The customer's units list takes its unit's job summary with it.
    if (kind() == ListKind::UnitsAtCustomer)
        if (auto *jobs =
                    FormRegistry::global().find<SalesAgents>(listKindInfo(ListKind::JobsForUnit).instance.toString()))
            if (jobs != this) formWindow(jobs)->close();
    MdiChild::closeEvent(event);
}

void SalesAgents::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    if (isMinimised()) return;
    const int w = int(pixelsToTwips(width()));
    const int h = int(pixelsToTwips(height()));
    if (w > 600) m_grid->resize(twipsToPixels(w - 300), m_grid->height());
    if (h > 2000) m_grid->resize(m_grid->width(), twipsToPixels(h - 1500));
    if (kind() == ListKind::CreditorsTakeOnBalances && w > 4000)
        m_note->resize(twipsToPixels(w - int(pixelsToTwips(m_note->x())) - 200), m_note->height());
}

namespace {
struct MenuItem {
    const char *name;
    const char *text;
};
const MenuItem kUnitMenu[] = {{"SerialNumberNew", "Create New Serial Number / Unit"},
                              {"SerialNumberDetails", "Unit Details"},
                              {"SerialNumberJobCards", "Unit Job Card Summary"},
                              {"SerialNumberPrintUnits", "Print List Of Units At Customer"}};
const MenuItem kJobSummaryMenu[] = {{"UnitJobSummaryCreateNew", "Create New Job Card"},
                                    {"UnitJobSummaryCopy", "Copy To Next Service"},
                                    {"UnitJobSummaryEdit", "Edit / Update Job"}};
} // namespace

bool refuseKeyInFullCell(const QLineEdit *cell, const QKeyEvent *key, int capacity)
{
    const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint();
    if (capacity <= 0 || !typing || cell->text().size() < capacity || cell->selectedText().size() > 1) return false;
    Msg::show(ListMessages::cannotEnterMoreData());
    return true;
}

bool typeYesNoKey(QLineEdit *cell, const QKeyEvent *key)
{
    if (key->text().isEmpty() || !key->text().at(0).isPrint()) return false;
    const QChar c = key->text().at(0).toUpper();
    if (c == QLatin1Char('Y')) cell->setText(QStringLiteral("Yes"));
    else if (c == QLatin1Char('N')) cell->setText(QStringLiteral("No"));
    else Msg::show(ListMessages::enterYesOrNo());
    return true;
}

QStyledItemDelegate *newListCellDelegate(RecordsetModel *model, QObject *parent)
{
    return new ListCellDelegate(model, parent, {}, false);
}

std::map<QString, std::function<void(SalesAgents &)>> &unitMenuHandlers()
{
    static std::map<QString, std::function<void(SalesAgents &)>> handlers;
    return handlers;
}

std::unique_ptr<QMenu> SalesAgents::rightMenu()
{
    const QString cap = caption();
    const auto menuOf = [this](const char *name, const QString &title, std::initializer_list<MenuItem> items) {
        auto menu = std::make_unique<QMenu>(title, this);
        menu->setObjectName(QString::fromLatin1(name));
        QPointer<SalesAgents> self(this);
        for (const MenuItem &item : items) {
            QAction *action = menu->addAction(QString::fromLatin1(item.text));
            const QString key = QString::fromLatin1(item.name);
            action->setObjectName(key);
            const auto handler = unitMenuHandlers().find(key);
            action->setEnabled(handler != unitMenuHandlers().end() && handler->second);
            if (action->isEnabled())
                connect(action, &QAction::triggered, this, [self, run = handler->second] {
                    if (self) run(*self);
                });
        }
        return menu;
    };
    if (cap == QLatin1String("Units And Serial Numbers At This Customer"))
        return menuOf("SerialNoUnitMenu", QStringLiteral("Serial Numbers / Units Menu"),
                      {kUnitMenu[0], kUnitMenu[1], kUnitMenu[2], kUnitMenu[3]});
    if (cap.left(13) == QLatin1String("Jobs For Unit"))
        return menuOf("UnitJobSummaryMenu", QStringLiteral("Job Summary Menu"),
                      {kJobSummaryMenu[0], kJobSummaryMenu[1], kJobSummaryMenu[2]});
    if (cap == QLatin1String("Sales Agents")) {
        auto menu = std::make_unique<QMenu>(QStringLiteral("Sales Agent Menu"), this);
        menu->setObjectName(QStringLiteral("SalesAgentMenu"));
        QAction *item = menu->addAction(QStringLiteral("Setup Commission Structure"));
        item->setObjectName(QStringLiteral("SalesAgentMenuCommissionStruct"));
        connect(item, &QAction::triggered, this, &SalesAgents::SalesAgentMenuCommissionStruct_Click);
        return menu;
    }
    return nullptr;
}

bool SalesAgents::clickRow(QPoint pos, bool marksItself)
{
    const QModelIndex at = m_grid->indexAt(pos);
    if (!at.isValid()) return true;
    if (at.row() == m_grid->currentIndex().row()) {
        // The right button's menu acts on the clicked cell's column (the job
        // card of a unit's job summary), in the current row as in any other;
        // the row stays and so do its marks.
        if (!marksItself && at.column() != m_grid->currentIndex().column())
            m_grid->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        return true;
    }
    // Leaving the current row saves it; a refused save puts the grid back on it.
    // A left click goes on to the grid, which marks the row itself (with the
    // Control key, in the lists that mark several rows, beside those marked
    // already): moving here marks nothing, or the row would be marked twice,
    // that is unmarked again.
    if (marksItself)
        m_grid->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    else
        m_grid->setCurrentIndex(at);
    return m_grid->currentIndex().row() == at.row();
}

void SalesAgents::showRightMenu(QPoint globalPos)
{
    const QString cap = caption();
    if (cap == QLatin1String("Units And Serial Numbers At This Supplier")) return;
    if (std::unique_ptr<QMenu> menu = rightMenu()) {
        QMenu *shown = menu.release();
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->popup(globalPos);
        return;
    }
    if (const auto &hook = listContextMenuHook()) hook(*this, tag() + cap, globalPos);
}

void SalesAgents::CalendarB_Click()
{
    if (const auto &view = programSteps().ShowAppointmentView)
        view(keys::mainmenu::AppointmentViewCaptionPrefix.toString() +
             TaMainMenu::companyNameOf(m_db, programState().CurrentCompanyCode).trimmed());
}

void SalesAgents::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The job card list fills the main window on a double click beside its grid.
    if (caption() == QLatin1String("Job Cards")) {
        QWidget *win = formWindow(this);
        // The fixed frame lets go of its size to fill the main window; the
        // next opening holds it at the opener's size again (showList).
        if (QMdiSubWindow *sub = formSubWindow(this)) {
            sub->setMinimumSize(0, 0);
            sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        win->setWindowState((win->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    MdiChild::mouseDoubleClickEvent(event);
}

void SalesAgents::SalesAgentMenuCommissionStruct_Click()
{
    try {
        if (isEmptyList()) {
            Msg::show(ListMessages::noSalesAgents());
            return;
        }
        // The new-row line is no agent, whatever row the records still stand on.
        if (!currentRow()) {
            Msg::show(ListMessages::noAgentSelected());
            return;
        }
        const QString agent = m_rs->value(QStringLiteral("Sales Agent")).toText();
        const QString branch = m_rs->value(QStringLiteral("BranchCode")).toText();
        SalesAgents *list = listWindow(ListKind::CommissionStructure);
        if (!list->readyToRefill()) return;
        ListContext context;
        context.agentBranch = branch;
        context.agentName = agent;
        list->setContext(context);
        list->setCaption(QStringLiteral("Sales Agent Commission Structure For ") + agent);
        GridColumn hidden[4];
        const char *keys[] = {"ID", "CompanyCode", "BranchCode", "SalesAgent"};
        std::vector<GridColumn> columns;
        for (int i = 0; i < 4; ++i) {
            hidden[i].field = QString::fromLatin1(keys[i]);
            hidden[i].heading = hidden[i].field;
            hidden[i].visible = false;
            hidden[i].locked = true;
            columns.push_back(hidden[i]);
        }
        GridColumn type, minimum, rate;
        type.field = type.heading = QStringLiteral("ProductType");
        type.locked = false;
        minimum.field = QStringLiteral("MinimumSales");
        minimum.heading = QStringLiteral("Min Sales");
        minimum.locked = false;
        rate.field = QStringLiteral("CommissionPercentage");
        rate.heading = QStringLiteral("Comm Rate");
        rate.widthTwips = 800;
        rate.locked = false;
        columns.insert(columns.end(), {type, minimum, rate});
        list->model()->setColumns(columns);
        list->setRecordset(std::make_unique<Recordset>(
                *m_db,
                QStringLiteral("SELECT * FROM SalesAgentsCommission WHERE CompanyCode = ? AND SalesAgent = ? "
                               "ORDER BY ProductType, MinimumSales"),
                RecordsetType::Dynaset, Binds{Variant(programState().CurrentCompanyCode), Variant(agent)}));
        list->setEditing(true, true, true);
        list->resize(twipsToPixels(5500), list->height());
        list->setTag(branch);
        list->showList();
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Sales Agent Commission Structure"));
    }
}

void SalesAgents::startDrag()
{
    if (isEmptyList()) return;
    const ListSelection s = currentSelection();
    DragSourceKey() = caption();
    auto *drag = new QDrag(m_grid);
    // The sales agents list drags the agent (its 4th column, as its pick
    // gives), not the row's hidden identity.
    const bool agents = caption() == listKindInfo(ListKind::SalesAgents).caption;
    drag->setMimeData(pickDragMimeData(PickDrag{caption(), s.column(agents ? 3 : 0), s.column(1), QString()}));
    runDrag(drag, Qt::CopyAction);
}

bool SalesAgents::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (ke->key() == Qt::Key_F1 && (watched == this || watched == m_grid || watched == m_search)) {
            Msg::showHelp(m_help);
            return true;
        }
        if (watched == m_search) {
            if (enter) {
                DispatchListSelection();
                return true;
            }
            if (ke->key() == Qt::Key_Down || ke->key() == Qt::Key_Up) {
                m_grid->setFocus(Qt::OtherFocusReason);
                QKeyEvent key(QEvent::KeyPress, ke->key(), Qt::NoModifier);
                QApplication::sendEvent(m_grid, &key);
                return true;
            }
        }
        if (watched == m_grid && enter) {
            // Enter that ends the typing in a cell comes up from the cell's
            // editor, which saves the cell: it picks nothing.
            QWidget *focus = QApplication::focusWidget();
            if (focus && focus != m_grid && m_grid->isAncestorOf(focus)) return true;
            if (!isEmptyList()) DispatchListSelection();
            return true;
        }
        // The Menu key: the right button's menu, at the current cell.
        if (watched == m_grid && ke->key() == Qt::Key_Menu) {
            const QRect cell = m_grid->visualRect(m_grid->currentIndex());
            showRightMenu(m_grid->viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint()));
            return true;
        }
        // Delete deletes the current row as the context menu's Delete does,
        // or, where the menu has no Delete for this list, as the grid does.
        if (watched == m_grid && ke->key() == Qt::Key_Delete && ke->modifiers() == Qt::NoModifier &&
            m_model->allowsDelete()) {
            const auto &remove = listDeleteHook();
            if (!remove || !remove(*this, tag() + caption())) deleteCurrentRow();
            return true;
        }
        // Escape drops the edits of the row not yet saved.
        if (watched == m_grid && ke->key() == Qt::Key_Escape && m_model->rowBinder() &&
            m_model->rowBinder()->isDirty()) {
            m_model->revertRow();
            return true;
        }
    }
    if (watched == m_grid->viewport()) {
        // A double click on a row picks it when it is no cell to edit, or when
        // a caller waits for the pick; else it opens the cell's editor (the
        // new-row line is no row to pick).
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (!doubleClickPicks(m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint())))
                return false;
            DispatchListSelection();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::RightButton) {
                if (clickRow(me->position().toPoint())) showRightMenu(me->globalPosition().toPoint());
                return true;
            }
            // When the row being left cannot be saved, a left click goes no
            // further: the grid stays on that row, selected.
            if (me->button() == Qt::LeftButton && !clickRow(me->position().toPoint(), true)) return true;
        }
        // No drag while a cell editor is open (the grid itself holding the
        // focus, as it does after a click, is no editor).
        if (QWidget *focus = QApplication::focusWidget(); focus && focus != m_grid && m_grid->isAncestorOf(focus))
            return false;
        return m_drag.handle(event);
    }
    return MdiChild::eventFilter(watched, event);
}

SalesAgents *listWindow(ListKind kind)
{
    const QString instance = listKindInfo(kind).instance.toString();
    if (instance.isEmpty()) return newListWindow();
    FormRegistry &registry = FormRegistry::global();
    if (auto *w = registry.find<SalesAgents>(instance)) return w;
    auto *w = new SalesAgents(PrimaryDBPtr());
    registry.adopt(instance, w);
    w->setObjectName(QStringLiteral("SalesAgents"));
    return w;
}

SalesAgents *newListWindow()
{
    auto *w = new SalesAgents(PrimaryDBPtr());
    FormRegistry::global().adopt(QString(), w);
    w->setObjectName(QStringLiteral("SalesAgents"));
    return w;
}
