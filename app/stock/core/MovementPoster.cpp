#include "stock/core/MovementPoster.h"

#include "stock/core/JobOrders.h"
#include "stock/core/MovementRows.h"
#include "stock/core/ReceiptsBatches.h"
#include "stock/core/SerialMoves.h"
#include "stock/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/DocumentCounters.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PostingPeriods.h"
#include "shell/messages.h"
#include "value/conversions.h"
#include "value/parse.h"
#include "value/tolerances.h"

#include <cmath>

namespace {

struct PlannedLine {
    const MovementLine *line = nullptr;
    std::vector<CapturedUnit> units;
    double jobItemQuantity = 0; // a return: what the job card's item holds
    bool jobItemFound = false;
};

struct Plan {
    QString company;
    QString branch;   // the branch the form names: issuing, or receiving for a receipt
    QString toBranch; // a transfer's receiving branch
    int period = Periods::Refused;
    bool autoNumber = false;
    bool jobCategoryIsPurchaseCode = false;
    bool jobCategoryIsProductGroup = false;
    bool jobBrand = false;
    QString orderNo; // a job issue's supplier's order, or empty
    std::vector<PlannedLine> lines;

    std::optional<MsgRequest> refusal;
    std::vector<MsgRequest> warnings;
    std::optional<MsgRequest> question;
};

// The reads of the pre-pass; post() runs them again inside its transaction.
Plan plan(Database &db, const StockMovement &m)
{
    const MovementHeader &h = m.header;
    Plan p;
    p.company = NormaliseCompanyCode(h.company);
    p.branch = NormaliseBranchCode(h.branch);
    if (m.isTransfer()) p.toBranch = NormaliseBranchCode(h.toBranch);

    CompanySettings main(db.shared_from_this(), p.company);
    {
        const PeriodLookup lookup = stockPostingPeriod(db, main, h.date);
        if (lookup.refused()) {
            p.refusal = lookup.refusal ? *lookup.refusal : StartupMessages::notConfiguredCorrectly();
            return p;
        }
        p.period = lookup.period;
    }
    p.autoNumber = main.flag(QStringLiteral("IssueUseAutoIncrement"));
    p.jobCategoryIsPurchaseCode = main.flag(QStringLiteral("JobCostingAddPurchaseCode"));
    p.jobCategoryIsProductGroup = main.flag(QStringLiteral("JobCostingAddStockCategory"));
    p.jobBrand = main.flag(QStringLiteral("JobCostingAddStockBrand"));

    const bool job = h.mode == StockMovementMode::Job;
    const QString jobCard = h.jobCard.trimmed();
    // The supplier's order the job issue was prepared from: the window's, or,
    // for an order's batch put aside and called up again by its reference,
    // the order that reference names.
    if (job && m.kind == MovementKind::Issue) {
        p.orderNo = h.orderNo.trimmed();
        if (p.orderNo.isEmpty()) p.orderNo = jobOrderOfBatch(db, p.company, h.batchReference);
    }
    // A job issue and a return from a job both name a job card of the company.
    if (job && db.scalar(QStringLiteral("SELECT 1 FROM JobCards WHERE CompanyCode = ? AND JobCardNo = ?"),
                         {p.company, jobCard})
                       .isNull()) {
        p.refusal = StockMessages::jobCardNotFound(jobCard);
        return p;
    }

    for (size_t i = 0; i < m.lines.size(); ++i) {
        const MovementLine &line = m.lines[i];
        if (!line.hasStockCode()) {
            p.warnings.push_back(StockMessages::noStockCodeOnRecord(int(i) + 1));
            continue;
        }
        // A line carries the item, cost and price of the branch it was
        // captured at: under another branch it would move that branch's stock
        // at the first one's figures.
        if (!line.branchCode.trimmed().isEmpty() && NormaliseBranchCode(line.branchCode) != p.branch) {
            p.refusal = StockMessages::branchChangedAfterLines(NormaliseBranchCode(line.branchCode), p.branch);
            return p;
        }
        const QString code = line.stockCode.trimmed();
        const std::optional<StockItemRow> item = readStockItem(db, p.company, p.branch, code);
        const bool found = item && (!m.isTransfer() || readStockItem(db, p.company, p.toBranch, code));
        if (!found) {
            p.refusal = StockMessages::stockCodeNotFound(code);
            return p;
        }
        PlannedLine pl;
        pl.line = &line;
        if (job && m.kind == MovementKind::Issue && !p.orderNo.isEmpty()) {
            // The order's lines of the item: all of them, those on this card,
            // and those on it whose goods are still to be issued.
            Statement onCard(db,
                             QStringLiteral("SELECT count(*), coalesce(sum(JobOrBatchNo = ?), 0), "
                                            "coalesce(sum(JobOrBatchNo = ? AND NOT BilledToJob), 0) FROM "
                                            "PurchaseOrders WHERE CompanyCode = ? AND OrderNo = ? AND StockCode = ?"));
            onCard.bindAll({jobCard, jobCard, p.company, p.orderNo, item->code});
            onCard.step();
            if (onCard.value(0).toDouble() == 0) {
                // A line added by hand: not the order's goods, posted unmarked.
                p.warnings.push_back(StockMessages::orderNotMarkedIssuedToJob(code));
            } else if (onCard.value(1).toDouble() == 0) {
                // The order was taken off the card since its batch was
                // prepared: issued here, its lines could not be marked and
                // would be offered, and issued, again on the card it goes to.
                p.refusal = StockMessages::orderNoLongerOnJobCard(p.orderNo, jobCard, code);
                return p;
            } else if (onCard.value(2).toDouble() == 0) {
                // Issued meanwhile from another copy of the batch.
                p.refusal = StockMessages::orderAlreadyIssuedToJob(p.orderNo, jobCard, code);
                return p;
            }
        }
        if (job && m.kind == MovementKind::Receipt && line.auditTrail) {
            // The line returned must stand on the job card the window names and
            // be of the stock item received: a job number or stock code retyped
            // after the batch was loaded would take the line off one card (or
            // for one item) while the goods came back from another.
            Statement held(db, QStringLiteral("SELECT Quantity, BranchCode FROM JobCardItems WHERE ID = ? AND "
                                              "CompanyCode = ? AND JobCardNo = ? AND Description = ?"));
            held.bindAll({Variant(static_cast<long long>(line.auditTrail)), p.company, jobCard, item->code});
            // A line no longer on the card was returned already (under another
            // reference, or by another clerk): none of it is left to return.
            pl.jobItemFound = held.step();
            pl.jobItemQuantity = pl.jobItemFound ? held.value(0).toDouble() : 0.0;
            // The goods go back to the branch whose stock they left (and at
            // whose cost the card carries them): received into another, one
            // branch would keep the loss and the other a quantity it never had.
            const QString issuedFrom = pl.jobItemFound ? held.value(1).toText().trimmed() : QString();
            if (!issuedFrom.isEmpty() && NormaliseBranchCode(issuedFrom) != p.branch) {
                p.refusal = StockMessages::returnToOtherBranch(code, jobCard, NormaliseBranchCode(issuedFrom));
                return p;
            }
            // Weighed within the quantity tolerance: a line another clerk
            // returned part of holds what a subtraction leaves, a hair off
            // the figure the card shows.
            if (!quantityReached(pl.jobItemQuantity, line.quantity)) {
                p.refusal = StockMessages::returnExceedsJobItem(code, pl.jobItemQuantity, jobCard);
                return p;
            }
        }
        if (h.moveSerials) {
            pl.units = capturedUnits(db, p.company, m.docKey, serialCaptureReference(line.lineId), p.branch, code);
            for (const CapturedUnit &u : pl.units)
                if (u.serial.isEmpty()) p.warnings.push_back(StockMessages::blankSerialNumber());
        }
        p.lines.push_back(std::move(pl));
    }
    if (p.lines.empty()) {
        p.refusal = StockMessages::noRecordsToUpdate();
        return p;
    }
    if (p.autoNumber && job && !vb::IsNumericText(h.reference.trimmed()))
        p.question = StockMessages::nonNumericReference(m.kind == MovementKind::Receipt);
    return p;
}

class Writer {
public:
    Writer(Database &db, const StockMovement &m, const Plan &p) : m_db(db), m_m(m), m_h(m.header), m_p(p) {}

    // The number the movement posts under: reserved when numbering applies,
    // else the reference as typed.
    QString takeNumber()
    {
        const QString typed = m_h.reference.trimmed();
        if (!m_p.autoNumber || m_h.mode == StockMovementMode::Job) return typed;
        const std::optional<std::int64_t> number =
                raiseDocumentCounter(m_db, DocumentCounter::Issue, m_p.company, MainBranchCode);
        return number ? QString::number(*number) : typed;
    }

    // A job's own numeric reference raises the counter to it, never lowers it.
    void raiseCounterTo(const QString &reference)
    {
        if (!m_p.autoNumber || m_h.mode != StockMovementMode::Job || !vb::IsNumericText(reference)) return;
        raiseDocumentCounterTo(m_db, DocumentCounter::Issue, m_p.company, MainBranchCode,
                               std::round(TextToNumber(Variant(reference))));
    }

    void issue(const PlannedLine &pl, const QString &reference)
    {
        const MovementLine &l = *pl.line;
        const StockItemRow item = mustRead(m_p.branch, l.stockCode.trimmed());
        const QString &code = item.code;
        issueFromItem(m_db, m_p.company, item.id, l.quantity, m_p.period);
        const bool transfer = m_m.isTransfer();
        const QString destination = m_h.mode == StockMovementMode::Job ? m_h.jobCard.trimmed()
                                    : transfer                         ? m_p.toBranch
                                                                       : m_h.destination.trimmed();
        insertIssue(m_db, {m_p.company, m_p.branch, code, destination, item.salesCode, l.quantity, reference, m_h.date,
                           l.unitCost, l.totalCost, l.unitSell, l.totalSell, m_p.period, movementDocType(m_m),
                           issueTypeOf(m_h.mode)});
        if (m_h.moveSerials) {
            SerialMove move = serialMove(m_p.branch, item, reference, issueTypeOf(m_h.mode));
            if (transfer) {
                move.destination = m_p.branch + QStringLiteral("->") + m_p.toBranch;
                move.toBranch = m_p.toBranch;
            } else if (m_h.mode == StockMovementMode::Job) {
                move.destination = jobCardCustomer(m_db, m_p.company, m_h.jobCard);
            }
            try {
                moveUnits(m_db, move, UnitArrival::Issued, pl.units);
            } catch (const TavError &e) {
                throw serialStepError(e, QStringLiteral("Error updating serial numbers!"),
                                      QStringLiteral("Updating Serial Numbers"));
            }
        }
        if (m_h.mode == StockMovementMode::Job) jobItem(l, item);
    }

    void receive(const PlannedLine &pl, const QString &reference)
    {
        const MovementLine &l = *pl.line;
        const bool transfer = m_m.isTransfer();
        const QString branch = transfer ? m_p.toBranch : m_p.branch;
        const StockItemRow item = mustRead(branch, l.stockCode.trimmed());
        const QString &code = item.code;
        ReceiptItemUpdate update;
        update.avgCost = weightedAverageCost(item.qtyInStock, item.avgCost, l.quantity, l.unitCost, l.totalCost);
        update.lastPaid = l.unitCost;
        if (l.unitSell > Currency()) update.sellPrice = l.unitSell;
        receiveIntoItem(m_db, m_p.company, item.id, l.quantity, m_p.period, update);
        const QString destination = m_h.mode == StockMovementMode::Job ? m_h.jobCard.trimmed()
                                    : transfer                         ? m_p.toBranch
                                                                       : m_h.destination.trimmed();
        insertReceipt(m_db, {m_p.company, branch, code, destination, item.salesCode, l.quantity, reference, m_h.date,
                             l.unitCost, l.totalCost, l.unitSell, l.totalSell, m_p.period, movementDocType(m_m),
                             receiptTypeOf(m_h.mode)});
        // A transfer's units were moved by its sending side.
        if (m_h.moveSerials && !transfer)
            moveUnits(m_db, serialMove(branch, item, reference, receiptTypeOf(m_h.mode)),
                      UnitArrival::ReceivedIntoBranch, pl.units);
        if (m_h.mode == StockMovementMode::Job && pl.jobItemFound) {
            const Variant id(static_cast<long long>(l.auditTrail));
            // All that stands on the card (within the tolerance) takes the
            // line off, rather than leave a sliver of a quantity behind.
            if (quantityReached(l.quantity, pl.jobItemQuantity))
                m_db.execute(QStringLiteral("DELETE FROM JobCardItems WHERE ID = ? AND CompanyCode = ?"),
                             {id, m_p.company});
            else
                m_db.execute(QStringLiteral("UPDATE JobCardItems SET Quantity = Quantity - ? WHERE ID = ? AND "
                                            "CompanyCode = ?"),
                             {l.quantity, id, m_p.company});
        }
    }

    void finish()
    {
        if (!m_h.batchReference.trimmed().isEmpty())
            deleteReceiptsBatch(m_db, {m_p.company, m_h.batchReference,
                                       m_h.batchBranch.isEmpty() ? m_h.branch : m_h.batchBranch, m_h.user});
        if (!m_m.docKey.isEmpty()) deleteCapturedUnits(m_db, m_p.company, m_m.docKey);
        // The card's cost and sell values follow the lines the movement added or took away.
        if (m_h.mode == StockMovementMode::Job) refreshJobCardTotals(m_db, m_p.company, m_h.jobCard.trimmed());
    }

private:
    // The move of a line's serial numbers: the window's destination, the
    // movement's codes.
    SerialMove serialMove(const QString &branch, const StockItemRow &item, const QString &reference,
                          const QString &destinationType) const
    {
        return {m_p.company,
                branch,
                item.code,
                item.stockName,
                item.salesCode,
                m_h.date,
                NonBlankText(Variant(m_h.destination)),
                movementDocType(m_m),
                reference,
                m_p.period,
                destinationType,
                {}};
    }

    StockItemRow mustRead(const QString &branch, const QString &code)
    {
        std::optional<StockItemRow> item = readStockItem(m_db, m_p.company, branch, code);
        if (!item) throw TavError(3021, StockMessages::stockCodeNotFound(code).text);
        return *item;
    }

    void jobItem(const MovementLine &l, const StockItemRow &item)
    {
        // JobCategory and Brand stay Null unless the company's options ask for them.
        Variant category = Variant::null();
        if (m_p.jobCategoryIsPurchaseCode)
            category = NonBlankText(Variant(item.purchaseCode));
        else if (m_p.jobCategoryIsProductGroup)
            category = NonBlankText(Variant(item.productType));
        const Variant brand = m_p.jobBrand ? Variant(NonBlankText(Variant(item.brand))) : Variant::null();
        m_db.execute(QStringLiteral("INSERT INTO JobCardItems (CompanyCode, BranchCode, Description, Comments, "
                                    "JobCardNo, UsedYesNo, Quantity, Cost, SellPrice, StockLinked, JobCategory, "
                                    "IssueDate, FinPeriod, Brand) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, 1, ?, ?, ?, ?)"),
                     {m_p.company, m_p.branch, item.code, NonBlankText(Variant(item.stockName)), m_h.jobCard.trimmed(),
                      l.quantity, l.unitCost, l.unitSell, category, Variant(m_h.date), m_p.period, brand});
        if (!m_p.orderNo.isEmpty())
            m_db.execute(QStringLiteral("UPDATE PurchaseOrders SET BilledToJob = 1 WHERE CompanyCode = ? AND "
                                        "OrderNo = ? AND JobOrBatchNo = ? AND StockCode = ?"),
                         {m_p.company, m_p.orderNo, m_h.jobCard.trimmed(), item.code});
    }

    Database &m_db;
    const StockMovement &m_m;
    const MovementHeader &m_h;
    const Plan &m_p;
};

} // namespace

namespace {
// A database error of a posting or its pre-pass: nothing has been written.
MsgRequest notUpdated(const StockMovement &movement, const TavError &e)
{
    return movement.kind == MovementKind::Receipt ? StockMessages::receiptsNotUpdated(e.description())
                                                  : StockMessages::issuesNotUpdated(e.description());
}
} // namespace

MovementCheck MovementPoster::check(const StockMovement &movement)
{
    MovementCheck c;
    try {
        Plan p = plan(m_db, movement);
        c.refusal = std::move(p.refusal);
        c.warnings = std::move(p.warnings);
        if (!c.refusal) c.question = std::move(p.question);
    } catch (const TavError &e) {
        c.refusal = notUpdated(movement, e);
    }
    return c;
}

MovementOutcome MovementPoster::post(const StockMovement &movement, const MovementAnswers &answers)
{
    const bool receipt = movement.kind == MovementKind::Receipt;
    try {
        Transaction transaction(m_db);
        const Plan p = plan(m_db, movement);
        if (p.refusal) return {{}, p.refusal};
        if (p.question && !answers.ignoreSequence) return {{}, *p.question};

        Writer writer(m_db, movement, p);
        const QString reference = writer.takeNumber();
        for (const PlannedLine &pl : p.lines) {
            if (receipt) {
                writer.receive(pl, reference);
            } else {
                writer.issue(pl, reference);
                if (movement.isTransfer()) writer.receive(pl, reference);
            }
        }
        if (!p.question) writer.raiseCounterTo(reference);
        writer.finish();
        transaction.commit();
        return {reference, std::nullopt};
    } catch (const TavError &e) {
        return {{}, notUpdated(movement, e)};
    }
}
