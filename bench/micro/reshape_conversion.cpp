// reshape in memory: the whole build of the generated objects from their
// definition texts (with the ID table in memory), and the table alone.
#include <benchmark/benchmark.h>

#include "bench/generator/random.hpp"
#include "bench/micro/objects.hpp"
#include "binary/binary_writer.hpp"
#include "console/screen.hpp"
#include "ids/id_table.hpp"
#include "reshape/driver.hpp"
#include "text/text_reader.hpp"
#include "writers/id_fields.hpp"

namespace {

// words_ahead: the readers found their words before the build (not
// timed), as in the program, where that is done while slotfill runs.
void Build(benchmark::State& state, const std::string& variant, bool words_ahead = false) {
  const auto& text = bench::Text(variant);
  auto table = ids::IdTable::InMemory();
  for (auto _ : state) {
    if (words_ahead) state.PauseTiming();
    toolkit::Screen screen(toolkit::Screen::Mode::Log);
    toolkit::TextReader flavor("flavor.def", "FLAVOR.TXT", text.flavor);
    toolkit::TextReader vertex("vertex.def", "VERTEX.TXT", text.vertex);
    if (words_ahead) {
      flavor.IndexWords();
      vertex.IndexWords();
      state.ResumeTiming();
    }
    toolkit::BinaryWriter out;
    out.Reserve((text.flavor.size() + text.vertex.size()) / 2);
    reshape::Build(screen, flavor, vertex, table, out);
    benchmark::DoNotOptimize(out.Bytes().data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(text.flavor.size() + text.vertex.size()));
}

void BM_ReshapeN1(benchmark::State& state) {
  Build(state, "n1");
}
BENCHMARK(BM_ReshapeN1)->Unit(benchmark::kMillisecond);

void BM_ReshapeN2(benchmark::State& state) {
  Build(state, "n2");
}
BENCHMARK(BM_ReshapeN2)->Unit(benchmark::kMillisecond);

void BM_ReshapeN1WordsFoundAhead(benchmark::State& state) {
  Build(state, "n1", true);
}
BENCHMARK(BM_ReshapeN1WordsFoundAhead)->Unit(benchmark::kMillisecond);

void BM_ReshapeN2WordsFoundAhead(benchmark::State& state) {
  Build(state, "n2", true);
}
BENCHMARK(BM_ReshapeN2WordsFoundAhead)->Unit(benchmark::kMillisecond);

// Registration of increasing IDs and lookups of recent ones, as the writers
// do them, through the text ("ID ref ref ...").
void BM_IdTableRegisterAndTranslate(benchmark::State& state) {
  std::string text;
  bench::Rng rng(5);
  std::int64_t records = 0;
  for (std::int32_t id = 4; id < 3000000; id += 20, ++records) {
    text += std::to_string(id);
    for (int r = 0; r < 3; ++r) {
      text += ' ';
      text += std::to_string(std::max(4, id - 20 * static_cast<std::int32_t>(rng.Below(50))));
    }
    text += "\r\n";
  }
  auto table = ids::IdTable::InMemory();
  toolkit::BinaryWriter out;
  for (auto _ : state) {
    toolkit::TextReader def("flavor.def", "FLAVOR.TXT", text);
    out.Seek(0);
    for (std::int64_t i = 0; i < records; ++i) {
      writers::RegisterId(table, def, out.Offset());
      for (int r = 0; r < 3; ++r)
        out.WriteLong(writers::ReadReference(table, def));
      out.WriteLong(0);
    }
  }
  state.SetItemsProcessed(state.iterations() * 4 * records);
}
BENCHMARK(BM_IdTableRegisterAndTranslate)->Unit(benchmark::kMillisecond);

}  // namespace
