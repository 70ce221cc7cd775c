#include "masters/core/PurchaseOrderDragMode.h"

namespace {
bool g_dragMode = false;
}

bool PurchaseOrderDragMode() { return g_dragMode; }

void setPurchaseOrderDragMode(bool on) { g_dragMode = on; }

bool togglePurchaseOrderDragMode()
{
    g_dragMode = !g_dragMode;
    return g_dragMode;
}

QString arrangeColumnsCaption(bool dragMode)
{
    return dragMode ? QStringLiteral("Disable Arrange Cols") : QStringLiteral("Enable Arrange Cols");
}
