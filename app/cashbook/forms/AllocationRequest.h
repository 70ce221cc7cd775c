#pragma once
// How a window asks the open-item allocation window ("Aging") to set one
// amount off against one customer's or supplier's open transactions, and how
// the answer comes back. The cash book and journal windows open it for a line
// on a control account; the allocation window registers the opener at
// start-up, so the cash book never includes the allocation window's header.

#include "accounts/core/AllocationResult.h"
#include "value/currency.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// The window's kinds (its Tag), as the opener names them.
enum class AgingKind {
    CashBookDebtor,     // cash book, a line on the debtors control account
    CashBookCreditor,   // cash book, a line on the creditors control account
    JournalDebtor,      // journal or purchase journal, debtors control line
    JournalCreditor,    // journal or purchase journal, creditors control line
    CustCreditNote,     // customer credit note on Accept
    SuppCreditNote,     // supplier credit note on Accept
    CrsNonStockReturns, // creditors non-stock return on Accept
    CustAdjust,         // customer account enquiry's matching
    SuppAdjust,         // supplier account enquiry's matching
};

// The Tag text of a kind ("CashBookDebtor", ...).
QString agingKindTag(AgingKind kind);

struct AllocationRequest {
    AgingKind kind = AgingKind::CashBookDebtor;
    QString company;
    QString branch;        // the line's branch
    QString code;          // customer or supplier code
    QString name;          // its name, for the window
    int period = 0;        // FinPeriod: the entry's posting period
    Currency amount;       // the start amount (TotalPaid): the line's signed amount
    // True when the cash book reopens a prepared supplier payment batch whose
    // work rows already carry their allocations ("AutoPay" taken up).
    bool keepPreparedAllocations = false;
    QString docKey;        // the opener's work-row key (Sessions::makeDocKey)
    QPointer<QWidget> opener;
    // Accept: the allocation by bucket and by open item. The opener stores the
    // line with it (and, for a cash book line, goes on to the VAT analysis).
    std::function<void(const AllocationResult &)> accepted;
    // When set, Accept posts through it instead of `accepted`: true closes the
    // window, false (the posting refused and said why) keeps it open with the
    // allocation as it stands.
    std::function<bool(const AllocationResult &)> post;
    // Exit without accepting: the line is not stored.
    std::function<void()> aborted;
};

using AllocationWindowOpener = std::function<void(const AllocationRequest &)>;

// Registered by the allocation window at start-up.
void setAllocationWindowOpener(AllocationWindowOpener opener);
bool hasAllocationWindowOpener();
// Opens the allocation window for the request; false (and nothing shown) when
// no window is registered.
bool openAllocationWindow(const AllocationRequest &request);
