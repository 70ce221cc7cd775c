#include "purchasing/core/LandedCost.h"

#include "purchasing/messages.h"

#include "db/database.h"
#include "db/sessions.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"
#include "value/conversions.h"
#include "value/currency.h"
#include "value/money_range.h"
#include "value/parse.h"
#include "value/locale.h"

namespace {

// Blank, or a number the way TextToNumber reads one (the currency symbol taken out once).
bool readsAsNumber(const QString &text)
{
    if (text.trimmed().isEmpty()) return true;
    double d = 0;
    if (vb::TryParseNumber(text, d)) return true;
    const QString symbol = Locale::currencySymbol();
    const qsizetype at = symbol.isEmpty() ? -1 : text.indexOf(symbol);
    if (at < 0) return false;
    QString rest = text;
    rest.remove(at, symbol.size());
    return vb::TryParseNumber(rest, d);
}

// A money column holds what the layer stores: four decimals.
double money(double value) { return Currency::fromDouble(value).toDouble(); }

void refuseLockedLine(Database &db, std::int64_t line, std::int64_t sessionId)
{
    if (RowLocks::kept(db) && RowLocks::otherHolder(db, QStringLiteral("PurchaseOrders"), line, sessionId) != 0)
        throwTavError(3260);
}

} // namespace

ForeignTotals CrossCastOrder(Database &db, const QString &company, const std::vector<std::int64_t> &lines,
                             OrderType type, std::int64_t sessionId)
{
    const QString c = NormaliseCompanyCode(company);
    ForeignTotals out;
    Statement read(db, QStringLiteral("SELECT QtyToOrder, OrdPrice, QtyReceived, ForeignPri, SurchDisc, LandedCost, "
                                      "UnitLC, DutyRate FROM PurchaseOrders WHERE CompanyCode = ? AND rowid = ?"));
    Statement write(db, QStringLiteral("UPDATE PurchaseOrders SET ExpTotC = ?, ForeignFob = ?, ForeignTot = ?, "
                                       "UnitLC = ? WHERE CompanyCode = ? AND rowid = ?"));
    for (const std::int64_t line : lines) {
        refuseLockedLine(db, line, sessionId);
        read.reset();
        read.bindAll({c, Variant(static_cast<long long>(line))});
        if (!read.step()) continue; // deleted since it was loaded
        const auto n = [&read](int col) { return TextToNumber(read.value(col)); };
        const double qtyToOrder = n(0), ordPrice = n(1), received = n(2);
        const double foreignPrice = type == OrderType::Local && n(3) == 0 ? ordPrice : n(3);
        const double surchDisc = n(4) == 0 ? 1.0 : n(4);
        const double landed = n(5);
        double unitLC = n(6);
        if (received != 0) unitLC = landed / received;
        const double foreignFob = money(received * foreignPrice);
        const double foreignTot = money(surchDisc * (foreignPrice * received));
        write.reset();
        write.bindAll({Currency::fromDouble(qtyToOrder * ordPrice), Currency::fromDouble(foreignFob),
                       Currency::fromDouble(foreignTot), unitLC, c, Variant(static_cast<long long>(line))});
        write.execute();
        out.total += foreignTot;
        out.byRate[n(7)] += foreignTot;
    }
    return out;
}

std::optional<MsgRequest> ApportionCosts(Database &db, const QString &company, const std::vector<std::int64_t> &lines,
                                         OrderType type, const CostingBoxes &boxes, const ForeignTotals &current,
                                         const DutyRateGroups &groups)
{
    if (lines.empty()) return std::nullopt;
    const double local = TextToNumber(Variant(boxes.localFob));
    if (local == 0 && type == OrderType::Import) return PurchasingMessages::enterLocalCurrencyAmount();
    const double shipping = TextToNumber(Variant(boxes.shippingCosts));
    const double factor = TextToNumber(Variant(boxes.exchangeRate));
    const double F = current.total;
    const QString c = NormaliseCompanyCode(company);
    Statement read(db, QStringLiteral("SELECT ForeignTot, DutyRate FROM PurchaseOrders WHERE CompanyCode = ? AND "
                                      "rowid = ?"));
    // A line of no known type takes the type it is costed as.
    Statement importWrite(db, QStringLiteral("UPDATE PurchaseOrders SET LocalFOB = ?, DutyVal = ?, CostVal = ?, "
                                             "ForeignFactor = ?, LandedCost = ?, Imported = ifnull(Imported, 1) "
                                             "WHERE CompanyCode = ? AND rowid = ?"));
    Statement localWrite(db, QStringLiteral("UPDATE PurchaseOrders SET LocalFOB = ?, DutyVal = ?, CostVal = ?, "
                                            "LandedCost = ?, Imported = ifnull(Imported, 0) WHERE CompanyCode = ? AND "
                                            "rowid = ?"));
    // The landed costs together are the indent's total cost.
    Currency indentTotal;
    for (const std::int64_t line : lines) {
        read.reset();
        read.bindAll({c, Variant(static_cast<long long>(line))});
        if (!read.step()) continue;
        const double f = TextToNumber(read.value(0));
        const double rate = TextToNumber(read.value(1));
        const double localShare = F == 0 ? 0 : local * (f / F);
        const auto g = current.byRate.find(rate);
        const double groupForeign = g == current.byRate.end() ? 0 : g->second;
        const double dutyShare = groupForeign == 0 ? 0 : groups.TotalDutyForGroup(rate) * (f / groupForeign);
        const double shippingShare = F == 0 ? 0 : shipping * (f / F);
        const double landed = localShare + shippingShare + dutyShare;
        // Amounts money holds one by one can still land past it, on a line or
        // in the indent's total: the overflow error (6) then undoes the
        // caller's transaction, and no line keeps a cost no receipt can post.
        for (const double amount : {localShare, dutyShare, shippingShare}) (void)Currency::fromDouble(amount);
        indentTotal += Currency::fromDouble(landed);
        const Variant id(static_cast<long long>(line));
        if (type == OrderType::Import) {
            importWrite.reset();
            importWrite.bindAll({localShare, dutyShare, shippingShare, factor, landed, c, id});
            importWrite.execute();
        } else {
            localWrite.reset();
            localWrite.bindAll({localShare, dutyShare, shippingShare, landed, c, id});
            localWrite.execute();
        }
    }
    return std::nullopt;
}

CostingResult runCosting(const std::shared_ptr<Database> &db, const CostingRequest &r, const DutyRateGroups &groups)
{
    CostingResult out;
    out.groups = groups;
    // The amounts are money, and one past what money holds (a run of digits)
    // would land on the lines as figures no receipt can post; the exchange
    // rate is a factor.
    const struct {
        const QString *text;
        const char *label;
        bool money;
    } checked[] = {
            {&r.boxes.foreignFob, "Suppliers Currency Amount", true},
            {&r.boxes.exchangeRate, "Exchange Rate (Factor)", false},
            {&r.boxes.localFob, "Local Currency Amount", true},
            {&r.boxes.shippingCosts, "Shipping Costs", true},
    };
    for (const auto &box : checked) {
        if (!readsAsNumber(*box.text)) {
            out.refusal = PurchasingMessages::amountNotANumber(QLatin1String(box.label));
            return out;
        }
        if (box.money && !amountFitsInMoney(TextToNumber(Variant(*box.text)))) {
            out.refusal = PurchasingMessages::costingTooLarge();
            return out;
        }
    }

    // A costing that loaded no line would say nothing and land nothing.
    if (r.lines.empty()) {
        out.refusal = PurchasingMessages::noLinesToCost();
        return out;
    }

    CostingBoxes boxes = r.boxes;
    OrderHeader header = r.header;
    header.exchangeRate = boxes.exchangeRate;
    // A run for posting is one transaction: its first refusal rolls it back.
    std::optional<Transaction> whole;
    const auto refusedForPosting = [&](const MsgRequest &m) {
        if (!r.forPosting) return false;
        out = CostingResult();
        out.groups = groups;
        out.refusal = m;
        return true; // `whole` rolls back as the run returns
    };
    try {
        if (r.forPosting) whole.emplace(*db);
    } catch (const TavError &e) {
        out.error = e;
        return out;
    }
    for (int pass = 0; pass < 3; ++pass) {
        if (r.selection.type == OrderType::Local && !r.lines.empty()) {
            // The header's exchange rate, expected date and indent number onto every line.
            for (const PurchaseOrderAllocation a :
                 {PurchaseOrderAllocation::ExchangeRate, PurchaseOrderAllocation::ExpectedDate,
                  PurchaseOrderAllocation::IndentNo}) {
                HeaderAllocationRequest ar;
                ar.company = r.company;
                ar.lines = r.lines;
                ar.allocation = a;
                ar.header = header;
                ar.sessionId = r.sessionId;
                const HeaderAllocationResult res = allocateHeaderValue(db, ar);
                if (res.refusal && refusedForPosting(*res.refusal)) return out;
                // Each pass copies the header afresh, so a value still refused is said again by each pass.
                if (res.refusal) out.messages.push_back(*res.refusal);
                if (res.periodRefusal) out.messages.push_back(*res.periodRefusal);
                if (res.error) {
                    out.error = res.error;
                    return out;
                }
            }
        }
        try {
            Transaction t(*db);
            const ForeignTotals current = CrossCastOrder(*db, r.company, r.lines, r.selection.type, r.sessionId);
            const std::optional<MsgRequest> m =
                    ApportionCosts(*db, r.company, r.lines, r.selection.type, boxes, current, out.groups);
            if (m && refusedForPosting(*m)) return out;
            t.commit();
            if (m) out.messages.push_back(*m);
            for (const auto &[rate, total] : current.byRate) out.groups.setForeignTotal(rate, total);
        } catch (const TavError &e) {
            out.error = e;
            return out;
        }
        const OrderTotals totals = RetrieveTotals(*db, r.company, r.selection, r.windowBranch, boxes.exchangeRate,
                                                  r.lines, QStringLiteral("ALL"));
        boxes.foreignFob = totals.foreignFob;
        boxes.localFob = totals.localFob;
        boxes.shippingCosts = totals.shippingCosts;
        boxes.exchangeRate = totals.exchangeRate;
        header.exchangeRate = totals.exchangeRate;
        if (totals.hasLines) {
            header.expectedDate = totals.expectedDate.trimmed();
            header.orderDate = totals.orderDate.trimmed();
        }
        out.totals = totals;
    }
    try {
        if (whole) whole->commit();
    } catch (const TavError &e) {
        out.error = e;
    }
    return out;
}
