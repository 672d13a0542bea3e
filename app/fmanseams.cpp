/*
 * Turns a vehicle description or a scenery file into a list of file names by loading the objects
 * and asking each one what it uses, and hands these lists to the pod file manager's menu. One
 * adapter object forwards the menu's calls to the two listing functions and to the coastline jobs.
 * Both listing functions append to the caller's vector and leave what it already holds.
 */
#include "app/fmanseams.h"

#include <memory>

#include "core/input/controls.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/sim/worldobject.h"
#include "ui/toolkit/component.h"
#include "shape/filemanager.h"
#include "core/terrain/coastslicing.h"
#include "core/terrain/sceneryfile.h"
#include "support/stringsb.h"

bool listAircraftFiles(const char* nfoPath, std::vector<std::string>& files) {
    if (!nfoPath || !*nfoPath) return false;
    CVehicleInfo info;
    info.setPartFileName(nfoPath, 1);
    info.load();
    if (!info.createVehicle(false)) return false;
    // The copy belongs to this function: it is prepared, marked as prepared and asked for its
    // files, then deleted before the names are read. The names stay valid because they sit in the
    // local list.
    CVehicle* copy = info.cloneVehicle(false);
    if (!copy) return false;
    copy->Prepare();
    copy->setStateBits(CWorldObject::kStatePrepared);
    StringList names;
    copy->listFiles(names);
    delete copy;
    // StringList counts from 1, so two names are at(1) and at(2).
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
    // Objects left from an earlier load would otherwise be walked below and their files listed as
    // this file's.
    manager->clearLoaded();
    manager->loadFile(sceneryPath);
    for (int i = 0; i < manager->loadedCount(); ++i) {
        auto* object = dynamic_cast<CWorldObject*>(manager->loadedObject(i));
        // The cast gives null for a loaded object that is no world object, and that entry is
        // skipped.
        if (!object || !object->isModelObject() || object->testGestalt(gestalt::vehicle)) continue;
        StringList names;
        object->listFiles(names);
        for (std::uint32_t n = 1; n <= names.count(); ++n) files.emplace_back(names.at(n)->text());
    }
    manager->clearLoaded();
}

namespace {

class CProgramFileManagerWorld final : public CFileManagerWorld {
public:
    void enterMenu() override {
        keyboardEnabled = 0;
        if (desktop) desktop->inputActive = 0;
    }
    void leaveMenu() override {
        if (desktop) desktop->inputActive = 1;
        keyboardEnabled = 1;
    }
    bool listAircraftFiles(const char* nfoPath, std::vector<std::string>& files) override {
        // The leading :: picks the free function; without it the method would call itself without
        // end.
        return ::listAircraftFiles(nfoPath, files);
    }
    void listSceneryModelFiles(const char* sceneryPath, std::vector<std::string>& files) override {
        ::listSceneryModelFiles(sceneryPath, files);
    }
    bool processCoastlines(int x0, int z0, int x1, int z1) override {
        sliceCoastlines(x0, z0, x1, z1);
        return true;
    }
    bool reconcileTileTypes(int x0, int z0, int x1, int z1) override {
        updateTileTypesFromCoastlines(x0, z0, x1, z1);
        return true;
    }
};

}  // namespace

CFileManagerWorld& programFileManagerWorld() {
    // Built at the first call and kept until the program exits, so a stored reference stays valid.
    static CProgramFileManagerWorld world;
    return world;
}
