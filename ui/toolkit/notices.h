// The records input travels in through the component tree, and the event notices components
// report upward. A mouse notice is addressed to one target but goes down the whole tree, every
// other component ignoring it; a key notice the same way, its handled flag keeping a second
// component from acting on one key.
#pragma once
#include <cstdint>

#include "support/dslist.h"
#include "support/tag.h"

class CComponent;

// ---- event notices (component, event tag, data) ----
inline constexpr std::uint32_t kNoticeSize = makeTag("size");
inline constexpr std::uint32_t kNoticeMove = makeTag("move");
inline constexpr std::uint32_t kNoticeName = makeTag("name");
inline constexpr std::uint32_t kNoticeId = makeTag("dtid");
inline constexpr std::uint32_t kNoticeFocus = makeTag("foci");
inline constexpr std::uint32_t kNoticeFocusLost = makeTag("!foc");
inline constexpr std::uint32_t kNoticeEnable = makeTag("enbl");
inline constexpr std::uint32_t kNoticeDisable = makeTag("!enb");
inline constexpr std::uint32_t kNoticeShow = makeTag("show");
inline constexpr std::uint32_t kNoticeHide = makeTag("hide");
inline constexpr std::uint32_t kNoticeWidget = makeTag("widg");
inline constexpr std::uint32_t kNoticeDead = makeTag("dead");
inline constexpr std::uint32_t kNoticeOpen = makeTag("open");
inline constexpr std::uint32_t kNoticeAction = makeTag("actn");
inline constexpr std::uint32_t kNoticeSelect = makeTag("slct");
inline constexpr std::uint32_t kNoticeDialog = makeTag("dlog");
inline constexpr std::uint32_t kNoticeDialogOk = makeTag("dlOK");
inline constexpr std::uint32_t kNoticeDialogCancel = makeTag("dlCn");

// What watches the notices rising through a container.
class CEventNotice {
public:
    virtual ~CEventNotice() = default;
    // The answer is not looked at: every listener sees every notice.
    virtual int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) { return 1; }
};

// Listeners, never deleted by the list.
class CEventNoticeList : public DSTypedList<CEventNotice> {
public:
    CEventNoticeList() : DSTypedList(true) {}
};

class CEventNoticeIter : public DSTypedIter<CEventNotice> {
public:
    using DSTypedIter::DSTypedIter;
};

// ---- mouse ----
enum : std::uint32_t {
    kMouseClick = 1,
    kMouseButtonDown = 2,
    kMouseButtonUp = 4,
    kMouseDrag = 8,
    kMouseEnter = 16,
    kMouseLeave = 32,
    kMouseMove = 64,
};
enum : std::uint32_t { kButtonLeft = 1, kButtonMiddle = 2, kButtonRight = 4 };

// x and y lie in the coordinate system of the receiving component's parent: each container
// takes its own position off before passing the notice to its children.
struct SMouseNotice {
    CComponent* target = nullptr;
    std::uint32_t event = 0;
    std::int32_t clicks = 0;  // for a click: 2 is a double click
    std::int32_t x = 0, y = 0;
    std::uint32_t buttons = 0;  // none for enter, leave and move
    float time = 0;             // seconds of the clock

    bool isFor(const CComponent* component) const { return target == component; }
    bool isMove() const { return (event & kMouseMove) != 0; }
    bool isEnter() const { return (event & kMouseEnter) != 0; }
    bool isLeave() const { return (event & kMouseLeave) != 0; }
    bool isButtonDown() const { return (event & kMouseButtonDown) && (buttons & 7); }
    bool isButtonUp() const { return (event & kMouseButtonUp) && (buttons & 7); }
    bool isDrag() const { return (event & kMouseDrag) && (buttons & 7); }
    bool isClick() const { return (event & kMouseClick) && clicks == 1 && (buttons & 7); }
    bool isDoubleClick() const { return (event & kMouseClick) && clicks == 2 && (buttons & 7); }
    bool isLeftDown() const { return (event & kMouseButtonDown) && (buttons & kButtonLeft); }
    bool isLeftUp() const { return (event & kMouseButtonUp) && (buttons & kButtonLeft); }
    bool isLeftDrag() const { return (event & kMouseDrag) && (buttons & kButtonLeft); }
    bool isLeftClick() const { return (event & kMouseClick) && clicks == 1 && (buttons & kButtonLeft); }
    bool isRightDown() const { return (event & kMouseButtonDown) && (buttons & kButtonRight); }
    bool isRightDrag() const { return (event & kMouseDrag) && (buttons & kButtonRight); }
    bool isRightClick() const { return (event & kMouseClick) && clicks == 1 && (buttons & kButtonRight); }

    void clear() { *this = SMouseNotice{}; }
    void set(CComponent* to, std::uint32_t what, float seconds, std::uint32_t buttonBits, int px, int py,
             int clickCount) {
        target = to;
        event = what;
        time = seconds;
        buttons = buttonBits;
        x = px;
        y = py;
        clicks = clickCount;
    }
};

// ---- keys ----
enum : std::int32_t { kKeyCharacter = 0, kKeyDown = 1, kKeyUp = 2 };

// Key codes are set-1 scan codes: Escape 1, Backspace 14, Tab 15, Enter 28, Space 57, Home 71,
// Up 72, Left 75, Right 77, End 79, Down 80, Delete 83.
struct SKeyNotice {
    CComponent* target = nullptr;  // the focus when the message came
    std::int32_t reserved = 0;
    std::int32_t kind = kKeyCharacter;
    std::int32_t keyCode = -1;    // keys; -1 for characters
    std::int32_t character = -1;  // characters; -1 for keys
    std::uint8_t numLock = 0;
    std::uint8_t keypad = 0;   // a keypad digit key
    std::uint8_t handled = 0;  // set by the component that acts on it

    bool isKeyDown() const { return kind == kKeyDown; }
};

// ---- commands ----
struct SCommandNotice {
    std::uint32_t command = 0;
    std::int32_t kind = 0;

    bool isCommandDown() const { return kind == 1; }
};
