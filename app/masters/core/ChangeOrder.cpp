#include "masters/core/ChangeOrder.h"

#include "masters/keys.h"

namespace {

struct AllocationText {
    QStringView box; // the header box after "PurchOrdCapture"
    PurchaseOrderAllocation allocation;
    QStringView what;  // the value named in the question
    QStringView title; // after "Confirm Allocate "
};

// clang-format off
const AllocationText kAllocations[] = {
    {u"IndentNo",     PurchaseOrderAllocation::IndentNo,     u"Indent Number",                 u"Indent Number"},
    {u"ExchangeRate", PurchaseOrderAllocation::ExchangeRate, u"Exchange Rate (Factor)",        u"Exchange Rate"},
    {u"LocalFOB",     PurchaseOrderAllocation::LocalFOB,
     u"Local Currency Amount and the calculated Exchange Rate (Factor)",                       u"Local FOB"},
    {u"OrderNo",      PurchaseOrderAllocation::OrderNo,      u"Order Number",                  u"Order Number"},
    {u"SuppCode",     PurchaseOrderAllocation::SuppCode,     u"Supplier Code",                 u"Supplier Code"},
    {u"OrderDate",    PurchaseOrderAllocation::OrderDate,    u"Order Date",                    u"Order Date"},
    {u"ExpectedDate", PurchaseOrderAllocation::ExpectedDate, u"Expected Date",                 u"Expected Date"},
};
// clang-format on

} // namespace

std::optional<AllocationStep> allocationOf(const QString &tag)
{
    const QStringView prefix = keys::masters::PurchOrdCapturePrefix;
    if (!tag.startsWith(prefix)) return std::nullopt;
    const QStringView box = QStringView(tag).mid(prefix.size());
    for (const AllocationText &a : kAllocations)
        if (box == a.box)
            return AllocationStep{a.allocation,
                                  {QStringLiteral("Confirm Allocate ") + a.title.toString(),
                                   QStringLiteral("Are you sure that you want to allocate this ") + a.what.toString() +
                                           QStringLiteral(" to all intems in the grid?"),
                                   MsgIcon::Question, MsgButtons::YesNo}};
    return std::nullopt;
}

MsgRequest resetLayoutQuestion()
{
    return {QStringLiteral("Reset Form Layout"),
            QStringLiteral("Resetting the form layout for this view will reinitialise all columns to show and their "
                           "positions.\n\nAre you sure that you want to do this?"),
            MsgIcon::Exclamation, MsgButtons::YesNo};
}
