// The registry's built-in table: the rows the composition root hands to the class registry,
// and the creators' building blocks. The table itself lives with the program (app/), which
// alone sees every class; the registry only walks what it is given.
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

// The built-in rows and the init functions that CZylInstance registers when it is made: the
// object world's (`CObjectWorld`); until start-up fills it (and in tests) the registry starts
// empty.
std::span<const SRegistrationRow> builtInRegistrations();
std::span<const InitKillFunction> builtInInitFunctions();
