#include "jobs/core/JobCardRecord.h"

#include "db/database.h"
#include "db/recordset.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/variant.h"

namespace {

QString shown(Recordset &rs, const char *field) { return NonBlankText(rs.value(QString::fromLatin1(field))); }

} // namespace

std::optional<JobCardRecord> readJobCard(Database &db, const QString &company, const QString &number)
{
    Recordset rs(db,
                 QStringLiteral("SELECT * FROM JobCards WHERE CompanyCode = ? AND JobCardNo = ?"),
                 RecordsetType::Snapshot, {company, number});
    if (rs.eof()) return std::nullopt;
    JobCardRecord r;
    JobCardHeader &h = r.header;
    h.company = rs.value(QStringLiteral("CompanyCode")).toText();
    h.branch = rs.value(QStringLiteral("BranchCode")).toText();
    h.number = rs.value(QStringLiteral("JobCardNo")).toText();
    h.customer = shown(rs, "CustCode");
    h.serial = shown(rs, "Details1");
    h.technician = shown(rs, "Technicians");
    const Variant date = rs.value(QStringLiteral("Date"));
    h.dateText = date.isNull() ? QString() : vb::Format(date, QStringLiteral("Short Date"));
    h.description = shown(rs, "Details2");
    h.notes = shown(rs, "Details3");
    h.complete = rs.value(QStringLiteral("Complete")).toBool();
    h.invoiced = rs.value(QStringLiteral("Invoiced")).toBool();
    h.costCentre = shown(rs, "JobCostCentre");
    h.customerOrderNo = shown(rs, "CustomerOrderNo");
    h.salesAgent = shown(rs, "SalesAgent");
    // The "Category" box shows StoreCode, which every save makes equal to InternalOrderNo.
    h.category = shown(rs, "StoreCode");
    r.cost = rs.value(QStringLiteral("Cost")).toCurrency();
    r.sell = rs.value(QStringLiteral("SellPrice")).toCurrency();
    // A customer missing from the card's branch leaves the name empty; a
    // customer on file shows its name as the other header texts (a blank
    // name as one space).
    const Variant name = db.scalar(QStringLiteral("SELECT IFNULL(LedgName, '') FROM Debtors WHERE CompanyCode = ? "
                                                  "AND BranchCode = ? AND Code = ?"),
                                   {company, h.branch, rs.value(QStringLiteral("CustCode"))});
    r.customerName = name.isNull() ? QString() : NonBlankText(name);
    const std::optional<std::int64_t> appointment = jobCardAppointment(db, company, number);
    h.hasAppointment = appointment.has_value();
    if (h.hasAppointment) {
        const Variant moment = db.scalar(QStringLiteral("SELECT FromDateTime FROM Appointments WHERE AppointmentID = ? "
                                                        "AND CompanyCode = ?"),
                                         {Variant(static_cast<long long>(*appointment)), company});
        if (!moment.isNull()) {
            h.dateText = vb::Format(moment, QStringLiteral("Short Date"));
            h.timeText = vb::Format(moment, QStringLiteral("Short Time"));
        }
    }
    return r;
}

namespace {
// The sums over the card's stored lines but `lineId` (0 leaves none out: IDs start at 1).
JobCardTotals storedTotals(Database &db, const QString &company, const QString &number, long long lineId)
{
    const Binds binds = {company, number, lineId};
    JobCardTotals t;
    t.cost = db.scalar(QStringLiteral("SELECT COALESCE(money_sum(Quantity * Cost), 0) FROM JobCardItems WHERE "
                                      "CompanyCode = ? AND JobCardNo = ? AND ID <> ?"),
                       binds)
                     .toCurrency();
    t.sell = db.scalar(QStringLiteral("SELECT COALESCE(money_sum(Quantity * SellPrice), 0) FROM JobCardItems WHERE "
                                      "CompanyCode = ? AND JobCardNo = ? AND ID <> ?"),
                       binds)
                     .toCurrency();
    return t;
}
} // namespace

JobCardTotals jobCardTotals(Database &db, const QString &company, const QString &number)
{
    return storedTotals(db, company, number, 0);
}

JobCardTotals jobCardTotalsWithLine(Database &db, const QString &company, const QString &number, long long lineId,
                                    double quantity, const Currency &cost, const Currency &sell)
{
    JobCardTotals t = storedTotals(db, company, number, lineId);
    t.cost += cost * quantity;
    t.sell += sell * quantity;
    return t;
}

std::vector<JobCardItemValues> jobCardItems(Database &db, const QString &company, const QString &number)
{
    std::vector<JobCardItemValues> items;
    Recordset rs(db,
                 QStringLiteral("SELECT BranchCode, Description, Comments, SellPrice, Quantity, UsedYesNo FROM "
                                "JobCardItems WHERE CompanyCode = ? AND JobCardNo = ? ORDER BY ID"),
                 RecordsetType::Snapshot, {company, number});
    for (; !rs.eof(); rs.moveNext()) {
        JobCardItemValues v;
        v.branchCode = rs.value(QStringLiteral("BranchCode")).toText();
        v.description = rs.value(QStringLiteral("Description")).toText();
        v.comments = rs.value(QStringLiteral("Comments")).toText();
        v.sellPrice = rs.value(QStringLiteral("SellPrice")).toCurrency();
        v.quantity = rs.value(QStringLiteral("Quantity")).toDouble();
        v.used = rs.value(QStringLiteral("UsedYesNo")).toBool();
        items.push_back(std::move(v));
    }
    return items;
}
