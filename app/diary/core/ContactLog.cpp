#include "diary/core/ContactLog.h"

#include "accounts/core/SideViews.h"

#include "db/database.h"
#include "db/others_changes.h"
#include "db/transaction.h"
#include "value/conversions.h"

void saveContactStatus(Database &db, const AccountKey &customer, const QString &status, const QString &comments,
                       const std::optional<ContactStatus> &read)
{
    ContactStatus toWrite{status, comments};
    // The old row is looked for by the very branch and code the new one is
    // written with (and the log reads it back by), so a code with blanks about
    // it is replaced, not doubled.
    const AccountKey key = contactStatusKey(customer);
    Transaction t(db);
    // A box left as read whose stored text another clerk changed since keeps that text.
    if (read) {
        const ContactStatus now = readContactStatus(db, customer);
        OthersChanges<ContactStatus> merge(toWrite, *read, now);
        merge.keep(&ContactStatus::status);
        merge.keep(&ContactStatus::comments);
    }
    db.execute(QStringLiteral("DELETE FROM ContactsStatus WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"),
               {key.company, key.branch, key.code});
    db.execute(QStringLiteral("INSERT INTO ContactsStatus (CompanyCode, BranchCode, Code, Status, Comments) VALUES "
                              "(?, ?, ?, ?, ?)"),
               {key.company, key.branch, key.code, NonBlankText(toWrite.status), NonBlankText(toWrite.comments)});
    t.commit();
}
