#include "slotfill/program_info.hpp"

namespace slotfill {

// Every text is plain ASCII and fits 80 columns; the options column and the
// status column line up with the standard options that HelpText adds.

const toolkit::ProgramInfo kProgramInfo{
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
    .files = "  offsets.tmp  written in the current folder",
    .examples = "slotfill",
};

}  // namespace slotfill
