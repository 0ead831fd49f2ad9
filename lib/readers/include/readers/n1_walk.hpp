#pragma once
// The walk of an N1 object, as events for a sink: the header's counts and
// needed-file names, every flavor found by scanning the record area for
// flavor codes, then the vertex records and empty records that the flavors
// refer to (V01 records, then F00, then V02, each in the order first met).
// The walk owns the scan, the vertex reference list and the three steps
// (N1Step, reported to toolkit::StepEvents); the sink reads each record's fields
// (formats::WalkRecord) and turns them into text (the definition files) or
// the N1 object model (readers/n1_object_reader.hpp).
//
// A sink provides
//   void Header(std::span<const std::int32_t, 3> counts);
//   void FileName(std::string_view name, std::int64_t offset);
//   void BeginStep(N1Step), EndStep(N1Step);
//   template <typename OnRef>
//   void Flavor(const formats::RecordKind& kind, std::int64_t offset, OnRef on_ref);
//       the input stands just behind the code; on_ref(value, use) must be
//       called for every reference of a counted tail;
//   void Record(const formats::RecordKind& kind, std::int32_t id);
//       a vertex or empty record; the input stands at its first byte.
// and may provide, to have the vertex records made on a second thread
// (see Run):
//   bool PrintsVerticesAside(std::int64_t area);
//   void PrintVertices(const N1Walk& walk, toolkit::BinaryReader& input);
//       every record of walk.ForEachRecord, read from `input`.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "binary/binary_reader.hpp"
#include "console/steps.hpp"
#include "formats/n1_records.hpp"
#include "platform/side_task.hpp"
#include "readers/record_printer.hpp"
#include "readers/vertex_list.hpp"

namespace readers {

enum class N1Step { Header, Flavors, Vertices };

// The record base of an N1 file: its size minus the long at offset 0.
std::int32_t N1RecordBase(std::int32_t file_size, std::int32_t first_long);

template <typename Sink>
class N1Walk {
 public:
  N1Walk(toolkit::StepEvents& steps, toolkit::BinaryReader& input, std::int32_t record_base,
         Sink& sink)
      : steps_(steps),
        input_(input),
        record_base_(record_base),
        sink_(sink),
        // The IDs that name a place in the file after the record base.
        area_(std::clamp<std::int64_t>(std::int64_t{input.Size()} - record_base, 0, input.Size())),
        list_(area_) {}

  // The three steps; returns the vertex reference list.
  //
  // A sink that can print the vertex records on a thread of its own
  // (PrintsVerticesAside, PrintVertices) has them made there while the
  // flavors are printed here: a pass over the flavors that prints nothing
  // makes the list whole, then the vertex records are printed. That pass
  // meets the stops that the printing meets, at the same flavor, and the
  // printing reports them; the vertex records print without one.
  VertexList Run() {
    Step(N1Step::Header, [&] { ReadNeededFiles(); });
    if constexpr (requires(Sink & s, toolkit::BinaryReader & in) { s.PrintVertices(*this, in); }) {
      if (sink_.PrintsVerticesAside(area_)) {
        toolkit::BinaryReader own = input_;
        toolkit::SideTask vertices([this, &own] {
          RefsOnly refs{own};
          ReadFlavors<true>(own, refs);
          sink_.PrintVertices(*this, own);
        });
        Step(N1Step::Flavors, [&] { ReadFlavors<false>(input_, sink_); });
        Step(N1Step::Vertices, [&] { vertices.Wait(); });
        return std::move(list_);
      }
    }
    Step(N1Step::Flavors, [&] { ReadFlavors<true>(input_, sink_); });
    Step(N1Step::Vertices, [&] { ReadVertices(); });
    return std::move(list_);
  }

  // Calls record(kind, id) for every vertex and empty record of the list,
  // in the order of the definition file; the list must be whole.
  template <typename OnRecord>
  void ForEachRecord(OnRecord record) const {
    const auto& entries = list_.entries();
    const auto records = [&](VertexKind which, const formats::RecordKind& kind) {
      for (const auto& e : entries) {
        if (e.kind != which || (which == VertexKind::Empty && e.id == 0)) continue;
        record(kind, e.id);
      }
    };
    records(VertexKind::V01, formats::n1::kV01);
    records(VertexKind::Empty, formats::n1::kF00);
    records(VertexKind::V02, formats::n1::kV02);
  }
  std::int32_t record_base() const { return record_base_; }

 private:
  template <typename Body>
  void Step(N1Step step, Body body) {
    steps_.Begin(static_cast<int>(step));
    sink_.BeginStep(step);
    body();
    sink_.EndStep(step);
    steps_.Done();
  }

  void ReadNeededFiles() {
    input_.Seek(formats::n1::kCountsAt);
    const std::array<std::int32_t, 3> counts = {input_.ReadLong(), input_.ReadLong(),
                                                input_.ReadLong()};
    sink_.Header(counts);
    const std::int64_t names = std::int64_t{counts[0]} + counts[1] + counts[2];
    if (names > 0 && !input_.Has(names * formats::n1::kNameSize)) {
      StopTruncated("the header", 0);
    }
    for (std::int64_t i = 0; i < names; ++i) {
      const std::int64_t offset = input_.Offset();
      sink_.FileName(input_.ReadShortName(), offset);
    }
  }

  // An F11 entry: a target that begins with a zero long is an empty record.
  void RegisterIfEmptyRecord(std::int32_t entry) {
    if (entry == 0 || entry == -1) return;  // references to nothing
    if (input_.LongAt(std::int64_t{record_base_} + entry) == 0)
      list_.Register(entry, VertexKind::Empty);
  }

  // A sink that reads every flavor's fields and prints nothing.
  struct RefsOnly {
    toolkit::BinaryReader& input;
    template <typename OnRef>
    void Flavor(const formats::RecordKind& kind, std::int64_t offset, OnRef on_ref) {
      RecordReader<RefReader<OnRef>> reader{input, {on_ref}, kind.keyword, offset};
      formats::WalkRecord(kind, reader);
    }
  };

  // The flavors from `in`, which stands behind the header, to the sink;
  // their references into the list when `kRegister`.
  template <bool kRegister, typename FlavorSink>
  void ReadFlavors(toolkit::BinaryReader& in, FlavorSink& sink) {
    const auto on_ref = [this](std::int32_t ref, formats::VertexUse use) {
      if constexpr (!kRegister) return;
      switch (use) {
        case formats::VertexUse::V01:
          if (ref != 0 && ref != -1) list_.Register(ref, VertexKind::V01);
          break;
        case formats::VertexUse::V02:
          if (ref != 0 && ref != -1) list_.Register(ref, VertexKind::V02);
          break;
        case formats::VertexUse::Empty:
          RegisterIfEmptyRecord(ref);
          break;
        case formats::VertexUse::None:
          break;
      }
    };
    // How far the scan got, now and then: a look at the clock for every
    // flavor would cost more than the flavor.
    constexpr bool kShown = !std::is_same_v<FlavorSink, RefsOnly>;
    int until_progress = kProgressEvery;
    while (!in.End()) {
      const std::int32_t v = in.ReadLongsUntil(formats::n1::IsScanStop);
      if (const auto* kind = formats::n1::FlavorByCode(v)) {
        sink.Flavor(*kind, in.Offset() - 4, on_ref);
      }
      if constexpr (kShown) {
        if (--until_progress == 0) {
          until_progress = kProgressEvery;
          steps_.Progress(in.Offset(), in.Size());
        }
      }
    }
  }

  static constexpr int kProgressEvery = 1 << 14;

  void ReadVertices() {
    const auto total = static_cast<std::int64_t>(list_.entries().size());
    std::int64_t done = 0;
    ForEachRecord([&](const formats::RecordKind& kind, std::int32_t id) {
      input_.Seek(std::int64_t{record_base_} + id);
      sink_.Record(kind, id);
      if (++done % kProgressEvery == 0) steps_.Progress(done, total);
    });
  }

  toolkit::StepEvents& steps_;
  toolkit::BinaryReader& input_;
  std::int32_t record_base_;
  Sink& sink_;
  std::int64_t area_;
  VertexList list_;
};

}  // namespace readers
