// Feeds arbitrary bytes to a digital needle gauge as its panel-file description: the dial's
// tags, day and night needles described inline or in needle files (which may name further
// files), the value scale; then draws the needles at several values by day and by night,
// copies the gauge and lists its files. The first byte picks text or binary mode.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/gauges/digitalneedlegauge.h"
#include "cockpit/gauges/needle.h"
#include "core/base/stream.h"
#include "engine/bitmapmanager.h"
#include "engine/framebuffer.h"
#include "engine/testing/pbm_files.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

namespace {

// Answers every request with the value the input ends in, so the needles move and draw.
class CFuzzSource : public CEventHandler {
public:
    int receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) override {
        message.replyDouble(this, answer);
        return 1;
    }
    double answer = 0.0;
};

std::vector<std::uint8_t> fuzzFrame(64 * 64);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("needle_fuzz");
    std::vector<pbmfiles::Rows> frames;
    for (int i = 0; i < 36; ++i) frames.push_back(pbmfiles::solid(6, 6, i + 1));
    pbmfiles::writePbg("art/hand.pbg", frames);
    pbmfiles::writePbm("art/face.pbm", pbmfiles::solid(20, 20, 3));
    std::vector<std::uint8_t> edges;
    pbmfiles::appendLe32(edges, 36);
    for (int i = 0; i < 36; ++i) {
        pbmfiles::appendLe32(edges, 1);
        for (int word : {0, 0, 5, 5}) {
            edges.push_back(static_cast<std::uint8_t>(word));
            edges.push_back(0);
        }
    }
    pbmfiles::writeBytes("art/hand.aai", edges);
    std::filesystem::create_directory("data");
    std::ofstream("data/hand.ndl") << "<bgno>\n<base>\nhand.pbm\n<maxd>\n270\n<endo>\n";
    std::ofstream("data/loop.ndl") << "<bgno>\n<file>\nloop.ndl\n<endo>\n";
    mapFrameBuffer(fuzzFrame.data(), 64, 64, 8, 64);
    setClipWindow(0, 0, 63, 63);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 16) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "fuzz", 1, mode);
    CPackedBitmapManager pictures;
    CNeedleManager needles;
    packedBitmapManager = &pictures;
    needleManager = &needles;
    {
        CFuzzSource source;
        CDigitalNeedleGauge gauge;
        gauge.readFrom(stream, 1);
        gauge.addReceiver(&source);
        for (double value : {0.0, 45.9, -725.0, 359.99, 1e12, static_cast<double>(data[0]) * 7.0}) {
            source.answer = value;
            gauge.update();
            gauge.drawNeedles();
        }
        std::unique_ptr<CGauge> copy(gauge.clone());
        if (copy) copy->drawLayer(copy->layer);
        StringList files(false);  // owns the names
        gauge.findArtFiles(files);
        gauge.findSharedFiles(files);
        gauge.removeReceiver(&source);
    }
    packedBitmapManager = nullptr;
    needleManager = nullptr;
    return 0;
}
