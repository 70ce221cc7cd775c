#pragma once
// The clothing mode's quantity matrix of a style, and the path splitters.
//
// Stock codes in the clothing mode: characters 1-6 the style, 7-8 the colour,
// 9-10 the size. The matrix crosses colour with size for the style's items of
// one company and branch: one row per colour (ascending), the columns "Style"
// (the colour), "Row Summary" (the colour's total quantity in stock) and one
// column per size, ascending; a cell is the quantity of that colour and size
// (Null when there is no such item). The pivot is made here, not by the engine.

#include "value/variant.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;

struct StockQtyMatrix {
    QStringList columns; // "Style", "Row Summary", then the sizes
    std::vector<std::vector<Variant>> rows;
};
StockQtyMatrix stockQtyMatrix(Database &db, const QString &companyCode, const QString &branchCode,
                              const QString &style);

// The part of a path after its last separator ("/" or "\"), trailing blanks
// removed first; the whole path when it has none; "" when it ends with one.
QString GetPathFileName(const QString &path);
// The part of a path before its last separator, without it; "" when it has none.
QString GetPathFolder(const QString &path);
