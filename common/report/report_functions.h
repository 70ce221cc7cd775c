#pragma once
// Computed fields of layouts: named C++ functions over the current row and the
// job's parameters, registered for the layout that prints them ("calc Name" in
// the layout; "@Name" where a total or a field names it). A layout family (its
// aliases) shares the functions of its file.
//
//   registerReportFunction("StMaBCRO", "QuantityToReOrder", [](const ReportRow &r) {
//       return Variant(r.value("ReorderLevel").toDouble() - r.value("QtyInStock").toDouble());
//   });

#include "value/variant.h"

#include <QString>
#include <functional>

class ReportRow {
public:
    virtual ~ReportRow() = default;
    // A column of the current row (Null when the report has no rows); an unknown column raises 3265.
    virtual Variant value(const QString &column) const = 0;
    // A job parameter (Empty when it was not set).
    virtual Variant param(const QString &name) const = 0;
};

using ReportFunction = std::function<Variant(const ReportRow &row)>;

// Registers (or replaces) a computed field of a layout (the layout's file name without extension).
void registerReportFunction(const QString &layout, const QString &name, ReportFunction function);
// The function, or nullptr when none is registered.
const ReportFunction *findReportFunction(const QString &layout, const QString &name);
