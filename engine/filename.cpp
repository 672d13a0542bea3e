/*
 * Splits a backslash-separated path into a base name, an extension and a list of directories, and
 * joins them again. Each part is a heap object owned by the FileName and null until it is set; the
 * getters give a shared empty object instead. Directories are stored innermost first, because
 * parsing walks the text from its end, and writing therefore runs through the list backwards.
 */
#include "engine/filename.h"

#include <string>
#include <vector>

#include "platform/codepage.h"

namespace {

const StringSB& emptyString() {
    static const StringSB empty;
    return empty;
}

// One buffer serves every FileName: the next path built, on any object, overwrites the text
// returned before, so copy it if it must last.
StringSB& sharedPath() {
    static StringSB path;
    return path;
}

}  // namespace

FileName::~FileName() {
    delete baseName;
    delete extension;
    delete directories;
}

const char* FileName::getPathText() { return buildPath().text(); }

const StringSB& FileName::buildPath() {
    StringSB& path = sharedPath();
    writePath(path);
    return path;
}

void FileName::writePath(StringSB& out) {
    out.clear();
    // Indexes start at 1. For "A\B\f.x" the list holds B, then A, so counting down writes "A\" and
    // then "B\".
    if (directories)
        for (std::uint32_t i = directories->count(); i >= 1; --i) {
            out += *directories->at(i);
            out += '\\';
        }
    writeName(out, true);
}

const StringSB& FileName::getName() { return baseName ? *baseName : emptyString(); }

// Appends without clearing. The extension is stored without its dot, and an empty one adds none.
void FileName::writeName(StringSB& out, bool withExtension) {
    if (baseName) out += *baseName;
    if (withExtension && extension && !extension->isEmpty()) {
        out += '.';
        out += *extension;
    }
}

const StringSB& FileName::getExtension() { return baseName && extension ? *extension : emptyString(); }

const StringList& FileName::getDirectories() {
    static const StringList empty;
    return directories ? *directories : empty;
}

void FileName::parseText(const StringSB& text) { parse(text); }

void FileName::setNameText(const char* text) { setName(StringSB(text)); }

void FileName::setName(const StringSB& name) {
    if (!baseName) baseName = new StringSB;
    *baseName = name;
}

void FileName::setExtensionText(const char* text) { setExtension(StringSB(text)); }

void FileName::setExtension(const StringSB& value) {
    if (!extension) extension = new StringSB;
    *extension = value;
}

void FileName::addDirectoryText(const char* text) { addDirectory(StringSB(text)); }

// Stores its own copy, one level further out than those already listed.
void FileName::addDirectory(const StringSB& directory) {
    if (!directories) directories = new StringList;
    directories->append(new StringSB(directory));
}

void FileName::writeDirectory(StringSB& out, int index) {
    // Rejects values below 1 before the cast, which would turn a negative index into a huge one.
    if (!directories || index < 1) return;
    if (const StringSB* d = directories->at(static_cast<std::uint32_t>(index))) out += *d;
}

void FileName::setDirectories(const StringList& list) {
    if (!directories) directories = new StringList;
    for (std::uint32_t i = directories->count(); i >= 1; --i) delete directories->removeAt(i);
    for (std::uint32_t i = 1; i <= list.count(); ++i) directories->append(new StringSB(*list.at(i)));
}

FileName& FileName::assignFromString(const StringSB& text) {
    parse(text);
    return *this;
}

void FileName::assign(const FileName& other) {
    // Without this, self-assignment would delete the parts it is about to copy.
    if (this == &other) return;
    delete baseName;
    delete extension;
    delete directories;
    baseName = other.baseName ? new StringSB(*other.baseName) : nullptr;
    extension = other.extension ? new StringSB(*other.extension) : nullptr;
    // Must be null so that setDirectories makes a new list instead of using the deleted one.
    directories = nullptr;
    if (other.directories) setDirectories(*other.directories);
}

// "C:\art\x.tar.gz" gives extension "gz", name "x.tar", then directories "art" and "C:". Only '\'
// separates.
void FileName::parse(const StringSB& source) {
    const std::string text(source.text(), static_cast<std::size_t>(source.length()));
    const std::size_t n = text.size();
    // the second byte of a double-byte character is never a separator or a dot
    std::vector<bool> trail(n, false);
    // Skipping the marked byte keeps it from being taken for a lead byte itself.
    for (std::size_t i = 0; i < n; ++i)
        if (platform::isSystemLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < n) trail[++i] = true;

    auto part = [&](std::size_t from, std::size_t to) { return StringSB(text.substr(from, to - from).c_str()); };
    bool nameDone = false;
    std::size_t dot = n;  // the extension's dot, n when none
    std::size_t end = n;  // end of the directory being walked
    for (std::size_t i = n; i-- > 0;) {
        if (trail[i]) continue;
        const char c = text[i];
        if (!nameDone) {
            if (c == '.' && dot == n) {
                dot = i;
                setExtension(part(i + 1, n));
            } else if (c == '\\') {
                setName(part(i + 1, dot));
                nameDone = true;
                end = i;
            }
        } else if (c == '\\') {
            addDirectory(part(i + 1, end));
            end = i;
        }
    }
    // What is left of the first '\' is the outermost directory. For "\a" it is empty, which
    // restores the leading '\' on writing.
    if (nameDone)
        addDirectory(part(0, end));
    else
        setName(part(0, dot));
}
