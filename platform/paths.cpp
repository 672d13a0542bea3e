// Placeholder: the case-insensitive resolver is being written.
#include "platform/paths.h"

namespace platform {
bool isSafeRelativePath(const char*) { return false; }
bool resolvePath(const char*, std::string& out, const std::string&) {
    out.clear();
    return false;
}
}  // namespace platform
