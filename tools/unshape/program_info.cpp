/*
 * Holds the command's help and version texts in one constant, along with the options it accepts,
 * split by whether a value follows. The main function passes that constant to the option parser
 * and then asks for the same options by their spelling, so a renamed option has to change in the
 * lists, in the texts here and in main.
 */
#include "unshape/program_info.hpp"

#include "unshape/driver.hpp"

namespace unshape {

// Every text is plain ASCII and fits 80 columns; the options column and the
// status column line up with the standard options that HelpText adds.

// unshape's own options.
constexpr std::string_view kUnshapeFlags[] = {"--partial", "--stdout"};
// Kept apart from the flags because the word after -d is its value: main reads it with Value,
// while the flags are only tested with Has.
constexpr std::string_view kUnshapeValueOptions[] = {"-d"};

// A const at namespace scope is private to its source file unless declared extern first; the
// declaration in the included header is what lets main link to this one. The designated
// initializers must stay in the order of the struct's members. Adjacent literals are joined as
// they stand, so each line but a text's last needs its own \n.
const toolkit::ProgramInfo kProgramInfo{
    .name = "unshape",
    .purpose = "Turns a 3DO object file into two text files that any editor can change.",
    .usage =
        "unshape [--partial] [-d <folder>] <3do file>\n"
        "unshape --stdout <3do file>",
    .description =
        "Reads <3do file>, an N1, N2 or GP object (the variant is told by the file's\n"
        "first four bytes), and writes two definition files, flavor.def and\n"
        "vertex.def, in the current folder, replacing any that are there.\n"
        "Each record line starts with a keyword and the record's ID; lines that start\n"
        "with REM are comments. Change the numbers with any text editor, then build\n"
        "the object again with \"reshape <3do file>\" (N1 and N2 objects). The 3DO file\n"
        "itself is only read. \"unshape -\" reads the object from standard input.\n"
        "Both files are replaced together once the whole object is read: after a stop\n"
        "they are as they were. Lines that start with \"Warning:\" before the last rule\n"
        "tell what does not fit (a header that does not match the file, a file name\n"
        "that reshape will not read back as one word); the files are written anyway.",
    .options =
        "  --partial    after a stop, write what was read up to it into the two files\n"
        "               (for recovering a damaged object), as far as it got\n"
        "  -d <folder>  write the two files into <folder> instead of the current folder\n"
        "               (made when missing), so that objects can be worked on side by\n"
        "               side: unshape -d car car.3do; reshape -d car car.3do\n"
        "  --stdout     print flavor.def, then vertex.def, to standard output and write\n"
        "               no file (for grep, pipes and git: diff.3do.textconv)",
    .exit_status =
        "  0            the definition files were written\n"
        "  1            the run stopped; the screen says why (a file that cannot be\n"
        "               opened, a damaged object)\n"
        "  2            wrong command line",
    .files =
        "  flavor.def   the object's header lines and one line per flavor (typed record)\n"
        "  vertex.def   the type line (TYP 1, 2 or 3) and one line per vertex record",
    .examples =
        "unshape car.3do\n"
        "unshape -d car car.3do",
    .flags = kUnshapeFlags,
    .value_options = kUnshapeValueOptions,
    .title = kTitle,
};

}  // namespace unshape
