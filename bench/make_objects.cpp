// make_objects: writes large valid inputs for the benchmarks.
//
//   make_objects n1|n2|gp <bytes> <seed> <file.3do>
//   make_objects track <bytes> <seed> <name>   (name.3do, name.trk, name.txt)
//   make_objects ids V01|F00 <lines> <distinct> <folder>
//
// The last writes definition files of vertex lines only, whose IDs cycle
// over `distinct` values (1, 2, ...): from `lines` = 2 x `distinct` on,
// every ID is given again, the case for the warning of IDs given twice.
//
// The same arguments give the same bytes on every machine.
#include <charconv>
#include <cstdio>
#include <string>

#include "bench/generator/objects.hpp"
#include "console/program.hpp"
#include "fields/number_format.hpp"
#include "files/files.hpp"
#include "files/made_folder.hpp"
#include "stop/fatal.hpp"

namespace {

constexpr const char* kUsage =
    "     make_objects n1|n2|gp <bytes> <seed> <file.3do>\n"
    "     make_objects track <bytes> <seed> <name>\n"
    "     make_objects ids V01|F00 <lines> <distinct> <folder>";

std::int64_t Number(const std::string& text) {
  std::int64_t v = 0;
  const auto end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, v);
  if (result.ec != std::errc() || result.ptr != end || v < 0) toolkit::StopWithUsage(kUsage);
  return v;
}

void Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  toolkit::WriteOutput(path, bytes);
  std::printf("%-14s %10zu bytes\n", path.c_str(), bytes.size());
}

// flavor.def with no flavor and vertex.def of `lines` lines of `keyword`.
int MakeIdLines(const std::vector<std::string>& args) {
  const std::string& keyword = args[1];
  if (keyword != "V01" && keyword != "F00") toolkit::StopWithUsage(kUsage);
  const std::int64_t lines = Number(args[2]);
  const std::int64_t distinct = Number(args[3]);
  if (distinct == 0) toolkit::StopWithUsage(kUsage);
  std::string text = "TYP 1\r\n";
  text.reserve(static_cast<std::size_t>(lines) * 48);
  for (std::int64_t i = 0; i < lines; ++i) {
    text += keyword;
    toolkit::AppendField(text, 1 + i % distinct, 7);
    if (keyword == "V01") {
      toolkit::AppendField(text, i % 100000, 12);
      toolkit::AppendField(text, -(i % 7000), 12);
      toolkit::AppendField(text, i % 300, 12);
    }
    text += "\r\n";
  }
  const std::string flavor = "NUM   0  0  0\r\n";
  Save(toolkit::InFolder(args[4], "flavor.def"),
       std::vector<std::uint8_t>(flavor.begin(), flavor.end()));
  Save(toolkit::InFolder(args[4], "vertex.def"),
       std::vector<std::uint8_t>(text.begin(), text.end()));
  return 0;
}

int Make(const std::vector<std::string>& args) {
  if (args.size() == 5 && args[0] == "ids") return MakeIdLines(args);
  if (args.size() != 4) toolkit::StopWithUsage(kUsage);
  const std::string& what = args[0];
  bench::ObjectOptions options;
  options.size = Number(args[1]);
  options.seed = static_cast<std::uint64_t>(Number(args[2]));
  const std::string& out = args[3];
  std::vector<std::uint8_t> object;
  if (what == "n1") {
    object = bench::MakeN1Object(options);
  } else if (what == "n2") {
    object = bench::MakeN2Object(options);
  } else if (what == "gp") {
    object = bench::MakeGPObject(options);
  } else if (what == "track") {
    auto track = bench::MakeTrack(options);
    Save(out + ".3do", track.object);
    Save(out + ".trk", track.trk);
    Save(out + ".txt", track.txt);
    object = std::move(track.object);
  } else {
    toolkit::StopWithUsage(kUsage);
  }
  if (what != "track") Save(out, object);
  const auto range = bench::IdRange(object);
  if (range >= 0) {
    std::printf(
        "  IDs below %lld: %s\n", static_cast<long long>(range),
        range < bench::kIdLimit ? "reshape can rebuild it" : "beyond the ID table, unshape only");
  }
  return 0;
}

}  // namespace

// Make expects the kind at args[0], so the argument list must come without the program's name.
int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMain(screen, toolkit::Arguments(argc, argv), Make);
}
