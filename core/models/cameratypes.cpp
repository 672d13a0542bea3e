/*
 * Keeps the list of camera types and moves cockpit panel views and eight user cameras between
 * memory and tagged text streams. The type list comes from a comma-separated file, or from five
 * built-in entries when that file cannot be opened. Panels and cameras share one pattern:
 * handleTag takes a tag and reads the values behind it, and writeBody emits the same tags, so a
 * change to one must be matched in the other. The user cameras live in one static array, which
 * loadUserCameras fills and saveUserCameras writes back in the same order.
 */
#include "core/models/cameratypes.h"

#include <cstdio>
#include <cstring>

#include "core/base/statefile.h"
#include "core/base/stream.h"
#include "core/models/camera.h"
#include "support/tag.h"
#include "support/translate.h"

CCameraTypes cameraTypes;

// Hands out the global list itself, not a copy, so a caller's changes are seen by everyone who
// uses cameraTypes.
std::vector<SCameraType>& cameraTypeList() { return cameraTypes.types(); }

// Bounds-checked: an index past the end throws std::out_of_range.
const SCameraType& CCameraTypes::at(std::uint32_t i) const { return types_.at(i); }

namespace {

// The name goes through "%s" so that a percent sign in translated text is copied as it is and not
// taken as a format.
void addType(std::vector<SCameraType>& list, const char* tag, const char* name, std::uint32_t flags) {
    SCameraType type;
    type.tag = makeTag(tag);
    std::snprintf(type.name, sizeof type.name, "%s", name);  // longer names are cut
    type.flags = flags;
    list.push_back(type);
}

}  // namespace

// The built-in types stand in only for a file that cannot be opened. A file that opens but holds
// no usable count leaves the list empty.
void CCameraTypes::load(const char* folder, const char* name) {
    types_.clear();
    CPodFileStream stream(folder, name, "r", "none", CStream::kTextMode);
    if (stream.isOpen()) {
        read(stream);
        return;
    }
    addType(types_, "spot", translateText("Spot Camera"), 1);
    addType(types_, "chas", translateText("Chase Camera"), 1);
    addType(types_, "obsv", translateText("Stationary Camera"), 1);
    addType(types_, "flyb", translateText("Fly-By Camera"), 1);
    addType(types_, "towr", translateText("Tower Camera"), 1);
}

// The first line gives the number of entries, one line each. A count of zero or less adds nothing,
// and a count larger than the file stops at the last line present, keeping the entries already
// read.
void CCameraTypes::read(CStream& stream) {
    types_.clear();
    char line[CStream::kLineBufferSize];
    if (!stream.nextLine(line, CStream::kMaxLine)) return;
    int count = 0;
    if (std::sscanf(line, "%d", &count) != 1) return;
    for (int i = 0; i < count; ++i) {
        char text[128];
        if (!stream.nextLine(line, CStream::kMaxLine)) break;
        const std::size_t length = strnlen(line, sizeof text - 1);  // at most 127 characters
        std::memcpy(text, line, length);
        text[length] = 0;
        // Without a line ending strcspn returns the text's length, so this just rewrites the
        // terminator.
        text[std::strcspn(text, "\r\n")] = 0;
        SCameraType type;
        // Fields are peeled off from the right. "spot,Spot Camera,1" first gives flag 1 and is cut
        // to "spot,Spot Camera"; the last comma is now the one before the name, which yields "Spot
        // Camera". With a single comma, as in "spot,1", only the flag is set and the name keeps
        // its initial value.
        char* comma = std::strrchr(text, ',');
        if (comma) {
            type.flags = comma[1] == '1' ? 1u : 0u;
            *comma = 0;
            if (char* second = std::strrchr(text, ',')) std::snprintf(type.name, sizeof type.name, "%s", second + 1);
        }
        // The tag is the line's first four characters, short lines padded with zeros.
        char tag[4] = {};
        for (int c = 0; c < 4 && text[c]; ++c) tag[c] = text[c];
        // The array has no terminating zero, so its characters are passed one by one and not as a
        // string.
        type.tag = makeTag(tag[0], tag[1], tag[2], tag[3]);
        types_.push_back(type);
    }
}

// ---- a cockpit view ----

float CCockpitPanelEntry::lastMainUserPitch = 0.0f;

namespace {

// Panel angles are degrees in the file and radians in memory: 90 in the file becomes kCameraPi /
// 2, and writeBody multiplies it back to 90.
constexpr double kDegreesToRadians = kCameraPi / 180.0;
constexpr double kRadiansToDegrees = 180.0 / kCameraPi;

void readDegrees(CStream& stream, double& radians) {
    double degrees = 0.0;
    stream.readDouble(degrees);
    radians = degrees * kDegreesToRadians;
}

void readThree(CStream& stream, SVector& v) {
    stream.readDouble(v.x);
    stream.readDouble(v.y);
    stream.readDouble(v.z);
}

// The buffer holds the four characters of a tag plus the terminator.
void writeCodeOf(CStream& stream, std::uint32_t tag) {
    char text[5];
    tagToString(tag, text);
    stream.writeCode(text);
}

}  // namespace

// The user pitch starts from the value shared by all panels, copied without conversion and
// therefore in radians; a "upch" tag replaces it.
CCockpitPanelEntry::CCockpitPanelEntry() : panelId(makeTag("NONE")), userPitch(lastMainUserPitch) {
    for (std::uint32_t& neighbour : neighbours) neighbour = makeTag("NONE");
}

// Slots 0, 1 and 2 of the offset and scroll arrays belong to widths 1024, 800 and 640, as the
// labels in writeBody show. Tags not known here go on to the base class, whose result is returned.
int CCockpitPanelEntry::handleTag(const char* tagText, CStream& stream) {
    static constexpr std::uint32_t kOffsetTags[3] = {makeTag("ofst"), makeTag("ofs2"), makeTag("ofs3")};
    static constexpr std::uint32_t kScrollTags[3] = {makeTag("xscr"), makeTag("xsc2"), makeTag("xsc3")};
    const std::uint32_t tag = makeTag(tagText);
    for (int w = 0; w < 3; ++w) {
        if (tag == kOffsetTags[w]) {
            readThree(stream, renderOffset[w]);
            // Records that this width has an offset of its own: "ofs2" sets bit 1, value 2.
            // writeBody writes only the offsets whose bit is set, so one changed without its bit
            // would be lost on saving.
            flags |= 1u << w;
            return kHandled;
        }
        if (tag == kScrollTags[w]) {
            stream.readDouble(scrollFactorX[w]);
            stream.readDouble(scrollFactorY[w]);
            return kHandled;
        }
    }
    switch (tag) {
        case makeTag("id__"):
            panelId = stream.readCode();
            return kHandled;
        case makeTag("pnls"):
            // The codes are positional: they fill the array in the order writeBody emits them, and
            // there must be one for each element.
            for (std::uint32_t& neighbour : neighbours) neighbour = stream.readCode();
            return kHandled;
        case makeTag("hdg_"):
            readDegrees(stream, eyeHeading);
            return kHandled;
        case makeTag("ptch"):
            readDegrees(stream, eyePitch);
            return kHandled;
        case makeTag("upch"):
            readDegrees(stream, userPitch);
            return kHandled;
        case makeTag("posi"):
            readThree(stream, eyePosition);
            return kHandled;
        // A second way to give the eye position, read as a vector; writeBody always uses "posi".
        case makeTag("pos_"):
            stream.readVector(eyePosition);
            return kHandled;
        case makeTag("scrl"):
            stream.readInt(scrollX);
            stream.readInt(scrollY);
            return kHandled;
        case makeTag("umdl"):
            stream.readInt(use3DModel);
            return kHandled;
        // This tag has no value; its presence alone is the setting.
        case makeTag("main"):
            entryFlags |= 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CCockpitPanelEntry::writeBody(CStream& stream) {
    static constexpr const char* kOffsets[3][2] = {{"ofst", "---- exterior render offset 1024 ----"},
                                                   {"ofs2", "---- exterior render offset 800 ----"},
                                                   {"ofs3", "---- exterior render offset 640 ----"}};
    static constexpr const char* kScrolls[3][2] = {{"xscr", "---- exterior render scroll factor (X,Y) 1024 ----"},
                                                   {"xsc2", "---- exterior render scroll factor (X,Y) 800 ----"},
                                                   {"xsc3", "---- exterior render scroll factor (X,Y) 640 ----"}};
    stream.writeTag("id__", "---- panel ID ----");
    writeCodeOf(stream, panelId);
    stream.writeTag("pnls", "---- surrounding panels ----");
    for (std::uint32_t neighbour : neighbours) writeCodeOf(stream, neighbour);
    stream.writeTag("ptch", "---- eye pitch ----");
    stream.writeDouble(eyePitch * kRadiansToDegrees);
    stream.writeTag("hdg_", "---- eye heading ----");
    stream.writeDouble(eyeHeading * kRadiansToDegrees);
    stream.writeTag("posi", "---- eye position ----");
    stream.writeDouble(eyePosition.x);
    stream.writeDouble(eyePosition.y);
    stream.writeDouble(eyePosition.z);
    stream.writeTag("upch", "---- user pitch ----");
    stream.writeDouble(userPitch * kRadiansToDegrees);
    stream.writeTag("scrl", "---- scroll offset ----");
    stream.writeInt(scrollX);
    stream.writeInt(scrollY);
    for (int w = 0; w < 3; ++w) {
        if (!(flags & (1u << w))) continue;
        stream.writeTag(kOffsets[w][0], kOffsets[w][1]);
        stream.writeDouble(renderOffset[w].x);
        stream.writeDouble(renderOffset[w].y);
        stream.writeDouble(renderOffset[w].z);
    }
    if (use3DModel != 0) {
        stream.writeTag("umdl", "---- use 3D model ----");
        stream.writeInt(use3DModel);
    }
    // Unlike the offsets, scroll factors have no presence bit and are written for all three
    // widths.
    for (int w = 0; w < 3; ++w) {
        stream.writeTag(kScrolls[w][0], kScrolls[w][1]);
        stream.writeDouble(scrollFactorX[w]);
        stream.writeDouble(scrollFactorY[w]);
    }
    if (isMain()) stream.writeTag("main", "---- main (default) ----");
}

// The mask keeps any index within the eight records: 8 wraps to 0 and -1 to 7. The records are
// created on the first call and returned by reference, so edits last until the program ends.
CCameraPos& userCamera(int index) {
    static CCameraPos records[8];
    return records[index & 7];
}

// Polar angles are stored just as they appear in the file, with no degree conversion, in contrast
// to the cockpit panel. The head is a nested object that reads its own tags.
int CCameraPos::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("defn"):
            defined = 1;
            return kHandled;
        case makeTag("type"):
            type = stream.readCode();
            return kHandled;
        case makeTag("polr"):
            stream.readDouble(polar.radius);
            stream.readDouble(polar.pitch);
            stream.readDouble(polar.heading);
            return kHandled;
        case makeTag("head"):
            head.readFrom(stream, 1);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CCameraPos::writeBody(CStream& stream) {
    // An undefined camera has an empty body, but saveUserCameras still writes its record, so the
    // cameras after it keep their positions.
    if (!defined) return;
    char text[5];
    tagToString(type, text);
    stream.writeTag("defn", "---- camera defined ----");
    stream.writeTag("type", "---- camera type ----");
    stream.writeCode(text);
    stream.writeTag("polr", "---- polar position ----");
    stream.writeDouble(polar.radius);
    stream.writeDouble(polar.pitch);
    stream.writeDouble(polar.heading);
    stream.writeTag("head", "---- head position ----");
    head.writeTo(stream, nullptr, nullptr);
}

void loadUserCameras() {
    CPodFileStream stream("System", "camera.sav", "r", "none", CStream::kTextMode);
    if (!stream.isOpen()) return;
    // A file cut short between records leaves the remaining records as they are; one cut
    // inside a record is set aside, and the cameras start from their defaults.
    const bool whole = readStateFile(
        stream,
        [](CStream& file) {
            // The first callback reads into temporary records that are then dropped, so it leaves
            // the live cameras untouched; the second reads the same layout into the live ones.
            CCameraPos scratch[8];
            for (int i = 0; i < 8 && !file.atEnd(); ++i) scratch[i].readFrom(file, 1);
        },
        [](CStream& file) {
            for (int i = 0; i < 8 && !file.atEnd(); ++i) userCamera(i).readFrom(file, 1);
        });
    // Resets all eight, since some live records may already have been overwritten.
    if (!whole)
        for (int i = 0; i < 8; ++i) userCamera(i) = CCameraPos();
}

bool saveUserCameras() {
    // Written at every shut-down, and a file cut short would stop every later start: it is
    // replaced whole or left as it was.
    CReplacingFileStream stream("System", "camera.sav", "w", "none", 1, CStream::kTextMode);
    if (!stream.isOpen()) return false;
    // Labels count from 1 and records from 0, so camera #1 is userCamera(0). Loading assigns
    // records by their order in the file, so this order must stay the same.
    for (int n = 1; n <= 8; ++n) {
        char begin[64], end[64];
        std::snprintf(begin, sizeof begin, "========== User Defined Camera #%d ==========", n);
        std::snprintf(end, sizeof end, "========== End Camera #%d ==========", n);
        userCamera(n - 1).writeTo(stream, begin, end);
    }
    // Must follow the last record, and its result tells the caller whether the save succeeded.
    return stream.commit();
}
