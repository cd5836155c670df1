// The presenter translates every visible text every frame.
#include <benchmark/benchmark.h>

#include "model/core/translations.hpp"

namespace korvella {
namespace {

void BM_TranslateEnglish(benchmark::State& state) {
    for (auto _ : state) {
        // DoNotOptimize keeps the otherwise unused result alive, so the compiler can't drop the
        // work being timed.
        benchmark::DoNotOptimize(translate(3133711567406591202, "1 byte"));
    }
}
BENCHMARK(BM_TranslateEnglish);

void BM_TranslateWithPlaceholders(benchmark::State& state) {
    TranslationEntries entries;
    for (int64_t i = 0; i < 5000; ++i) entries[i] = "text number " + std::to_string(i) + " of {count}, {name}";
    // Filled before the loop, so building and installing the 5,000 strings stays out of the
    // measured time.
    replace_translation_entries(std::move(entries));
    for (auto _ : state) {
        benchmark::DoNotOptimize(translate(TEXT_ID_BASE + 1234, "english", {{"count", "5000"}, {"name", "Korvella"}}));
    }
    // The installed entries outlive this function; emptying them keeps later benchmarks in the
    // same process from running with this table.
    replace_translation_entries({});
}
BENCHMARK(BM_TranslateWithPlaceholders);

}  // namespace
}  // namespace korvella
