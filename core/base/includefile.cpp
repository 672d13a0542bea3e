/*
 * Reads a named description file into the same object that met the tag. The object's tag handler
 * may call back in here for the next level, with the shared `depth` ending the recursion.
 */
#include "core/base/includefile.h"

#include <cstring>

#include "core/base/stream.h"
#include "support/stringsb.h"

bool isProgramDataName(const char* name) {
    if (!name || !*name || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
    for (const char* p = name; *p;) {
        const char* end = p;
        while (*end && *end != '\\' && *end != '/') ++end;
        // Only a component of exactly two dots is refused, so "a..b.txt" and "...\a.txt" pass.
        if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
        p = *end ? end + 1 : end;
    }
    return true;
}

void readIncludedFile(CStreamableObject& object, CStream& stream, StringSB& name, int& depth) {
    stream.readString(name);
    // The name is already consumed here, so a refused file costs the outer description only this
    // tag.
    if (depth >= kMaxIncludeDepth || !isProgramDataName(name.text())) return;
    CPodFileStream file("world", name.text(), "rb", "sveh", CStream::kTextMode);
    if (!file.isOpen()) return;
    // Counted down again even when reading ends in a fatal error that unwinds.
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    } nesting(depth);
    object.readFrom(file, 1);
}
