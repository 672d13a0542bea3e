// Feeds arbitrary bytes to the font overrides' reader as the settings file: the table must
// hold no more overrides than the file has room for, each face name ending inside its record,
// and each found again by its tag (the first of its tag). A few of them then make host
// fonts, as the UI font set does, that draw a text into a small frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/testing/draw_state.h"
#include "support/testing/fuzz_testing.h"
#include "ui/toolkit/uifonts.h"
#include "ui/toolkit/winfont.h"

namespace {

MappedFrame* overrideFuzzFrame = nullptr;

void overrideFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("uifonts_fuzz");
    overrideFuzzFrame = new MappedFrame(96, 40, 32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    fuzztesting::writeWholeFile("zyl.ini", data, size);
    uiFontManager->readOverrides("zyl.ini");
    const int count = uiFontOverrideCount();
    overrideFuzzCheck(count >= 0 && static_cast<std::size_t>(count) <= size / 16 + 1);
    for (int i = 0; i < count; ++i) {
        const SUIFontOverride& entry = uiFontOverrides()[i];
        overrideFuzzCheck(std::memchr(entry.faceName, 0, sizeof entry.faceName) != nullptr);
        StringSB face;
        int height = 0;
        overrideFuzzCheck(uiFontManager->getOverride(entry.id, face, height));
        int first = 0;
        while (uiFontOverrides()[first].id != entry.id) ++first;
        overrideFuzzCheck(std::strcmp(face.text(), uiFontOverrides()[first].faceName) == 0);
        overrideFuzzCheck(height == uiFontOverrides()[first].size);
        if (i < 3 && entry.size <= 64) {
            CWinFont font(entry.faceName, entry.size, 0, 0);
            font.drawText(entry.faceName, 90, 30, 0xFFFFFFu, 0);
        }
    }
    uiFontManager->readOverrides(nullptr);
    return 0;
}
