#pragma once
// The duty-rate groups of the loaded orders: the lines sharing a DutyRate form
// a group holding its foreign total and its duty amount. The clerk types a
// group's duty amount in the duty breakdown window; the costing spreads it
// over the group's lines by their foreign totals. Rate 0 is a group like any
// other. The groups belong to the purchase order window and are rebuilt by
// every retrieval.

#include "purchasing/core/PurchaseSelection.h"

#include <QString>
#include <vector>

class Database;

struct DutyRateGroup {
    double rate = 0;         // the lines' DutyRate (a key, never multiplied by)
    double foreignTotal = 0; // the sum of the lines' ForeignTot
    double dutyAmount = 0;   // the sum of the lines' DutyVal, or as typed
};

class DutyRateGroups {
public:
    DutyRateGroups() = default;
    explicit DutyRateGroups(std::vector<DutyRateGroup> rows) : m_rows(std::move(rows)) {}

    const std::vector<DutyRateGroup> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }

    // The group's foreign total and duty amount; 0 for a rate that has no group.
    double TotalForeignTotForGroup(double rate) const;
    double TotalDutyForGroup(double rate) const;

    // The typed duty amount of a row (rows outside the table are refused).
    bool setDutyAmount(int row, double amount);
    // The foreign total of a rate's group as the costing recomputed it.
    void setForeignTotal(double rate, double foreignTotal);

private:
    const DutyRateGroup *find(double rate) const;
    std::vector<DutyRateGroup> m_rows;
};

// The groups of the selection's lines (its key and filter, the company's lines
// only), in rate order.
DutyRateGroups RetrieveDutyRates(Database &db, const QString &company, const PurchaseSelection &selection);
