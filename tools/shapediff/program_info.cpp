/*
 * Holds the help text of shapediff and the names of its options as one constant, which main passes
 * to toolkit::RunMainWithOptions. The options found on the command line then reach ParseOptions in
 * the driver, which looks them up by the same spellings, so a name added or changed here needs its
 * counterpart there. The text also repeats facts that the driver decides, such as the default
 * context and the meaning of each exit status, and has to be kept in step with it by hand.
 */
#include "shapediff/program_info.hpp"

namespace shapediff {

// Every text is plain ASCII and fits 80 columns; the options column and the
// status column line up with the standard options that HelpText adds.

// shapediff's own options: -U and --unified, and --color, take their value
// in the next word or in the same one ("-U0", "--unified=3",
// "--color=always").
constexpr std::string_view kShapeDiffFlags[] = {"-q", "--brief", "--stat"};
// ParseOptions looks up -U and --unified as two separate names, so both have to be listed although
// they set the same number.
constexpr std::string_view kShapeDiffValueOptions[] = {"-U", "--unified", "--color"};

// Declared extern in the header so that main can refer to it, and kept in the namespace shapediff
// so that it does not clash with the constant of the same name in reshape. The "1 when not given"
// under options is the initial value of Options::context, and auto as the default colour is that
// of Options::color; neither is taken from there automatically.
const toolkit::ProgramInfo kProgramInfo{
    .name = "shapediff",
    .purpose = "Shows what differs between two 3DO objects, record by record.",
    .usage = "shapediff [-q | --stat] [-U <n>] [--color=<when>] <old 3do> <new 3do>",
    .description =
        "Reads two objects of one variant (N1, N2 or GP) and prints the records that\n"
        "differ as the lines unshape writes for them, in the manner of diff -u: \"-\"\n"
        "for the old object's line (with the ID the record has there), \"+\" for the\n"
        "new one's, under a heading that names the section (the header lines,\n"
        "vertex.def, flavor.def, an N2 or GP section), with records that are the same\n"
        "around them. Records are matched by what they hold and by the records their\n"
        "references name, not by their IDs, so a record added in the middle shows as\n"
        "one line although every ID after it moved. GP references are not known as\n"
        "such: GP records are compared as they stand.\n"
        "\"-\" reads one of the objects from standard input.\n"
        "Called by git as a diff driver (seven arguments: path, old file, old hash,\n"
        "old mode, new file, new hash, new mode) it compares the two files git gives\n"
        "and ends with status 0 whether or not they differ:\n"
        "  git config diff.3do.command shapediff; echo '*.3do diff=3do' >>.gitattributes",
    .options =
        "  -q, --brief  only say whether the objects differ\n"
        "  --stat       the numbers of records changed, moved, added and removed, by\n"
        "               kind\n"
        "  -U <n>, --unified=<n>\n"
        "               <n> records of context around each change (1 when not given)\n"
        "  --color=<when>\n"
        "               colour the output as git does: auto (on a terminal, unless\n"
        "               NO_COLOR is set; the default), always or never",
    .exit_status =
        "  0            the objects hold the same records (or git called it)\n"
        "  1            the objects differ\n"
        "  2            trouble: a file that cannot be read, a damaged object, two\n"
        "               variants, or a wrong command line",
    .files =
        "  <old 3do>    only read\n"
        "  <new 3do>    only read; no file is written",
    .examples =
        "shapediff car.3do car2.3do\n"
        "shapediff --stat car.3do car2.3do",
    .flags = kShapeDiffFlags,
    .value_options = kShapeDiffValueOptions,
    .conversion = false,
};

}  // namespace shapediff
