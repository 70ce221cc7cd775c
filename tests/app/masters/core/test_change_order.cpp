// Change Order's questions on the purchase-order header and layout editor.

#include "tav_test.h"

#include "masters/core/ChangeOrder.h"

namespace {

TEST(ChangeOrder, EachHeaderBoxAsksItsOwnQuestion)
{
    struct Case {
        const char *tag;
        PurchaseOrderAllocation allocation;
        const char *title;
        const char *text;
    };
    const Case cases[] = {
            {"PurchOrdCaptureIndentNo", PurchaseOrderAllocation::IndentNo, "Confirm Allocate Indent Number",
             "Are you sure that you want to allocate this Indent Number to all intems in the grid?"},
            {"PurchOrdCaptureExchangeRate", PurchaseOrderAllocation::ExchangeRate, "Confirm Allocate Exchange Rate",
             "Are you sure that you want to allocate this Exchange Rate (Factor) to all intems in the grid?"},
            {"PurchOrdCaptureLocalFOB", PurchaseOrderAllocation::LocalFOB, "Confirm Allocate Local FOB",
             "Are you sure that you want to allocate this Local Currency Amount and the calculated Exchange Rate "
             "(Factor) to all intems in the grid?"},
            {"PurchOrdCaptureExpectedDate", PurchaseOrderAllocation::ExpectedDate, "Confirm Allocate Expected Date",
             "Are you sure that you want to allocate this Expected Date to all intems in the grid?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        const std::optional<AllocationStep> step = allocationOf(QString::fromLatin1(c.tag));
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(step->allocation, c.allocation);
        EXPECT_EQ(step->question.title, QString::fromLatin1(c.title));
        EXPECT_EQ(step->question.text, QString::fromLatin1(c.text));
        EXPECT_EQ(step->question.buttons, MsgButtons::YesNo);
    }
    for (const char *tag : {"PurchOrdCapture", "PurchOrdCaptureindentno", "PurchaseOrders", "Customers"})
        EXPECT_FALSE(allocationOf(QString::fromLatin1(tag)).has_value()) << tag;
    EXPECT_EQ(resetLayoutQuestion().text, "Resetting the form layout for this view will reinitialise all columns to "
                                          "show and their positions.\n\nAre you sure that you want to do this?");
}

} // namespace
