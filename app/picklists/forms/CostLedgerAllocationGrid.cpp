#include "picklists/forms/CostLedgerAllocationGrid.h"

#include "picklists/core/cost_ledger.h"

#include "ui/MdiChild.h"
#include "value/format.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

CostLedgerAllocationGrid::CostLedgerAllocationGrid(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("MSFlexGrid1"));
    setColumnCount(kColumns);
    setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Branch Code"),
                               QStringLiteral("General Ledger Code"), QStringLiteral("Cost Ledger Code"),
                               QStringLiteral("Contract Number"), QStringLiteral("Cost Ledger Sub A/C"),
                               QStringLiteral("Amount")});
    horizontalHeader()->setMinimumHeight(twipsToPixels(700));
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->hide();
    // The grid is one stop of the window's Tab order: Tab goes on to the
    // total below it; Enter moves from cell to cell.
    setTabKeyNavigation(false);
}

void CostLedgerAllocationGrid::setCell(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    if (column < m_fixed) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    setItem(row - 1, column, item);
}

bool CostLedgerAllocationGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    bool keepText = trigger == DoubleClicked;
    if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        keepText = !typed.isEmpty() && typed.at(0).unicode() <= 32;
    }
    if (!keepText) return QTableWidget::edit(index, trigger, event);
    // The key itself is not typed into the cell: it only opens the edit.
    if (!QTableWidget::edit(index, trigger, trigger == AnyKeyPressed ? nullptr : event)) return false;
    if (auto *line = qobject_cast<QLineEdit *>(indexWidget(index))) {
        line->deselect();
        line->end(false);
    }
    return true;
}

QString CostLedgerAllocationGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *i = item(row - 1, column);
    return i ? i->text() : QString();
}

void CostLedgerAllocationGrid::setFixedColumns(int columns)
{
    m_fixed = columns;
    for (int r = 1; r <= rowCount(); ++r)
        for (int c = 0; c < kColumns; ++c)
            if (QTableWidgetItem *i = item(r - 1, c))
                i->setFlags(c < m_fixed ? i->flags() & ~Qt::ItemIsEditable : i->flags() | Qt::ItemIsEditable);
}

void CostLedgerAllocationGrid::layOut(Database &db, const CostLedgerLine &line)
{
    clearContents();
    setRowCount(1); // rows of an earlier line never stay
    setCell(1, 0, QStringLiteral("1"));
    setCell(1, 1, line.branchCode);
    setCell(1, 2, line.ledgerCode);
    setCell(1, 3, line.costLedgerCode);
    for (int c = kContractColumn; c < kColumns; ++c) setCell(1, c, QString());
    const std::vector<CostLedgerAllocation> saved =
            loadCostLedgerAllocations(db, line.userName, line.docKey, line.lineItem);
    // Only the rows of the line's account as it stands now: a line put on
    // another account keeps the rows of its old one until it is stored again,
    // and their codes could not be changed here (Accept replaces them all).
    const auto same = [](const QString &a, const QString &b) {
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    };
    int n = 0;
    for (const CostLedgerAllocation &a : saved) {
        if (!same(a.branchCode, line.branchCode) || !same(a.ledgerCode, line.ledgerCode) ||
            !same(a.costLedgerCode, line.costLedgerCode))
            continue;
        ++n;
        if (rowCount() < n) setRowCount(n);
        setCell(n, 0, QString::number(n));
        setCell(n, 1, a.branchCode);
        setCell(n, 2, a.ledgerCode);
        setCell(n, 3, a.costLedgerCode);
        setCell(n, 4, a.contract);
        setCell(n, 5, a.subAccount);
        setCell(n, 6, vb::CStr(Variant(a.amount)));
    }
    setCurrentCell(0, kContractColumn);
}
