// make_fuzz_seeds OUTDIR: writes the seed corpus of every fuzz target into
// OUTDIR/<target>/, one file per seed.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/seeds/seed_set.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds OUTDIR\n");
    return 2;
  }
  // The order of the two calls matters: AddTrackSeeds turns the N1 objects already in the set into
  // trackfit seeds, and finds none if it runs first.
  fuzz_seeds::SeedSet seeds;
  const std::string samples = std::string(SHAPEKIT_SOURCE_DIR) + "/samples";
  fuzz_seeds::AddObjectSeeds(seeds, samples);
  fuzz_seeds::AddTrackSeeds(seeds, samples);
  const std::filesystem::path out(argv[1]);
  for (const auto& [target, files] : seeds.seeds()) {
    // Directories that already exist are accepted, and a seed of the same name is overwritten.
    std::filesystem::create_directories(out / target);
    for (const auto& [name, bytes] : files) {
      std::ofstream file(out / target / name, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      // A file that could not be opened also ends here, since writing to it leaves the stream
      // failed.
      if (!file) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n",
                     (out / target / name).string().c_str());
        return 1;
      }
    }
    std::printf("%s: %zu seeds\n", target.c_str(), files.size());
  }
  return 0;
}
