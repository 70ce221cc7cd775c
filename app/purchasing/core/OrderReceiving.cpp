#include "purchasing/core/OrderReceiving.h"

#include "purchasing/core/HeaderDates.h"
#include "purchasing/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/engine_errors.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"
#include "shell/messages.h"
#include "stock/core/MovementRows.h"
#include "stock/core/SerialCapture.h"
#include "stock/core/SerialMoves.h"
#include "value/conversions.h"
#include "value/variant.h"

#include <map>
#include <memory>

namespace {

// An order line as receiving reads it.
struct OrderLine {
    std::int64_t id = 0;
    QString company, branch, stockCode, description, orderNo, indentNo, supplier, supplierBranch, supCode,
            jobOrBatchNo;
    Variant orderDate;
    double qtyToOrder = 0, qtyReceived = 0, ordPrice = 0, dutyRate = 0, costVal = 0, landedCost = 0, unitLc = 0,
           newLevel = 0;
    Variant foreignPri;
    int orderPeriod = 0;
    bool received = false;
};

// The line of ID `id` in the company, or nothing when it is gone.
std::optional<OrderLine> readLine(Database &db, const QString &company, std::int64_t id)
{
    Statement &s = db.cached(QStringLiteral(
            "SELECT CompanyCode, BranchCode, StockCode, Description, OrderNo, IndentNo, Supplier, "
            "SupplierBranchCode, SupCode, JobOrBatchNo, OrderDate, QtyToOrder, QtyReceived, OrdPrice, DutyRate, "
            "CostVal, LandedCost, UnitLC, NewLevel, ForeignPri, OrderPeriod, Received FROM PurchaseOrders WHERE "
            "CompanyCode = ? AND ID = ?"));
    s.bindAll({company, Variant(static_cast<long long>(id))});
    if (!s.step()) {
        s.reset();
        return std::nullopt;
    }
    OrderLine l;
    l.id = id;
    l.company = s.readText(0);
    l.branch = NormaliseBranchCode(s.readText(1));
    l.stockCode = s.readText(2).trimmed();
    l.description = s.readText(3);
    l.orderNo = s.readText(4);
    l.indentNo = s.readText(5);
    l.supplier = s.readText(6);
    l.supplierBranch = s.readText(7);
    l.supCode = s.readText(8);
    l.jobOrBatchNo = s.readText(9);
    l.orderDate = s.value(10);
    l.qtyToOrder = s.readDouble(11);
    l.qtyReceived = s.readDouble(12);
    l.ordPrice = s.readDouble(13);
    l.dutyRate = s.readDouble(14);
    l.costVal = s.readDouble(15);
    l.landedCost = s.readDouble(16);
    l.unitLc = s.readDouble(17);
    l.newLevel = s.readDouble(18);
    l.foreignPri = s.value(19);
    l.orderPeriod = int(s.readInt64(20));
    l.received = s.readInt64(21) != 0;
    s.reset();
    return l;
}

CaptureKey captureKeyOf(const OrderLine &l)
{
    return orderLineCaptureKey(l.company, l.indentNo, l.id, l.branch, l.stockCode);
}

// What each line needs, looked up alike by the pre-pass and inside the
// transaction: the line, its stock item, its purchase account (the branch's
// default filled in when the item has none) and the tracking flag.
struct PlannedLine {
    OrderLine line;
    StockItemRow item;
    QString purchaseCode;
    bool defaultAccount = false; // the item takes purchaseCode as its own
    bool tracking = false;
};

struct Plan {
    std::optional<MsgRequest> refusal;
    std::vector<PlannedLine> lines;
    int period = 0;
    vb::Date date;
    OrderType type = OrderType::Local;
};

// The lines in request order with their items and accounts; the first line
// that is gone, has no stock item or no purchase account refuses.
Plan plan(Database &db, const ReceiveRequest &r)
{
    Plan p;
    p.type = r.type;
    const QString company = NormaliseCompanyCode(r.company);
    const std::optional<vb::Date> date = headerDate(r.receivedDate);
    if (!date) {
        p.refusal = PurchasingMessages::noReceivedDate();
        return p;
    }
    p.date = *date;
    const std::shared_ptr<Database> shared = db.shared_from_this();
    const PeriodLookup lookup = stockPostingPeriod(db, CompanySettings(shared, company), *date);
    if (lookup.refused()) {
        p.refusal = lookup.refusal ? *lookup.refusal : StartupMessages::notConfiguredCorrectly();
        return p;
    }
    p.period = lookup.period;
    std::map<QString, std::unique_ptr<CompanySettings>> branches;
    for (const std::int64_t id : r.lines) {
        std::optional<OrderLine> line = readLine(db, company, id);
        if (!line) {
            p.refusal = PurchasingMessages::receiveError(
                    QStringLiteral("An order line of this indent has been deleted by another user."));
            return p;
        }
        PlannedLine pl;
        const std::optional<StockItemRow> item = readStockItem(db, company, line->branch, line->stockCode);
        if (!item) {
            p.refusal = PurchasingMessages::stockItemNotFound(line->company, line->branch, line->stockCode);
            return p;
        }
        pl.item = *item;
        auto &settings = branches[line->branch];
        if (!settings) settings = std::make_unique<CompanySettings>(shared, company, line->branch);
        pl.tracking = settings->flag(QStringLiteral("SerialNumberTracking"));
        if (line->qtyReceived > 0) {
            // Goods bought at a price go into stock at the cost the costing
            // landed, never at none (a rate or amount that landed nothing).
            const bool foreignPriced = TextToNumber(line->foreignPri) != 0;
            if (line->landedCost == 0 && (line->ordPrice != 0 || foreignPriced)) {
                // The column the costing takes the line's price from, as the grid heads it.
                const QString field = r.type == OrderType::Local && !foreignPriced ? QStringLiteral("OrdPrice")
                                                                                  : QStringLiteral("ForeignPri");
                const auto heading = r.headings.find(field);
                p.refusal = PurchasingMessages::noLandedCost(line->stockCode, line->description,
                                                             heading == r.headings.end() ? field : heading->second);
                return p;
            }
            pl.purchaseCode = item->purchaseCode.trimmed();
            if (pl.purchaseCode.isEmpty()) {
                pl.purchaseCode = settings->text(QStringLiteral("DefaultPurchaseAccount")).trimmed();
                pl.defaultAccount = true;
            }
            Statement &account = db.cached(QStringLiteral("SELECT 1 FROM GeneralLedger WHERE CompanyCode = ? AND "
                                                          "BranchCode = ? AND Code = ?"));
            account.bindAll({company, line->branch, pl.purchaseCode});
            const bool found = account.step();
            account.reset();
            if (!found) {
                p.refusal = PurchasingMessages::purchaseAccountNotFound(pl.purchaseCode);
                return p;
            }
        }
        pl.line = std::move(*line);
        p.lines.push_back(std::move(pl));
    }
    return p;
}

bool orderNumberUsed(Database &db, const QString &company, const QString &orderNo)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM PurchaseOrders WHERE CompanyCode = ? AND OrderNo = ?"),
                      {company, orderNo})
                    .isNull();
}

class Writer {
public:
    Writer(Database &db, const Plan &p) : m_db(db), m_plan(p) {}

    // L3 to L9: the receipt row, the item's figures and the serial numbers.
    void receive(const PlannedLine &pl)
    {
        const OrderLine &l = pl.line;
        // The item as the earlier lines of this run left it: a second line of
        // the same item averages on the stock the first one brought in.
        const StockItemRow item = readStockItem(m_db, l.company, l.branch, l.stockCode).value_or(pl.item);
        // The receipt's total is the line's landed cost as money (four
        // decimals); the average takes the received quantity at the unit
        // landed cost, as the costing left both, with no rounding. Stock on
        // hand is weighed at its own average, whatever its sign, so that the
        // value of the stock carries over; without stock the unit landed cost
        // is the average.
        const Currency total = Currency::fromDouble(l.landedCost);
        ReceiptItemUpdate update;
        update.avgCost =
                averageAfterReceipt(item.qtyInStock, item.avgCost, l.qtyReceived, l.unitLc, l.qtyReceived * l.unitLc);
        update.lastPaid = l.unitLc;
        update.lowerQtyOnOrder = true;
        update.foreignPrice = l.foreignPri.isNull() ? Currency() : l.foreignPri.toCurrency();
        if (l.newLevel > 0) update.eoq = l.newLevel;
        update.dutyRate = l.dutyRate;
        if (pl.defaultAccount) update.purchaseCode = pl.purchaseCode;
        receiveIntoItem(m_db, l.company, item.id, l.qtyReceived, m_plan.period, update);
        insertReceipt(m_db, {l.company, l.branch, item.code, l.supplier, pl.purchaseCode, l.qtyReceived, l.indentNo,
                             m_plan.date, l.unitLc, total, Currency(), Currency(), m_plan.period, QStringLiteral("SC"),
                             QStringLiteral("ReceiptCreditor")});
        ++m_receipts;
        if (!pl.tracking) return;
        const CaptureKey key = captureKeyOf(l);
        const std::vector<CapturedUnit> units = capturedUnits(m_db, key);
        if (units.empty()) return;
        SerialMove move;
        move.company = l.company;
        move.branch = l.branch;
        move.stockCode = item.code;
        move.stockName = item.stockName;
        move.salesCode = NonBlankText(Variant(item.salesCode.trimmed()));
        move.date = m_plan.date;
        move.destination = NonBlankText(Variant(l.supplier.trimmed()));
        move.docType = QStringLiteral("PO");
        move.reference = l.indentNo;
        move.period = m_plan.period;
        // A unit the register already knows comes back in stock at the branch
        // that received it. Whatever stops the serial-number step is reported
        // as that step's own error.
        try {
            moveUnits(m_db, move, UnitArrival::ReceivedIntoBranch, units);
        } catch (const TavError &e) {
            throw serialStepError(e, QStringLiteral("Error updating serial numbers!"),
                                  QStringLiteral("Updating Serial Numbers"));
        }
        deleteCapturedUnits(m_db, key);
    }

    // L10 to L13: the line closed, and its balance on a back order when asked.
    void close(const PlannedLine &pl, bool backOrder)
    {
        const OrderLine &l = pl.line;
        // A line of no known type takes the type it is checked in as.
        Statement &closeLine = m_db.cached(QStringLiteral("UPDATE PurchaseOrders SET Received = 1, BalOwing = 0, "
                                                          "ReceivedDate = ?, DeliveryPeriod = ?, Imported = "
                                                          "ifnull(Imported, ?) WHERE CompanyCode = ? AND ID = ?"));
        closeLine.bindAll({Variant(m_plan.date), m_plan.period, Variant(storedAsImported(m_plan.type)), l.company,
                           Variant(static_cast<long long>(l.id))});
        if (closeLine.execute() != 1)
            throwTavError(3167); // the row has been deleted since it was read
        if (!backOrder) return;
        const double balance = l.qtyToOrder - l.qtyReceived;
        // A back order, of a local order as of an import, stands in no
        // indent: it waits for an indent of its own, by which it is checked
        // in, costed and charged. Left in the indent received now, it would
        // be laid out again with lines whose journal is posted.
        m_db.execute(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, "
                                    "OrderNo, IndentNo, QtyToOrder, BalOwing, OrdPrice, ForeignPri, OrderDate, "
                                    "Supplier, SupplierBranchCode, SupCode, DutyRate, CostVal, Received, OrderPlaced, "
                                    "OrderPeriod, BilledToJob, JobOrBatchNo, IsABackOrder, Imported) VALUES (?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1, ?, 0, ?, 1, ?)"),
                     {l.company, l.branch, l.stockCode, l.description, backOrderNumber(l), Variant::null(), balance,
                      balance, l.ordPrice, l.foreignPri.isNull() ? Variant(Currency()) : l.foreignPri, l.orderDate,
                      l.supplier, l.supplierBranch, l.supCode, l.dutyRate, l.costVal, l.orderPeriod,
                      l.jobOrBatchNo, Variant(storedAsImported(m_plan.type))});
    }

    int receipts() const { return m_receipts; }
    std::vector<QString> backOrders() const { return m_created; }

private:
    // Lines of one order share the back order of this run; a number another
    // order already uses is passed over.
    QString backOrderNumber(const OrderLine &l)
    {
        const QString orderNo = NonBlankText(Variant(l.orderNo)).trimmed();
        const auto found = m_numbers.find(orderNo);
        if (found != m_numbers.end()) return found->second;
        QString next = nextBackOrderNumber(orderNo);
        while (orderNumberUsed(m_db, l.company, next)) next = nextBackOrderNumber(next);
        m_numbers.emplace(orderNo, next);
        m_created.push_back(next);
        return next;
    }

    Database &m_db;
    const Plan &m_plan;
    int m_receipts = 0;
    std::map<QString, QString> m_numbers;
    std::vector<QString> m_created;
};

} // namespace

CaptureKey orderLineCaptureKey(const QString &company, const QString &indentNo, std::int64_t lineId,
                               const QString &branch, const QString &stockCode)
{
    return {company, QStringLiteral("PO:") + indentNo.trimmed(), QStringLiteral("L%1").arg(lineId), branch, stockCode};
}

namespace {
// The capture key of a stored line under the indent it holds now.
CaptureKey storedOrderLineKey(Database &db, const QString &company, std::int64_t lineId)
{
    const Variant indent =
            db.scalar(QStringLiteral("SELECT IndentNo FROM PurchaseOrders WHERE CompanyCode = ? AND ID = ?"),
                      {company, Variant(static_cast<long long>(lineId))});
    return orderLineCaptureKey(company, indent.toText(), lineId, QString(), QString());
}
} // namespace

void adoptUnstoredLineSerials(Database &db, const QString &company, const QString &provisionalDocKey,
                              std::int64_t lineId)
{
    const CaptureKey stored = storedOrderLineKey(db, company, lineId);
    moveCapturedUnits(db, company, provisionalDocKey, QString::fromLatin1(kUnstoredLineReference), stored.docKey,
                      stored.reference);
}

void moveOrderLineCapture(Database &db, const QString &company, std::int64_t lineId, const QString &newIndentNo)
{
    // The same indent (as the key reads it) keeps its capture where it is:
    // moving it onto itself would delete it.
    const CaptureKey from = storedOrderLineKey(db, company, lineId);
    const CaptureKey to = orderLineCaptureKey(company, newIndentNo, lineId, QString(), QString());
    if (from.docKey != to.docKey) moveCapturedUnits(db, company, from.docKey, from.reference, to.docKey, to.reference);
}

int setOrderLineIndentNo(Database &db, const QString &company, std::int64_t lineId, const QString &indentNo)
{
    Transaction t(db);
    moveOrderLineCapture(db, company, lineId, indentNo);
    const int written =
            db.execute(QStringLiteral("UPDATE PurchaseOrders SET IndentNo = ? WHERE CompanyCode = ? AND ID = ?"),
                       {indentNo, company, Variant(static_cast<long long>(lineId))});
    if (written == 0) return 0; // no such line: the move rolls back with the transaction
    t.commit();
    return written;
}

namespace {
// The character one code above c, where that is still a letter of c's case or
// a digit; nothing past Z, z or 9, nor for any other character.
std::optional<QChar> steppedSuffixCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'A' && u < u'Z') || (u >= u'a' && u < u'z') || (u >= u'0' && u < u'9')) return QChar(char16_t(u + 1));
    return std::nullopt;
}
} // namespace

QString nextBackOrderNumber(const QString &orderNo)
{
    const QString number = orderNo.trimmed();
    const qsizetype slash = number.indexOf(u'/');
    if (slash < 0) return number + QStringLiteral("/A");
    const QString suffix = number.mid(slash + 1);
    const QString head = number.left(slash + 1);
    if (suffix.isEmpty()) return head + u'A';
    // The character after the slash steps on, as typed, and what follows it
    // is dropped (4711/AB -> 4711/B, 4711/b -> 4711/c, 2024/0153 -> 2024/1);
    // past Z (z, 9) the suffix grows instead (Z, ZA, ZB ... ZZ, ZZA).
    if (const std::optional<QChar> next = steppedSuffixCharacter(suffix.front())) return head + *next;
    if (suffix.size() > 1)
        if (const std::optional<QChar> next = steppedSuffixCharacter(suffix.back()))
            return head + suffix.chopped(1) + *next;
    return head + suffix + (suffix.back().isLower() ? u'a' : u'A');
}

ReceiptCheck checkReceipt(Database &db, const ReceiveRequest &request)
{
    ReceiptCheck out;
    if (request.lines.empty()) {
        out.refusal = PurchasingMessages::noOrderToReceive();
        return out;
    }
    try {
        const Plan p = plan(db, request);
        out.period = p.period;
        if (p.refusal) {
            out.refusal = p.refusal;
            return out;
        }
        for (const PlannedLine &pl : p.lines) {
            const OrderLine &l = pl.line;
            if (l.received) out.alreadyReceived.push_back({l.id, l.stockCode, l.description});
            if (l.qtyToOrder > l.qtyReceived) out.shortLines.push_back(l.id);
            if (l.qtyReceived > 0 && pl.tracking)
                for (const CapturedUnit &u : capturedUnits(db, captureKeyOf(l)))
                    if (u.serial.isEmpty()) out.warnings.push_back(PurchasingMessages::blankSerialNumber());
        }
    } catch (const TavError &e) {
        out.refusal = PurchasingMessages::receiveError(e.description());
    }
    return out;
}

ReceiptOutcome postReceipt(Database &db, const ReceiveRequest &request, const ReceiptAnswers &answers)
{
    ReceiptOutcome out;
    if (request.lines.empty()) {
        out.refusal = PurchasingMessages::noOrderToReceive();
        return out;
    }
    try {
        Transaction transaction(db);
        const Plan p = plan(db, request);
        if (p.refusal) {
            out.refusal = p.refusal;
            return out;
        }
        // A line another clerk received since the check needs the clerk's Yes
        // again: the Yes given covers only the lines the check found received.
        for (const PlannedLine &pl : p.lines)
            if (pl.line.received && !answers.receiveAgain.count(pl.line.id)) {
                out.refusal = PurchasingMessages::receiveError(QStringLiteral("Item ") + pl.line.stockCode +
                                                               QStringLiteral(" has been received by another user."));
                return out;
            }
        Writer writer(db, p);
        for (const PlannedLine &pl : p.lines) {
            if (pl.line.qtyReceived > 0) writer.receive(pl);
            writer.close(pl, pl.line.qtyToOrder > pl.line.qtyReceived && answers.backOrderLines.count(pl.line.id));
        }
        transaction.commit();
        out.receiptsWritten = writer.receipts();
        out.backOrders = writer.backOrders();
    } catch (const TavError &e) {
        out.refusal = PurchasingMessages::receiveError(e.description());
        out.receiptsWritten = 0;
        out.backOrders.clear();
    }
    return out;
}
