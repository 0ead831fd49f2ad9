#include "support/reshape_run.hpp"

#include <gtest/gtest.h>

#include "reshape/driver.hpp"
#include "reshape/id_table.hpp"
#include "support/fixture.hpp"
#include "support/unshape_run.hpp"
#include "toolkit/binary_writer.hpp"
#include "toolkit/text_reader.hpp"

namespace testing_support {

Reshaped ReshapeText(const std::string& flavor, const std::string& vertex,
                     toolkit::Screen::Mode mode, bool banner) {
  toolkit::Screen screen(mode);
  if (banner) {
    screen.PrintHeader(reshape::kTitle);
    screen.Print("Creating Temp File ... DONE\n");
  }
  toolkit::TextReader f("flavor.def", "FLAVOR.TXT", flavor);
  toolkit::TextReader v("vertex.def", "VERTEX.TXT", vertex);
  auto table = reshape::IdTable::InMemory();
  toolkit::BinaryWriter out;
  Reshaped result;
  try {
    reshape::Build(screen, f, v, table, out);
    result.bytes = out.Bytes();
  } catch (const toolkit::FatalStop& stop) {
    result.stop = stop;
    toolkit::ReportFatalStop(screen, stop);
  }
  result.screen = screen.Captured();
  return result;
}

std::string FlavorDef(const std::string& lines) {
  return FlavorBanner() + Crlf(lines);
}

std::string VertexDef(int type, const std::string& lines) {
  return VertexBanner(type) + Crlf(lines);
}

void ExpectStops(std::span<const StopCase> cases, int type) {
  for (const auto& c : cases) {
    const auto result = ReshapeText(FlavorDef(c.flavor), VertexDef(type, c.vertex));
    ASSERT_TRUE(result.stop) << c.name;
    EXPECT_EQ(result.stop->message(), c.message) << c.name;
    EXPECT_EQ(result.stop->column(), c.column) << c.name;
    EXPECT_EQ(result.stop->row(), c.row) << c.name;
    EXPECT_EQ(result.stop->where(), c.where) << c.name;
  }
}

}  // namespace testing_support
