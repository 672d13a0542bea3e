// The one application window over SDL2 and the translation of SDL events into
// Windows-shaped messages.
#include "platform/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system.h"

namespace platform {

struct Window {
    SDL_Window* sdl = nullptr;  // null once destroyed
    // The SDL window of a destroyed one, hidden: kept until the video shuts down, since a
    // renderer library bound to it may still set a mode on it while the program ends.
    SDL_Window* retired = nullptr;
    WindowProc proc = nullptr;
    int width = 640;
    int height = 480;
    SDL_Renderer* renderer = nullptr;
    bool rendererFailed = false;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    std::vector<std::uint32_t> frame;  // the last presented frame, tightly packed
    int frameWidth = 0;
    int frameHeight = 0;
    bool drawn = false;        // a frame has reached the screen
    bool deactivated = false;  // by a focus loss, until the focus comes back
    std::uint32_t keyboardLookedAt = 0;  // SDL ticks, while deactivated
};

namespace {

// ---- key table ----

// Windows virtual-key codes carried in the first parameter of key messages (by key
// position, US layout). Nothing in the program relies on them.
namespace vk {
constexpr std::uint8_t back = 0x08, tab = 0x09, enter = 0x0D, shift = 0x10, control = 0x11, menu = 0x12, pause = 0x13,
                       capital = 0x14, escape = 0x1B, space = 0x20, prior = 0x21, next = 0x22, end = 0x23, home = 0x24,
                       left = 0x25, up = 0x26, right = 0x27, down = 0x28, snapshot = 0x2C, insert = 0x2D, del = 0x2E,
                       lwin = 0x5B, rwin = 0x5C, apps = 0x5D, numpad0 = 0x60, multiply = 0x6A, add = 0x6B,
                       subtract = 0x6D, decimal = 0x6E, divide = 0x6F, f1 = 0x70, numlock = 0x90, scroll = 0x91,
                       oem1 = 0xBA, oemPlus = 0xBB, oemComma = 0xBC, oemMinus = 0xBD, oemPeriod = 0xBE, oem2 = 0xBF,
                       oem3 = 0xC0, oem4 = 0xDB, oem5 = 0xDC, oem6 = 0xDD, oem7 = 0xDE, oem102 = 0xE2;
}

struct KeyEntry {
    SDL_Scancode sdl;
    std::uint8_t scan;  // PC set-1 scan code as Windows reports it
    bool extended;
    std::uint8_t virtualKey;
};

// The PC keyboard (101/102/104 keys, the keypad, F13-F24 and the Japanese and Brazilian
// extras). Multimedia and power keys are left out: their codes fold onto ordinary keys
// under the program's 0x7F mask. NumLock and Pause follow Windows: NumLock is 0x45
// extended, Pause plain 0x45.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false, vk::escape},
    {SDL_SCANCODE_1, 0x02, false, '1'},
    {SDL_SCANCODE_2, 0x03, false, '2'},
    {SDL_SCANCODE_3, 0x04, false, '3'},
    {SDL_SCANCODE_4, 0x05, false, '4'},
    {SDL_SCANCODE_5, 0x06, false, '5'},
    {SDL_SCANCODE_6, 0x07, false, '6'},
    {SDL_SCANCODE_7, 0x08, false, '7'},
    {SDL_SCANCODE_8, 0x09, false, '8'},
    {SDL_SCANCODE_9, 0x0A, false, '9'},
    {SDL_SCANCODE_0, 0x0B, false, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, false, vk::oemMinus},
    {SDL_SCANCODE_EQUALS, 0x0D, false, vk::oemPlus},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false, vk::back},
    {SDL_SCANCODE_TAB, 0x0F, false, vk::tab},
    {SDL_SCANCODE_Q, 0x10, false, 'Q'},
    {SDL_SCANCODE_W, 0x11, false, 'W'},
    {SDL_SCANCODE_E, 0x12, false, 'E'},
    {SDL_SCANCODE_R, 0x13, false, 'R'},
    {SDL_SCANCODE_T, 0x14, false, 'T'},
    {SDL_SCANCODE_Y, 0x15, false, 'Y'},
    {SDL_SCANCODE_U, 0x16, false, 'U'},
    {SDL_SCANCODE_I, 0x17, false, 'I'},
    {SDL_SCANCODE_O, 0x18, false, 'O'},
    {SDL_SCANCODE_P, 0x19, false, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, false, vk::oem4},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false, vk::oem6},
    {SDL_SCANCODE_RETURN, 0x1C, false, vk::enter},
    {SDL_SCANCODE_LCTRL, 0x1D, false, vk::control},
    {SDL_SCANCODE_A, 0x1E, false, 'A'},
    {SDL_SCANCODE_S, 0x1F, false, 'S'},
    {SDL_SCANCODE_D, 0x20, false, 'D'},
    {SDL_SCANCODE_F, 0x21, false, 'F'},
    {SDL_SCANCODE_G, 0x22, false, 'G'},
    {SDL_SCANCODE_H, 0x23, false, 'H'},
    {SDL_SCANCODE_J, 0x24, false, 'J'},
    {SDL_SCANCODE_K, 0x25, false, 'K'},
    {SDL_SCANCODE_L, 0x26, false, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, false, vk::oem1},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false, vk::oem7},
    {SDL_SCANCODE_GRAVE, 0x29, false, vk::oem3},
    {SDL_SCANCODE_LSHIFT, 0x2A, false, vk::shift},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false, vk::oem5},
    {SDL_SCANCODE_NONUSHASH, 0x2B, false, vk::oem5},
    {SDL_SCANCODE_Z, 0x2C, false, 'Z'},
    {SDL_SCANCODE_X, 0x2D, false, 'X'},
    {SDL_SCANCODE_C, 0x2E, false, 'C'},
    {SDL_SCANCODE_V, 0x2F, false, 'V'},
    {SDL_SCANCODE_B, 0x30, false, 'B'},
    {SDL_SCANCODE_N, 0x31, false, 'N'},
    {SDL_SCANCODE_M, 0x32, false, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, false, vk::oemComma},
    {SDL_SCANCODE_PERIOD, 0x34, false, vk::oemPeriod},
    {SDL_SCANCODE_SLASH, 0x35, false, vk::oem2},
    {SDL_SCANCODE_RSHIFT, 0x36, false, vk::shift},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false, vk::multiply},
    {SDL_SCANCODE_LALT, 0x38, false, vk::menu},
    {SDL_SCANCODE_SPACE, 0x39, false, vk::space},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false, vk::capital},
    {SDL_SCANCODE_F1, 0x3B, false, vk::f1},
    {SDL_SCANCODE_F2, 0x3C, false, vk::f1 + 1},
    {SDL_SCANCODE_F3, 0x3D, false, vk::f1 + 2},
    {SDL_SCANCODE_F4, 0x3E, false, vk::f1 + 3},
    {SDL_SCANCODE_F5, 0x3F, false, vk::f1 + 4},
    {SDL_SCANCODE_F6, 0x40, false, vk::f1 + 5},
    {SDL_SCANCODE_F7, 0x41, false, vk::f1 + 6},
    {SDL_SCANCODE_F8, 0x42, false, vk::f1 + 7},
    {SDL_SCANCODE_F9, 0x43, false, vk::f1 + 8},
    {SDL_SCANCODE_F10, 0x44, false, vk::f1 + 9},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, true, vk::numlock},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false, vk::scroll},
    {SDL_SCANCODE_KP_7, 0x47, false, vk::numpad0 + 7},
    {SDL_SCANCODE_KP_8, 0x48, false, vk::numpad0 + 8},
    {SDL_SCANCODE_KP_9, 0x49, false, vk::numpad0 + 9},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false, vk::subtract},
    {SDL_SCANCODE_KP_4, 0x4B, false, vk::numpad0 + 4},
    {SDL_SCANCODE_KP_5, 0x4C, false, vk::numpad0 + 5},
    {SDL_SCANCODE_KP_6, 0x4D, false, vk::numpad0 + 6},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false, vk::add},
    {SDL_SCANCODE_KP_1, 0x4F, false, vk::numpad0 + 1},
    {SDL_SCANCODE_KP_2, 0x50, false, vk::numpad0 + 2},
    {SDL_SCANCODE_KP_3, 0x51, false, vk::numpad0 + 3},
    {SDL_SCANCODE_KP_0, 0x52, false, vk::numpad0},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false, vk::decimal},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false, vk::oem102},
    {SDL_SCANCODE_F11, 0x57, false, vk::f1 + 10},
    {SDL_SCANCODE_F12, 0x58, false, vk::f1 + 11},
    {SDL_SCANCODE_KP_EQUALS, 0x59, false, 0x92},
    {SDL_SCANCODE_F13, 0x64, false, vk::f1 + 12},
    {SDL_SCANCODE_F14, 0x65, false, vk::f1 + 13},
    {SDL_SCANCODE_F15, 0x66, false, vk::f1 + 14},
    {SDL_SCANCODE_F16, 0x67, false, vk::f1 + 15},
    {SDL_SCANCODE_F17, 0x68, false, vk::f1 + 16},
    {SDL_SCANCODE_F18, 0x69, false, vk::f1 + 17},
    {SDL_SCANCODE_F19, 0x6A, false, vk::f1 + 18},
    {SDL_SCANCODE_F20, 0x6B, false, vk::f1 + 19},
    {SDL_SCANCODE_F21, 0x6C, false, vk::f1 + 20},
    {SDL_SCANCODE_F22, 0x6D, false, vk::f1 + 21},
    {SDL_SCANCODE_F23, 0x6E, false, vk::f1 + 22},
    {SDL_SCANCODE_F24, 0x76, false, vk::f1 + 23},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70, false, 0x15},  // katakana/hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73, false, 0xC1},  // ro
    {SDL_SCANCODE_INTERNATIONAL4, 0x79, false, 0x1C},  // henkan
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B, false, 0x1D},  // muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D, false, 0xDC},  // yen
    {SDL_SCANCODE_KP_COMMA, 0x7E, false, 0xC2},
    // extended keys
    {SDL_SCANCODE_KP_ENTER, 0x1C, true, vk::enter},
    {SDL_SCANCODE_RCTRL, 0x1D, true, vk::control},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true, vk::divide},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, true, vk::snapshot},
    {SDL_SCANCODE_RALT, 0x38, true, vk::menu},
    {SDL_SCANCODE_PAUSE, 0x45, false, vk::pause},
    {SDL_SCANCODE_HOME, 0x47, true, vk::home},
    {SDL_SCANCODE_UP, 0x48, true, vk::up},
    {SDL_SCANCODE_PAGEUP, 0x49, true, vk::prior},
    {SDL_SCANCODE_LEFT, 0x4B, true, vk::left},
    {SDL_SCANCODE_RIGHT, 0x4D, true, vk::right},
    {SDL_SCANCODE_END, 0x4F, true, vk::end},
    {SDL_SCANCODE_DOWN, 0x50, true, vk::down},
    {SDL_SCANCODE_PAGEDOWN, 0x51, true, vk::next},
    {SDL_SCANCODE_INSERT, 0x52, true, vk::insert},
    {SDL_SCANCODE_DELETE, 0x53, true, vk::del},
    {SDL_SCANCODE_LGUI, 0x5B, true, vk::lwin},
    {SDL_SCANCODE_RGUI, 0x5C, true, vk::rwin},
    {SDL_SCANCODE_APPLICATION, 0x5D, true, vk::apps},
};

const KeyEntry* findKey(int sdlScancode) {
    for (const KeyEntry& k : kKeys)
        if (k.sdl == sdlScancode) return &k;
    return nullptr;
}

// ---- state ----

bool videoReady = false;
bool headless = false;
std::vector<std::unique_ptr<Window>> windows;  // kept after destruction so stale handles stay harmless
std::mutex queueMutex;
std::deque<Message> queue;
bool terminationCloseSent = false;
std::uint32_t buttonState = 0;  // MK_ flags of the buttons held, as the events reported them
int lastMouseX = 0;
int lastMouseY = 0;

constexpr WParam kMkLeft = 0x0001, kMkRight = 0x0002, kMkShift = 0x0004, kMkControl = 0x0008, kMkMiddle = 0x0010;

bool isLive(WindowHandle w) { return w && w->sdl; }

void push(const Message& m) {
    std::lock_guard<std::mutex> lock(queueMutex);
    queue.push_back(m);
}

// The window an SDL event belongs to; events without one go to the first live window.
WindowHandle windowForId(Uint32 id) {
    if (id != 0) {
        SDL_Window* sdl = SDL_GetWindowFromID(id);
        for (auto& w : windows)
            if (w->sdl && w->sdl == sdl) return w.get();
    }
    for (auto& w : windows)
        if (w->sdl) return w.get();
    return nullptr;
}

WParam mouseKeyFlags() {
    const SDL_Keymod mod = SDL_GetModState();
    WParam flags = buttonState;
    if (mod & KMOD_SHIFT) flags |= kMkShift;
    if (mod & KMOD_CTRL) flags |= kMkControl;
    return flags;
}

bool closePending(WindowHandle w) {
    std::lock_guard<std::mutex> lock(queueMutex);
    for (const Message& m : queue)
        if (m.window == w && m.message == msg::close) return true;
    return false;
}

void pushClose(WindowHandle w) {
    if (w && !closePending(w)) push({w, msg::close, 0, 0});
}

// The character Windows' translation gives a control key, or 0.
unsigned char controlCharacter(const SDL_Keysym& key) {
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    switch (key.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return ctrl ? 10 : 13;
        case SDL_SCANCODE_BACKSPACE:
            return ctrl ? 127 : 8;
        case SDL_SCANCODE_TAB:
            return ctrl ? 0 : 9;
        case SDL_SCANCODE_ESCAPE:
            return 27;
        default:
            break;
    }
    if (ctrl && key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<unsigned char>(key.sym - SDLK_a + 1);
    return 0;
}

// Alt without Ctrl: Windows makes system keys and system characters of these, which the
// program never reads as text. AltGr (right Alt, or Ctrl+Alt) still types.
bool altMenuHeld(Uint16 mod) { return (mod & KMOD_LALT) && !(mod & KMOD_CTRL); }

Uint16 lastKeyMod = 0;
// SDL's text comes after its key without a scan code; Windows gives a character the scan code
// of the key that typed it, and the keyboard pairs the two by it. None once the key is up.
LParam typingKeyLParam = 1;

void translateKey(const SDL_KeyboardEvent& e) {
    const KeyEntry* key = findKey(e.keysym.scancode);
    WindowHandle w = windowForId(e.windowID);
    if (!key || !w) return;
    const bool release = e.type == SDL_KEYUP;
    const bool isAlt = e.keysym.scancode == SDL_SCANCODE_LALT || e.keysym.scancode == SDL_SCANCODE_RALT;
    const bool alt = (e.keysym.mod & KMOD_ALT) != 0 || isAlt;
    const bool ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    const bool system = (alt && !ctrl) || e.keysym.scancode == SDL_SCANCODE_F10;
    const std::uint32_t id =
        system ? (release ? msg::sysKeyUp : msg::sysKeyDown) : (release ? msg::keyUp : msg::keyDown);
    const bool altContext = alt && !ctrl && !(release && isAlt);
    push({w, id, key->virtualKey, keyLParam(key->scan, key->extended, release, altContext, e.repeat != 0)});
    lastKeyMod = e.keysym.mod;
    typingKeyLParam = release ? 1 : keyLParam(key->scan, key->extended, false);
    if (!release && !alt)
        if (const unsigned char c = controlCharacter(e.keysym))
            push({w, msg::character, c, keyLParam(key->scan, key->extended, false)});
}

void translateText(const SDL_TextInputEvent& e) {
    WindowHandle w = windowForId(e.windowID);
    if (!w || altMenuHeld(lastKeyMod)) return;
    for (const char c : utf8ToWindows1252(e.text))
        push({w, msg::character, static_cast<unsigned char>(c), typingKeyLParam});
}

void translateButton(const SDL_MouseButtonEvent& e) {
    WindowHandle w = windowForId(e.windowID);
    if (!w || e.which == SDL_TOUCH_MOUSEID) return;
    std::uint32_t down, up;
    WParam flag;
    switch (e.button) {
        case SDL_BUTTON_LEFT:
            down = msg::leftButtonDown, up = msg::leftButtonUp, flag = kMkLeft;
            break;
        case SDL_BUTTON_RIGHT:
            down = msg::rightButtonDown, up = msg::rightButtonUp, flag = kMkRight;
            break;
        case SDL_BUTTON_MIDDLE:
            down = msg::middleButtonDown, up = msg::middleButtonUp, flag = kMkMiddle;
            break;
        default:
            return;
    }
    const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
    buttonState = pressed ? (buttonState | flag) : (buttonState & ~flag);
    lastMouseX = e.x;
    lastMouseY = e.y;
    push({w, pressed ? down : up, mouseKeyFlags(), mouseLParam(e.x, e.y)});
}

// Where the X server sends the keys, seen from the window.
enum class Keyboard { unknown, here, nobody, elsewhere };

// The few X calls the focus needs, from the X library SDL has loaded (nothing is loaded
// here), and the window's display and X window; false off X.
struct X11Calls {
    int (*getInputFocus)(::Display*, ::Window*, int*) = nullptr;
    int (*queryPointer)(::Display*, ::Window, ::Window*, ::Window*, int*, int*, int*, int*, unsigned*) = nullptr;
    ::Atom (*internAtom)(::Display*, const char*, int) = nullptr;
    ::Window (*getSelectionOwner)(::Display*, ::Atom) = nullptr;
};

bool x11Of(Window& w, const X11Calls*& calls, ::Display*& display, ::Window& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w.sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    static const X11Calls loaded = [] {
        X11Calls c;
        if (void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
            c.getInputFocus = reinterpret_cast<decltype(c.getInputFocus)>(dlsym(x11, "XGetInputFocus"));
            c.queryPointer = reinterpret_cast<decltype(c.queryPointer)>(dlsym(x11, "XQueryPointer"));
            c.internAtom = reinterpret_cast<decltype(c.internAtom)>(dlsym(x11, "XInternAtom"));
            c.getSelectionOwner = reinterpret_cast<decltype(c.getSelectionOwner)>(dlsym(x11, "XGetSelectionOwner"));
        }
        return c;
    }();
    if (!loaded.getInputFocus || !loaded.queryPointer || !loaded.internAtom || !loaded.getSelectionOwner) return false;
    calls = &loaded;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
}

// A window manager owns its screen's selection.
bool windowManagerRuns(const X11Calls& x, ::Display* display) {
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    return x.getSelectionOwner(display, x.internAtom(display, selection.c_str(), False)) != None;
}

// Without a window manager nobody hands the keyboard to a window but the windows themselves:
// SDL takes it when it shows one, and the server's focus may fall back to the pointer root,
// where the keys go to the window under the pointer. `nobody` is a focus on no window with
// no window manager to give it to one.
Keyboard keyboardOf(Window& w) {
    const X11Calls* x = nullptr;
    ::Display* display = nullptr;
    ::Window mine = 0;
    if (!x11Of(w, x, display, mine)) return Keyboard::unknown;
    ::Window focus = 0;
    int revert = 0;
    x->getInputFocus(display, &focus, &revert);
    if (focus == mine) return Keyboard::here;
    if (focus == None) return windowManagerRuns(*x, display) ? Keyboard::elsewhere : Keyboard::nobody;
    if (focus != PointerRoot) return Keyboard::elsewhere;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, atX = 0, atY = 0;
    unsigned buttons = 0;
    if (!x->queryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &atX, &atY, &buttons))
        return Keyboard::elsewhere;
    return child == mine ? Keyboard::here : Keyboard::elsewhere;
}

bool noWindowManager(Window& w) {
    const X11Calls* x = nullptr;
    ::Display* display = nullptr;
    ::Window mine = 0;
    return x11Of(w, x, display, mine) && !windowManagerRuns(*x, display);
}

// A focus loss deactivates the program once its window has shown a frame and the keyboard
// truly went elsewhere. One that comes sooner (another program's window took the keyboard
// while this one started) is let pass: a started program goes on to show its frames, and
// the next focus it gains and loses counts.
void loseFocus(Window& w) {
    if (!w.drawn || keyboardOf(w) == Keyboard::here) return;
    w.deactivated = true;
    push({&w, msg::activateApp, 0, 0});
}

// A deactivated window with no window manager about gets the keyboard back as it would with
// one: when the keys come to it again, when nobody has them, or when it is clicked.
void takeKeyboardBack(Window& w, bool clicked) {
    if (!w.deactivated) return;
    switch (keyboardOf(w)) {
        case Keyboard::here:
            w.deactivated = false;
            push({&w, msg::activateApp, 1, 0});
            break;
        case Keyboard::nobody:
            SDL_SetWindowInputFocus(w.sdl);
            break;
        case Keyboard::elsewhere:
            if (clicked && noWindowManager(w)) SDL_SetWindowInputFocus(w.sdl);
            break;
        case Keyboard::unknown:
            break;
    }
}

void translateEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(e.key);
            break;
        case SDL_TEXTINPUT:
            translateText(e.text);
            break;
        case SDL_MOUSEMOTION:
            if (WindowHandle w = windowForId(e.motion.windowID); w && e.motion.which != SDL_TOUCH_MOUSEID) {
                lastMouseX = e.motion.x;
                lastMouseY = e.motion.y;
                push({w, msg::mouseMove, mouseKeyFlags(), mouseLParam(e.motion.x, e.motion.y)});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            translateButton(e.button);
            if (WindowHandle w = windowForId(e.button.windowID); w && e.type == SDL_MOUSEBUTTONDOWN)
                takeKeyboardBack(*w, true);
            break;
        case SDL_MOUSEWHEEL:
            if (WindowHandle w = windowForId(e.wheel.windowID); w && e.wheel.y != 0) {
                int delta = e.wheel.y * 120;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
                int left = 0, top = 0;
                SDL_GetWindowPosition(w->sdl, &left, &top);
                const WParam first = (static_cast<WParam>(static_cast<std::uint16_t>(delta)) << 16) | mouseKeyFlags();
                push({w, msg::mouseWheel, first, mouseLParam(left + lastMouseX, top + lastMouseY)});
            }
            break;
        case SDL_WINDOWEVENT:
            if (WindowHandle w = windowForId(e.window.windowID)) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        w->deactivated = false;
                        push({w, msg::activateApp, 1, 0});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        loseFocus(*w);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        pushClose(w);
                        break;
                    default:
                        break;
                }
            }
            break;
        case SDL_QUIT:
            pushClose(windowForId(0));
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            for (auto& w : windows) {
                if (w->texture) SDL_DestroyTexture(w->texture);
                w->texture = nullptr;
            }
            break;
        default:
            break;
    }
}

// A deactivated window looks for the keyboard a few times a second.
void lookForTheKeyboard() {
    constexpr std::uint32_t kInterval = 100;  // ms
    const std::uint32_t now = SDL_GetTicks();
    for (auto& w : windows) {
        if (!w->sdl || !w->deactivated || now - w->keyboardLookedAt < kInterval) continue;
        w->keyboardLookedAt = now;
        takeKeyboardBack(*w, false);
    }
}

void releaseRenderer(Window& w) {
    if (w.texture) SDL_DestroyTexture(w.texture);
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    w.texture = nullptr;
    w.renderer = nullptr;
}

bool driverIsHeadless(const char* name) {
    return name && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0);
}

}  // namespace

// ---- video ----

bool initVideo() {
    if (videoReady) return true;
    // SIGINT and SIGTERM are ours: they end the program through its close message.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // With no display to reach, go headless at once rather than let every driver probe.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // no display: run without one
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    }
    headless = driverIsHeadless(SDL_GetCurrentVideoDriver());
    SDL_StartTextInput();
    videoReady = true;
    return true;
}

void shutdownVideo() {
    if (!videoReady) return;
    for (auto& w : windows) {
        releaseRenderer(*w);
        if (w->sdl) SDL_DestroyWindow(w->sdl);
        if (w->retired) SDL_DestroyWindow(w->retired);
        w->sdl = w->retired = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        queue.clear();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoReady = false;
    headless = false;
}

bool isHeadless() { return headless; }

// ---- the window ----

WindowHandle createWindow(const char* title, WindowProc proc) {
    if (!videoReady || !proc) return nullptr;
    auto w = std::make_unique<Window>();
    w->proc = proc;
    // GL-capable where a display offers it, so a renderer library can draw into it.
    if (!headless)
        w->sdl = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w->width,
                                  w->height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!w->sdl)
        w->sdl = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w->width,
                                  w->height, SDL_WINDOW_HIDDEN);
    if (!w->sdl) return nullptr;
    SDL_ShowCursor(SDL_DISABLE);  // the program draws its own cursor
    WindowHandle handle = w.get();
    windows.push_back(std::move(w));
    // The pump waits for an activation; a headless run never gets focus.
    push({handle, msg::activateApp, 1, 0});
    return handle;
}

void* glWindow(WindowHandle window) {
    if (!isLive(window) || !(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_OPENGL)) return nullptr;
    return window->sdl;
}

void dropPresenter(WindowHandle window) {
    if (isLive(window)) releaseRenderer(*window);
}

void destroyWindow(WindowHandle window) {
    if (!isLive(window)) return;
    // As on Windows, the procedure hears of it before the window is gone.
    window->proc(window, msg::destroy, 0, 0);
    releaseRenderer(*window);
    SDL_HideWindow(window->sdl);
    window->retired = window->sdl;
    window->sdl = nullptr;
    std::lock_guard<std::mutex> lock(queueMutex);
    for (auto it = queue.begin(); it != queue.end();) it = it->window == window ? queue.erase(it) : it + 1;
}

void showWindow(WindowHandle window) {
    if (!isLive(window)) return;
    SDL_ShowWindow(window->sdl);
    SDL_RaiseWindow(window->sdl);
}

void setWindowSize(WindowHandle window, int width, int height) {
    if (!isLive(window) || width <= 0 || height <= 0) return;
    window->width = width;
    window->height = height;
    SDL_SetWindowSize(window->sdl, width, height);
    SDL_SetWindowPosition(window->sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void minimizeWindow(WindowHandle window) {
    if (isLive(window)) SDL_MinimizeWindow(window->sdl);
}

void focusWindow(WindowHandle window) {
    if (isLive(window)) SDL_RaiseWindow(window->sdl);
}

bool windowMinimized(WindowHandle window) {
    if (!isLive(window)) return false;
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

int displayRefreshRate(WindowHandle window) {
    if (!videoReady) return 0;
    const int display = isLive(window) ? SDL_GetWindowDisplayIndex(window->sdl) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

std::vector<DisplayMode> listDisplayModes() {
    std::vector<DisplayMode> modes;
    if (!videoReady || headless) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
        for (int bits : {8, 16, 24, 32}) {
            bool known = false;
            for (const DisplayMode& d : modes) known = known || (d.width == m.w && d.height == m.h && d.bits == bits);
            if (!known) modes.push_back({m.w, m.h, bits});
        }
    }
    return modes;
}

bool displayCanShow(int width, int height, int bits) {
    if (width <= 0 || height <= 0) return false;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (!videoReady || headless) return true;
    const std::vector<DisplayMode> modes = listDisplayModes();
    if (modes.empty()) return true;  // a display that lists nothing takes any window
    for (const DisplayMode& m : modes)
        if (width <= m.width && height <= m.height) return true;
    return false;
}

// ---- messages ----

bool peekMessage(Message& out) {
    if (videoReady) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) translateEvent(e);
        lookForTheKeyboard();
    }
    if (terminationRequested() && !terminationCloseSent) {
        if (WindowHandle w = windowForId(0)) {
            terminationCloseSent = true;
            pushClose(w);
        }
    }
    std::lock_guard<std::mutex> lock(queueMutex);
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

bool waitMessage(int timeoutMs) {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (!queue.empty()) return true;
    }
    if (terminationRequested() && !terminationCloseSent) return true;
    if (!videoReady) {
        if (timeoutMs > 0) sleepMilliseconds(static_cast<std::uint32_t>(timeoutMs));
        return false;
    }
    // Without an event to fill, SDL only looks: what arrives stays queued for peekMessage. The
    // wait goes in slices, so a SIGTERM during a long rest ends it within a tenth of a second.
    if (!headless) {
        for (int left = timeoutMs < 0 ? 0 : timeoutMs;;) {
            const int slice = std::min(left, 100);
            if (SDL_WaitEventTimeout(nullptr, slice) != 0) return true;
            if (terminationRequested() && !terminationCloseSent) return true;
            left -= slice;
            if (left <= 0) return false;
        }
    }
    // SDL's dummy driver cannot wait and would look every millisecond; only the program
    // itself queues events there, so a look every few milliseconds answers soon enough.
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
        if (terminationRequested() && !terminationCloseSent) return true;
        const Uint64 now = SDL_GetTicks64();
        if (now >= deadline) return false;
        sleepMilliseconds(static_cast<std::uint32_t>(std::min<Uint64>(deadline - now, 5)));
    }
}

LResult dispatchMessage(const Message& m) {
    if (!isLive(m.window)) return 0;
    return m.window->proc(m.window, m.message, m.first, m.second);
}

void postMessage(WindowHandle window, std::uint32_t message, WParam first, LParam second) {
    push({window, message, first, second});
}

void postQuitMessage(int exitCode) { push({nullptr, msg::quit, static_cast<WParam>(exitCode), 0}); }

LResult defaultWindowProc(WindowHandle window, std::uint32_t message, WParam, LParam) {
    if (message == msg::close) destroyWindow(window);
    return 0;
}

bool numLockOn() { return (SDL_GetModState() & KMOD_NUM) != 0; }

bool setCursorPosition(WindowHandle window, int x, int y) {
    if (!isLive(window)) return false;
    if (window->renderer && window->texture) {
        int wx = x, wy = y;
        SDL_RenderLogicalToWindow(window->renderer, static_cast<float>(x), static_cast<float>(y), &wx, &wy);
        x = wx, y = wy;
    }
    SDL_WarpMouseInWindow(window->sdl, x, y);
    return true;
}

// ---- frames ----

void presentFrame(WindowHandle window, const std::uint32_t* pixels, int width, int height, int pitchBytes) {
    if (!pixels || pitchBytes < width * 4) return;
    std::uint32_t* frame = frameToWrite(window, width, height);
    if (!frame) return;
    const auto rowPixels = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) +
                                                                 static_cast<std::size_t>(y) * pitchBytes);
        std::memcpy(frame + static_cast<std::size_t>(y) * rowPixels, row, rowPixels * 4);
    }
    showWrittenFrame(window);
}

std::uint32_t* frameToWrite(WindowHandle window, int width, int height) {
    if (!isLive(window) || width <= 0 || height <= 0) return nullptr;
    window->frame.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    window->frameWidth = width;
    window->frameHeight = height;
    return window->frame.data();
}

void showWrittenFrame(WindowHandle window) {
    if (!isLive(window) || window->frame.empty()) return;
    const int width = window->frameWidth, height = window->frameHeight;
    window->drawn = true;

    if (headless) return;  // nothing to show; the kept frame is the picture
    if (!window->renderer && !window->rendererFailed) {
        window->renderer = SDL_CreateRenderer(window->sdl, -1, 0);
        if (!window->renderer) window->rendererFailed = true;
    }
    if (!window->renderer) return;
    if (window->texture && (window->textureWidth != width || window->textureHeight != height)) {
        SDL_DestroyTexture(window->texture);
        window->texture = nullptr;
    }
    if (!window->texture) {
        window->texture =
            SDL_CreateTexture(window->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!window->texture) return;
        window->textureWidth = width;
        window->textureHeight = height;
        // Scaled to the window keeping its shape; mouse positions come back in frame pixels.
        SDL_RenderSetLogicalSize(window->renderer, width, height);
    }
    SDL_UpdateTexture(window->texture, nullptr, window->frame.data(), width * 4);
    SDL_SetRenderDrawColor(window->renderer, 0, 0, 0, 255);
    SDL_RenderClear(window->renderer);
    SDL_RenderCopy(window->renderer, window->texture, nullptr, nullptr);
    SDL_RenderPresent(window->renderer);
}

void noteGLFrameShown(void* sdlWindow) {
    for (auto& w : windows)
        if (w->sdl && w->sdl == sdlWindow) w->drawn = true;
}

bool readPresentedFrame(WindowHandle window, std::vector<std::uint32_t>& pixels, int& width, int& height) {
    if (!window || window->frame.empty()) return false;
    pixels = window->frame;
    width = window->frameWidth;
    height = window->frameHeight;
    return true;
}

// ---- keys and text ----

bool scanCodeFromSdl(int sdlScancode, std::uint32_t& scanCode, bool& extended) {
    const KeyEntry* key = findKey(sdlScancode);
    if (!key) return false;
    scanCode = key->scan;
    extended = key->extended;
    return true;
}

unsigned char toWindows1252(std::uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<unsigned char>(codePoint);
    struct Special {
        std::uint16_t unicode;
        unsigned char byte;
    };
    // 0x80-0x9F; the five bytes the code page leaves undefined map to the C1 controls of
    // the same value, as Windows' own table does.
    static constexpr Special kSpecials[] = {
        {0x20AC, 0x80}, {0x0081, 0x81}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
        {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x008D, 0x8D},
        {0x017D, 0x8E}, {0x008F, 0x8F}, {0x0090, 0x90}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94},
        {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x009D, 0x9D}, {0x017E, 0x9E}, {0x0178, 0x9F},
    };
    for (const Special& s : kSpecials)
        if (s.unicode == codePoint) return s.byte;
    return 0;
}

std::string utf8ToWindows1252(const char* text) {
    std::string out;
    if (!text) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        std::uint32_t cp;
        int length;
        if (*p < 0x80) {
            cp = *p, length = 1;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1Fu, length = 2;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0Fu, length = 3;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07u, length = 4;
        } else {
            ++p;  // a stray continuation or invalid lead byte
            continue;
        }
        int i = 1;
        for (; i < length && (p[i] & 0xC0) == 0x80; ++i) cp = (cp << 6) | (p[i] & 0x3Fu);
        if (i < length) {  // cut short: drop the fragment
            p += i;
            continue;
        }
        p += length;
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;  // not a character
        const unsigned char byte = toWindows1252(cp);
        out += static_cast<char>(byte ? byte : '?');  // Windows' default for characters outside the code page
    }
    return out;
}

}  // namespace platform
