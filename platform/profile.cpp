// Placeholder: the profile functions are being written.
#include "platform/profile.h"

namespace platform {
std::uint32_t getPrivateProfileString(const char*, const char*, const char*, char* buffer, std::uint32_t size,
                                      const char*) {
    if (size) buffer[0] = 0;
    return 0;
}
std::uint32_t getPrivateProfileInt(const char*, const char*, int defaultValue, const char*) {
    return static_cast<std::uint32_t>(defaultValue);
}
bool writePrivateProfileString(const char*, const char*, const char*, const char*) { return false; }
}  // namespace platform
