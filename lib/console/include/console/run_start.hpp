#pragma once
// What unshape, reshape and trackfit do before their banner, before any
// file is read or made: one run per folder, and a track left half changed
// by an interrupted trackfit made whole.
#include <string>
#include <vector>

#include "console/definitions_journal.hpp"
#include "console/screen.hpp"
#include "platform/folder_lock.hpp"

namespace toolkit {

inline constexpr std::string_view kWaitingLine = "Waiting for another run in this folder ...\n";

// Locks the current folder (offsets.tmp and the definition files), the
// folder of `file` (the object, or the track's base name) and the
// `folders` given (the definition files' folder of -d). When another run
// holds one of them, kWaitingLine is printed and the run waits for it. Then,
// when `track` is not empty and a journal of it is there, the interrupted
// trackfit is finished or undone and the line that says so is shown
// (Notice). A folder that cannot be locked stops the run. Then an
// interrupted replacement of the definition files in their folder (the
// first of `folders`, or the current one) is finished or said, as
// RecoverDefinitions does for `definitions`, and the temporary files that
// runs killed outright left in the locked folders are removed
// (RemoveFilesOfEndedRuns). The locks last as long as the returned value.
platform::FolderLocks BeginRun(Screen& screen, const std::string& file, const std::string& track,
                               const std::vector<std::string>& folders = {},
                               DefinitionFiles definitions = DefinitionFiles::Unused);

// The track an object belongs to when it is one: "oval" for "oval.3do"
// (the extension in any case), empty for any other name.
std::string TrackOfObject(const std::string& object);
// True when `name` is longer than `extension` (".3do", in lower case) and
// ends with it, in any letter case.
bool HasExtension(std::string_view name, std::string_view extension);

// A line of its own that the user must see: printed at once in a log; on a
// terminal, where the banner clears the screen and the steps have their
// rows, after the run's last line (PrintNotices).
void Notice(Screen& screen, std::string line);
// The notices kept for the end of a run on a terminal (RunMain calls it).
void PrintNotices(Screen& screen);

}  // namespace toolkit
