/*
 * Holds one constant description per program, which HelpText, VersionText and the option parsing
 * in RunMainWithOptions read. Most fields are only printed, but flags and own_options decide how
 * the command line is taken. Without own_options an unknown word that starts with "--" is refused
 * with status 2; slotfill, linescale and shapeview set it and get their words untouched. No entry
 * sets title or conversion, so --version prints a single line and the stop context gets the
 * default. The last line of a text needs no newline, because AppendLines ends each line itself.
 */
#include "toolkit/program_info.hpp"

namespace toolkit::programs {

// Every text is plain ASCII and fits 80 columns; the options column and the
// status column line up with the standard options that HelpText adds.

// unshape's own options.
constexpr std::string_view kUnshapeFlags[] = {"--partial"};

// The usage and options texts only tell about --partial; it is the flags entry that makes the
// parser accept it. Without that entry "unshape --partial car.3do" would be refused as an unknown
// option. The flag may stand anywhere before a "--": "unshape car.3do --partial" leaves car.3do as
// the only argument. A lone "-" is too short to count as a long option, so it reaches the body as
// the name for standard input. The flags live in an array of their own because the span only
// points at them.
constexpr ProgramInfo kUnshape{
    .name = "unshape",
    .purpose = "Turns a 3DO object file into two text files that any editor can change.",
    .usage = "unshape [--partial] <3do file>",
    .description =
        "Reads <3do file>, an N1, N2 or GP object (the variant is told by the file's\n"
        "first four bytes), and writes two definition files in the current folder,\n"
        "replacing any that are there:\n"
        "  flavor.def   the object's header lines and one line per flavor (typed record)\n"
        "  vertex.def   the type line (TYP 1, 2 or 3) and one line per vertex record\n"
        "Each record line starts with a keyword and the record's ID; lines that start\n"
        "with REM are comments. Change the numbers with any text editor, then build\n"
        "the object again with \"reshape <3do file>\" (N1 and N2 objects). The 3DO file\n"
        "itself is only read. \"unshape -\" reads the object from standard input.\n"
        "Both files are replaced together once the whole object is read: after a stop\n"
        "they are as they were. Lines that start with \"Warning:\" before the last rule\n"
        "tell what does not fit (a header that does not match the file, a file name\n"
        "that reshape will not read back as one word); the files are written anyway.\n"
        "Example: unshape car.3do",
    .options =
        "  --partial    after a stop, write what was read up to it into the two files\n"
        "               (for recovering a damaged object), as far as it got",
    .exit_status =
        "  0            the definition files were written\n"
        "  1            the run stopped; the screen says why (a file that cannot be\n"
        "               opened, a damaged object)\n"
        "  2            wrong command line",
    .flags = kUnshapeFlags,
};

// There are no options here, so the help lists just --help, --version and "--", and "reshape
// --partial car.3do" is refused with the usage line below. An object whose name starts with "--"
// has to follow a "--". Status 255 can only come from the body, whose result is returned
// unchanged, while a refused option gives 2 before the body starts. The two definition file names
// are the ones unshape's text gives, so both texts must change together.
constexpr ProgramInfo kReshape{
    .name = "reshape",
    .purpose = "Builds a 3DO object file from the definition files flavor.def and vertex.def.",
    .usage = "reshape <3do file>",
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
        "reshape starts slotfill (beside reshape, or on PATH) to make its ID table\n"
        "offsets.tmp in the current folder, and deletes it after a successful build.\n"
        "Example: reshape car.3do",
    .options = "",
    .exit_status =
        "  0            the object was built\n"
        "  1            the build stopped; the screen says why, and <3do file> is\n"
        "               unchanged\n"
        "  2            wrong command line\n"
        "  255          the object was built, but offsets.tmp could not be deleted",
};

// Only words with two dashes are taken as options, so a factor such as -1.5 gets through to the
// body, which has to judge the factors itself. A track named --oval is given as "trackfit --
// --oval 1.5 1.2"; the "--" is removed and three words are left. By the rules in the text, a size
// of -7 with factor 1.5 becomes -10.5 and then -10, and a shrink factor of 1.5 gives k = 2, while
// 0.8 lengthens nothing.
constexpr ProgramInfo kTrackfit{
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
        "trackfit starts slotfill and linescale (beside trackfit, or on PATH) and uses\n"
        "flavor.def, vertex.def, offsets.tmp and <track name>.new in the current\n"
        "folder, which it deletes at the end.\n"
        "Example: trackfit oval 1.5 1.2",
    .options = "",
    .exit_status =
        "  0            the track was modified\n"
        "  1            the run stopped; the screen says why, and the track's files\n"
        "               are unchanged\n"
        "  2            wrong command line, or a factor that is not a number",
};

// With own_options set, "slotfill --fast" runs and writes the table, where another program would
// refuse the word; that is what makes "other arguments are ignored" true. A --help or --version
// before any "--" is still answered, and then no table is written. The slot count and the byte
// count belong together: 3,200,000 times 4 is 12,800,000. The statuses are the body's own, with 31
// last because it covers what the others do not.
constexpr ProgramInfo kSlotfill{
    .name = "slotfill",
    .purpose = "Creates offsets.tmp, the empty ID table that reshape and trackfit use.",
    .usage = "slotfill",
    .description =
        "Writes offsets.tmp in the current folder: 3,200,000 slots of four bytes,\n"
        "12,800,000 bytes in all, every byte 0xFF (an empty slot). An existing\n"
        "offsets.tmp is replaced. reshape and trackfit start slotfill themselves, so\n"
        "there is no need to run it by hand. Nothing is printed when it succeeds;\n"
        "other arguments are ignored. A failure prints one line,\n"
        "\"Runtime error NNN at XXXX:XXXX.\", with NNN the exit status.",
    .options = "",
    .exit_status =
        "  0            offsets.tmp was written\n"
        "  3            the folder does not exist\n"
        "  4            no file handle is free\n"
        "  5            access denied (a read-only offsets.tmp or folder)\n"
        "  101          the disk is full\n"
        "  31           any other failure",
    .own_options = true,
};

constexpr ProgramInfo kLinescale{
    .name = "linescale",
    .purpose = "Rescales the numbers of a text file, such as a track's TXT file.",
    .usage = "linescale <in> <out> <factor>",
    .description =
        "Writes <out> as a copy of <in> in which every standalone decimal number\n"
        "(optional sign, digits, optional fraction; not touching a letter, a digit or\n"
        "_ on either side) is multiplied by <factor>. Whole numbers are truncated\n"
        "toward zero; numbers with a fraction keep their number of decimals, rounded.\n"
        "Every other byte is copied unchanged; nothing is printed when it succeeds,\n"
        "and a failure is one line on standard error. trackfit starts linescale for\n"
        "the track's TXT file. Every word is taken as it stands, so that no file\n"
        "name is read as an option.\n"
        "Example: linescale oval.txt oval.new 1.5",
    .options = "",
    .exit_status =
        "  0            <out> was written\n"
        "  1            <in> is missing, <out> cannot be written, or <factor> is not\n"
        "               a number; <out> is left as it was\n"
        "  2            wrong command line",
    // trackfit hands it the track's file names, which may begin with "--".
    .own_options = true,
};

// The "--" is described in the options text because HelpText leaves its own lines about it out
// when own_options is set. It also stays among the words, so the body can see where the options
// end. The parser knows nothing of -o: "shapeview -o --help" shows the help, and a -o without a
// file is the body's to refuse. "-o <svg file>" fills the whole options column, so its explanation
// starts on the next line.
constexpr ProgramInfo kShapeview{
    .name = "shapeview",
    .purpose = "Draws an N1 3DO object as an SVG picture, seen from above and from the side.",
    .usage = "shapeview [-o <svg file>] <3do file> [<3do file>]",
    .description =
        "Reads <3do file>, an N1 object, and writes a picture of it beside it, named\n"
        "after it with .svg (car.3do gives car.svg): its polygons (the F01 and F02\n"
        "flavors) seen from above (x, y) and from the side (x, z), each view with a\n"
        "scale bar in the file's own units and the bounding box; vertices that no\n"
        "edge reaches are dots. Any web browser shows it.\n"
        "With two objects both are drawn on the same axes, the first faint and the\n"
        "second strong, to compare a track before and after trackfit, or an object\n"
        "before and after an edit; the picture is named after the second.\n"
        "\"-\" reads an object from standard input; its picture then needs -o.\n"
        "A summary goes to standard output: the record counts by kind, the bounding\n"
        "box of each object and, with two objects, the ratios of their extents in x,\n"
        "y and z.\n"
        "Example: shapeview -o compare.svg old.3do new.3do",
    .options =
        "  -o <svg file>\n"
        "               write the picture to this file instead\n"
        "  --           end of the options: the words after it are file names even\n"
        "               when they start with \"-\"",
    .exit_status =
        "  0            the picture was written\n"
        "  1            a file cannot be read or written, or is not an N1 object\n"
        "  2            wrong command line",
    .own_options = true,
};

}  // namespace toolkit::programs
