/*
 * Reads a mask file into the run lists of CMask. A load first empties the lists and zeroes both
 * counts, then checks the header and reads each list as a run count followed by that many run
 * lengths. The counts are stored only after the last list has passed, so a refused file leaves
 * them at zero and the lists empty.
 */
#include "engine/mask.h"

#include <cstdio>

#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

bool readInt(std::FILE* f, std::int32_t& out) {
    std::uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    // Puts the word together low byte first, whatever the host's own order. The top byte is
    // widened to unsigned because shifting 128 or more by 24 would overflow an int.
    out = static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    return true;
}

}  // namespace

void CMask::Load(const char* name) {
    for (auto& mask : runs_)
        for (auto& list : mask) list.clear();
    maskCount = resolutionCount = 0;
    std::FILE* f = openPodFileStream("", name, "rb");
    if (!f) {
        GTFO("CMask::Load - Could not open mask file.");
        return;
    }
    // Sizes and offsets are taken relative to the position the stream was opened at, which need
    // not be zero.
    const long start = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    const long length = std::ftell(f) - start;
    std::fseek(f, start, SEEK_SET);
    std::int32_t masks = 0, resolutions = 0;
    const bool header = readInt(f, masks) && readInt(f, resolutions) && readInt(f, reserved);
    if (!header || masks < 1 || masks > kMaxMasks) {
        std::fclose(f);
        GTFO("CMask::Load - invalid num_masks in %s: %d", name, masks);
        return;
    }
    if (resolutions < 1 || resolutions > kMaxResolutions) {
        std::fclose(f);
        GTFO("CMask::Load - invalid num_resolutions in %s: %d", name, resolutions);
        return;
    }
    for (int m = 0; m < masks; ++m)
        for (int r = 0; r < resolutions; ++r) {
            std::int32_t n = 0;
            // A run count the file cannot hold, or runs that leave the tile, end the load.
            bool ok = readInt(f, n) && n >= 0 && n <= (length - (std::ftell(f) - start)) / 4;
            std::vector<std::int32_t>& list = runs_[m][r];
            std::int64_t covered = 0;
            const std::int64_t pixels = static_cast<std::int64_t>(kEdges[r]) * kEdges[r];
            for (std::int32_t i = 0; ok && i < n; ++i) {
                std::int32_t v = 0;
                // The sum is kept in 64 bits so that large run lengths cannot wrap past the check;
                // at resolution 2 it may reach 16 * 16 = 256.
                ok = readInt(f, v) && v >= 0 && (covered += v) <= pixels;
                list.push_back(v);
            }
            if (!ok) {
                std::fclose(f);
                for (auto& mask : runs_)
                    for (auto& each : mask) each.clear();
                GTFO("CMask::Load - invalid runs in %s: mask %d", name, m);
                return;
            }
        }
    std::fclose(f);
    maskCount = masks;
    resolutionCount = resolutions;
}
