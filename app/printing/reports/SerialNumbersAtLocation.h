#pragma once
// The serial-numbered units at a location, of a unit type, or both: the
// report of the serial number enquiry's Print button (SerialNumbersByLocation,
// over the company's SerialNumbers, parameter CompanyName).

#include "db/criteria.h"

#include <QString>
#include <memory>

class Database;

// The units the criteria select (the current company's, always):
//   neither                    every unit
//   type empty, location not   Location = the location as typed (blanks kept)
//   location empty, type not   UnitType = the type, trimmed
//   both given                 Location and UnitType, both trimmed
// A criterion is empty when its text, trimmed, is empty.
Criteria serialNumbersAtLocationSelection(const QString &company, const QString &location, const QString &unitType);

// The preview "Serial Numbers At Location". A refused printer shows "Unable to
// select the specified printer!" ("Printer Selection Error") and prints
// nothing; a run-time error shows its own description in a plain box.
void PrintSerialNumbersAtLocation(const std::shared_ptr<Database> &db, const QString &company,
                                  const QString &companyName, const QString &location, const QString &unitType);
