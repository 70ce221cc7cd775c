#pragma once
// One cash book or journal entry as it is being captured: the session object
// of one open cash book or journal window. It holds the mode, the entry's
// posting period and its lines; each line owns its allocation (buckets, the
// cleared flag and the open items it settles). A line's cost-ledger analysis
// lives in CostLedgerTransTmp under the entry's DocKey and the line's number.
//
// Lines are numbered from 1 in capture order (the grid row they stand in);
// storing a line that was picked back replaces it whole, its allocation
// included, so an edited line never settles its open items twice.

#include "accounts/core/AllocationResult.h"
#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

enum class CashBookMode {
    CashBook,      // receipts or payments against the bank ("CB")
    Journal,       // a general journal ("JN")
    PurchaseOrder, // the purchase journal of a received order ("PO")
};

// The order whose lines a purchase-order entry marks SupplierUpdated: the
// lines named by their rowids when given (the journal of an indent, whatever
// order the purchase order window shows by then), else every line of the
// branch's order number.
struct PurchaseOrderRef {
    QString branch;
    QString orderNo;
    std::vector<std::int64_t> lines;
    // The clerk agreed, when the journal was built, to update the supplier
    // again for lines already updated then: with named lines, those of
    // `updatedWhenBuilt`; else every line of the order. Any other line
    // updated meanwhile (by another clerk's journal) refuses the posting.
    bool updateAgain = false;
    std::vector<std::int64_t> updatedWhenBuilt;
};

struct CashBookLine {
    QString ledgerCode;
    QString subAccount; // customer or supplier on a control-account line
    QString accountName;
    QString reference;
    vb::Date date;
    QString description;
    QString branch;
    Currency amount; // signed, to the cent: debit positive, credit negative
    std::array<Currency, 5> buckets{};
    bool cleared = true; // the allocation's markAllCleared
    std::vector<AllocatedRow> allocations;
    // The lines a VAT analysis writes: the analysed receipt or payment and its
    // discount and VAT lines share a key (0: a line of the clerk's own); the
    // analysed line keeps the bank account and amount it added into the bank
    // line. A line stored from the fields again is the clerk's own.
    enum class Analysis { None, Analysed, Discount, Vat };
    Analysis analysis = Analysis::None;
    int analysisKey = 0;
    QString analysisBank;
    Currency analysisBankAmount;

    Currency debit() const { return amount.raw() > 0 ? amount : Currency(); }
    Currency credit() const { return amount.raw() < 0 ? -amount : Currency(); }
    Currency bucketTotal() const;
    // The buckets as the posting moves the account by them: to the cent, the
    // rest of the amount in the newest bucket used (AllocationResult).
    std::array<Currency, 5> bucketsMoving() const;
    // Takes an accepted allocation: buckets, cleared flag and the open items
    // it settles (rows of 0.009 or less are left out), replacing any earlier.
    void takeAllocation(const AllocationResult &allocation);
    // Drops the allocation (a line stored without one).
    void clearAllocation();
};

class CashBookEntry {
public:
    explicit CashBookEntry(CashBookMode mode = CashBookMode::CashBook) : m_mode(mode) {}

    CashBookMode mode() const { return m_mode; }
    bool isCashBook() const { return m_mode == CashBookMode::CashBook; }
    // The type code of the entry's rows: "CB", "JN" or "PO".
    QString typeCode() const;

    // The entry's posting period (0 until a date was accepted).
    int period() const { return m_period; }
    void setPeriod(int period)
    {
        m_period = period;
        m_periodTaken = true;
    }
    // Whether the period was taken from a date since the entry began (0 is
    // also the last period of the previous year).
    bool periodTaken() const { return m_periodTaken; }

    // The key of the entry's work rows (allocation and cost-ledger rows).
    const QString &docKey() const { return m_docKey; }
    void setDocKey(const QString &key) { m_docKey = key; }

    const std::vector<CashBookLine> &lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    // Line n (1-based).
    const CashBookLine &line(int lineItem) const { return m_lines.at(std::size_t(lineItem - 1)); }
    CashBookLine &line(int lineItem) { return m_lines.at(std::size_t(lineItem - 1)); }
    // Stores a line: lineItem 0 appends it, 1..lineCount() replaces that line.
    // Returns the line's number.
    int store(CashBookLine line, int lineItem = 0);
    // The first line on a ledger account (trimmed codes compared), 0 when none.
    int lineOfAccount(const QString &ledgerCode) const;
    // The line of a VAT analysis' key in that part, 0 when none.
    int lineOfAnalysis(int key, CashBookLine::Analysis part) const;
    // A key no line carries yet.
    int newAnalysisKey() const;
    // Changes every line's date (the entry moved to another period).
    void redate(const vb::Date &date);
    // Empties the entry (a new capture type): lines, period and the orders.
    void clear();

    Currency totalDebit() const;
    Currency totalCredit() const;
    // The totals agree within 0.005 (exactly 0.005 passes).
    bool balances() const;

    // Purchase-order mode: the order whose lines the posting marks.
    const std::vector<PurchaseOrderRef> &orders() const { return m_orders; }
    void addOrder(PurchaseOrderRef order) { m_orders.push_back(std::move(order)); }

private:
    CashBookMode m_mode;
    int m_period = 0;
    bool m_periodTaken = false;
    QString m_docKey;
    std::vector<CashBookLine> m_lines;
    std::vector<PurchaseOrderRef> m_orders;
};
