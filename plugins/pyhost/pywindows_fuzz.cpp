// Calls every zylsdk method on script windows and their controls with arguments decoded from
// arbitrary bytes: window and component identifiers of any size and kind, texts of any length
// and characters. The host answers control texts and the pop-up selection with texts that fill
// what it is given, and checks every text it is handed ends within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plugins/pyhost/pywindows.h"
#include "plugins/pyhost/testing/fuzz_arguments.h"

namespace {

char hostText[1024];

void checkText(const char* text) {
    if (text == nullptr || std::strlen(text) > 1 << 14) std::abort();
}
void fuzzOpenWindow(std::int32_t, const char* name, SDLLObject* owner) {
    if (owner != nullptr) std::abort();  // no script runs here: nothing may own the window
    checkText(name);
}
void fuzzSetText2(std::int32_t, std::int32_t, const char* text) { checkText(text); }
void fuzzSetText3(std::int32_t, std::int32_t, std::int32_t, const char* text) { checkText(text); }
void fuzzSetText4(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char* text) { checkText(text); }
// A control the host cannot find (an even window) answers null.
const char* fuzzControlText(std::int32_t window, std::int32_t) { return window % 2 != 0 ? hostText : nullptr; }
std::int32_t fuzzPopupSelection(std::int32_t window, std::int32_t, char* text) {
    // the host copies at most 255 characters
    const std::size_t length = strnlen(hostText, 255);
    std::memcpy(text, hostText, length);
    text[length] = '\0';
    return window;
}

PyCFunction kMethods[] = {
    zylOpenWindow,
    zylCloseWindow,
    zylIsWindowOpen,
    zylIsComponentType,
    zylHideWindow,
    zylShowWindow,
    zylCheckUIMenuItem,
    zylEnableUIMenuItem,
    zylGetUIPopupItemSelection,
    zylControlText<kHostGetUIButtonLabel>,
    zylControlInt<kHostGetUICheckboxState>,
    zylControlAction<kHostSetUICheckboxState, 3>,
    zylControlAction<kHostRemoveUIMenuItem, 4>,
    zylControlAction<kHostAddUIPopupSeperator, 2>,
    zylControlSetText<kHostSetUILabelText, 2>,
    zylControlSetText<kHostAddUIMenu, 3>,
    zylControlSetText<kHostAddUIMenuItem, 4>,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzHost({fuzzHostFake(kHostOpenWindow, fuzzOpenWindow), fuzzHostFake(kHostSetUILabelText, fuzzSetText2),
                   fuzzHostFake(kHostAddUIMenu, fuzzSetText3), fuzzHostFake(kHostAddUIMenuItem, fuzzSetText4),
                   fuzzHostFake(kHostGetUIButtonLabel, fuzzControlText),
                   fuzzHostFake(kHostGetUIPopupItemSelection, fuzzPopupSelection)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 12) return 0;
    // the host's texts are the input's own bytes, high characters and all
    const std::size_t length = size < sizeof hostText - 1 ? size : sizeof hostText - 1;
    std::memcpy(hostText, data, length);
    hostText[length] = '\0';
    fuzzarguments::callWithInput(kMethods, data, size);
    return 0;
}
