// The situation's catalogue of vehicle descriptions.
#include <memory>

#include "core/base/podset.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "support/stringsb.h"

namespace {
// Pod members listed at most, and their room each.
constexpr int kMaxPodNames = 128;
constexpr int kPodNameWidth = 64;
}  // namespace

void CSituation::scanVehicleInfos() {
    StringList disk;
    listPodFiles("world", "nfo", disk, "");
    for (std::uint32_t i = 1; i <= disk.count(); ++i) addVehicleInfo(disk.at(i)->text());
    if (!podSet) return;
    auto names = std::make_unique<char[]>(kMaxPodNames * kPodNameWidth);
    const int count = podSet->findFiles(".NFO", names.get(), kMaxPodNames, kPodNameWidth);
    for (int i = 0; i < count && i < kMaxPodNames; ++i) {
        char* name = names.get() + i * kPodNameWidth;
        name[kPodNameWidth - 1] = 0;
        addVehicleInfo(name);
    }
}

void CSituation::addVehicleInfo(const char* name) {
    if (!vehicleInfos || !name) return;
    auto info = std::make_unique<CVehicleInfo>();
    info->setPartFileName(name, 1);
    info->load();
    CVehicleInfoIter walker(vehicleInfos);
    while (CVehicleInfo* listed = walker.getItem(true))
        if (listed->sameDescription(*info)) return;
    vehicleInfos->append(info.release());
}

void CSituation::clearVehicleInfos() {
    if (!vehicleInfos) return;
    // Each entry is taken out before it goes: its vehicles leave the situation as they die.
    while (CVehicleInfo* info = vehicleInfos->removeAt(vehicleInfos->count())) delete info;
}

CWorldObject* CSituation::vehicleFromInfoFile(const char* fileName) {
    if (!vehicleInfos || !fileName || !*fileName) return nullptr;
    CVehicleInfo* entry = nullptr;
    CVehicleInfoIter walker(vehicleInfos);
    while (CVehicleInfo* info = walker.getItem(true)) {
        if (info->sameFileAs(fileName)) {
            entry = info;
            break;
        }
    }
    if (!entry) {
        // The copy stays linked to its description, so the catalogue keeps it for the flight.
        entry = new CVehicleInfo;
        entry->setPartFileName(fileName, 1);
        entry->load();
        vehicleInfos->append(entry);
    }
    if (!entry->mainVehicle()) entry->createVehicle(false);
    return entry->cloneVehicle(false);
}
