#pragma once
// The work rows a document keeps while it is captured: the cost-ledger
// allocations of supplier lines (CostLedgerTransTmp) and the serial numbers
// captured for lines (SerialNumberCapture). Both carry the document's key and
// the line (see lineWorkReference), so two documents of one user never share
// rows and a deleted line takes only its own rows with it. Closing or reusing
// the document deletes all its rows; the postings delete the rows they apply.

#include <QString>
#include <cstdint>

class Database;

namespace DocumentWorkRows {
// Every work row of the document.
void deleteDocument(Database &db, const QString &companyCode, const QString &docKey);
// The work rows of one line of the document.
void deleteLine(Database &db, const QString &companyCode, const QString &docKey, std::int64_t lineId);
// The cost-ledger rows of one line only; its captured serial numbers stay (a
// line whose purchase account carries no cost-ledger code has no allocations,
// but its units are still received).
void deleteCostLedgerLine(Database &db, const QString &docKey, std::int64_t lineId);
// How many cost-ledger rows a line holds (for the window and the tests).
int costLedgerRows(Database &db, const QString &docKey, std::int64_t lineId);
} // namespace DocumentWorkRows
