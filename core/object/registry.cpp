/*
 * Forwards both built-in tables from whichever object world is current at the call.
 */
#include "core/object/registry.h"

#include "core/object/objectworld.h"

std::span<const SRegistrationRow> builtInRegistrations() { return objectWorld().builtInRegistrations(); }

std::span<const InitKillFunction> builtInInitFunctions() { return objectWorld().builtInInitFunctions(); }
