#pragma once
// The Print button of the list window (PrintB), by Caption:
//  - "Units And Serial Numbers At This Customer": the units report below;
//  - the take-on lists: their opening-balance print (openingBalancePrintHook(),
//    supplied by the ledger-report area for the three lists);
//  - any other Caption (the supplier units list included): nothing.
//
// The units report: an empty list says "There are no units defined yet for
// this customer" ("No Units Defined For Customer"); no unit marked says "No
// Units Selected"; otherwise the layout CustomerJobs prints the customer's
// marked units (selection: the customer's code, the company and the marked
// serial numbers, values bound), headed with the company's name, to a preview
// window titled "Customer Unit Service Schedule And History" (or a PDF file,
// for tests); a cancelled printer choice shows "Printer Selection Error". The
// print job is closed on every way out. Errors go to HandleError ("Print
// Customers Units").

#include "picklists/core/list_kinds.h"

#include <QString>
#include <QStringList>
#include <functional>

class SalesAgents;

// Prints a customer's marked units; true when the report ran.
bool PrintCustomerUnits(const QString &customerCode, const QStringList &markedSerials, bool listEmpty,
                        const QString &pdfPath = QString());
// The window's Print: the marked rows of its grid (SerialNo of each).
void PrintList(SalesAgents &list);

std::function<void(ListKind takeOnKind)> &openingBalancePrintHook();
