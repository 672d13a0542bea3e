// Host API entries for plug-in windows.
#include "sdk/hostapi_pluginwindows.h"

#include <iterator>
#include <new>

#include "core/sim/situation.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/wrappers.h"
#include "support/tag.h"

namespace {

constexpr std::int32_t kWindowFamily = static_cast<std::int32_t>(makeTag("wind"));

// The style word's bits in the order they are applied: frame bits first, then the switches.
using StyleSwitch = void (CDLLWindow::*)(std::int32_t);
constexpr StyleSwitch kStyleBits[] = {
    &CDLLWindow::setTitleBarStyle, &CDLLWindow::setCloseBoxStyle, &CDLLWindow::setSizeBoxStyle,
    &CDLLWindow::setEdgeStyle,     &CDLLWindow::setMovable,       &CDLLWindow::setResizable,
};

}  // namespace

// Turns a plug-in's handle back into its window. The setters and the destroy entry all go through
// it, so a handle that is null, of another family, without an object or not in the list makes them
// do nothing.
CDLLWindow* pluginWindowOf(SDLLObject* record) {
    if (!record || record->familyTag != kWindowFamily || !record->object) return nullptr;
    // The list counts from 1, so index 0 means that the record is not in it.
    if (SDLLObjectList.findIndex(record) == 0) return nullptr;
    // The address goes back to CManagedWindow*, the type it was stored as, and only then is tested
    // for a plug-in window; a managed window of another class gives null.
    return dynamic_cast<CDLLWindow*>(reinterpret_cast<CManagedWindow*>(record->object));
}

SDLLObject* CreateDLLWindow(std::uint32_t objectTag, int x, int y, int width, int height, std::uint32_t style) {
    if (!dllManager) return nullptr;
    char objectText[5];
    tagToString(objectTag, objectText);
    SDLLObject* record = nullptr;
    // The manager makes no host object for a window: the record comes back without one.
    dllManager->createObject("wind", objectText, &record);
    // A record that already has an object is refused too, since storing the window would overwrite
    // it.
    if (!record || record->familyTag != kWindowFamily || record->object) return nullptr;
    // With nothrow, a failed allocation ends in a null handle instead of an exception passing
    // through the C entry into the plug-in.
    auto* window = new (std::nothrow) CDLLWindow(record, static_cast<CDLLFile*>(record->library));
    if (!window) return nullptr;
    // Stored as a CManagedWindow address because pluginWindowOf reads it back as that type; the
    // plain CDLLWindow address would break this if the base part sat at another offset.
    record->object = reinterpret_cast<std::intptr_t>(static_cast<CManagedWindow*>(window));
    window->setPosition(x, y);
    window->setClientSize(width, height);
    // Every switch is called, with 0 for a clear bit, so the style word decides all six. A style
    // of 0x11 (bits 0 and 4) passes 1 for the title bar and movability and 0 for the other four;
    // bits from 6 up are ignored.
    for (std::size_t bit = 0; bit < std::size(kStyleBits); ++bit)
        (window->*kStyleBits[bit])(static_cast<std::int32_t>((style >> bit) & 1u));
    // Added last, when place, size and style are set. Without a situation the window is still
    // created and its handle returned.
    if (situation) situation->addWindow(window, false, true);
    return record;
}

extern "C" {

SDLLObject* zylHostCreateDLLWindow(std::int32_t objectTag, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, std::int32_t style) {
    return CreateDLLWindow(static_cast<std::uint32_t>(objectTag), x, y, width, height,
                           static_cast<std::uint32_t>(style));
}

// The entries that change a window return nothing, so a plug-in gets no sign that its handle was
// refused.
void zylHostSetDLLWindowValue(SDLLObject* handle, std::int32_t value) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setValue(value);
}

// Any non-zero value becomes 1 here and for resizing; the title, close box, size box and frame
// entries pass the plug-in's number on unchanged.
void zylHostSetDLLWindowMovable(SDLLObject* handle, std::int32_t on) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setMovable(on != 0);
}

void zylHostSetDLLWindowResizable(SDLLObject* handle, std::int32_t on) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setResizable(on != 0);
}

void zylHostSetDLLWindowTitleGrip(SDLLObject* handle, std::int32_t on) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setTitleBarStyle(on);
}

void zylHostSetDLLWindowCloseBox(SDLLObject* handle, std::int32_t on) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setCloseBoxStyle(on);
}

void zylHostSetDLLWindowSizeBox(SDLLObject* handle, std::int32_t on) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setSizeBoxStyle(on);
}

void zylHostSetDLLWindowFrame(SDLLObject* handle, std::int32_t on) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setEdgeStyle(on);
}

void zylHostSetDLLWindowMinimumSize(SDLLObject* handle, std::int32_t width, std::int32_t height) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setMinimumSize(width, height);
}

void zylHostSetDLLWindowMaximumSize(SDLLObject* handle, std::int32_t width, std::int32_t height) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setMaximumSize(width, height);
}

void zylHostMoveDLLWindow(SDLLObject* handle, std::int32_t x, std::int32_t y) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setPosition(x, y);
}

void zylHostResizeDLLWindow(SDLLObject* handle, std::int32_t width, std::int32_t height) {
    if (CDLLWindow* window = pluginWindowOf(handle)) window->setClientSize(width, height);
}

// Deleting the window releases the plug-in object and its record: the handle is gone after.
void zylHostDestroyDLLWindow(SDLLObject* handle) {
    CDLLWindow* window = pluginWindowOf(handle);
    if (!window) return;
    // Taken out of the situation before the delete, so that it does not keep a pointer to a freed
    // window.
    if (situation) situation->removeFloatingWindow(window, true);
    delete window;
}

}  // extern "C"

// The casts drop the signatures, so a slot may be called only through its function's exact type.
void fillPluginWindowEntries(ZylHostEntry* table) {
    table[kHostCreateDLLWindow] = reinterpret_cast<ZylHostEntry>(zylHostCreateDLLWindow);
    table[kHostSetDLLWindowValue] = reinterpret_cast<ZylHostEntry>(zylHostSetDLLWindowValue);
    table[kHostSetDLLWindowMovable] = reinterpret_cast<ZylHostEntry>(zylHostSetDLLWindowMovable);
    table[kHostSetDLLWindowResizable] = reinterpret_cast<ZylHostEntry>(zylHostSetDLLWindowResizable);
    table[kHostSetDLLWindowTitleGrip] = reinterpret_cast<ZylHostEntry>(zylHostSetDLLWindowTitleGrip);
    table[kHostSetDLLWindowCloseBox] = reinterpret_cast<ZylHostEntry>(zylHostSetDLLWindowCloseBox);
    table[kHostSetDLLWindowSizeBox] = reinterpret_cast<ZylHostEntry>(zylHostSetDLLWindowSizeBox);
    table[kHostSetDLLWindowFrame] = reinterpret_cast<ZylHostEntry>(zylHostSetDLLWindowFrame);
    table[kHostSetDLLWindowMinimumSize] = reinterpret_cast<ZylHostEntry>(zylHostSetDLLWindowMinimumSize);
    table[kHostSetDLLWindowMaximumSize] = reinterpret_cast<ZylHostEntry>(zylHostSetDLLWindowMaximumSize);
    table[kHostMoveDLLWindow] = reinterpret_cast<ZylHostEntry>(zylHostMoveDLLWindow);
    table[kHostResizeDLLWindow] = reinterpret_cast<ZylHostEntry>(zylHostResizeDLLWindow);
    table[kHostDestroyDLLWindow] = reinterpret_cast<ZylHostEntry>(zylHostDestroyDLLWindow);
}
