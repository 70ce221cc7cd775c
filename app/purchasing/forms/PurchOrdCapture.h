#pragma once
// The purchase order window: the header of the order (numbers, branch,
// supplier, dates, the exchange factor and totals), its notes, and the grid of
// its lines bound to PurchaseOrders. It shows one retrieved selection, which
// it keeps (PurchaseSelection): its caption names the view, its Tag the
// layout (local or import). Typing into a line runs the line arithmetic; a
// stock code typed or picked fills the line from the item; the header's
// right-click menu copies a header value onto every line; the grid's column
// layout is saved per layout name and view. Place Order stamps and places
// the lines; Cost lands the local amount, duty per duty-rate group and
// shipping into every line's landed cost; a double click on the total duty
// shows the duty breakdown window over the window's duty-rate groups. Called
// up by indent, the window receives the indent into stock and builds its
// purchase journal; it prints the order, a supplier's orders and the indent's
// costing.
//
// What each view shows: a new order is dated today (a local one at rate 1);
// a loaded order shows its first line's branch (a blank one blank); costing
// and checking in lock the order number, have no notes and stand the grid
// right under the header in a window a few lines high; checking in dates the
// receipt today. Costing, checking in and any view called up by indent load
// only the lines of the order type chosen (a line typed in the window is
// stored with it). A stock code typed into a line of an order being captured
// completes from the stock items; the date boxes and their buttons open the
// date picker; a supplier row dragged from the supplier list fills the
// supplier, a row of another list is refused.

#include "purchasing/core/DutyRates.h"
#include "purchasing/core/OrderLayouts.h"
#include "purchasing/core/PurchaseSelection.h"

#include "masters/core/ChangeOrder.h"

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "db/recordset.h"
#endif

#include <QString>
#include <memory>

class Database;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class RecordBinder;
class RecordsetModel;
struct OrderTotals;
struct PickDrag;
struct PickSelection;

class PurchOrdCapture : public MdiChild {
    Q_OBJECT

public:
    PurchOrdCapture(std::shared_ptr<Database> db, const PurchaseSelection &selection, OrderView view,
                    QWidget *parent = nullptr);
    ~PurchOrdCapture() override;

    // The window that is open, if any.
    static PurchOrdCapture *current();
    // Shows the window loaded for its order: a little above the middle of the
    // main window, as wide as the main window less 200 twips, 50 twips from
    // its left edge.
    void showPlaced();
    // Saves the row being edited and closes the window; false (window kept)
    // when the row's save is refused.
    static bool closeCurrent();
    // False when the loading was left unfinished on an error.
    bool loaded() const { return m_loaded; }

    const PurchaseSelection &selection() const { return m_selection; }
    const std::shared_ptr<Database> &database() const { return m_db; }
    OrderView view() const { return m_view; }
    RecordsetModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    Recordset *lines() const { return m_lines.get(); }

    // The grid column showing a field (compared exactly), -1 when none.
    int GetColumnNo(const QString &field) const;
    // Applies the saved layout of the view to the grid ("Invalid Form Layout" per row out of range).
    void PurchOrdLayout();
    LayoutKey layoutKey() const;

    // Header totals from the loaded lines.
    void RetrieveTotals();
    // The duty-rate groups of the loaded selection, rebuilt (the breakdown window follows).
    void RetrieveDutyRates();
    const std::shared_ptr<DutyRateGroups> &dutyGroups() const { return m_dutyGroups; }
    // Fills the current line from a stock item (the pick list's choice or a typed code).
    void InsertStockDetails(const QString &itemBranch, const QString &code);
    void pickStockItem(const PickSelection &s);
    void pickSupplier(const PickSelection &s);
    // A row dropped on the supplier: a supplier's code and name are taken, any
    // other row is refused ("Only suppliers may be dropped onto this field");
    // the supplier list is put away either way.
    void HandleSupplierDrop(const PickDrag &drag);
    // The date picker on a date box (a double click on it, or its button).
    void pickDate(QLineEdit *field);

    // The header allocations, hiding the current column, the layout reset.
    void allocate(PurchaseOrderAllocation allocation);
    void hideCurrentColumn();
    void resetLayout();
    // Deletes the current line after the question.
    void deleteCurrentLine();
    // The grid's own delete (the Delete key): the current line, without a
    // question, where the view lets the grid take deletes (a new order called
    // up by its number); on the new-row line it drops what was typed.
    void gridDeleteLine();
    void SavePurchOrderMemo();

    // The header boxes (named as the window's controls).
    QLineEdit *box(const QString &name) const;

    // True from a right button press on the grid while column arranging
    // (PurchaseOrderDragMode) is on until the button is released (the drop).
    bool columnDragActive() const { return m_columnDragActive; }

public slots:
    void Exit_Click();
    void PlaceOnOrder_Click();
    void Cost_Click();
    void DutyCosts_DblClick();
    // A double click, Page Down or the list button on Supplier: the supplier
    // pick list for the order, its code search emptied and in the focus.
    void SuppCode_DblClick();
    // Receives the loaded indent into stock (the Receive Goods button).
    void Receive_Click();
    // The purchase journal of the loaded indent, in the cash book's journal
    // window (the Accounts button of an indent).
    void BuildAccountsScreen();
    // The order, or the supplier's orders, and the indent's costing printouts.
    void ButtonPrint_Click();
    void PrintCosting_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // Loads the selection's lines and the view; false when the error
    // handler's answer left the loading unfinished.
    bool load();
    // What the view shows and allows: the header's numbers, dates and branch,
    // the notes, and where the grid stands.
    void applyViewSettings();
    void fillNewLineKeys(RecordBinder &row);
    // Deletes the stored line of this grid row (not one received into stock)
    // with the serial numbers captured for it.
    void removeLine(int row);
    void placeGrid();
    // Widens the number columns to show the figures of the lines in view whole.
    void fitFigureColumns();
    // True when the column is the stock code of a line being captured (the
    // type-ahead, the stock list on Page Down and the look-up act there).
    bool capturingStock(int column) const;
    // Opens the Stock Items list for the line's stock code.
    void showStockPickList();
    void onBeforeColUpdate(int row, int column, const Variant &value);
    void onAfterColUpdate(int row, int column);
    void writeCell(int row, const QString &field, const Variant &value);
    std::vector<std::int64_t> loadedLineIds() const;
    // The loaded lines that carry this order number (trimmed), with those
    // that carry none.
    std::vector<std::int64_t> loadedLinesOfOrder(const QString &orderNo) const;
    // True when every loaded line is the order the header names: called up by
    // order number, or a new order.
    bool showsOneOrder() const;
    // The job card of the order of this number: the header's (its order
    // number's Tag) when the window shows one order, else that of the order's
    // stored lines (called up by a supplier or stock code, the header's came
    // from the first line called up, of whichever order that was).
    QString jobCardOfOrder(const QString &orderNo) const;
    // The loaded lines that are the order the header's number names, which
    // take the header's values when it is printed or placed, and the job card
    // they take (none when empty).
    struct HeaderOrderLines {
        std::vector<std::int64_t> lines;
        QString jobCard;
    };
    HeaderOrderLines linesOfHeaderOrder() const;
    // Copies a header value onto these lines (the row being typed written
    // first by the caller), with this job card for the order number.
    void allocateTo(PurchaseOrderAllocation allocation, const std::vector<std::int64_t> &lines, const QString &jobCard);
    // The window's selection follows a new value of the key the lines were
    // called up by that a write gave them (an order number, indent or
    // supplier allocated or placed).
    void followSelectionKey(OrderKey key, const QString &value);
    // Reads the lines again after a write through the window: the lines it
    // has loaded stay, whether they still match the selection or not (a line
    // checked in as received in full no longer owes anything; a line given a
    // new order number), with any other line that now matches it. `kept`:
    // the loaded lines (loadedLineIds()).
    void rereadLines(const std::vector<std::int64_t> &kept);
    // The grid on the first line, in `column` (its first where none).
    void backToFirstLine(int column);
    // Runs the Cost button's costing before receiving or building the journal,
    // when the window offers it; false when it was refused or failed.
    bool costBeforePosting();
    // The Cost button's run; false when it was refused or failed. Run for
    // posting, a refusal in any pass undoes the whole run.
    bool costLines(bool forPosting = false);
    // Column arranging: a right-button drag of a grid column onto another.
    bool arrangeColumnsEvent(QObject *watched, QEvent *event);
    void endColumnDrag();
    void scrollGridAtEdge(int x);
    void showTotals(const OrderTotals &totals);

    std::shared_ptr<Database> m_db;
    PurchaseSelection m_selection;
    OrderView m_view;
    std::unique_ptr<Recordset> m_lines;
    RecordsetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    bool m_filling = false;
    int m_gridTopTwips = 2280;
    QString m_notesLoaded;
    QString m_notesOrderNo; // the order number the notes shown were read or last saved under
    // The notes saved as the window closes: only when they changed or the order's number did.
    // They stay with the order: under the header's number once a loaded line
    // carries it, else under the number they were shown for (a number retyped
    // in the header but never given to the lines is no order's yet).
    void saveChangedNotes();
    // Saves the notes box under this order number.
    void saveNotesUnder(const QString &orderNo);
    // The document key the serial numbers of the line being added wait under
    // until the line is stored and has its ID (empty before the first new line).
    QString m_unstoredSerialsKey;
    void beginUnstoredLineSerials(RecordBinder &row);
    void discardUnstoredLineSerials();
    bool m_loaded = false;
    bool m_returningToRow = false;
    bool m_columnDragActive = false;
    int m_dragColumn = -1;
    qint64 m_lastEdgeScroll = 0;
    std::shared_ptr<DutyRateGroups> m_dutyGroups = std::make_shared<DutyRateGroups>();
};
