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
