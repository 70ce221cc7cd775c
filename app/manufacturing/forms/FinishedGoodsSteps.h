#pragma once
// Registers the list rows of the cost update and of the production reports
// window (the "Bills Of Material" and "Work Tickets" lists' caller keys).
void installFinishedGoodsSteps();
