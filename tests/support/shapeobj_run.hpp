#pragma once
// The check after "shapeobj --apply": the object built from the applied
// definition files against the object built from the files as they were.
#include <string>

#include "support/run.hpp"

namespace testing_support {

// The sample car in `dir` with what shapeobj --apply starts from: its
// definition files (unshape) and its OBJ file (shapeobj). Fails the test
// when either program does not end with status 0 (call it through
// ASSERT_NO_FATAL_FAILURE).
void PutCarWithItsObj(const TempDir& dir);

// In `dir`, where --apply changed vertex.def of `object` and `before` is
// the vertex.def it had: reshapes the object from both and unshapes both
// again. Expects the two objects to differ only within the coordinates of
// one vertex, and their definition files only in that vertex's
// coordinates, from `from` to `to` (three "%12ld" fields each, as unshape
// writes them).
void ExpectOneVertexMoved(const TempDir& dir, const std::string& object, const std::string& before,
                          const std::string& from, const std::string& to);

}  // namespace testing_support
