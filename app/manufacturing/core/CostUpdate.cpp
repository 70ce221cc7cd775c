#include "manufacturing/core/CostUpdate.h"

#include "manufacturing/messages_reports.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace manufacturing {

namespace {

// The source of the local cost as the statement takes it (bound).
int localSourceCode(LocalCostSource source)
{
    switch (source) {
    case LocalCostSource::LastPaid: return 1;
    case LocalCostSource::Projected: return 2;
    case LocalCostSource::Weighted: return 3;
    case LocalCostSource::None: break;
    }
    return 0;
}

MsgRequest localMessage(LocalCostSource source)
{
    switch (source) {
    case LocalCostSource::LastPaid: return FinishedGoodsMessages::localCostsFromLastPaid();
    case LocalCostSource::Projected: return FinishedGoodsMessages::localCostsFromProjected();
    case LocalCostSource::Weighted:
    case LocalCostSource::None: break;
    }
    return FinishedGoodsMessages::localCostsFromWeighted();
}

} // namespace

QString rangeBound(const QString &typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

CostUpdateResult UpdateBillOfMaterialsCosts(Database &db, const CostUpdateRequest &r)
{
    CostUpdateResult result;
    if (!r.foreignCosts && r.local == LocalCostSource::None) return result;
    const QString from = rangeBound(r.fromItem);
    const QString to = rangeBound(r.toItem);
    const Binds range{Variant(r.company), Variant(from), Variant(to)};

    std::vector<MsgRequest> done;
    try {
        Transaction t(db);
        // The company's lines in the range, and those of them whose material
        // has a stock item at their branch (the others keep their costs): with
        // none of either the update would change nothing.
        long long lines = 0, matched = 0;
        {
            Statement count(db, QStringLiteral("SELECT COUNT(*), ifnull(sum(EXISTS (SELECT 1 FROM StockMast AS s "
                                               "WHERE s.CompanyCode = b.CompanyCode AND s.BranchCode = b.BranchCode "
                                               "AND s.Code = b.MaterialCode)), 0) FROM BillOfMaterials AS b WHERE "
                                               "b.CompanyCode = ? AND b.FinishedGoods BETWEEN ? AND ?"));
            count.bindAll(range);
            if (count.step()) {
                lines = count.readInt64(0);
                matched = count.readInt64(1);
            }
        }
        if (matched == 0) {
            result.shown.push_back(lines == 0 ? FinishedGoodsMessages::nothingInRange(from, to)
                                              : FinishedGoodsMessages::noStockItemInRange(from, to));
            return result;
        }
        // Each statement: the company's lines in the range take the column of
        // the stock item of their own company, branch and code.
        if (r.foreignCosts) {
            db.execute(QStringLiteral("UPDATE BillOfMaterials SET ForeignPrice = s.ForeignPrice FROM StockMast AS s"
                                      " WHERE s.CompanyCode = BillOfMaterials.CompanyCode"
                                      " AND s.BranchCode = BillOfMaterials.BranchCode"
                                      " AND s.Code = BillOfMaterials.MaterialCode AND BillOfMaterials.CompanyCode = ?"
                                      " AND BillOfMaterials.FinishedGoods BETWEEN ? AND ?"),
                       range);
            done.push_back(FinishedGoodsMessages::foreignCostsUpdated());
        }
        if (r.local != LocalCostSource::None) {
            db.execute(QStringLiteral("UPDATE BillOfMaterials SET CostValue = CASE ? WHEN 1 THEN s.LastPaid"
                                      " WHEN 2 THEN s.ProjectedCost ELSE s.AvgCost END FROM StockMast AS s"
                                      " WHERE s.CompanyCode = BillOfMaterials.CompanyCode"
                                      " AND s.BranchCode = BillOfMaterials.BranchCode"
                                      " AND s.Code = BillOfMaterials.MaterialCode AND BillOfMaterials.CompanyCode = ?"
                                      " AND BillOfMaterials.FinishedGoods BETWEEN ? AND ?"),
                       {Variant(localSourceCode(r.local)), range[0], range[1], range[2]});
            done.push_back(localMessage(r.local));
        }
        t.commit();
    } catch (const TavError &e) {
        result.shown = {FinishedGoodsMessages::costUpdateFailed(e.description())};
        return result;
    }
    result.written = true;
    result.shown = std::move(done);
    return result;
}

} // namespace manufacturing
