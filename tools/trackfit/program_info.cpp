#include "trackfit/program_info.hpp"

#include "trackfit/driver.hpp"

namespace trackfit {

// Every text is plain ASCII and fits 80 columns; the options column and the
// status column line up with the standard options that HelpText adds.

const toolkit::ProgramInfo kProgramInfo{
    .name = "trackfit",
    .purpose = "Rescales a whole track: its 3DO, TRK and TXT files.",
    .usage = "trackfit <track name> <shrink factor> <elevation factor>",
    .description =
        "Works on the track's three files in the current folder: <track name>.3do (an\n"
        "N1 object), <track name>.trk and <track name>.txt. The shrink factor\n"
        "multiplies horizontal sizes (x and y), the elevation factor heights (z);\n"
        "scaled values are truncated toward zero. With a shrink factor above 1 the\n"
        "track's main F11 list and the first list in it are lengthened: each entry\n"
        "after the first is repeated k times, k being the factor rounded up to a\n"
        "whole number. linescale rescales the TXT file by the shrink factor.\n"
        "The factors are decimal numbers such as 1.5, 0.8 or 2; anything else is\n"
        "refused before a file is read. The three files are replaced together at the\n"
        "end; after any stop all three are as they were.\n"
        "The object is rescaled in memory, without definition files: flavor.def and\n"
        "vertex.def in the folder are never read, written or deleted. trackfit starts\n"
        "slotfill and linescale (beside trackfit, or on PATH); the offsets.tmp and\n"
        "<track name>.new that they make in the current folder are deleted at the end,\n"
        "after a stop too.\n"
        "Example: trackfit oval 1.5 1.2",
    .options = "",
    .exit_status =
        "  0            the track was modified\n"
        "  1            the run stopped; the screen says why, and the track's files\n"
        "               are unchanged\n"
        "  2            wrong command line, or a factor that is not a number",
    .title = kTitle,
};

}  // namespace trackfit
