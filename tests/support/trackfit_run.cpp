#include "support/trackfit_run.hpp"

#include "reshape/id_table.hpp"
#include "toolkit/binary_reader.hpp"
#include "toolkit/screen.hpp"
#include "trackfit/marked_lists.hpp"
#include "trackfit/object_round_trip.hpp"
#include "trackfit/step_lines.hpp"
#include "unshape/n1_reader.hpp"

namespace testing_support {

Rescaled Rescale(const std::vector<std::uint8_t>& in, float shrink, float elevation) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  Rescaled out;
  try {
    const toolkit::BinaryReader reader(in);
    const auto marked =
        trackfit::SearchF11(in, unshape::N1RecordBase(reader.Size(), reader.LongAt(0)));
    toolkit::ScreenSteps read_steps(screen, trackfit::kReadSteps);
    const auto texts = trackfit::Process3doFile(read_steps, in, "oval.3do", {shrink, elevation});
    out.kept = trackfit::KeptWithoutRescaling(texts.flavor);
    auto table = reshape::IdTable::InMemory();
    toolkit::ScreenSteps build_steps(screen, trackfit::kBuildSteps);
    out.object = trackfit::Build3doFile(build_steps, texts, "oval.3do", table, marked, shrink);
  } catch (const toolkit::FatalStop& stop) {
    out.stop = stop;
  }
  out.screen = screen.Captured();
  return out;
}

}  // namespace testing_support
