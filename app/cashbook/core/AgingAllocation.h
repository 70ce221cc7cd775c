#pragma once
// What the allocation window keeps while the user sets an amount off against
// an account's open items: the amount still to allocate (BalPaid), the
// allocation per ageing bucket (the payment buckets), whether the payment
// counts as fully settled (MarkAllCleared) and the rows with their Allocate.
//
// Signs: a row's outstanding amount is Amount + Paid; Allocate carries the
// settlement's sign, opposite to what it settles. The start amount, BalPaid
// and the payment buckets have the sign of the payment or credit (a customer
// receipt or credit note negative, a supplier payment positive).
//
//  - toggle (a double click): an allocated row is released (BalPaid takes its
//    Allocate back); an unallocated row takes its whole outstanding amount,
//    -(Amount + Paid), or, when it was settled in full before, Amount, which
//    reopens it by its whole earlier settlement. An allocation that uses up
//    the amount (it has the amount's sign) takes at most what is left of it:
//    a row larger than the rest is allocated the rest only (then it is not
//    settled in full, and the payment does not count as fully settled while
//    the row stays so allocated), and with nothing left the click allocates nothing and
//    changes nothing. With no amount to allocate (open items matched against
//    each other) and for rows that add to the amount, BalPaid is no limit.
//    BalPaid moves by the change and so does the row's bucket.
//  - typeAllocation (a typed Allocate): refused with "Invalid Allocation" when
//    it would take Paid past the amount or past zero, or use up more of the
//    amount than is left of it (the value stays);
//    otherwise BalPaid and the row's bucket move by the difference, and a
//    value other than what a double click allocates there (the row settled in
//    full, or a row settled before reopened by its whole amount) clears
//    MarkAllCleared.
//  - bucketOf: a row's age is FinPeriod - its Period: 0 or less current, 1
//    30 days, 2 60 days, 3 90 days, more 120 days.
//  - AgingCalcBal: the part of a remainder one bucket can take: never more
//    than the remainder or what is still open in the bucket (account bucket +
//    payment bucket), always with the remainder's sign, 0 when the bucket is
//    open the other way (or not at all).
//  - spreadRemainder (Accept, after the "Balnce To Be Aged" question was
//    answered Yes): a remainder beyond 0.001 goes over the oldest buckets (120,
//    90, 60, then 30 days) that are open against it, each taking what
//    AgingCalcBal gives; what is left then goes to the current bucket, BalPaid
//    ends at 0 and MarkAllCleared is cleared.
//  - result: the payment buckets, the rows allocated beyond 0.009 either way,
//    MarkAllCleared and the period, as the postings take them.

#include "accounts/core/AllocationResult.h"
#include "cashbook/core/OpenItemsForAllocation.h"

#include "errors/message_sink.h"

#include <array>
#include <optional>
#include <vector>

class AgingAllocation {
public:
    AgingAllocation() = default;
    // keepPrepared: the rows carry allocations made earlier (a prepared
    // supplier payment batch); BalPaid, the payment buckets and
    // MarkAllCleared are worked out from them (a row settled in part counts
    // as one cut to what was left). Otherwise every row's Allocate counts as 0.
    AgingAllocation(const Currency &totalPaid, int finPeriod, const std::array<Currency, 5> &accountAgeing,
                    std::vector<AllocationRow> rows, bool keepPrepared);

    static int bucketOf(int finPeriod, int rowPeriod);
    static Currency AgingCalcBal(const Currency &nBalAmount, const Currency &nAgingAmt, const Currency &nAmountedAged);

    // The row's new Allocate.
    Currency toggle(std::size_t row);
    // The refusal to show when the typed value is refused (nothing changes then).
    std::optional<MsgRequest> typeAllocation(std::size_t row, const Currency &typed);

    // True when Accept must ask before spreading the remainder (|BalPaid| > 0.001).
    bool hasRemainder() const;
    // True when the rows hold more than the amount (BalPaid past zero, as when
    // prepared allocations are kept for a smaller amount): spreading that
    // would leave the rows settled by more than was paid or credited.
    bool allocatedBeyondAmount() const;
    void spreadRemainder();

    AllocationResult result() const;

    const Currency &totalPaid() const { return m_totalPaid; }
    const Currency &balPaid() const { return m_balPaid; }
    const std::array<Currency, 5> &pay() const { return m_pay; }
    const std::array<Currency, 5> &accountAgeing() const { return m_account; }
    bool markAllCleared() const;
    int finPeriod() const { return m_finPeriod; }
    const std::vector<AllocationRow> &rows() const { return m_rows; }
    const AllocationRow &row(std::size_t i) const { return m_rows.at(i); }

private:
    void moveBucket(const AllocationRow &row, const Currency &change);
    // The value goes the amount's way, so allocating it uses the amount up.
    bool usesUpAmount(const Currency &c) const;
    // What is still left of the amount to use up (0 once BalPaid has passed zero).
    Currency leftToAllocate() const;

    Currency m_totalPaid;
    Currency m_balPaid;
    int m_finPeriod = 0;
    std::array<Currency, 5> m_account{};
    std::array<Currency, 5> m_pay{};
    bool m_markAllCleared = true;
    std::vector<AllocationRow> m_rows;
    // Rows settled in part (a double click cut to what was left of the
    // amount, a part typed, or a prepared row taken up so): the payment is not
    // settled in full while one of them stays allocated so; released, or
    // given its whole outstanding amount, the row no longer counts.
    std::vector<bool> m_cutRows;
};
