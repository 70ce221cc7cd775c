#include "diary/core/ContactLog.h"

#include "db/database.h"
#include "db/transaction.h"
#include "value/conversions.h"

void saveContactStatus(Database &db, const AccountKey &customer, const QString &status, const QString &comments)
{
    Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM ContactsStatus WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"),
               {customer.company, customer.branch, customer.code});
    db.execute(QStringLiteral("INSERT INTO ContactsStatus (CompanyCode, BranchCode, Code, Status, Comments) VALUES "
                              "(?, ?, ?, ?, ?)"),
               {customer.company, NonBlankText(customer.branch), NonBlankText(customer.code), NonBlankText(status),
                NonBlankText(comments)});
    t.commit();
}
