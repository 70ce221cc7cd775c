#pragma once
// Bills of materials: the material rows of one finished good of the company
// (another company's bill of the same code is not shown), and their costing.
// Each row costs CostAddTotal = CostAddValue x QuantityRequired +
// QuantityRequired x CostValue x CostAddPerc / 100 and TotalCost = CostValue x
// QuantityRequired + CostAddTotal; every row takes the header's batch quantity
// as QuantityProduced. Looking at a bill only works the figures out; the Cost
// button writes them, every row in one write transaction.

#include "picklists/core/list_sources.h"

#include "base/tav_error.h"

#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The editor's grid fields, in column order (0 ID ... 14 TotalCost).
const QStringList &billOfMaterialsFields();

// The rows of a finished good of the company, in the order they were added.
ListSource billOfMaterialsRowsSource(const QString &company, const QString &finishedGood);

// The description a bill's rows carry (that of its first row); none for a
// finished good without rows.
std::optional<QString> billOfMaterialsDescription(Database &db, const QString &company, const QString &finishedGood);

// The header totals of a bill, formatted "Fixed".
struct BomTotals {
    QString localFob;          // materials at cost
    QString foreignFob;        // materials at foreign price
    QString totalCostOfIndent; // the batch's total cost
    std::optional<QString> dutyCosts; // the added costs; only for a batch quantity above 0
};

// The totals of the bill as the Cost button would leave it; nothing written.
// No totals for a blank code or a bill without rows.
std::optional<BomTotals> billOfMaterialsTotals(Database &db, const QString &company, const QString &finishedGood,
                                               const QString &batchQuantity);

struct BomCosting {
    std::optional<BomTotals> totals; // none: a blank code or no rows, nothing written
    std::optional<TavError> error;   // the write failed: nothing written
    int rowsWritten = 0;
};

// The Cost button: the batch quantity (the header's text, through TextToNumber)
// and each row's costs written in one transaction.
BomCosting UpdateBOMCosts(Database &db, const QString &company, const QString &finishedGood,
                          const QString &batchQuantity);
