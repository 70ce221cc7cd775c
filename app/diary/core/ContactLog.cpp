#include "diary/core/ContactLog.h"

#include "db/database.h"
#include "db/transaction.h"
#include "value/conversions.h"

void saveContactStatus(Database &db, const AccountKey &customer, const QString &status, const QString &comments)
{
    // The old row is looked for by the very branch and code the new one is
    // written with, so a code with blanks about it is replaced, not doubled.
    const QString branch = NonBlankText(customer.branch);
    const QString code = NonBlankText(customer.code);
    Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM ContactsStatus WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"),
               {customer.company, branch, code});
    db.execute(QStringLiteral("INSERT INTO ContactsStatus (CompanyCode, BranchCode, Code, Status, Comments) VALUES "
                              "(?, ?, ?, ?, ?)"),
               {customer.company, branch, code, NonBlankText(status), NonBlankText(comments)});
    t.commit();
}
