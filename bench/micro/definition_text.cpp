// Taking definition files apart: words, and the numbers in them.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generator/objects.hpp"
#include "toolkit/screen.hpp"
#include "toolkit/text_reader.hpp"
#include "toolkit/text_writer.hpp"
#include "unshape/driver.hpp"

namespace {

// The flavor.def of a generated N1 object of about 1 MB.
const std::string& FlavorText() {
  static const std::string text = [] {
    bench::ObjectOptions options;
    options.size = 1 << 20;
    const auto object = bench::MakeN1Object(options);
    toolkit::Screen screen(toolkit::Screen::Mode::Log);
    toolkit::TextWriter flavor, vertex;
    unshape::Convert(screen, object, "bench.3do", flavor, vertex);
    return flavor.Text();
  }();
  return text;
}

void BM_ReadWord(benchmark::State& state) {
  const auto& text = FlavorText();
  for (auto _ : state) {
    toolkit::TextReader reader("flavor.def", "FLAVOR.TXT", text);
    std::size_t words = 0;
    while (!reader.ReadWord().empty())
      ++words;
    benchmark::DoNotOptimize(words);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadWord)->Unit(benchmark::kMillisecond);

// Every word after the keyword lines as a long, the way the writers read
// fields (the text copy is part of it: the reader owns its text).
void BM_ReadLong(benchmark::State& state) {
  const auto& text = FlavorText();
  // The record lines only: from the first flavor line on.
  const std::string records = text.substr(text.find("\nF0") + 1);
  for (auto _ : state) {
    toolkit::TextReader reader("flavor.def", "FLAVOR.TXT", records);
    std::int64_t sum = 0;
    while (!reader.End()) {
      const auto word = reader.ReadWord();
      if (word.empty()) break;
      if (word[0] == 'F') continue;  // the keyword
      sum += reader.ToLong(word);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
BENCHMARK(BM_ReadLong)->Unit(benchmark::kMillisecond);

void BM_ParseWholeNumber(benchmark::State& state) {
  const std::string_view words[] = {"0",        "17",         "-1",         "123456",
                                    "-9876543", "2147483000", "4294967295", "-2147483648"};
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const auto w : words) {
      std::int64_t v = 0;
      toolkit::ParseWholeNumber(w, -2147483648LL, 4294967295LL, v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_ParseWholeNumber);

}  // namespace
