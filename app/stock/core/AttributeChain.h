#pragma once
// The attribute chain: for a stock item whose Summarise flag is set, the
// document line's stock code and description are built from attribute lists,
// one list after the other as the item's summary order says (letters C, S, O),
// each Enter in a list taking the chosen row. In clothing mode the two lists
// are the style's colours and the sizes, and the two Enters complete the ten
// character item code. The step logic here takes the chain state, the two
// lists' states and the line's description, and returns what changes: the
// line's fields, the lists to show, fill, re-caption or minimise, and a
// message; the attribute lists' Enter applies it. The chain's state is the
// pick lists' AttributePicking (the order and the step, 1 when the first list
// opens, raised by every Enter). The step that writes the completed code ends
// the picking and takes the list's caller key away, so a further Enter in a
// list writes nothing; a list opened for no document writes into none.

#include "picklists/core/AttributePicking.h"

#include "errors/message_sink.h"

#include <QString>
#include <QStringList>
#include <optional>

// What a list shows: its source query and the captions of its columns.
enum class AttributeListKind {
    None,
    Sphere,     // ColorTable by description
    Cyl,        // SizeTable by SizeACode
    Properties, // ColorSizeOther by description
    ColorList,  // clothing: ColorTable in code order
    SizeList,   // clothing: SizeTable
};
// The SQL of a list (empty for None).
QString attributeListSql(AttributeListKind kind);
// The list's caption (the set-up lists keep the window's).
QString attributeListCaption(AttributeListKind kind);

// The current row of a list: its column names and values in query order.
struct AttributeRow {
    QStringList names;
    QStringList values;
    // Column n (1-based), none when the list has fewer columns.
    std::optional<QString> column(int n) const;
    // The column of that name (ignoring case), none when absent.
    std::optional<QString> named(const QString &name) const;
};

// One of the two instances as the step sees it.
struct AttributeList {
    QString caption;
    QString tag;                         // the stock code built so far
    QString gridTag;                     // the caller key
    std::optional<AttributeRow> current; // none when the list holds no row
};

enum class AttributeListId { Color, Size }; // ColorPickList, SizePickList

// A change of one list.
struct AttributeListChange {
    std::optional<AttributeListKind> fill; // refill from this source (and take its caption)
    std::optional<QString> caption;        // caption after the fill
    std::optional<QString> secondColumnCaption;
    std::optional<QString> tag;
    std::optional<QString> gridTag;
    bool show = false;
    bool minimise = false;
};

struct AttributeStepResult {
    // Writes into the caller named by key ("Invoice", "CustCreditNote", "SalesOrder").
    QString key;
    std::optional<QString> stockCode;
    std::optional<QString> description;
    bool setSummariseMarker = false;
    AttributeListChange color, size;
    // "Incomplete Setup / Configuration": a step needed a column its list lacks;
    // the chain ends (the picking is reset, the list closed with its Tags
    // emptied) and the line keeps what earlier steps wrote.
    std::optional<MsgRequest> message;
};

// True for the three caller keys the chain writes into.
bool isAttributeCallerKey(const QString &key);

// One Enter in list `which`. description is the caller's current description.
AttributeStepResult attributeChainStep(AttributePicking &state, AttributeListId which, const AttributeList &color,
                                       const AttributeList &size, const QString &description);

// Clothing mode: Enter in the colour list (the colour step) or the size list
// (the size step, which completes the item code).
AttributeStepResult clothingStep(AttributeListId which, const AttributeList &color, const AttributeList &size);

// A Unique size code as a code part: trimmed, one character preceded by "0".
QString uniqueSizeCodePart(const QString &unique);
