/*
 * Turns scenery area files into entries of the manager's list, and mounts or dismounts their pods
 * as a position enters or leaves each load rectangle. readSceneryArea builds an area, lets
 * handleTag fill it from the stream and hands it to currentSceneryManager. UpdateSceneryPods later
 * walks that list. Bit 0 of an area's flags keeps repeated mounts and dismounts from reaching the
 * pod set.
 */
#include "core/terrain/sceneryfile.h"

#include <algorithm>
#include <cstring>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/terrain/scenerydetail.h"
#include "platform/random.h"
#include "support/tag.h"

CSceneryManager* currentSceneryManager = nullptr;

namespace {
NavigationLoadingQuery navigationLoading = nullptr;
CTrafficWorld* installedTrafficWorld = nullptr;

}  // namespace

void setNavigationLoadingQuery(NavigationLoadingQuery query) { navigationLoading = query; }

CTrafficWorld* setTrafficWorld(CTrafficWorld* world) {
    CTrafficWorld* const previous = installedTrafficWorld;
    installedTrafficWorld = world;
    return previous;
}
CTrafficWorld* trafficWorld() { return installedTrafficWorld; }

bool CSceneryManager::acceptsDetailLevel(std::int32_t level) const { return sceneryDetailLevel >= level; }

// The counter rises even when the navigation data is loading and the pods are left alone.
void CSceneryManager::UpdateSceneryPods(const SPosition& position) {
    ++podUpdates;
    if (navigationLoading && navigationLoading()) return;
    // The lists count from 1, so the last valid index is count() itself.
    for (std::uint32_t i = 1; i <= areas.count(); ++i) {
        CSceneryFile* area = areas.at(i);
        if (area->containsLoadPoint(position))
            area->mount();
        else
            area->dismount();
    }
}

namespace {

// Latitude must come before longitude in the stream; a corner has no altitude and gets 0.
void readCorner(CStream& stream, SPosition& corner) {
    StringSB latitude, longitude;
    stream.readString(latitude);
    stream.readString(longitude);
    corner.setFromText(latitude, longitude, 0.0);
}

// The latitude within the band and the longitude east of the lower-left and west of the
// upper-right corner, each difference wrapped to half a turn.
bool inside(const SPosition& p, const SPosition& lowerLeft, const SPosition& upperRight) {
    if (p.latitude < lowerLeft.latitude || p.latitude > upperRight.latitude) return false;
    // Wrapping lets a rectangle cross longitude 0, provided it is narrower than half a turn. From
    // 1295000 to 100 arc-seconds, longitude 50 gives +1050 and -50, so it is inside.
    return wrapLongitude(p.longitude.value - lowerLeft.longitude.value) >= 0.0 &&
           wrapLongitude(p.longitude.value - upperRight.longitude.value) <= 0.0;
}

}  // namespace

CSceneryFile::CSceneryFile(CZylPod* podSetToUse, const char* path) : pods(podSetToUse) {
    const char* text = path ? path : "";
    const char* slash = std::strrchr(text, '\\');
    // The + 1 keeps the backslash, so pod names can be appended directly: in "SCENERY\AREA.SCF"
    // the slash is at 7 and 8 characters are kept.
    if (slash) folder = StringSB::initPrefix(StringSB(text), static_cast<std::int32_t>(slash - text + 1));
}

// The pod set must outlive a mounted area, because dismount calls it here.
CSceneryFile::~CSceneryFile() { dismount(); }

int CSceneryFile::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("file"): {
            auto* file = new StringSB;
            stream.readString(*file);
            podFiles.append(file);
            return kHandled;
        }
        case makeTag("ldll"):
            readCorner(stream, loadLowerLeft);
            return kHandled;
        case makeTag("ldur"):
            readCorner(stream, loadUpperRight);
            return kHandled;
        // This second rectangle plays no part in mounting, which goes by the load rectangle.
        case makeTag("call"):
            readCorner(stream, areaLowerLeft);
            return kHandled;
        case makeTag("caur"):
            readCorner(stream, areaUpperRight);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CSceneryFile::mount() {
    if (isMounted()) return;
    if (pods)
        for (std::uint32_t i = 1; i <= podFiles.count(); ++i) pods->mountQuietly((folder + *podFiles.at(i)).text());
    // Set without a pod set too, so isMounted still follows the position.
    flags |= 1;
}

void CSceneryFile::dismount() {
    if (!isMounted()) return;
    // Builds the same path strings as mount, so the names match.
    if (pods)
        for (std::uint32_t i = 1; i <= podFiles.count(); ++i) pods->dismountPod((folder + *podFiles.at(i)).text());
    flags &= ~1u;
}

bool CSceneryFile::containsLoadPoint(const SPosition& p) const { return inside(p, loadLowerLeft, loadUpperRight); }

bool CSceneryFile::containsAreaPoint(const SPosition& p) const { return inside(p, areaLowerLeft, areaUpperRight); }

void CSceneryManager::addSceneryFile(CSceneryFile* area) {
    if (area) areas.append(area);
}

void readSceneryArea(CZylPod& pods, const char* path, CStream& stream) {
    // Checked before anything is allocated or read from the stream.
    if (!currentSceneryManager) return;
    auto* area = new CSceneryFile(&pods, path);
    area->readFrom(stream, 1);
    currentSceneryManager->addSceneryFile(area);
}
