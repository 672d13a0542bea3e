/*
 * Runs the program's main window: windowProc turns messages into the key, mouse and activation
 * globals, pumpMessages feeds it, and typed characters pass through a small ring to waitKey. A
 * change of foreground also saves or restores the video layer and shifts the thread's priority.
 * Key releases are only noted when their message arrives and take effect at the start of the next
 * pumpMessages, so code that polls keyDown has to keep pumping. runWinMain brings up the process
 * in a fixed order, runs the program's three phases and exits. The rest wraps platform handles,
 * libraries and debug output, and reports hardware exceptions by name.
 */
#include "wincore/winmain.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/gtfo.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/window.h"
#include "wincore/video.h"

platform::WindowHandle mainWindow = nullptr;
int quitRequested = 0;
int suspendOnTaskSwitch = 1;
// Both this and appInactive are -1 until the first activation message. pumpMessages wants
// appInactive to be 0, so it does not take that state for an active program.
int appActive = -1;
int appInactive = -1;
int appForeground = -1;
// Non-zero makes pumpMessages hold its caller while the program is inactive; zero lets it return
// so the caller keeps running.
int waitWhileInactive = 1;
// Applied to the message's key data after a shift by 16. 0x7F drops the extended-key bit, so 0x11D
// and 0x1D both give 29.
int keyCodeMask = 0x7F;
std::uint8_t keyDown[kKeyCodeCount];
// Releases waiting to be applied. Clearing keyDown at once would lose a key pressed and let go
// within a single pump.
int keyReleased[kKeyCodeCount];
int mouseX = 0;
int mouseY = 0;
int mouseButtons = 0;

namespace {

constexpr int kMaxHooks = 3;
MessageHook messageHooks[kMaxHooks];
int hookCount = 0;

// Equal indexes mean empty, so one slot stays free and the ring holds 19 keys.
constexpr int kRingSize = 20;
int ring[kRingSize];
int ringRead = 0;
int ringWrite = 0;
KeyFeed keyFeed = nullptr;
std::uint32_t pumpedMessages = 0;

constexpr int kScanApplication = 93;
constexpr int kKeyApplication = 340;
constexpr int kScanF4 = 62;
constexpr int kScanLeftShift = 42;
constexpr int kScanRightShift = 54;

int keyCodeOf(platform::LParam second) {
    // The result indexes keyDown and keyReleased directly, so the mask is what keeps it in range;
    // a wider mask has to stay below kKeyCodeCount.
    int code = static_cast<int>((static_cast<std::uint32_t>(second) >> 16) & static_cast<std::uint32_t>(keyCodeMask));
    return code == kScanApplication ? kKeyApplication : code;
}

void storeMousePosition(platform::LParam second) {
    const auto word = static_cast<std::uint32_t>(second);
    // x is in the low 16 bits and y in the high ones: 0x00640032 gives x = 50, y = 100.
    mouseX = static_cast<int>(word & 0xFFFF);
    mouseY = static_cast<int>((word >> 16) & 0xFFFF);
}

// Drops typed codes, held keys and pending releases together. A key let go while another program
// had the keyboard sends no release here and would otherwise seem held.
void clearKeyState() {
    clearKeyBuffer();
    std::memset(keyDown, 0, sizeof keyDown);
    std::memset(keyReleased, 0, sizeof keyReleased);
}

KeyboardFlush keyboardFlush = clearKeyState;

void onActivateApp(platform::WParam flag) {
    const int previousForeground = appForeground;
    const int active = static_cast<int>(flag);
    // Without the suspend setting appActive keeps its value, and the switch shows only in
    // appInactive and appForeground.
    if (suspendOnTaskSwitch) appActive = active;
    appInactive = active == 0 ? 1 : 0;
    appForeground = suspendOnTaskSwitch ? active : (active != 0 ? 1 : 0);
    // A repeated message changes nothing, so the video layer is not saved or restored twice in a
    // row.
    if (appForeground == previousForeground) return;
    if (appForeground) {
        platform::setThreadPriority(platform::ThreadPriority::aboveNormal);
        videoRestore();
        // -1 marks the first activation, where keys typed during start-up are kept.
        if (previousForeground != -1) keyboardFlush();
    } else {
        saveVideo();
        // A suspended program has nothing to do and can run at idle; one that goes on in the
        // background needs normal priority.
        platform::setThreadPriority(suspendOnTaskSwitch ? platform::ThreadPriority::idle
                                                        : platform::ThreadPriority::normal);
    }
}

// Buttons by message: bit in mouseButtons and key code.
struct ButtonMessage {
    std::uint32_t down, up;
    int bit, keyCode;
};
constexpr ButtonMessage kButtons[] = {
    {platform::msg::leftButtonDown, platform::msg::leftButtonUp, 1, kKeyMouseLeft},
    {platform::msg::rightButtonDown, platform::msg::rightButtonUp, 2, kKeyMouseRight},
    {platform::msg::middleButtonDown, platform::msg::middleButtonUp, 4, kKeyMouseMiddle},
};

}  // namespace

// Null brings back the default, so keyboardFlush can be called without a check.
void setKeyboardFlush(KeyboardFlush flush) { keyboardFlush = flush ? flush : clearKeyState; }

platform::LResult windowProc(platform::WindowHandle window, std::uint32_t message, platform::WParam first,
                             platform::LParam second) {
    namespace msg = platform::msg;
    // This also covers messages that come while createWindow is still running, when mainWindow is
    // null.
    if (window != mainWindow) return platform::defaultWindowProc(window, message, first, second);

    // Hooks run in the order they were added. The first to return true takes the message, and
    // neither later hooks nor the key and mouse state see it.
    for (int i = 0; i < hookCount; ++i)
        if (messageHooks[i](window, message, first, second)) return 0;

    switch (message) {
        case msg::destroy:
            platform::postQuitMessage(0);
            // Set besides the posted quit because pumpMessages and waitKey test this flag to end
            // their loops.
            quitRequested = 1;
            return 0;
        case msg::activateApp:
            onActivateApp(first);
            break;
        case msg::setCursor:
            return 1;  // the program draws its own cursor
        case msg::displayChange:
            return 0;
        case msg::keyDown:
        case msg::sysKeyDown: {
            const int code = keyCodeOf(second);
            keyDown[code] = 1;
            // keyDown is already set at this point, so the program can still use F4 as a key.
            if (code == kScanF4) return 0;  // Alt+F4 does not close the window
            break;
        }
        case msg::keyUp:
        case msg::sysKeyUp: {
            const int code = keyCodeOf(second);
            // Letting go of either shift key releases both, even if the other is still held.
            if (code == kScanLeftShift || code == kScanRightShift)
                keyReleased[kScanLeftShift] = keyReleased[kScanRightShift] = 1;
            keyReleased[code] = 1;
            break;
        }
        case msg::character:
            // A zero byte is dropped, which leaves 0 free as waitKey's answer on quitting. Others
            // are sign-extended and cut to 16 bits: 0x41 stays 65, while 0xE9 becomes 0xFFE9.
            if (const auto low = static_cast<std::uint8_t>(first & 0xFF))
                pushKey(static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(low))));
            break;
        case msg::sysCommand: {
            // The system uses the low four bits itself, so 0xF142 has to be compared as 0xF140.
            // Returning 0 stops the screen saver or the monitor's power-down.
            const platform::WParam command = first & 0xFFF0;
            if (command == platform::syscmd::screenSave || command == platform::syscmd::monitorPower) return 0;
            break;
        }
        case msg::mouseMove:
            storeMousePosition(second);
            return 0;
        default:
            for (const ButtonMessage& b : kButtons) {
                if (message == b.down) {
                    storeMousePosition(second);
                    mouseButtons |= b.bit;
                    keyDown[b.keyCode] = 1;
                    return 0;
                }
                if (message == b.up) {
                    storeMousePosition(second);
                    // The button bit clears at once, but the matching entry in keyDown waits for
                    // the next pump like any other key.
                    mouseButtons &= ~b.bit;
                    keyReleased[b.keyCode] = 1;
                    return 0;
                }
            }
            break;
    }
    return platform::defaultWindowProc(window, message, first, second);
}

// Applies the releases noted by the previous call before taking new messages, so a key tapped
// within one call reads as down until the next.
void pumpMessages() {
    for (int code = 0; code < kKeyCodeCount; ++code) {
        if (keyReleased[code] == 1) keyDown[code] = 0;
        keyReleased[code] = 0;
    }
    for (;;) {
        platform::Message m;
        while (platform::peekMessage(m)) {
            platform::dispatchMessage(m);
            ++pumpedMessages;
        }
        // The quit flag is tested here too, or a program closed while inactive would be held for
        // good.
        if ((appActive != 0 && appInactive == 0) || quitRequested) return;
        if (waitWhileInactive == 0) {
            // The short sleep is only for a suspended program. If just appInactive is set, the
            // call returns without a pause.
            if (appActive == 0) platform::sleepMilliseconds(20);
            return;
        }
        // Held while inactive: the pass ends when a message arrives or after 20 ms, with or
        // without the suspend setting (without it the pass would spin on a whole core).
        platform::waitMessage(20);
    }
}

std::uint32_t pumpedMessageCount() { return pumpedMessages; }

void addWindowsMessageHook(MessageHook hook) {
    // A fourth hook is reported and not stored.
    if (hookCount >= kMaxHooks) {
        GTFO("addWindowsMessageHook - too many!");
        return;
    }
    messageHooks[hookCount++] = hook;
}

bool removeWindowsMessageHook(MessageHook hook) {
    for (int i = 0; i < hookCount; ++i) {
        if (messageHooks[i] != hook) continue;
        // Closes the gap so the remaining hooks keep their order. Only the first match goes; a
        // hook added twice must be removed twice.
        for (int j = i + 1; j < hookCount; ++j) messageHooks[j - 1] = messageHooks[j];
        messageHooks[--hookCount] = nullptr;
        return true;
    }
    return false;
}

bool isWindowsMessageHookInstalled(MessageHook hook) {
    for (int i = 0; i < hookCount; ++i)
        if (messageHooks[i] == hook) return true;
    return false;
}

void clearMouseButtons() { mouseButtons = 0; }

bool setMousePosition(int x, int y) {
    const bool result = platform::setCursorPosition(mainWindow, x, y);
    // The globals take the requested position even if the platform refuses to move the cursor;
    // only the result tells.
    mouseX = x;
    mouseY = y;
    return result;
}

// ---- typed-key ring ----

void pushKey(int code) {
    ring[ringWrite] = code;
    ringWrite = (ringWrite + 1) % kRingSize;
    // When the write index catches up, the oldest key is given up: a 20th unread key pushes out
    // the first.
    if (ringWrite == ringRead) ringRead = (ringRead + 1) % kRingSize;
}

bool isKeyWaiting() {
    // The feed is asked only when the ring is empty. It returns nothing and has to deliver through
    // pushKey, since just the indexes are looked at afterwards.
    if (ringRead == ringWrite && keyFeed) keyFeed();
    return ringRead != ringWrite;
}

// Hands back the former feed so a temporary one can be undone; null means no feed.
KeyFeed setKeyFeed(KeyFeed feed) {
    const KeyFeed previous = keyFeed;
    keyFeed = feed;
    return previous;
}

void clearKeyBuffer() { ringRead = ringWrite = 0; }

// Keeps the screen presented while it waits and returns 0 on a quit request, tested on both sides
// of showScreen so that quitting costs no further frame. A key already in the ring is still
// returned first.
int waitKey() {
    while (!isKeyWaiting()) {
        if (quitRequested) return 0;
        showScreen();
        if (quitRequested) return 0;
    }
    const int code = ring[ringRead];
    ringRead = (ringRead + 1) % kRingSize;
    return code;
}

// ---- platform wrappers ----

namespace {

// One handle type for mutexes and threads, as the program closes both with closeHandle.
struct SHandle {
    enum Kind { mutex, thread } kind;
    void* object;
};

// Gives null for a null handle or a thread's, so a thread is never passed on as a mutex.
platform::MutexHandle mutexOf(MutexHandle handle) {
    auto* h = static_cast<SHandle*>(handle);
    return h && h->kind == SHandle::mutex ? static_cast<platform::MutexHandle>(h->object) : nullptr;
}

}  // namespace

// The caller owns the wrapper and gives it back through closeHandle.
MutexHandle createMutex() { return new SHandle{SHandle::mutex, platform::createMutex()}; }

bool waitMutex(MutexHandle handle) { return platform::waitMutex(mutexOf(handle)); }

bool waitMutexTimeout(MutexHandle handle, double seconds) {
    if (!mutexOf(handle)) return false;
    const double ms = seconds * 1000.0;
    // Whole milliseconds, rounded down: 0.25 s is 250, and zero, negative or NaN becomes 0, a test
    // without waiting.
    return platform::waitMutexMilliseconds(mutexOf(handle), ms > 0.0 ? static_cast<std::uint32_t>(ms) : 0u);
}

void releaseMutex(MutexHandle handle) { platform::releaseMutex(mutexOf(handle)); }

ThreadHandle startThread(void (*function)(void*), void* argument) {
    return new SHandle{SHandle::thread, platform::startThread(function, argument)};
}

void closeHandle(void* handle) {
    auto* h = static_cast<SHandle*>(handle);
    if (!h) return;
    if (h->kind == SHandle::mutex)
        platform::closeMutex(static_cast<platform::MutexHandle>(h->object));
    else
        platform::closeThread(static_cast<platform::ThreadHandle>(h->object));
    // Last, because the platform object is read from the wrapper; the handle is invalid
    // afterwards.
    delete h;
}

void debugPrint(const char* text) { platform::debugOutput(text); }

void debugPrintf(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters and a terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    platform::debugOutput(buffer);
}

void* loadLibrary(const char* fileName) { return platform::loadLibrary(fileName); }
void freeLibrary(void* module) { platform::freeLibrary(module); }
void* getProcAddress(void* module, const char* exportName) { return platform::getProcAddress(module, exportName); }

// The user name fills the first 256 bytes and the computer name the second. A name that neither
// the platform nor the environment supplies stays all zeros.
void getUserAndComputerName(char (&record)[512]) {
    std::memset(record, 0, sizeof record);
    auto put = [](char* field, const std::string& value, const char* variable) {
        const char* text = value.c_str();
        if (!*text) text = std::getenv(variable);
        // At most 255 characters and a terminator, so a long name cannot run into the other half.
        if (text) std::snprintf(field, 256, "%s", text);
    };
    put(record + 256, platform::computerName(), "COMPUTERNAME");
    put(record, platform::userName(), "USERNAME");
}

// ---- hardware exceptions ----

namespace {

struct ExceptionName {
    std::uint32_t code;
    const char* name;
    // True leaves the exception to whatever handles it next; false has it reported here.
    bool passThrough;
};

constexpr ExceptionName kExceptions[] = {
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT", true},
    {0x80000003, "EXCEPTION_BREAKPOINT", true},
    {0x80000004, "EXCEPTION_SINGLE_STEP", true},
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION", true},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR", false},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION", true},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION", false},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION", false},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED", false},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND", true},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO", true},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT", true},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION", false},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW", true},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK", false},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW", true},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO", true},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW", true},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION", false},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW", true},
};

const ExceptionName* findException(std::uint32_t code) {
    for (const ExceptionName& e : kExceptions)
        if (e.code == code) return &e;
    return nullptr;
}

bool translateStructuredException(std::uint32_t code, std::uintptr_t address) {
    if (isPassThroughException(code)) return false;
    // Removed before reporting, so a fault during the report does not come back into this
    // function.
    platform::removeFaultTranslator();
    reportStructuredException(code, address);
    return true;
}

}  // namespace

const char* exceptionName(std::uint32_t code) {
    const ExceptionName* e = findException(code);
    return e ? e->name : "(unknown)";
}

bool isPassThroughException(std::uint32_t code) {
    const ExceptionName* e = findException(code);
    // A code missing from the table does not pass through and is reported as "(unknown)".
    return e && e->passThrough;
}

void reportStructuredException(std::uint32_t code, std::uintptr_t address) {
    GTFO("Runtime execption code %08x (%s) at address %08llX", code, exceptionName(code),
         static_cast<unsigned long long>(address));
}

// ---- entry ----

int splitCommandLine(const char* commandLine, char (&buffer)[256], char* (&words)[256]) {
    // Works on a copy, cut to 255 characters, because the split writes terminators into it. Null
    // counts as an empty line and gives no words.
    std::snprintf(buffer, sizeof buffer, "%s", commandLine ? commandLine : "");
    int count = 0;
    char* p = buffer;
    while (*p && count < 256) {
        // Words are pointers into the buffer, which must outlive them. "ab  cd" gives 2 words, at
        // offsets 0 and 4; quotes have no special meaning.
        words[count++] = p;
        while (static_cast<signed char>(*p) > 32) ++p;
        if (!*p) break;
        *p++ = 0;
        while (*p == ' ') ++p;
    }
    return count;
}

void runWinMain(const char* commandLine, const SProgramPhases& phases) {
    // First of all, so an interrupt during start-up ends the program the orderly way once
    // the pump sees it, instead of killing it.
    platform::installTerminationHandlers();
    // Before anything changes it: no thread is raised above the priority the user gave us.
    platform::rememberStartingPriority();
    const std::string folder = platform::programFolder();
    // Taken before video or a window exists, so a second copy ends without having touched either.
    if (!platform::acquireInstanceLock(folder.c_str(), "Zylvane")) {
        std::fprintf(stderr, "Zylvane is already running from %s: this copy ends.\n", folder.c_str());
        std::exit(1);
    }

    platform::seedRandom(platform::milliseconds());

    // Static, as the words handed to startUp point into the buffer and both then last until the
    // process ends.
    static char commandBuffer[256];
    static char* words[256];
    const int wordCount = splitCommandLine(commandLine, commandBuffer, words);

    // From here on relative paths start at the program's folder, wherever it was launched from.
    platform::setCurrentFolder(folder);

    if (!platform::initVideo()) std::exit(1);
    mainWindow = platform::createWindow("Zylvane", windowProc);
    if (!mainWindow) std::exit(1);
    platform::showWindow(mainWindow);

    // Holds until the next change of foreground, when onActivateApp sets its own priority.
    platform::setThreadPriority(platform::ThreadPriority::highest);

    // With a debugger attached, faults are left for it to catch.
    if (!platform::debuggerPresent()) platform::installFaultTranslator(translateStructuredException);

    phases.startUp(wordCount, words);
    phases.shellLoop();
    phases.shutDown();

    // Comes after the shutDown phase, which can therefore still use video. The process ends below,
    // so the caller gets no control back.
    platform::shutdownVideo();
    std::exit(0);
}
