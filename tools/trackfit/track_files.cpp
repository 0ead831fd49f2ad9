#include "trackfit/track_files.hpp"

#include <cstdio>

#include "files/files.hpp"
#include "formats/n1_records.hpp"
#include "platform/files.hpp"
#include "readers/n1_reader.hpp"
#include "stop/fatal.hpp"

namespace trackfit {
namespace {

// The files are replaced only at the end of the run, so check now that each
// may be replaced (a read-only one is not), and read (a folder of that name
// opens on some systems but cannot be read).
void CheckOpens(const std::string& path) {
  // A FIFO or a device would be waited on here, and could not be replaced.
  toolkit::CheckRegularFile(path);
  toolkit::CheckCanBeReplaced(path);
  std::FILE* file = toolkit::platform::OpenFile(path, "rb");
  if (file == nullptr) toolkit::StopCantOpen(path);
  std::fgetc(file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) toolkit::StopCantOpen(path);
}

}  // namespace

TrackContent CheckFiles(const TrackFiles& files) {
  CheckOpens(files.txt);
  TrackContent content;
  CheckOpens(files.object);
  content.object = toolkit::ReadWholeFile(files.object);
  CheckOpens(files.trk);
  content.trk = toolkit::ReadWholeFile(files.trk);
  const toolkit::BinaryReader object(content.object);
  content.record_base =
      readers::N1RecordBase(object.Size(), object.LongAt(formats::n1::kAreaSizeAt));
  content.marked = rescale::SearchF11(content.object, content.record_base);
  return content;
}

}  // namespace trackfit
