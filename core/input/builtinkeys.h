// The built-in key sets: the command vocabulary with the labels the key setup window shows
// and the bindings a fresh installation starts with.
#pragma once
#include <cstdint>
#include <span>

struct SBuiltinKey {
    const char* id;  // four characters
    const char* label;
    std::uint32_t scanCode;  // with the extended flag 0x100 where the key has it
    std::uint32_t modifier;
    std::int32_t userDefinable;
};

struct SBuiltinKeySet {
    const char* tag;  // four characters
    const char* name;
    std::int32_t userCanModify;
    std::span<const SBuiltinKey> keys;
};

// The nine sets in their order; their keys in table order.
std::span<const SBuiltinKeySet> builtinKeySets();
