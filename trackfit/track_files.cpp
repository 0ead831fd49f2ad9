#include "trackfit/track_files.hpp"

#include <cstdio>

#include "toolkit/fatal.hpp"
#include "toolkit/files.hpp"
#include "toolkit/platform/files.hpp"
#include "unshape/n1_reader.hpp"

namespace trackfit {
namespace {

// The files are replaced only at the end of the run, so check now that each
// could be opened the way it will be used.
void CheckOpens(const std::string& path, const char* mode) {
  std::FILE* file = toolkit::platform::OpenFile(path, mode);
  if (file == nullptr) toolkit::FileError(path);
  std::fclose(file);
}

}  // namespace

TrackContent CheckFiles(const TrackFiles& files) {
  CheckOpens(files.txt, "rb");
  TrackContent content;
  CheckOpens(files.object, "r+b");
  content.object = toolkit::ReadWholeFile(files.object);
  CheckOpens(files.trk, "r+b");
  content.trk = toolkit::ReadWholeFile(files.trk);
  const toolkit::BinaryReader object(content.object);
  content.basepos = unshape::N1RecordBase(object.Size(), object.LongAt(0));
  content.marked = SearchF11(content.object, content.basepos);
  return content;
}

}  // namespace trackfit
