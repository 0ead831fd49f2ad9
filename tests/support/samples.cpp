/*
 * Finds bundled samples by name under the source folder and compares their bytes with what a test
 * builds, rewriting the file beforehand when the environment asks for it.
 */
#include "support/samples.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testing_support {

std::string SamplePath(const std::string& name) {
  return std::string(SHAPEKIT_SOURCE_DIR) + "/samples/" + name;
}

std::vector<std::uint8_t> ReadSample(const std::string& name) {
  std::ifstream in(SamplePath(name), std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
}

void CheckSample(const std::string& name, const std::vector<std::uint8_t>& made) {
  // Being set is enough, even to 0. The output stream is a temporary, closed when its statement
  // ends, so the comparison below reads the finished file.
  if (std::getenv("SHAPEKIT_WRITE_SAMPLES") != nullptr) {
    std::ofstream(SamplePath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(made.data()),
               static_cast<std::streamsize>(made.size()));
  }
  EXPECT_EQ(ReadSample(name), made)
      << SamplePath(name) << " differs from what the test builds (SHAPEKIT_WRITE_SAMPLES=1 "
      << "writes it anew)";
}

}  // namespace testing_support
