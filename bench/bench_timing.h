#pragma once
// Timing shared by the benchmarks that compare a layer of the program with bare
// SQLite doing the same work: elapsed milliseconds and the counters every such
// benchmark reports (raw_ms, layer_ms and their ratio, layer / raw).

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

inline void finish(benchmark::State &state, double raw, double layer)
{
    state.counters["raw_ms"] = benchmark::Counter(raw, benchmark::Counter::kAvgIterations);
    state.counters["layer_ms"] = benchmark::Counter(layer, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = raw > 0 ? layer / raw : 0;
}

} // namespace bench
