// The built-in classes of the program's registry, in registration order, and the fixed
// values that the autopilot control-loop creators give the loops they build.
#pragma once

#include <cstdint>
#include <span>

#include "core/object/registry.h"

// Every built-in registration, in the order the registry makes them.
std::span<const SRegistrationRow> registrationTable();
// Hands the table and the pool resets to the class registry.
void installRegistrations();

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
