// Number fields of the definition files: "%12ld" and the ID fields.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/generator/random.hpp"
#include "fields/number_format.hpp"

namespace {

// The fixed seed gives BM_AppendField and BM_AppendNumber, which pass the same limit, the same
// 4096 numbers, so their times can be compared.
std::vector<std::int32_t> Values(std::int32_t limit) {
  bench::Rng rng(7);
  std::vector<std::int32_t> values(4096);
  for (auto& v : values)
    v = rng.Value(limit);
  return values;
}

// A mix of widths as objects hold them.
void BM_AppendField(benchmark::State& state) {
  const auto values = Values(2147483000);
  std::string line;
  for (auto _ : state) {
    // Clearing keeps the string's capacity, so passes after the first measure formatting rather
    // than allocation.
    line.clear();
    for (const auto v : values)
      toolkit::AppendField(line, v, 12);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
  // The line still holds the last pass's text, and each pass writes the same values, so its size
  // is the bytes of one pass.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_AppendField);

// IDs: "%6ld", growing offsets.
void BM_AppendFieldId(benchmark::State& state) {
  std::string line;
  for (auto _ : state) {
    line.clear();
    // The IDs run 4, 28, 52 and so on to 4 + 4095 * 24 = 98284: 4096 of them, which the item count
    // below repeats by hand.
    for (std::int32_t id = 4; id < 4 + 4096 * 24; id += 24)
      toolkit::AppendField(line, id, 6);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_AppendFieldId);

void BM_AppendNumber(benchmark::State& state) {
  const auto values = Values(2147483000);
  std::string line;
  for (auto _ : state) {
    line.clear();
    for (const auto v : values)
      toolkit::AppendNumber(line, v, 12);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_AppendNumber);

}  // namespace
