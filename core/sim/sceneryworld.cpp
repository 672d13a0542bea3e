#include "core/sim/sceneryworld.h"

#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "support/stringsb.h"

namespace {

// Every object handed here is a world object: made by the registry and checked, or taken
// from the situation's lists.
CWorldObject& world(CStreamableObject& object) { return static_cast<CWorldObject&>(object); }

void copyList(const CWorldObjectList* list, std::vector<CStreamableObject*>& out) {
    out.clear();
    if (!list) return;
    out.reserve(list->count());
    for (std::uint32_t i = 1; i <= list->count(); ++i) out.push_back(list->at(i));
}

class CSituationSceneryWorld : public CSceneryWorld {
public:
    bool isWorldObject(CStreamableObject& object) override { return dynamic_cast<CWorldObject*>(&object) != nullptr; }
    void prepare(CStreamableObject& object) override { world(object).Prepare(); }
    void getPosition(CStreamableObject& object, SPosition& out) override { world(object).getPosition(out); }
    std::uint32_t gestalt(CStreamableObject& object) override { return world(object).gestaltBits(); }
    void setGestalt(CStreamableObject& object, std::uint32_t bits) override { world(object).setGestalt(bits); }
    const StringSB& sceneryFileName(CStreamableObject& object) override { return world(object).sceneryFileName(); }
    void setSceneryFileName(CStreamableObject& object, const char* name) override {
        world(object).setSceneryFileName(name);
    }
    std::uint32_t classTag(CStreamableObject& object) override { return world(object).typeTag(); }

    void allObjects(std::vector<CStreamableObject*>& out) override {
        copyList(situation ? situation->allObjects : nullptr, out);
    }
    void removedObjects(std::vector<CStreamableObject*>& out) override {
        copyList(situation ? situation->deletionQueue : nullptr, out);
    }
    void addObject(CStreamableObject& object) override {
        if (situation)
            situation->addObject(&world(object));
        else
            delete &object;
    }
    void appendObject(CStreamableObject& object) override {
        if (situation && situation->allObjects)
            situation->allObjects->append(&world(object));
        else
            delete &object;
    }
    void removeObject(CStreamableObject& object) override {
        if (situation) situation->removeObject(&world(object), 1);
    }
    void purgeRemovedObjects() override {
        if (situation) situation->deleteQueuedObjects(true);
    }
    bool sceneryEditorOpen() override { return situation && situation->isSceneryEditorActive(); }
    void showLoadingStatus(const char* text) override {
        if (situation) situation->showLoadingStatus(text);
    }
};

}  // namespace

CSceneryWorld& situationSceneryWorld() {
    static CSituationSceneryWorld instance;
    return instance;
}
