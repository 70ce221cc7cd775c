#include "purchasing/core/StockDetails.h"

#include "db/database.h"
#include "db/statement.h"
#include "shell/core/CompanySettings.h"
#include "stock/core/PurchasingQueries.h"
#include "stock/core/StockItemKey.h"
#include "value/conversions.h"

std::optional<std::vector<CellWrite>> stockLineCells(Database &db, CalendarService &calendar,
                                                     const StockLineRequest &r)
{
    const StockItemKey key = StockItemKey::of(r.company, r.itemBranch, r.code);
    Statement st(db, QStringLiteral("SELECT Code, CompanyCode, BranchCode, StockName, QtyInStock, EOQ, QtyOnOrder, "
                                    "LastPaid, ForeignPrice, SuppCode, DutyRate FROM StockMast WHERE CompanyCode = ? "
                                    "AND BranchCode = ? AND Code = ?"));
    st.bindAll({key.company, key.branch, r.code.trimmed()});
    if (!st.step()) return std::nullopt;
    std::vector<Variant> v;
    for (int i = 0; i < 11; ++i) v.push_back(st.value(i));
    st.reset();

    std::vector<CellWrite> out;
    const auto put = [&out](const char *field, const Variant &value) { out.push_back({QLatin1String(field), value}); };
    put("StockCode", v[0]);
    put("CompanyCode", v[1]);
    put("BranchCode", v[2]);
    put("Description", v[3]);
    put("OrderNo", r.orderNo);
    put("QtyInStock", v[4]);
    put("Level", v[5]);
    const CompanySettings settings(db.shared_from_this(), key.company);
    const StockItemKey stored = StockItemKey::of(v[1].toString(), v[2].toString(), v[0].toString());
    // No posting period today: no sales figures (0).
    const double six = salesOverPeriods(db, stored, r.today, 6, calendar, settings).value_or(0);
    const double twelve = salesOverPeriods(db, stored, r.today, 12, calendar, settings).value_or(0);
    put("Qty6Mnths", six);
    put("Qty12Mnths", twelve);
    const StockCover cover = stockCover(six, TextToNumber(v[4]));
    put("QtyGT6Mnth", cover.overSixMonths);
    put("QtyLT6Mnth", cover.underSixMonths);
    put("QtyOnOrder", v[6]);
    put("CusOrder", salesOrderBalance(db, key.company, stored.branch, stored.code));
    put("ManufOrd", materialRequired(db, key.company, stored.code).value_or(0));
    put("OrdPrice", v[7]);
    put("ForeignPri", v[8]);
    put("SupCode", NonBlankText(v[9]));
    put("DutyRate", v[10]);
    put("OrderDate", r.orderDate);
    put("ExpectedDt", r.expectedDate);
    return out;
}
