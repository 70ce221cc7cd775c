#include "purchasing/core/DutyRates.h"

#include "purchasing/core/OrderQueries.h"

#include "db/database.h"
#include "db/statement.h"
#include "shell/core/CompanySettings.h"
#include "value/conversions.h"

const DutyRateGroup *DutyRateGroups::find(double rate) const
{
    for (const DutyRateGroup &g : m_rows)
        if (g.rate == rate) return &g;
    return nullptr;
}

double DutyRateGroups::TotalForeignTotForGroup(double rate) const
{
    const DutyRateGroup *g = find(rate);
    return g ? g->foreignTotal : 0;
}

double DutyRateGroups::TotalDutyForGroup(double rate) const
{
    const DutyRateGroup *g = find(rate);
    return g ? g->dutyAmount : 0;
}

bool DutyRateGroups::setDutyAmount(int row, double amount)
{
    if (row < 0 || row >= count()) return false;
    m_rows[size_t(row)].dutyAmount = amount;
    return true;
}

void DutyRateGroups::setForeignTotal(double rate, double foreignTotal)
{
    for (DutyRateGroup &g : m_rows)
        if (g.rate == rate) g.foreignTotal = foreignTotal;
}

DutyRateGroups RetrieveDutyRates(Database &db, const QString &company, const PurchaseSelection &s)
{
    const SqlCondition where = selectionCondition(company, s);
    Statement st(db, QStringLiteral("SELECT DutyRate, money_sum(ForeignTot), sum(DutyVal) FROM PurchaseOrders WHERE ") +
                             where.text + QStringLiteral(" GROUP BY DutyRate ORDER BY DutyRate"));
    st.bindAll(where.binds);
    std::vector<DutyRateGroup> rows;
    while (st.step())
        rows.push_back({TextToNumber(st.value(0)), TextToNumber(st.value(1)), TextToNumber(st.value(2))});
    return DutyRateGroups(std::move(rows));
}
