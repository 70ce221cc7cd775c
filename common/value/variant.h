#pragma once
// A Variant: Empty (never assigned), Null (no value in a
// field), a Boolean (True reads as -1 when taken as a number), a whole number,
// a double, Currency, a date or text. Record fields and control values travel as
// Variants; conversions raise error 13 (type mismatch) on a text that is no
// number or date, and 94 (invalid use of Null) on a Null.

#include "currency.h"
#include "vbdate.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Long, Double, Currency, Date, String };

    struct NullTag {};
    static constexpr NullTag Null{};

    Variant() = default;
    Variant(NullTag) : m_v(NullValue{}) {}
    Variant(bool b) : m_v(b) {}
    Variant(int i) : m_v(std::int64_t(i)) {}
    Variant(long i) : m_v(std::int64_t(i)) {}
    Variant(long long i) : m_v(std::int64_t(i)) {}
    Variant(double d) : m_v(d) {}
    Variant(::Currency c) : m_v(c) {}
    Variant(vb::Date d) : m_v(d) {}
    Variant(const QString &s) : m_v(s) {}
    Variant(QString &&s) : m_v(std::move(s)) {}
    Variant(const char *s) : m_v(QString::fromUtf8(s)) {}

    static Variant null() { return Variant(Null); }

    Type type() const { return Type(m_v.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const; // Boolean, Long, Double, Currency, Empty; text only if it reads as a number
    bool isText() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }

    // Conversions. Null raises 94; text is read by the regional number rules
    // (vb::TryParseNumber) and raises 13 when it is no number.
    double toDouble() const;
    std::int64_t toLongLong() const; // CLng: rounds half to even
    ::Currency toCurrency() const;   // CCur
    bool toBool() const;             // CBool: any non-zero number is True
    vb::Date toDate() const;         // CDate: ISO or regional short-date text, or a serial
    // Invariant text: Empty gives "", Null raises 94, True "True", numbers with a
    // period decimal and no leading blank, dates ISO. For keys, logs and storage;
    // regional display text is vb::CStr / vb::Format (value/format.h).
    QString toString() const;
    // As toString() with Null giving "" (a Null joined to text), invariant as above.
    QString toText() const;

    // The value as a QVariant for binding; Null/Empty give a null QVariant,
    // Booleans 0/1, dates their ISO text, Currency its double.
    QVariant toQVariant() const;

    bool operator==(const Variant &o) const { return m_v == o.m_v; }

    template <class T> const T *get() const { return std::get_if<T>(&m_v); }

private:
    struct EmptyValue {
        bool operator==(const EmptyValue &) const { return true; }
    };
    struct NullValue {
        bool operator==(const NullValue &) const { return true; }
    };
    std::variant<EmptyValue, NullValue, bool, std::int64_t, double, ::Currency, vb::Date, QString> m_v;
};
