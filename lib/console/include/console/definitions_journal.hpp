#pragma once
// The journal that makes unshape's replacement of flavor.def and vertex.def
// one step, even across a kill between the two renames.
//
// Before the first rename, "definitions.pending" is put beside the two files
// (whole or absent: it is renamed into place) with the names and sizes of
// the two staged files; after the second rename it is removed. A run that
// later finds it renames the staged files still there over their targets,
// when each one still there and each target already replaced has the size
// recorded: the two files are then the pair unshape wrote. When they are
// not (a rename that failed, a file changed since), the pair is broken: the
// run says so, and the journal stays until an unshape writes both again.
//
// Format, one record a line:
//   shapekit definitions journal 1
//   <size> <staged flavor.def, a name of the folder>
//   <size> <staged vertex.def, a name of the folder>
//   end
// The staged names are the run's own: "flavor.def.tmp<pid>-<n>" and
// "vertex.def.tmp<pid>-<n>". A journal of any other form is not acted upon.
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "text/text_writer.hpp"

namespace toolkit {

inline constexpr std::string_view kDefinitionsJournalName = "definitions.pending";

// What a run does with the definition files of its folder.
enum class DefinitionFiles {
  Unused,    // nothing: a journal there is left as it is
  Read,      // reshape, shapeobj --apply: a broken pair stops the run
  Replaced,  // unshape: a broken pair is said, and the run goes on to replace it
};

// Puts the two finished writers beside their targets in place as one step:
// the clean-up signals are held, and the journal covers a kill in between.
// A failed rename stops with StopCantWrite; when the first file was put in place,
// the journal stays and the next run says that the pair is broken.
// `flavor_in_place` is set once the first file is in place.
void PutPairInPlace(TextWriter& flavor, TextWriter& vertex, bool& flavor_in_place);

// What a run of the folder `folder` does first when a journal is there:
// finishes the interrupted replacement (a Notice says so) or, when the pair
// is broken, says so (StopRun for DefinitionFiles::Read). A journal not
// of the form above stops the run, naming it.
void RecoverDefinitions(Screen& screen, const std::string& folder, DefinitionFiles use);

}  // namespace toolkit
