#pragma once
// The list window: one window class for every small list of the program (the
// list kinds of picklists/core/list_kinds.h). An opener takes the window of
// its kind (listWindow(kind), or newListWindow() for the kinds opened afresh
// every time), asks an open one to write the row being typed
// (readyToRefill()), gives it its Caption, records (setRecordset), columns (the
// model's held layout), editing (setEditing), the values it captured of its
// caller (setContext), its caller key (setTag) and its extras (search box,
// buttons, note), and shows it (showList). The window then behaves by its
// Caption:
//  - a pick (double click, Enter in the grid or in the search box) goes to the
//    list dispatch (list_dispatch.h); dragging a row sets DragSourceKey() to
//    the Caption and carries the row's first two columns. In an editable list
//    a double click on an editable cell picks the row only when the dispatch
//    has a row for the Caption and Tag (a caller waits for the pick); else it
//    opens the cell's editor. A double click on the new-row line always edits;
//    Enter on it picks nothing while nothing is typed there (a row typed there
//    is saved and picked, and a pick written back lands in that saved row);
//  - the search box moves to the first (Job Cards: the last, in their
//    descending order) row at or after the typed text by the kind's search;
//    a blank text moves to the first row; a text that finds nothing moves
//    nothing;
//  - editable kinds: a row is saved when left (RecordsetModel's editing) by a
//    click or a key; when that save is refused (its message shown) the grid
//    goes back to the row, so the row shown current is the row every command
//    acts on; a new row takes its kind's defaults before its first save
//    (list_rows.h); a saved row's cell that other rows find theirs by (the
//    name of an account type that accounts use, listCellKept) does not open;
//    a saved new "Sales Agents" row is followed by the list
//    read again in name order; a full text cell refuses the next key with "Cannot enter
//    any more data into this column." ("Tavora");
//  - F1 opens the help of the window's help context; column borders cannot be
//    dragged; a right click on a row makes it current as a left click does
//    (below the last row the current row stays), then opens the kind's menu, which acts on
//    the current row (rightMenu(): the units
//    menus, the commission structure on "Sales Agents"), nothing on the
//    supplier's units, else the context menu (listContextMenuHook(), supplied
//    by the master-records area);
//  - Calendar shows the diary's appointment view; a double click beside the
//    grid of "Job Cards" maximises the window;
//  - Escape in the grid drops the edits of a row not yet saved;
//  - the Delete key in the grid (no cell being edited) of a list that allows
//    deletes runs the context menu's Delete (listDeleteHook()), its question
//    and all; where the menu has no Delete for the list (the foreign exchange
//    rates, the take-on balances, ...) the grid deletes the current row
//    itself, at once, and the list stands on its first row again;
//  - Exit and the close box close the window (a pending row, with the text of
//    an open cell editor, is saved first; when the save is refused the window
//    stays, except while the program quits, which drops the row's edits). Closing never rewrites the
//    financial calendar (every reader orders it by period); closing the
//    calendar's window makes the held calendar read it again; closing the
//    customer's units list closes its unit's job summary too.

#include "ui/DragGate.h"
#include "ui/MdiChild.h"
#include "ui/RecordsetModel.h"

// (moc cannot read the C++20 library headers these pull in; it needs none of them.)
#ifndef Q_MOC_RUN
#include "picklists/core/ListSelection.h"
#include "picklists/core/list_kinds.h"
#include "picklists/core/list_rows.h"
#endif

#include <QPoint>
#include <functional>
#include <map>
#include <memory>

class Database;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QTableView;
class Recordset;
class SalesAgents;

// The context menu of a list window (RtClick), with the Tag it gets: the
// window's Tag followed by its Caption. Supplied by the master-records area.
std::function<void(SalesAgents &list, const QString &menuTag, QPoint globalPos)> &listContextMenuHook();
// The context menu's Delete, run without the menu (the Delete key in the grid
// of a list that allows deletes), with the same Tag: true when the menu has a
// Delete in that context (it ran, question and all); false leaves the row to
// the grid's own delete. Supplied by the master-records area.
std::function<bool(SalesAgents &list, const QString &menuTag)> &listDeleteHook();

// The items of the units lists' pop-up menus, by the item's object name
// (SerialNoUnitMenu: "SerialNumberNew", "SerialNumberDetails",
// "SerialNumberJobCards", "SerialNumberPrintUnits"; UnitJobSummaryMenu:
// "UnitJobSummaryCreateNew", "UnitJobSummaryCopy", "UnitJobSummaryEdit"),
// supplied by the serial-numbers and job-card areas. An item without its
// handler shows disabled.
std::map<QString, std::function<void(SalesAgents &list)>> &unitMenuHandlers();

// The cell editor of the list grids (a full text cell refuses the next key
// with "Cannot enter any more data into this column."), for other grids bound
// to a RecordsetModel the same way; here the refused key is only dropped, the
// cell keeps its text.
class QStyledItemDelegate;
QStyledItemDelegate *newListCellDelegate(RecordsetModel *model, QObject *parent);

// A key typed into the editor of a Yes/No cell: Y writes "Yes", N "No", any
// other printable key is refused with "Enter Y (Yes) or N (No)". True when the
// key was a printable one (and is used up), false for the others (Backspace,
// Escape, navigation), which the editor handles as usual.
class QKeyEvent;
class QLineEdit;
bool typeYesNoKey(QLineEdit *cell, const QKeyEvent *key);
// A printable key typed into a text cell that already holds its capacity of
// characters (0: no limit) with at most one of them selected: true after
// "Cannot enter any more data into this column."; the key is the caller's to
// swallow.
bool refuseKeyInFullCell(const QLineEdit *cell, const QKeyEvent *key, int capacity);

class SalesAgents : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 2568;
    static constexpr int kHeightTwips = 4200;

    explicit SalesAgents(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~SalesAgents() override;

    Database &database() const { return *m_db; }
    std::optional<ListKind> kind() const;

    // Data1: the list's records (owned); the grid follows, keeping its held layout.
    void setRecordset(std::unique_ptr<Recordset> rs);
    Recordset *recordset() const { return m_rs.get(); }
    RecordsetModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    void setEditing(bool add, bool change, bool remove);
    // The row being edited written as leaving the grid writes it (an open
    // cell's text handed to it first). False when the cell or the row was
    // refused (its message shown): the edits stay for the clerk to mend or
    // drop (Escape).
    bool savePendingRow();
    // Asked by an opener before it fills this window afresh (its caption,
    // columns and records): a row being typed in it is written first, as
    // leaving the grid writes it. False when that row was refused (its message
    // shown): the window is shown as it is, in front, the row's edits kept for
    // the clerk to mend or drop (Escape), and the opener leaves it unfilled.
    bool readyToRefill();

    void setContext(const ListContext &context) { m_context = context; }
    const ListContext &context() const { return m_context; }

    // The search box (shown only with a search) and the extra controls.
    void setSearch(std::optional<ListSearch> search);
    QLineEdit *searchBox() const { return m_search; }
    QPushButton *exitButton() const { return m_exit; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *calendarButton() const { return m_calendar; }
    QPushButton *newYearButton() const { return m_newYear; }
    QLabel *noteLabel() const { return m_note; }
    void setHelpContext(int id) { m_help = id; setProperty("HelpContextID", id); }
    // What New Year does (the financial calendar's roll-over, a take-on list's check).
    void setNewYearHandler(std::function<void(SalesAgents &)> handler) { m_newYearHandler = std::move(handler); }
    // What Print does (the units list, the take-on lists).
    void setPrintHandler(std::function<void(SalesAgents &)> handler) { m_printHandler = std::move(handler); }
    // What the Exit button does before the window closes (the template list's
    // "Add Items"); false keeps the window open. The close box only closes.
    void setExitHandler(std::function<bool(SalesAgents &)> handler) { m_exitHandler = std::move(handler); }

    // Normal state, in front, wide enough for its caption and controls; the
    // first time beside the window that opened it (else in the middle of the
    // main window), always inside the main window.
    void showList();
    void minimise();
    bool isMinimised() const;

    bool isEmptyList() const;
    // The current row as a pick.
    ListSelection currentSelection() const;
    // The row the grid shows current: none on an empty list, off the records,
    // or on the new-row line (which is no row, whatever row the recordset
    // still stands on).
    std::optional<ListSelection> currentRow() const;
    // Makes a row current (the grid follows).
    void setCurrentBookmark(Bookmark bookmark);

    // The window's procedures.
    void DispatchListSelection();
    void txtSearchText_Change();
    void NoReSizeColumns();
    void Exit_Click();
    void SalesAgentMenuCommissionStruct_Click();
    void CalendarB_Click();
    // The window's own pop-up menu for its Caption: the units menu on the
    // customer's units list, the job summary menu on a unit's jobs, the sales
    // agent menu on "Sales Agents"; none for any other list (the context menu
    // of listContextMenuHook() serves those).
    std::unique_ptr<QMenu> rightMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    // Leaving a row saves it; when the save is refused the grid goes back to
    // the row left (previous).
    void onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void syncGrid();
    // The grid's own delete (the Delete key where the context menu has no
    // Delete for the list): the current row goes at once, the list stands on
    // its first row; the new-row line has nothing to delete.
    void deleteCurrentRow();
    // The records read again (their order is the statement's), the grid on
    // the row the records stood on.
    void rereadRows();
    // An open cell editor: its text handed to the row (false when the cell
    // refused it; the editor stays open), or dropped.
    bool commitCellEditor();
    void closeCellEditor();
    bool doubleClickPicks(const QModelIndex &index) const;
    // The grid stands on the new-row line with nothing typed into it.
    bool onBlankNewRowLine() const;
    // A click (either button) on a row makes it current, saving the row being
    // left; below the last row the current row stays. False when the row being
    // left could not be saved (the grid stays on it). marksItself: the click
    // goes on to the grid, which marks the row (a left click).
    bool clickRow(QPoint pos, bool marksItself = false);
    void showRightMenu(QPoint globalPos);
    void startDrag();

    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_rs;
    RecordsetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_calendar = nullptr;
    QPushButton *m_newYear = nullptr;
    QLabel *m_note = nullptr;
    std::optional<ListSearch> m_searchRule;
    ListContext m_context;
    int m_help = 0;
    std::function<void(SalesAgents &)> m_newYearHandler;
    std::function<void(SalesAgents &)> m_printHandler;
    std::function<bool(SalesAgents &)> m_exitHandler;
    bool m_syncing = false;
    DragGate m_drag{[this] { startDrag(); }};
};

// The window of a list kind with an instance of its own (created on first use);
// for kinds opened afresh every time, a new window. An opener that fills an
// instance window asks readyToRefill() first: the window may be open with a
// row being typed.
SalesAgents *listWindow(ListKind kind);
SalesAgents *newListWindow();
