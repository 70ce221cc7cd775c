// The value layer's hot paths: reading amounts from text and formatting them
// for display (money arithmetic is in bench_currency.cpp).

#include "value/conversions.h"
#include "value/currency.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/parse.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {
void useRegionalSettings()
{
    if (qEnvironmentVariableIsEmpty("TAV_LOCALE")) qputenv("TAV_LOCALE", "en_US");
    Locale::reset();
    Locale::setCurrencySymbol(QStringLiteral("R"));
}

const QStringList &amountTexts()
{
    static const QStringList texts = {
            QStringLiteral("12.50"),
            QStringLiteral("1,234.56"),
            QStringLiteral("R 100.00"),
            QStringLiteral("abc"),
            QStringLiteral(""),
            QStringLiteral("-0.25"),
            QStringLiteral("(R1,234,567.89)"),
            QStringLiteral("  42  "),
    };
    return texts;
}
} // namespace

static void BM_TextToNumber(benchmark::State &state)
{
    useRegionalSettings();
    std::vector<Variant> values;
    for (const QString &t : amountTexts()) values.emplace_back(t);
    values.emplace_back(Variant::null());
    values.emplace_back(12.5);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextToNumber(values[i]));
        if (++i == values.size()) i = 0;
    }
}
BENCHMARK(BM_TextToNumber);

static void BM_Val(benchmark::State &state)
{
    const QString text = QStringLiteral(" 1234.56 units");
    for (auto _ : state) benchmark::DoNotOptimize(vb::Val(text));
}
BENCHMARK(BM_Val);

static void BM_FormatNamed(benchmark::State &state)
{
    useRegionalSettings();
    const QString patterns[] = {QStringLiteral("Fixed"), QStringLiteral("Standard"), QStringLiteral("Currency")};
    const QString &pattern = patterns[state.range(0)];
    double x = 1234.567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vb::Format(x, pattern));
        x += 0.01;
    }
}
BENCHMARK(BM_FormatNamed)->Arg(0)->Arg(1)->Arg(2);

static void BM_FormatPicture(benchmark::State &state)
{
    useRegionalSettings();
    const QString pattern = QStringLiteral("#,###,##0.00");
    Currency c = Currency::fromDouble(1234567.891);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vb::Format(c, pattern));
        c += Currency::fromRaw(100);
    }
}
BENCHMARK(BM_FormatPicture);

static void BM_FormatShortDate(benchmark::State &state)
{
    useRegionalSettings();
    const QString pattern = QStringLiteral("Short Date");
    vb::Date d(2024, 3, 5);
    for (auto _ : state) benchmark::DoNotOptimize(vb::Format(d, pattern));
}
BENCHMARK(BM_FormatShortDate);
