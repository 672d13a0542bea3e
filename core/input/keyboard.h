// The keyboard control: a window-message hook queues key presses and releases as they
// arrive; once a frame the control's poll offers each queued press to the plug-ins and then
// to the control managers. Held keys are read from the window procedure's key-down table.
#pragma once
#include <cstdint>

#include "core/input/controls.h"
#include "platform/messages.h"

struct SKeyEvent {
    std::uint8_t down = 0;   // 1 press, 0 release
    std::uint8_t ch = 0;     // the press's character, once its character message came
    std::uint32_t code = 0;  // key code with modifier bits
};

// Filled by the hook, emptied by poll. Messages that find it full are dropped.
struct SKeyQueue {
    static constexpr int kCapacity = 49;
    SKeyEvent records[kCapacity];
    std::int32_t count = 0;
};
extern SKeyQueue keyQueue;

// Queues key messages; always returns 0 so the window procedure handles them as well.
int keyMessageHook(platform::WindowHandle window, std::uint32_t message, platform::WParam first,
                   platform::LParam second);

class CKeyboardControl : public CControl {
public:
    CKeyboardControl();

    int isKeyDown(const CZylKey* key) override;
    int isCommandDown(std::uint32_t id) override;
    void releaseCommand(std::uint32_t id) override;
    void poll() override;
    void load() override;
    virtual bool isAvailable();
};
