#include "writers/read_back_check.hpp"

#include <cassert>
#include <cstdio>
#include <new>

#include "fields/number_format.hpp"

namespace writers {
namespace {

std::string LongInHex(std::int32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X",
                static_cast<unsigned>(static_cast<std::uint32_t>(v)));
  return buffer;
}

// "F01" for 0x80000001; the code 0x80000000 names no flavor.
std::string CodeName(std::int32_t v) {
  const auto n = static_cast<std::uint32_t>(v) - 0x80000000u;
  std::string name = n < 10 ? "F0" : "F";
  toolkit::AppendNumber(name, n, 0);
  return name;
}

}  // namespace

ReadBackCheck::ReadBackCheck(toolkit::Warnings& warnings, const toolkit::TextReader& vertex,
                             const toolkit::TextReader& flavor)
    : warnings_(warnings), vertex_(vertex), flavor_(flavor) {
  // A record takes 6 characters of text at least ("F00 7" and a line
  // break); room for that many saves the copies of a growing list, and room
  // not used is not touched.
  registrations_.reserve(static_cast<std::size_t>(vertex.Size() + flavor.Size()) / 6);
}

std::string ReadBackCheck::WhereOf(std::uint32_t place) const {
  return (place & 1 ? flavor_ : vertex_).WhereAt(place >> 1).Text();
}

std::string ReadBackCheck::Keyword(std::uint32_t place) const {
  return std::string((place & 1 ? flavor_ : vertex_).WordAt(place >> 1));
}

std::int32_t ReadBackCheck::IdAt(std::uint32_t place) const {
  // The ID was read as the word after the keyword and registered, so it
  // reads again as the same number.
  std::int32_t id = 0;
  [[maybe_unused]] const bool read =
      toolkit::TextReader::ParseLong((place & 1 ? flavor_ : vertex_).WordAfter(place >> 1), id);
  assert(read);
  return id;
}

void ReadBackCheck::IndexRegistrations(std::int32_t id) {
  // Zeroed by the system: only the pages of the IDs given are touched.
  latest_.reset(static_cast<std::uint32_t*>(std::calloc(ids::kSlotCount, sizeof(std::uint32_t))));
  if (!latest_) throw std::bad_alloc();
  std::uint32_t* const latest = latest_.get();
  for (std::size_t i = 0; i + 1 < registrations_.size(); ++i)
    latest[static_cast<std::size_t>(IdAt(registrations_[i].place))] =
        static_cast<std::uint32_t>(i + 1);
  Reindex(id, true);
}

void ReadBackCheck::WarnTwice(std::int32_t id, std::size_t earlier_index) {
  const Registration& earlier = registrations_[earlier_index];
  const Registration& later = registrations_.back();
  std::string text = "ID ";
  toolkit::AppendNumber(text, id, 0);
  text += " is given twice: " + WhereOf(earlier.place) + " and ";
  const std::string second = WhereOf(later.place);
  if ((earlier.place & 1) == (later.place & 1)) {
    // The same file: "vertex.def, line 12 and line 57".
    text.append(second, second.find("line "));
  } else {
    text += second;
  }
  warnings_.Add(std::move(text));
}

void ReadBackCheck::VerticesEnd(std::int32_t end) {
  vertex_end_ = end > 0 ? static_cast<std::uint32_t>(end) : 0;
  named_.assign((vertex_end_ + 255) / 256, 0);
}

void ReadBackCheck::WarnUnnamedVertices() {
  for (const Registration& r : registrations_) {
    if (r.place & 1) break;  // the flavors follow the vertex records
    const auto u = static_cast<std::uint32_t>(r.offset);
    if (named_[u >> 8] >> (u >> 2 & 63) & 1) continue;
    std::string text = Keyword(r.place) + " ";
    toolkit::AppendNumber(text, IdAt(r.place), 0);
    text += " (" + WhereOf(r.place) + ") is named by no flavor; unshape will not list it";
    warnings_.Add(std::move(text));
  }
}

void ReadBackCheck::WarnCoordinate(std::int32_t v) {
  std::string text = vertex_.WhereAt(vertex_.WordStart()).Text() + ": ";
  text.append(vertex_.WordAt(vertex_.WordStart()));
  text += " is the long " + LongInHex(v) + ", which unshape reads as the code of an " + CodeName(v);
  warnings_.Add(std::move(text));
}

void ReadBackCheck::WarnV02(std::int32_t v, std::size_t first_at) {
  std::string text = vertex_.WhereAt(first_at).Text() + ": ";
  text.append(vertex_.WordAt(first_at));
  text += ' ';
  text.append(vertex_.WordAt(vertex_.WordStart()));
  text +=
      " forms the long " + LongInHex(v) + ", which unshape reads as the code of an " + CodeName(v);
  warnings_.Add(std::move(text));
}

void ReadBackCheck::WarnChainValue(std::int32_t v) {
  std::string text = flavor_.WhereAt(flavor_.WordStart()).Text() + ": ";
  text.append(flavor_.WordAt(flavor_.WordStart()));
  text += " is the long " + LongInHex(v);
  if (v == kFirstCode) {
    text += ", at which unshape ends the F13";
  } else {
    text += ", which unshape reads as the code of an " + CodeName(v) + " and ends the F13";
  }
  warnings_.Add(std::move(text));
}

}  // namespace writers
