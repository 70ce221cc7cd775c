#include "manufacturing/core/Production.h"

#include "manufacturing/keys.h"
#include "manufacturing/messages.h"

#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"
#include "shell/messages.h"
#include "stock/core/MovementRows.h"

#include "errors/error_texts.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/tolerances.h"
#include "value/variant.h"

#include <algorithm>
#include <map>
#include <utility>

namespace production {

namespace km = keys::manufacturing;
namespace mm = ManufacturingMessages;

namespace {

// The session's work list lives in its own work-table file ("rpt"), made on first use.
void ensureWorkList(Database &db)
{
    db.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS rpt.WorkInProgressTmp (ID INTEGER PRIMARY KEY, BranchCode TEXT, CompanyCode "
            "TEXT, FinishedGood TEXT, RawMaterial TEXT, IssueNo TEXT, JobNo TEXT, QuantityIssued DOUBLE NOT NULL "
            "DEFAULT 0, FinishedGoodsRequired DOUBLE NOT NULL DEFAULT 0, QuantityToIssue DOUBLE NOT NULL DEFAULT 0, "
            "OriginalCost DOUBLE NOT NULL DEFAULT 0, ActualCost DOUBLE NOT NULL DEFAULT 0)"));
}

struct PeriodCheck {
    int period = Periods::Refused;
    std::optional<MsgRequest> refusal;
};

// The stock period of a production date: closed periods refused, and a date
// before the previous financial year, whose statistics no column holds.
PeriodCheck productionPeriod(Database &db, const QString &company, const vb::Date &date)
{
    PeriodCheck out;
    CompanySettings main(db.shared_from_this(), company);
    const PeriodLookup lookup = stockPostingPeriod(db, main, date);
    if (lookup.refused()) {
        out.refusal = lookup.refusal ? *lookup.refusal : StartupMessages::notConfiguredCorrectly();
        return out;
    }
    if (!Periods::postingColumn(QStringLiteral("Purch"), lookup.period)) {
        out.refusal = StartupMessages::dateOutsideFinancialYear(
                vb::Format(Variant(date), QStringLiteral("Short Date")),
                vb::Format(Variant(main.EndOfFinPeriod()), QStringLiteral("Short Date")));
        return out;
    }
    out.period = lookup.period;
    return out;
}

// The ticket's earliest row of the finished good, whose quantity to produce
// every later run keeps to.
std::optional<double> ticketQuantity(Database &db, const QString &company, const QString &ticket,
                                     const QString &finishedGood)
{
    Statement st(db, QStringLiteral("SELECT FinishedGoodsRequired FROM WorkInProgress WHERE CompanyCode = ? AND "
                                    "JobNo = ? AND FinishedGood = ? ORDER BY ID LIMIT 1"));
    st.bindAll({company, ticket, finishedGood});
    if (!st.step()) return std::nullopt;
    return st.readDouble(0);
}

// What a ticket has had of a material for a finished good in a branch, net
// of what was handed back: the most a return can take off it.
double heldByTicket(Database &db, const QString &company, const QString &branch, const QString &ticket,
                    const QString &finishedGood, const QString &material)
{
    return db
            .scalar(QStringLiteral(
                            "SELECT COALESCE(SUM(QuantityIssued), 0) FROM WorkInProgress WHERE "
                            "CompanyCode = ? AND BranchCode = ? AND JobNo = ? AND FinishedGood = ? COLLATE NOCASE AND "
                            "RawMaterial = ?"),
                    {company, branch, ticket, finishedGood, material})
            .toDouble();
}

} // namespace

std::optional<MsgRequest> checkIssueFields(const IssueFields &f)
{
    if (f.ticket.trimmed().isEmpty()) return mm::noWorkTicketNumber();
    vb::Date date;
    if (!Locale::parseShortDate(f.dateText.trimmed(), date)) return mm::noValidDate();
    if (f.finishedGood.trimmed().isEmpty()) return mm::noFinishedGood();
    // Less than nothing is no quantity either: a run for it would book every
    // material, never issued to the ticket, as returned to stock.
    if (TextToNumber(Variant(f.quantityText)) <= 0) return mm::noFinishedGoodQuantity();
    if (f.issueRef.trimmed().isEmpty()) return mm::noIssueReference();
    return std::nullopt;
}

ShortItemsResult retrieveShortItems(Database &db, const ShortItemsRequest &r)
{
    ShortItemsResult out;
    const QString ticket = r.ticket.trimmed();
    const QString finishedGood = r.finishedGood.trimmed();
    out.quantityToProduce = ticketQuantity(db, r.company, ticket, finishedGood).value_or(r.quantityToProduce);

    ensureWorkList(db);
    Transaction transaction(db);
    clearWorkList(db);
    // Every line of the bill, in every branch, with what the ticket has had of
    // its material in that branch for this finished good.
    Statement st(
            db,
            QStringLiteral("SELECT b.BranchCode, b.MaterialCode, b.QuantityRequired, b.QuantityProduced, "
                           "b.CostValue, (SELECT SUM(w.QuantityIssued) FROM WorkInProgress AS w WHERE "
                           "w.CompanyCode = b.CompanyCode AND w.BranchCode = b.BranchCode AND w.JobNo = ? AND "
                           "w.FinishedGood = b.FinishedGoods AND w.RawMaterial = b.MaterialCode) "
                           "FROM BillOfMaterials AS b WHERE b.CompanyCode = ? AND b.FinishedGoods = ? ORDER BY b.ID"));
    st.bindAll({ticket, r.company, finishedGood});
    Statement insert(
            db, QStringLiteral("INSERT INTO rpt.WorkInProgressTmp (BranchCode, CompanyCode, FinishedGood, "
                               "RawMaterial, IssueNo, JobNo, QuantityIssued, FinishedGoodsRequired, "
                               "QuantityToIssue, OriginalCost, ActualCost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    struct Line {
        QString branch, material;
        double required = 0, issued = 0, cost = 0;
    };
    std::vector<Line> lines;
    while (st.step()) {
        const QString material = st.readText(1);
        const double produced = st.readDouble(3);
        if (produced == 0) {
            // No list can be worked out: none is left behind.
            transaction.rollback();
            clearWorkList(db);
            out.refusal = mm::invalidBillOfMaterials(material);
            return out;
        }
        lines.push_back({st.readText(0), material, st.readDouble(2) * out.quantityToProduce / produced,
                         st.isNull(5) ? 0 : st.readDouble(5), st.readDouble(4)});
    }
    // A material the bill lists on several lines of a branch: what the ticket
    // has had of it counts once, filling its lines in bill order, and the last
    // of them takes the rest (an excess there is returned), so a ticket issued
    // in full has nothing left on any line.
    auto key = [](const Line &l) { return l.branch.toLower() + QChar(u'\x1f') + l.material.toLower(); };
    std::map<QString, double> unallocated;
    std::map<QString, std::size_t> lastLine;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        unallocated[key(lines[i])] = lines[i].issued;
        lastLine[key(lines[i])] = i;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        double &left = unallocated[key(l)];
        const double issued =
                lastLine[key(l)] == i ? left : (left > 0 ? std::max(0.0, std::min(left, l.required)) : 0.0);
        left -= issued;
        insert.reset();
        insert.bindAll({l.branch, r.company, finishedGood, l.material, r.issueRef, ticket, issued, l.required,
                        l.required - issued, l.cost, l.cost});
        insert.execute();
    }
    transaction.commit();
    out.rows = readWorkList(db);
    return out;
}

std::vector<WorkListRow> readWorkList(Database &db)
{
    ensureWorkList(db);
    std::vector<WorkListRow> rows;
    Statement st(db, QStringLiteral("SELECT ID, BranchCode, CompanyCode, FinishedGood, RawMaterial, IssueNo, JobNo, "
                                    "QuantityIssued, FinishedGoodsRequired, QuantityToIssue, OriginalCost "
                                    "FROM rpt.WorkInProgressTmp ORDER BY ID"));
    while (st.step()) {
        WorkListRow w;
        w.id = st.readInt64(0);
        w.branch = st.readText(1);
        w.company = st.readText(2);
        w.finishedGood = st.readText(3);
        w.rawMaterial = st.readText(4);
        w.issueNo = st.readText(5);
        w.jobNo = st.readText(6);
        w.quantityIssued = st.readDouble(7);
        w.quantityRequired = st.readDouble(8);
        w.quantityToIssue = st.readDouble(9);
        w.unitCost = st.readDouble(10);
        rows.push_back(w);
    }
    return rows;
}

std::optional<MsgRequest> setQuantityToIssue(Database &db, std::int64_t rowId, double quantity)
{
    ensureWorkList(db);
    Statement row(db, QStringLiteral("SELECT RawMaterial, QuantityIssued FROM rpt.WorkInProgressTmp WHERE ID = ?"));
    row.bindAll({Variant(static_cast<long long>(rowId))});
    if (!row.step()) return std::nullopt;
    const QString material = row.readText(0);
    const double issued = row.readDouble(1);
    row.reset();
    if (quantity < 0 && !quantityReached(issued, -quantity))
        return mm::returnBeyondIssued(material, vb::CStr(Variant(-quantity)), vb::CStr(Variant(std::max(issued, 0.0))));
    db.execute(QStringLiteral("UPDATE rpt.WorkInProgressTmp SET QuantityToIssue = ? WHERE ID = ?"),
               {quantity, Variant(static_cast<long long>(rowId))});
    return std::nullopt;
}

void clearWorkList(Database &db)
{
    ensureWorkList(db);
    db.execute(QStringLiteral("DELETE FROM rpt.WorkInProgressTmp"));
}

double quantityToMove(double quantityToIssue, double qtyInStock, bool forceNegative)
{
    if (quantityToIssue <= 0 || forceNegative) return quantityToIssue;
    return std::min(quantityToIssue, std::max(qtyInStock, 0.0));
}

RunResult issueIntoProduction(Database &db, const IssueRunRequest &r)
{
    RunResult out;
    const std::vector<WorkListRow> rows = readWorkList(db);
    if (rows.empty()) return out;
    const PeriodCheck period = productionPeriod(db, r.company, r.date);
    if (period.refusal) {
        out.refusal = period.refusal;
        return out;
    }
    for (const WorkListRow &w : rows) {
        if (!readStockItem(db, r.company, w.branch, w.rawMaterial)) {
            out.refusal = mm::stockCodeNotFound(w.rawMaterial);
            return out;
        }
    }

    const QString ticket = r.ticket.trimmed();
    // The issue reference is free text, kept as typed.
    const QString &issueRef = r.issueRef;
    const QString finishedGood = r.finishedGood.trimmed();
    const QString docType = km::DocType.toString();
    Transaction transaction(db);
    // The quantities to issue were worked out against what the ticket had of
    // each material when the list was retrieved. A material that is to be
    // issued and that the ticket has had more or less of since (another
    // clerk's run, or the ticket received) would go to it a second time, or
    // on a list that no longer fits it: refused, before this run writes any
    // row of its own.
    // By branch and material in any letter case, as the ticket's rows are found.
    auto listKey = [](const WorkListRow &w) { return std::make_pair(w.branch.toLower(), w.rawMaterial.toLower()); };
    std::map<std::pair<QString, QString>, double> listed;
    for (const WorkListRow &w : rows) listed[listKey(w)] += w.quantityIssued;
    for (const WorkListRow &w : rows) {
        if (w.quantityToIssue <= 0) continue;
        const double then = listed[listKey(w)];
        const double now = heldByTicket(db, r.company, w.branch, ticket, finishedGood, w.rawMaterial);
        if (!withinTolerance(now, then, Tolerance::Equality)) {
            transaction.rollback();
            out.refusal = mm::issuedSinceRetrieved(w.rawMaterial, vb::CStr(Variant(now)), vb::CStr(Variant(then)));
            return out;
        }
    }
    for (const WorkListRow &w : rows) {
        // Read afresh inside the transaction: the stock at issuing time decides.
        const std::optional<StockItemRow> item = readStockItem(db, r.company, w.branch, w.rawMaterial);
        if (!item) {
            transaction.rollback();
            out.refusal = mm::stockCodeNotFound(w.rawMaterial);
            out.rowsWritten = 0;
            return out;
        }
        const double q = quantityToMove(w.quantityToIssue, item->qtyInStock, r.forceNegative);
        if (q == 0) continue;
        // A return is weighed against what the ticket holds now: the list may
        // have been retrieved before another clerk handed the material back.
        if (q < 0) {
            const double held = heldByTicket(db, r.company, w.branch, ticket, finishedGood, w.rawMaterial);
            if (!quantityReached(held, -q)) {
                transaction.rollback();
                out.refusal = mm::returnBeyondIssued(w.rawMaterial, vb::CStr(Variant(-q)),
                                                     vb::CStr(Variant(std::max(held, 0.0))));
                out.rowsWritten = 0;
                return out;
            }
        }
        // The quantity times the unit cost as computed, to the currency's own
        // precision: the ticket's cost is the sum of what its runs moved.
        const Currency amount = Currency::fromDouble(std::abs(q) * w.unitCost);
        if (q > 0) {
            issueFromItem(db, r.company, item->id, q, period.period);
            IssueRow row;
            row.company = r.company;
            row.branch = w.branch;
            row.stockCode = item->code;
            row.destination = ticket;
            row.salesAccount = item->salesCode;
            row.quantity = q;
            row.reference = issueRef;
            row.date = r.date;
            row.unitCost = w.unitCost;
            row.cost = amount;
            row.unitSell = Currency::fromDouble(w.unitCost);
            row.proceeds = amount;
            row.period = period.period;
            row.docType = docType;
            row.desc = item->stockName;
            insertIssue(db, row);
        } else {
            receiveIntoItem(db, r.company, item->id, -q, period.period, {});
            ReceiptRow row;
            row.company = r.company;
            row.branch = w.branch;
            row.stockCode = item->code;
            row.destination = ticket;
            row.salesAccount = item->salesCode;
            row.quantity = -q;
            row.reference = issueRef;
            row.date = r.date;
            row.unitCost = w.unitCost;
            row.totalCost = amount;
            row.newSellPrice = Currency::fromDouble(w.unitCost);
            row.totalSell = amount;
            row.period = period.period;
            row.docType = docType;
            row.desc = item->stockName;
            insertReceipt(db, row);
        }
        const Currency cost = q > 0 ? amount : -amount;
        db.execute(QStringLiteral("INSERT INTO WorkInProgress (BranchCode, CompanyCode, FinishedGood, RawMaterial, "
                                  "IssueNo, JobNo, QuantityIssued, FinishedGoodsRequired, OriginalCost, ActualCost, "
                                  "DateOfIssue) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {w.branch, r.company, finishedGood, w.rawMaterial, issueRef, ticket, q, r.quantityToProduce,
                    Variant(cost), Variant(cost), Variant(r.date)});
        ++out.rowsWritten;
    }
    clearWorkList(db);
    transaction.commit();
    return out;
}

// The rows of one finished good of a ticket are chosen by its code compared
// as the company's codes are everywhere, without regard to letter case
// (COLLATE NOCASE), so a run typed in other letters is the same good, as
// issuing took it.
OpenTicket readOpenTicket(Database &db, const QString &company, const QString &ticket)
{
    OpenTicket t;
    // The good of the ticket's first row decides which rows are received.
    Statement first(db, QStringLiteral("SELECT COALESCE(FinishedGood, ''), BranchCode, FinishedGoodsRequired FROM "
                                       "WorkInProgress WHERE CompanyCode = ? AND JobNo = ? ORDER BY ID LIMIT 1"));
    first.bindAll({company, ticket.trimmed()});
    if (!first.step()) return t;
    t.finishedGoodKey = first.readText(0);
    t.finishedGood = t.finishedGoodKey.trimmed();
    t.branch = first.readText(1);
    t.quantity = first.readDouble(2);
    const Binds key{company, ticket.trimmed(), t.finishedGoodKey};

    Statement st(db, QStringLiteral("SELECT ID, BranchCode, FinishedGood, RawMaterial, IssueNo, QuantityIssued, "
                                    "FinishedGoodsRequired, OriginalCost, ActualCost, DateOfIssue FROM WorkInProgress "
                                    "WHERE CompanyCode = ? AND JobNo = ? AND COALESCE(FinishedGood, '') = ? "
                                    "COLLATE NOCASE ORDER BY ID"));
    st.bindAll(key);
    while (st.step()) {
        TicketRow r;
        r.id = st.readInt64(0);
        r.branch = st.readText(1);
        r.finishedGood = st.readText(2);
        r.rawMaterial = st.readText(3);
        r.issueNo = st.readText(4);
        r.quantityIssued = st.readDouble(5);
        r.finishedGoodsRequired = st.readDouble(6);
        r.originalCost = st.readCurrency(7).toCurrency();
        r.actualCost = st.readCurrency(8).toCurrency();
        if (!st.isNull(9)) r.dateOfIssue = st.value(9).toDate();
        t.rows.push_back(r);
    }
    t.totalCost = db.scalar(QStringLiteral("SELECT COALESCE(money_sum(ActualCost), 0) FROM WorkInProgress WHERE "
                                           "CompanyCode = ? AND JobNo = ? AND COALESCE(FinishedGood, '') = ? "
                                           "COLLATE NOCASE"),
                            key)
                          .toCurrency();
    t.description = db.scalar(QStringLiteral("SELECT Description FROM BillOfMaterials WHERE CompanyCode = ? AND "
                                             "FinishedGoods = ? ORDER BY ID LIMIT 1"),
                              {company, t.finishedGood})
                            .toText();
    return t;
}

RunResult receiveIntoStock(Database &db, const ReceiveRequest &r)
{
    RunResult out;
    const QString ticket = r.ticket.trimmed();
    // A ticket with nothing in production has no work row to give the
    // finished good's branch: the receipt fails as any receipt without its
    // row does, whatever quantity was typed.
    if (readOpenTicket(db, r.company, ticket).rows.empty()) {
        out.refusal = mm::receiveFailed(errorDescription(3021));
        return out;
    }
    const PeriodCheck period = productionPeriod(db, r.company, r.date);
    if (period.refusal) {
        out.refusal = period.refusal;
        return out;
    }

    Transaction transaction(db);
    // Read again inside the transaction: another clerk may have received it meanwhile.
    const OpenTicket t = readOpenTicket(db, r.company, ticket);
    if (t.rows.empty()) {
        transaction.rollback();
        out.refusal = mm::receiveFailed(errorDescription(3021));
        return out;
    }
    const std::optional<StockItemRow> item = readStockItem(db, r.company, t.branch, t.finishedGood);
    if (!item) {
        transaction.rollback();
        out.refusal = mm::finishedGoodNotInStock(t.finishedGood);
        return out;
    }
    // The quantity produced is weighed only once the period and the finished
    // good have been found, so a receipt with several faults is told them in
    // the order the receipt meets them.
    if (r.quantityUnreadable) {
        transaction.rollback();
        out.refusal = mm::receiveFailed(errorDescription(13));
        return out;
    }
    if (r.quantityProduced <= 0) {
        transaction.rollback();
        out.refusal = mm::noFinishedGoodQuantity();
        return out;
    }
    const double n = r.quantityProduced;
    // The unit cost as computed, not as the window shows it to the cent: the
    // quantity made at this cost is then exactly the ticket's cost that leaves
    // work in progress, also where it becomes the average of an empty stock.
    const double unitCost = t.totalCost.toDouble() / n;
    ReceiptItemUpdate update;
    // Stock on hand is weighed at its own average, whatever its sign; none on
    // hand (or below zero) takes the ticket's unit cost.
    update.avgCost = averageAfterReceipt(item->qtyInStock, item->avgCost, n, unitCost, t.totalCost.toDouble());
    update.lastPaid = unitCost;
    receiveIntoItem(db, r.company, item->id, n, period.period, update);

    ReceiptRow row;
    row.company = r.company;
    row.branch = t.branch;
    row.stockCode = item->code;
    row.destination = km::FinishedGoodsDestination.toString();
    row.salesAccount = item->salesCode;
    row.quantity = n;
    row.reference = ticket;
    row.date = r.date;
    row.unitCost = unitCost;
    row.totalCost = t.totalCost;
    row.newSellPrice = item->sellPrice;
    // The sell price times the quantity made as computed, kept to the
    // currency's own precision like the ticket's cost.
    row.totalSell = Currency::fromDouble(item->sellPrice.toDouble() * n);
    row.period = period.period;
    row.docType = km::DocType.toString();
    row.desc = km::FinishedGoodsDestination.toString();
    insertReceipt(db, row);

    // The same rows (company, ticket and finished good) are dated, copied and deleted.
    const Binds ticketKey{r.company, ticket, t.finishedGoodKey};
    db.execute(QStringLiteral("UPDATE WorkInProgress SET DateOfReceipt = ? WHERE CompanyCode = ? AND JobNo = ? AND "
                              "COALESCE(FinishedGood, '') = ? COLLATE NOCASE"),
               {Variant(r.date), r.company, ticket, t.finishedGoodKey});
    db.execute(QStringLiteral("INSERT INTO WorkInProgressControl (BranchCode, CompanyCode, FinishedGood, RawMaterial, "
                              "IssueNo, JobNo, QuantityIssued, FinishedGoodsRequired, OriginalCost, ActualCost, "
                              "DateOfIssue, DateOfReceipt, AuditTrail) SELECT BranchCode, CompanyCode, FinishedGood, "
                              "RawMaterial, IssueNo, JobNo, QuantityIssued, FinishedGoodsRequired, OriginalCost, "
                              "ActualCost, DateOfIssue, DateOfReceipt, AuditTrail FROM WorkInProgress WHERE "
                              "CompanyCode = ? AND JobNo = ? AND COALESCE(FinishedGood, '') = ? COLLATE NOCASE "
                              "ORDER BY ID"),
               ticketKey);
    out.rowsWritten = db.execute(QStringLiteral("DELETE FROM WorkInProgress WHERE CompanyCode = ? AND JobNo = ? AND "
                                                "COALESCE(FinishedGood, '') = ? COLLATE NOCASE"),
                                 ticketKey);
    transaction.commit();
    return out;
}

} // namespace production
