// What the wheel's files share among themselves: the surfaces and their default friction, the
// description readers' helpers and the unit factors.
#pragma once
#include <strings.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/flight/wheel.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace wheelparts {

inline constexpr double kGravityFt = 32.174;
inline constexpr double kKnotsPerFps = 0.5920663;

inline constexpr const char* kSurfaceNames[kSurfaceCount] = {"Concrete", "Asphalt", "Turf",    "Dirt",   "Gravel",
                                                             "Metal",    "Sand",    "Wood",    "Water",  "Mats",
                                                             "Snow",     "Ice",     "Grooved", "Treated"};
// Dynamic, static and rolling friction of each surface.
inline constexpr float kFrictionDefaults[kSurfaceCount][3] = {
    {0.5f, 0.5f, 0.03f},   {0.5f, 0.5f, 0.03f},   {0.3f, 0.3f, 0.05f}, {0.4f, 0.4f, 0.05f}, {0.4f, 0.4f, 0.01f},
    {0.3f, 0.3f, 0.01f},   {0.3f, 0.3f, 0.09f},   {0.3f, 0.3f, 0.01f}, {1.0f, 1.0f, 1.0f},  {0.3f, 0.3f, 0.01f},
    {0.08f, 0.08f, 0.01f}, {0.05f, 0.05f, 0.01f}, {0.4f, 0.4f, 0.03f}, {0.4f, 0.4f, 0.02f}};

inline void seedDefaults(SFriction* dynamic, SFriction* rolling, SFriction* stat) {
    for (int i = 0; i < kSurfaceCount; ++i) {
        dynamic[i] = {kFrictionDefaults[i][0], 0};
        stat[i] = {kFrictionDefaults[i][1], 0};
        rolling[i] = {kFrictionDefaults[i][2], 0};
    }
}

// Words split at white space and commas.
inline std::vector<std::string> words(const char* line) {
    std::vector<std::string> out;
    std::string word;
    for (const char* p = line; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

// The lines of a block up to "<endf>"; the reader of each line is given it.
template <class F>
inline void readBlock(CStream& stream, F each) {
    char line[CStream::kLineBufferSize];
    while (stream.nextLine(line, CStream::kMaxLine) != 0) {
        if (std::strstr(line, "<endf>")) return;
        each(line);
    }
}

inline bool sameText(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

inline double clampTo(double v, double low, double high) { return v < low ? low : (v > high ? high : v); }

inline bool isStateStream(const CStream& stream) {
    const std::uint32_t tag = makeTag(stream.getTag());
    return tag == makeTag("hist") || tag == makeTag("levl");
}

inline void setFriction(SFriction* table, int surface, float value, std::int32_t flag) {
    if (surface < 0) {
        for (int i = 0; i < kSurfaceCount; ++i) table[i] = {value, flag};
    } else {
        table[surface] = {value, flag};
    }
}

inline SFriction* frictionTable(const std::string& type, SFriction* dynamic, SFriction* rolling, SFriction* stat) {
    if (sameText(type.c_str(), "Static")) return stat;
    if (sameText(type.c_str(), "Dynamic")) return dynamic;
    if (sameText(type.c_str(), "Rolling") || sameText(type.c_str(), "Longitudinal")) return rolling;
    return nullptr;
}

// The slot owns the new table before it reads, so a read ended by a fatal report frees it.
inline void readWheelTable(CTable*& slot, CStream& stream) {
    delete slot;
    slot = new (std::nothrow) CTable;
    if (!slot) {
        GTFO("Wheel: Unable to allocate Table ()");
        return;
    }
    slot->readFrom(stream, 1);
}

inline bool hasLife(const CDamageData& d) { return d.ratedLife.hours() > 0.0; }

}  // namespace wheelparts
