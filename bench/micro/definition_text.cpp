// Taking definition files apart: words, and the numbers in them.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/micro/objects.hpp"
#include "text/text_reader.hpp"

namespace {

// The flavor lines of the N1 object with their keywords blanked out: the
// ID and field numbers, as the writers read them.
const std::string& Numbers() {
  static const std::string numbers = [] {
    const std::string& text = bench::Text("n1").flavor;
    std::string out;
    std::size_t line = text.find("\nF0") + 1;
    while (line < text.size()) {
      std::size_t end = text.find('\n', line);
      end = end == std::string::npos ? text.size() : end + 1;
      out += "   ";  // the keyword
      out.append(text, line + 3, end - line - 3);
      line = end;
    }
    return out;
  }();
  return numbers;
}

void BM_ReadWord(benchmark::State& state) {
  const auto& text = bench::Text("n1").flavor;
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

// Every number with ReadLong, the way the writers read fields (the text
// copy into the reader is part of it: the reader owns its text); with
// words_ahead, the words were found beforehand (not timed).
void ReadLongs(benchmark::State& state, bool words_ahead) {
  const auto& text = Numbers();
  std::size_t count = 0;
  for (toolkit::TextReader words("flavor.def", "FLAVOR.TXT", text); !words.ReadWord().empty();)
    ++count;
  for (auto _ : state) {
    if (words_ahead) state.PauseTiming();
    toolkit::TextReader reader("flavor.def", "FLAVOR.TXT", text);
    if (words_ahead) {
      reader.IndexWords();
      state.ResumeTiming();
    }
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
      sum += reader.ReadLong();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_ReadLong(benchmark::State& state) {
  ReadLongs(state, false);
}
BENCHMARK(BM_ReadLong)->Unit(benchmark::kMillisecond);

void BM_ReadLongFoundAhead(benchmark::State& state) {
  ReadLongs(state, true);
}
BENCHMARK(BM_ReadLongFoundAhead)->Unit(benchmark::kMillisecond);

// Finding the words ahead, as reshape does while slotfill runs: where each
// ends and the value of each number.
void BM_IndexWords(benchmark::State& state) {
  const auto& text = bench::Text("n1").flavor;
  for (auto _ : state) {
    toolkit::TextReader reader("flavor.def", "FLAVOR.TXT", text);
    reader.IndexWords();
    benchmark::DoNotOptimize(reader.Offset());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_IndexWords)->Unit(benchmark::kMillisecond);

// The word-by-word path: a word, then its value.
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
