#pragma once
// The serial-number register: one SerialNumbers row per unit, a unit being
// (company, serial number, stock code). Serial numbers and stock codes are
// trimmed wherever they are looked up or written; every read is limited to
// the company.
//
// Looking a unit up: by serial number and, when one is given, stock code.
// No row: not found; one row: the unit; two or more: the serial number is
// used more than once (the duplicates list shows them).
//
// Saving a unit (the register window's Save): the checks of checkSerialUnit
// in their order and the zero-interval question come first; then one
// transaction writes the register row and, for a unit saved from a
// customer's unit list that has no movement yet, its first movement
// (Reference "Auto", DocType "N/A", the customer as Destination, the
// purchase date). A unit loaded (its ID kept) and saved under its own serial
// number is updated in place, all its columns but ID and Destination; its
// status (in stock, branch) keeps what movements made of it since it was
// loaded unless the clerk changed it on the window, and so does every other
// field the clerk left as loaded (another clerk's save meanwhile stands); a corrected stock code
// takes the unit's movements along (unless another row still holds the former
// pair); a new stock code that another row of the company holds under that
// serial number is refused ("Serial Number Used More Than Once") and nothing
// is written.
// Otherwise (nothing loaded, or another serial number typed over the unit
// shown, which keeps its row) the first row of the serial number and stock
// code is updated, else a row is inserted; a unit loaded and saved under its
// own serial number that another clerk deleted meanwhile (no row holds it
// now) is not inserted again: the save fails with the engine's 3167 ("Record
// is deleted.") and writes nothing. The row written replaces any other
// row of the company under the same serial number and stock code.

#include "errors/message_sink.h"
#include "value/currency.h"
#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;

// A register row as the window shows it.
struct SerialUnit {
    std::int64_t id = 0;
    QString company;
    QString branch;
    QString stockCode;
    QString description;
    QString serial;
    std::optional<vb::Date> date; // of purchase
    int warrantyMonths = 0;
    bool inStock = false;
    int serviceInterval = 0;
    std::optional<vb::Date> scheduledServiceDate;
    QString specifications;
    QString unitType;
    QString notes;
    QString budgetNotes;
    Currency budget;
    QString location;
    QString destination; // the fixed asset the unit belongs to; never written here
};

struct SerialLookup {
    int rows = 0;                   // the rows found
    std::optional<SerialUnit> unit; // the unit, when exactly one was found
};
// A blank stock code looks the serial number up alone.
SerialLookup lookUpSerialUnit(Database &db, const QString &company, const QString &serial, const QString &stockCode);

// The SQL and values of the duplicates list: branch, serial number and stock
// code (then the hidden ID and company) of every unit of the company with the
// serial number, whatever its stock code.
struct SerialListQuery {
    QString sql;
    std::vector<Variant> binds;
};
SerialListQuery duplicateSerialsQuery(const QString &company, const QString &serial);

// The trail of a unit: its movements in the table's column order, by date.
SerialListQuery serialTrailQuery(const QString &company, const QString &serial, const QString &stockCode);

// The unit's service history from the company's job cards holding its serial
// number: the latest dated finished card and the earliest dated open one.
struct ServiceHistory {
    std::optional<vb::Date> lastService;
    std::optional<vb::Date> nextService;
};
ServiceHistory serviceHistory(Database &db, const QString &company, const QString &serial);

// The warranty's expiry as the window shows it: the purchase date plus the
// period in months (a fractional period rounded half to even, the day kept or
// the month's last day taken), in the short date format; "N / A" when the
// period is blank or no number, or the date no date.
QString warrantyExpiryText(const QString &periodText, const QString &purchaseDateText);

// The window's fields as typed.
struct SerialUnitEntry {
    std::int64_t loadedId = 0; // the unit loaded (0: none, or a look-up found nothing)
    QString serial;
    QString company;
    QString branch;
    QString stockCode;
    QString description;
    QString dateText;
    QString plannedServiceText;
    QString periodText;
    bool inStock = false;
    QString intervalText;
    QString specifications;
    QString unitType;
    QString notes;
    QString budgetNotes;
    QString budgetText;
    QString location;
    // The loaded unit's status as it was loaded (none: the window's is written).
    std::optional<bool> loadedInStock;
    QString loadedBranch;
    // The loaded unit as it was read (none: every field is written as typed).
    // A field the clerk left as the window showed it takes the value stored
    // now, so another clerk's change saved meanwhile is not written back.
    std::optional<SerialUnit> loaded;
    bool summaryShown = false; // opened from a customer's unit list
    QString customerCode;      // that customer (blank otherwise)
};

// The checks before a save, in order; the first failing one with the control
// it puts the focus in. askZeroInterval: the question to ask before saving.
struct SerialUnitCheck {
    std::optional<MsgRequest> refusal;
    QString focus;
    bool askZeroInterval = false;
};
SerialUnitCheck checkSerialUnit(const SerialUnitEntry &entry);

// Saves the unit (after checkSerialUnit and the question). On failure the
// message says why and nothing was written.
struct SerialUnitSaved {
    bool saved = false;
    std::optional<MsgRequest> message;
    QString focus;
    std::int64_t id = 0; // the row written
    bool movementAdded = false;
};
SerialUnitSaved saveSerialUnit(Database &db, const SerialUnitEntry &entry);
