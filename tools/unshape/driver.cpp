#include "unshape/driver.hpp"

#include <array>
#include <cstdio>
#include <optional>

#include "console/definitions_journal.hpp"
#include "console/run_start.hpp"
#include "console/steps.hpp"
#include "console/stop_report.hpp"
#include "fields/number_format.hpp"
#include "files/files.hpp"
#include "files/made_folder.hpp"
#include "platform/cleanup.hpp"
#include "platform/files.hpp"
#include "platform/side_task.hpp"
#include "readers/conversion.hpp"
#include "stop/fatal.hpp"

namespace unshape {
namespace {

// Converts into the two writers and closes them.
toolkit::Warnings ConvertInto(toolkit::Screen& screen, std::span<const std::uint8_t> bytes,
                              const std::string& name, toolkit::TextWriter& flavor,
                              toolkit::TextWriter& vertex) {
  toolkit::Warnings warnings =
      readers::Convert(screen, bytes, name, flavor, vertex, readers::FileNames::AsTheyAre);
  flavor.Close();
  vertex.Close();
  return warnings;
}

}  // namespace

int PrintTexts(const std::vector<std::string>& args) {
  toolkit::Screen errors(toolkit::Screen::Mode::Log, stderr, stderr);
  try {
    if (args.size() != 1) toolkit::StopWithUsage(std::string(kStdoutUsage));
    const toolkit::FileText input = toolkit::ReadInputFileText(args[0]);
    toolkit::Screen quiet(toolkit::Screen::Mode::Log);
    toolkit::TextWriter flavor;
    toolkit::TextWriter vertex;
    readers::Convert(quiet, input.bytes(), args[0], flavor, vertex, readers::FileNames::AsTheyAre);
    // The texts go out as they are, CR LF line ends included.
    toolkit::platform::SetBinaryMode(stdout);
    for (const std::string* text : {&flavor.Text(), &vertex.Text()}) {
      if (std::fwrite(text->data(), 1, text->size(), stdout) != text->size())
        toolkit::StopCantWrite("standard output");
    }
    if (std::fflush(stdout) != 0) toolkit::StopCantWrite("standard output");
    return 0;
  } catch (const toolkit::FatalStop& stop) {
    toolkit::ReportFatalStop(errors, stop, {"unshape", false});
    return stop.ExitStatus();
  }
}

int Run(toolkit::Screen& screen, const std::vector<std::string>& args, AfterStop after_stop,
        const std::string& folder) {
  std::optional<toolkit::MadeFolder> made_folder;
  std::optional<toolkit::platform::FolderLocks> lock;
  if (args.size() == 1) {
    // Made before it is locked, so that a second run waits on it too; a
    // run that stops removes it again while it is empty.
    if (folder != ".") made_folder.emplace(folder);
    lock.emplace(toolkit::BeginRun(screen, args[0], toolkit::TrackOfObject(args[0]), {folder},
                                   toolkit::DefinitionFiles::Replaced));
  }
  screen.PrintHeader(kTitle);
  if (args.size() != 1) toolkit::StopWithUsage(std::string(kUsage));
  const std::string& name = args[0];
  toolkit::platform::SayWhenInterrupted(after_stop == AfterStop::Partial
                                            ? "flavor.def and vertex.def hold what was read"
                                            : std::string(kKeptNote));
  // Read once (mapped, when it is a file), so that a pipe works as well as a
  // file; a file that cannot be opened stops before any output exists.
  const toolkit::FileText input = toolkit::ReadInputFileText(name);
  const std::span<const std::uint8_t> bytes = input.bytes();
  if (made_folder) made_folder->Check();
  try {
    readers::CheckIsObject(bytes, name);  // before --partial opens the two files
  } catch (toolkit::FatalStop& stop) {
    stop.set_note(std::string(kKeptNote));
    throw;
  }
  const std::string flavor_path = toolkit::InFolder(folder, "flavor.def");
  const std::string vertex_path = toolkit::InFolder(folder, "vertex.def");
  // Neither definition file is touched while the other one is refused.
  toolkit::CheckOwnFile(flavor_path);
  toolkit::CheckOwnFile(vertex_path);
  toolkit::Warnings warnings;
  if (after_stop == AfterStop::Partial) {
    if (made_folder) made_folder->Keep();  // what was read stays there
    toolkit::TextWriter flavor(flavor_path);
    toolkit::TextWriter vertex(vertex_path);
    warnings = ConvertInto(screen, bytes, name, flavor, vertex);
  } else {
    // The text streams into temporary files beside the two targets, which
    // are put in place together once the whole object was read: a stop on
    // the way leaves the user's files as they were (and removes the
    // temporary ones as the writers go).
    bool flavor_in_place = false;
    try {
      auto flavor = toolkit::TextWriter::Beside(flavor_path);
      auto vertex = toolkit::TextWriter::Beside(vertex_path);
      warnings = ConvertInto(screen, bytes, name, flavor, vertex);
      if (made_folder) made_folder->Keep();
      // The old files are freed after both renames, at the same time.
      toolkit::platform::HeldFile old_flavor(flavor_path);
      toolkit::platform::HeldFile old_vertex(vertex_path);
      {
        const toolkit::platform::SignalsHeld held;
        toolkit::PutPairInPlace(flavor, vertex, flavor_in_place);
        toolkit::platform::SayWhenInterrupted("flavor.def and vertex.def were already in place");
      }
      toolkit::SideTask release([&] { old_flavor.Close(); });
      old_vertex.Close();
    } catch (toolkit::FatalStop& stop) {
      // Once flavor.def is in place, a failed rename of vertex.def leaves
      // the new flavor.def beside the old vertex.def: no note then.
      if (!flavor_in_place) stop.set_note(std::string(kKeptNote));
      throw;
    }
  }
  warnings.Print(screen);
  screen.PrintLine();
  screen.Print("The information was stored in VERTEX.DEF and FLAVOR.DEF\n\n");
  return 0;
}

}  // namespace unshape
