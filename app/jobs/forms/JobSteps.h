#pragma once
// What the job card windows register at start-up: the pick-list and list
// rows that write into the selection window, the supplier master file's
// quote requests, and the cost-ledger allocation of supplier document lines.

void installJobSteps();
