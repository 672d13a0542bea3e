/*
 * Reads with pread, which takes its own offset, and loops because one call may return fewer bytes
 * than asked.
 */
#include "platform/fileread.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

std::int64_t readFileAt(std::FILE* file, std::int64_t offset, void* buffer, std::size_t count) {
    if (!file || offset < 0) return -1;
    const int fd = fileno(file);
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const auto at = static_cast<off_t>(offset + static_cast<std::int64_t>(done));
        const ssize_t n = pread(fd, out + done, count - done, at);
        // Zero bytes means the end of the file, so the shorter count is returned.
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before it read anything; the same offset is tried
            // again.
            if (errno == EINTR) continue;
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

}  // namespace platform
