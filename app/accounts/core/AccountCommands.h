#pragma once
// The commands of the customer and supplier master files that write at once,
// each on the one row of the account (`WHERE ID = ? AND CompanyCode = ?`):
//
//  - writeAccountField: the Rep, Category (CustomerType), Area and PriceList
//    lists and the three customer ticks (Suspended, MonthlyContract,
//    InvoiceGroup), in a short transaction of its own. List texts go through
//    NonBlankText (a blank choice is stored as a single space); a price list
//    as chosen; a tick as 1 or 0. A row that another live session is editing
//    is not written: error 3260 is raised (the window hands it to HandleError).
//  - saveAccountNotes: a customer's internal notes (kept whole, whatever their
//    length) or statement notes (NonBlankText, 255 characters at most: longer
//    raises 3163), written to that row only, under the same lock rule.
//
// Delete and rename are deleteMasterRecord and renameMasterRecord of the
// master records (masters/core/MasterRecordChanges.h).

#include "accounts/core/AccountKey.h"

#include "value/variant.h"

#include <QString>
#include <cstdint>

class Database;

enum class AccountField { Rep, Category, Area, PriceList, Suspended, MonthlyContract, InvoiceGroup };

// The column a field is stored in ("Rep", "CustomerType", "Area", "PriceList", "Suspended", ...).
QString accountFieldColumn(AccountField field);
bool isAccountFlag(AccountField field);

// The value as it is stored: NonBlankText of a list text, the price list as
// given, 1/0 for a flag (its truth).
Variant storedAccountValue(AccountField field, const Variant &value);

// True when the row was written (false: the account is gone).
bool writeAccountField(Database &db, AccountKind kind, const AccountKey &key, AccountField field, const Variant &value,
                       std::int64_t ownSessionId = 0);

enum class NotesField { Internal, Statement };
// True when the row was written (false: the customer is gone).
bool saveAccountNotes(Database &db, const AccountKey &key, NotesField field, const QString &text,
                      std::int64_t ownSessionId = 0);
