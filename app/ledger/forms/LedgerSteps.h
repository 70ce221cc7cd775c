#pragma once
// What the general ledger's windows register at start-up: the ledger master
// file's hooks (open, position, re-point, close) and its Delete on the
// context menu, and the pick-list and list-window rows that write into the
// ledger master file and the reconciliation window.

void installLedgerSteps();
