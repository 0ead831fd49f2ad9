#pragma once
// What a run killed outright (SIGKILL, a crash) leaves where its files have
// names while they are staged (every system but Linux, and file systems
// without unnamed files): temporary files "<target>.tmp<pid>-<n>". The next
// run of the folder, holding its lock, removes them.
#include <string>

namespace toolkit {

// Removes from `folder` the temporary files of runs that are no longer
// running: only names of that form beside a file of the programs
// (flavor.def, vertex.def, the journals, and files ending in .3do, .trk,
// .txt, .svg or .obj), regular files of this user, made by a process that
// is gone. The staged files of a track whose journal is there are the
// journal's, and stay. The folder must be locked.
void RemoveFilesOfEndedRuns(const std::string& folder);

}  // namespace toolkit
