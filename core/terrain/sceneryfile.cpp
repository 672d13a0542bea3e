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
int numBirdFlocksPerQuadTile = 2;

namespace {
NavigationLoadingQuery navigationLoading = nullptr;
CTrafficWorld* installedTrafficWorld = nullptr;

// Flocks settle up to two nautical miles from their airport.
constexpr double kFlockRange = 12152.0;

// Takes airports of the group at random, one flock each, while flocks are due.
void placeFlocks(CTrafficWorld& world, std::vector<SPopulationAirport>& group, int& due) {
    while (due > 0 && !group.empty()) {
        const auto pick = static_cast<std::size_t>(platform::nextRandom()) % group.size();
        const double distance = platform::nextRandomUnit() * kFlockRange;
        const double bearing = platform::nextRandomUnit() * TWO_PI;
        SPosition at;
        at.setFromCourseDistance(group[pick].position, distance, bearing);
        world.addBirdFlock(at);
        group.erase(group.begin() + static_cast<std::ptrdiff_t>(pick));
        --due;
    }
}

}  // namespace

void setNavigationLoadingQuery(NavigationLoadingQuery query) { navigationLoading = query; }

void setTrafficWorld(CTrafficWorld* world) { installedTrafficWorld = world; }
CTrafficWorld* trafficWorld() { return installedTrafficWorld; }

void CSceneryManager::populateTraffic(int halfX, int halfZ) {
    CTrafficWorld* world = trafficWorld();
    if (!world) return;
    std::vector<SPopulationAirport> airports;
    world->cellAirports(halfX, halfZ, airports);
    std::vector<SPopulationAirport> groups[3];
    for (const SPopulationAirport& airport : airports) groups[airport.group].push_back(airport);
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(), [](const SPopulationAirport& a, const SPopulationAirport& b) {
            return a.longestRunway > b.longestRunway;
        });
    // The traffic vehicles' starts and returns come here, before the flocks.
    int due = numBirdFlocksPerQuadTile;
    placeFlocks(*world, groups[SPopulationAirport::kLarge], due);
    placeFlocks(*world, groups[SPopulationAirport::kMedium], due);
}

bool CSceneryManager::acceptsDetailLevel(std::int32_t level) const { return sceneryDetailLevel >= level; }

void CSceneryManager::UpdateSceneryPods(const SPosition& position) {
    ++podUpdates;
    if (navigationLoading && navigationLoading()) return;
    for (std::uint32_t i = 1; i <= areas.count(); ++i) {
        CSceneryFile* area = areas.at(i);
        if (area->containsLoadPoint(position))
            area->mount();
        else
            area->dismount();
    }
}

namespace {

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
    return wrapLongitude(p.longitude.value - lowerLeft.longitude.value) >= 0.0 &&
           wrapLongitude(p.longitude.value - upperRight.longitude.value) <= 0.0;
}

}  // namespace

CSceneryFile::CSceneryFile(CZylPod* podSetToUse, const char* path) : pods(podSetToUse) {
    const char* text = path ? path : "";
    const char* slash = std::strrchr(text, '\\');
    if (slash) folder = StringSB::initPrefix(StringSB(text), static_cast<std::int32_t>(slash - text + 1));
}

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
    flags |= 1;
}

void CSceneryFile::dismount() {
    if (!isMounted()) return;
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
    if (!currentSceneryManager) return;
    auto* area = new CSceneryFile(&pods, path);
    area->readFrom(stream, 1);
    currentSceneryManager->addSceneryFile(area);
}
