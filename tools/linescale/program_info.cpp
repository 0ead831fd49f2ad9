#include "linescale/program_info.hpp"

namespace linescale {

// Every text is plain ASCII and fits 80 columns; the options column and the
// status column line up with the standard options that HelpText adds.

const toolkit::ProgramInfo kProgramInfo{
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
        "the track's TXT file, the file names after \"--\", so that no name is read\n"
        "as an option.",
    .options = "",
    .exit_status =
        "  0            <out> was written\n"
        "  1            <in> is missing, cannot be read or is 2 GiB or larger; a whole\n"
        "               number, or its product, does not fit 32 bits; a number with a\n"
        "               fraction has more than 12 significant digits or is too large\n"
        "               when scaled; <out> cannot be written; <factor> is not a\n"
        "               number; or memory ran out. <out> is left as it was\n"
        "  2            wrong command line",
    .files =
        "  <in>         only read\n"
        "  <out>        replaced whole once it is written, or left as it was",
    .examples = "linescale oval.txt oval.new 1.5",
};

}  // namespace linescale
