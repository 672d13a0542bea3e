/*
 * Turns a needle description into a frame set, picks the frame for an angle and draws it with its
 * pivot on a given point. Tags fill the fields first; readFinished then loads the pictures through
 * the global packedBitmapManager and settles size, pivot and edge lists, which drawing relies on.
 * Copying a needle takes over the description and runs that loading step again. The needle manager
 * keeps needles by id, and one global pointer leads to it.
 */
#include "cockpit/gauges/needle.h"

#include <climits>
#include <cstring>

#include "cockpit/gauges/screenpoint.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "engine/bitmapmanager.h"
#include "engine/packedbitmap.h"
#include "support/filelookup.h"
#include "support/tag.h"

CNeedleManager* needleManager = nullptr;

namespace {

// A needle file may name another; a chain (or a file naming itself) stops this deep.
constexpr int kMaxNeedleFileDepth = 8;
// Counts needle files open inside one another, for all needles together. A file naming itself is
// opened eight times; the ninth 'file' tag only stores its name.
int needleFileDepth = 0;

// Appends a newly allocated string, which a list built as an owner frees. `folder` has to bring
// its own trailing backslash.
void appendNeedleFile(StringList& list, const char* folder, const StringSB& name, const char* extension) {
    StringSB entry(folder);
    entry += name.text();
    entry += extension;
    list.append(new StringSB(entry));
}

}  // namespace

// ---- the needle ----

CNeedle::CNeedle(std::uint32_t needleId) { tagToString(needleId, id); }

// The default member values are set first, so edgeLists is null when the assignment frees it.
CNeedle::CNeedle(const CNeedle& other) : CStreamableObject() { *this = other; }

CNeedle& CNeedle::operator=(const CNeedle& other) {
    if (this != &other) copyDescription(other);
    return *this;
}

void CNeedle::copyDescription(const CNeedle& other) {
    freeEdgeLists();
    std::memcpy(id, other.id, sizeof id);
    sizeX = other.sizeX;
    sizeY = other.sizeY;
    offX = other.offX;
    offY = other.offY;
    frameCount = other.frameCount;
    minAngle = other.minAngle;
    maxAngle = other.maxAngle;
    baseName = other.baseName;
    fileName = other.fileName;
    shared = other.shared;
    // readFinished returns at once while pictures is set, so without this line the copy would get
    // no edge lists. Sizes and pivot already settled in the source are not negative and are kept.
    pictures = nullptr;
    readFinished();
}

CNeedle::~CNeedle() { freeEdgeLists(); }

int CNeedle::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("base"):
            stream.readString(baseName);
            return kHandled;
        case makeTag("file"): {
            stream.readString(fileName);
            if (needleFileDepth >= kMaxNeedleFileDepth) return kHandled;
            CPodFileStream file("data", fileName.text(), "rb", "nedl", CStream::kTextMode);
            if (!file.isOpen()) return kHandled;
            ++needleFileDepth;
            readFrom(file, 1);
            --needleFileDepth;
            return kHandled;
        }
        case makeTag("maxd"):
            // The negated test below also turns NaN into 1.
            stream.readDouble(maxAngle);
            // The angle range divides whole angles when they wrap: below 1 it would divide by 0.
            if (!(maxAngle >= 1.0)) maxAngle = 1.0;
            return kHandled;
        case makeTag("mind"):
            stream.readDouble(minAngle);
            return kHandled;
        case makeTag("offx"):
            stream.readInt(offX);
            return kHandled;
        case makeTag("offy"):
            stream.readInt(offY);
            return kHandled;
        case makeTag("shar"):
            shared = 1;
            return kHandled;
        case makeTag("sizx"):
            stream.readInt(sizeX);
            return kHandled;
        case makeTag("sizy"):
            stream.readInt(sizeY);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CNeedle::readFinished() {
    if (pictures || baseName.isEmpty() || !packedBitmapManager) return;
    // Cuts at the last dot, so "hand.pbm" becomes "hand" and leads to "hand.PBG" and "hand.AAI".
    if (const char* dot = std::strrchr(baseName.text(), '.')) {
        baseName = StringSB::initPrefix(baseName, static_cast<std::int32_t>(dot - baseName.text()));
    }
    StringSB setName(baseName);
    setName += ".PBG";
    pictures = packedBitmapManager->getBitmapSet(setName.text());
    frameCount = pictures->count;
    // One negative size is enough to take both from the frame set. This has to come before the
    // pivot, which defaults to half the size.
    if (sizeX < 0 || sizeY < 0) {
        sizeX = pictures->commonWidth;
        sizeY = pictures->commonHeight;
    }
    if (offX < 0) offX = sizeX / 2;
    if (offY < 0) offY = sizeY / 2;

    freeEdgeLists();
    StringSB edgeName(baseName);
    edgeName += ".AAI";
    const std::int32_t frames = frameCountInt();
    // draw uses one index for pictures and edge lists, so an edge file is taken only when its
    // header gives the same frame count.
    if (frames > 0 && fileHeaderMatches(edgeName.text(), static_cast<std::uint32_t>(frames))) {
        edgeLists = new SEdgeList[static_cast<std::size_t>(frames)];
        readEdgeLists(edgeName.text(), edgeLists, frames);
    }
}

void CNeedle::signature(char (&out)[5]) const { std::memcpy(out, "nedl", 5); }

void CNeedle::freeEdgeLists() {
    delete[] edgeLists;
    edgeLists = nullptr;
}

SNeedleId CNeedle::getId() const {
    SNeedleId copy;
    std::memcpy(copy.text, id, sizeof copy.text);
    return copy;
}

// With 36 frames over 360 degrees, 405.9 becomes 405, wraps to 45 and gives 4.5, so frame 4.
// Cutting goes toward zero, so -0.5 counts as 0, while -1 is below the default minAngle and gives
// -1: negative angles don't wrap.
std::int32_t CNeedle::frameForAngle(double angle) const {
    // Whole degrees first (an angle past the int range has no whole-degree frame), then the
    // wrap by integer remainder, and only then the frame.
    if (!(angle > static_cast<double>(INT_MIN) - 1.0 && angle < static_cast<double>(INT_MAX) + 1.0)) return -1;
    std::int32_t a = static_cast<std::int32_t>(angle);
    // The cast fits because maxAngle is no greater than `a` here, and the limit in the 'maxd' tag
    // keeps the divisor at 1 or more.
    if (a >= maxAngle) a %= static_cast<std::int32_t>(maxAngle);
    if (!(minAngle <= a && a < maxAngle)) return -1;
    if (!pictures || pictures->count <= 0) return -1;
    std::int32_t frame = static_cast<std::int32_t>(frameCount / maxAngle * a);
    if (frame >= frameCount) frame = static_cast<std::int32_t>(frameCount - 1);
    // A negative 'mind' lets negative angles through: they have no frame.
    if (frame < 0 || frame >= pictures->count) return -1;
    return frame;
}

void CNeedle::draw(std::int32_t px, std::int32_t py, double angle) {
    const std::int32_t frame = frameForAngle(angle);
    if (frame < 0) return;
    std::int32_t left = 0, top = 0;
    // The subtraction is done in 64 bits, so an extreme point or pivot can't overflow before the
    // conversion to a screen point, which may refuse it.
    if (!gaugeScreenPoint(std::int64_t{px} - offX, std::int64_t{py} - offY, left, top)) return;
    const CPackedBitmap& picture = pictures->frames[frame];
    picture.drawRegion(left, top, 0, 0, sizeX, sizeY);
    if (edgeLists) drawBitmapEdges(picture, edgeLists[frame], left, top);
}

// The level goes to the frame set itself, so other needles drawing from the same set change too.
void CNeedle::setBrightness(float level) {
    if (pictures) pictures->setBrightness(level);
}

CNeedle* CNeedle::makeUnique() { return shared ? this : new CNeedle(*this); }

// Only the pointer is renewed; frameCount, sizes and edge lists stay. frameForAngle therefore also
// checks its result against the current set's count.
void CNeedle::retakePictures() {
    if (!pictures || baseName.isEmpty() || !packedBitmapManager) return;
    StringSB setName(baseName);
    setName += ".PBG";
    pictures = packedBitmapManager->getBitmapSet(setName.text());
}

// Skips shared needles, which findSharedFiles lists instead, so the two lists don't overlap.
void CNeedle::findArtFiles(StringList& list) {
    if (shared || baseName.isEmpty()) return;
    appendNeedleFile(list, "art\\", baseName, ".PBG");
    appendNeedleFile(list, "art\\", baseName, ".ACT");
    StringSB edgeName(baseName);
    edgeName += ".AAI";
    if (fileExists("art", edgeName.text())) appendNeedleFile(list, "art\\", baseName, ".AAI");
    if (!fileName.isEmpty()) appendNeedleFile(list, "data\\", fileName, "");
}

void CNeedle::findSharedFiles(StringList& list) {
    if (!shared || baseName.isEmpty()) return;
    appendNeedleFile(list, "art\\", baseName, ".PBG");
    appendNeedleFile(list, "art\\", baseName, ".ACT");
    if (!fileName.isEmpty()) appendNeedleFile(list, "data\\", fileName, "");
}

// ---- the manager ----

CNeedleManager::CNeedleManager() = default;

// A manager that is not the global one leaves the pointer alone.
CNeedleManager::~CNeedleManager() {
    if (needleManager == this) needleManager = nullptr;
}

// Doesn't look for an existing id: findNeedle returns the first match, so a second needle with the
// same id would stay hidden. The new needle has no pictures until a description is read.
CNeedle* CNeedleManager::createNeedle(std::uint32_t needleId) {
    auto* made = new CNeedle(needleId);
    needles.append(made);
    return made;
}

CNeedle* CNeedleManager::findNeedle(std::uint32_t needleId) const {
    char wanted[5];
    tagToString(needleId, wanted);
    // List positions run from 1 to count, not from 0.
    for (std::uint32_t i = 1; i <= needles.count(); ++i)
        if (std::memcmp(needles.at(i)->getId().text, wanted, 4) == 0) return needles.at(i);
    return nullptr;
}

bool makeNeedleManager() {
    if (needleManager) return false;
    needleManager = new CNeedleManager;
    return true;
}

// The destructor clears the global, so a second call deletes null and does nothing.
void deleteNeedleManager() { delete needleManager; }
