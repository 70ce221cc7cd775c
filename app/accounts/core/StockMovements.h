#pragma once
// The stock movements enquiry as values: the issues to a customer, the
// receipts from a supplier, and the issues or receipts of a stock item, for a
// range of periods, in date order (ties by the movement's ID).
//
// Every mode reads the subject's own company and branch: a customer's issues
// and a supplier's receipts (those its own ledger claims, see movementQuery),
// an item's movements of its branch. The name comes from the stock item of the
// row's company, branch and code in the account modes, and in the item modes
// from the customer or supplier the row belongs to (counterpartMasterOn), of
// whatever branch; with "Display all" a movement without such a master is
// listed with an empty name, otherwise it is left out.
//
// Cells as the grid shows them: columns 5 and 6 (unit cost; total sell or
// total cost) with "0.00", a Null counting as 0; the others NonBlankText.
// Without the right to view costs, the unit cost is 0.00 everywhere and the
// total cost 0.00 in the receipt modes; the issue modes always show the selling value.

#include "accounts/core/AccountKey.h"
#include "accounts/core/PagedQuery.h"

#include <QString>
#include <QStringList>

enum class MovementMode { CustomerIssues, SupplierReceipts, StockIssues, StockReceipts };

// The mode of a window Caption: "Receipts From Supplier", "Issues To
// Customers", "Receipts From Suppliers", anything else the customer's issues.
MovementMode movementModeOfCaption(const QString &caption);
bool isReceiptMode(MovementMode mode);
bool isStockMode(MovementMode mode);
int movementHelpContext(MovementMode mode);
// The first words of the "more than 1 screen" message of the mode.
QString movementCountText(MovementMode mode);
// The column headings of the mode, in grid order.
QStringList movementHeadings(MovementMode mode);

// The subject is the account (account modes) or the stock item (item modes):
// company, branch, code. Periods as numbers (the boxes through TextToNumber).
PagedQuery movementQuery(MovementMode mode, const AccountKey &subject, double fromPeriod, double toPeriod,
                         bool displayAll);

// The eight cells of the row the statement stands on.
QStringList movementCells(const Statement &row, MovementMode mode, bool showCosts);

// The branch of the document behind an item's issue to a customer: the branch
// whose ledger holds the issue's reference for that customer (the issue's own
// branch first), else the issue's branch. A document may take its stock from
// another branch than its own, so the issue's branch need not be the document's.
QString issueDocumentBranch(Database &db, const QString &company, const QString &issueBranch,
                            const QString &customerCode, const QString &reference);

// The serial numbers moved by a document: SerialNumberTransactions of the
// company, the stock code and the reference, in serial-number order.
PagedQuery serialNumbersOfMovement(const QString &company, const QString &stockCode, const QString &reference);
