#pragma once
// reshape <3do file>: flavor.def and vertex.def back to an N1 or N2 3DO file.
//
// The new file is built in memory and put in place only when it is complete,
// so a stop leaves the old file exactly as it was (or still absent) and no
// temporary file behind; the offsets.tmp that the run's slotfill made is
// removed after a stop too.
#include <string>
#include <string_view>
#include <vector>

#include "binary/binary_writer.hpp"
#include "console/screen.hpp"
#include "console/warnings.hpp"
#include "ids/id_table.hpp"
#include "text/text_reader.hpp"

namespace reshape {

inline constexpr std::string_view kTitle = "Reshape v5.21";
inline constexpr std::string_view kUsage = "       reshape <3do file>";
// The exit status when offsets.tmp cannot be removed at the end.
inline constexpr int kCleanUpFailed = 255;

// The build after the table is ready: reads the type line of vertex.def and
// hands the files to the N1 or the N2 writer ("Type of file not specified"
// for any other type). What the object holds that unshape will not show
// back as it was written goes to `warnings`, when given.
void Build(toolkit::Screen& screen, toolkit::TextReader& flavor, toolkit::TextReader& vertex,
           ids::IdTable& table, toolkit::BinaryWriter& out, toolkit::Warnings* warnings = nullptr);

// The whole program in the current folder, with the definition files read
// from `folder` (-d); returns the exit status, fatal stops are thrown
// (toolkit::RunMain prints them).
int Run(toolkit::Screen& screen, const std::vector<std::string>& args,
        const std::string& folder = ".");

// reshape --check: the definition files read and built exactly as Run does,
// with the same warnings and the same stops, into memory only. No object,
// no offsets.tmp (the ID table is kept in memory, so slotfill is not
// started) and no other file is written; the object's name is only shown.
// Returns 0 when a build would succeed; a stop is thrown as by Run.
int Check(toolkit::Screen& screen, const std::vector<std::string>& args,
          const std::string& folder = ".");

}  // namespace reshape
