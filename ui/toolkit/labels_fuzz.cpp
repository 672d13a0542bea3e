// Feeds arbitrary bytes to the label file reader, the first byte being the label's width: the
// text must fit the reader's buffer and stop before any line that begins with the end mark;
// the wrapped lines must be at most 1024 breaks ascending inside the text; drawing them into
// a small frame must stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/bitfont.h"
#include "engine/testing/draw_state.h"
#include "support/testing/fuzz_testing.h"
#include "ui/toolkit/labels.h"

namespace {

MappedFrame* labelFuzzFrame = nullptr;
CBitFont* labelFuzzFont = nullptr;
CLabel* labelFuzzLabel = nullptr;

void labelFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("labels_fuzz");
    std::filesystem::create_directories("art");
    for (const char* ext : {".fnt", ".raw", ".act"}) {
        const std::filesystem::path from = std::filesystem::path(ZYL_SOURCE_DATA) / "art" / (std::string("ftasci10") + ext);
        std::filesystem::copy_file(from, std::string("art/ftasci10") + ext);
    }
    labelFuzzFrame = new MappedFrame(96, 40, 8);
    labelFuzzFont = new CBitFont;
    labelFuzzFont->loadFont("ftasci10.fnt");
    labelFuzzLabel = new CLabel;
    labelFuzzLabel->wrap = 1;
    labelFuzzLabel->align = 0x44;
    labelFuzzLabel->setFont(labelFuzzFont);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 300000) return 0;
    fuzztesting::writeWholeFile("label.txt", data + 1, size - 1);
    CLabel& label = *labelFuzzLabel;
    label.setSize(data[0], 60);
    label.loadTextFile("label.txt");
    const std::size_t length = std::strlen(label.text);
    labelFuzzCheck(length < CLabel::kTextFileBuffer && length <= size - 1);
    for (const char* line = label.text; *line;) {
        labelFuzzCheck(std::strncmp(line, "[END]", 5) != 0);
        const char* next = std::strchr(line, '\n');
        if (!next) break;
        line = next + 1;
    }
    labelFuzzCheck(label.lineBreakCount >= 0 && label.lineBreakCount <= CLabel::kMaxLineBreaks);
    for (int i = 0; i < label.lineBreakCount; ++i) {
        labelFuzzCheck(label.lineBreaks[i] >= 0 && static_cast<std::size_t>(label.lineBreaks[i]) < length);
        labelFuzzCheck(i == 0 || label.lineBreaks[i] > label.lineBreaks[i - 1]);
    }
    label.redraw();
    return 0;
}
