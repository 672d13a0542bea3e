// The Windows profile functions with their semantics: case-insensitive sections and keys,
// leading-integer parse, a missing file or key gives the default, writes create the file.
// File names go through the path resolver.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// Copies the value (or, with a null key, every key of the section; with a null section,
// every section name, each zero-terminated and the list ending in an extra zero) into the
// buffer, cut to fit. Returns the number of characters copied, not counting the final zero.
std::uint32_t getPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                      char* buffer, std::uint32_t size, const char* fileName);
// The leading decimal integer of the value (optional sign), or the default when the key is
// missing; a value without digits gives 0.
std::uint32_t getPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);
// Writes the value; a null value deletes the key, a null key deletes the section. Creates
// the file and the section as needed. Returns false when the file cannot be written.
bool writePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

}  // namespace platform
