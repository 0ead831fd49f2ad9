#include "reshape/driver.hpp"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "commands/commands.hpp"
#include "console/run_start.hpp"
#include "console/warnings.hpp"
#include "definitions/def_framing.hpp"
#include "fields/number_format.hpp"
#include "files/files.hpp"
#include "files/made_folder.hpp"
#include "files/streamed_output.hpp"
#include "ids/made_slot_file.hpp"
#include "platform/cleanup.hpp"
#include "platform/files.hpp"
#include "platform/side_task.hpp"
#include "reshape/step_lines.hpp"
#include "stop/fatal.hpp"
#include "writers/n1_writer.hpp"
#include "writers/n2_writer.hpp"

namespace reshape {
namespace {

// The files the object is built from, which it must never replace: the
// two definition files in their folder, offsets.tmp in the current one.
void RefuseOwnFileAsOutput(const std::string& name, const std::string& folder) {
  for (const std::string_view own : {"flavor.def", "vertex.def", ids::kSlotFileName}) {
    const std::string path =
        own == ids::kSlotFileName ? std::string(own) : toolkit::InFolder(folder, std::string(own));
    const bool same =
        path == own ? toolkit::NamesEntryHere(name, own) : toolkit::SameFile(name, path);
    if (same) toolkit::StopRun("The 3DO file " + name + " would replace " + path);
  }
}

// The definition file `name` in `folder`. When neither definition file is
// there, the stop says that unshape makes them.
toolkit::FileText ReadDefinitionFile(const std::string& folder, const std::string& name,
                                     const std::string& object) {
  const std::string path = toolkit::InFolder(folder, name);
  try {
    return toolkit::ReadOwnFileText(path);
  } catch (toolkit::FatalStop& stop) {
    if (stop.kind() == toolkit::FatalStop::Kind::CantOpen &&
        !toolkit::FileExists(toolkit::InFolder(folder, "flavor.def")) &&
        !toolkit::FileExists(toolkit::InFolder(folder, "vertex.def"))) {
      const bool here = folder == ".";
      stop.add_line("No definition files in " + (here ? std::string("this folder") : folder) +
                    ": run \"unshape " + (here ? std::string() : "-d " + folder + " ") + object +
                    "\" first to write flavor.def and vertex.def");
    }
    throw;
  }
}

// The output is written only at the end, so check now that it could be: an
// existing file must be open for writing, and its folder must take a new
// file (the finished output is put in place through one, unless it is a
// device or FIFO, which is written as it is).
void CheckOutputCanBeWritten(const std::string& name, const std::string& folder) {
  if (name.empty()) toolkit::StopCantOpen(name);
  RefuseOwnFileAsOutput(name, folder);
  const auto kind = toolkit::platform::KindOf(name, toolkit::platform::Links::Follow);
  if (kind == toolkit::platform::FileKind::Other) return;
  toolkit::CheckCanBeReplaced(name);
  auto probe = toolkit::platform::CreateExclusiveBeside(name);
  if (!probe) toolkit::StopCantOpen(name);
  std::fclose(probe->file);
  toolkit::platform::Remove(probe->path);
}

// The words of a definition file found on threads of their own, one for
// each part of the text (TextReader::PrepareWords), while the run goes on.
class WordsAhead {
 public:
  explicit WordsAhead(toolkit::TextReader& text) : text_(text) {}
  void Start() {
    const int parts = text_.PrepareWords();
    for (int part = 0; part < parts; ++part)
      parts_[static_cast<std::size_t>(part)].emplace([this, part] { text_.IndexWordsPart(part); });
  }
  // Waits for every part; the reader then reads from the list.
  void Finish() {
    for (auto& part : parts_)
      if (part) part->Wait();
    text_.JoinWords();
  }

 private:
  toolkit::TextReader& text_;
  std::array<std::optional<toolkit::SideTask>, 2> parts_;
};

}  // namespace

void Build(toolkit::Screen& screen, toolkit::TextReader& flavor, toolkit::TextReader& vertex,
           ids::IdTable& table, toolkit::BinaryWriter& out, toolkit::Warnings* warnings) {
  const int type = toolkit::GetFileType(vertex);
  if (type == 1) {
    toolkit::ScreenSteps steps(screen, kN1Steps);
    writers::N1WriteOptions options;
    options.warnings = warnings;
    writers::WriteN1Object(steps, out, flavor, vertex, table, options);
  } else if (type == 2) {
    toolkit::ScreenSteps steps(screen, kN2Steps);
    writers::WriteN2Object(steps, out, flavor, vertex, table, warnings);
  } else if (type == 3) {
    toolkit::StopRun("Type of file not specified", vertex.Where(),
                     {"GP objects (TYP 3) cannot be rebuilt: reshape writes N1 (TYP 1) and N2 "
                      "(TYP 2)"});
  } else {
    toolkit::StopRun("Type of file not specified", vertex.Where());
  }
}

namespace {

// What a build and a check start with: the folders locked (no other run
// changes the definition files meanwhile), the banner, the command line.
std::optional<toolkit::platform::FolderLocks> StartRun(toolkit::Screen& screen,
                                                       const std::vector<std::string>& args,
                                                       const std::string& track,
                                                       const std::string& folder) {
  std::optional<toolkit::platform::FolderLocks> lock;
  if (args.size() == 1)
    lock.emplace(
        toolkit::BeginRun(screen, args[0], track, {folder}, toolkit::DefinitionFiles::Read));
  screen.PrintHeader(kTitle);
  if (args.size() != 1) toolkit::StopWithUsage(std::string(kUsage));
  return lock;
}

toolkit::TextReader DefinitionReader(const std::string& folder, const char* name, const char* label,
                                     toolkit::FileText text) {
  return toolkit::TextReader(toolkit::InFolder(folder, name), label, std::move(text));
}

// A definition file that starts with a byte-order mark is read after it,
// and the warnings say so, first.
void NoteByteOrderMarks(toolkit::Warnings& warnings, const toolkit::TextReader& vertex,
                        const toolkit::TextReader& flavor) {
  for (const toolkit::TextReader* text : {&vertex, &flavor}) {
    if (text->SkippedByteOrderMark()) warnings.Add(toolkit::ByteOrderMarkWarning(text->name()));
  }
}

// The warnings, the rule and "The file <name> <outcome>".
void PrintOutcome(toolkit::Screen& screen, const toolkit::Warnings& warnings,
                  const std::string& name, std::string_view outcome) {
  warnings.Print(screen);
  screen.PrintLine();
  std::string line = "The file ";
  toolkit::AppendPadded(line, name, 12);
  line.append(" ").append(outcome).append("\n\n");
  screen.Print(line);
}

}  // namespace

int Run(toolkit::Screen& screen, const std::vector<std::string>& args, const std::string& folder) {
  const auto lock =
      StartRun(screen, args, toolkit::TrackOfObject(args.empty() ? "" : args[0]), folder);
  const std::string& name = args[0];

  // vertex.def is looked at first; nothing is created when either is missing.
  // The words of each file are found, and their numbers converted, on
  // threads of their own (two for a file of a megabyte or more) while
  // slotfill writes the table and the table is made ready: only the build
  // needs it. The threads start once slotfill has started: a new thread
  // often runs first on the processor of the one that starts it, and
  // slotfill would start that much later.
  auto vertex = DefinitionReader(folder, "vertex.def", "VERTEX.TXT",
                                 ReadDefinitionFile(folder, "vertex.def", name));
  auto flavor = DefinitionReader(folder, "flavor.def", "FLAVOR.TXT",
                                 ReadDefinitionFile(folder, "flavor.def", name));
  CheckOutputCanBeWritten(name, folder);
  toolkit::platform::SayWhenInterrupted(name + " was left as it was");
  WordsAhead vertex_words(vertex), flavor_words(flavor);

  toolkit::BinaryWriter out;
  toolkit::Warnings warnings;
  NoteByteOrderMarks(warnings, vertex, flavor);
  // Made before the table: after a stop the table is closed first, then the
  // offsets.tmp of this run is removed.
  ids::MadeSlotFile slot_file;
  // The object goes to its file while it is built (nothing of it is left
  // after a stop).
  std::optional<toolkit::StreamedOutput> object;
  {
    std::optional<ids::IdTable> table;
    toolkit::RunStep(screen, kTempFileStep, [&] {
      screen.Flush();  // slotfill writes to the same screen
      const toolkit::HelperWaitShown waiting(screen, kTempFileStep.label);
      // While slotfill writes, the room for the object is made ready: it
      // takes about a third of its text (two fifths when it is mostly V01
      // records), half is taken. Only what it is likely to need is touched
      // now: a fresh page costs about as much as writing its bytes.
      const std::size_t room =
          static_cast<std::size_t>(flavor.Size()) / 2 + static_cast<std::size_t>(vertex.Size()) / 2;
      table.emplace(slot_file.Create(ids::IdsBelow(flavor.Size() + vertex.Size()), [&] {
        vertex_words.Start();
        flavor_words.Start();
        out.ReserveTouched(room, room / 4 * 3);
      }));
      // The table is made ready while the words are still being found.
      vertex_words.Finish();
      flavor_words.Finish();
    });
    object.emplace(name, out);
    Build(screen, flavor, vertex, *table, out, &warnings);
  }  // the table is not used past here: Remove unmaps offsets.tmp, then removes it

  // Once more now that offsets.tmp is there: on a file system that ignores
  // letter case, another spelling of it is only seen to be the same file now.
  RefuseOwnFileAsOutput(name, folder);
  // offsets.tmp is removed while the object goes to the disk.
  bool removed = false;
  {
    const toolkit::platform::SignalsHeld held;
    object->Finish([&] { removed = slot_file.Remove(); });
    toolkit::platform::SayWhenInterrupted(name + " was already in place");
  }
  PrintOutcome(screen, warnings, name, "was created");
  return removed ? 0 : kCleanUpFailed;
}

int Check(toolkit::Screen& screen, const std::vector<std::string>& args,
          const std::string& folder) {
  // An interrupted trackfit is not finished here: that writes the track's
  // files, and the definition files do not depend on them.
  const auto lock = StartRun(screen, args, "", folder);
  const std::string& name = args[0];

  auto vertex_text = ReadDefinitionFile(folder, "vertex.def", name);
  auto flavor_text = ReadDefinitionFile(folder, "flavor.def", name);
  // A name that a build refuses fails the check too; nothing else is asked
  // of the object's name, which is never opened.
  if (name.empty()) toolkit::StopCantOpen(name);
  RefuseOwnFileAsOutput(name, folder);
  toolkit::platform::SayWhenInterrupted(name + " was left as it was");
  auto flavor = DefinitionReader(folder, "flavor.def", "FLAVOR.TXT", std::move(flavor_text));
  auto vertex = DefinitionReader(folder, "vertex.def", "VERTEX.TXT", std::move(vertex_text));

  toolkit::BinaryWriter out;
  toolkit::Warnings warnings;
  NoteByteOrderMarks(warnings, vertex, flavor);
  // The step keeps its row, so the later steps stand where a build shows them.
  screen.Print(kTempFileStep.label);
  screen.Writexy(kTempFileStep.status.column, kTempFileStep.status.row, "SKIPPED\n");
  ids::IdTable table = ids::IdTable::InMemory();
  Build(screen, flavor, vertex, table, out, &warnings);
  PrintOutcome(screen, warnings, name, "can be built");
  return 0;
}

}  // namespace reshape
