#include "stock/core/MovementRows.h"

#include "stock/core/StockMovement.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "shell/core/CalendarService.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PostingPeriods.h"
#include "value/rounding.h"

#include <cmath>

PeriodLookup stockPostingPeriod(Database &db, const CompanySettings &company, const vb::Date &date)
{
    CalendarService calendar(db.shared_from_this());
    calendar.setHistoryAttached(1, db.isAttached(History1Schema));
    calendar.setHistoryAttached(2, db.isAttached(History2Schema));
    return ClassifyPostingPeriod(date, QStringLiteral("Stock"), false, calendar, company);
}

QString movementDocType(const StockMovement &m)
{
    if (m.isTransfer()) return QStringLiteral("IB");
    return m.kind == MovementKind::Issue ? QStringLiteral("IS") : QStringLiteral("RS");
}

QString issueTypeOf(StockMovementMode mode)
{
    switch (mode) {
    case StockMovementMode::Transfer:
        return QStringLiteral("InterBranch");
    case StockMovementMode::Other:
        return QStringLiteral("IssueToCreditor");
    case StockMovementMode::Job:
        return QStringLiteral("IssueToJob");
    case StockMovementMode::Plain:
        break;
    }
    return QStringLiteral("IssueToDebtor");
}

QString receiptTypeOf(StockMovementMode mode)
{
    switch (mode) {
    case StockMovementMode::Transfer:
        return QStringLiteral("InterBranch");
    case StockMovementMode::Other:
        return QStringLiteral("ReceiptDebtor");
    case StockMovementMode::Job:
        return QStringLiteral("ReceiptJob");
    case StockMovementMode::Plain:
        break;
    }
    return QStringLiteral("ReceiptCreditor");
}

QString serialCaptureReference(std::int64_t lineId) { return QStringLiteral("L%1").arg(lineId); }

std::optional<StockItemRow> readStockItem(Database &db, const QString &company, const QString &branch,
                                          const QString &code)
{
    Statement &s = db.cached(QStringLiteral(
            "SELECT ID, QtyInStock, AvgCost, SellPrice, SalesCode, PurchaseCode, StockName, ProductType, Brand, "
            "SerialNumber, Code FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
    s.bindAll({company, branch, code.trimmed()});
    std::optional<StockItemRow> row;
    if (s.step()) {
        row.emplace();
        row->id = s.readInt64(0);
        row->qtyInStock = s.readDouble(1);
        row->avgCost = s.readDouble(2);
        row->sellPrice = s.readCurrency(3).toCurrency();
        row->salesCode = s.value(4).toText();
        row->purchaseCode = s.value(5).toText();
        row->purchaseCodeNull = s.value(5).isNull();
        row->stockName = s.value(6).toText();
        row->productType = s.value(7).toText();
        row->brand = s.value(8).toText();
        row->serialNumbered = s.value(9).toBool();
        row->code = s.readText(10);
    }
    s.reset();
    return row;
}

namespace {

// The assignment that moves the period's statistics column of prefix by one
// more bound value, appended to an item's update; "" before the previous
// year, whose columns are gone.
QString statisticsAssignment(const QString &prefix, int period)
{
    const std::optional<QString> column = Periods::postingColumn(prefix, period);
    return column ? QStringLiteral(", %1 = %1 + ?").arg(sqlName(*column)) : QString();
}

} // namespace

void issueFromItem(Database &db, const QString &company, std::int64_t itemId, double quantity, int period)
{
    const QString statistics = statisticsAssignment(QStringLiteral("Sales"), period);
    Binds binds{quantity};
    if (!statistics.isEmpty()) binds.push_back(quantity);
    binds.push_back(Variant(static_cast<long long>(itemId)));
    binds.push_back(company);
    db.execute(QStringLiteral("UPDATE StockMast SET QtyInStock = QtyInStock - ?%1 WHERE ID = ? AND CompanyCode = ?")
                       .arg(statistics),
               binds);
}

void receiveIntoItem(Database &db, const QString &company, std::int64_t itemId, double quantity, int period,
                     const ReceiptItemUpdate &update)
{
    // An update not given keeps the column (coalesce of Null).
    auto optional = [](const auto &v) { return v ? Variant(*v) : Variant::null(); };
    const QString statistics = statisticsAssignment(QStringLiteral("Purch"), period);
    Statement &s = db.cached(
            QStringLiteral(
                    "UPDATE StockMast SET QtyInStock = QtyInStock + ?, AvgCost = coalesce(?, AvgCost), LastPaid = "
                    "coalesce(?, LastPaid), SellPrice = coalesce(?, SellPrice), Supplier = coalesce(?, Supplier), "
                    "QtyOnOrder = CASE WHEN ? THEN max(0, QtyOnOrder - ?) ELSE QtyOnOrder END, ForeignPrice = "
                    "coalesce(?, ForeignPrice), Eoq = coalesce(?, Eoq), DutyRate = coalesce(?, DutyRate), "
                    "PurchaseCode = coalesce(?, PurchaseCode)%1 WHERE ID = ? AND CompanyCode = ?")
                    .arg(statistics));
    Binds binds{quantity,
                optional(update.avgCost),
                optional(update.lastPaid),
                optional(update.sellPrice),
                optional(update.supplier),
                Variant(update.lowerQtyOnOrder),
                quantity,
                optional(update.foreignPrice),
                optional(update.eoq),
                optional(update.dutyRate),
                optional(update.purchaseCode)};
    if (!statistics.isEmpty()) binds.push_back(quantity);
    binds.push_back(Variant(static_cast<long long>(itemId)));
    binds.push_back(company);
    s.bindAll(binds);
    s.execute();
}

double weightedAverageCost(double stockQty, double avgCost, double quantity, double unitCost, Currency lineTotal)
{
    return weightedAverageCost(stockQty, avgCost, quantity, unitCost, lineTotal.toDouble());
}

double weightedAverageCost(double stockQty, double avgCost, double quantity, double unitCost, double lineCost)
{
    if (stockQty < 0 || avgCost < 0) return unitCost;
    return averageOverStock(stockQty, avgCost, quantity, unitCost, lineCost);
}

double averageAfterReceipt(double stockQty, double avgCost, double quantity, double unitCost, double lineCost)
{
    return stockQty > 0 ? averageOverStock(stockQty, avgCost, quantity, unitCost, lineCost) : unitCost;
}

double averageOverStock(double stockQty, double avgCost, double quantity, double unitCost, double lineCost)
{
    // Quantities are added as binary doubles, so stock that a line cancels
    // may leave a residue (0.1 + 0.2 - 0.3 is 5.55e-17) instead of 0: no
    // average can be formed from it either, and dividing by it would give a
    // figure of many digits.
    const double remaining = stockQty + quantity;
    if (std::fabs(remaining) <= (std::fabs(stockQty) + std::fabs(quantity)) * 1e-12)
        return avgCost <= 0 ? unitCost : avgCost;
    return (lineCost + avgCost * stockQty) / remaining;
}

void insertIssue(Database &db, const IssueRow &r)
{
    Statement &s = db.cached(QStringLiteral(
            "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, SalesAccount, QtyIssued, "
            "Reference, [Date], UnitCost, Cost, UnitSell, Proceeds, Period, DocType, IssueType, [Desc]) VALUES (?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    s.bindAll({r.company, r.branch, r.stockCode, r.destination, r.salesAccount, r.quantity, r.reference,
               Variant(r.date), r.unitCost, r.cost, r.unitSell, r.proceeds, r.period, r.docType,
               r.issueType.isEmpty() ? Variant::null() : Variant(r.issueType),
               r.desc.isEmpty() ? Variant::null() : Variant(r.desc)});
    s.execute();
}

void insertReceipt(Database &db, const ReceiptRow &r)
{
    Statement &s = db.cached(QStringLiteral(
            "INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Destination, SalesAccount, QtyReceived, "
            "Reference, [Date], Cost, TotalCost, NewSellPrice, TotalSell, Period, DocType, ReceiptType, [Desc]) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    s.bindAll({r.company, r.branch, r.stockCode, r.destination, r.salesAccount, r.quantity, r.reference,
               Variant(r.date), r.unitCost, r.totalCost, r.newSellPrice, r.totalSell, r.period,
               r.docType.isEmpty() ? Variant::null() : Variant(r.docType), r.receiptType.isEmpty() ? Variant::null() : Variant(r.receiptType),
               r.desc.isEmpty() ? Variant::null() : Variant(r.desc)});
    s.execute();
}

Currency roundedToCent(double amount) { return Currency::fromDouble(vb::RoundHalfAway(amount, 2)); }

void refreshJobCardTotals(Database &db, const QString &company, const QString &jobCard)
{
    db.execute(QStringLiteral("UPDATE JobCards SET Cost = (SELECT COALESCE(money_sum(Cost * Quantity), 0) FROM "
                              "JobCardItems i WHERE i.CompanyCode = JobCards.CompanyCode AND i.JobCardNo = "
                              "JobCards.JobCardNo), SellPrice = (SELECT COALESCE(money_sum(SellPrice * Quantity), 0) "
                              "FROM JobCardItems i WHERE i.CompanyCode = JobCards.CompanyCode AND i.JobCardNo = "
                              "JobCards.JobCardNo) WHERE CompanyCode = ? AND JobCardNo = ?"),
               {company, jobCard});
}
