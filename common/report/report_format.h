#pragma once
// Text of a value printed on a report: the value layer's named formats
// ("Currency", "Fixed", "Standard", "Short Date", ...) or a pattern
// ("#,##0.00", "dd/mm/yyyy"). Without a format, amounts print as "Standard"
// (grouped, two decimals), dates as "Short Date", other values as text.

#include "value/variant.h"

#include <QString>

QString reportValueText(const Variant &value, const QString &format);
