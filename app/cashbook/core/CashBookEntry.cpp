#include "cashbook/core/CashBookEntry.h"

#include "value/tolerances.h"

#include <algorithm>

Currency CashBookLine::bucketTotal() const
{
    Currency sum;
    for (const Currency &b : buckets) sum += b;
    return sum;
}

std::array<Currency, 5> CashBookLine::bucketsMoving() const
{
    AllocationResult allocation;
    allocation.buckets = buckets;
    return allocation.bucketsMoving(amount);
}

void CashBookLine::takeAllocation(const AllocationResult &allocation)
{
    buckets = allocation.buckets;
    cleared = allocation.markAllCleared;
    allocations.clear();
    for (const AllocatedRow &row : allocation.rows)
        if (row.allocate.abs() > Tolerance::AllocationCurrency) allocations.push_back(row);
}

void CashBookLine::clearAllocation()
{
    buckets = {};
    cleared = true;
    allocations.clear();
}

QString CashBookEntry::typeCode() const
{
    switch (m_mode) {
    case CashBookMode::CashBook: return QStringLiteral("CB");
    case CashBookMode::Journal: return QStringLiteral("JN");
    case CashBookMode::PurchaseOrder: return QStringLiteral("PO");
    }
    return QStringLiteral("JN");
}

int CashBookEntry::store(CashBookLine line, int lineItem)
{
    if (lineItem >= 1 && lineItem <= lineCount()) {
        m_lines[std::size_t(lineItem - 1)] = std::move(line);
        return lineItem;
    }
    m_lines.push_back(std::move(line));
    return lineCount();
}

int CashBookEntry::lineOfAccount(const QString &ledgerCode) const
{
    const QString code = ledgerCode.trimmed();
    for (int i = 0; i < lineCount(); ++i)
        if (m_lines[std::size_t(i)].ledgerCode.trimmed() == code) return i + 1;
    return 0;
}

int CashBookEntry::lineOfAnalysis(int key, CashBookLine::Analysis part) const
{
    if (key == 0) return 0;
    for (int i = 0; i < lineCount(); ++i) {
        const CashBookLine &l = m_lines[std::size_t(i)];
        if (l.analysisKey == key && l.analysis == part) return i + 1;
    }
    return 0;
}

int CashBookEntry::newAnalysisKey() const
{
    int key = 0;
    for (const CashBookLine &l : m_lines) key = std::max(key, l.analysisKey);
    return key + 1;
}

void CashBookEntry::redate(const vb::Date &date)
{
    for (CashBookLine &l : m_lines) l.date = date;
}

void CashBookEntry::clear()
{
    m_lines.clear();
    m_period = 0;
    m_periodTaken = false;
    m_orders.clear();
}

Currency CashBookEntry::totalDebit() const
{
    Currency sum;
    for (const CashBookLine &l : m_lines) sum += l.debit();
    return sum;
}

Currency CashBookEntry::totalCredit() const
{
    Currency sum;
    for (const CashBookLine &l : m_lines) sum += l.credit();
    return sum;
}

bool CashBookEntry::balances() const
{
    return (totalDebit() - totalCredit()).abs() <= Tolerance::BalancingCurrency;
}
