#include "jobs/core/NextService.h"

#include "jobs/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/variant.h"

#include <cmath>

vb::Date NextServiceDate(const vb::Date &schedule, const vb::Date &base, int interval)
{
    if (interval <= 0) return base.datePart();
    const int m = (base.year() - schedule.year()) * 12 + (base.month() - schedule.month());
    const int r = m % interval; // truncating: the sign of m
    const int k = r > 0 ? 2 : 1;
    const int n = int(std::floor(double(m) / double(interval))) + k;
    return vb::DateAdd(QStringLiteral("m"), double(n) * interval, schedule.datePart());
}

namespace {

bool isDate(const Variant &v) { return !v.isNull() && !v.toText().trimmed().isEmpty() && !v.toDate().isZero(); }

} // namespace

NextServicePlan planNextService(Database &db, const QString &company, const QString &serial, const vb::Date &today)
{
    NextServicePlan plan;
    vb::Date base = today.datePart();
    vb::Date schedule = base;
    int interval = 0;
    Statement unit(db, QStringLiteral("SELECT ServiceInterval, ScheduledServiceDate FROM SerialNumbers WHERE "
                                      "CompanyCode = ? AND SerialNo = ? ORDER BY ID LIMIT 1"));
    unit.bindAll({company, serial});
    if (unit.step()) {
        interval = int(unit.value(0).toLongLong());
        const Variant scheduled = unit.value(1);
        Statement jobs(db, QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = ? AND Details1 = ? AND "
                                          "Complete <> 0 ORDER BY [Date] DESC, rowid DESC LIMIT 1"));
        jobs.bindAll({company, serial});
        if (!jobs.step()) {
            if (isDate(scheduled)) base = scheduled.toDate().datePart();
            else plan.notes.push_back(JobMessages::noScheduledServiceDate());
        } else if (isDate(jobs.value(0))) {
            base = jobs.value(0).toDate().datePart();
        } else {
            plan.notes.push_back(JobMessages::noDateInLastJobCard());
        }
        if (isDate(scheduled)) schedule = scheduled.toDate().datePart();
        else plan.notes.push_back(JobMessages::noScheduledServiceDate());
    }
    if (interval <= 0) plan.notes.push_back(JobMessages::noServiceInterval());
    plan.date = NextServiceDate(schedule, base, interval);
    return plan;
}

CopyJobCardResult copyJobCard(Database &db, const QString &company, const QString &from, const QString &serial,
                              const QString &number, const vb::Date &today)
{
    CopyJobCardResult result;
    result.number = QStringLiteral("0");
    try {
        Transaction transaction(db);
        // A card deleted meanwhile is reported before anything of the unit's
        // next service is worked out (or shown).
        if (db.scalar(QStringLiteral("SELECT 1 FROM JobCards WHERE CompanyCode = ? AND JobCardNo = ?"),
                      {company, from})
                    .isNull()) {
            transaction.rollback();
            result.refusal = JobMessages::copySourceMissing();
            return result;
        }
        if (!db.scalar(QStringLiteral("SELECT 1 FROM JobCards WHERE CompanyCode = ? AND JobCardNo = ?"),
                       {company, number})
                     .isNull()) {
            transaction.rollback();
            result.refusal = JobMessages::jobCardNumberUsed(number);
            return result;
        }
        QString unit = serial;
        if (unit.trimmed().isEmpty()) {
            const Variant first = db.scalar(QStringLiteral("SELECT SerialNo FROM SerialNumberJobs WHERE CompanyCode = "
                                                           "? AND JobCardNo = ? ORDER BY rowid LIMIT 1"),
                                            {company, from});
            // The link's serial number without the blanks around it.
            if (!first.isNull()) unit = NonBlankText(first);
        }
        const NextServicePlan plan = planNextService(db, company, unit, today);
        result.notes = plan.notes;
        db.execute(QStringLiteral("INSERT INTO JobCards (BranchCode, CompanyCode, JobCardNo, CustCode, [Date], "
                                  "Details1, Details2, Details3, Technicians, StockCode, StoreCode, Quantity, Cost, "
                                  "SellPrice, AuditTrail, Complete) SELECT BranchCode, CompanyCode, ?, CustCode, ?, ?, "
                                  "Details2, Details3, Technicians, StockCode, StoreCode, Quantity, Cost, SellPrice, "
                                  "AuditTrail, 0 FROM JobCards WHERE CompanyCode = ? AND JobCardNo = ?"),
                   {number, Variant(plan.date), unit, company, from});
        db.execute(QStringLiteral("INSERT INTO JobCardItems (BranchCode, CompanyCode, JobCardNo, Description, "
                                  "UsedYesNo, Comments, Quantity, Cost, SellPrice, JobCategory) SELECT BranchCode, "
                                  "CompanyCode, ?, Description, 0, Comments, Quantity, Cost, SellPrice, JobCategory "
                                  "FROM JobCardItems WHERE CompanyCode = ? AND JobCardNo = ? ORDER BY ID"),
                   {number, company, from});
        db.execute(QStringLiteral("INSERT INTO SerialNumberJobs (BranchCode, CompanyCode, SerialNo, JobCardNo) SELECT "
                                  "BranchCode, CompanyCode, SerialNo, ? FROM SerialNumberJobs WHERE CompanyCode = ? "
                                  "AND JobCardNo = ? ORDER BY rowid"),
                   {number, company, from});
        transaction.commit();
    } catch (const TavError &e) {
        result.refusal = JobMessages::copyFailed(e.description());
        return result;
    }
    result.number = number;
    return result;
}
