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

}  // namespace
