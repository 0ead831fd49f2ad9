#include "readers/convert.hpp"

#include <array>

#include "binary/binary_reader.hpp"
#include "console/steps.hpp"
#include "fields/number_format.hpp"
#include "readers/n1_header_check.hpp"
#include "readers/variant.hpp"

namespace readers {
namespace {

// "Processing <name, in 12 columns> [N2 3DO File]".
std::string ProcessingLine(const std::string& name, std::string_view variant) {
  std::string line = "Processing ";
  toolkit::AppendPadded(line, name, 12);
  line.append(" [").append(variant).append(" 3DO File]");
  return line;
}

// An N1 object's three steps have no status column: the percentage of a
// long one, "DONE" and "ERROR" follow the label.
constexpr std::array<toolkit::StepLine, 3> kN1Steps = {{
    {"Reading header ... ", {}, {}, true, true},
    {"Reading flavors ... ", {}, {}, true, true},
    {"Reading vertices ... ", {}, {}, true, true},
}};

// An N2 or GP object is read in one step, on the "Processing" line: it fills
// columns 1 to 38 of row 6, so the percentage, "DONE" and "ERROR" stand at
// column 39.
constexpr toolkit::ScreenPlace kTaggedStatus = {39, 6};

}  // namespace

void CheckIsObject(std::span<const std::uint8_t> bytes, std::string_view name) {
  const toolkit::BinaryReader input(bytes);
  if (DetectVariant(input.LongAt(0)) == Variant::N1) CheckN1HeaderReadable(input, name);
}

toolkit::Warnings Convert(toolkit::Screen& screen, std::span<const std::uint8_t> bytes,
                          const std::string& name, toolkit::TextWriter& flavor,
                          toolkit::TextWriter& vertex, FileNames names) {
  CheckIsObject(bytes, name);
  const toolkit::BinaryReader input(bytes);
  const Variant variant = DetectVariant(input.LongAt(0));
  const std::string_view variant_name = variant == Variant::GP   ? "GP"
                                        : variant == Variant::N2 ? "N2"
                                                                 : "N1";
  const std::string processing = ProcessingLine(name, variant_name);
  const std::string tagged_label = processing + " ";
  const toolkit::StepLine tagged_step{tagged_label, kTaggedStatus, kTaggedStatus, true};
  if (variant == Variant::N1) screen.Print(processing + "\n");
  toolkit::ScreenSteps steps(screen, variant == Variant::N1
                                         ? std::span<const toolkit::StepLine>(kN1Steps)
                                         : std::span<const toolkit::StepLine>(&tagged_step, 1));

  Conversion c{steps, input, flavor, vertex, name};
  c.names = names;
  c.file_size = c.input.Size();
  c.input.Seek(4);
  switch (variant) {
    case Variant::GP:
      WriteGPDefinitions(c);
      break;
    case Variant::N2:
      WriteN2Definitions(c);
      break;
    case Variant::N1:
      WriteN1Definitions(c);
      break;
  }
  return std::move(c.warnings);
}

}  // namespace readers
