// The mouse input device: the one object through which the program reads the pointer
// position, the button state and a queue of button events, and sets the cursor image and its
// visibility. The window-message device reads the window's pointer and gets its button
// events from the window procedure's mouse hook; the DirectInput device reads buffered
// relative motion and keeps its own position.
#pragma once
#include <cstdint>

#include "support/dslist.h"
#include "support/stringsb.h"

class CMouseCursor;

// Button bits of the mask and of events.
enum : std::int32_t { kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4 };

struct SMouseEvent {
    std::int32_t button;
    std::int32_t down;
    std::int32_t x;
    std::int32_t y;
};

class CMouseEventList : public DSTypedList<SMouseEvent> {
public:
    using DSTypedList::DSTypedList;
};

// The desktop's side of the cursor: it draws the image named here at the pointer less the
// hot spot while shown is set, and sets imageLoaded once its default image is in.
struct SDesktopCursor {
    bool shown = false;
    StringSB imageName;
    std::int32_t hotX = 0;
    std::int32_t hotY = 0;
    bool imageLoaded = false;
};
extern SDesktopCursor desktopCursor;

class CMouseInputDevice {
public:
    CMouseInputDevice();  // no cursor is current afterwards
    CMouseInputDevice(const CMouseInputDevice&) = delete;
    CMouseInputDevice& operator=(const CMouseInputDevice&) = delete;

    virtual ~CMouseInputDevice();
    virtual void acquire() {}
    virtual void unacquire() {}
    virtual void getState(std::int32_t& outX, std::int32_t& outY, std::int32_t& outButtons);
    virtual void getPosition(std::int32_t& outX, std::int32_t& outY);
    virtual void setPosition(std::int32_t newX, std::int32_t newY);
    virtual void addEventAt(std::int32_t atX, std::int32_t atY, std::int32_t button, std::int32_t down);
    virtual void addEvent(std::int32_t button, std::int32_t down);
    virtual std::int32_t eventCount() const;
    // Takes the oldest event and applies it; 0 when none was queued (outputs untouched).
    virtual std::int32_t nextEvent(std::int32_t& outX, std::int32_t& outY, std::int32_t& outButtons);
    virtual void clearEvents();
    virtual std::int32_t isLeftDown() const { return buttons & kMouseLeft; }
    virtual std::int32_t isMiddleDown() const { return buttons & kMouseMiddle; }
    virtual std::int32_t isRightDown() const { return buttons & kMouseRight; }
    virtual void refreshCursor();
    virtual void setCursor(CMouseCursor* cursor);
    virtual void showCursor();
    virtual void hideCursor();
    virtual bool hasCursorImage() const;
    virtual unsigned doubleClickTime() const = 0;
    virtual void poll() {}
    virtual void setButton(std::int32_t bit, std::int32_t down);
    virtual void create() {}
    virtual void release() {}
    // A full-screen editor takes the mouse for itself: the desktop stops handling it (its
    // cursor is hidden) until it is given back, when the cursor shows as it was.
    virtual void takeFromDesktop();
    virtual void returnToDesktop();

    // The cursor most recently made current, shared by all devices.
    static CMouseCursor* currentCursor;

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t buttons = 0;
    std::uint8_t acquired = 0;
    std::uint8_t feedsDesktop = 1;
    CMouseEventList events;

private:
    bool cursorWasShown_ = false;
};

extern CMouseInputDevice* currentMouseDevice;

// The current device, made when there is none: the window-message device (the video layer
// never asks for the DirectInput one), acquired and with its position at the middle of the
// screen.
CMouseInputDevice* prepareMouseInput();
// Unacquires and deletes the current device; there is none afterwards.
void releaseMouseInput();

// Reads the pointer from the window; its buttons come from the queued events.
class CWinMouseInputDevice : public CMouseInputDevice {
public:
    void getState(std::int32_t& outX, std::int32_t& outY, std::int32_t& outButtons) override;
    void showCursor() override;
    void hideCursor() override;
    unsigned doubleClickTime() const override;
};

// A buffered relative mouse, as the DirectInput device reads it.
struct SMouseDeviceData {
    enum Object : std::uint32_t { kX, kY, kButton0, kButton1, kButton2, kWheel };
    Object object;
    std::int32_t data;
};

class CBufferedMouse {
public:
    enum ReadResult { kRead, kInputLost, kNotAcquired, kOverflow, kFailed };
    virtual ~CBufferedMouse() = default;
    virtual bool acquire() = 0;
    virtual void unacquire() = 0;
    // Reads up to inOutCount records; inOutCount becomes the number read.
    virtual ReadResult read(SMouseDeviceData* records, int& inOutCount) = 0;
};

// Makes the system mouse with exclusive foreground access; null when there is none. The
// host has no such mouse, so the default makes none; tests install their own.
using BufferedMouseFactory = CBufferedMouse* (*)();
void setBufferedMouseFactory(BufferedMouseFactory factory);

class CDXMouseInputDevice : public CMouseInputDevice {
public:
    static constexpr int kBufferRecords = 20;

    CDXMouseInputDevice();
    ~CDXMouseInputDevice() override;

    void acquire() override;
    void unacquire() override;
    void getState(std::int32_t& outX, std::int32_t& outY, std::int32_t& outButtons) override;
    void addEventAt(std::int32_t atX, std::int32_t atY, std::int32_t button, std::int32_t down) override;
    void poll() override;
    void create() override;
    void release() override;
    unsigned doubleClickTime() const override;

    CBufferedMouse* device = nullptr;
    SMouseDeviceData* buffer = nullptr;
};
