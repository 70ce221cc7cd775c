#pragma once
// What the stock windows hand to the rest of the program when it starts: the
// attribute lists' Enter step, and the pick-list rows that write a chosen
// record into the stock windows:
//  - Stock Items "Master File": code, name and branch into the stock master
//    file, which moves to the item (the style master file takes the row in
//    clothing mode when it opens);
//  - General Ledger "StockMasterFileSales" / "StockMasterFilePurchase": the
//    account into SalesCode / PurchaseCode;
//  - Suppliers "StockMasterFile": the supplier's code and name;
//  - "Product Groups" with the key "StockMasterFile": the group into ProductGroup;
//    "Select Brand" with that key: the brand into txtBrand, the list unloaded;
//  - Stock Items "StockMarkUpFromCode" / "StockMarkUpToCode": code and name
//    into the mark-up's From or To boxes; "Select Branch" and "Product
//    Groups" with the key "StockMarkUp": the branch code and name into
//    txtBranch and txtBranchName, the group into txtProductGroup;
//  - "Select Branch" and "Product Groups" with the key "StockTakeSelect", and
//    "Stock Take ID's" whatever its Tag: the pick into the stock take
//    selection's BranchCode, ProductGroup or StockTakeID box.

void installStockSteps();
// The style master file's row for "Master File" (clothing mode), in place of
// the stock master file's.
void installStyleMasterFileRow();
