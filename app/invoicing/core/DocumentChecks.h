#pragma once
// The checks a document passes before it is posted, shared by the document
// form's Accept and the contract billing run, and the price rules of a line.
//
// Price rules (customer kinds, stock lines only; non-stock lines are exempt):
//  - list-only (LimitCustPriceToList): the price must equal one of the item's
//    seven listed prices (SellPrice, ListA .. ListF);
//  - below cost (DisallowSalesBelowCost): the price must not be below the
//    item's average cost (equal passes).
// The options are read from the [Company Setup] row of the company and the
// line's stock branch. They are checked when a line's price is left, when a
// line is stored and again for every line at Accept, lines loaded from sales
// orders, job cards and contract billing included.

#include "invoicing/core/DocumentLookups.h"
#include "invoicing/core/DocumentModel.h"

#include <optional>

class Database;

struct PriceRules {
    bool limitToList = false;
    bool disallowBelowCost = false;
};

// The options of the company and branch ([Company Setup] LimitCustPriceToList,
// DisallowSalesBelowCost).
PriceRules priceRulesOf(Database &db, const QString &companyCode, const QString &branchCode);

// The refusal of a price for an item under the rules, or no value when it passes.
std::optional<MsgRequest> checkPrice(Currency price, const StockItemRecord &item, const PriceRules &rules);

// A line refused at Accept: which line, and the box to show.
struct LineRefusal {
    std::int64_t lineId = 0;
    MsgRequest box;
};

// Every stock line of a customer document against the price rules of its
// branch; the first line that fails, or no value.
std::optional<LineRefusal> checkDocumentPrices(Database &db, const DocumentModel &model);

// Accept's checks before the confirmation question (reads only):
//  - the company has no stock items: "Master File Required";
// and after it (by kind):
//  - customer invoice: the account, read afresh, is suspended: "Account Suspended";
//  - supplier kinds: a blank supplier reference: "No Supplier Reference Specified";
//  - customer kinds: the price rules of every line (the form runs them before
//    its question too, checkDocumentPrices, so a refused line is shown first).
std::optional<MsgRequest> checkMasterFiles(Database &db, const DocumentModel &model);
// The header's account (code, branch) of the kind's master in the company, or
// "Customer Code - <code> - Not Found!" ("Supplier Code ..."): Accept says so
// before its question, as leaving the code box does.
std::optional<MsgRequest> checkDocumentAccount(Database &db, const DocumentModel &model);
std::optional<LineRefusal> checkBeforePosting(Database &db, const DocumentModel &model);
