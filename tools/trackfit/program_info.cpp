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
        "Works on the track's three files, named after <track name>, which may hold a\n"
        "folder (tracks/oval): <track name>.3do (an N1 object), <track name>.trk and\n"
        "<track name>.txt. The shrink factor multiplies horizontal sizes (x and y), the\n"
        "elevation factor heights (z); scaled values are truncated toward zero. With a\n"
        "shrink factor above 1 the track's main F11 list and the first list in it are\n"
        "lengthened: each entry after the first is repeated k times, k being the factor\n"
        "rounded up to a whole number. linescale rescales the TXT file by the shrink\n"
        "factor.\n"
        "The factors are decimal numbers such as 1.5, 0.8 or 2; anything else is\n"
        "refused before a file is read. The three files are replaced together at the\n"
        "end; after any stop all three are as they were.\n"
        "The object is rescaled in memory, without definition files: flavor.def and\n"
        "vertex.def in the folder are never read, written or deleted. trackfit starts\n"
        "slotfill and linescale (beside trackfit, or on PATH); the offsets.tmp and\n"
        "the temporary TXT file that they make are deleted at the end, after a stop\n"
        "too. linescale's output must be the TXT file with only its numbers changed.",
    .options = "",
    .exit_status =
        "  0            the track was modified\n"
        "  1            the run stopped; the screen says why, and the track's files\n"
        "               are unchanged\n"
        "  2            wrong command line, or a factor that is not a number or is too\n"
        "               large or too small for a factor",
    .files =
        "  <track name>.3do, <track name>.trk, <track name>.txt\n"
        "               the track, replaced together\n"
        "  <track name>.txt.tmp<number>-<number>\n"
        "               the TXT file as linescale rescales it, deleted at the end\n"
        "  offsets.tmp  the ID table, made by slotfill in the current folder and\n"
        "               deleted at the end",
    .examples =
        "trackfit oval 1.5 1.2\n"
        "trackfit tracks/oval 0.8 1",
    .title = kTitle,
};

}  // namespace trackfit
