#include "jobs/core/JobCardPrinting.h"

#include "db/database.h"
#include "shell/core/CompanySettings.h"

QStringList jobCardLayouts(Database &db, const QString &company, const QString &number, const QString &serial)
{
    if (serial.trimmed().isEmpty()) {
        const bool units = !db.scalar(QStringLiteral("SELECT 1 FROM SerialNumberJobs WHERE CompanyCode = ? AND "
                                                     "JobCardNo = ? LIMIT 1"),
                                      {NormaliseCompanyCode(company), number})
                                    .isNull();
        if (!units) return {kJobCardNoSerialsLayout};
    }
    return {kJobCardLayout, kJobCardUnitsLayout};
}
