#include "app/fmanseams.h"

#include <memory>

#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/sim/worldobject.h"
#include "shape/filemanager.h"
#include "core/terrain/sceneryfile.h"
#include "support/stringsb.h"

bool listAircraftFiles(const char* nfoPath, std::vector<std::string>& files) {
    if (!nfoPath || !*nfoPath) return false;
    CVehicleInfo info;
    info.setPartFileName(nfoPath, 1);
    info.load();
    if (!info.createVehicle(false)) return false;
    CVehicle* copy = info.cloneVehicle(false);
    if (!copy) return false;
    copy->Prepare();
    copy->setStateBits(CWorldObject::kStatePrepared);
    StringList names;
    copy->listFiles(names);
    delete copy;
    for (std::uint32_t i = 1; i <= names.count(); ++i) files.emplace_back(names.at(i)->text());
    return true;
}

void listSceneryModelFiles(const char* sceneryPath, std::vector<std::string>& files) {
    if (!sceneryPath || !*sceneryPath) return;
    // At the intro no situation holds a scenery manager yet: a passing one reads the file.
    std::unique_ptr<CSceneryManager> own;
    CSceneryManager* manager = currentSceneryManager;
    if (!manager) {
        own = std::make_unique<CSceneryManager>();
        manager = own.get();
    }
    manager->clearLoaded();
    manager->loadFile(sceneryPath);
    for (int i = 0; i < manager->loadedCount(); ++i) {
        auto* object = dynamic_cast<CWorldObject*>(manager->loadedObject(i));
        if (!object || !object->isModelObject() || object->testGestalt(gestalt::vehicle)) continue;
        StringList names;
        object->listFiles(names);
        for (std::uint32_t n = 1; n <= names.count(); ++n) files.emplace_back(names.at(n)->text());
    }
    manager->clearLoaded();
}
