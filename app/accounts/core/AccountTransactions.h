#pragma once
// The account transactions enquiry as values: one account's transactions
// (DrsTrans, CrsTrans or LedTrans of its company, branch and code) for a range
// of periods, with the balance brought forward and a running balance.
//
// Order: Date, then the reference (Transaction, letter case ignored), then ID;
// rows without a date or reference come first, as the database orders them.
// A line's running balance holds the amounts of every earlier row of the
// account in that order, rows outside the range included, plus its own.
//
// Reading: summarise() counts the range and the rows before and after it and
// sums the account and what lies before the range from the count and sum of
// each period, read in one pass over the account's entries of the
// <table>_AccountPeriod index (company, branch, code, period, amount), which
// holds every value it reads, so no row of the table is read; the first line is found from the nearer end of the
// account in the listing's order (from the last row back when fewer rows lie
// after the range than before it), its opening balance the sum of the rows
// passed (or the account's total less them); the lines are read a page at a
// time, each later page going on from the last line of the one before. The
// range's last line, which bounds every page's read, is looked up once per
// listing (by firstPage, or by the first nextPage of another range) and kept
// for its later pages. So an account with 100,000 rows opens with one count,
// a short read to its first line and one page, whatever its size.
//
// planListing() is the refill's decision: the period boxes read as whole
// numbers (Int of TextToNumber; a value outside -32768..32767 shows "No Data
// To Display"), no rows or nothing to show gives "No Data To Display", more
// than 1998 lines in the range gives the "Too Many Records To Display"
// message and the fallback to the current period (or period 1 when today has
// none of the current year), and a single period that is still too large ends
// in "Too Many Records To Display". The "Balance BFWD" line comes first when
// the rows before the range net to more than 0.009 either way.

#include "accounts/core/AccountKey.h"

#include "errors/message_sink.h"
#include "value/currency.h"
#include "value/variant.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Database;

// The most lines a listing shows; one more gives the fallback.
inline constexpr std::int64_t kMaxListingLines = 1998;

// A period box's text as a period: the largest whole number not above
// TextToNumber(text); no value when it lies outside -32768..32767.
std::optional<int> enquiryPeriod(const QString &text);

// Where a line stands in the listing's order.
struct TransactionOrderKey {
    Variant date;      // Null when the row has no date
    Variant reference; // Null when the row has no reference
    std::int64_t id = 0;
};

struct TransactionLine {
    std::int64_t id = 0;
    Variant date; // vb::Date or Null
    QString reference;
    QString type;
    QString description;
    Currency amount;
    int period = 0;
    Currency balance; // the running balance after this line
    Variant rawReference;

    TransactionOrderKey orderKey() const { return {date, rawReference, id}; }
};

struct TransactionSummary {
    std::int64_t rows = 0;       // every row of the account
    std::int64_t inRange = 0;    // rows whose Period lies in the range
    Currency broughtForward;     // the amounts of the rows of periods before the range
    Currency total;              // the amounts of every row of the account
    std::int64_t rowsBefore = 0; // rows of periods before the range
    std::int64_t rowsAfter = 0;  // rows of periods after the range

    // More than 0.009 either way.
    bool hasBroughtForwardLine() const;
};

// A range's summary and, read in the same pass, that of one period.
struct RangeSummaries {
    TransactionSummary range;
    std::optional<TransactionSummary> period;
};

class AccountTransactions {
public:
    AccountTransactions(Database &db, AccountKind kind, AccountKey key);

    AccountKind kind() const { return m_kind; }
    const AccountKey &key() const { return m_key; }

    TransactionSummary summarise(int from, int to) const;
    RangeSummaries summarise(int from, int to, std::optional<int> period) const;

    // The first `limit` lines of the range, with their running balances.
    std::vector<TransactionLine> firstPage(int from, int to, int limit) const;
    // The same with the range's summary at hand (read just before).
    std::vector<TransactionLine> firstPage(const TransactionSummary &summary, int from, int to, int limit) const;
    // The next `limit` lines of the range after `last` (a line of the range).
    std::vector<TransactionLine> nextPage(int from, int to, const TransactionLine &last, int limit) const;

    // The sum of the amounts of every row before the key in the listing's order.
    Currency balanceBefore(const TransactionOrderKey &key) const;

private:
    std::vector<TransactionLine> scan(int from, int to, const std::optional<TransactionOrderKey> &after,
                                      bool includeStart, Currency opening, int limit) const;
    // The last line of the range in the listing's order (none when the range
    // has no rows), read once per listing.
    std::optional<TransactionOrderKey> rangeEnd(int from, int to) const;

    struct RangeEnd {
        int from = 0, to = 0;
        std::optional<TransactionOrderKey> last;
    };

    Database &m_db;
    AccountKind m_kind;
    AccountKey m_key;
    mutable std::optional<RangeEnd> m_rangeEnd; // the current listing's
};

// What a refill shows.
struct ListingPlan {
    enum class Show { NoData, TooMany, Lines };
    Show show = Show::NoData;
    QString label; // the NoRecords caption when not Lines
    int from = 0, to = 0;
    TransactionSummary summary;
    // Boxes to show in order (the "Too Many Records To Display" messages).
    std::vector<MsgRequest> messages;
    // The period boxes' new texts after a fallback to one period.
    std::optional<QString> periodText;
};

// The refill's decision for the period boxes' texts. currentPeriod gives the
// period of today's date (closed periods allowed); it is asked only on a
// fallback. likelyPeriod, when known without asking (no box), is counted in
// the first pass, so a fallback to it reads the rows once.
ListingPlan planListing(const AccountTransactions &transactions, const QString &fromText, const QString &toText,
                        const std::function<int()> &currentPeriod, std::optional<int> likelyPeriod = std::nullopt);
