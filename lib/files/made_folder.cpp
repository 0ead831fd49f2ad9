/*
 * Makes the missing folders of a path on construction and takes back those still empty on
 * destruction. The constructor only records the outcome; Check turns it into a stop, and Keep
 * empties the list the destructor works through.
 */
#include "files/made_folder.hpp"

#include <algorithm>

#include "platform/files.hpp"
#include "platform/folder_lock.hpp"
#include "stop/fatal.hpp"

namespace toolkit {
namespace {

using platform::FileKind;

FileKind KindOf(const std::string& path) {
  return platform::KindOf(path, platform::Links::Follow);
}

}  // namespace

MadeFolder::MadeFolder(std::string path) : path_(std::move(path)) {
  // The missing folders, innermost first, up to one that is there.
  std::vector<std::string> missing;
  // With only "a" there, "a/b/c" collects a/b/c, then a/b, and ends at a; the reversal below makes
  // a/b first.
  for (std::string at = path_; !at.empty() && KindOf(at) == FileKind::Missing;) {
    missing.push_back(at);
    const std::string up = platform::FolderOf(at);
    if (up == at || up == ".") break;
    at = up;
  }
  std::reverse(missing.begin(), missing.end());
  for (const auto& folder : missing) {
    if (!platform::MakeFolder(folder)) break;
    made_.push_back(folder);
  }
  there_ = KindOf(path_) == FileKind::Folder;
}

MadeFolder::~MadeFolder() {
  // Innermost first: a folder that still holds another is not empty, so one that stays ends the
  // loop.
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    if (!platform::RemoveEmptyFolder(*it)) break;
  }
}

void MadeFolder::Check() const {
  if (there_) return;
  if (KindOf(path_) != FileKind::Missing) StopRun(path_ + " is not a folder");
  StopCantOpen(path_, {"The folder " + path_ + " could not be made"});
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return platform::PathInFolder(folder, name);
}

}  // namespace toolkit
