#include "stock/core/JobOrders.h"

#include "stock/core/MovementRows.h"
#include "stock/core/ReceiptsBatches.h"
#include "stock/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PostingPeriods.h"

QString jobOrderBatchReference(const QString &jobCard, const QString &orderNo)
{
    return QStringLiteral("Job") + jobCard.trimmed() + u'/' + orderNo.trimmed();
}

QString jobOrderOfBatch(Database &db, const QString &company, const QString &reference)
{
    const QString r = reference.trimmed();
    if (!r.startsWith(QLatin1String("Job"))) return {};
    // The job card number comes first and may itself hold a "/".
    for (qsizetype slash = r.indexOf(u'/', 4); slash >= 0; slash = r.indexOf(u'/', slash + 1)) {
        const QString order = r.mid(slash + 1).trimmed();
        if (order.isEmpty()) break;
        if (!db.scalar(QStringLiteral("SELECT 1 FROM PurchaseOrders WHERE CompanyCode = ? AND OrderNo = ? LIMIT 1"),
                       {NormaliseCompanyCode(company), order})
                     .isNull())
            return order;
    }
    return {};
}

std::optional<MsgRequest> AssignOrderToJobCard(Database &db, const QString &company, const QString &jobCard,
                                               const QString &orderNo)
{
    const QString c = NormaliseCompanyCode(company);
    const QString card = jobCard.trimmed();
    const QString order = orderNo.trimmed();
    try {
        // The clerk agreed to take an order that stood on no job card. One
        // statement checks and writes: when no line of the order is on no card
        // any more (another clerk tied it to a card meanwhile), nothing moves.
        const int moved = db.execute(
                QStringLiteral("UPDATE PurchaseOrders SET JobOrBatchNo = ? WHERE CompanyCode = ? AND OrderNo = ? AND "
                               "EXISTS (SELECT 1 FROM PurchaseOrders f WHERE f.CompanyCode = ? AND f.OrderNo = ? AND "
                               "(trim(coalesce(f.JobOrBatchNo, '')) = '' OR trim(f.JobOrBatchNo) = '0'))"),
                {card, c, order, c, order});
        if (moved > 0) return std::nullopt;
        // Every line already on this card: what the clerk asked for stands.
        const Variant other = db.scalar(QStringLiteral("SELECT trim(JobOrBatchNo) FROM PurchaseOrders WHERE "
                                                       "CompanyCode = ? AND OrderNo = ? AND trim(JobOrBatchNo) <> ? "
                                                       "ORDER BY ID LIMIT 1"),
                                        {c, order, card});
        if (other.isNull()) return std::nullopt;
        return StockMessages::orderAssignedMeanwhile(order, other.toString());
    } catch (const TavError &e) {
        return StockMessages::unableToAssignOrder(e.description());
    }
}

bool BuildJobReceiptsBatch(Database &db, const JobReceiptsBatchRequest &r)
{
    const QString company = NormaliseCompanyCode(r.company);
    const QString branch = NormaliseBranchCode(r.branch);
    const QString reference = jobOrderBatchReference(r.jobCard, r.orderNo);
    try {
        // The lines' period: today's, as a line check would give it (refused: 100).
        const int period = stockPostingPeriod(db, CompanySettings(db.shared_from_this(), company), r.today).period;
        Transaction t(db);
        // Every user's copy goes: a copy left behind could be called up and
        // posted after this one, issuing the goods to the job twice.
        deleteReceiptsBatchOfEveryUser(db, {company, reference, branch, r.user});
        db.execute(QStringLiteral(
                           "INSERT INTO ReceiptsBatch (BranchCode, CompanyCode, StockCode, Destination, SalesAccount, "
                           "QtyReceived, Reference, [Desc], [Date], NewSellPrice, TotalSell, Cost, TotalCost, Period, "
                           "DocType, [User]) "
                           "SELECT o.BranchCode, o.CompanyCode, o.StockCode, ?, s.SalesCode, o.QtyReceived, ?, "
                           "o.Description, ?, s.SellPrice, money_add(round(s.SellPrice * o.QtyReceived, 2)), o.UnitLC, "
                           "money_add(o.LandedCost), ?, 'IS', ? "
                           "FROM PurchaseOrders o INNER JOIN StockMast s ON s.CompanyCode = o.CompanyCode AND "
                           "s.BranchCode = o.BranchCode AND s.Code = o.StockCode "
                           "WHERE o.CompanyCode = ? AND o.OrderNo = ? AND o.JobOrBatchNo = ? AND NOT o.BilledToJob "
                           "AND o.QtyReceived > 0 ORDER BY o.ID"),
                   {r.destination, reference, Variant(r.today), period, r.user, company, r.orderNo.trimmed(),
                    r.jobCard.trimmed()});
        t.commit();
        return true;
    } catch (const TavError &) {
        return false;
    }
}
