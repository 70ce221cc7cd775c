#pragma once
// The data maintenance settings: the one settings row of the table
// DataMaintenance (the first by rowid; created, every field empty, when the
// table has none). Every change is written at once, one field at a time.

#include "value/variant.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

class Database;

namespace DataMaintenanceStore {

// The settings fields with the window's text box that shows each, in the order
// the window fills its boxes.
struct Field {
    QStringView field;
    QStringView box;
};
inline constexpr std::array<Field, 13> kFields = {{
        {u"BackupPath", u"BackupPath"},
        {u"RestorePath", u"RestorePath"},
        {u"CompactPath", u"CompactPath"},
        {u"Branch1Path", u"txtCompany1Path"},
        {u"Branch2Path", u"txtCompany2Path"},
        {u"Branch1DrsID", u"txtDrsTransID1"},
        {u"Branch1CrsID", u"txtCrsTransID1"},
        {u"Branch1LedID", u"txtLedTransID1"},
        {u"Branch2DrsID", u"txtDrsTransID2"},
        {u"Branch2CrsID", u"txtCrsTransID2"},
        {u"Branch2LedID", u"txtLedTransID2"},
        {u"Branch1CostLedID", u"txtCostLedTransID1"},
        {u"Branch2CostLedID", u"txtCostLedTransID2"},
}};

// Whether name is one of the settings fields (the only names read or written).
bool isField(QStringView name);

// The rowid of the settings row, adding it when the table has none.
std::int64_t ensureRow(Database &db);
// A field of the settings row (Null when empty); raises 3265 for an unknown name.
Variant value(Database &db, QStringView field);
// Writes one field of the settings row at once.
void setValue(Database &db, QStringView field, const Variant &value);

} // namespace DataMaintenanceStore
