#pragma once
// What the open-item allocation window hands to a posting: how much of a
// payment, credit note or match goes to each ageing bucket, and which open
// transactions it settles by how much. A posting applies it inside its own
// transaction: `Paid` moves relatively by each row's Allocate, and a row that
// is then settled (|Amount + Paid| < 0.005) takes PeriodCleared = period when
// markAllCleared is set, else stays open (100).

#include "value/currency.h"
#include "value/rounding.h"

#include <QString>
#include <array>
#include <vector>

struct AllocatedRow {
    qint64 transactionId = 0; // DrsTrans.ID / CrsTrans.ID of the open item
    Currency allocate;        // the amount applied to it, in its own sign convention
};

struct AllocationResult {
    // The amount per ageing bucket: current, 30, 60, 90 and 120 days.
    std::array<Currency, 5> buckets{};
    // The open items the allocation applies to; rows with |allocate| <= 0.009
    // are not written.
    std::vector<AllocatedRow> rows;
    // Settled items take PeriodCleared = period (the window's MarkAllCleared).
    bool markAllCleared = false;
    // The financial period of the allocation (the window's FinPeriod).
    int period = 0;

    Currency bucketTotal() const
    {
        Currency sum;
        for (const Currency &b : buckets) sum += b;
        return sum;
    }

    // The buckets as a posting moves the account by them: each taken to the
    // cent, and what they leave of the document's amount (a remainder the
    // window left unspread, fractions of a cent of the open items spread) put
    // into the newest bucket they use, the current one when they use none. So
    // the account moves by the amount exactly, as its control account does.
    std::array<Currency, 5> bucketsMoving(const Currency &amount) const
    {
        std::array<Currency, 5> out{};
        Currency sum;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = vb::RoundHalfAway(buckets[i], 2);
            sum += out[i];
        }
        std::size_t newest = 0;
        while (newest + 1 < out.size() && out[newest].isZero()) ++newest;
        if (out[newest].isZero()) newest = 0;
        out[newest] += amount - sum;
        return out;
    }
};
