#include "core/terrain/scenerymanager.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "platform/atomicfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/stringsb.h"

void sceneryTileFileName(int halfX, int halfZ, char letter, char (&out)[64]) {
    std::snprintf(out, sizeof out, "DATA\\D%03d%03d\\SCENERY%c.S%1d%1d", halfX / 2, halfZ / 2, letter, halfX & 1,
                  halfZ & 1);
}

void newSceneryTileFileName(const CPod* pods, int halfX, int halfZ, char (&out)[64]) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        sceneryTileFileName(halfX, halfZ, letter, out);
        int member = 0;
        if (!pods || !pods->findPodHolding("", out, member)) return;
    }
    // Every letter taken by pods: the last one stays, and the save skips a name a pod holds.
}

void sceneryObjectFileName(const char* name, StringSB& out) {
    out = name ? name : "";
    if (out.indexOf('.') < 0) out += ".scn";
}

void writeSceneryObjectHead(CStream& stream, const char* classTag) {
    stream.writeTag("wobj", "---- world object type ----");
    stream.writeLine(classTag);
}

namespace {

// Every folder on the way to the file, made when missing.
void makeFoldersOf(const std::string& disk) {
    for (std::size_t at = disk.find('/', 1); at != std::string::npos; at = disk.find('/', at + 1))
        platform::makeFolder(disk.substr(0, at));
}

}  // namespace

bool writeSceneryObjectFile(const char* path, const std::function<void(CStream&)>& body) {
    std::string disk;
    if (!platform::resolvePath(path, disk)) return false;
    makeFoldersOf(disk);
    // The old file stays until the new one is complete: a save that cannot be finished
    // loses nothing.
    platform::AtomicFile out(disk);
    if (!out.isOpen()) return false;
    {
        CFileStream stream(out.file(), "levl", 1, CStream::kTextMode);
        stream.writeTag("bgno", "========== BEGIN SCENERY ==========");
        stream.indent();
        body(stream);
        stream.outdent();
        stream.writeTag("endo", "========== END SCENERY ==========");
    }
    return out.commit();
}
