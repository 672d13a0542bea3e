// Feeds arbitrary bytes to the ".acm" reader. The parts' meshes read a line of their own, so
// the part records cost one line each; the reader ends cleanly past a fatal report.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/models/aircraftmodel.h"
#include "support/testing/fuzz_testing.h"

namespace {

class LineMesh : public CPartMesh {
public:
    void load(CStream& stream) override {
        char line[CStream::kLineBufferSize];
        stream.nextLine(line, CStream::kMaxLine);
    }
    void save(CStream&) override {}
    int vertexCount() const override { return 1; }
    SVector vertex(int) const override { return SVector{1.0, 2.0, 3.0}; }
    bool isTransparent() const override { return false; }
    void render(float) override {}
};

CPartMesh* makeMesh() { return new LineMesh; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("aircraftmodel");
    setPartMeshMaker(&makeMesh);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kTextMode);
    static fuzztesting::KeptStorage<CAircraftModel> storage;
    CAircraftModel* model = &storage.make();
    model->read(stream);
    // Every part's chain of parents ends at a root, so these end.
    std::vector<int> below;
    for (int i = 0; i < model->partCount(); ++i) {
        model->getPartMatrix(i);
        model->listDescendants(i, below);
        model->setPartKeyByIndex(i, 1.0f, 0.37f);
    }
    if (below.size() > static_cast<std::size_t>(model->partCount() * model->partCount())) __builtin_trap();
    model->draw();
    storage.clear();
    return 0;
}
