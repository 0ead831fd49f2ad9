#pragma once
// What a picture needs of an N1 object: the vertices with their coordinates,
// every F01 and F02 flavor as the polygon through the vertices it refers to,
// and the number of records of each kind. It is taken from the N1 object
// model (n1object/n1_object.hpp), which the walk that writes the definition
// files fills from the object's bytes, or read from those files.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/record_kind.hpp"

namespace model {

// A V01 or V02 vertex: its ID and x, y (horizontal) and z (height), and
// the keyword of its line.
struct Vertex {
  std::int32_t id;
  std::int32_t coord[3];
  std::string_view keyword = "V01";
};

// The flavor that a polygon is: its ID and keyword (F01 or F02).
struct PolygonFlavor {
  std::int32_t id;
  std::string_view keyword;
};

struct RecordCount {
  std::string_view keyword;
  std::int64_t count = 0;
};

struct ObjectModel {
  // V01 and V02 vertices, in the order of vertex.def.
  std::vector<Vertex> vertices;
  // The corners of every polygon, as indices into `vertices`, one polygon
  // after the other; polygon i ends at polygon_ends[i].
  std::vector<std::uint32_t> corners;
  std::vector<std::uint32_t> polygon_ends;
  // The flavor of each polygon, in the same order.
  std::vector<PolygonFlavor> polygon_flavors;
  // Polygon corners whose reference names a record without coordinates (an
  // empty record, or an ID that vertex.def does not list). They are left out
  // of their polygon. References 0 and -1 name nothing and are not counted.
  std::int64_t unresolved = 0;
  // V01, V02, F00, then F01 to F17, each with its number of records.
  std::vector<RecordCount> records;

  std::size_t PolygonCount() const { return polygon_ends.size(); }
  std::span<const std::uint32_t> Polygon(std::size_t i) const {
    const std::uint32_t begin = i == 0 ? 0 : polygon_ends[i - 1];
    return std::span<const std::uint32_t>(corners).subspan(begin, polygon_ends[i] - begin);
  }
  std::int64_t Count(std::string_view keyword) const;
};

// The picture of an N1 object, from its N1 object model. An object that the
// N1 reader stops on (a record that runs past the end of the file) stops
// here with the same FatalStop.
ObjectModel ReadN1Model(std::span<const std::uint8_t> bytes);

// The model of an N1 object from its definition texts (the files a user
// edits). A text that does not read (a word that is not a number where one
// belongs, a keyword the variant does not know, a type line other than 1)
// stops with a FatalStop that says where. The messages name the files as in
// `folder` (their folder of -d, "." for the current one).
ObjectModel ParseN1Definitions(std::string flavor_text, std::string vertex_text,
                               const std::string& folder = ".");

// A model with every record count at 0; the place of a kind's count in
// ObjectModel::records; whether a kind is a polygon (F01 and F02).
ObjectModel EmptyN1Model();
std::size_t CountPlace(const formats::RecordKind& kind);
bool IsPolygon(const formats::RecordKind& kind);

}  // namespace model
