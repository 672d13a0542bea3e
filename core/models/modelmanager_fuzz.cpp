// Feeds arbitrary bytes to the model manager's description reader (a vehicle's or object's
// detail file), over a folder of small models made once: entries naming one file share its
// model, a description makes at most its limit of entries, and every model is given back with
// the manager. The reader ends cleanly past a fatal report.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/base/stream.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"

namespace {

void writeFuzzFile(const char* path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("modelmanager");
    writeFuzzFile("models/plane.acm", "CAircraftModel\n1\n0\n");
    writeFuzzFile("models/glider.acm", "CAircraftModel\n1\n0\n");
    writeFuzzFile("models/hut.smf", "C3DModel\n4\n0\n0,50\n");
    writeFuzzFile("world/inner.lod", "<bgno>\n<modl>\ncomp\nplane.acm\n<file>\nouter.lod\n<endo>\n");
    writeFuzzFile("world/outer.lod", "<bgno>\n<mod2>\nlod1\nPLANE.ACM\n40\n<file>\ninner.lod\n<endo>\n");
    static CZylInstance registry;
    registry.registerClass(category::modl, makeTag("3dmd"), &newObject<CZyl3DModel>);
    registry.registerClass(category::modl, makeTag("keyf"), &newObject<CKeyframeModel>);
    gZylInstance = &registry;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    {
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kTextMode);
        CKeyframeModelManager manager;
        manager.readFrom(stream, 1);
        if (manager.getEntryCount() > CModelManager::kMaxEntries) __builtin_trap();
        // One model per file name (letter case aside) and class.
        std::set<std::string> names;
        for (std::size_t i = 0; i < globalModelList().count(); ++i) {
            const CModel* model = globalModelList().at(i);
            std::string name = std::string(typeid(*model).name()) + ":" + model->name();
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (!names.insert(name).second) __builtin_trap();
        }
        manager.selectDefault();
        manager.selectByPixels(100);
        std::unique_ptr<CModelManager> copy(manager.clone());
        if (copy->getEntryCount() != manager.getEntryCount()) __builtin_trap();
        CMemoryStream out(1024, "none", 1, CStream::kTextMode);
        manager.writeTo(out, nullptr, nullptr);
    }
    if (globalModelList().count() != 0) __builtin_trap();  // every reference given back
    return 0;
}
