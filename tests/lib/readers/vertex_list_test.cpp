// The vertex reference list against a plain model of it: first-seen order,
// one entry per ID, and the kind rules, over enough IDs to make the index
// grow many times, with IDs that collide in their low bits.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "readers/vertex_list.hpp"

namespace {

using readers::VertexKind;
using readers::VertexList;

// With and without an area of directly indexed IDs.
class VertexListTest : public ::testing::TestWithParam<std::int64_t> {};

TEST_P(VertexListTest, MatchesAPlainModel) {
  std::mt19937 rng(5);
  VertexList list(GetParam());
  std::vector<VertexList::Entry> model;
  std::map<std::int32_t, std::size_t> place;
  for (int i = 0; i < 200000; ++i) {
    // Offsets of 20-byte records, multiples of large powers of two, and
    // arbitrary values (negative ones too), many named more than once.
    std::int32_t id;
    switch (rng() % 4) {
      case 0:
        id = 4 + 20 * static_cast<std::int32_t>(rng() % 60000);
        break;
      case 1:
        id = static_cast<std::int32_t>((rng() % 64) << 20);
        break;
      case 2:
        id = static_cast<std::int32_t>(rng());
        break;
      default:
        id = model.empty() ? 4 : model[rng() % model.size()].id;
        break;
    }
    const auto kind = static_cast<VertexKind>(rng() % 3);
    list.Register(id, kind);
    if (i == 100000) {
      ASSERT_EQ(list.entries().size(), list.size());  // read while still growing
    }
    const auto [it, added] = place.try_emplace(id, model.size());
    if (added) {
      model.push_back({id, kind});
    } else if (model[it->second].kind == VertexKind::V01) {
      model[it->second].kind = kind;
    }
  }
  ASSERT_EQ(list.size(), model.size());
  for (std::size_t i = 0; i < model.size(); ++i) {
    ASSERT_EQ(list.entries()[i].id, model[i].id) << i;
    ASSERT_EQ(list.entries()[i].kind, model[i].kind) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Areas, VertexListTest, ::testing::Values(0, 1000000, 1202003));

}  // namespace
