#pragma once
// "Stock Take Capture": the rows of a retrieved stock take, where only the
// count is typed (each count saved as it is committed; an empty count is "not
// counted"; a count that is no number is refused and the row keeps its count),
// and the write-off of count less snapshot. A selection holding a
// posted row, or none, or retrieved without a stock take ID, is read-only and
// cannot be written off; each retrieval sets this afresh. The window has
// minimise and close buttons but no maximise button. "Print Stock Count Report"
// and "Print Stock Take Recon" preview the count sheets and the reconciliation
// of the take shown (its branch, product type and ID as the boxes show them).
// The gauge under the grid follows the write-off row by row.

#include "ui/MdiChild.h"

// (moc cannot read the C++20 library headers these pull in; it needs none of them.)
#ifndef Q_MOC_RUN
#include "printing/reports/stocktake_sheets.h"
#include "stock/core/StockTakes.h"
#endif

#include <memory>

class Database;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QToolButton;

class StockTakeCapture : public MdiChild {
    Q_OBJECT

public:
    // The design size; the window is wider when the print buttons' captions need it.
    static constexpr int kWidthTwips = 9312;
    static constexpr int kHeightTwips = 4932;

    explicit StockTakeCapture(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // Loads the selection's rows (the current company's) and shows the window.
    static StockTakeCapture *retrieve(const std::shared_ptr<Database> &db, const StockTakeSelection &selection);

    QTableWidget *grid() const { return m_grid; }
    bool canWriteOff() const;

public slots:
    void WriteOff_Click();
    void PrintStockTakeButton_Click();
    void PrintReconButton_Click();
    void Exit_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void load(const StockTakeSelection &selection);
    StockTakeReportCriteria reportCriteria() const;
    void saveCount(int row);

    std::shared_ptr<Database> m_db;
    QString m_company;
    StockTakeSelection m_selection;
    bool m_loading = false;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_id = nullptr;
    QLineEdit *m_type = nullptr;
    QLineEdit *m_date = nullptr;
    QToolButton *m_writeOff = nullptr;
    QTableWidget *m_grid = nullptr;
    QProgressBar *m_gauge = nullptr;
};
