#include "manufacturing/forms/FinishedGoodsSteps.h"

#include "manufacturing/forms/FinishedGoodsCostingUpdate.h"
#include "manufacturing/forms/FinishedGoodsReports.h"

void installFinishedGoodsSteps()
{
    installFinishedGoodsCostingRows();
    installFinishedGoodsReportsRows();
}
