/*
 * Keeps a button mask, a queue of button events and the desktop's cursor settings for two kinds of
 * mouse device. addEventAt queues an event, and the mask changes when nextEvent takes it, so the
 * mask lags behind the queue. The window-message device answers getState from the window's pointer
 * variables; the DirectInput one adds up relative motion in poll and must be acquired before it
 * reads or reports anything. The desktop's settings and the current cursor are global, shared by
 * all devices.
 */
#include "core/input/mouse.h"

#include "core/input/cursor.h"
#include "wincore/syscursor.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

SDesktopCursor desktopCursor;
CMouseInputDevice* currentMouseDevice = nullptr;
CMouseCursor* CMouseInputDevice::currentCursor = nullptr;

namespace {

CBufferedMouse* noSystemMouse() { return nullptr; }
// Not null: setBufferedMouseFactory swaps null for the default, so create can call it unchecked.
BufferedMouseFactory bufferedMouseFactory = &noSystemMouse;

// However far the mouse moves, the sum cannot wrap.
std::int32_t clampSum(std::int32_t v, std::int32_t delta, std::int32_t hi) {
    // With v 480, delta 2147483647 and hi 480, the 64-bit sum is 2147484127, more than 32 bits can
    // hold, and the result is 480. Both 0 and hi can be returned.
    const std::int64_t sum = static_cast<std::int64_t>(v) + delta;
    return static_cast<std::int32_t>(sum < 0 ? 0 : sum > hi ? hi : sum);
}

}  // namespace

void setBufferedMouseFactory(BufferedMouseFactory factory) {
    bufferedMouseFactory = factory ? factory : &noSystemMouse;
}

// ---- the base device ----

CMouseInputDevice::CMouseInputDevice() { currentCursor = nullptr; }

CMouseInputDevice::~CMouseInputDevice() {
    clearEvents();
    desktopCursor.shown = false;
}

void CMouseInputDevice::getState(std::int32_t& outX, std::int32_t& outY, std::int32_t& outButtons) {
    outX = outY = outButtons = 0;
}

// Goes through the virtual getState, so a device that overrides getState alone also changes where
// addEvent places its events.
void CMouseInputDevice::getPosition(std::int32_t& outX, std::int32_t& outY) {
    std::int32_t ignored;
    getState(outX, outY, ignored);
}

void CMouseInputDevice::setPosition(std::int32_t newX, std::int32_t newY) {
    x = newX;
    y = newY;
}

void CMouseInputDevice::addEventAt(std::int32_t atX, std::int32_t atY, std::int32_t button, std::int32_t down) {
    events.append(new SMouseEvent{button, down, atX, atY});
}

void CMouseInputDevice::addEvent(std::int32_t button, std::int32_t down) {
    std::int32_t atX = 0, atY = 0;
    getPosition(atX, atY);
    addEventAt(atX, atY, button, down);
}

std::int32_t CMouseInputDevice::eventCount() const { return static_cast<std::int32_t>(events.count()); }

std::int32_t CMouseInputDevice::nextEvent(std::int32_t& outX, std::int32_t& outY, std::int32_t& outButtons) {
    if (events.count() == 0) return 0;
    SMouseEvent* e = events.removeAt(1);
    // The mask changes before it is copied out, so the caller gets the state just after this
    // event.
    setButton(e->button, e->down);
    outX = e->x;
    outY = e->y;
    outButtons = buttons;
    delete e;
    return 1;
}

// Drops the events without applying them; the mask is left as it was.
void CMouseInputDevice::clearEvents() {
    while (events.count()) delete events.removeAt(1);
}

void CMouseInputDevice::refreshCursor() {
    if (currentCursor) setCursor(currentCursor);
}

void CMouseInputDevice::setCursor(CMouseCursor* cursor) {
    currentCursor = cursor;
    // With null no cursor is current, but the desktop keeps the last image and hot spot.
    if (!cursor) return;
    desktopCursor.imageName = cursor->imageName;
    desktopCursor.hotX = cursor->hotX;
    desktopCursor.hotY = cursor->hotY;
}

void CMouseInputDevice::takeFromDesktop() {
    // A second take would otherwise save the already hidden state and lose the one to restore.
    if (!feedsDesktop) return;
    feedsDesktop = 0;
    cursorWasShown_ = desktopCursor.shown;
    desktopCursor.shown = false;
}

void CMouseInputDevice::returnToDesktop() {
    if (feedsDesktop) return;
    feedsDesktop = 1;
    desktopCursor.shown = cursorWasShown_;
}

void CMouseInputDevice::showCursor() { desktopCursor.shown = true; }
void CMouseInputDevice::hideCursor() { desktopCursor.shown = false; }
bool CMouseInputDevice::hasCursorImage() const { return desktopCursor.imageLoaded; }

void CMouseInputDevice::setButton(std::int32_t bit, std::int32_t down) {
    if (down)
        buttons |= bit;
    else if (buttons & bit)
        buttons &= ~bit;
}

CMouseInputDevice* prepareMouseInput() {
    if (currentMouseDevice) return currentMouseDevice;
    currentMouseDevice = new CWinMouseInputDevice;
    currentMouseDevice->acquire();
    currentMouseDevice->setPosition(screenWidth / 2, screenHeight / 2);
    return currentMouseDevice;
}

void releaseMouseInput() {
    if (!currentMouseDevice) return;
    currentMouseDevice->unacquire();
    delete currentMouseDevice;
    currentMouseDevice = nullptr;
}

// ---- the window-message device ----

void CWinMouseInputDevice::getState(std::int32_t& outX, std::int32_t& outY, std::int32_t& outButtons) {
    // The window procedure keeps the pointer in client coordinates; without the window there
    // is nothing to convert against.
    if (mainWindow) {
        outX = mouseX;
        outY = mouseY;
    } else {
        outX = outY = -1;
    }
    // A press still in the queue does not show here until nextEvent takes it.
    outButtons = buttons;
}

void CWinMouseInputDevice::showCursor() {
    CMouseInputDevice::showCursor();
    // Each call raises a display count by one, and the cursor is visible from zero up; from -3
    // this takes three calls.
    while (::showCursor(true) < 0) {
    }
}

void CWinMouseInputDevice::hideCursor() {
    CMouseInputDevice::hideCursor();
    while (::showCursor(false) >= 0) {
    }
}

unsigned CWinMouseInputDevice::doubleClickTime() const { return ::doubleClickTime(); }

// ---- the DirectInput device ----

CDXMouseInputDevice::CDXMouseInputDevice() {
    create();
    acquired = 0;
}

CDXMouseInputDevice::~CDXMouseInputDevice() {
    release();
    delete[] buffer;
}

void CDXMouseInputDevice::create() {
    release();
    device = bufferedMouseFactory();
    // The buffer outlives release and is reused by a later create, so whenever create gets a
    // device, poll has somewhere to read into.
    if (device && !buffer) buffer = new SMouseDeviceData[kBufferRecords];
}

void CDXMouseInputDevice::release() {
    // Must come before the delete, as it calls into the device.
    unacquire();
    delete device;
    device = nullptr;
}

void CDXMouseInputDevice::acquire() {
    if (!acquired && device && device->acquire()) acquired = 1;
}

void CDXMouseInputDevice::unacquire() {
    if (acquired && device) device->unacquire();
    acquired = 0;
}

void CDXMouseInputDevice::getState(std::int32_t& outX, std::int32_t& outY, std::int32_t& outButtons) {
    if (device && acquired) {
        outX = x;
        outY = y;
        outButtons = buttons;
    } else {
        outX = outY = outButtons = 0;
    }
}

void CDXMouseInputDevice::addEventAt(std::int32_t, std::int32_t, std::int32_t button, std::int32_t down) {
    CMouseInputDevice::addEventAt(x, y, button, down);
}

void CDXMouseInputDevice::poll() {
    if (!device || !acquired) return;
    int count = kBufferRecords;
    const CBufferedMouse::ReadResult result = device->read(buffer, count);
    if (result == CBufferedMouse::kInputLost || result == CBufferedMouse::kNotAcquired) {
        // acquire does nothing while the flag is set, so it is cleared first. If the device
        // refuses, later polls return at the top until an acquire succeeds.
        acquired = 0;
        acquire();
        return;
    }
    if (result != CBufferedMouse::kRead) return;  // an overflow's records are dropped too
    if (count > kBufferRecords) count = kBufferRecords;
    for (int i = 0; i < count; ++i) {
        const SMouseDeviceData& r = buffer[i];
        switch (r.object) {
            case SMouseDeviceData::kX:
                x = clampSum(x, r.data, screenWidth);
                break;
            case SMouseDeviceData::kY:
                y = clampSum(y, r.data, screenHeight);
                break;
            case SMouseDeviceData::kButton0:
                // Records are applied in order, so a press takes the position reached by the
                // motion before it: from x 10, a move of 5 and then a press queue the press at 15.
                addEventAt(x, y, kMouseLeft, r.data != 0);
                break;
            case SMouseDeviceData::kButton1:
                addEventAt(x, y, kMouseRight, r.data != 0);
                break;
            case SMouseDeviceData::kButton2:
                addEventAt(x, y, kMouseMiddle, r.data != 0);
                break;
            default:
                break;
        }
    }
}

unsigned CDXMouseInputDevice::doubleClickTime() const { return ::doubleClickTime(); }
