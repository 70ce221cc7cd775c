#pragma once
// "Print List Of Units At Customer": the layout SerialNumbersAtCustomer over
// the last movement of each unit, headed with the company's name, to a
// preview window titled "Customer Units" (or a PDF file, for tests).
//
// The selection: the units whose last movement has the customer as
// Destination (its code trimmed or as its row holds it, as the customer's unit
// list takes it), in the current company, with no movement kind or an issue to
// the customer or to a job card; when the company's main-branch row keeps
// branches apart (StrictBranchControl), only those moved at the customer's
// branch. A list without units says "No Units Defined For Customer" and
// prints nothing; a cancelled printer choice shows "Printer Selection Error";
// tables that cannot be pointed at the company database "Cannot Set Database
// Location".
// Errors go to HandleError ("Print Customers Units"), whose answer is acted on
// (1 prints again, 3 ends the program, any other leaves).

#include "accounts/core/AccountKey.h"
#include "db/criteria.h"

#include <QString>
#include <memory>

class Database;

Criteria customerUnitsSelection(const AccountKey &customer, bool strictBranchControl);

// True when the report ran.
bool PrintUnitsAtCustomer(const std::shared_ptr<Database> &db, const AccountKey &customer, bool listEmpty,
                          const QString &pdfPath = QString());
