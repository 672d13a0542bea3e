// Feeds arbitrary bytes to the articulated model reader as a ".arm" file (or, when the first
// byte is 'F', as the editor's stream); what it reads is measured, renumbered, copied and
// written back. It ends cleanly past a fatal report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/models/articmodel.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("articmodel_fuzz");
    std::filesystem::create_directory("models");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every part a stream names takes 1.5 MB: a few kilobytes make a tree of any shape.
    if (size > 4096) return 0;
    if (size > 0 && data[0] == 'F') {
        std::vector<char> bytes(data + 1, data + size);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "fedf", 0, CStream::kTextMode);
        CArticModel model;
        model.readFrom(in, 1);
        model.renumber();
        CMemoryStream out(1u << 20, "fedf", 0, CStream::kTextMode);
        model.writeTo(out, nullptr, nullptr);
        return 0;
    }
    fuzztesting::writeWholeFile("models/fuzz.arm", data, size);
    std::unique_ptr<CArticModel> model(loadArticulatedModel("fuzz.arm"));
    if (!model) return 0;
    const int nodes = model->countNodes();
    for (int i = 0; i < nodes; ++i)
        if (!model->findPartByIndex(i)) std::abort();  // renumbered 0 .. count - 1
    std::unique_ptr<CModel> copy(model->clone());
    SModelHit hit;
    model->segmentHitNearest(SVector(-100, -100, -100), SVector(100, 100, 100), hit);
    CScrapePointList points;
    model->collectActiveScrapePoints(points);
    CMemoryStream out(1u << 20, "levl", 0, CStream::kTextMode);
    model->writeTo(out, nullptr, nullptr);
    return 0;
}
