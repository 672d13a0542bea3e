// The object framework's world as the program fills it (`CObjectWorld`): the toolkit's alert
// box, the plug-ins' classes and the built-in registration table. Each part is handed in by the
// install step it belongs to, which puts the world in place; a part not handed in keeps the
// silent answer.
#pragma once
#include <cstdint>
#include <span>

#include "core/object/registry.h"

struct SProgramObjectParts {
    void (*alert)(const char* text) = nullptr;
    CStreamableObject* (*pluginObjects)(std::uint32_t category, std::uint32_t classTag) = nullptr;
    std::span<const SRegistrationRow> rows;
    std::span<const InitKillFunction> resets;
};

// The parts, and putting the program's world in place; the install steps do both.
SProgramObjectParts& programObjectParts();
void useProgramObjectWorld();
