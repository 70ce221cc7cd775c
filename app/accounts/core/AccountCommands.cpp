#include "accounts/core/AccountCommands.h"

#include "masters/core/MasterRecordChanges.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/sql_names.h"
#include "db/transaction.h"
#include "value/conversions.h"

namespace {

// One field of one row, under the edit-lock rule.
bool writeRowField(Database &db, const QString &table, const AccountKey &key, const QString &column,
                   const Variant &value, std::int64_t ownSessionId)
{
    Transaction t(db);
    if (editedByAnotherSession(db, table, key.id, ownSessionId)) throwTavError(3260, table);
    const int n = db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ? AND CompanyCode = ?")
                                     .arg(sqlName(table), sqlName(column)),
                             {value, Variant(static_cast<long long>(key.id)), Variant(key.company)});
    t.commit();
    return n > 0;
}

} // namespace

QString accountFieldColumn(AccountField field)
{
    switch (field) {
    case AccountField::Rep:
        return QStringLiteral("Rep");
    case AccountField::Category:
        return QStringLiteral("CustomerType");
    case AccountField::Area:
        return QStringLiteral("Area");
    case AccountField::PriceList:
        return QStringLiteral("PriceList");
    case AccountField::Suspended:
        return QStringLiteral("Suspended");
    case AccountField::MonthlyContract:
        return QStringLiteral("MonthlyContract");
    case AccountField::InvoiceGroup:
        break;
    }
    return QStringLiteral("InvoiceGroup");
}

bool isAccountFlag(AccountField field)
{
    return field == AccountField::Suspended || field == AccountField::MonthlyContract ||
           field == AccountField::InvoiceGroup;
}

Variant storedAccountValue(AccountField field, const Variant &value)
{
    if (isAccountFlag(field)) return Variant(value.isNull() || value.isEmpty() ? 0 : (value.toBool() ? 1 : 0));
    if (field == AccountField::PriceList) return value.isNull() ? Variant(QString()) : Variant(value.toText());
    return Variant(NonBlankText(value));
}

bool writeAccountField(Database &db, AccountKind kind, const AccountKey &key, AccountField field, const Variant &value,
                       std::int64_t ownSessionId)
{
    return writeRowField(db, accountTables(kind).master, key, accountFieldColumn(field),
                         storedAccountValue(field, value), ownSessionId);
}

bool saveAccountNotes(Database &db, const AccountKey &key, NotesField field, const QString &text,
                      std::int64_t ownSessionId)
{
    const bool internal = field == NotesField::Internal;
    return writeRowField(db, accountTables(AccountKind::Customer).master, key,
                         internal ? QStringLiteral("InternalNotes") : QStringLiteral("StatementNotes"),
                         internal ? Variant(text) : Variant(NonBlankText(Variant(text))), ownSessionId);
}
