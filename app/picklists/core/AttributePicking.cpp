#include "picklists/core/AttributePicking.h"

#include "picklists/keys.h"

#include "value/conversions.h"

std::optional<PickLineKey> pickLineKeyOf(QStringView callerKey)
{
    if (callerKey == keys::stock::Invoice) return PickLineKey::Invoice;
    if (callerKey == keys::stock::CustCreditNote) return PickLineKey::CustCreditNote;
    if (callerKey == keys::stock::SalesOrder) return PickLineKey::SalesOrder;
    return std::nullopt;
}

StockLineStep stockLineStep(PickLineKey key, bool clothingMode, bool semiColSizeMode, bool summarise)
{
    using S = StockLineStep;
    const bool semi = semiColSizeMode && !clothingMode;
    switch (key) {
    case PickLineKey::Invoice:
        if (clothingMode) return S::ClothingPath;
        if (semi) return summarise ? S::SummaryPath : S::NothingFurther;
        return S::PositionAndFocus;
    case PickLineKey::CustCreditNote:
        if (semi && !summarise) return S::PositionAndFocus;
        if (clothingMode) return S::ClothingPath;
        return summarise ? S::SummaryPath : S::NothingFurther;
    case PickLineKey::SalesOrder:
        if (clothingMode) return summarise ? S::SummaryPath : S::ClothingPath;
        if (semi) return summarise ? S::SummaryPath : S::NothingFurther;
        return S::PositionAndFocus;
    }
    return S::NothingFurther;
}

SummaryStart summaryStart(const Variant &summaryOrder)
{
    const QString order = NonBlankText(summaryOrder);
    const QChar first = order.isEmpty() ? QChar() : order.at(0);
    if (first == u'C') return SummaryStart::Sphere;
    if (first == u'S') return SummaryStart::NoList;
    if (first == u'O') return SummaryStart::Properties;
    return SummaryStart::Incomplete;
}

void AttributePicking::start(const QString &callerKey, const QString &itemCode, const Variant &summaryOrder)
{
    reset();
    key = callerKey;
    code = itemCode;
    if (!summaryOrder.isNull() && !summaryOrder.isEmpty()) order = NonBlankText(summaryOrder);
    step = 1;
}

std::optional<QChar> AttributePicking::letterAt(int position) const
{
    if (position < 1 || position > order.size()) return std::nullopt;
    return order.at(position - 1);
}

AttributePicking &attributePicking()
{
    static AttributePicking picking;
    return picking;
}

QString colourListSql()
{
    return QStringLiteral(
            "SELECT DISTINCT substr(s.Code, 1, 8) AS Expr1, substr(s.Code, 7, 2) AS ColorCode, "
            "substr(s.Code, 1, 6) AS Expr2, "
            "coalesce((SELECT c.ColorDesc FROM ColorTable AS c WHERE c.ColorCode = substr(s.Code, 7, 2)), "
            "(SELECT c.ColorDesc FROM ColorTable AS c WHERE c.ColorCode = '0' || substr(s.Code, 7, 2))) AS ColorDesc "
            "FROM StockMast AS s WHERE s.CompanyCode = ? AND substr(s.Code, 1, 6) = ? COLLATE NOCASE "
            "ORDER BY Expr1");
}

QString sphereListSql() { return QStringLiteral("SELECT * FROM ColorTable ORDER BY ColorDesc"); }

QString propertiesListSql() { return QStringLiteral("SELECT * FROM ColorSizeOther ORDER BY Description"); }
