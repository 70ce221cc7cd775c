#pragma once
// The first row typed into an empty list window, and the clerk then done with
// it: leaving the grid for the window's Exit button, pressing Exit or closing
// the window. The last cell's editor is still open when the clerk is done.

#include "picklists/forms/SalesAgents.h"
#include "ui/RecordsetModel.h"
#include "ui/testing/grid_typing.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <vector>

enum class ListRowDone { LeaveGrid, Exit, Close };

inline void typeFirstListRow(SalesAgents *list, const std::vector<TypedCell> &typed, ListRowDone done)
{
    ASSERT_NE(list, nullptr);
    QApplication::setActiveWindow(list->window());
    ASSERT_EQ(list->model()->newRowLine(), 0); // an empty list: the new-row line only
    list->grid()->setFocus();
    ASSERT_TRUE(typeGridRow(list->grid(), 0, typed));
    switch (done) {
    case ListRowDone::LeaveGrid:
        list->exitButton()->setFocus();
        break;
    case ListRowDone::Exit:
        list->exitButton()->click();
        break;
    case ListRowDone::Close:
        list->close();
        break;
    }
    QApplication::processEvents();
}
