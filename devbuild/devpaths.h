// The file helpers the developer build's screens share: local names in the program folder,
// disk paths in the share, attributes and times.
#pragma once
#include <cstdint>
#include <string>

#include "platform/files.h"

class CPodFile;
class CStrList;

namespace devpaths {

// The disk path of a local name in the program folder; empty for a name that would leave it.
std::string localPath(const char* name);
// The status of a regular file; false when there is none.
bool statusOf(const std::string& disk, platform::FileStatus& out);
bool setWritable(const std::string& disk, bool writable);
// Times at most two seconds apart.
bool sameTimes(std::int64_t a, std::int64_t b);
// The entry of the mount list naming the pod (full paths, without regard to case), or -1.
int mountIndex(const CStrList& mounts, const char* pod);
// Opens a pod at a disk path (the share lies outside the program folder).
bool openPodAtDisk(const std::string& disk, CPodFile& pod);
// The loose file of a pod member in the program folder, when there is one.
bool looseFile(const char* member, platform::FileStatus& out);

}  // namespace devpaths
