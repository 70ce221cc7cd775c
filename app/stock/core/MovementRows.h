#pragma once
// The writes every stock movement makes, shared by the movement postings and
// the stock-take write-off: an item's quantity and period statistics moved
// relatively, and one Issues or Receipts row. They run inside the caller's
// transaction and raise the database's error.

#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <optional>

class CompanySettings;
class Database;
struct PeriodLookup;

// The stock period of a movement date, closed periods refused (the company's
// calendar, and the first and second history databases when attached).
PeriodLookup stockPostingPeriod(Database &db, const CompanySettings &company, const vb::Date &date);

// The StockMast row of an item, as a posting reads it.
struct StockItemRow {
    std::int64_t id = 0;
    QString code; // as the master file holds it
    double qtyInStock = 0;
    double avgCost = 0;
    Currency sellPrice;
    QString salesCode;
    QString purchaseCode;
    bool purchaseCodeNull = false; // no purchase code at all (an empty text is one)
    QString stockName;
    QString productType;
    QString brand;
    bool serialNumbered = false;
};

// The item of the company, branch and code (code compared without case, as
// the table's key is), or nothing.
std::optional<StockItemRow> readStockItem(Database &db, const QString &company, const QString &branch,
                                          const QString &code);

// Issues: QtyInStock less q and the sales column of the period plus q.
void issueFromItem(Database &db, const QString &company, std::int64_t itemId, double quantity, int period);
// Receipts: QtyInStock plus q and the purchases column plus q; when given, the
// new AvgCost, LastPaid, SellPrice and Supplier. A purchase-order receipt also
// lowers QtyOnOrder by q (never below 0) and takes over the order line's
// ForeignPrice, EOQ, DutyRate and a purchase account the item lacked.
struct ReceiptItemUpdate {
    std::optional<double> avgCost;
    std::optional<double> lastPaid;
    std::optional<Currency> sellPrice;
    std::optional<QString> supplier;
    bool lowerQtyOnOrder = false;
    std::optional<Currency> foreignPrice;
    std::optional<double> eoq;
    std::optional<double> dutyRate;
    std::optional<QString> purchaseCode;
};
void receiveIntoItem(Database &db, const QString &company, std::int64_t itemId, double quantity, int period,
                     const ReceiptItemUpdate &update);

// The weighted average cost after receiving q at unit cost c and line total T
// into a stock of Q at average A: c when Q or A is below 0; when Q + q is 0 (or
// only the binary residue of adding them), c if A is 0 or less, else A;
// otherwise (T + A x Q) / (Q + q). T is the line's total as money, or as the
// unrounded product where a costing leaves fractions of a cent (a landed cost).
double weightedAverageCost(double stockQty, double avgCost, double quantity, double unitCost, Currency lineTotal);
double weightedAverageCost(double stockQty, double avgCost, double quantity, double unitCost, double lineCost);
// The same average with stock on hand weighed at its own average whatever its
// sign (an order's receipt onto stock held at a negative average): only the
// residue rule above applies, no reset to c for a negative A.
double averageOverStock(double stockQty, double avgCost, double quantity, double unitCost, double lineCost);
// The average after a receipt that weighs stock on hand at its own average
// whatever its sign (an order's receipt, a production receipt): stock on hand
// is weighed in (averageOverStock); none on hand, or below zero, takes the
// receipt's unit cost.
double averageAfterReceipt(double stockQty, double avgCost, double quantity, double unitCost, double lineCost);

struct IssueRow {
    QString company, branch, stockCode, destination, salesAccount;
    double quantity = 0;
    QString reference;
    vb::Date date;
    double unitCost = 0;
    Currency cost;
    Currency unitSell;
    Currency proceeds;
    int period = 0;
    QString docType, issueType;
    QString desc; // [Desc]; Null when empty
};
void insertIssue(Database &db, const IssueRow &row);

struct ReceiptRow {
    QString company, branch, stockCode, destination, salesAccount;
    double quantity = 0;
    QString reference;
    vb::Date date;
    double unitCost = 0;
    Currency totalCost;
    Currency newSellPrice;
    Currency totalSell;
    int period = 0;
    QString docType, receiptType;
    QString desc; // [Desc]; Null when empty
};
void insertReceipt(Database &db, const ReceiptRow &row);

// An amount rounded half away from zero to the cent.
Currency roundedToCent(double amount);

// Sets a job card's cost and sell values (JobCards.Cost and SellPrice) to the
// sums of Quantity x Cost and Quantity x SellPrice over its lines: after a
// save of the card, and after an issue to or a return from the job, which add
// or take away lines of a card that is not saved then.
void refreshJobCardTotals(Database &db, const QString &company, const QString &jobCard);
