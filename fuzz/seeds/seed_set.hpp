#pragma once
// The seed corpora of the fuzz targets, by target name.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fuzz_seeds {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& path);

class SeedSet {
 public:
  void Add(const std::string& target, const std::string& name, Bytes bytes) {
    seeds_[target][name] = std::move(bytes);
  }
  const std::map<std::string, std::map<std::string, Bytes>>& seeds() const { return seeds_; }

 private:
  std::map<std::string, std::map<std::string, Bytes>> seeds_;
};

// The 3DO objects: the bundled samples and objects built for every record
// kind of each variant. Every object also seeds the reshape target with the
// definition pair that unshape makes of it.
void AddObjectSeeds(SeedSet& seeds, const std::string& samples_dir);

// The tracks: the bundled sample track and TRK files of every segment kind,
// each with a few pairs of factors in front (the trackfit targets' input).
void AddTrackSeeds(SeedSet& seeds, const std::string& samples_dir);

// A reshape input: flavor.def, a zero byte, vertex.def.
Bytes DefinitionPair(const std::string& flavor, const std::string& vertex);

}  // namespace fuzz_seeds
