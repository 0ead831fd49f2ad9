#include "reshape/driver.hpp"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "reshape/made_slot_file.hpp"
#include "reshape/n1_writer.hpp"
#include "reshape/n2_writer.hpp"
#include "toolkit/commands.hpp"
#include "toolkit/def_framing.hpp"
#include "toolkit/fatal.hpp"
#include "toolkit/files.hpp"
#include "toolkit/number_format.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/run_start.hpp"
#include "toolkit/warnings.hpp"

namespace reshape {
namespace {

constexpr int kStatusColumn = 24;
constexpr int kTempFileRow = 6;

// The files the object is built from, which it must never replace.
constexpr std::array<std::string_view, 3> kOwnFiles = {"flavor.def", "vertex.def", kSlotFileName};

void RefuseOwnFileAsOutput(const std::string& name) {
  for (const auto own : kOwnFiles) {
    if (toolkit::NamesEntryHere(name, own)) {
      toolkit::QuickEnd(0, 0, "The 3DO file " + name + " would replace " + std::string(own));
    }
  }
}

// The output is written only at the end, so check now that it could be: an
// existing file must be open for writing, and its folder must take a new
// file (the finished output is put in place through one, unless it is a
// device or FIFO, which is written as it is).
void CheckOutputCanBeWritten(const std::string& name) {
  if (name.empty()) toolkit::FileError(name);
  RefuseOwnFileAsOutput(name);
  const auto kind = toolkit::platform::KindOf(name, toolkit::platform::Links::Follow);
  if (kind == toolkit::platform::FileKind::Other) return;
  if (toolkit::platform::Exists(name)) {
    std::FILE* existing = toolkit::platform::OpenFile(name, "r+b");
    if (existing == nullptr) toolkit::FileError(name);
    std::fclose(existing);
  }
  auto probe = toolkit::platform::CreateExclusiveBeside(name);
  if (!probe) toolkit::FileError(name);
  std::fclose(probe->file);
  toolkit::platform::Remove(probe->path);
}

}  // namespace

void Build(toolkit::Screen& screen, toolkit::TextReader& flavor, toolkit::TextReader& vertex,
           IdTable& table, toolkit::BinaryWriter& out, toolkit::Warnings* warnings) {
  const int type = toolkit::GetFileType(vertex);
  if (type == 1) {
    ProcessN1File(screen, out, flavor, vertex, table, warnings);
  } else if (type == 2) {
    ProcessN2File(screen, out, flavor, vertex, table, warnings);
  } else {
    toolkit::QuickEnd(0, 0, "Type of file not specified", vertex.Where());
  }
}

int Run(toolkit::Screen& screen, const std::vector<std::string>& args) {
  std::optional<toolkit::platform::FolderLocks> lock;
  if (args.size() == 1)
    lock.emplace(toolkit::BeginRun(screen, args[0], toolkit::TrackOfObject(args[0])));
  screen.PrintHeader(kTitle);
  if (args.size() != 1) toolkit::SyntaxError(std::string(kUsage));
  const std::string& name = args[0];

  // vertex.def is looked at first; nothing is created when either is missing.
  auto vertex_text = toolkit::ReadOwnText("vertex.def");
  auto flavor_text = toolkit::ReadOwnText("flavor.def");
  CheckOutputCanBeWritten(name);
  toolkit::TextReader flavor("flavor.def", "FLAVOR.TXT", std::move(flavor_text));
  toolkit::TextReader vertex("vertex.def", "VERTEX.TXT", std::move(vertex_text));

  toolkit::BinaryWriter out;
  toolkit::Warnings warnings;
  // Made before the table: after a stop the table is closed first, then the
  // offsets.tmp of this run is removed.
  MadeSlotFile slot_file;
  {
    screen.Print("Creating Temp File ... ");
    screen.Flush();  // slotfill writes to the same screen
    // An object takes about a third of its text: the room for it is made
    // ready while slotfill writes.
    const std::size_t room =
        static_cast<std::size_t>(flavor.Size()) / 2 + static_cast<std::size_t>(vertex.Size()) / 2;
    IdTable table =
        slot_file.Create(kStatusColumn, kTempFileRow, IdsBelow(flavor.Size() + vertex.Size()),
                         [&] { out.ReserveTouched(room); });
    screen.Writexy(kStatusColumn, kTempFileRow, "DONE\n");
    Build(screen, flavor, vertex, table, out, &warnings);
  }  // the table is not used past here: Remove unmaps offsets.tmp, then removes it

  // Once more now that offsets.tmp is there: on a file system that ignores
  // letter case, another spelling of it is only seen to be the same file now.
  RefuseOwnFileAsOutput(name);
  toolkit::WriteOutput(name, out.Bytes());
  warnings.Print(screen);
  screen.PrintLine();
  std::string line = "The file ";
  toolkit::AppendPadded(line, name, 12);
  line += " was created\n\n";
  screen.Print(line);
  return slot_file.Remove() ? 0 : kCleanUpFailed;
}

}  // namespace reshape
