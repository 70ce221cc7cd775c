#pragma once
// Joins the customer and supplier master files to the program at start-up:
// the master-file openers' hooks (open, position on a code, re-read after the
// context menu changed the table, close), the form's right-click menu and its
// Delete, the side views whose windows exist (alternative addresses, customer
// quotes, the units at the account, the serial numbers of a movement), and
// the stock statistics windows' enquiries.

void installAccountSteps();
