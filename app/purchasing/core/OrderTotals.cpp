#include "purchasing/core/OrderTotals.h"

#include "db/database.h"
#include "db/statement.h"
#include "shell/core/CompanySettings.h"
#include "value/conversions.h"
#include "value/format.h"

namespace {
QString fixed(double v) { return vb::Format(Variant(v), QStringLiteral("Fixed")); }

// A local order is in the company's own currency: a line of it that carries
// no exchange factor (blank, or the 0 a line captured on the window is stored
// with) is at 1. A factor the clerk allocated stays as it is.
bool totalsReadLocalRate(const Variant &stored, OrderType type)
{
    return type == OrderType::Local && TextToNumber(stored) == 0;
}
} // namespace

OrderTotals RetrieveTotals(Database &db, const QString &company, const PurchaseSelection &selection,
                           const QString &windowBranch, const QString &exchangeRateBox)
{
    OrderTotals t;
    t.exchangeRate = exchangeRateBox;
    const ListSource src = orderLinesSource(company, selection);
    Statement st(db, src.sql);
    st.bindAll(src.binds);
    const QStringList &fields = orderLineFields();
    const auto col = [&fields](const char *name) { return int(fields.indexOf(QLatin1String(name))); };
    double expected = 0, local = 0, foreign = 0, shipping = 0, duty = 0;
    while (st.step()) {
        if (!t.hasLines) {
            t.hasLines = true;
            if (selection.key == OrderKey::OrderNo) {
                t.suppCode = NonBlankText(st.value(col("Supplier")));
                const Variant name = db.scalar(
                        QStringLiteral("SELECT LedgName FROM Creditors WHERE CompanyCode = ? AND Code = ? AND "
                                       "BranchCode = ?"),
                        {NormaliseCompanyCode(company), *t.suppCode, NonBlankText(Variant(windowBranch))});
                if (!name.isEmpty()) t.suppName = NonBlankText(name);
            }
            t.expectedDate = NonBlankText(st.value(col("ExpectedDt")));
            t.orderDate = NonBlankText(st.value(col("OrderDate")));
            t.jobCard = NonBlankText(st.value(col("JobOrBatchNo")));
            const Variant factor = st.value(col("ForeignFactor"));
            t.exchangeRate = totalsReadLocalRate(factor, selection.type) ? QStringLiteral("1") : NonBlankText(factor);
        }
        const auto n = [&](const char *name) { return TextToNumber(st.value(col(name))); };
        expected += n("ExpTotC");
        const Variant factor = st.value(col("ForeignFactor"));
        local += n("ForeignTot") * (totalsReadLocalRate(factor, selection.type) ? 1.0 : TextToNumber(factor));
        foreign += n("ForeignTot");
        shipping += n("CostVal");
        duty += n("DutyVal");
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
