#include "cashbook/core/AgingAllocation.h"

#include "accounts/core/OpenItemWrite.h"
#include "cashbook/core/AgingMessages.h"

#include "value/format.h"
#include "value/tolerances.h"
#include "value/variant.h"

namespace {

// Beyond the remainder tolerance (0.001) either way.
bool beyondRemainder(const Currency &c) { return c.abs() > Currency::fromRaw(10); }

// The row is settled in full by this allocation (within the settling tolerance).
bool settlesInFull(const AllocationRow &row, const Currency &allocate)
{
    return (row.amount + row.paid + allocate).abs() < Tolerance::BalancingCurrency;
}

// The allocation is the whole of what a double click gives the row: it settles
// the row in full, or, on a row settled in full before, it is the row's whole
// amount, which reopens it by the whole of that settlement. Only such an
// allocation keeps the payment counted as fully settled.
bool allocatesInFull(const AllocationRow &row, const Currency &allocate)
{
    return settlesInFull(row, allocate) ||
           (allocate == row.amount && settlesInFull(row, Currency()) && !row.amount.isZero());
}

} // namespace

AgingAllocation::AgingAllocation(const Currency &totalPaid, int finPeriod, const std::array<Currency, 5> &accountAgeing,
                                 std::vector<AllocationRow> rows, bool keepPrepared)
        : m_totalPaid(totalPaid), m_balPaid(totalPaid), m_finPeriod(finPeriod), m_account(accountAgeing),
          m_rows(std::move(rows)), m_cutRows(m_rows.size(), false)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        AllocationRow &r = m_rows[i];
        if (!keepPrepared) {
            r.allocate = Currency();
            continue;
        }
        if (r.allocate.isZero()) continue;
        m_balPaid -= r.allocate;
        moveBucket(r, r.allocate);
        // A row taken up settled in part (a double click cut it to what was
        // left before the entry was put aside) leaves the payment uncleared
        // while it stays so allocated, as it did then.
        m_cutRows[i] = !allocatesInFull(r, r.allocate);
    }
}

int AgingAllocation::bucketOf(int finPeriod, int rowPeriod)
{
    const int age = finPeriod - rowPeriod;
    if (age <= 0) return 0;
    return age > 3 ? 4 : age;
}

Currency AgingAllocation::AgingCalcBal(const Currency &nBalAmount, const Currency &nAgingAmt,
                                       const Currency &nAmountedAged)
{
    const Currency open = nAgingAmt + nAmountedAged;
    if (nBalAmount.raw() < 0) {
        if (open.raw() <= 0) return Currency();
        if ((nBalAmount + open).raw() > 0) return nBalAmount;
        return -open;
    }
    if (open.raw() >= 0) return Currency();
    if ((nBalAmount + open).raw() < 0) return nBalAmount;
    return -open;
}

void AgingAllocation::moveBucket(const AllocationRow &row, const Currency &change)
{
    m_pay[size_t(bucketOf(m_finPeriod, row.period))] += change;
}

Currency AgingAllocation::toggle(std::size_t i)
{
    AllocationRow &r = m_rows.at(i);
    const Currency before = r.allocate;
    if (!before.isZero()) {
        // Release the row.
        m_balPaid += before;
        r.allocate = Currency();
        m_cutRows[i] = false;
    } else {
        const Currency outstanding = r.amount + r.paid;
        const bool settledBefore = r.paid.abs() > Tolerance::AllocationCurrency;
        // Still open: its whole outstanding amount; settled in full before: its
        // amount, which reopens it by the whole of that settlement.
        r.allocate = settledBefore && outstanding.abs() <= Tolerance::AllocationCurrency ? r.amount : -outstanding;
        // A row that uses up the amount takes no more than is left of it; a
        // row so settled in part leaves the payment not marked as cleared
        // while it stays allocated. With nothing left the click allocates
        // nothing and changes nothing.
        if (usesUpAmount(r.allocate)) {
            const Currency left = leftToAllocate();
            if (r.allocate.abs() > left.abs()) {
                r.allocate = left;
                m_cutRows[i] = !left.isZero();
            }
        }
        m_balPaid -= r.allocate;
    }
    moveBucket(r, r.allocate - before);
    return r.allocate;
}

std::optional<MsgRequest> AgingAllocation::typeAllocation(std::size_t i, const Currency &typed)
{
    AllocationRow &r = m_rows.at(i);
    if (!paidWithinAmount(r.amount, r.paid + typed)) return AgingMessages::invalidAllocation();
    const Currency before = r.allocate;
    // A change that uses up the amount takes no more than is left of it, as a
    // double click is held to it: a typed value beyond would mark the rows
    // settled by more than was paid or credited.
    if (usesUpAmount(typed - before) && (typed - before).abs() > leftToAllocate().abs())
        return AgingMessages::beyondAmountToAllocate();
    // A typed part leaves the payment not settled in full while the row stays
    // so allocated, as a cut row does: typed over in full or released, a
    // mistyped row no longer keeps a payment that settles its rows uncleared.
    m_cutRows[i] = !allocatesInFull(r, typed);
    m_balPaid = m_balPaid - typed + before;
    moveBucket(r, typed - before);
    r.allocate = typed;
    return std::nullopt;
}

bool AgingAllocation::usesUpAmount(const Currency &c) const
{
    return (m_totalPaid.raw() < 0 && c.raw() < 0) || (m_totalPaid.raw() > 0 && c.raw() > 0);
}

Currency AgingAllocation::leftToAllocate() const { return usesUpAmount(m_balPaid) ? m_balPaid : Currency(); }

bool AgingAllocation::markAllCleared() const
{
    if (!m_markAllCleared) return false;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_cutRows[i] && !m_rows[i].allocate.isZero()) return false;
    return true;
}

bool AgingAllocation::hasRemainder() const { return beyondRemainder(m_balPaid); }

bool AgingAllocation::allocatedBeyondAmount() const { return hasRemainder() && !usesUpAmount(m_balPaid); }

void AgingAllocation::spreadRemainder()
{
    const bool positive = m_balPaid > Currency::fromRaw(10);
    const Currency limit = Currency::fromRaw(10);
    for (int b = 4; b >= 1; --b) {
        const Currency open = m_account[size_t(b)] + m_pay[size_t(b)];
        const bool qualifies = positive ? open < limit : open > limit;
        if (!qualifies || !beyondRemainder(m_balPaid)) continue;
        const Currency d = AgingCalcBal(m_balPaid, m_account[size_t(b)], m_pay[size_t(b)]);
        m_balPaid -= d;
        m_pay[size_t(b)] += d;
    }
    if (beyondRemainder(m_balPaid)) {
        m_pay[0] += m_balPaid;
        m_balPaid = Currency();
    }
    m_markAllCleared = false;
}

AllocationResult AgingAllocation::result() const
{
    AllocationResult out;
    out.buckets = m_pay;
    out.markAllCleared = markAllCleared();
    out.period = m_finPeriod;
    for (const AllocationRow &r : m_rows)
        if (r.allocate.abs() > Tolerance::AllocationCurrency) out.rows.push_back({r.transactionId, r.allocate});
    return out;
}
