#pragma once
// The row a list window hands to the form that asked for it: the window's
// Caption and kind, and the picked row's columns as the grid shows them (text)
// and as stored (values), counted from 0 in the grid's order, hidden columns
// included; the row's fields by name; and the row's bookmark (valid in the
// recordsets that share the list's keyset, a clone the caller gave it).
// The rows of the list dispatch work from this value alone.

#include "picklists/core/list_kinds.h"

#include "db/recordset.h"
#include "value/variant.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

struct ListSelection {
    QString caption;
    std::optional<ListKind> kind;
    QStringList columnTexts;           // column n as the grid shows it
    std::vector<Variant> values;       // the value of column n
    std::map<QString, Variant> fields; // every field of the row, by lower-case name
    Bookmark bookmark = 0;

    QString column(int n) const { return n >= 0 && n < columnTexts.size() ? columnTexts[n] : QString(); }
    Variant value(int n) const { return n >= 0 && size_t(n) < values.size() ? values[size_t(n)] : Variant::null(); }
    Variant field(const QString &name) const;
};
