#pragma once
// The rows a clerk chose in a grid, in the order chosen: the value of a key
// field (a row's ID) of each row as it was selected (a row chosen again goes
// last, a row let go leaves the list). Rows without a key (the new-row line)
// are left out.

#include <QString>
#include <memory>
#include <vector>

class QObject;
class QTableView;
class RecordsetModel;

using ChosenRows = std::shared_ptr<std::vector<long long>>;
// The tracking lasts as long as `owner` (the grid when none is given).
ChosenRows trackChosenRows(QTableView *grid, RecordsetModel *model, const QString &keyField,
                           QObject *owner = nullptr);
