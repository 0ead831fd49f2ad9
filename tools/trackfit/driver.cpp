#include "trackfit/driver.hpp"

#include <charconv>
#include <optional>

#include "commands/commands.hpp"
#include "console/run_start.hpp"
#include "fields/number_format.hpp"
#include "files/files.hpp"
#include "files/staged_output.hpp"
#include "files/track_journal.hpp"
#include "ids/made_slot_file.hpp"
#include "platform/cleanup.hpp"
#include "platform/durable.hpp"
#include "platform/files.hpp"
#include "platform/side_task.hpp"
#include "rescale/object_round_trip.hpp"
#include "rescale/scaled_object.hpp"
#include "rescale/trk_walk.hpp"
#include "scaling/scaling.hpp"
#include "stop/fatal.hpp"
#include "trackfit/rescaled_text.hpp"
#include "trackfit/step_lines.hpp"
#include "trackfit/track_files.hpp"

namespace trackfit {
namespace {

// A factor that is not a number, or not one a float holds, is refused
// before anything is read.
float ReadFactor(const std::string& text, std::string_view which) {
  const auto factor = toolkit::ParseFactor(text);
  if (!factor) {
    std::string message = "The ";
    message.append(which);
    message += " factor " + toolkit::FactorFault(text) + ": \"" + text + "\"\n";
    message.append(kUsage);
    toolkit::StopWithUsage(std::move(message));
  }
  return *factor;
}

// The files a run makes besides the track's own: offsets.tmp once slotfill
// has been started, and the file linescale writes once its name is made.
// Whatever happens, they do not outlive the run. An offsets.tmp that was
// there before and that slotfill could not replace (a read-only one) is not
// the run's and stays.
class Intermediates {
 public:
  Intermediates() = default;
  ~Intermediates() { Remove(); }
  Intermediates(const Intermediates&) = delete;
  Intermediates& operator=(const Intermediates&) = delete;

  ids::MadeSlotFile& slot_file() { return slot_file_; }
  // The name linescale writes to: a new one beside the TXT file, of the
  // form of the run's temporary files, so that no file of the user's (an
  // "oval.new" of their own, say) is ever written over or removed.
  const std::string& MakeRescaledName(const std::string& txt) {
    auto made = toolkit::platform::CreateExclusiveBeside(txt);
    if (!made) toolkit::StopCantOpen(txt);
    std::fclose(made->file);
    rescaled_ = std::move(made->path);
    return rescaled_;
  }
  void Remove() {
    slot_file_.Remove();
    if (!rescaled_.empty()) toolkit::DeleteQuietly(rescaled_);
    rescaled_.clear();
  }

 private:
  ids::MadeSlotFile slot_file_;
  std::string rescaled_;
};

// "linescale <track>.txt <rescaled> <factor>", into a name the run made:
// its exit status and its output are checked, the output against the TXT
// file it was given (the same text with only its numbers changed). A
// rescaled file that linescale made a link, a folder or a FIFO stops the
// run. Gives the rescaled file's name.
std::string RunLinescale(const TrackFiles& files, float shrink, Intermediates& intermediates) {
  const auto given = toolkit::ReadWholeText(files.txt);
  const std::string rescaled = intermediates.MakeRescaledName(files.txt);
  const auto end = toolkit::RunLinescale(files.txt, rescaled, FactorArgument(shrink));
  using Way = toolkit::platform::ProgramEnd::Way;
  if (end.way == Way::NotStarted) toolkit::StopRun("Couldn't start linescale");
  if (end.way != Way::Exited) toolkit::StopRun(toolkit::AbnormalEndLine("linescale", end));
  if (end.number != 0) {
    std::string message = "linescale could not rescale " + files.txt + " (exit status ";
    toolkit::AppendNumber(message, end.number, 0);
    message += ")";
    toolkit::StopRun(std::move(message));
  }
  const std::string missing = "linescale did not write the rescaled " + files.txt;
  if (!toolkit::FileExists(rescaled)) toolkit::StopRun(missing);
  toolkit::CheckOwnFile(rescaled);
  const auto text = toolkit::ReadOwnText(rescaled);
  if (text.empty() && !given.empty()) toolkit::StopRun(missing);
  if (const auto line = LineNotRescaledFrom(given, text)) {
    std::string message = "linescale wrote no rescaled " + files.txt + ": line ";
    toolkit::AppendNumber(message, static_cast<std::int64_t>(*line), 0);
    message += " of its output is not that line with only its numbers changed";
    toolkit::StopRun(std::move(message));
  }
  return rescaled;
}

// All three files are finished: now they replace the track's files, one
// rename each, as one step. A journal beside the track names the three and
// keeps the old files, so that a crash in between is made good by the next
// run; should a rename fail, the files already replaced get their old
// content back. Signals wait until the track is whole again.
// `object_content` and `trk_content` are what the two files staged from
// memory hold; the text file, which linescale wrote, is read back.
void ReplaceTrack(const std::string& track, toolkit::StagedOutput& object,
                  toolkit::StagedOutput& trk, toolkit::StagedOutput& txt,
                  const toolkit::StagedContent& object_content,
                  const toolkit::StagedContent& trk_content) {
  const toolkit::platform::SignalsHeld held;
  // The staged files get their names only now, for the journal to name.
  std::vector<toolkit::StagedReplacement> replacements{
      {object.Name(), object.target(), object_content},
      {trk.Name(), trk.target(), trk_content},
      {txt.Name(), txt.target()}};
  auto journal = toolkit::TrackJournal::Begin(track, replacements);
  try {
    object.PutInPlace();
    trk.PutInPlace();
    txt.PutInPlace();
  } catch (const toolkit::FatalStop&) {
    journal.PutBack();
    throw;
  }
  journal.Finish();
  toolkit::platform::SayWhenInterrupted("the track was already rescaled");
}

// The new object and TRK as staged files, both synced to the disk before
// this returns: the object is synced on a second thread while the TRK is
// written and synced. A stop is the one that staging and syncing the
// object, then the TRK, one after the other, meets first.
void StageBothSynced(const TrackFiles& files, std::span<const std::uint8_t> object,
                     std::span<const std::uint8_t> trk,
                     std::optional<toolkit::StagedOutput>& staged_object,
                     std::optional<toolkit::StagedOutput>& staged_trk) {
  staged_object.emplace(toolkit::StagedOutput::Beside(files.object));
  staged_object->Write(object);
  toolkit::SideTask object_sync([&] { staged_object->SyncNow(); });
  bool trk_synced = false;
  try {
    staged_trk.emplace(toolkit::StagedOutput::Beside(files.trk));
    staged_trk->Write(trk);
    trk_synced = staged_trk->Synced();
  } catch (const toolkit::FatalStop&) {
    object_sync.Wait();  // the object's stop comes first
    throw;
  }
  object_sync.Wait();
  if (!trk_synced) toolkit::StopCantWrite(files.trk);
}

// The name of one of a track's files ("oval.3do") where the track's name
// belongs: "oval.3do.txt" is then missing, and the stop says what to give.
bool EndsWithTrackExtension(const std::string& name) {
  for (const std::string_view extension : {".3do", ".trk", ".txt"}) {
    if (toolkit::HasExtension(name, extension)) return true;
  }
  return false;
}

TrackContent CheckFilesOf(const std::string& track, const TrackFiles& files,
                          const std::vector<std::string>& args) {
  try {
    return CheckFiles(files);
  } catch (toolkit::FatalStop& stop) {
    if (stop.kind() == toolkit::FatalStop::Kind::CantOpen && EndsWithTrackExtension(track) &&
        !toolkit::FileExists(files.object)) {
      const std::string bare = track.substr(0, track.size() - 4);
      stop.add_line("Give the track's name without its extension: trackfit " + bare + " " +
                    args[1] + " " + args[2]);
    }
    throw;
  }
}

}  // namespace

std::string FactorArgument(float shrink) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(shrink),
                                    std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

int Run(toolkit::Screen& screen, const std::vector<std::string>& args) {
  std::optional<toolkit::platform::FolderLocks> lock;
  if (args.size() == 3) lock.emplace(toolkit::BeginRun(screen, args[0], args[0]));
  screen.PrintHeader(kTitle);
  if (args.size() != 3) toolkit::StopWithUsage(std::string(kUsage));
  const rescale::Factors factors{ReadFactor(args[1], "shrink"), ReadFactor(args[2], "elevation")};
  const TrackFiles files(args[0]);
  toolkit::platform::SayWhenInterrupted("the track was left as it was");

  std::optional<TrackContent> content;
  toolkit::RunStep(screen, kCheckStep, [&] { content = CheckFilesOf(args[0], files, args); });
  Intermediates intermediates;

  toolkit::ScreenSteps read_steps(screen, kReadSteps);
  const n1object::N1Object model =
      rescale::ReadScaledObject(read_steps, content->object, files.object, factors);
  const std::string kept = rescale::KeptWithoutRescaling(model);
  screen.PrintLine();

  std::vector<std::uint8_t> object;
  {
    // The room for the new object is made ready while slotfill writes.
    toolkit::BinaryWriter out;
    std::optional<ids::IdTable> table;
    toolkit::RunStep(screen, kTempFileStep, [&] {
      screen.Flush();  // slotfill writes to the same screen
      const toolkit::HelperWaitShown waiting(screen, kTempFileStep.label);
      // Its IDs are the offsets of the records of the object just read.
      table.emplace(
          intermediates.slot_file().Create(static_cast<std::int64_t>(content->object.size()),
                                           [&] { out.ReserveTouched(rescale::BuildRoom(model)); }));
    });
    toolkit::ScreenSteps build_steps(screen, kBuildSteps);
    const rescale::BuildInput input{files.object, factors, content->marked};
    object = rescale::BuildScaledObject(build_steps, model, input, *table, std::move(out));
  }  // the table is not used past here: Remove unmaps offsets.tmp, then removes it
  screen.PrintLine();
  // The journal's checksums of the two files staged from memory are taken
  // from the bytes, beside the steps up to the replacement.
  toolkit::StagedContent object_content, trk_content;
  toolkit::SideTask object_sum([&] { object_content = toolkit::ContentOf(object); });

  std::optional<toolkit::StagedOutput> staged_object;
  std::optional<toolkit::StagedOutput> staged_trk;
  toolkit::RunStep(screen, kTrkStep, [&] {
    const auto trk =
        rescale::RescaleTrk(content->trk, {factors.shrink, factors.elevation}, files.trk);
    toolkit::SideTask trk_sum([&] { trk_content = toolkit::ContentOf(trk); });
    StageBothSynced(files, object, trk, staged_object, staged_trk);
    trk_sum.Wait();
  });

  toolkit::RunStep(screen, kTxtStep, [&] {
    screen.Flush();  // linescale writes to the same screen
    std::string rescaled;
    {
      const toolkit::HelperWaitShown waiting(screen, kTxtStep.label);
      rescaled = RunLinescale(files, factors.shrink, intermediates);
    }
    auto staged_txt = toolkit::StagedOutput::Adopt(rescaled, files.txt);
    object_sum.Wait();
    ReplaceTrack(args[0], *staged_object, *staged_trk, staged_txt, object_content, trk_content);
  });

  toolkit::RunStep(screen, kDeleteStep, [&] { intermediates.Remove(); });
  if (!kept.empty()) screen.PrintWrapped(kept + "\n");
  screen.PrintLine();
  screen.Print("The track was modified\n\n");
  return 0;
}

}  // namespace trackfit
