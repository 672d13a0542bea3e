#include "core/object/registry.h"

namespace {

std::span<const SRegistrationRow> rows;
std::span<const InitKillFunction> initFunctions;

}  // namespace

void setBuiltInRegistrations(std::span<const SRegistrationRow> table, std::span<const InitKillFunction> resets) {
    rows = table;
    initFunctions = resets;
}

std::span<const SRegistrationRow> builtInRegistrations() { return rows; }

std::span<const InitKillFunction> builtInInitFunctions() { return initFunctions; }
