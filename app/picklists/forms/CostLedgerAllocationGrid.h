#pragma once
// The cost-ledger allocation grid of one document line (the grid MSFlexGrid1
// of the cost-ledger capture window, which embeds it): seven columns "Item",
// "Branch Code", "General Ledger Code", "Cost Ledger Code", "Contract Number",
// "Cost Ledger Sub A/C", "Amount" under a two-line heading.
//
// layOut(line): rows after the first are cleared (no row of an earlier line
// stays to be written under this one); row 1 is item "1" with the line's
// branch, ledger account and cost-ledger code; the line's saved allocations
// of that account (loadCostLedgerAllocations; rows parked under another
// account are not shown) then fill rows 1, 2, ... in saved order; the
// cursor stands in row 1's "Contract Number". The first fixedColumns columns
// (4 for a document line, 1 for a free entry) cannot be edited.
//
// A double click, the space or a control key on a cell edits its text with the
// caret at the end (nothing selected); a printable key starts the cell afresh.
// Tab leaves the grid for the next control of the window.

#include <QString>
#include <QTableWidget>

class Database;

struct CostLedgerLine {
    QString branchCode;
    QString ledgerCode;
    QString costLedgerCode;
    int lineItem = 1;
    QString userName;
    QString docKey;
};

class CostLedgerAllocationGrid : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int kColumns = 7;
    static constexpr int kContractColumn = 4;

    explicit CostLedgerAllocationGrid(QWidget *parent = nullptr);

    void layOut(Database &db, const CostLedgerLine &line);
    void setFixedColumns(int columns);
    int fixedColumns() const { return m_fixed; }
    // The text of a cell ("" for an empty one); rows counted from 1 as on the screen.
    QString cellText(int row, int column) const;

protected:
    // A double click, the space or a control key on a cell edits the cell's
    // text with the caret at its end; any other key starts the cell afresh
    // with that character.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void setCell(int row, int column, const QString &text);
    int m_fixed = 4;
};
