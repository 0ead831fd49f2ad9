/*
 * Runs the two halves of a rescaling on bytes in memory, reading into a model and building from
 * it, and gathers object, screen and stop in one result. The same input then goes through a
 * separate comparison, whose verdict reaches the test as a failure rather than through the result.
 */
#include "support/trackfit_run.hpp"

#include <gtest/gtest.h>

#include "fuzz/properties/properties.hpp"

#include "binary/binary_reader.hpp"
#include "console/screen.hpp"
#include "ids/id_table.hpp"
#include "readers/n1_reader.hpp"
#include "rescale/marked_lists.hpp"
#include "rescale/scaled_object.hpp"
#include "trackfit/step_lines.hpp"

namespace testing_support {

Rescaled Rescale(const std::vector<std::uint8_t>& in, float shrink, float elevation) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  Rescaled out;
  try {
    const toolkit::BinaryReader reader(in);
    const auto marked =
        rescale::SearchF11(in, readers::N1RecordBase(reader.Size(), reader.LongAt(0)));
    const std::string name = "oval.3do";
    const rescale::Factors factors{shrink, elevation};
    toolkit::ScreenSteps read_steps(screen, trackfit::kReadSteps);
    const auto model = rescale::ReadScaledObject(read_steps, in, name, factors);
    // Taken before the build, so this line is still there when the build stops.
    out.kept = rescale::KeptWithoutRescaling(model);
    auto table = ids::IdTable::InMemory();
    toolkit::ScreenSteps build_steps(screen, trackfit::kBuildSteps);
    const rescale::BuildInput input{name, factors, marked};
    out.object = rescale::BuildScaledObject(build_steps, model, input, table);
  } catch (const toolkit::FatalStop& stop) {
    out.stop = stop;
  }
  // Reached after a stop too; the object is then still empty, since only a finished build assigns
  // it.
  out.screen = screen.Captured();
  // The program builds through the model; the text must give the same.
  if (const auto difference = fuzzing::CompareTrackfitBuilds(in, shrink, elevation);
      !difference.empty()) {
    ADD_FAILURE() << difference;
  }
  return out;
}

}  // namespace testing_support
