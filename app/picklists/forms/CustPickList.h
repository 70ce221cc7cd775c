#pragma once
// The master-file pick list: one window class, five long-lived instances told
// apart by their Caption ("Customers", "Suppliers", "General Ledger", "Stock
// Items", "Supplier Equivalents"; see picklists/keys.h).
//
// Protocol: a form shows the list with showFor(callerKey) (normal state, its
// key in the Tag, in front) and carries on. The user searches by code
// (CodeSearch) or name (NameSearch), moves with the keyboard or mouse, and
// confirms a row (Enter, double-click, Select), which runs SelectionMade (on an
// empty list they minimise it, a double click anywhere on the grid too): the
// row of (Caption, Tag) writes the record into the caller (pick_dispatch.h).
// Or the user drags the row onto a field of the caller: the drag carries the
// key (Caption + "Code", also kept in DragSourceKey()), the code and the name.
//
// Searches run on every key release in a search box (and when a caller calls
// CodeSearch_KeyUp): the code search puts the list in code order first (the
// stock list's filter is kept, being in code order), the name search in name
// order (outside the clothing mode; reading the whole table); each then makes
// the first record at or after the text current and highlighted, else the
// first record. A search first re-reads the list when another clerk has
// committed since, so rows added appear and rows deleted drop out. The lists
// hold every company and branch, so a search runs across them.
//
// Lifecycle: closing the window only minimises it (the form registry's pick
// list rule); minimising empties the Tag; Escape in the grid does the same.
// The window never blocks the program's end.
//
// Toolbar and context menu: New, Delete, Master File and Change Name run the
// master-record commands of the context menu (pickListHooks(); a command not
// supplied yet leaves its button disabled). Select runs SelectionMade. A right
// click on a row makes that row current first, as a left click does, so the
// menu's commands act on it; below the last row the current row stays.

// (moc cannot read the C++20 library headers these pull in; it needs none of them.)
#ifndef Q_MOC_RUN
#include "picklists/core/PickListSources.h"
#include "picklists/core/PickSelection.h"
#include "shell/core/CompanySettings.h"
#endif

#include "ui/DragGate.h"
#include "ui/MdiChild.h"
#include "ui/RecordsetModel.h"

#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>
#include <memory>

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class Recordset;
class CustPickList;

// The context-menu commands the list's toolbar and right button run, supplied
// by the master-records area; empty while pending.
struct PickListHooks {
    std::function<void(CustPickList &list, QPoint globalPos)> showContextMenu; // RtClick
    std::function<void(CustPickList &list)> nInsert_Click;                     // New Item
    std::function<void(CustPickList &list)> NDelete_Click;                     // Delete Item
    std::function<void(CustPickList &list)> NMaster_Click;                     // Master File
    std::function<void(CustPickList &list)> nMemo_Click;                       // Change Name
};
PickListHooks &pickListHooks();

// The company and branch whose rows alone a list shows for its caller.
struct PickListScope {
    QString company;
    QString branch;
    bool operator==(const PickListScope &) const = default;
};

class CustPickList : public MdiChild {
    Q_OBJECT

public:
    // Design size in twips.
    static constexpr int kWidthTwips = 6168;
    static constexpr int kHeightTwips = 5820;

    CustPickList(PickListKind kind, std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~CustPickList() override;

    PickListKind kind() const { return m_kind; }
    Database &database() const { return *m_db; }

    // Data1: the list's records (owned). Replacing them rebinds the grid, which
    // keeps its held column layout, and makes the first record current.
    Recordset *recordset() const { return m_rs.get(); }
    void setRecordset(std::unique_ptr<Recordset> rs);
    // Reads the records again (rows added and deleted since show) and refreshes the grid.
    void requeryRecords();
    RecordsetModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    QLineEdit *codeSearchBox() const { return m_codeSearch; }
    QLineEdit *nameSearchBox() const { return m_nameSearch; }
    QLineEdit *branchCodeBox() const { return m_branchCode; }
    QLineEdit *branchNameBox() const { return m_branchName; }
    QComboBox *branchCombo() const { return m_cmbBranch; }
    QComboBox *filterCombo() const { return m_cmbFilter; }

    // True when the list has no records.
    bool isEmptyList() const;
    // The current record as a selection (empty when there is none).
    PickSelection currentSelection() const;
    // Makes a record current and highlighted (the grid follows).
    void setCurrentBookmark(Bookmark bookmark);

    // The caller's side: normal window state, the caller key in the Tag, in front.
    // A list narrowed for an earlier caller (below) shows every row again.
    void showFor(const QString &callerKey);
    // The same for a caller that takes only the rows of one company and branch:
    // the list shows those rows alone (in its order, its searches within them)
    // until another caller shows it, or its records are replaced.
    void showFor(const QString &callerKey, const PickListScope &scope);
    const std::optional<PickListScope> &scope() const { return m_scope; }
    // showFor, then the code search box holds `code` and has the focus: a code
    // box opening its list by a double click, Page Down or its button.
    void showForCode(const QString &callerKey, const QString &code);
    // Minimises the window (its Tag is emptied).
    void minimise();
    bool isMinimised() const;

    // Enter, a double click and Select: the current row is picked
    // (SelectionMade); an empty list is put away (minimised).
    void pickOrPutAway();

    // The list's public procedures.
    void SelectionMade();
    void CodeSearch_KeyUp();
    void NameSearch_KeyUp();
    // Reloads the stock list with the branch and product type chosen (whatever
    // instance it is called on, the Stock Items list reloads).
    void cmbFilter_Click();

    // Lays the window out for its list (the builders call it).
    void setStockCombosVisible(bool visible);
    void setBranchBoxesVisible(bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A list shown again (opened, restored) first takes the rows other clerks
    // added or changed since it was read.
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void Form_Activate();
    // Beside the window that opened the list (showFor) while that is shown,
    // else at the right of the main window's client area.
    void place();
    void onGridRowChanged(int row);
    void syncGridToRecordset();
    void highlightCurrent();
    // Opens the list's records from a statement of its table (in the list's
    // scope, when it has one).
    void reopen(const QString &sql);
    void bindRecords(std::unique_ptr<Recordset> rs);
    void showForCaller(const QString &callerKey, bool scoped);
    // The search's end: the record found (else the first) current and highlighted, the focus back in the box.
    void showSearchResult(std::optional<Bookmark> hit, QLineEdit *box);
    void refreshWhenChanged();
    void startDrag();
    bool gridKeyPress(int key, Qt::KeyboardModifiers mods);
    bool searchKeyPress(QLineEdit *box, int key);
    void runToolbar(const std::function<void(CustPickList &)> &command);
    void BranchCode_LostFocus();
    void cmbBranch_LostFocus();

    PickListKind m_kind;
    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_rs;
    RecordsetModel *m_model = nullptr;
    DatabaseStamp m_seen; // the database's state when the records were read

    QWidget *m_toolbar = nullptr;
    QToolButton *m_btnNew = nullptr;
    QToolButton *m_btnDelete = nullptr;
    QToolButton *m_btnMasterFile = nullptr;
    QToolButton *m_btnSelect = nullptr;
    QToolButton *m_btnChangeName = nullptr;
    QLabel *m_label24 = nullptr;
    QComboBox *m_cmbBranch = nullptr;
    QLineEdit *m_branchCode = nullptr;
    QLineEdit *m_branchName = nullptr;
    QComboBox *m_cmbFilter = nullptr;
    QLabel *m_labelCode = nullptr;
    QLabel *m_labelName = nullptr;
    QLineEdit *m_codeSearch = nullptr;
    QLineEdit *m_nameSearch = nullptr;
    QTableView *m_grid = nullptr;
    bool m_syncing = false;
    DragGate m_drag{[this] { startDrag(); }};
    QPointer<QWidget> m_caller; // the window showFor was called from
    std::optional<PickListScope> m_scope;
};
