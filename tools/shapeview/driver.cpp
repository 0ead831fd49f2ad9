/*
 * Turns a command line into one SVG picture and a printed summary. Run settles the options and the
 * output name, refuses an output that is also an input, loads and measures the objects, and only
 * then writes. The picture is complete in memory before the output is opened for it, so an object
 * that cannot be loaded stops the run ahead of the write.
 */
#include "shapeview/driver.hpp"

#include <algorithm>
#include <deque>

#include "console/own_options.hpp"
#include "files/files.hpp"
#include "model/object_loader.hpp"
#include "platform/cleanup.hpp"
#include "shapeview/object_geometry.hpp"
#include "shapeview/program_info.hpp"
#include "shapeview/summary.hpp"
#include "shapeview/svg_writer.hpp"
#include "stop/fatal.hpp"

namespace shapeview {

Options ParseOptions(const std::vector<std::string>& args) {
  const auto given =
      toolkit::ReadOwnOptions(args, {.value_options = toolkit::kOutputOption}, kUsage);
  Options options;
  // Help and version return ahead of the checks below, so they need no object name.
  if (given.ask != toolkit::OwnOptions::Ask::Run) {
    options.action = given.ask == toolkit::OwnOptions::Ask::Help ? Options::Action::Help
                                                                 : Options::Action::Version;
    return options;
  }
  options.objects = given.names;
  // Empty stands for no -o here; Run then derives a name from the last object.
  options.output = given.output.value_or("");
  if (options.objects.empty() || options.objects.size() > 2) {
    toolkit::StopWithUsage(std::string(kUsage));
  }
  const auto from_input = std::count(options.objects.begin(), options.objects.end(),
                                     std::string(toolkit::kStandardInput));
  if (from_input > 1) {
    toolkit::StopWithUsage("Standard input (-) can be read only once\n" + std::string(kUsage));
  }
  // Standard input has no name to give the picture.
  if (options.output.empty() && options.objects.back() == toolkit::kStandardInput) {
    toolkit::StopWithUsage("A picture of standard input (-) needs a name: -o <svg file>\n" +
                           std::string(kUsage));
  }
  return options;
}

std::string PictureName(const std::string& object) {
  return toolkit::NameInCurrentFolder(object, ".svg");
}

std::string HelpText() {
  return toolkit::HelpText(shapeview::kProgramInfo);
}

std::string VersionText() {
  return toolkit::VersionText(shapeview::kProgramInfo);
}

int Run(toolkit::Screen& screen, const std::vector<std::string>& args) {
  const Options options = ParseOptions(args);
  if (options.action == Options::Action::Help) {
    screen.Print(HelpText());
    return 0;
  }
  if (options.action == Options::Action::Version) {
    screen.Print(VersionText());
    return 0;
  }
  // ParseOptions has already refused an empty output with "-" as the last object, so PictureName
  // gets a real file name.
  const std::string output =
      options.output.empty() ? PictureName(options.objects.back()) : options.output;
  const bool to_standard_output = output == toolkit::kStandardOutput;
  // The picture alone goes to standard output; the summary and any stop go
  // to standard error then.
  if (to_standard_output) screen.KeepOffStandardOutput();
  toolkit::SayWhatIsLeft(output, false);
  for (const auto& object : options.objects) {
    // The same file by another spelling, through a link or as standard input
    // is the same file.
    if (!to_standard_output && (object == output || toolkit::SameFile(object, output))) {
      toolkit::StopRun("The picture " + output + " would replace its own 3DO file");
    }
  }
  // Every object is read and checked before anything is written.
  std::deque<model::ObjectModel> models;
  // A deque leaves its elements in place when it grows at the end, so references to earlier models
  // and geometries stay valid while the second object is added. A vector could move them.
  std::deque<ObjectGeometry> geometries;
  std::vector<DrawnObject> drawn;
  for (const auto& object : options.objects) {
    models.push_back(model::LoadObject(toolkit::ReadInput(object), object));
    geometries.push_back(MeasureObject(models.back()));
    drawn.push_back({object, models.back(), geometries.back()});
  }
  const std::string svg = WriteSvg(drawn);
  {
    // held lives to the closing brace, so it covers both the write and the SayWhatIsLeft call that
    // marks it as done. Moving either call out of the block would split that step.
    const toolkit::platform::SignalsHeld held;
    toolkit::WriteNamedOutput(
        output, std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()));
    toolkit::SayWhatIsLeft(output, true);
  }
  // Printed last, so a stop thrown by the write leaves no summary that names a finished picture.
  screen.Print(WriteSummary(drawn) + "picture: " + toolkit::NameOfOutput(output) + "\n");
  return 0;
}

}  // namespace shapeview
