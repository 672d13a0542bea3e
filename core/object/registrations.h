// The built-in classes of the program's registry, in registration order, and the fixed
// values that the autopilot control-loop creators give the loops they build.
#pragma once

#include <cstdint>
#include <new>
#include <span>

#include "core/object/instance.h"
#include "support/tag.h"

// The category tags.
namespace category {
inline constexpr std::uint32_t wobj = makeTag("wobj");  // world objects
inline constexpr std::uint32_t came = makeTag("came");  // cameras
inline constexpr std::uint32_t gage = makeTag("gage");  // cockpit gauges
inline constexpr std::uint32_t obcd = makeTag("obcd");  // the object editor
inline constexpr std::uint32_t lnod = makeTag("lnod");  // flight-planner graph nodes
inline constexpr std::uint32_t ledg = makeTag("ledg");  // flight-planner graph edges
inline constexpr std::uint32_t sway = makeTag("sway");  // flight-plan waypoints
inline constexpr std::uint32_t ptcl = makeTag("ptcl");  // particles and facet effects
inline constexpr std::uint32_t engn = makeTag("engn");  // engine models
inline constexpr std::uint32_t aapt = makeTag("aapt");  // autopilot control loops
inline constexpr std::uint32_t plgl = makeTag("plgl");  // AI pilot goals
inline constexpr std::uint32_t goal = makeTag("goal");  // ATC goals
inline constexpr std::uint32_t vlit = makeTag("vlit");  // vehicle lights
inline constexpr std::uint32_t subs = makeTag("subs");  // aircraft subsystems
inline constexpr std::uint32_t modl = makeTag("modl");  // 3D models
inline constexpr std::uint32_t fSub = makeTag("fSub");  // parts of the fuel system
}  // namespace category

struct SRegistrationRow {
    std::uint32_t category;
    std::uint32_t classTag;
    const char* className;  // the class the creator makes
    InstanceCreator creator;
};

// Every built-in registration, in the order the registry makes them.
std::span<const SRegistrationRow> registrationTable();

// The init functions the registry adds: they empty the particle and facet-effect pools.
std::span<const InitKillFunction> particlePoolResets();

// Creators. A class is created with its constructor without arguments and handed back through
// its CStreamableObject base; `Base` is the category's base where it is not the first base
// (the Collins and Pilatus displays hand back their CSubsystem part).
template <class T>
CStreamableObject* newObject() {
    return new (std::nothrow) T;
}
template <class Base, class T>
CStreamableObject* newObjectAs() {
    T* object = new (std::nothrow) T;
    return object ? static_cast<Base*>(object) : nullptr;
}

// The creator of a class that is not built yet: it creates nothing. One per pair, so that
// rows sharing a creator can be told from rows that merely wait.
template <std::uint32_t Category, std::uint32_t ClassTag>
CStreamableObject* pendingCreator() {
    return nullptr;
}

// Autopilot control loops: every loop is built on its own tag and then given its class name
// and flag word; a compound loop holds the loops it drives as members, outermost first.
struct SAutopilotMember {
    std::uint32_t tag;
    const char* className;
    std::int32_t flags;
};

enum class EOwnWordsCleared : std::uint8_t { none, oneWord, fiveWords, all };

struct SAutopilotLoopSetup {
    std::uint32_t tag;
    const char* className;
    std::int32_t flags;
    SAutopilotMember members[4];
    int memberCount;
    bool simple;    // an Ez loop: the simple-loop word is 1 in it and in every member
    bool trimWord;  // the word after the innermost pitch-trim member is set to 1
    double angle;   // radians; 0 when the creator sets none
    bool gain;      // its own double field is set to 1.0
    EOwnWordsCleared cleared;
};

std::span<const SAutopilotLoopSetup> autopilotLoopSetups();
// The setup of the loop with that tag, null when there is none.
const SAutopilotLoopSetup* findAutopilotLoopSetup(std::uint32_t tag);
