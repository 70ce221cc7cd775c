#pragma once
// What "Print Job Card" prints: the job card layout, "JobCard" for a card
// with a unit (its serial number, or units linked to it in SerialNumberJobs)
// followed by the list of its units "JobCardSerialNumbers", or
// "JobCardNoSerials" alone for a card with neither.

#include <QString>
#include <QStringList>

class Database;

inline const QString kJobCardLayout = QStringLiteral("JobCard");
inline const QString kJobCardNoSerialsLayout = QStringLiteral("JobCardNoSerials");
inline const QString kJobCardUnitsLayout = QStringLiteral("JobCardSerialNumbers");
inline const QString kJobCardCostingLayout = QStringLiteral("JobCardProgressCosting");
inline const QString kJobSupplierOrdersLayout = QStringLiteral("JobSupplierOrdersList");

// The layouts of the company's card `number` (as text) in print order; the
// serial number is the one the job card window shows (blank: none). The units
// are read only when the serial number is blank.
QStringList jobCardLayouts(Database &db, const QString &company, const QString &number, const QString &serial);
