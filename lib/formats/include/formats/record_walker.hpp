#pragma once
// The one walk over a record's description, for every direction: binary to
// text, text to binary, binary to a model, and the generators. The walk
// knows the layout (fixed part, counted tail, body runs, chain); a visitor
// knows where the values come from and where they go.
//
// A visitor provides
//   void Need(std::int64_t fields, std::int64_t bytes)
//       before each run of fields (the fixed part, the tail, one body run):
//       a reader checks that the bytes lie in the file;
//   void Room(std::size_t fields)
//       before each batch of at most kBatch fields of a run, so that a
//       printer takes room for a batch at a time;
//   std::int32_t Field(const FieldAt& at)
//       one field; returns its value (the count, for a count);
//   [[noreturn]] void Invalid(const RecordKind& kind, std::span<const std::int32_t> fixed)
//       the body rule found no layout for the fixed part's values;
//   bool ChainGoesOn(const FieldAt& next)
//       for a chain: whether the record goes on with `next`.
// and, if it can take a run of plain longs at once,
//   void Values(std::span<const FieldSpec> specs, std::span<std::int32_t> values)
//       value fields (role Value) that stand in a row, in place of one
//       Field call each; `specs` holds the FieldSpec of each value, or one
//       for them all; the values go into `values`. The walk offers the runs
//       of two or more value fields of a fixed part, and the batches of a
//       tail or body run whose fields are all value fields of one spec.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "formats/record_kind.hpp"

// The visitors' field routines are the inner loop of every conversion: they
// are inlined into the walk so that a field costs what a hand-written loop
// would.
#if defined(__GNUC__)
#define SHAPEKIT_INLINE [[gnu::always_inline]] inline
#else
#define SHAPEKIT_INLINE inline
#endif

namespace formats {

enum class Part : std::uint8_t { Fixed, Tail, Body, Chain };

struct FieldAt {
  FieldSpec field;
  Part part;
  std::uint8_t slot;   // the place in the fixed part, the tail's group, or the chain pair
  VertexUse use;       // for the tail's fields: what its references name
  std::int64_t index;  // the place in the part (the tail: counted from its first field)

  // A reference of a counted tail: one that names a vertex or empty record
  // (see `use`).
  bool IsTailRef() const { return field.role == Field::Ref && part == Part::Tail; }
};

inline constexpr std::int64_t kBatch = 256;

template <typename Visitor>
concept TakesValues = requires(Visitor& v, std::span<const FieldSpec> specs,
                               std::span<std::int32_t> values) {
  v.Values(specs, values);
};

// `count` fields, all of one spec or cycling through a group.
template <typename Visitor>
inline void WalkRun(Visitor& v, std::span<const FieldSpec> group, std::int64_t count,
                    std::int64_t bytes, Part part, VertexUse use) {
  if (count <= 0) return;
  v.Need(count, bytes);
  const auto g = static_cast<std::uint8_t>(group.size());
  if constexpr (TakesValues<Visitor>) {
    if (group[0].role == Field::Value &&
        std::all_of(group.begin(), group.end(), [&](FieldSpec f) { return f == group[0]; })) {
      std::array<std::int32_t, kBatch> values;
      for (std::int64_t done = 0; done < count;) {
        const std::int64_t batch = std::min(count - done, kBatch);
        v.Room(static_cast<std::size_t>(batch));
        v.Values(group.first(1), std::span(values).first(static_cast<std::size_t>(batch)));
        done += batch;
      }
      return;
    }
  }
  if (g == 1) {
    // One spec for the whole run: the visitor's choices by role are made
    // once for the run, not once per field.
    const FieldSpec spec = group[0];
    for (std::int64_t done = 0; done < count;) {
      const std::int64_t batch = std::min(count - done, kBatch);
      v.Room(static_cast<std::size_t>(batch));
      for (std::int64_t i = 0; i < batch; ++i)
        v.Field(FieldAt{spec, part, 0, use, done + i});
      done += batch;
    }
    return;
  }
  std::uint8_t slot = 0;
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t batch = std::min(count - done, kBatch);
    v.Room(static_cast<std::size_t>(batch));
    for (std::int64_t i = 0; i < batch; ++i) {
      v.Field(FieldAt{group[slot], part, slot, use, done + i});
      slot = slot + 1 == g ? 0 : slot + 1;
    }
    done += batch;
  }
}

// The fixed part alone, its values into `values`.
template <typename Visitor, std::size_t N>
inline void WalkFixed(Visitor& v, const FieldList<N>& fixed, std::span<std::int32_t> values) {
  if (fixed.size() == 0) return;
  v.Need(static_cast<std::int64_t>(fixed.size()), fixed.Bytes());
  v.Room(fixed.size());
  for (std::uint8_t i = 0; i < fixed.size();) {
    if constexpr (TakesValues<Visitor>) {
      if (const std::uint8_t run = fixed.values_from[i]; run >= 2) {
        v.Values(std::span(fixed.at).subspan(i, run), values.subspan(i, run));
        i = static_cast<std::uint8_t>(i + run);
        continue;
      }
    }
    values[i] = v.Field(FieldAt{fixed[i], Part::Fixed, i, VertexUse::None, i});
    ++i;
  }
}

// A reference, then value and reference in turn while the visitor says the
// record goes on.
template <typename Visitor>
void WalkChain(Visitor& v) {
  static constexpr FieldSpec kPair[2] = {roles::R, roles::V};
  for (std::int64_t i = 0;; ++i) {
    const auto slot = static_cast<std::uint8_t>(i % 2);
    const FieldAt at{kPair[slot], Part::Chain, slot, VertexUse::None, i};
    if (!v.ChainGoesOn(at)) return;
    v.Room(1);
    v.Field(at);
  }
}

// Every field of one record of `kind`, in file order.
template <typename Visitor>
inline void WalkRecord(const RecordKind& kind, Visitor& v) {
  if (kind.chain) {
    WalkChain(v);
    return;
  }
  std::array<std::int32_t, 15> values;  // only the first fixed.size() are used
  WalkFixed(v, kind.fixed, values);
  const auto fixed = std::span<const std::int32_t>(values).first(kind.fixed.size());
  if (kind.HasTail()) {
    const std::int32_t count = fixed.empty() ? 0 : fixed.back();
    const std::int64_t groups = std::int64_t{count} + kind.tail.extra;
    WalkRun(v, std::span<const FieldSpec>(kind.tail.group.begin(), kind.tail.group.end()),
            kind.TailFields(count), groups * kind.tail.group.Bytes(), Part::Tail,
            kind.tail.vertex_use);
  } else if (kind.body != nullptr) {
    const Runs runs = kind.body(fixed);
    if (!runs.valid) v.Invalid(kind, fixed);
    for (std::uint8_t r = 0; r < runs.size; ++r) {
      const Run& run = runs.run[r];
      WalkRun(v, std::span<const FieldSpec>(&run.field, 1), run.count,
              run.count * FieldBytes(run.field.role), Part::Body, VertexUse::None);
    }
  }
}

}  // namespace formats
