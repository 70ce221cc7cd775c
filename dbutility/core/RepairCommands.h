#pragma once
// The repair commands of the SQL window: fixed bulk corrections of a company
// database's data. Each runs in one transaction with bound values, and raises
// a TavError on failure, which leaves nothing of that command done.
//
// No command names a company or a branch: every company and branch in the
// file is treated alike.

class Database;

// Gives the items of every job card with a RemoteTableID above 0 that value.
// Items belong to the card of their own company with their job card number.
void copyJobCardRemoteIds(Database &db);

// Gives the cost-estimate item each quotation item links to (QuoteItems.
// RemoteTableID = CostEstimateItems.ID) the quotation item's job card number,
// for quotation items whose job card number is not empty. A link to no item
// (or a Null one) changes nothing.
void linkCostEstimateItemsToJobCards(Database &db);

// Marks the items of every complete job card (of their own company) complete;
// never clears them.
void completeJobCardItems(Database &db);

// Deletes every SerialNumbers row when an earlier row of the same company and
// stock code holds exactly the same serial number (letter case counts): of
// each unit (company, stock code, serial number) the row with the lowest ID
// stays. Rows without a serial number (Null) are never deleted.
void deleteDuplicateSerialNumbers(Database &db);

// Gives the customers of every group of companies whose name, trimmed, is
// longer than three characters codes built from the group: its first three
// characters and a three-digit counter (ACM000, ACM001, ...), in ID order,
// skipping codes another customer of its company holds. A customer holding a
// code of that form already keeps it, so a second run changes nothing. Each customer (its
// company's code) is renamed through the customer code change within its
// company, so its transactions, documents and the diary's appointments of no
// company follow and another company's customer of the same code is left alone. A group without a free code left
// raises error 6 (Overflow).
void createGroupDebtorCodes(Database &db);
