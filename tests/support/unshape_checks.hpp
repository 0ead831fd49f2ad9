#pragma once
// Checks shared by the tests of the tagged readers (N2 and GP), on top of
// the in-memory conversion of unshape_convert.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "readers/conversion.hpp"
#include "support/unshape_convert.hpp"

namespace testing_support {

// A conversion that must end with DONE: its type line and the one-line screen
// of a tagged variant ("Processing      obj.3do [N2 3DO File] DONE").
void ExpectDone(const Converted& r, int type);

// A table of conversions that end with DONE, each with its expected texts
// (LF line ends; compared as CR LF).
struct ConvertCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::string flavor;
  std::string vertex;
};
void ExpectCases(const std::vector<ConvertCase>& cases, int type);

// Converts `rounds` random files of RandomTaggedFile and checks that each run
// ends with DONE or StopRun and that the definition files stay within a
// small multiple of the input; returns how many ended with DONE.
int CheckRandomTaggedFiles(std::uint32_t seed, int rounds, std::int32_t magic,
                           std::span<const std::string_view> tags,
                           std::span<const std::int32_t> codes, int head_bytes);

// Reads each file, and `large` whole and cut short at 24 places, with
// `process` (WriteN2Definitions or WriteGPDefinitions) three times: its table lines
// made on a second thread whatever the tables' size, from the size a run
// uses, and in one thread. Each time the definition files, the stop and the
// percentages shown on the way are the same.
void CheckTablesAsideAsInOneThread(std::vector<std::vector<std::uint8_t>> files,
                                   const std::vector<std::uint8_t>& large,
                                   void (*process)(readers::Conversion&));

}  // namespace testing_support
