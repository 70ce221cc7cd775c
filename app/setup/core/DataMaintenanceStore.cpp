#include "setup/core/DataMaintenanceStore.h"

#include "db/engine_errors.h"
#include "db/database.h"
#include "db/sql_names.h"

namespace DataMaintenanceStore {

namespace {

QString checkedName(QStringView field)
{
    if (!isField(field)) throwTavError(3265, field.toString());
    return sqlName(field.toString());
}

} // namespace

bool isField(QStringView name)
{
    for (const Field &f : kFields)
        if (f.field == name) return true;
    return false;
}

std::int64_t ensureRow(Database &db)
{
    const Variant id = db.scalar(QStringLiteral("SELECT min(rowid) FROM DataMaintenance"));
    if (!id.isNull()) return id.toLongLong();
    db.execute(QStringLiteral("INSERT INTO DataMaintenance DEFAULT VALUES"));
    return db.scalar(QStringLiteral("SELECT min(rowid) FROM DataMaintenance")).toLongLong();
}

Variant value(Database &db, QStringView field)
{
    const QString name = checkedName(field);
    const std::int64_t row = ensureRow(db);
    return db.scalar(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM DataMaintenance WHERE rowid = ?"),
                     {Variant(row)});
}

void setValue(Database &db, QStringView field, const Variant &value)
{
    const QString name = checkedName(field);
    const std::int64_t row = ensureRow(db);
    db.execute(QStringLiteral("UPDATE DataMaintenance SET ") + name + QStringLiteral(" = ? WHERE rowid = ?"),
               {value, Variant(row)});
}

} // namespace DataMaintenanceStore
