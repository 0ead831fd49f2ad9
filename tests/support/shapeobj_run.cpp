/*
 * Prepares a folder for the "shapeobj --apply" checks and then judges the result by running the
 * built programs on it. The comparison goes both ways: the bytes of two built objects, then the
 * definition texts read back from them. All runs share one vertex.def and flavor.def in the
 * folder, so each text is read before the next run replaces it.
 */
#include "support/shapeobj_run.hpp"

#include <gtest/gtest.h>

#include "support/samples.hpp"

namespace testing_support {

void PutCarWithItsObj(const TempDir& dir) {
  dir.Write("car.3do", ReadSample("car.3do"));
  ASSERT_EQ(RunIn(dir.path(), "unshape", {"car.3do"}).status, 0);
  ASSERT_EQ(RunIn(dir.path(), "shapeobj", {"car.3do"}).status, 0);
}

void ExpectOneVertexMoved(const TempDir& dir, const std::string& object, const std::string& before,
                          const std::string& from, const std::string& to) {
  // reshape puts records where it likes: the object as it would be built
  // without the edit is the one to compare with.
  ASSERT_EQ(RunIn(dir.path(), "reshape", {object}).status, 0);
  // The edited object has to be built before this overwrites the edited vertex.def.
  dir.Write("vertex.def", before);
  ASSERT_EQ(RunIn(dir.path(), "reshape", {"base.3do"}).status, 0);
  const auto edited = dir.ReadBytes(object);
  const auto base = dir.ReadBytes("base.3do");
  ASSERT_EQ(edited.size(), base.size());
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (edited[i] != base[i]) changed.push_back(i);
  }
  ASSERT_FALSE(changed.empty());
  // First and last difference at offsets 100 and 111 pass, 100 and 112 fail: three 32-bit
  // coordinates take 12 bytes.
  EXPECT_LT(changed.back() - changed.front(), 12u) << "more than one vertex record changed";

  ASSERT_EQ(RunIn(dir.path(), "unshape", {"base.3do"}).status, 0);
  const auto base_vertex = dir.Read("vertex.def");
  const auto base_flavor = dir.Read("flavor.def");
  ASSERT_EQ(RunIn(dir.path(), "unshape", {object}).status, 0);
  const auto at = base_vertex.find(from + "\r\n");
  ASSERT_NE(at, std::string::npos) << from;
  EXPECT_EQ(dir.Read("vertex.def"), std::string(base_vertex).replace(at, from.size(), to));
  EXPECT_EQ(dir.Read("flavor.def"), base_flavor);
}

}  // namespace testing_support
