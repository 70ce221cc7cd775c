#pragma once
// The template databases' tables as the catalog tests expect them, written
// compactly, and the two checks every table goes through: the declared columns
// (PRAGMA table_info) and the layer's field metadata.
//
// A table is written "Field Type; ..." in column order. Types: BOOL, INT
// (SMALLINT), LONG, CNT (COUNTER), CUR (CURRENCY), DBL (DOUBLE), DATE (DATETIME),
// MEMO (LONGTEXT) and Tn (TEXT(n)); a trailing "!" marks a text field that refuses
// a zero-length text, a trailing "?" a number that is Null until set (no default).

#include "db/database.h"
#include "db/field_info.h"
#include "db/statement.h"

#include <gtest/gtest.h>

#include <QString>
#include <vector>

struct ExpectedTable {
    const char *table;
    const char *fields;
};

struct ExpectedField {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
    bool counter = false;
    bool refusesEmpty = false;
    bool nullable = false; // a number that may be Null
    QString declared;      // the declared type as PRAGMA table_info gives it
};

inline ExpectedField parseExpectedField(const QString &item)
{
    const int cut = item.lastIndexOf(QLatin1Char(' '));
    ExpectedField f;
    f.name = item.left(cut).trimmed();
    QString t = item.mid(cut + 1).trimmed();
    if (t.endsWith(QLatin1Char('!'))) {
        f.refusesEmpty = true;
        t.chop(1);
    }
    if (t.endsWith(QLatin1Char('?'))) {
        f.nullable = true;
        t.chop(1);
    }
    struct Code {
        const char *code;
        FieldType type;
        const char *declared;
    };
    static const Code codes[] = {
            {"BOOL", FieldType::Boolean, "BOOLEAN"},  {"INT", FieldType::Integer, "SMALLINT"},
            {"LONG", FieldType::Long, "LONG"},        {"CNT", FieldType::Long, "INTEGER"},
            {"CUR", FieldType::Currency, "CURRENCY"}, {"DBL", FieldType::Double, "DOUBLE"},
            {"DATE", FieldType::Date, "DATETIME"},    {"MEMO", FieldType::Memo, "LONGTEXT"},
    };
    for (const Code &c : codes)
        if (t == QLatin1String(c.code)) {
            f.type = c.type;
            f.declared = QLatin1String(c.declared);
            f.counter = t == QLatin1String("CNT");
        }
    if (f.type == FieldType::Unknown && t.startsWith(QLatin1Char('T'))) {
        f.type = FieldType::Text;
        f.size = t.mid(1).toInt();
        f.declared = QStringLiteral("TEXT(%1)").arg(f.size);
    }
    return f;
}

inline std::vector<ExpectedField> expectedFields(const ExpectedTable &entry)
{
    std::vector<ExpectedField> out;
    for (const QString &item : QString::fromLatin1(entry.fields).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back(parseExpectedField(item.trimmed()));
    return out;
}

// PRAGMA table_info: every field in order, spelt exactly (grids look names up by
// it), with its declared type; a counter is the table's rowid key (declared
// INTEGER PRIMARY KEY).
inline void checkDeclaredColumns(Database &db, const ExpectedTable &entry)
{
    SCOPED_TRACE(entry.table);
    const auto expected = expectedFields(entry);
    Statement st(db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
    st.bind(1, Variant(QString::fromLatin1(entry.table)));
    size_t i = 0;
    while (st.step()) {
        ASSERT_LT(i, expected.size()) << "extra field " << st.readText(0).toStdString();
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(st.readText(0).toStdString(), expected[i].name.toStdString());
        EXPECT_EQ(st.readText(1).remove(QLatin1Char(' ')).toUpper().toStdString(), expected[i].declared.toStdString());
        EXPECT_EQ(st.readInt64(2), expected[i].counter ? 1 : 0);
        ++i;
    }
    EXPECT_EQ(i, expected.size()) << "the table is missing or lacks fields";
}

// The layer's field metadata (what forms read to limit their boxes, and what the
// database utility shows) reports the same types, sizes and zero-length rules;
// numbers and flags are required with a default, so Null arithmetic cannot
// swallow an amount.
inline void checkLayerFields(Database &db, const ExpectedTable &entry)
{
    SCOPED_TRACE(entry.table);
    const auto expected = expectedFields(entry);
    const auto fields = tableFields(db, QStringLiteral("[%1]").arg(QString::fromLatin1(entry.table)));
    ASSERT_EQ(fields.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(fields[i].name.toStdString(), expected[i].name.toStdString());
        EXPECT_EQ(fields[i].type, expected[i].type);
        if (expected[i].type == FieldType::Text) { EXPECT_EQ(fields[i].size, expected[i].size); }
        if (expected[i].counter) { EXPECT_EQ(fields[i].primaryKeyPosition, 1) << "a counter is the table's key"; }
        EXPECT_EQ(fields[i].allowZeroLength, !expected[i].refusesEmpty);
        const bool numeric = expected[i].type != FieldType::Text && expected[i].type != FieldType::Memo &&
                             expected[i].type != FieldType::Date && !expected[i].counter && !expected[i].nullable;
        if (numeric) {
            EXPECT_TRUE(fields[i].required);
            EXPECT_FALSE(fields[i].defaultValue.isEmpty());
        }
    }
}
