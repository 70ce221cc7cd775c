#include "cashbook/forms/AllocationRequest.h"

#include <utility>

namespace {
AllocationWindowOpener &registeredOpener()
{
    static AllocationWindowOpener opener;
    return opener;
}
} // namespace

QString agingKindTag(AgingKind kind)
{
    switch (kind) {
    case AgingKind::CashBookDebtor: return QStringLiteral("CashBookDebtor");
    case AgingKind::CashBookCreditor: return QStringLiteral("CashBookCreditor");
    case AgingKind::JournalDebtor: return QStringLiteral("JournalDebtor");
    case AgingKind::JournalCreditor: return QStringLiteral("JournalCreditor");
    case AgingKind::CustCreditNote: return QStringLiteral("CustCreditNote");
    case AgingKind::SuppCreditNote: return QStringLiteral("SuppCreditNote");
    case AgingKind::CrsNonStockReturns: return QStringLiteral("CrsNonStockReturns");
    case AgingKind::CustAdjust: return QStringLiteral("CustAdjust");
    case AgingKind::SuppAdjust: return QStringLiteral("SuppAdjust");
    }
    return {};
}

void setAllocationWindowOpener(AllocationWindowOpener opener) { registeredOpener() = std::move(opener); }

bool hasAllocationWindowOpener() { return static_cast<bool>(registeredOpener()); }

bool openAllocationWindow(const AllocationRequest &request)
{
    if (!registeredOpener()) return false;
    registeredOpener()(request);
    return true;
}
