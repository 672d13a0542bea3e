/*
 * Reads and writes a vehicle's description as tagged text and builds vehicles from it. The
 * description names its own file in part 1, so that name and the folder must be set before load;
 * the tags read then fill the signature and the other part names. createVehicle makes an object
 * from the signature and loads the named parts into it in index order. The result stays in one of
 * two slots, main or alternate, and belongs to the description until it is released. One table
 * ties part tags to slots for both reading and writing.
 */
#include "core/sim/vehicleinfo.h"

#include <cctype>
#include <cstring>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// The part tags in the order a description writes them, with their index and comment.
struct SPartTag {
    const char* tag;
    // Counts from 1, so the name is kept in parts_[index - 1].
    int index;
    const char* comment;
};

// The row order is the order in the file and differs from the index order: _ENG has index 2 but
// follows _CKL with 22. Index 27 has no row, so its name comes only through setPartFileName.
constexpr SPartTag kPartTags[] = {
    {"_NFO", 1, "-- Vehicle Info File Name --"},
    {"_SVH", 3, "-- Main --"},
    {"_AMP", 4, "-- Electrical Systems (Subsystems) --"},
    {"_CAM", 5, "-- Camera\t --"},
    {"_CKL", 22, "-- Checklist --"},
    {"_ENG", 2, "-- Engine Manager --"},
    {"_ELT", 6, "-- External Lights --"},
    {"_FCS", 24, "-- Flight Control Systems --"},
    {"_GAS", 7, "-- Fuel System --"},
    {"_LOD", 8, "-- Model Manager (Level of Detail) --"},
    {"_PIT", 10, "-- Cockpit --"},
    {"_PSS", 11, "-- Pitot-Static System --"},
    {"_RDO", 12, "-- Radio Manager --"},
    {"_RLG", 13, "-- Retractable Landing Gear --"},
    {"_RTR", 14, "-- Rotor --"},
    {"_SFX", 15, "-- Sound Effects --"},
    {"_SRF", 16, "-- Articulated Aerodynamic Parts --"},
    {"_SUS", 17, "-- Suspension --"},
    {"_VLD", 18, "-- Varialble Loads --"},
    {"_WNG", 19, "-- Wings (Aero Model) --"},
    {"_ARO", 20, "-- Wings (Aero Model) --"},
    {"_MIX", 9, "-- Control Mixers --"},
    {"_WHL", 21, "-- Wheel Manager --"},
    {"_FAL", 23, "-- Failure Sets --"},
    {"_SWD", 25, "-- Slope Wind Data --"},
    {"_SIT", 26, "-- Situation --"},
};

// The file name and extension of a path with '\' or '/' folders.
const char* baseName(const char* path) {
    // Starts at the whole path, so a name without folders is returned unchanged, and a path that
    // ends in a separator gives an empty name.
    const char* last = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') last = p + 1;
    return last;
}

bool equalIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    // The loop ends when either text does; they are equal only if both ended, so "abc" and "abcd"
    // differ here.
    return *a == *b;
}

}  // namespace

std::uint32_t CVehicleInfo::makeTagOf(const char (&text)[5]) { return makeTag(text); }

CVehicleInfo::CVehicleInfo() : folder_("world") {
    // An unused slot holds this word, not an empty text, because isPartSpecified tests for the
    // word.
    for (StringSB& part : parts_) part = kUnspecified;
}

// Deletes only vehicles still held; releaseVehicle empties its slot, so a released one is left to
// its new owner.
CVehicleInfo::~CVehicleInfo() {
    delete vehicles_[0];
    delete vehicles_[1];
    vehicles_[0] = vehicles_[1] = nullptr;
}

// Tries the fixed tags first, then the part table, and leaves the rest to the base class.
int CVehicleInfo::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    switch (tag) {
        case makeTag("sign"):
            tagToString(stream.readCode(), signature_);
            return kHandled;
        case makeTag("make"):
            stream.readString(make_);
            return kHandled;
        case makeTag("CLAS"): {
            // The stream reads a signed number; the flags are kept unsigned, and the cast carries
            // the bits over unchanged.
            std::int32_t value = 0;
            stream.readInt(value);
            classification_ = static_cast<std::uint32_t>(value);
            return kHandled;
        }
        case makeTag("USAG"): {
            std::int32_t value = 0;
            stream.readInt(value);
            usage_ = static_cast<std::uint32_t>(value);
            return kHandled;
        }
        case makeTag("icon"):
            stream.readString(iconFile_);
            return kHandled;
        case makeTag("capa"):
            stream.readLong(capabilities_);
            return kHandled;
        default:
            break;
    }
    for (const SPartTag& part : kPartTags) {
        if (makeTag(part.tag) != tag) continue;
        stream.readString(parts_[part.index - 1]);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CVehicleInfo::writeBody(CStream& stream) {
    stream.writeTag("sign", "-- Signature --");
    stream.writeCode(signature_);
    stream.writeTag("make", "-- Make and Model --");
    stream.writeString(make_);
    stream.writeTag("CLAS", "-- Classification --");
    stream.writeInt(static_cast<std::int32_t>(classification_));
    stream.writeTag("USAG", "-- Usage --");
    stream.writeInt(static_cast<std::int32_t>(usage_));
    stream.writeTag("icon", "-- Icon Filename --");
    stream.writeString(iconFile_);
    stream.writeTag("capa", "-- Capabilities --");
    stream.writeLong(capabilities_);
    for (const SPartTag& part : kPartTags) {
        // Part 1 is written even while unspecified; the other parts are left out then, and a new
        // description reading the file keeps its starting word for them.
        if (part.index != 1 && !isPartSpecified(part.index)) continue;
        stream.writeTag(part.tag, part.comment);
        stream.writeString(parts_[part.index - 1]);
    }
}

void CVehicleInfo::load() {
    CPodFileStream file(folder_.text(), parts_[0].text(), "rb", "sveh", CStream::kTextMode);
    if (file.isOpen()) readFrom(file, 1);
}

// Compares with the placeholder word alone, so an empty name counts as specified.
bool CVehicleInfo::isPartSpecified(int index) const {
    return isValidPartIndex(index) && parts_[index - 1].compareText(kUnspecified, false) != 0;
}

// The pointer leads into the slot itself and must not be kept across a change of that part;
// getPartName returns a copy instead.
const char* CVehicleInfo::partFileName(int index) const {
    return isValidPartIndex(index) ? parts_[index - 1].text() : nullptr;
}

StringSB CVehicleInfo::getPartName(int index) const { return isValidPartIndex(index) ? parts_[index - 1] : StringSB(); }

// A bad index is ignored. Null stores an empty name, not the placeholder word.
void CVehicleInfo::setPartFileName(const char* name, int index) {
    if (isValidPartIndex(index)) parts_[index - 1] = name ? name : "";
}

void CVehicleInfo::loadPartsInto(CVehicle& vehicle) {
    // Declared ahead of the loop so that it lives until the last part has been loaded.
    CVehicle::PartLoad load;
    for (int index = 2; index <= kPartCount; ++index) {
        if (!isPartSpecified(index)) continue;
        // Part 3 is read into the vehicle object itself, the others go through loadPartFile. Going
        // by index, part 2 is loaded before it.
        if (index == 3)
            loadMainFile(&vehicle);
        else
            vehicle.loadPartFile(index, parts_[index - 1].text());
    }
}

int CVehicleInfo::createVehicle(bool alternate) {
    CVehicle*& slot = vehicles_[alternate ? 1 : 0];
    // The old vehicle goes first, so a failure below leaves the slot empty and pointers to the
    // earlier vehicle are no longer valid.
    delete slot;
    slot = nullptr;
    if (!gZylInstance) return 0;
    CStreamableObject* made = gZylInstance->create(category::wobj, signature());
    slot = dynamic_cast<CVehicle*>(made);
    if (!slot) {
        // The registry may return an object that is not a vehicle; the slot is null then, so the
        // object must be deleted through made.
        delete made;
        return 0;
    }
    // The link is set before the parts load, so it is already there while they are read.
    slot->setVehicleInfo(this);
    int result = 0;
    if (isPartSpecified(1)) {
        loadPartsInto(*slot);
        result = 1;
    }
    // Comes after the part loads, so it works on the finished vehicle, and it also runs when part
    // 1 is unspecified and the result is 0.
    if (alternate) slot->reduceToAnimated();
    return result;
}

// Loads into a vehicle the caller already has; the two slots are not touched.
int CVehicleInfo::loadParts(CVehicle* vehicle) {
    if (!vehicle || !isPartSpecified(1)) return 0;
    loadPartsInto(*vehicle);
    return 1;
}

// The result says whether part 3 is named, not whether its file opened. With a null vehicle the
// call only asks that question.
int CVehicleInfo::loadMainFile(CVehicle* vehicle) {
    if (!isPartSpecified(3)) return 0;
    if (!vehicle) return 1;
    CPodFileStream file("world", parts_[2].text(), "rb", "sveh", CStream::kTextMode);
    if (file.isOpen()) vehicle->readFrom(file, 1);
    return 1;
}

// Copies the vehicle in the slot, which stays there; the copy is not kept here. Returns null for
// an empty slot or a clone that is not a vehicle.
CVehicle* CVehicleInfo::cloneVehicle(bool alternate) {
    CVehicle* source = vehicles_[alternate ? 1 : 0];
    if (!source) return nullptr;
    auto* copy = dynamic_cast<CVehicle*>(source->clone());
    if (copy) copy->setVehicleInfo(source->vehicleInfo());
    return copy;
}

// Empties the slot without deleting, so neither the destructor nor a later createVehicle deletes
// this vehicle. Its link to this description is not changed.
CVehicle* CVehicleInfo::releaseVehicle(bool alternate) {
    CVehicle* vehicle = vehicles_[alternate ? 1 : 0];
    vehicles_[alternate ? 1 : 0] = nullptr;
    return vehicle;
}

void CVehicleInfo::listFiles(StringList& list) {
    for (int index = 1; index <= 26; ++index) {
        const StringSB& part = parts_[index - 1];
        // Empty names are passed over as well as the placeholder, since folder and separator alone
        // would name no file.
        if (part.length() == 0 || part.compareText(kUnspecified, false) == 0) continue;
        auto* path = new StringSB(folder_);
        path->appendChar('\\');
        path->append(part);
        list.append(path);
    }
    if (iconFile_.length() != 0) {
        findArtFile(iconFile_.text(), list);
        findModelFile(iconFile_.text(), list);
    }
}

bool CVehicleInfo::sameFileAs(const char* path) const {
    if (!path) return false;
    return equalIgnoringCase(baseName(path), baseName(parts_[0].text()));
}

// Compares the part 1 name and the descriptive fields; the folder, the other part names and the
// built vehicles do not count.
bool CVehicleInfo::sameDescription(const CVehicleInfo& other) const {
    if (&other == this) return true;
    return parts_[0].compare(other.parts_[0], true) == 0 && std::strcmp(signature_, other.signature_) == 0 &&
           make_.compare(other.make_, false) == 0 && classification_ == other.classification_ &&
           usage_ == other.usage_ && iconFile_.compare(other.iconFile_, false) == 0 &&
           capabilities_ == other.capabilities_;
}

// 0x21 gives "Single Engine " and "Helicopter", each translated by itself; 0 gives just
// "Aircraft". Each engine bit that is set adds its word, and the space at the word's end separates
// it from the next.
StringSB vehicleClassText(std::uint32_t flags) {
    static constexpr struct {
        std::uint32_t bit;
        const char* word;
    } kEngineWords[] = {
        {0x1, "Single Engine "}, {0x2, "Twin Engine "}, {0x4, "Turbo Prop "}, {0x8, "Jet "}, {0x40, "Multi-Engine "},
    };
    static constexpr struct {
        std::uint32_t bit;
        const char* word;
    } kKindWords[] = {
        {0x10, "Jumbo"},    {0x20, "Helicopter"},       {0x80, "Airship"},
        {0x100, "Balloon"}, {0x200, "Parachute"},       {0x400, "Rotorcraft"},
        {0x800, "Rocket"},  {0x1000, "Ground Vehicle"}, {0x2000, "Water Vehicle"},
    };
    StringSB text;
    for (const auto& e : kEngineWords)
        if (flags & e.bit) text.appendText(translateText(e.word));
    const char* kind = "Aircraft";
    // The first match in table order wins: 0x30 has both the Jumbo and the Helicopter bit and
    // gives "Jumbo".
    for (const auto& e : kKindWords) {
        if (flags & e.bit) {
            kind = e.word;
            break;
        }
    }
    text.appendText(translateText(kind));
    return text;
}
