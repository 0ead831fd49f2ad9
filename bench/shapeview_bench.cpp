// The picture of a large object: a grid of quads (F01 polygons of four V01
// corners, neighbours sharing their edges) with a gentle slope in z, read,
// measured and written as SVG. Prints the time of each step (best of five
// runs) and the size of the picture.
//
//   shapeview_bench [quads per side [file.3do]]
// With a file name the object is also written there, so that the program
// itself can be timed on it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "model/object_loader.hpp"
#include "shapeview/object_geometry.hpp"
#include "shapeview/svg_writer.hpp"

namespace {

void Long(std::vector<std::uint8_t>& out, std::int64_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// An N1 object with no needed files: the record area holds the leading zero
// long, the (n + 1)^2 vertices, then the n^2 quads.
std::vector<std::uint8_t> GridObject(int n) {
  std::vector<std::uint8_t> area;
  Long(area, 0);
  const auto vertex_id = [&](int i, int j) { return 4 + 20 * ((n + 1) * j + i); };
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      for (const std::int64_t v : {0, i * 1000, j * 1000, (i + j) * 37, 0})
        Long(area, v);
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      for (const std::int64_t v : {0x80000001LL, 0LL, 3LL})
        Long(area, v);
      for (const int id :
           {vertex_id(i, j), vertex_id(i + 1, j), vertex_id(i + 1, j + 1), vertex_id(i, j + 1)}) {
        Long(area, id);
      }
    }
  }
  std::vector<std::uint8_t> file;
  Long(file, static_cast<std::int64_t>(area.size()));
  for (int i = 0; i < 4; ++i)
    Long(file, 0);
  file.insert(file.end(), area.begin(), area.end());
  return file;
}

template <typename F>
double BestMilliseconds(F&& f) {
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 317;  // 317^2 = 100,489 quads
  const auto bytes = GridObject(n);
  if (argc > 2) {
    std::ofstream(argv[2], std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::deque<model::ObjectModel> model;
  std::deque<shapeview::ObjectGeometry> geometry;
  std::string svg;
  const double load = BestMilliseconds([&] {
    model.clear();
    model.push_back(model::LoadObject(bytes, "grid.3do"));
  });
  const double measure = BestMilliseconds([&] {
    geometry.clear();
    geometry.push_back(shapeview::MeasureObject(model.back()));
  });
  const shapeview::DrawnObject drawn[] = {{"grid.3do", model.back(), geometry.back()}};
  const double write = BestMilliseconds([&] { svg = shapeview::WriteSvg(drawn); });
  std::printf("object: %zu bytes, %zu polygons, %zu vertices, %zu edges\n", bytes.size(),
              model.back().PolygonCount(), model.back().vertices.size(),
              geometry.back().edges.size());
  std::printf("read %.1f ms, edges %.1f ms, svg %.1f ms, total %.1f ms\n", load, measure, write,
              load + measure + write);
  std::printf("svg: %zu bytes\n", svg.size());
  return 0;
}
