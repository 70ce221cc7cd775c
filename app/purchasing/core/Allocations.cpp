#include "purchasing/core/Allocations.h"

#include "purchasing/core/OrderReceiving.h"
#include "purchasing/messages.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/sessions.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"
#include "stock/core/MovementRows.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/variant.h"

namespace {

std::optional<vb::Date> dateOfText(const QString &text)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    try {
        return Variant(text.trimmed()).toDate();
    } catch (const TavError &) {
        return std::nullopt;
    }
}

struct Assignment {
    QString sql; // the UPDATE of one line: the values first, then company and the line's ID
    Binds values;
    bool indent = false; // the indent number: written by setOrderLineIndentNo (its capture follows)
};

} // namespace

HeaderAllocationResult allocateHeaderValue(const std::shared_ptr<Database> &db, const HeaderAllocationRequest &r)
{
    HeaderAllocationResult out;
    const OrderHeader &h = r.header;
    Assignment set;
    using A = PurchaseOrderAllocation;
    switch (r.allocation) {
    case A::OrderNo:
        if (h.orderNo.trimmed().isEmpty()) return {PurchasingMessages::invalidOrderNumber()};
        set.values.push_back(h.orderNo.trimmed());
        if (!h.orderJobCard.trimmed().isEmpty()) {
            set.sql = QStringLiteral("UPDATE PurchaseOrders SET OrderNo = ?, JobOrBatchNo = ? WHERE CompanyCode = ? "
                                     "AND ID = ?");
            set.values.push_back(h.orderJobCard.trimmed());
        } else {
            set.sql = QStringLiteral("UPDATE PurchaseOrders SET OrderNo = ? WHERE CompanyCode = ? AND ID = ?");
        }
        break;
    case A::IndentNo:
        if (h.indentNo.trimmed().isEmpty()) return {PurchasingMessages::invalidIndentNumber()};
        set.indent = true;
        set.values.push_back(h.indentNo.trimmed());
        break;
    case A::SuppCode:
        if (h.suppCode.trimmed().isEmpty()) return {PurchasingMessages::invalidSupplierCode()};
        set.sql = QStringLiteral("UPDATE PurchaseOrders SET SupplierBranchCode = ?, Supplier = ? WHERE CompanyCode = ? "
                                 "AND ID = ?");
        set.values.push_back(NonBlankText(Variant(h.branchCode)));
        set.values.push_back(h.suppCode.trimmed());
        break;
    case A::OrderDate: {
        const std::optional<vb::Date> d = dateOfText(h.orderDate);
        if (!d) return {PurchasingMessages::invalidOrderDate()};
        set.sql = QStringLiteral("UPDATE PurchaseOrders SET OrderDate = ? WHERE CompanyCode = ? AND ID = ?");
        set.values.push_back(Variant(*d));
        break;
    }
    case A::ExpectedDate: {
        const std::optional<vb::Date> d = dateOfText(h.expectedDate);
        if (!d) return {PurchasingMessages::invalidExpectedDate()};
        set.sql = QStringLiteral("UPDATE PurchaseOrders SET ExpectedDt = ?, DeliveryPeriod = ? WHERE CompanyCode = ? "
                                 "AND ID = ?");
        set.values.push_back(Variant(*d));
        int period = Periods::Refused;
        if (!r.lines.empty()) {
            try {
                const PeriodLookup p = stockPostingPeriod(*db, CompanySettings(db, r.company), *d);
                period = p.period;
                if (p.refused()) out.periodRefusal = p.refusal;
            } catch (const TavError &e) {
                out.error = e;
                return out;
            }
        }
        set.values.push_back(period);
        break;
    }
    case A::ExchangeRate: {
        const double rate = TextToNumber(Variant(h.exchangeRate));
        if (rate == 0) return {PurchasingMessages::invalidExchangeRate()};
        set.sql = QStringLiteral("UPDATE PurchaseOrders SET ForeignFactor = ? WHERE CompanyCode = ? AND ID = ?");
        set.values.push_back(rate);
        break;
    }
    case A::LocalFOB: {
        const double local = TextToNumber(Variant(h.localFob));
        if (local == 0) return {PurchasingMessages::invalidLocalAmount()};
        const double foreign = TextToNumber(Variant(h.foreignFob));
        if (foreign == 0) return {PurchasingMessages::noForeignAmount()};
        // The factor written is the five-decimal one shown in the box.
        out.exchangeRateText = vb::Format(Variant(local / foreign), QStringLiteral("0.00000"));
        set.sql = QStringLiteral("UPDATE PurchaseOrders SET ForeignFactor = ? WHERE CompanyCode = ? AND ID = ?");
        set.values.push_back(TextToNumber(Variant(*out.exchangeRateText)));
        break;
    }
    }
    if (r.lines.empty()) return out;

    const QString company = NormaliseCompanyCode(r.company);
    try {
        Transaction t(*db);
        const bool locks = RowLocks::kept(*db);
        int written = 0;
        for (const std::int64_t line : r.lines) {
            if (locks && RowLocks::otherHolder(*db, QStringLiteral("PurchaseOrders"), line, r.sessionId) != 0)
                throwTavError(3260);
            if (set.indent) {
                written += setOrderLineIndentNo(*db, company, line, set.values.front().toText());
                continue;
            }
            Binds binds = set.values;
            binds.push_back(company);
            binds.push_back(Variant(static_cast<long long>(line)));
            written += db->execute(set.sql, binds);
        }
        t.commit();
        out.linesWritten = written;
    } catch (const TavError &e) {
        out.error = e;
        out.linesWritten = 0;
    }
    return out;
}
