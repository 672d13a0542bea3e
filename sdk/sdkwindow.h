// The windows plug-ins open from ".win" templates, and the searches that find them (and the
// other windows and bars the host made for plug-ins) again among the desktop's components.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "sdk/include/zylsdk.h"
#include "ui/toolkit/uiobject.h"

class CMenuBar;
class CZylMenuBar;

class CZylSDKWindow : public CZylWindow {
public:
    // The window of the template; with an owner, the events of its controls go to the owner
    // under the id the template gave the window (the plug-in's own id is set afterwards).
    CZylSDKWindow(const char* templateName, SDLLObject* owner);
    // Tells its own listeners 'dead' first, so that the plug-in's listener goes with it.
    ~CZylSDKWindow() override;

    SDLLObject* owner() const { return owner_; }

private:
    SDLLObject* owner_;
};

// The first CZylSDKWindow under the container, children in order and depth first, whose
// component id is the id; null when none is.
CZylSDKWindow* findSDKWindowIn(CContainer* container, std::uint32_t windowId);
// The same search from the desktop; null without one.
CZylSDKWindow* findSDKWindow(std::uint32_t windowId);
// The first CZylSDKWindow under the container whose owner is the record.
CZylSDKWindow* findSDKWindowOfOwner(CContainer* container, const SDLLObject* owner);
// The first CZylMenuBar under the container whose component id is the id.
CZylMenuBar* findZylMenuBarIn(CContainer* container, std::uint32_t barId);

// The component of the plug-in's address: in the window of that id, the component of that id
// (nested containers searched). Null for no window, no component or another class.
template <class W>
W* sdkWidget(std::int32_t windowId, std::int32_t componentId) {
    if (windowId == 0) return nullptr;
    CZylSDKWindow* window = findSDKWindow(static_cast<std::uint32_t>(windowId));
    if (!window) return nullptr;
    return dynamic_cast<W*>(window->findById(static_cast<std::uint32_t>(componentId)));
}
// A field of the addressed widget; zero (null) without one.
template <class W, class Member>
auto widgetField(std::int32_t windowId, std::int32_t componentId, Member member) {
    using Value = std::remove_cvref_t<decltype(std::declval<W&>().*member)>;
    W* widget = sdkWidget<W>(windowId, componentId);
    return widget ? static_cast<Value>(widget->*member) : Value{};
}
// As sdkWidget, except that window id 0 names the desktop's menu bar of the component id.
CMenuBar* sdkMenuBar(std::int32_t windowId, std::int32_t componentId);

// Closes the window: while a situation runs it goes at the next pass of the deferred tasks
// (once, however often asked), else at once.
void closeSDKWindow(CZylSDKWindow* window);

// Whether the art file a plug-in names opens and holds a header's 8 bytes: the picture
// loaders end the program on a file that does not, so such a name changes nothing.
bool pluginArtFileOpens(const char* fileName);
