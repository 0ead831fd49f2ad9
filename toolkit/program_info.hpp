#pragma once
// The --help and --version facts of every program of the toolkit, in one
// place so that the texts can be read, and checked, side by side. Each
// program's main passes its own to RunMain.
#include "toolkit/program.hpp"

namespace toolkit::programs {

extern const ProgramInfo kUnshape;
extern const ProgramInfo kReshape;
extern const ProgramInfo kTrackfit;
extern const ProgramInfo kSlotfill;
extern const ProgramInfo kLinescale;
extern const ProgramInfo kShapeview;

}  // namespace toolkit::programs
