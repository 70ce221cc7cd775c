#pragma once
// The attribute picking of stock lines: the clothing mode's colour list for a
// picked style, and the summary path that composes a summarised item's code and
// description attribute by attribute, in the order its SummaryOrder gives
// ("C" sphere, "S" cylinder or reading addition, "O" / "C" properties).
//
// Which path a line takes is the stock-selection mode rule (stockLineStep), by
// the caller key, the run's mode and the item's Summarise flag. The state of a
// picking is one AttributePicking value (attributePicking()), started afresh
// for every picking, the clothing path included, so an abandoned picking never
// leaks its order or step into the next. The attribute list's Enter steps
// (app/stock) advance it.

#include "value/variant.h"

#include <QString>
#include <QStringView>
#include <optional>

// The three line-entry callers of the attribute picking.
enum class PickLineKey { Invoice, CustCreditNote, SalesOrder };
std::optional<PickLineKey> pickLineKeyOf(QStringView callerKey);

enum class StockLineStep {
    NothingFurther,   // the line keeps the code, name and branch written
    PositionAndFocus, // the document's stock record is positioned and its code box focused
    ClothingPath,     // the style's colours are listed
    SummaryPath,      // the attributes are picked in the item's summary order
};
StockLineStep stockLineStep(PickLineKey key, bool clothingMode, bool semiColSizeMode, bool summarise);

// The first list of the summary path, by the first letter of the order (the
// order through NonBlankText, compared exactly: lower case is no letter).
enum class SummaryStart { Sphere, NoList, Properties, Incomplete };
SummaryStart summaryStart(const Variant &summaryOrder);

struct AttributePicking {
    QString order; // the item's summary order through NonBlankText; "" on the clothing path
    int step = 0;  // the position of the letter now served (1 for the first list)
    QString key;   // the caller key the picking writes into ("Invoice", "CustCreditNote", "SalesOrder")
    QString code;  // the code built so far (the picked item's or style's code at the start)

    // A new picking: the summary path passes the item's SummaryOrder, the
    // clothing path Null (no order, step 1).
    void start(const QString &callerKey, const QString &itemCode, const Variant &summaryOrder);
    // The letter at a position (1-based) of the order; none past its end.
    std::optional<QChar> letterAt(int position) const;
    void reset() { *this = AttributePicking{}; }
};
AttributePicking &attributePicking();

// The attribute lists' sources.
// The colours of a style (its code's first six characters) in the company:
// Expr1 (characters 1-8), ColorCode (7-8), Expr2 (1-6) and ColorDesc, the
// ColorTable description of the two colour characters, else of "0" and them.
QString colourListSql();
// Binds: company, style.
QString sphereListSql();     // ColorTable by description
QString propertiesListSql(); // ColorSizeOther by description
