#include "stock/core/MarkUp.h"

#include "stock/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"

namespace {

// The price columns, in the order of MarkUpSpec::prices.
constexpr const char *kPriceColumns[kMarkUpPrices] = {"SellPrice", "ListA", "ListB", "ListC",
                                                      "ListD",     "ListE", "ListF"};
// The cost columns a base other than "Itself" reads, by MarkUpBase.
constexpr const char *kBaseColumns[] = {nullptr, "AvgCost", "LastPaid", "ProjectedCost"};

} // namespace

double markUpFactor(double percentage) { return (percentage + 100.0) / 100.0; }

MarkUpPrecheck precheckMarkUp(const MarkUpSpec &spec)
{
    const bool from = !spec.fromCode.trimmed().isEmpty();
    const bool to = !spec.toCode.trimmed().isEmpty();
    if (from && !to) return {StockMessages::fromCodeWithoutToCode(), false};
    if (to && !from) return {StockMessages::toCodeWithoutFromCode(), false};
    if (spec.by == MarkUpBy::FixedAmount) {
        if (spec.fixedAmount == 0) return {StockMessages::zeroFixedAmount(), false};
        return {};
    }
    return {std::nullopt, spec.percentage == 0};
}

MarkUpResult applyMarkUp(Database &db, const QString &company, const MarkUpSpec &spec)
{
    const MarkUpPrecheck check = precheckMarkUp(spec);
    if (check.refusal) return {0, check.refusal};

    // One assignment per ticked price, column names from the fixed lists
    // above; the amount or factor is a bound value. money_add gives the exact
    // four-decimal Currency of the sum (and of the product, added to 0).
    const bool fixed = spec.by == MarkUpBy::FixedAmount;
    QString assignments;
    Binds binds;
    for (int i = 0; i < kMarkUpPrices; ++i) {
        if (!spec.prices[size_t(i)]) continue;
        const QString column = QLatin1String(kPriceColumns[i]);
        const QString base = spec.base == MarkUpBase::Itself ? column : QLatin1String(kBaseColumns[int(spec.base)]);
        if (!assignments.isEmpty()) assignments += QStringLiteral(", ");
        assignments += u'[' + column + QStringLiteral("] = ") +
                       (fixed ? QStringLiteral("money_add([%1], ?)").arg(base)
                              : QStringLiteral("money_add([%1] * ?, 0)").arg(base));
        binds.push_back(fixed ? spec.fixedAmount : markUpFactor(spec.percentage));
    }
    if (assignments.isEmpty()) return {0, StockMessages::nothingToUpdate()};

    QString conditions;
    binds.push_back(company);
    if (!spec.fromCode.trimmed().isEmpty()) {
        conditions += QStringLiteral(" AND Code BETWEEN ? AND ?");
        binds.push_back(spec.fromCode.trimmed());
        binds.push_back(spec.toCode.trimmed());
    }
    if (!spec.productGroup.trimmed().isEmpty()) {
        conditions += QStringLiteral(" AND ProductType = ?");
        binds.push_back(spec.productGroup.trimmed());
    }
    if (!spec.branch.trimmed().isEmpty()) {
        conditions += QStringLiteral(" AND BranchCode = ?");
        binds.push_back(NormaliseBranchCode(spec.branch));
    }

    try {
        Transaction t(db);
        const int changed = db.execute(QStringLiteral("UPDATE StockMast SET ") + assignments +
                                               QStringLiteral(" WHERE CompanyCode = ?") + conditions,
                                       binds);
        t.commit();
        return {changed, std::nullopt};
    } catch (const TavError &e) {
        return {0, StockMessages::unableToUpdatePrices(e.description())};
    }
}
