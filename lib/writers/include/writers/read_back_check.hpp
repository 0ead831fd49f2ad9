#pragma once
// What reshape writes faithfully but unshape will not show back as it was
// written, noted while the object is built and told as warnings:
//
// - An ID given twice. The later record takes the ID for every reference
//   after it; the earlier one can no longer be named.
// - An N1 vertex record (V01, V02, F00) that no polygon corner (F01, F02)
//   and no F11 list names. unshape finds vertex records only through those
//   references, so it does not list the record and the next build drops it.
// - A value that unshape takes for a flavor code. unshape finds N1 flavors
//   by scanning the record area for the longs 0x80000000 to 0x80000011; the
//   longs it passes over on the way are the vertex records (a coordinate, or
//   the long that a V02's two 16-bit numbers form) and the values of F13
//   chains, whose end is the next such long. A code there starts a flavor
//   that was never written, and 0x80000000 inside a chain ends it early.
//
// The bookkeeping is a few bytes per record: the registrations in order,
// and a bit per 4 bytes of the N1 vertex records. Once an ID comes back (the
// ID table tells), each ID's latest registration is kept in a direct index
// as well, so that every record costs the same however many IDs come back.
// Places in the text are turned into line numbers only for the warnings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "console/warnings.hpp"
#include "ids/id_table.hpp"
#include "text/text_reader.hpp"

namespace writers {

class ReadBackCheck {
 public:
  ReadBackCheck(toolkit::Warnings& warnings, const toolkit::TextReader& vertex,
                const toolkit::TextReader& flavor);

  // A record of `text` (vertex.def or flavor.def) whose keyword starts at
  // `keyword_at` has been registered under `id` at `offset`; `earlier` is
  // what the table held under the ID before (nothing when the ID is new).
  void Registered(const toolkit::TextReader& text, std::size_t keyword_at, std::int32_t id,
                  std::int32_t offset, std::optional<std::int32_t> earlier) {
    registrations_.push_back({offset, Place(text, keyword_at)});
    if (latest_) {
      Reindex(id, earlier.has_value());
    } else if (earlier) {
      IndexRegistrations(id);
    }
  }

  // N1: the vertex records end at `end` (an offset from the record base).
  void VerticesEnd(std::int32_t end);
  // N1: a reference that makes unshape list the vertex record at `offset`
  // (an F01 or F02 corner, an F11 entry).
  void Named(std::int32_t offset) {
    const auto u = static_cast<std::uint32_t>(offset);
    if (u < vertex_end_) named_[u >> 8] |= std::uint64_t{1} << (u >> 2 & 63);
  }
  // N1: every vertex record that nothing named, one warning each.
  void WarnUnnamedVertices();

  // N1 vertex records: a coordinate just read from vertex.def, and the two
  // 16-bit numbers of a V02 just read (the first of them starts at
  // `first_at`). The warnings quote the words as they are written.
  void Coordinate(std::int32_t v) {
    if (v > kFirstCode && v <= kLastCode) WarnCoordinate(v);
  }
  void V02Numbers(std::int16_t a, std::int16_t b, std::size_t first_at) {
    const auto low = static_cast<std::uint16_t>(a);
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint16_t>(b));
    const auto v = static_cast<std::int32_t>(low | high << 16);
    if (v > kFirstCode && v <= kLastCode) WarnV02(v, first_at);
  }
  // N1: a value of an F13 chain just read from flavor.def.
  void ChainValue(std::int32_t v) {
    if (v <= kLastCode) WarnChainValue(v);
  }

 private:
  static constexpr std::int32_t kFirstCode = static_cast<std::int32_t>(0x80000000u);
  static constexpr std::int32_t kLastCode = static_cast<std::int32_t>(0x80000011u);

  // The ID is not kept: it is the word after the keyword, read again from
  // the text where it is needed (IdAt).
  struct Registration {
    std::int32_t offset;
    std::uint32_t place;  // the keyword's position x 2, + 1 in flavor.def
  };

  std::uint32_t Place(const toolkit::TextReader& text, std::size_t at) const {
    return static_cast<std::uint32_t>(2 * at + (&text == &flavor_ ? 1 : 0));
  }
  std::string WhereOf(std::uint32_t place) const;
  std::string Keyword(std::uint32_t place) const;
  // The ID registered by the record whose keyword is at `place`.
  std::int32_t IdAt(std::uint32_t place) const;
  // The registration just made takes `id`, the ID of registrations_[earlier].
  void WarnTwice(std::int32_t id, std::size_t earlier);
  // The first ID that comes back (`id`): the index is made from the
  // registrations before the last one, then the last one is indexed.
  void IndexRegistrations(std::int32_t id);
  // The last registration, of `id`, becomes its ID's latest; when the ID
  // came back, the warning names the one before.
  void Reindex(std::int32_t id, bool came_back) {
    std::uint32_t& latest = latest_.get()[static_cast<std::size_t>(id)];
    if (came_back && latest != 0) WarnTwice(id, latest - 1);
    latest = static_cast<std::uint32_t>(registrations_.size());
  }
  void WarnCoordinate(std::int32_t v);
  void WarnV02(std::int32_t v, std::size_t first_at);
  void WarnChainValue(std::int32_t v);

  toolkit::Warnings& warnings_;
  const toolkit::TextReader& vertex_;
  const toolkit::TextReader& flavor_;
  std::vector<Registration> registrations_;
  // Once an ID has come back: for each ID, 1 + the index of its latest
  // registration (0: none). Its pages are touched only as far as the IDs go.
  std::unique_ptr<std::uint32_t, void (*)(void*)> latest_{nullptr, &std::free};
  std::vector<std::uint64_t> named_;  // a bit per 4 bytes of the vertex records
  std::uint32_t vertex_end_ = 0;
};

}  // namespace writers
