#pragma once
// A row typed into a grid as the clerk types it: on each cell in turn the
// cell's editor is opened and the text typed into it. Moving on to the next
// cell hands the text to the grid; the last cell's editor is left open, as it
// is when the clerk leaves the grid, presses a button or closes the window
// straight from it. False (with the failing cell's column in *failedColumn)
// when a cell opened no text editor.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QString>
#include <vector>

struct TypedCell {
    int column;
    QString text;
};

inline bool typeGridRow(QAbstractItemView *grid, int row, const std::vector<TypedCell> &cells,
                        int *failedColumn = nullptr)
{
    for (const TypedCell &c : cells) {
        const QModelIndex cell = grid->model()->index(row, c.column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        if (!editor) {
            if (failedColumn) *failedColumn = c.column;
            return false;
        }
        editor->setText(c.text);
    }
    return true;
}
