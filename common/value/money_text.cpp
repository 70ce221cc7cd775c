#include "value/money_text.h"

#include "value/format.h"
#include "value/variant.h"

QString formatMoney(const Currency &amount) { return vb::Format(Variant(amount), QStringLiteral("0.00")); }

QString formatAmount(double amount) { return vb::Format(Variant(amount), QStringLiteral("0.00#############")); }
