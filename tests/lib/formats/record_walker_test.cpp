// The walk over a record's description, seen through a visitor that writes
// down what it is asked for. The kinds here are made up for the test, so
// that the walk is checked apart from the tables it walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/record_walker.hpp"

namespace {

using namespace formats::roles;
using formats::FieldAt;
using formats::RecordKind;

// "F" fixed, "T" tail, "B" body, "C" chain, then the role's letter and the
// slot; "need:n/bytes" for every Need.
struct Recorder {
  std::vector<std::int32_t> values;  // handed out in turn
  std::size_t next = 0;
  std::int64_t chain_fields = 0;
  std::string log;
  bool invalid = false;

  void Need(std::int64_t fields, std::int64_t bytes) {
    log += "need:" + std::to_string(fields) + "/" + std::to_string(bytes) + " ";
  }
  void Room(std::size_t) {}
  std::int32_t Field(const FieldAt& at) {
    static constexpr char kParts[] = "FTBC";
    static constexpr char kRoles[] = "VCRIZNT";
    log += kParts[static_cast<int>(at.part)];
    log += kRoles[static_cast<int>(at.field.role)];
    log += std::to_string(at.slot) + " ";
    return next < values.size() ? values[next++] : 0;
  }
  bool ChainGoesOn(const FieldAt& at) { return at.index < chain_fields; }
  void Invalid(const RecordKind&, std::span<const std::int32_t>) { invalid = true; }
};

formats::Runs TwoRuns(std::span<const std::int32_t> fixed) {
  return formats::Runs{{formats::Run{I, fixed[0]}, formats::Run{V, fixed[1]}}, 2, fixed[0] >= 0};
}

TEST(RecordWalker, WalksEveryLayoutInFileOrder) {
  const RecordKind tail{1, "T01", {V, C}, formats::Tail{1, {R, V}}};
  const RecordKind body{2, "B02", {V, V}, {}, TwoRuns};
  const RecordKind chain{3, "C03", {}, {}, nullptr, true};
  const RecordKind none{4, "N04", {}};
  struct Case {
    const RecordKind* kind;
    std::vector<std::int32_t> values;
    std::int64_t chain_fields;
    std::string log;
    bool invalid;
  };
  const Case cases[] = {
      // A count of 1 and one extra group: two groups of a ref and a value.
      {&tail, {9, 1}, 0, "need:2/8 FV0 FC1 need:4/16 TR0 TV1 TR0 TV1 ", false},
      // A count of -1 cancels the extra group: no tail, no check.
      {&tail, {9, -1}, 0, "need:2/8 FV0 FC1 ", false},
      // A count far below zero asks for nothing either.
      {&tail, {9, -2147483647 - 1}, 0, "need:2/8 FV0 FC1 ", false},
      // Runs of the body rule, each checked with its own bytes; an empty run
      // is passed over.
      {&body, {2, 1}, 0, "need:2/8 FV0 FV1 need:2/4 BI0 BI0 need:1/4 BV0 ", false},
      {&body, {0, 1}, 0, "need:2/8 FV0 FV1 need:1/4 BV0 ", false},
      // The rule names no layout.
      {&body, {-1, 0}, 0, "need:2/8 FV0 FV1 ", true},
      // A chain: a reference, then value and reference in turn.
      {&chain, {}, 4, "CR0 CV1 CR0 CV1 ", false},
      {&chain, {}, 0, "", false},
      {&none, {}, 0, "", false},
  };
  for (const Case& c : cases) {
    Recorder r;
    r.values = c.values;
    r.chain_fields = c.chain_fields;
    formats::WalkRecord(*c.kind, r);
    EXPECT_EQ(r.log, c.log) << c.kind->keyword << " " << c.values.size();
    EXPECT_EQ(r.invalid, c.invalid) << c.kind->keyword;
  }
}

// A visitor that takes runs of values at once: "v<n>" for each run handed
// over, with the number of FieldSpecs it came with; every other field as above.
struct RunRecorder : Recorder {
  void Values(std::span<const formats::FieldSpec> specs, std::span<std::int32_t> out) {
    log.append("v").append(std::to_string(out.size())).append("/");
    log.append(std::to_string(specs.size())).append(" ");
    for (std::int32_t& v : out)
      v = next < values.size() ? values[next++] : 0;
  }
};
static_assert(formats::TakesValues<RunRecorder>);
static_assert(!formats::TakesValues<Recorder>);

// The runs of value fields a fixed part holds, whatever their scale, are
// derived from its list; a count or a reference ends a run, and a lone
// value goes field by field.
TEST(RecordWalker, RunsOfValuesFollowFromTheFieldList) {
  constexpr formats::FieldList<7> fixed = {V, S, E, R, V, V, C};
  EXPECT_EQ(std::vector<int>(fixed.values_from.begin(), fixed.values_from.begin() + 7),
            (std::vector<int>{3, 2, 1, 0, 2, 1, 0}));
  formats::FieldList<3> built;
  for (const auto f : {Z, V, V})
    built.Add(f);
  EXPECT_EQ(std::vector<int>(built.values_from.begin(), built.values_from.begin() + 3),
            (std::vector<int>{0, 2, 1}));
}

// A visitor with Values gets the same fields in the same order, the runs in
// one call each (tails and body runs in batches), and the values it gives
// still size the tail and choose the body.
TEST(RecordWalker, RunsOfValuesInOneCall) {
  const RecordKind mixed{1, "M01", {V, S, E, R, V, V, C}, formats::Tail{0, {V, V}}};
  const RecordKind refs{2, "R02", {V, C}, formats::Tail{0, {R}}};
  const RecordKind lone{3, "L03", {Z, V, I, I}};
  const RecordKind body{4, "B04", {V, V}, {}, TwoRuns};
  struct Case {
    const RecordKind* kind;
    std::vector<std::int32_t> values;
    std::string log;
  };
  const Case cases[] = {
      {&mixed, {1, 2, 3, 4, 5, 6, 2}, "need:7/28 v3/3 FR3 v2/2 FC6 need:4/16 v4/1 "},
      // 130 groups of two values: 260 fields, one batch of 256 and one of 4.
      {&mixed, {1, 2, 3, 4, 5, 6, 130}, "need:7/28 v3/3 FR3 v2/2 FC6 need:260/1040 v256/1 v4/1 "},
      // References and a lone value are fields, one at a time.
      {&refs, {1, 2}, "need:2/8 FV0 FC1 need:2/8 TR0 TR0 "},
      {&lone, {}, "need:4/12 FZ0 FV1 FI2 FI3 "},
      // The body's runs: ints field by field, values in one call.
      {&body, {2, 3}, "need:2/8 v2/2 need:2/4 BI0 BI0 need:3/12 v3/1 "},
  };
  for (const Case& c : cases) {
    RunRecorder r;
    r.values = c.values;
    formats::WalkRecord(*c.kind, r);
    EXPECT_EQ(r.log, c.log) << c.kind->keyword;
  }
}

}  // namespace
