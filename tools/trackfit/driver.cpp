#include "trackfit/driver.hpp"

#include <charconv>
#include <optional>

#include "commands/commands.hpp"
#include "console/run_start.hpp"
#include "fields/number_format.hpp"
#include "files/files.hpp"
#include "files/track_journal.hpp"
#include "ids/made_slot_file.hpp"
#include "platform/cleanup.hpp"
#include "platform/durable.hpp"
#include "platform/side_task.hpp"
#include "rescale/object_round_trip.hpp"
#include "rescale/scaled_object.hpp"
#include "rescale/trk_walk.hpp"
#include "scaling/scaling.hpp"
#include "stop/fatal.hpp"
#include "trackfit/step_lines.hpp"
#include "trackfit/track_files.hpp"

namespace trackfit {
namespace {

// A factor that is not entirely a number is refused before anything is read.
float ReadFactor(const std::string& text, std::string_view which) {
  const auto factor = toolkit::ParseFactor(text);
  if (!factor) {
    std::string message = "The ";
    message.append(which);
    message += " factor is not a number: \"" + text + "\"\n";
    message.append(kUsage);
    toolkit::SyntaxError(std::move(message));
  }
  return *factor;
}

// The files a run makes besides the track's own: offsets.tmp once slotfill
// has been started, <track>.new once linescale has. Whatever happens, they
// do not outlive the run. An offsets.tmp that was there before and that
// slotfill could not replace (a read-only one) is not the run's and stays.
class Intermediates {
 public:
  explicit Intermediates(const TrackFiles& files) : files_(files) {}
  ~Intermediates() { Remove(); }
  Intermediates(const Intermediates&) = delete;
  Intermediates& operator=(const Intermediates&) = delete;

  reshape::MadeSlotFile& slot_file() { return slot_file_; }
  void LinescaleStarted() { fresh_ = true; }
  void Remove() {
    slot_file_.Remove();
    if (fresh_) toolkit::DeleteQuietly(files_.fresh);
    fresh_ = false;
  }

 private:
  const TrackFiles& files_;
  reshape::MadeSlotFile slot_file_;
  bool fresh_ = false;
};

// "linescale <track>.txt <track>.new <factor>": its exit status and its
// output are checked; the stale output of an earlier run is never taken. A
// <track>.new that is a link, a folder or a FIFO is not the run's: it stops
// the run and is left as it is.
void RunLinescale(const TrackFiles& files, float shrink, Intermediates& intermediates) {
  toolkit::CheckOwnFile(files.fresh);
  toolkit::DeleteQuietly(files.fresh);
  intermediates.LinescaleStarted();
  toolkit::platform::RegisterTemporary(files.fresh);
  const auto status = toolkit::RunLinescale(files.txt, files.fresh, FactorArgument(shrink));
  if (!status) toolkit::QuickEnd("Couldn't start linescale");
  if (*status != 0) {
    std::string message = "linescale could not rescale " + files.txt + " (exit status ";
    toolkit::AppendNumber(message, *status, 0);
    message += ")";
    toolkit::QuickEnd(std::move(message));
  }
  if (!toolkit::FileExists(files.fresh)) {
    toolkit::QuickEnd("linescale did not write " + files.fresh);
  }
  toolkit::CheckOwnFile(files.fresh);
}

// All three files are finished: now they replace the track's files, one
// rename each, as one step. A journal beside the track names the three and
// keeps the old files, so that a crash in between is made good by the next
// run; should a rename fail, the files already replaced get their old
// content back. Signals wait until the track is whole again.
// `object_content` and `trk_content` are what the two files staged from
// memory hold; the text file, which linescale wrote, is read back.
void ReplaceTrack(const std::string& track, toolkit::StagedFile& object, toolkit::StagedFile& trk,
                  toolkit::StagedFile& txt, const toolkit::StagedContent& object_content,
                  const toolkit::StagedContent& trk_content) {
  const toolkit::platform::SignalsHeld held;
  std::vector<toolkit::StagedReplacement> replacements{
      {object.temp_path(), object.target(), object_content},
      {trk.temp_path(), trk.target(), trk_content},
      {txt.temp_path(), txt.target()}};
  auto journal = toolkit::TrackJournal::Begin(track, replacements);
  try {
    object.Commit();
    trk.Commit();
    txt.Commit();
  } catch (const toolkit::FatalStop&) {
    journal.PutBack();
    throw;
  }
  journal.Finish();
}

// The new object and TRK as staged files, both synced to the disk before
// this returns: the object is synced on a second thread while the TRK is
// written and synced. A stop is the one that staging and syncing the
// object, then the TRK, one after the other, meets first.
void StageBothSynced(const TrackFiles& files, std::span<const std::uint8_t> object,
                     std::span<const std::uint8_t> trk,
                     std::optional<toolkit::StagedFile>& staged_object,
                     std::optional<toolkit::StagedFile>& staged_trk) {
  using Sync = toolkit::StagedFile::Sync;
  staged_object.emplace(files.object, object, Sync::Later);
  toolkit::SideTask object_sync([&] { staged_object->SyncNow(); });
  bool trk_synced = false;
  try {
    staged_trk.emplace(files.trk, trk, Sync::Later);
    trk_synced = toolkit::platform::SyncPath(staged_trk->temp_path());
  } catch (const toolkit::FatalStop&) {
    object_sync.Wait();  // the object's stop comes first
    throw;
  }
  object_sync.Wait();
  if (!trk_synced) toolkit::WriteError(files.trk);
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
    if (stop.kind() == toolkit::FatalStop::Kind::FileError && EndsWithTrackExtension(track) &&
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
  if (args.size() != 3) toolkit::SyntaxError(std::string(kUsage));
  const Factors factors{ReadFactor(args[1], "shrink"), ReadFactor(args[2], "elevation")};
  const TrackFiles files(args[0]);

  std::optional<TrackContent> content;
  toolkit::RunStep(screen, kCheckStep, [&] { content = CheckFilesOf(args[0], files, args); });
  Intermediates intermediates(files);

  toolkit::ScreenSteps read_steps(screen, kReadSteps);
  const ScaledObject model = ReadScaledObject(read_steps, content->object, files.object, factors);
  const std::string kept = KeptWithoutRescaling(model);
  screen.PrintLine();

  std::vector<std::uint8_t> object;
  {
    // The room for the new object is made ready while slotfill writes.
    toolkit::BinaryWriter out;
    std::optional<reshape::IdTable> table;
    toolkit::RunStep(screen, kTempFileStep, [&] {
      screen.Flush();  // slotfill writes to the same screen
      // Its IDs are the offsets of the records of the object just read.
      table.emplace(
          intermediates.slot_file().Create(static_cast<std::int64_t>(content->object.size()),
                                           [&] { out.ReserveTouched(BuildRoom(model)); }));
    });
    toolkit::ScreenSteps build_steps(screen, kBuildSteps);
    const BuildInput input{content->object, files.object, factors, content->marked};
    object = BuildScaledObject(build_steps, model, input, *table, std::move(out));
  }  // the table is not used past here: Remove unmaps offsets.tmp, then removes it
  screen.PrintLine();
  // The journal's checksums of the two files staged from memory are taken
  // from the bytes, beside the steps up to the replacement.
  toolkit::StagedContent object_content, trk_content;
  toolkit::SideTask object_sum([&] { object_content = toolkit::ContentOf(object); });

  std::optional<toolkit::StagedFile> staged_object;
  std::optional<toolkit::StagedFile> staged_trk;
  toolkit::RunStep(screen, kTrkStep, [&] {
    const auto trk = RescaleTrk(content->trk, {factors.shrink, factors.elevation}, files.trk);
    toolkit::SideTask trk_sum([&] { trk_content = toolkit::ContentOf(trk); });
    StageBothSynced(files, object, trk, staged_object, staged_trk);
    trk_sum.Wait();
  });

  toolkit::RunStep(screen, kTxtStep, [&] {
    screen.Flush();  // linescale writes to the same screen
    RunLinescale(files, factors.shrink, intermediates);
    auto staged_txt = toolkit::StagedFile::Adopt(files.fresh, files.txt);
    object_sum.Wait();
    ReplaceTrack(args[0], *staged_object, *staged_trk, staged_txt, object_content, trk_content);
  });

  toolkit::RunStep(screen, kDeleteStep, [&] { intermediates.Remove(); });
  if (!kept.empty()) screen.Print(kept + "\n");
  screen.PrintLine();
  screen.Print("The track was modified\n\n");
  return 0;
}

}  // namespace trackfit
