#include "purchasing/core/OrderNumbers.h"

#include "purchasing/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/transaction.h"
#include "errors/error_texts.h"
#include "picklists/messages.h"
#include "shell/core/CompanySettings.h"
#include "value/conversions.h"

#include <algorithm>
#include <cmath>

namespace {

// The counter is a Long: the greatest order number it can hold.
constexpr double kGreatestCounter = 2147483647.0;

const QString kCounterSql =
        QStringLiteral("SELECT LastPurchOrdNo FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?");

// The whole number a confirmed order number stands for, when it is one.
std::optional<double> numericOrderNumber(const QString &number)
{
    const QString t = number.trimmed();
    if (t.isEmpty() || t.size() > 15) return std::nullopt;
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    return t.toDouble();
}

// The counter of the company's branch row; no value when there is no such row.
std::optional<double> readCounter(Database &db, const QString &company, const QString &branch)
{
    const Variant exists =
            db.scalar(QStringLiteral("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"),
                      {company, branch});
    if (exists.toDouble() == 0) return std::nullopt;
    return TextToNumber(db.scalar(kCounterSql, {company, branch}));
}

QString proposalText(double counter)
{
    QString text = QString::number(static_cast<qint64>(std::floor(counter)) + 1);
    if (text.trimmed().size() < 4) text = text.rightJustified(4, u'0');
    return text;
}

} // namespace

std::variant<OrderNumberProposal, MsgRequest> GetNextPurchaseOrderNumber(const std::shared_ptr<Database> &db,
                                                                         const QString &company, const QString &branch)
{
    const QString b = NormaliseBranchCode(branch);
    const std::optional<double> counter = readCounter(*db, NormaliseCompanyCode(company), b);
    if (!counter) return PickListMessages::invalidBranchCode(b);
    return OrderNumberProposal{proposalText(*counter), *counter};
}

bool CheckPurchaseOrderNumberUnused(Database &db, const QString &company, const QString &number)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM PurchaseOrders WHERE CompanyCode = ? AND OrderNo = ?"),
                     {NormaliseCompanyCode(company), number.trimmed()})
                   .toDouble() == 0;
}

std::optional<MsgRequest> ReservePurchaseOrderNumber(const std::shared_ptr<Database> &db, const QString &company,
                                                     const QString &branch, const QString &number,
                                                     double counterAtProposal)
{
    const QString n = number.trimmed();
    if (n.isEmpty()) return PurchasingMessages::noNewOrderNumber();
    const QString c = NormaliseCompanyCode(company);
    const QString b = NormaliseBranchCode(branch);
    try {
        Transaction t(*db);
        const std::optional<double> counter = readCounter(*db, c, b);
        if (!counter) return PickListMessages::invalidBranchCode(b);
        if (!CheckPurchaseOrderNumberUnused(*db, c, n)) return PurchasingMessages::orderNumberUsed(n);
        const std::optional<double> value = numericOrderNumber(n);
        if (value) {
            // Another clerk confirmed a number between the proposal and now.
            if (*value > counterAtProposal && *value <= *counter) return PurchasingMessages::orderNumberUsed(n);
            // A number the counter cannot hold is refused as its overflow,
            // rather than stored beyond the counter's range.
            if (*value > kGreatestCounter) return MsgRequest{QString(), errorDescription(6)};
            db->execute(
                    QStringLiteral(
                            "UPDATE [Company Setup] SET LastPurchOrdNo = ? WHERE CompanyCode = ? AND BranchCode = ?"),
                    {std::max(*counter, *value), c, b});
        }
        t.commit();
        return std::nullopt;
    } catch (const TavError &e) {
        return PurchasingMessages::unableToVerifyNumber(e.description());
    }
}

RemoveOrderResult RemoveOrderFromJobCard(Database &db, const QString &company, const QString &jobCard,
                                         const QString &orderNo)
{
    const QString c = NormaliseCompanyCode(company);
    const QString card = jobCard.trimmed();
    const QString order = orderNo.trimmed();
    try {
        // Only the lines on this card are untied: an order another clerk tied
        // to a card of theirs since the list was shown keeps that card.
        const int changed = db.execute(QStringLiteral("UPDATE PurchaseOrders SET JobOrBatchNo = '' WHERE CompanyCode = ? "
                                                      "AND OrderNo = ? AND trim(JobOrBatchNo) = ?"),
                                       {c, order, card});
        if (changed > 0) return {true, PurchasingMessages::orderRemoved()};
        const Variant other = db.scalar(QStringLiteral("SELECT trim(JobOrBatchNo) FROM PurchaseOrders WHERE "
                                                       "CompanyCode = ? AND OrderNo = ? AND trim(coalesce(JobOrBatchNo, "
                                                       "'')) NOT IN ('', '0') ORDER BY ID LIMIT 1"),
                                        {c, order});
        if (!other.isNull())
            return {false, PurchasingMessages::orderOnAnotherCard(orderNo, other.toString())};
        // Its lines are on no card any more: what the clerk asked for stands.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM PurchaseOrders WHERE CompanyCode = ? AND OrderNo = ?"),
                      {c, order})
                    .toDouble() > 0)
            return {true, PurchasingMessages::orderRemoved()};
        return {false, PurchasingMessages::orderNotRemoved(orderNo, QStringLiteral("No line of this order was found."))};
    } catch (const TavError &e) {
        return {false, PurchasingMessages::orderNotRemoved(orderNo, e.description())};
    }
}
