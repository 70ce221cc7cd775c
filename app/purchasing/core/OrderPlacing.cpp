#include "purchasing/core/OrderPlacing.h"

#include "purchasing/messages.h"

#include "db/database.h"
#include "db/sessions.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"
#include "stock/core/MovementRows.h"
#include "value/conversions.h"

#include <map>

namespace {

std::optional<vb::Date> dateOf(const Variant &value)
{
    if (value.isNull() || value.isEmpty() || value.toString().trimmed().isEmpty()) return std::nullopt;
    try {
        return value.type() == Variant::Type::Date ? value.toDate() : Variant(value.toString().trimmed()).toDate();
    } catch (const TavError &) {
        return std::nullopt;
    }
}

struct LineDates {
    std::int64_t line = 0;
    vb::Date expected, ordered;
};

} // namespace

PlacingResult placeOrder(const std::shared_ptr<Database> &db, const PlacingRequest &r)
{
    PlacingResult out;
    const OrderHeader &h = r.header;
    const std::optional<vb::Date> expected = dateOf(Variant(h.expectedDate));
    if (!expected) return {PurchasingMessages::noExpectedDeliveryDate()};
    const std::optional<vb::Date> ordered = dateOf(Variant(h.orderDate));
    if (!ordered) return {PurchasingMessages::noOrderDate()};
    const QString orderNo = NonBlankText(Variant(h.orderNo)).trimmed();
    if (orderNo.isEmpty()) return {PurchasingMessages::noOrderNumber()};
    const QString supplier = h.suppCode.trimmed();
    if (supplier.isEmpty()) return {PurchasingMessages::invalidSupplierCode()};
    if (r.lines.empty()) return {PurchasingMessages::noItemsOnOrder()};

    const QString company = NormaliseCompanyCode(r.company);
    try {
        // The dates every line will get, and their periods, before any write.
        Statement read(*db, QStringLiteral("SELECT ExpectedDt, OrderDate, Received FROM PurchaseOrders WHERE "
                                           "CompanyCode = ? AND rowid = ?"));
        std::vector<LineDates> lines;
        for (const std::int64_t line : r.lines) {
            read.reset();
            read.bindAll({company, Variant(static_cast<long long>(line))});
            if (!read.step() || read.value(2).toBool()) continue; // gone, or received: left as it is
            lines.push_back(
                    {line, dateOf(read.value(0)).value_or(*expected), dateOf(read.value(1)).value_or(*ordered)});
        }
        // Every line received (or gone): there is nothing to place on order.
        if (lines.empty()) return {PurchasingMessages::noItemsOnOrder()};
        const CompanySettings settings(db, r.company);
        // Each line asks for both its periods, so a refused date has its
        // message once for every line that carries it (expected date first).
        std::map<vb::Date, PeriodLookup> periods;
        const auto lookUp = [&](const vb::Date &d) {
            auto it = periods.find(d);
            if (it == periods.end()) it = periods.emplace(d, stockPostingPeriod(*db, settings, d)).first;
            const PeriodLookup &p = it->second;
            if (p.refused() && p.refusal) out.periodRefusals.push_back(*p.refusal);
        };
        for (const LineDates &l : lines) {
            lookUp(l.expected);
            lookUp(l.ordered);
        }

        Transaction t(*db);
        const bool locks = RowLocks::kept(*db);
        const QString jobCard = h.orderJobCard.trimmed();
        const QString branch = h.branchCode.trimmed();
        int placed = 0;
        for (const LineDates &l : lines) {
            if (locks && RowLocks::otherHolder(*db, QStringLiteral("PurchaseOrders"), l.line, r.sessionId) != 0)
                throwTavError(3260);
            const Variant id(static_cast<long long>(l.line));
            // Received inside the transaction: a line another clerk received since is left alone.
            placed += db->execute(
                    QStringLiteral(
                            "UPDATE PurchaseOrders SET ExpectedDt = ?, OrderDate = ?, OrderNo = ?, Supplier = ?, "
                            "SupplierBranchCode = ?, JobOrBatchNo = CASE WHEN ? = '' THEN JobOrBatchNo ELSE ? "
                            "END, DeliveryPeriod = ?, OrderPlaced = 1, OrderPeriod = ?, Received = 0, "
                            "BalOwing = QtyToOrder WHERE CompanyCode = ? AND rowid = ? AND Received = 0"),
                    {Variant(l.expected), Variant(l.ordered), orderNo, supplier, branch, jobCard, jobCard,
                     periods[l.expected].period, periods[l.ordered].period, company, id});
        }
        t.commit();
        out.linesPlaced = placed;
    } catch (const TavError &e) {
        out.error = e;
        out.linesPlaced = 0;
    }
    return out;
}
