/*
 * Reads, limits and writes the variable loads of a vehicle, and sums their mass and moments. The
 * manager fills its lists from "unit" and "sect" tags, directly or through an included file. Each
 * load corrects its own limits once read, and computeMassProperties then adds up the loads and
 * stores the totals that massReport hands out. Those totals are a snapshot, so they must be
 * computed again after a load changes. Sections share the tag reading and limit rules with loads,
 * but only loads enter the sums.
 */
#include "core/flight/variableload.h"

#include <new>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

// Converts pounds of weight to slugs of mass: a load of 150 lbs becomes about 4.66 slugs.
constexpr double kSlugsPerPound = 0.031080997078386276;  // 1 / 32.174

bool anySet(const SVector& v) { return v.x != 0.0 || v.y != 0.0 || v.z != 0.0; }

// Limits below 0 become 0, crossed limits are swapped, and with an upper limit the load is
// brought inside them.
void normalise(std::int32_t& load, std::int32_t& low, std::int32_t& high) {
    if (low < 0) low = 0;
    if (high < 0) high = 0;
    // The swap must come before the load is clamped. With limits 200 and 100 and a load of 250,
    // the limits become 100 and 200 and the load 200.
    if (high < low) {
        const std::int32_t t = low;
        low = high;
        high = t;
    }
    // If the upper limit is still 0 here, the lower one is 0 too, and the load stays as it was
    // read.
    if (high != 0) {
        if (load < low) load = low;
        if (load > high) load = high;
    }
}

void writeLoad(CStream& stream, std::int32_t load) {
    // A load of 0 leaves no tag in the output.
    if (load == 0) return;
    stream.writeTag("load", "-- Load at Location (lbs) --");
    stream.writeInt(load);
}

// The tags a load and a section both read: name, place, load and limits.
template <class Load>
bool readSharedTag(Load& item, const char* tagText, CStream& stream) {
    // Works for any type with these five member names. On false nothing has been read from the
    // stream, so the caller can go on to try its own tags.
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(item.name);
            return true;
        case makeTag("bPos"):
            stream.readVector(item.position);
            return true;
        case makeTag("load"):
            stream.readInt(item.load);
            return true;
        case makeTag("loLm"):
            stream.readInt(item.lowerLimit);
            return true;
        case makeTag("hiLm"):
            stream.readInt(item.upperLimit);
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---- a load ----

int CVariableLoad::handleTag(const char* tagText, CStream& stream) {
    if (readSharedTag(*this, tagText, stream)) return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("ueif"):
        case makeTag("uloc"):
        case makeTag("usel"):
        case makeTag("utyp"):
            // The contents of these four tags are skipped and not stored; reporting them as
            // handled keeps them from the base class.
            stream.skipObject();
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CVariableLoad::writeBody(CStream& stream) {
    // Only the pounds are written, and only when the caller is "levl"; name, place and limits are
    // not written by this method.
    if (stream.callerIs("levl")) writeLoad(stream, load);
}

int CVariableLoad::afterRead() {
    // Must run first, because both flags depend on the corrected values. Limits of 100 and 200
    // with a load of 0 raise the load to 100 and leave both flags 0; limits of 0 and 200 with the
    // same load set both to 1.
    normalise(load, lowerLimit, upperLimit);
    mayBeEmpty = lowerLimit == 0 ? 1 : 0;
    empty = lowerLimit == 0 && load == 0 ? 1 : 0;
    return empty;
}

// Refuses a value outside the limits with 0 and keeps the old load, where reading a file would
// clamp it. An upper limit of 0 means no upper bound.
int CVariableLoad::setLoad(std::int32_t pounds) {
    if (pounds < lowerLimit || (upperLimit != 0 && pounds > upperLimit)) return 0;
    load = pounds;
    return 1;
}

// 0 removes the limit. Any other value must be strictly above the lower limit: with a lower limit
// of 100, 100 is refused and 101 accepted. The present load is not adjusted.
int CVariableLoad::setHighLimit(std::int32_t pounds) {
    if (pounds == 0) {
        upperLimit = 0;
        return 1;
    }
    if (pounds <= 0 || pounds <= lowerLimit) return 0;
    upperLimit = pounds;
    return 1;
}

int CVariableLoad::setLowLimit(std::int32_t pounds) {
    if (pounds == 0) {
        lowerLimit = 0;
        return 1;
    }
    // While the upper limit is 0 every positive value is refused here, so a caller setting both
    // must set the upper limit first.
    if (pounds <= 0 || pounds >= upperLimit) return 0;
    lowerLimit = pounds;
    return 1;
}

// ---- a section ----

int CVariableLoadSection::handleTag(const char* tagText, CStream& stream) {
    // The shared tags are tried first; the ones below describe only the seating grid.
    if (readSharedTag(*this, tagText, stream)) return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("rows"):
            stream.readInt(rows);
            return kHandled;
        case makeTag("cols"):
            stream.readInt(columns);
            return kHandled;
        case makeTag("rDst"):
            stream.readDouble(rowDistance);
            return kHandled;
        case makeTag("cDst"):
            stream.readDouble(columnDistance);
            return kHandled;
        case makeTag("skew"):
            stream.readVector(stagger);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// The cells of a section are not kept: a section describes seats for the weight window and
// stays out of the payload sums.
void CVariableLoadSection::readFinished() { normalise(load, lowerLimit, upperLimit); }

// A "levl" caller gets just the load, a "sveh" caller just the layout and limits. Values left at
// zero or empty are omitted.
void CVariableLoadSection::writeBody(CStream& stream) {
    if (stream.callerIs("levl")) writeLoad(stream, load);
    if (!stream.callerIs("sveh")) return;
    if (name.length() != 0) {
        stream.writeTag("name", "-- name of section --");
        stream.writeString(name);
    }
    if (anySet(position)) {
        stream.writeTag("bPos", "-- Load Location WRT Design CG --");
        stream.writeVector(position);
    }
    if (lowerLimit) {
        stream.writeTag("loLm", "-- lower load limit (lbs) --");
        stream.writeInt(lowerLimit);
    }
    if (upperLimit) {
        stream.writeTag("hiLm", "-- max. load limit (lbs) --");
        stream.writeInt(upperLimit);
    }
    if (rows) {
        stream.writeTag("rows", "-- number of rows --");
        stream.writeInt(rows);
    }
    if (columns) {
        stream.writeTag("cols", "-- number of columns --");
        stream.writeInt(columns);
    }
    if (rowDistance != 0.0) {
        stream.writeTag("rDst", "-- distance between rows (ft) --");
        stream.writeDouble(rowDistance);
    }
    if (columnDistance != 0.0) {
        stream.writeTag("cDst", "-- distance between columns (ft) --");
        stream.writeDouble(columnDistance);
    }
    if (anySet(stagger)) {
        stream.writeTag("skew", "-- stagger vector (ft) --");
        stream.writeVector(stagger);
    }
}

// ---- the manager ----

int CVariableLoadManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("file"):
            // The included file is read into this same manager, and the name is kept in fileName_
            // for listFiles.
            readIncludedFile(*this, stream, fileName_, fileDepth_);
            return kHandled;
        case makeTag("unit"): {
            auto* load = new (std::nothrow) CVariableLoad;
            if (!load) {
                GTFO("unable allocate new Variable Load");
                return kHandled;
            }
            // The list holds pointers, so the raw pointer stays usable for the read that follows
            // even if later additions make the list grow.
            loads_.emplace_back(load);
            load->readFrom(stream, 1);
            return kHandled;
        }
        case makeTag("sect"): {
            sections_.push_back(std::make_unique<CVariableLoadSection>());
            sections_.back()->readFrom(stream, 1);
            return kHandled;
        }
        default:
            return CVehiclePart::handleTag(tagText, stream);
    }
}

// Sums mass, mass times position, and mass times squared distance from each axis, all about the
// origin of the positions. The sums are not divided by the mass. 100 lbs at x = 2 gives about
// 3.108 slugs, a first moment of 6.216 in x, and second moments of 12.43 about y and z and 0 about
// x.
int CVariableLoadManager::computeMassProperties() {
    double mass = 0.0;
    SVector first;
    SVector second;
    for (const auto& load : loads_) {
        // An empty load weighs nothing here, whatever its pounds say.
        const double w = load->empty ? 0.0 : load->load;
        const double m = w * kSlugsPerPound;
        const SVector& p = load->position;
        mass += m;
        first.x += m * p.x;
        first.y += m * p.y;
        first.z += m * p.z;
        second.x += m * (p.y * p.y + p.z * p.z);
        second.y += m * (p.x * p.x + p.z * p.z);
        second.z += m * (p.x * p.x + p.y * p.y);
    }
    // Summed in double and narrowed once at the end, so rounding does not build up from load to
    // load.
    mass_ = static_cast<float>(mass);
    unused_ = 0.0f;
    firstMoment_ = first;
    secondMoment_ = second;
    // Counts every load in the list, including empty ones.
    return static_cast<int>(loads_.size());
}

// Only hands out the stored totals; computeMassProperties must have run since the last change.
bool CVariableLoadManager::massReport(double& mass, SVector& moment, SVector& inertia) {
    mass = mass_;
    moment = firstMoment_;
    inertia = secondMoment_;
    return true;
}

void CVariableLoadManager::listFiles(StringList& files) {
    // Without an included file there is nothing to list.
    if (fileName_.length() == 0) return;
    auto* path = new StringSB("world\\");
    path->appendText(fileName_.text());
    files.append(path);
}

// Loads and sections are cloned one by one, so the copy shares none of them with the original. The
// totals are copied too, so the copy can report its mass without computing it first.
CVariableLoadManager* CVariableLoadManager::clone() const {
    auto* copy = new CVariableLoadManager;
    copy->mass_ = mass_;
    copy->unused_ = unused_;
    copy->firstMoment_ = firstMoment_;
    copy->secondMoment_ = secondMoment_;
    copy->fileName_ = fileName_;
    for (const auto& load : loads_) copy->loads_.emplace_back(load->clone());
    for (const auto& section : sections_) copy->sections_.emplace_back(section->clone());
    return copy;
}
