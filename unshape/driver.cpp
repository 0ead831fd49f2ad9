#include "unshape/driver.hpp"

#include <optional>

#include "formats/gp_records.hpp"
#include "formats/n2_records.hpp"
#include "toolkit/fatal.hpp"
#include "toolkit/files.hpp"
#include "toolkit/run_start.hpp"
#include "unshape/conversion.hpp"

namespace unshape {

Variant DetectVariant(std::int32_t first_long) {
  if (first_long == formats::gp::kMagic) return Variant::GP;
  if (first_long == formats::n2::kMagic) return Variant::N2;
  return Variant::N1;
}

void Convert(toolkit::Screen& screen, std::span<const std::uint8_t> bytes, const std::string& name,
             toolkit::TextWriter& flavor, toolkit::TextWriter& vertex, FileNames names) {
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
}

int Run(toolkit::Screen& screen, const std::vector<std::string>& args) {
  std::optional<toolkit::platform::FolderLocks> lock;
  if (args.size() == 1)
    lock.emplace(toolkit::BeginRun(screen, args[0], toolkit::TrackOfObject(args[0])));
  screen.PrintHeader(kTitle);
  if (args.size() != 1) toolkit::SyntaxError(std::string(kUsage));
  const std::string& name = args[0];
  toolkit::GetFileSize(name);  // a file that cannot be opened stops before any output exists
  const auto bytes = toolkit::ReadWholeFile(name);
  toolkit::TextWriter flavor("flavor.def");
  toolkit::TextWriter vertex("vertex.def");
  Convert(screen, bytes, name, flavor, vertex);
  flavor.Close();
  vertex.Close();
  screen.PrintLine();
  screen.Print("The information was stored in VERTEX.DEF and FLAVOR.DEF\n\n");
  return 0;
}

}  // namespace unshape
