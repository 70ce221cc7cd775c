#include "jobs/forms/ChosenRows.h"

#include "ui/RecordsetModel.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <set>

ChosenRows trackChosenRows(QTableView *grid, RecordsetModel *model, const QString &keyField, QObject *owner)
{
    auto chosen = std::make_shared<std::vector<long long>>();
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, owner ? owner : grid,
                     [grid, model, keyField, chosen](const QItemSelection &, const QItemSelection &) {
                         // The rows with any cell selected now; those new to the list go last.
                         std::set<long long> now;
                         std::vector<long long> added;
                         for (const QModelIndex &i : grid->selectionModel()->selectedIndexes()) {
                             const Variant key = model->value(i.row(), keyField);
                             if (key.isNull()) continue;
                             if (now.insert(key.toLongLong()).second &&
                                 std::find(chosen->begin(), chosen->end(), key.toLongLong()) == chosen->end())
                                 added.push_back(key.toLongLong());
                         }
                         std::erase_if(*chosen, [&](long long id) { return !now.contains(id); });
                         chosen->insert(chosen->end(), added.begin(), added.end());
                     });
    return chosen;
}
