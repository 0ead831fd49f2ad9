// unshape in memory: the whole conversion of generated objects into two
// in-memory writers, the N1 flavor scan, and the vertex reference list.
#include <benchmark/benchmark.h>

#include "bench/generator/random.hpp"
#include "bench/micro/objects.hpp"
#include "binary/binary_reader.hpp"
#include "console/screen.hpp"
#include "formats/n1_records.hpp"
#include "readers/vertex_list.hpp"
#include "text/text_writer.hpp"
#include "unshape/driver.hpp"

namespace {

const std::vector<std::uint8_t>& N1Object() {
  return bench::Object("n1");
}

void ConvertObject(benchmark::State& state, const std::vector<std::uint8_t>& object) {
  for (auto _ : state) {
    toolkit::Screen screen(toolkit::Screen::Mode::Log);
    toolkit::TextWriter flavor, vertex;
    // Room for the whole text, as a file writer has its block.
    flavor.Buffer().reserve(2 * object.size());
    vertex.Buffer().reserve(2 * object.size());
    readers::Convert(screen, object, "bench.3do", flavor, vertex);
    benchmark::DoNotOptimize(flavor.Text().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(object.size()));
}

void BM_ConvertN1(benchmark::State& state) {
  ConvertObject(state, N1Object());
}
BENCHMARK(BM_ConvertN1)->Unit(benchmark::kMillisecond);

void BM_ConvertN2(benchmark::State& state) {
  ConvertObject(state, bench::Object("n2"));
}
BENCHMARK(BM_ConvertN2)->Unit(benchmark::kMillisecond);

// The scan for flavor codes alone, over the whole object.
void BM_N1FlavorScan(benchmark::State& state) {
  const auto& object = N1Object();
  for (auto _ : state) {
    toolkit::BinaryReader in(object);
    in.Seek(20);
    std::int64_t codes = 0;
    while (!in.End()) {
      if (formats::n1::IsScanStop(in.ReadLong())) ++codes;
    }
    benchmark::DoNotOptimize(codes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(object.size()));
}
BENCHMARK(BM_N1FlavorScan)->Unit(benchmark::kMillisecond);

// Registration as the N1 reader does it: each vertex named about twice,
// mostly soon after its first mention. Second argument 1: the IDs lie in
// the object's record area, as in a sound object; 0: every ID is looked up
// in the table that serves damaged objects.
void BM_VertexListRegister(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::vector<std::int32_t> ids;
  bench::Rng rng(3);
  for (std::int32_t i = 0; i < n; ++i) {
    ids.push_back(4 + 20 * i);
    ids.push_back(4 + 20 * std::max<std::int32_t>(0, i - static_cast<std::int32_t>(rng.Below(64))));
  }
  const std::int64_t area = state.range(1) ? 4 + 20 * std::int64_t{n} : 0;
  for (auto _ : state) {
    readers::VertexList list(area);
    for (const auto id : ids)
      list.Register(id, readers::VertexKind::V01);
    benchmark::DoNotOptimize(list.entries().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ids.size()));
}
BENCHMARK(BM_VertexListRegister)
    ->Args({10000, 1})
    ->Args({1000000, 1})
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
