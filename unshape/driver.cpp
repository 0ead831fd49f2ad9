#include "unshape/driver.hpp"

#include <optional>

#include "formats/gp_records.hpp"
#include "formats/n2_records.hpp"
#include "toolkit/fatal.hpp"
#include "toolkit/files.hpp"
#include "toolkit/run_start.hpp"
#include "unshape/conversion.hpp"

namespace unshape {
namespace {

// Converts into the two writers and closes them.
toolkit::Warnings ConvertInto(toolkit::Screen& screen, std::span<const std::uint8_t> bytes,
                              const std::string& name, toolkit::TextWriter& flavor,
                              toolkit::TextWriter& vertex) {
  toolkit::Warnings warnings = Convert(screen, bytes, name, flavor, vertex, FileNames::AsTheyAre);
  flavor.Close();
  vertex.Close();
  return warnings;
}

}  // namespace

Variant DetectVariant(std::int32_t first_long) {
  if (first_long == formats::gp::kMagic) return Variant::GP;
  if (first_long == formats::n2::kMagic) return Variant::N2;
  return Variant::N1;
}

toolkit::Warnings Convert(toolkit::Screen& screen, std::span<const std::uint8_t> bytes,
                          const std::string& name, toolkit::TextWriter& flavor,
                          toolkit::TextWriter& vertex, FileNames names) {
  Conversion c{screen, toolkit::BinaryReader(bytes), flavor, vertex, name};
  c.names_read_back = names == FileNames::MustReadBack;
  c.filesize = c.input.Size();
  c.input.Seek(0);
  const std::int32_t first = c.input.ReadLong();
  switch (DetectVariant(first)) {
    case Variant::GP:
      ProcessGPFile(c);
      break;
    case Variant::N2:
      ProcessN2File(c);
      break;
    case Variant::N1:
      ProcessN1File(c);
      break;
  }
  return std::move(c.warnings);
}

int Run(toolkit::Screen& screen, const std::vector<std::string>& args, AfterStop after_stop) {
  std::optional<toolkit::platform::FolderLocks> lock;
  if (args.size() == 1)
    lock.emplace(toolkit::BeginRun(screen, args[0], toolkit::TrackOfObject(args[0])));
  screen.PrintHeader(kTitle);
  if (args.size() != 1) toolkit::SyntaxError(std::string(kUsage));
  const std::string& name = args[0];
  // Read once, so that a pipe works as well as a file; a file that cannot be
  // opened stops before any output exists.
  const auto bytes = toolkit::ReadInput(name);
  // Neither definition file is touched while the other one is refused.
  toolkit::CheckOwnFile("flavor.def");
  toolkit::CheckOwnFile("vertex.def");
  toolkit::Warnings warnings;
  if (after_stop == AfterStop::Partial) {
    toolkit::TextWriter flavor("flavor.def");
    toolkit::TextWriter vertex("vertex.def");
    warnings = ConvertInto(screen, bytes, name, flavor, vertex);
  } else {
    // The text streams into temporary files beside the two targets, which
    // are put in place together once the whole object was read: a stop on
    // the way leaves the user's files as they were (and removes the
    // temporary ones as the writers go).
    bool flavor_in_place = false;
    try {
      auto flavor = toolkit::TextWriter::Beside("flavor.def");
      auto vertex = toolkit::TextWriter::Beside("vertex.def");
      warnings = ConvertInto(screen, bytes, name, flavor, vertex);
      flavor.Commit();
      flavor_in_place = true;
      vertex.Commit();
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
