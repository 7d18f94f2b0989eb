// One main for every benchmark file of core_bench.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
