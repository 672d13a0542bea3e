/*
 * Creates the global model manager on demand, fills it from numbered files, destroys it again, and
 * once a frame clears the callbacks of the articulated models in the global list.
 */
#include "core/models/globalmodels.h"

#include <cstdio>

#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "support/filelookup.h"
#include "support/tag.h"

CModelManager* globalModelManager = nullptr;

namespace {
std::uint32_t updates = 0;
}  // namespace

void loadRunwayModels(const char* folder) {
    if (!globalModelManager) globalModelManager = new CModelManager;
    if (globalModelManager->hasModel()) return;
    // Numbering must have no gaps: with files 0, 1 and 3 present, the missing 2 ends the loop and
    // 3 is not loaded.
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "rwy%d.bin", i);
        if (getFileSize(folder, name) < 0) break;  // on disk or in a pod
        if (!globalModelManager->loadModel(name, makeTag("rwy "), i, 0)) break;
    }
}

void deleteGlobalModels() {
    delete globalModelManager;
    globalModelManager = nullptr;
}

void updateGlobalModels() {
    ++updates;
    // Part callbacks last one frame.
    const CModelList& list = globalModelList();
    for (std::size_t i = 0; i < list.count(); ++i)
        if (list.at(i)->isArticulated()) list.at(i)->removeAllCallbacks();
}
