#include "db/sql_functions.h"

#include "base/tav_error.h"
#include "errors/error_texts.h"
#include "value/currency.h"
#include "value/vbdate.h"

#include <sqlite3.h>

#include <QDate>
#include <QString>

#include <cmath>
#include <limits>

namespace {

bool valueToDate(sqlite3_value *v, QDate &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        out = vb::Date::fromSerial(sqlite3_value_double(v)).toQDate();
        return out.isValid();
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        vb::Date d;
        if (!text || !vb::Date::fromIso(QString::fromUtf8(text), d)) return false;
        out = d.toQDate();
        return out.isValid();
    }
    }
}

// DatePart("ww", d): weeks start on Sunday and week 1 is the week of 1 January.
void vbWeek(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QDate d;
    if (!valueToDate(argv[0], d)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDate jan1(d.year(), 1, 1);
    const int jan1Weekday = jan1.dayOfWeek() % 7; // Sunday 0 .. Saturday 6
    sqlite3_result_int(ctx, (d.dayOfYear() - 1 + jan1Weekday) / 7 + 1);
}

// Int(x): the largest whole number not above x.
void vbInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    default: {
        const double f = std::floor(sqlite3_value_double(argv[0]));
        if (f >= -9.2e18 && f <= 9.2e18)
            sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(f));
        else
            sqlite3_result_double(ctx, f);
    }
    }
}

// ---- money

// The largest whole amount a Currency holds.
constexpr std::int64_t kMaxWholeUnits = std::numeric_limits<std::int64_t>::max() / Currency::Scale;

void resultError(sqlite3_context *ctx, long number)
{
    const QByteArray message = sqlFunctionErrorMessage(number);
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

// An argument as a Currency; false for Null. Raises 6 (out of range) or 13 (no number).
bool toCurrency(sqlite3_value *v, Currency &out)
{
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER: {
        const std::int64_t units = sqlite3_value_int64(v);
        if (units > kMaxWholeUnits || units < -kMaxWholeUnits) throw TavError(6, errorDescription(6), "money_add");
        out = Currency(units);
        return true;
    }
    case SQLITE_FLOAT:
        out = Currency::fromDouble(sqlite3_value_double(v));
        return true;
    default:
        throw TavError(13, errorDescription(13), "money_add");
    }
}

void resultCurrency(sqlite3_context *ctx, Currency c)
{
    // The double nearest the four-decimal amount (exact division of an exact integer).
    sqlite3_result_double(ctx, double(c.raw()) / double(Currency::Scale));
}

void moneyAdd(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        Currency total;
        for (int i = 0; i < argc; ++i) {
            Currency c;
            if (!toCurrency(argv[i], c)) {
                sqlite3_result_null(ctx);
                return;
            }
            total += c;
        }
        resultCurrency(ctx, total);
    } catch (const TavError &e) {
        resultError(ctx, e.number());
    }
}

struct MoneySum {
    std::int64_t raw;
    long error; // the first error met (0: none)
    bool any;   // a non-Null value was added
};

void moneySumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<MoneySum *>(sqlite3_aggregate_context(ctx, sizeof(MoneySum)));
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (s->error) return;
    try {
        Currency c;
        if (!toCurrency(argv[0], c)) return;
        s->raw = (Currency::fromRaw(s->raw) + c).raw();
        s->any = true;
    } catch (const TavError &e) {
        s->error = e.number();
    }
}

void moneySumFinal(sqlite3_context *ctx)
{
    auto *s = static_cast<MoneySum *>(sqlite3_aggregate_context(ctx, 0));
    if (s && s->error) {
        resultError(ctx, s->error);
        return;
    }
    if (!s || !s->any) {
        sqlite3_result_null(ctx);
        return;
    }
    resultCurrency(ctx, Currency::fromRaw(s->raw));
}

} // namespace

QByteArray sqlFunctionErrorMessage(long number)
{
    return QByteArrayLiteral("error ") + QByteArray::number(qlonglong(number)) + QByteArrayLiteral(": ") +
           errorDescription(number).toUtf8();
}

void registerSqlFunctions(sqlite3 *h)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "vb_week", 1, flags, nullptr, vbWeek, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "vb_int", 1, flags, nullptr, vbInt, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "money_add", -1, flags, nullptr, moneyAdd, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "money_sum", 1, flags, nullptr, nullptr, moneySumStep, moneySumFinal, nullptr);
}
