#pragma once
// The duty breakdown window: one row per duty-rate group of the loaded orders
// ("Duty Rate", "Total Foreign FOB", "Duty Amount"). Only the duty amount can
// be typed, and only a number that money holds; what is typed changes the
// purchase order window's groups, which the next costing run spreads over the
// group's lines.
// The window follows every retrieval: a newly loaded order's groups replace
// the rows shown.

#include "purchasing/core/DutyRates.h"

#include "ui/MdiChild.h"

#include <QAbstractTableModel>
#include <memory>

class QTableView;

class DutyRateGroupsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DutyRateGroupsModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setGroups(std::shared_ptr<DutyRateGroups> groups);
    const std::shared_ptr<DutyRateGroups> &groups() const { return m_groups; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // "Duty Amount" only; text that is no number is refused ("Invalid Number"),
    // an amount past what money holds too ("Amount Too Large").
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    std::shared_ptr<DutyRateGroups> m_groups;
};

class ArrayGrid : public MdiChild {
    Q_OBJECT

public:
    explicit ArrayGrid(QWidget *parent = nullptr);

    // Shows the window (normal state, 5500 twips wide) over the groups.
    static ArrayGrid *showFor(std::shared_ptr<DutyRateGroups> groups);
    // The open window, if any, now shows these groups (a retrieval's).
    static void follow(std::shared_ptr<DutyRateGroups> groups);
    static ArrayGrid *current();

    QTableView *grid() const { return m_grid; }
    DutyRateGroupsModel *model() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The current cell on the first row's first column, when there is a row.
    void goToFirstCell();

    QTableView *m_grid = nullptr;
    DutyRateGroupsModel *m_model = nullptr;
};
