#include "shape/crammer.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<SCramEntry> entries;
int limit = 16;
char sourceExtension[16] = ".tif";

bool sameMaps(const SCramEntry& a, const SCramEntry& b) {
    return strcasecmp(a.texture, b.texture) == 0 && strcasecmp(a.heightMap, b.heightMap) == 0;
}

}  // namespace

void SCramEntry::init(const char* textureName, const char* heightMapName, float u0, float u1, float v0, float v1) {
    std::snprintf(texture, sizeof texture, "%s", textureName ? textureName : "");
    std::snprintf(heightMap, sizeof heightMap, "%s", heightMapName ? heightMapName : "");
    minU = u0;
    maxU = u1;
    minV = v0;
    maxV = v1;
}

void SCramTexParams::init() {
    baseName[0] = 0;
    pageSize = 256;
    afterPageSize = 2;
    fillPercentage = 95;
    mapCount = 1;
    option4 = option5 = option6 = option7 = 1;
    timeLimit = 0;
    last = 0;
}

void resetCramList() {
    entries.clear();
    limit = 16;
}

void setCramLimit(int value) { limit = std::min(value, kCramMaxLimit); }

int cramLimit() { return limit; }

void setCramSourceExtension(const char* extension) {
    std::snprintf(sourceExtension, sizeof sourceExtension, "%s", extension && *extension ? extension : ".tif");
}

const char* cramSourceExtension() { return sourceExtension; }

bool addCramEntry(const SCramEntry& entry) {
    const int found = findCramEntry(entry);
    if (found >= 0) {
        SCramEntry& e = entries[static_cast<std::size_t>(found)];
        e.minU = std::min(e.minU, entry.minU);
        e.maxU = std::max(e.maxU, entry.maxU);
        e.minV = std::min(e.minV, entry.minV);
        e.maxV = std::max(e.maxV, entry.maxV);
        return true;
    }
    if (static_cast<int>(entries.size()) >= kCramMaxEntries) return false;
    entries.push_back(entry);
    return true;
}

int findCramEntry(const SCramEntry& entry) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (sameMaps(entries[i], entry)) return static_cast<int>(i);
    return -1;
}

int cramEntryCount() { return static_cast<int>(entries.size()); }

const SCramEntry* cramEntry(int index) {
    return index >= 0 && index < cramEntryCount() ? &entries[static_cast<std::size_t>(index)] : nullptr;
}

int cramEntryPage(int) { return -1; }

const char* cramPageName(int, int) { return ""; }

int getCramPageCount() { return 0; }

void fixupCramUV(int, float&, float&) {}

bool cramTextures(const SCramTexParams&, char* errorText) {
    if (errorText) std::snprintf(errorText, 256, "%s", "Canceled.");
    return false;
}
