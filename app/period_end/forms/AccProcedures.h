#pragma once
// "Routine Procedures": the console of the period-end work. The grid shows the
// financial calendar, one column per module; a double click on a cell closes
// that period to the module's postings or opens it again (the calendar row
// the grid row shows, by its ID). The buttons open the
// financial calendar list, prepare the recalculate window for a module, run
// the customer and supplier ageing as at today's period (progress shown here),
// and close off the previous year's income and expense. The grid is read
// again whenever the window becomes active, so a calendar changed meanwhile
// (a new financial year) shows at once. It opens in the middle of the main
// window, after a warning when the calendar is empty; Exit closes the
// configuration menu and the calendar list with it.

#include "period_end/core/ProgressSink.h"
#include "ui/MdiChild.h"

#include <memory>

class Database;
class QLabel;
class QMouseEvent;
class QProgressBar;
class QPushButton;
class QTableWidget;

class AccProcedures : public MdiChild, public ProgressSink {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 9000;
    static constexpr int kHeightTwips = 6600;

    explicit AccProcedures(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // Loads (or finds) the window, shows it and brings it to the front.
    static AccProcedures *open();

    // Reads the calendar into the grid.
    void fillGrid();
    // The toggle of a grid cell (row 1.., module column 1..4); headings do nothing.
    void toggleCell(int row, int column);
    // A double click on the grid: on a module cell its toggle; on a heading
    // (the month column or the heading row), the toggle of the module cell
    // that was current before (the headings never become the current cell).
    void Grid1_DblClick(int row, int column);

    // ProgressSink: the ageing runs' step text and gauge.
    void setStep(const QString &text) override;
    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;

public slots:
    void Exit_Click();
    void BFinancialCalendar_Click();
    void btnClosePreviousYear_Click();
    void DebtorsAging_Click();
    void CreditorsAging_Click();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void runAgeing(bool customers);

    std::shared_ptr<Database> m_db;
    QTableWidget *m_grid = nullptr;
    QProgressBar *m_gauge = nullptr;
    QLabel *m_progress = nullptr;
    // The grid's current module cell (row 1.., column 1..4): the first one
    // until the clerk moves.
    int m_currentRow = 1;
    int m_currentColumn = 1;
};
