#include "value/currency.h"

#include <benchmark/benchmark.h>

static void BM_CurrencySum(benchmark::State &state)
{
    const Currency cent = Currency::fromRaw(100);
    for (auto _ : state) {
        Currency total;
        for (int i = 0; i < 1000; ++i) total += cent;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CurrencySum);

static void BM_CurrencyFromDouble(benchmark::State &state)
{
    double x = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Currency::fromDouble(x));
        x += 0.01;
    }
}
BENCHMARK(BM_CurrencyFromDouble);

static void BM_CurrencyLineTotal(benchmark::State &state)
{
    // price x quantity x (1 - discount), converted once, as a document line.
    const Currency price = Currency::fromDouble(19.99);
    double qty = 1.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(price * (qty * 0.9));
        qty += 1.0;
    }
}
BENCHMARK(BM_CurrencyLineTotal);

static void BM_CurrencyDivide(benchmark::State &state)
{
    const Currency amount(100);
    std::int64_t n = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount / n);
        n = n == 97 ? 3 : n + 1;
    }
}
BENCHMARK(BM_CurrencyDivide);
