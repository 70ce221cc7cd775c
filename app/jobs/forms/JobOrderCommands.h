#pragma once
// The Job Menu's "Suppliers Orders": purchase orders bought for the job card.
// Every command acts on the card it was given for (its JobCardContext) and
// checks no right of its own.
//
//  - "Create New Order From Supplier": the order number is asked ("New
//    Suppliers Order", the branch's next number proposed) until it is one no
//    order of the company has: a blank answer asks whether to give up (No asks
//    again), a number in use is refused and a fresh number proposed. The
//    number is reserved: the branch's LastPurchOrdNo only ever rises, and only
//    for a number of digits. The purchase order window then opens on the new
//    order for the card (indent number the order number, the card's branch,
//    today, exchange factor 1) with the supplier pick list.
//  - The four order lists share the one list window JobSupplierOrdersList,
//    captioned with their text and the card's number; a pick (a double click)
//    does what the caption and Tag say:
//      "Add Suppliers Orders To Job Card": asks, ties the order to the card,
//        reports and closes (a refusal leaves the list open);
//      "Suppliers Orders For Job Card", Tag "RemoveSuppliersOrder": unties the
//        order, reports, and closes when it was untied;
//      "Suppliers Orders For Job Card", any other Tag: hides the list and opens
//        the order in the purchase order window to go on with it;
//      "Issue Suppliers Order For Job Card": asks, then issues the order's
//        goods to the card through the stock issues window; closes when that
//        window was shown, else reports.
//  - "Print Order List For This Job Card": the card's order lines with their
//    suppliers (PrintJobSupplierOrdersList).

class JobCard;
class SalesAgents;

void CreateSupplierOrder(JobCard &card);
SalesAgents *AddExistingSupplierOrder(JobCard &card);
SalesAgents *RemoveSupplierOrder(JobCard &card);
SalesAgents *EditSupplierOrders(JobCard &card);
SalesAgents *IssueSupplierOrder(JobCard &card);
void PrintSupplierOrderList(JobCard &card);

// The list dispatch rows of the order lists (at start-up).
void registerJobOrderRows();
