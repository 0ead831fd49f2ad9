/*
 * Holds the help text of reshape as one constant, which main hands to toolkit::RunMainWithOptions
 * together with the command line. Beside the text stand two lists of option names, one for options
 * that stand alone and one for options that take a value; main asks for the same names through
 * GivenOptions. Nothing is computed here: the words describe what Run and Check do, so a change to
 * an option, a status or a file there needs the same change in this text.
 */
#include "reshape/program_info.hpp"

#include "reshape/driver.hpp"

namespace reshape {

// Every text is plain ASCII and fits 80 columns; the options column and the
// status column line up with the standard options that HelpText adds.

// reshape's own options.
constexpr std::string_view kReshapeFlags[] = {"--check"};
// main reads this one with "." as the fallback, so a run without -d takes its definition files
// from the current folder.
constexpr std::string_view kReshapeValueOptions[] = {"-d"};

// The extern declaration in program_info.hpp gives this const object external linkage; without
// that include it would be local to this file and main would not link. The designated initializers
// must keep the order in which ProgramInfo declares its members. Adjacent literals are joined with
// nothing between them, so a text line needs its own \n unless it is the last of its member. The
// 255 under exit_status is kCleanUpFailed written out by hand, while the title shares kTitle with
// the banner.
const toolkit::ProgramInfo kProgramInfo{
    .name = "reshape",
    .purpose = "Builds a 3DO object file from the definition files flavor.def and vertex.def.",
    .usage =
        "reshape [-d <folder>] <3do file>\n"
        "reshape --check [-d <folder>] <3do file>",
    .description =
        "Reads flavor.def and vertex.def in the current folder, as unshape wrote them\n"
        "and as you edited them, and writes <3do file>: an N1 or an N2 object, as the\n"
        "type line of vertex.def says (TYP 1 or TYP 2; GP objects cannot be built).\n"
        "Every record gets its new place in the file and every reference is rewritten\n"
        "to it. <3do file> is replaced only when the whole object is built: after a\n"
        "stop it is as it was.\n"
        "A mistake in a definition file stops the build with a message and the file\n"
        "and line of the word that caused it; on a terminal the byte position shows\n"
        "at the right end of the banner's fourth line too.\n"
        "A build that succeeds but holds what unshape would not show back as it was\n"
        "written says so in \"Warning:\" lines before the final rule: an ID given twice,\n"
        "a vertex record that no flavor names (N1), a value that unshape would read as\n"
        "a flavor code (N1). The object and the exit status are the same with them.\n"
        "reshape starts slotfill (beside reshape, or on PATH) to make its ID table\n"
        "offsets.tmp in the current folder, and deletes it at the end, after a stop\n"
        "too; an old offsets.tmp that slotfill could not replace is left as it was.",
    .options =
        "  --check      read and build the object as a build would, with the same\n"
        "               warnings and stops, but write nothing: no <3do file> and no\n"
        "               offsets.tmp (slotfill is not needed). <3do file> is only named\n"
        "               on the screen (a definition file or offsets.tmp is refused, as\n"
        "               by a build); the temp file's step shows SKIPPED, and the last\n"
        "               line is \"The file <3do file> can be built\"\n"
        "  -d <folder>  read flavor.def and vertex.def from <folder> instead of the\n"
        "               current folder (offsets.tmp is still made in the current one)",
    .exit_status =
        "  0            the object was built (--check: it can be built)\n"
        "  1            the build stopped; the screen says why, and <3do file> is\n"
        "               unchanged (--check: it cannot be built)\n"
        "  2            wrong command line\n"
        "  255          the object was built, but offsets.tmp could not be deleted",
    .files =
        "  flavor.def   read: the header lines and the flavors, as unshape wrote them\n"
        "  vertex.def   read: the type line and the vertex records\n"
        "  offsets.tmp  the ID table, made by slotfill in the current folder and\n"
        "               deleted at the end",
    .examples =
        "reshape car.3do\n"
        "reshape --check car.3do\n"
        "reshape -d car car.3do",
    .flags = kReshapeFlags,
    .value_options = kReshapeValueOptions,
    .title = kTitle,
};

}  // namespace reshape
