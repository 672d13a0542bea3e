// The Windows profile functions with their semantics: case-insensitive sections and keys,
// leading-integer parse, a missing file or key gives the default, writes create the file.
// File names go through the path resolver (relative Windows paths such as
// ".\system\zyl.ini"). Lines are "key=value", ';' starts a comment, LF and CR LF both end a
// line; the first section of a name and the first key of a name inside it are the ones read
// and written.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// Copies the value (trimmed of blanks, enclosing matching quotes removed) into the buffer,
// cut to size - 1 characters. With a null key: every key of the section; with a null
// section: every section name; each zero-terminated and the list ending in an extra zero,
// cut inside the last name with two zeros at the end (the result is then size - 2). A
// missing file, section or key (or an empty key list) gives the default, its trailing
// blanks removed. Returns the number of characters copied, not counting the final zero.
std::uint32_t getPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                      std::uint32_t size, const char* fileName);
// The leading integer of the value (blanks, an optional sign, decimal digits or "0x" and
// hex digits; wraps in 32 bits), or the default when the key is missing or its value empty;
// a value without digits gives 0.
std::uint32_t getPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);
// Writes the value; a null value deletes the key, a null key deletes the section. Creates
// the file and the section as needed. Everything else in the file keeps its bytes; new
// and replaced lines end in CR LF; the file is replaced whole (see platform/atomicfile.h),
// and a file that may not be written keeps its contents. A value is cut at its first line
// break; a section or key name with a line break (or a key with '=' or starting with ';'
// or '[') is refused. Returns false when the file cannot be written. All three null
// writes out the file's open session, if any.
bool writePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

// While a session lives, the profile calls of this thread for its file work on one copy
// of the file in memory: the file is read once, at the first call, and written once, when
// the session ends (or is flushed), and only when a value changed. Such a write answers
// true at once; a failure shows in flush(), as does a write refused because the file
// could not be read (a folder or a pipe in its place). Should the file have been replaced meanwhile,
// the session's writes are made over the new contents. Sessions of one file nest: the
// outermost writes. Other files and other threads are not affected.
class ProfileSession {
public:
    explicit ProfileSession(const char* fileName);
    ~ProfileSession();
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    bool flush();  // false when the file could not be written

private:
    void* session_ = nullptr;
};

}  // namespace platform
