#pragma once
// A typed find/selection criterion. Built in code from column names and Variant
// values, never parsed from text:
//
//     auto c = eq("CompanyCode", "00") && eq("BranchCode", "001") && ge("Code", typed);
//
// It compiles two ways that agree row for row:
//  - to a SQL WHERE fragment with `?` placeholders and the list of values to
//    bind (column names quoted as [name]; values are never pasted into the text);
//  - to a C++ predicate over a row, given as a function that returns the Variant
//    of a named column.
// Both follow the engine's rules: text compares without regard to ASCII case
// (the schema declares text columns COLLATE NOCASE), any comparison with Null
// is not true (three-valued logic, so Not of an unknown is still unknown),
// numbers compare numerically, dates as dates, and a Boolean value tests the
// column's truth (non-zero) rather than a number.

#include "value/variant.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// A column operand: a column name, or CAST(column AS INTEGER).
struct CriteriaColumn {
    CriteriaColumn(const char *name) : name(QString::fromUtf8(name)) {}
    CriteriaColumn(const QString &name) : name(name) {}
    QString name;
    bool castInt = false;
};

// CAST(col AS INTEGER): the leading whole number of a text ("105A" -> 105, "" -> 0),
// a number truncated toward zero.
CriteriaColumn castInt(const QString &column);

class Criteria {
public:
    // The result of a comparison under Null semantics.
    enum class Truth { False, True, Unknown };

    // A criterion that every row meets (compiles to "1").
    Criteria();

    // SQL form: a parenthesised WHERE fragment and its values, in placeholder order.
    struct Sql {
        QString where;
        std::vector<Variant> values;
    };
    Sql toSql() const;
    // Appends the fragment and its values to a statement being built.
    void appendSql(QString &sql, std::vector<Variant> &values) const;

    // Predicate form. The row function returns the value of a column by name.
    using RowFunction = std::function<Variant(const QString &column)>;
    // True only when the criterion is true (false and unknown both fail).
    bool matches(const RowFunction &row) const;
    Truth evaluate(const RowFunction &row) const;

    // The criterion bound to column positions, for evaluating many rows fast:
    // indexOf maps a column name to a position (or -1: the name is unknown, which
    // raises 3265 here); the evaluator then reads values by position.
    class Bound {
    public:
        using RowByIndex = std::function<Variant(int index)>;
        bool matches(const RowByIndex &row) const;

    private:
        friend class Criteria;
        std::shared_ptr<const struct CriteriaNode> m_node;
        std::vector<int> m_slots; // per column slot of the tree: the row position
    };
    Bound bind(const std::function<int(const QString &)> &indexOf) const;

    // The column names the criterion reads, each once, in first-use order.
    std::vector<QString> columns() const;

    bool isTrue() const; // the empty criterion

    // Internal: the shared, immutable expression tree.
    explicit Criteria(std::shared_ptr<const CriteriaNode> node) : m_node(std::move(node)) {}
    const std::shared_ptr<const CriteriaNode> &node() const { return m_node; }

private:
    std::shared_ptr<const CriteriaNode> m_node;
};

// Comparisons of a column with a value.
Criteria eq(const CriteriaColumn &column, const Variant &value);
Criteria ne(const CriteriaColumn &column, const Variant &value);
Criteria lt(const CriteriaColumn &column, const Variant &value);
Criteria le(const CriteriaColumn &column, const Variant &value);
Criteria gt(const CriteriaColumn &column, const Variant &value);
Criteria ge(const CriteriaColumn &column, const Variant &value);
// low <= column <= high.
Criteria between(const CriteriaColumn &column, const Variant &low, const Variant &high);
// The column holds Null.
Criteria isNull(const CriteriaColumn &column);
// The column holds Null, "" or only blanks.
Criteria isBlank(const CriteriaColumn &column);
// (c1, c2, ...) >= (v1, v2, ...) compared column by column, left to right: the
// typed form of a find on joined codes such as company & branch & code >= key.
Criteria tupleGe(std::vector<CriteriaColumn> columns, std::vector<Variant> values);

Criteria And(const Criteria &a, const Criteria &b);
Criteria Or(const Criteria &a, const Criteria &b);
Criteria Not(const Criteria &a);
Criteria operator&&(const Criteria &a, const Criteria &b);
Criteria operator||(const Criteria &a, const Criteria &b);
Criteria operator!(const Criteria &a);

// Null-aware comparison used by the predicate and by the recordset's seek:
// Unknown when either side is Null or Empty, else the sign of a - b under the
// rules above (text NOCASE, numbers numerically, dates as dates).
struct CriteriaCompare {
    bool unknown = false;
    int sign = 0;
};
CriteriaCompare compareValues(const Variant &rowValue, const Variant &value);

// A text as the schema's NOCASE collation sees it: ASCII letters in upper case,
// every other character as it stands ("é" and "É" stay two texts, as the engine
// keeps them). A map keyed by it holds one entry per row a NOCASE look-up finds.
QString noCaseKey(const QString &text);
