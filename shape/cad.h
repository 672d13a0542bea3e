// The base of the full-screen command-line editors: one loop that clears the screen, draws the
// edited thing, draws a status overlay, reads the navigation keys and the typed command line,
// optionally tracks the mouse, and hands every command line to a virtual interpreter. Derived
// editors put their own words in front of the base's and may run macro files (".\macros\").
//
// Coordinates are the fixed-point layer's: positions in 1/256 units, angles 65,536 a turn, time
// in 1/65,536 s.
//
// A command error does not end the program: it is raised as CCadError, shown in the toolkit's
// "Error" box where the line was typed, and abandons the rest of the line and any macro that
// was running it.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/base/streamable.h"
#include "support/stringsb.h"

class CMouseInputDevice;

// A command the interpreter cannot carry out; the message is the one the user sees.
class CCadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises the command error; "<<1>>" in the message takes the token's place.
[[noreturn]] void cadError(const char* message, const char* token = nullptr);
[[noreturn]] void cadError(const char* message, const StringSB& token);
// The same with a number in the "<<1>>".
[[noreturn]] void cadErrorNumber(const char* message, std::int32_t number);

// Angle units per degree, and the base's number conversions (both truncate twice). Angles
// wrap around their 32-bit word, positions stop at its ends; what is no number gives 0.
inline constexpr double kCadUnitsPerDegree = 182.04444444444445;
std::int32_t cadDegrees(double degrees);  // trunc(trunc(n) x 182.04...)
std::int32_t cadUnits(double units);      // trunc(trunc(n) x 256)
std::int32_t cadWrapToWord(double value);
std::int32_t cadClampToWord(double value);
// value += by, wrapping as the fixed-point words do.
void cadAdd(std::int32_t& value, std::int32_t by);
// The quarter turn nearest to the angle, taken as a 16-bit turn: 0, 16384, 32768 or 49152.
std::int32_t cadNearestQuarter(std::int32_t angle);

// The zoom limits of the base's zoom words and keys.
inline constexpr std::int32_t kCadZoomMin = 256;
inline constexpr std::int32_t kCadZoomMax = 16777216;
// Macros running macros deeper than this are refused.
inline constexpr int kCadMaxMacroDepth = 16;
// Longest prompt copied, line typed and macro line read.
inline constexpr int kCadPromptLength = 38;
inline constexpr int kCadLineLength = 79;
inline constexpr int kCadMacroLineLength = 254;

// The scan codes the editors read.
enum ECadKey : int {
    kCadKeyEsc = 1,
    kCadKeyMinus = 12,
    kCadKeyEquals = 13,
    kCadKeyQ = 16,
    kCadKeyR = 19,
    kCadKeyP = 25,
    kCadKeyCtrl = 29,
    kCadKeyA = 30,
    kCadKeyLeftShift = 42,
    kCadKeyC = 46,
    kCadKeyB = 48,
    kCadKeyF4 = 62,
    kCadKeyPad7 = 71,
    kCadKeyPad8 = 72,
    kCadKeyPad9 = 73,
    kCadKeyPad4 = 75,
    kCadKeyPad6 = 77,
    kCadKeyPad2 = 80,
    kCadKeyRightCtrl = 285,
};

// Editor-wide state, one set shared by every editor (a nested editor takes it over).
struct SCadShared {
    CMouseInputDevice* mouse = nullptr;  // the device in use, null for none
    std::int32_t mouseX = 0;
    std::int32_t mouseY = 0;
    std::int32_t lastButtons = 0;
    std::int32_t leftLatch = 0;
    std::int32_t rightLatch = 0;
    std::int32_t crossLevel = 0;  // cross-hair brightness 0..255
    std::int32_t crossStep = 8;
    int macroDepth = 0;
};
extern SCadShared cadShared;

class CCad : public CStreamableObject {
public:
    CCad();
    CCad(const CCad&) = delete;
    CCad& operator=(const CCad&) = delete;
    ~CCad() override;

    void writeBody(CStream& stream) override {}

    // The editor loop, until exitRequested is set.
    virtual void run();
    // Runs ".\macros\" + name line by line through doCommand; stepMode shows each line and
    // waits for a key (any key but space ends stepping).
    virtual void runMacro(const StringSB& name, int stepMode);
    // The keys, once a frame.
    virtual void handleInput();
    // The base words; raises CCadError for what it does not know.
    virtual void doCommand(StringSB line);
    virtual void requestViewFit(std::int32_t radius);
    virtual void clearScreen();
    virtual void afterDraw() {}
    virtual void setCamera();
    virtual std::int32_t isLeftButtonDown();
    virtual void clearLeftButton();
    virtual std::int32_t isRightButtonDown();
    virtual void clearRightButton();
    virtual void drawCursor();
    virtual void pollMouse();
    virtual void resetView();
    virtual void drawObject() = 0;
    virtual void drawStatus();
    virtual void beforeDraw() {}

    // A line as typed: lower-cased, run through doCommand, a command error shown in the
    // "Error" box. Empty lines do nothing.
    void enterCommand(const StringSB& typed);
    // One frame of the loop (run calls it until exitRequested).
    void runFrame();
    // The picture of a frame: cleared, the axes, the object under the view's rotation.
    void drawScene();
    // The typed line after the prompt, at (21, clip bottom - 44).
    void readCommandLine(char* buffer, const char* shownPrompt);
    // Applies a pending view fit: the radius raised to 2560, the distance from it.
    void applyViewFit();

    std::int32_t pitch = 0;
    std::int32_t bank = 0;
    std::int32_t heading = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t spin = 0;
    std::int32_t savedZoom = 0;
    std::int32_t frameTime = 0;
    std::int32_t exitRequested = 0;
    std::int32_t fitRequested = 0;
    std::int32_t fitRadius = 0;
    std::int32_t showAxes = 1;
    StringSB prompt = "> ";

protected:
    // The key's entry of the key-down table, cleared when set (the edge keys).
    static bool takeKey(int scanCode);
    static bool keyHeld(int scanCode);
    // Either Ctrl key.
    static bool ctrlHeld();

private:
    std::uint32_t lastTicks_ = 0;
    bool usingMouse_ = false;
};

// Shows a command error's message in the toolkit's "Error" box (nothing without a toolkit).
void showCadError(const char* message);

// Status text in the base's 7-pixel characters: centred over the clip window, or ending a
// character short of its right edge.
void drawCadTextCentred(const char* text, int y);
void drawCadTextRight(const char* text, int y);
