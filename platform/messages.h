// Windows-shaped window messages: the numeric ids, system-command codes and
// parameter layouts the window procedure and its hooks test.
#pragma once
#include <cstdint>

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

struct Window;  // the one application window (opaque)
using WindowHandle = Window*;

using WindowProc = LResult (*)(WindowHandle window, std::uint32_t message, WParam first, LParam second);

struct Message {
    WindowHandle window = nullptr;
    std::uint32_t message = 0;
    WParam first = 0;
    LParam second = 0;
};

namespace msg {
constexpr std::uint32_t destroy = 0x0002;
constexpr std::uint32_t close = 0x0010;
constexpr std::uint32_t quit = 0x0012;
constexpr std::uint32_t activateApp = 0x001C;
constexpr std::uint32_t setCursor = 0x0020;
constexpr std::uint32_t displayChange = 0x007E;
constexpr std::uint32_t keyDown = 0x0100;
constexpr std::uint32_t keyUp = 0x0101;
constexpr std::uint32_t character = 0x0102;
constexpr std::uint32_t sysKeyDown = 0x0104;
constexpr std::uint32_t sysKeyUp = 0x0105;
constexpr std::uint32_t sysCommand = 0x0112;
constexpr std::uint32_t mouseMove = 0x0200;
constexpr std::uint32_t leftButtonDown = 0x0201;
constexpr std::uint32_t leftButtonUp = 0x0202;
constexpr std::uint32_t rightButtonDown = 0x0204;
constexpr std::uint32_t rightButtonUp = 0x0205;
constexpr std::uint32_t middleButtonDown = 0x0207;
constexpr std::uint32_t middleButtonUp = 0x0208;
constexpr std::uint32_t mouseWheel = 0x020A;
}  // namespace msg

namespace syscmd {
constexpr WParam screenSave = 0xF140;
constexpr WParam monitorPower = 0xF170;
}  // namespace syscmd

// Key messages carry the set-1 scan code in bits 16..23 of the second parameter and the
// extended-key flag in bit 24; bit 29 is the Alt context, bit 30 the previous state,
// bit 31 the transition (1 on release).
constexpr LParam keyLParam(std::uint32_t scanCode, bool extended, bool release, bool alt = false,
                           bool repeat = false) {
    std::uint32_t v = 1u | ((scanCode & 0xFFu) << 16) | (extended ? 1u << 24 : 0u) | (alt ? 1u << 29 : 0u) |
                      ((release || repeat) ? 1u << 30 : 0u) | (release ? 1u << 31 : 0u);
    return static_cast<LParam>(static_cast<std::int32_t>(v));
}

// Mouse messages pack the client position as two unsigned 16-bit halves.
constexpr LParam mouseLParam(int x, int y) {
    return static_cast<LParam>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | static_cast<std::uint32_t>(x & 0xFFFF));
}

}  // namespace platform
