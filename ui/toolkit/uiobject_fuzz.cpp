// Feeds arbitrary bytes to the window template reader as "UI\Templates\fuzz.win", read the way
// a window reads its template: through the file lookup in text mode, children and nested
// templates included (one more template exists, "menu.win"), as an alert's and as the text
// question's ("GetText.win"). The windows are then drawn into a small frame, written back and
// the written text read again (what is written must read), then clicked, given Enter, Escape
// and the close key through their key bindings, and deleted with everything they made.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/object/alerthook.h"
#include "engine/framebuffer.h"
#include "support/testing/fuzz_testing.h"
#include "platform/messages.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "core/object/testing/object_world.h"

namespace {

void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    const bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) std::abort();
}

void quietAlert(const char*) {}

std::vector<std::uint8_t> frame(160 * 120);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("uiobject_fuzz");
    useAlertFunction(&quietAlert);
    std::filesystem::create_directories("UI/Templates");
    const char menu[] = "<bgno>\n<mbar>\n<bgno>\n<menu>\nfile\nFile\n<item>\nopen\nOpen\n<endo>\n<endo>\n";
    writeFile("UI/Templates/menu.win", reinterpret_cast<const std::uint8_t*>(menu), sizeof menu - 1);
    mapFrameBuffer(frame.data(), 160, 120, 8, 160);
    desktop = new CDesktop;
    desktop->setBounds(0, 0, 160, 120);
    keyManager->buildDefaultSets();
    controlEventManager = new CControlEventManager;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    writeFile("UI/Templates/fuzz.win", data, size);
    writeFile("UI/Templates/GetText.win", data, size);
    auto* dialog = new CAlert("fuzz.win", true, "Message");
    dialog->setIcon(1);
    auto* question = new CGetText("Name?", "First");
    desktop->drawAll();
    for (CZylWindow* window : {static_cast<CZylWindow*>(dialog), static_cast<CZylWindow*>(question)}) {
        // as large as the text: a megabyte cleared for every window costs more than the window
        CCountingStream counting(nullptr, 1, CStream::kTextMode);
        window->writeTo(counting, nullptr, nullptr);
        CMemoryStream written(counting.getCount() + 1, nullptr, 1, CStream::kTextMode);
        window->writeTo(written, nullptr, nullptr);
        written.rewind();
        auto* again = new CZylWindow(nullptr);
        again->readFrom(written, 1);
        delete again;
    }
    // The keys go to the focused window's bindings, which may end or close it.
    for (const char* id : {"retn", "esc ", "clos"})
        if (const CZylKey* key = keyManager->findKey(makeTag(id))) controlEventManager->dispatchKey(key->code(), 0);
    namespace msg = platform::msg;
    // a grid of points a button or field of any template is near
    for (int y = 5; y < 120; y += 30)
        for (int x = 5; x < 160; x += 40) {
            const platform::LParam at = platform::mouseLParam(x, y);
            desktopMessageHook(nullptr, msg::mouseMove, 0, at);
            desktopMessageHook(nullptr, msg::leftButtonDown, 0, at);
            desktopMessageHook(nullptr, msg::leftButtonUp, 0, at);
            desktopMessageHook(nullptr, msg::keyDown, 0, platform::keyLParam(80, false, false));
            desktopMessageHook(nullptr, msg::keyDown, 0, platform::keyLParam(28, false, false));
        }
    // A button may have ended the dialog already; what is left goes with the desktop's children.
    while (CComponent* child = desktop->childAt(0)) delete child;
    if (currentTemplateObject) std::abort();
    return 0;
}
