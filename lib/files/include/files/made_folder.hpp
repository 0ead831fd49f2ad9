#pragma once
// The folder a run writes its files into when the user names one (unshape
// -d <folder>): made when it is missing, with any missing folders above it,
// as "mkdir -p" would. A run that stops before it put anything there leaves
// no folder of its own behind: the folders it made are removed again while
// they are empty.
//
// The folder itself may be a link to a folder (the user named it); only the
// files inside it are opened as the run's own (never through a link).
#include <string>
#include <vector>

namespace toolkit {

class MadeFolder {
 public:
  // Makes the folder when it is missing. Never stops the run: see there().
  explicit MadeFolder(std::string path);
  // Removes the folders it made that are still empty, unless Keep() was called.
  ~MadeFolder();
  MadeFolder(const MadeFolder&) = delete;
  MadeFolder& operator=(const MadeFolder&) = delete;

  const std::string& path() const { return path_; }
  // True when the folder is there (made now or before).
  bool there() const { return there_; }
  // Stops the run unless the folder is there: "<path> is not a folder" for
  // a file of that name, StopCantOpen with a line that says so when it could
  // not be made.
  void Check() const;
  // The run wrote its files: what it made stays.
  void Keep() { made_.clear(); }

 private:
  std::string path_;
  bool there_ = false;
  std::vector<std::string> made_;  // outermost first
};

// `name` in `folder`: the name alone for the current folder ".", so that
// messages read as before.
std::string InFolder(const std::string& folder, const std::string& name);

}  // namespace toolkit
