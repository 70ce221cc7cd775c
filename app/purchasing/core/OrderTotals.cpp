#include "purchasing/core/OrderTotals.h"

#include "db/database.h"
#include "db/statement.h"
#include "shell/core/CompanySettings.h"
#include "value/conversions.h"
#include "value/format.h"

#include <functional>

namespace {
QString fixed(double v) { return vb::Format(Variant(v), QStringLiteral("Fixed")); }

// A local order is in the company's own currency: a line of it that carries
// no exchange factor (blank, or the 0 a line captured on the window is stored
// with) is at 1. A factor the clerk allocated stays as it is.
bool totalsReadLocalRate(const Variant &stored, OrderType type)
{
    return type == OrderType::Local && TextToNumber(stored) == 0;
}

// The totals of the lines `next` gives one after another (nullptr after the last).
OrderTotals totalsOfLines(Database &db, const QString &company, const PurchaseSelection &selection,
                          const QString &windowBranch, const QString &exchangeRateBox, const QString &request,
                          const std::function<const Statement *()> &next)
{
    // "ALL" exactly asks for every sum; otherwise a sum is asked for by its
    // word anywhere in the request ("ExpectedLocalFOB" holds "LocalFOB").
    const auto wants = [&request](const char *word) {
        return request == QLatin1String("ALL") || request.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    const bool wantExpected = wants("ExpectedLocalFOB"), wantLocal = wants("LocalFOB"),
               wantForeign = wants("ForeignTOT"), wantShipping = wants("ShippingCosts"), wantDuty = wants("DutyCosts");
    OrderTotals t;
    t.exchangeRate = exchangeRateBox;
    const QStringList &fields = orderLineFields();
    const auto col = [&fields](const char *name) { return int(fields.indexOf(QLatin1String(name))); };
    double expected = 0, local = 0, foreign = 0, shipping = 0, duty = 0;
    while (const Statement *row = next()) {
        const Statement &st = *row;
        if (!t.hasLines) {
            t.hasLines = true;
            if (selection.key == OrderKey::OrderNo) {
                t.suppCode = NonBlankText(st.value(col("Supplier")));
                // A supplier not on file leaves the name box as it is; one on
                // file without a name blanks it.
                const Variant name = db.scalar(
                        QStringLiteral("SELECT IFNULL(LedgName, '') FROM Creditors WHERE CompanyCode = ? AND Code = ? "
                                       "AND BranchCode = ?"),
                        {NormaliseCompanyCode(company), *t.suppCode, NonBlankText(Variant(windowBranch))});
                if (!name.isNull()) t.suppName = NonBlankText(name);
            }
            t.expectedDate = NonBlankText(st.value(col("ExpectedDt")));
            t.orderDate = NonBlankText(st.value(col("OrderDate")));
            t.jobCard = NonBlankText(st.value(col("JobOrBatchNo")));
            const Variant factor = st.value(col("ForeignFactor"));
            t.exchangeRate = totalsReadLocalRate(factor, selection.type) ? QStringLiteral("1") : NonBlankText(factor);
        }
        const auto n = [&](const char *name) { return TextToNumber(st.value(col(name))); };
        if (wantExpected) expected += n("ExpTotC");
        const Variant factor = st.value(col("ForeignFactor"));
        if (wantLocal)
            local += n("ForeignTot") * (totalsReadLocalRate(factor, selection.type) ? 1.0 : TextToNumber(factor));
        if (wantForeign) foreign += n("ForeignTot");
        if (wantShipping) shipping += n("CostVal");
        if (wantDuty) duty += n("DutyVal");
    }
    t.expectedLocalFob = fixed(expected);
    t.localFob = fixed(local);
    t.foreignFob = fixed(foreign);
    t.shippingCosts = fixed(shipping);
    t.dutyCosts = fixed(duty);
    // The total of the three boxes as shown (two decimals each).
    t.totalCostOfIndent = fixed(TextToNumber(Variant(t.dutyCosts)) + TextToNumber(Variant(t.shippingCosts)) +
                                TextToNumber(Variant(t.localFob)));
    const double l = TextToNumber(Variant(t.localFob)), f = TextToNumber(Variant(t.foreignFob));
    if (TextToNumber(Variant(t.exchangeRate)) == 0 && l != 0 && f != 0)
        t.exchangeRate = vb::Format(Variant(l / f), QStringLiteral("####0.00000"));
    return t;
}

} // namespace

OrderTotals RetrieveTotals(Database &db, const QString &company, const PurchaseSelection &selection,
                           const QString &windowBranch, const QString &exchangeRateBox)
{
    const ListSource src = orderLinesSource(company, selection);
    Statement st(db, src.sql);
    st.bindAll(src.binds);
    return totalsOfLines(db, company, selection, windowBranch, exchangeRateBox, QStringLiteral("ALL"),
                         [&st]() -> const Statement * { return st.step() ? &st : nullptr; });
}

OrderTotals RetrieveTotals(Database &db, const QString &company, const PurchaseSelection &selection,
                           const QString &windowBranch, const QString &exchangeRateBox,
                           const std::vector<std::int64_t> &lines, const QString &request)
{
    Statement st(db, orderLineByIdSql());
    const QString c = NormaliseCompanyCode(company);
    size_t at = 0;
    return totalsOfLines(db, company, selection, windowBranch, exchangeRateBox, request, [&]() -> const Statement * {
        while (at < lines.size()) {
            st.reset();
            st.bindAll({c, Variant(static_cast<long long>(lines[at++]))});
            if (st.step()) return &st; // a line deleted since it was loaded is passed over
        }
        return nullptr;
    });
}
