#pragma once
// The bundled samples are made by the test suite's builders: CheckSample
// compares the committed file with what a builder makes, and writes the file
// anew instead when SHAPEKIT_WRITE_SAMPLES is set (after a deliberate change).
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

std::string SamplePath(const std::string& name);
std::vector<std::uint8_t> ReadSample(const std::string& name);
void CheckSample(const std::string& name, const std::vector<std::uint8_t>& made);

}  // namespace testing_support
