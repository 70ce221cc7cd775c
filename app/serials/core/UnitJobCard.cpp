#include "serials/core/UnitJobCard.h"

#include "jobs/core/JobCardNumbers.h"
#include "jobs/core/NextService.h"
#include "jobs/messages.h"

#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/transaction.h"
#include "value/variant.h"

UnitJobCardResult createUnitJobCard(Database &db, const UnitJobCardRequest &request)
{
    UnitJobCardResult result;
    QString number;
    if ((result.refusal = refuseNewJobCardNumber(db, request.company, request.typedNumber, number))) return result;
    const QString serial = request.serial.trimmed();
    const QString branch = NormaliseBranchCode(request.branch);
    const NextServicePlan plan = planNextService(db, request.company, serial, request.today);
    result.notes = plan.notes;
    try {
        Transaction transaction(db);
        if (JobCardExists(db, request.company, number)) {
            transaction.rollback();
            result.refusal = JobMessages::jobCardNumberUsed(number);
            return result;
        }
        db.execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date], "
                                  "Details1) VALUES (?, ?, ?, ?, ?, ?)"),
                   {request.company, branch, number, request.customer.trimmed(), Variant(plan.date.datePart()),
                    serial});
        db.execute(QStringLiteral("INSERT INTO SerialNumberJobs (BranchCode, CompanyCode, SerialNo, JobCardNo) "
                                  "VALUES (?, ?, ?, ?)"),
                   {branch, request.company, serial, number});
        transaction.commit();
    } catch (const TavError &e) {
        result.refusal = JobMessages::failedWrite(e.description());
        return result;
    }
    result.number = number;
    return result;
}
