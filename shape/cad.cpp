/*
 * Runs a model editor as a loop of its own: run sets up colours, view and light, repeats runFrame
 * until an exit or quit is asked for, then puts the earlier colours back. A frame draws the scene,
 * handles the keys, presents the picture with the status over it and measures its time, which
 * scales the movement of held keys. Typed lines and macro lines both go through doCommand, which
 * reports mistakes by throwing; enterCommand catches them and shows the message. The mouse, its
 * button latches and the macro depth are kept in cadShared, outside any one editor.
 */
#include "shape/cad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/input/mouse.h"
#include "core/sim/situation.h"
#include "engine/debugdraw.h"
#include "engine/draw2d.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/layer3d.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "engine/text2d.h"
#include "engine/texturecache.h"
#include "engine/vertexlight.h"
#include "platform/paths.h"
#include "shape/edtools.h"
#include "support/gtfo.h"
#include "support/ownedfile.h"
#include "wincore/clock.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

SCadShared cadShared;

namespace {

constexpr const char* kCadSource = "cad";
constexpr const char* kMacroFolder = ".\\macros\\";

// A null token is filled in as empty text.
StringSB filled(const char* message, const char* token) {
    StringSB text(message);
    text.fillText(token ? token : "");
    return text;
}

// The macro depth for the time one macro runs, whatever way it ends.
struct MacroDepth {
    // A command in the macro may throw, and the destructor still counts down. Copying is ruled out
    // because a copy would count down a second time for one count up.
    MacroDepth() { ++cadShared.macroDepth; }
    ~MacroDepth() { --cadShared.macroDepth; }
    MacroDepth(const MacroDepth&) = delete;
    MacroDepth& operator=(const MacroDepth&) = delete;
};

// Halving rounds toward zero; the zoom stays within the base's limits.
void zoomIn() {
    viewZoom /= 2;
    if (viewZoom < kCadZoomMin) viewZoom = kCadZoomMin;
}

void zoomOut() {
    // Doubled in 64 bits, since a zoom above 1073741823 would overflow 32 bits before it could be
    // compared with the limit.
    const std::int64_t doubled = static_cast<std::int64_t>(viewZoom) * 2;
    viewZoom = doubled > kCadZoomMax ? kCadZoomMax : static_cast<std::int32_t>(doubled);
}

// The whole frame, cleared: inside the frame lock where a renderer draws.
void clearRows() {
    if (rendererActive) {
        clearFrameBuffer();
        return;
    }
    // The visible width in bytes: 640 pixels at 16 bits are 1280. Rows are cleared one at a time
    // through the table, and null rows are passed over.
    const std::size_t rowBytes = static_cast<std::size_t>(xSize) * static_cast<std::size_t>(bitsPerPixel) / 8;
    for (int row = 0; row < ySize && row < kMaxRows; ++row)
        if (rowTable[row]) std::memset(rowTable[row], 0, rowBytes);
}

}  // namespace

// Does not return, and doCommand counts on that: after an unknown axis its pointer is still null
// when the next statement would use it.
void cadError(const char* message, const char* token) { throw CCadError(filled(message, token).text()); }

void cadError(const char* message, const StringSB& token) { cadError(message, token.text()); }

void cadErrorNumber(const char* message, std::int32_t number) {
    StringSB text(message);
    text.fillInt(number);
    throw CCadError(text.text());
}

// Keeps the low 32 bits of the whole part, so 3000000000 becomes -1294967296. fmod keeps the sign,
// hence the added 4294967296 for negatives: -1 goes through 4294967295 and comes back as -1.
// Infinities and NaN give 0, as they have no integer to convert to.
std::int32_t cadWrapToWord(double value) {
    if (!std::isfinite(value)) return 0;
    double t = std::fmod(std::trunc(value), 4294967296.0);
    if (t < 0) t += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(t));
}

// The limits are tested before the cast, because casting a double that does not fit is undefined.
// 3000000000 gives 2147483647, infinities give the limit on their side and NaN gives 0.
std::int32_t cadClampToWord(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Added as unsigned so that overflow wraps instead of being undefined: 2147483647 plus 1 gives
// -2147483648.
void cadAdd(std::int32_t& value, std::int32_t by) {
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(by));
}

// A full turn is 65536. Adding half a quarter and keeping the two top bits of the low 16 rounds to
// 0, 16384, 32768 or 49152: 10000 becomes 18192 and then 16384, while 60000 passes the full turn
// and gives 0. An angle of -16384 comes out as 49152.
std::int32_t cadNearestQuarter(std::int32_t angle) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(angle) + 8192u) & 49152u);
}

// The fraction is dropped before scaling, so 45.9 degrees turn as 45. Large angles wrap, unlike
// the distances below, which are clamped.
std::int32_t cadDegrees(double degrees) { return cadWrapToWord(std::trunc(degrees) * kCadUnitsPerDegree); }

// 256 to the unit after the fraction is dropped: 2.7 gives 512. 10000000 would be 2560000000 and
// is held at 2147483647.
std::int32_t cadUnits(double units) { return cadClampToWord(std::trunc(units) * 256.0); }

void showCadError(const char* message) {
    // The message goes in as an argument, so a percent sign in a typed token is not taken for a
    // format. Without the tools the message is dropped.
    if (gEdTools) gEdTools->showError("%s", message);
}

// Both helpers below place text by this fixed width, so they fit a font with 7 pixels to the
// character.
constexpr int kCadCharWidth = 7;

void drawCadTextCentred(const char* text, int y) {
    drawText(text, (clipLeft + clipRight) / 2 - kCadCharWidth * static_cast<int>(std::strlen(text)) / 2, y);
}

void drawCadTextRight(const char* text, int y) {
    // The extra character is a margin at the right edge: ten characters start 77 pixels left of
    // it.
    drawText(text, clipRight - kCadCharWidth * (static_cast<int>(std::strlen(text)) + 1), y);
}

CCad::CCad() : savedZoom(viewZoom) {}

CCad::~CCad() {
    // Only an editor that took the mouse itself gives it back here, so closing another one leaves
    // the device in use.
    if (usingMouse_ && cadShared.mouse) {
        cadShared.mouse->returnToDesktop();
        cadShared.mouse = nullptr;
    }
}

bool CCad::takeKey(int scanCode) {
    if (!keyDown[scanCode]) return false;
    // Clearing the flag keeps the next frame from acting on the same press; keyHeld leaves it set
    // for keys that work as long as they are down.
    keyDown[scanCode] = 0;
    return true;
}

bool CCad::keyHeld(int scanCode) { return keyDown[scanCode] != 0; }

bool CCad::ctrlHeld() { return keyHeld(kCadKeyCtrl) || keyHeld(kCadKeyRightCtrl); }

void CCad::run() {
    CMini3D::reinitVideoMode();
    // Inclusive edges: the last row and column are the screen's.
    setClipWindow(0, 0, xSize - 1, ySize - 1);
    // The screens the user goes back to keep their own colours.
    const std::vector<std::uint8_t> palette(vgaPalette, vgaPalette + sizeof vgaPalette);
    const std::vector<std::uint8_t> map(quickMap, quickMap + sizeof quickMap);
    loadVgaPalette("designer.act");
    loadQuickMap("designer.act");
    // Follows the palette load here, in the palette command and on the way out, so that the table
    // goes with the colours in force.
    setColorTable16();
    resetView();
    if (situation && situation->isLoaded()) situation->resetWorld(true);
    flushTextureCache();
    setLightVector16(0, -46333, 46333);
    setAmbientIntensity(32000);
    // Read just before the loop, so the first frame's time does not include the setup above.
    lastTicks_ = readTicks();
    // Cleared here, or the Esc that ended an earlier run would end this one before its first
    // frame.
    exitRequested = 0;
    while (!exitRequested) {
        runFrame();
        if (quitRequested) break;  // the window is closing: nobody will press Esc
    }
    // Keys still waiting are dropped so that they do not act on the screen the user returns to.
    flushKeyboard();
    viewZoom = savedZoom;
    std::copy(palette.begin(), palette.end(), vgaPalette);
    std::copy(map.begin(), map.end(), quickMap);
    setColorTable16();
}

void CCad::drawScene() {
    clearScreen();
    clearKeyBuffer();
    clearDepthRows();
    setRotation3D(0, 0, 0);
    // Drawn before the matrix is pushed, so the axes do not turn with the object.
    if (showAxes) drawDebugAxes();
    setCamera();
    beforeDraw();
    pushMatrix(pitch, bank, heading, 0, 0, 0);
    // Reset after the axes, so the count in the status belongs to the object and what afterDraw
    // adds.
    polygonCount = 0;
    drawObject();
    afterDraw();
    if (cadShared.mouse) drawCursor();
    // The camera has already been set for this frame, so a fitted z shows from the next one on.
    applyViewFit();
    popMatrix();
}

void CCad::runFrame() {
    if (spin) {
        pitch = 4096;
        // frameTime counts 65536 to the second, so the object turns 16384 a second, a full turn in
        // four.
        heading += frameTime / 4;
    }
    // Input is handled outside both drawing callbacks, because a command line or a stepped macro
    // presents frames of its own from there.
    drawOverFrame([this] { drawScene(); });
    handleInput();
    presentOverFrame([this] { drawStatus(); });
    const std::uint32_t now = readTicks();
    // The unsigned difference survives the counter's wrap: from 4294967290 to 30 is 36 ticks,
    // which gives 2.
    frameTime = static_cast<std::int32_t>((now - lastTicks_) / 18);
    frameStep = frameTime;
    lastTicks_ = now;
    if (cadShared.mouse) pollMouse();
    // handleInput looks for F4 too, but a press it took is already cleared, so it is not saved
    // twice; this one catches a press that came later in the frame.
    if (takeKey(kCadKeyF4)) saveScreenshot();
}

// The console line input over the editor's picture: drawn again for every frame it waits, as
// the toolkit's dialogs are (a plain wait would present the software frame, which hides a
// renderer's picture). Enter ends, Esc clears, Backspace deletes.
void CCad::readCommandLine(char* buffer, const char* shownPrompt) {
    buffer[0] = 0;
    // Drops the C that opened the prompt, which could otherwise become the first letter of the
    // line.
    flushKeyboard();
    for (;;) {
        while (!isKeyWaiting() && !quitRequested) {
            presentOverFrame([&] {
                drawScene();
                drawStatus();
                // Room for the prompt, the typed text, the underscore and the final zero; snprintf
                // would cut anything longer.
                char line[kCadPromptLength + kCadLineLength + 8];
                std::snprintf(line, sizeof line, "%s%s_", shownPrompt, buffer);
                drawText(line, 21, clipBottom - 44);
            });
        }
        if (quitRequested) break;
        if (applyInputKey(buffer, kCadLineLength, waitKey())) break;
    }
    flushKeyboard();
}

void CCad::applyViewFit() {
    // A request without a radius stays pending until fitRadius is set; a completed fit clears
    // both.
    if (!fitRequested || fitRadius == 0) return;
    // Keeps the eye from coming too close to a tiny object: a radius of 800 is fitted as 2560.
    if (fitRadius < 2560) fitRadius = 2560;
    z = -perspectiveY(ySize / 2, fitRadius);
    fitRequested = 0;
    fitRadius = 0;
}

void CCad::enterCommand(const StringSB& typed) {
    if (typed.isEmpty()) return;
    StringSB line(typed);
    // doCommand compares with lower-case words. Macro lines do not pass through here, so their
    // commands have to be written in lower case.
    line.toLower();
    try {
        doCommand(line);
    } catch (const CCadError& error) {
        showCadError(error.what());
    }
}

void CCad::handleInput() {
    if (takeKey(kCadKeyC)) {
        char shownPrompt[kCadPromptLength + 1] = {};
        std::snprintf(shownPrompt, sizeof shownPrompt, "%s", prompt.text());
        char line[kCadLineLength + 1] = {};
        readCommandLine(line, shownPrompt);
        enterCommand(line);
    }
    if (takeKey(kCadKeyR)) resetView();
    if (takeKey(kCadKeyEquals)) zoomIn();
    if (takeKey(kCadKeyMinus)) zoomOut();
    const bool shift = keyHeld(kCadKeyLeftShift);
    // A held key turns 32768 a second, half a full turn, whatever the frame rate; moves use the
    // whole frameTime, 65536 or 256 units a second.
    const std::int32_t turn = frameTime / 2;
    // A manual change ends the spin, which would otherwise set pitch back to 4096 on the next
    // frame.
    auto act = [this](std::int32_t& value, std::int32_t by) {
        cadAdd(value, by);
        spin = 0;
    };
    if (keyHeld(kCadKeyPad4)) shift ? act(heading, -turn) : act(x, -frameTime);
    if (keyHeld(kCadKeyPad6)) shift ? act(heading, turn) : act(x, frameTime);
    if (keyHeld(kCadKeyPad8)) shift ? act(pitch, turn) : act(z, frameTime);
    if (keyHeld(kCadKeyPad2)) shift ? act(pitch, -turn) : act(z, -frameTime);
    if (!shift && keyHeld(kCadKeyQ)) act(y, frameTime);
    if (!shift && keyHeld(kCadKeyA)) act(y, -frameTime);
    if (shift && keyHeld(kCadKeyPad7)) act(bank, -turn);
    if (shift && keyHeld(kCadKeyPad9)) act(bank, turn);
    if (takeKey(kCadKeyF4)) saveScreenshot();
    if (takeKey(kCadKeyEsc)) exitRequested = 1;
}

// Takes its own copy, since each nextToken uses up part of the line.
void CCad::doCommand(StringSB line) {
    const StringSB word = line.nextToken();
    if (word.isEmpty() || word == "//") return;
    if (word == "zoom") {
        const StringSB how = line.nextToken();
        if (how == "in")
            zoomIn();
        else if (how == "out")
            zoomOut();
        else
            cadError("zoom: Usage zoom (in | out)");
        return;
    }
    if (word == "rotate" || word == "rot") {
        const StringSB axis = line.nextToken();
        std::int32_t* angle = nullptr;
        if (axis == "heading" || axis == "h")
            angle = &heading;
        else if (axis == "pitch" || axis == "p")
            angle = &pitch;
        else if (axis == "bank" || axis == "b")
            angle = &bank;
        else
            cadError("rotate: syntax error at token (<<1>>)", axis);
        cadAdd(*angle, cadDegrees(line.nextToken().toDouble()));
        return;
    }
    if (word == "move") {
        const StringSB axis = line.nextToken();
        std::int32_t* value = axis == "x" ? &x : axis == "y" ? &y : axis == "z" ? &z : nullptr;
        if (!value) cadError("move: unknown axis (<<1>>)", axis);
        cadAdd(*value, cadUnits(line.nextToken().toDouble()));
        return;
    }
    if (word == "palette") {
        const StringSB name = line.nextToken();
        if (name.isEmpty()) cadError("Usage: palette filename.act");
        std::string file(name.text());
        // Replaces the last extension or adds one: night and night.pal both load night.act.
        const std::size_t dot = file.rfind('.');
        file = (dot == std::string::npos ? file : file.substr(0, dot)) + ".act";
        loadVgaPalette(file.c_str());
        loadQuickMap(file.c_str());
        setColorTable16();
        fillClipWindow(0);
        return;
    }
    if (word == "axes") {
        showAxes = !showAxes;
        return;
    }
    if (word == "screen_shot") {
        saveScreenshot();
        return;
    }
    if (word == "run") {
        // A second word other than the expected one is ignored without an error, for run as for
        // use and return below.
        if (line.nextToken() == "macro") runMacro(line.nextToken(), 0);
        return;
    }
    if (word == "use") {
        // Taken only while no editor holds it, so usingMouse_ marks the one whose destructor has
        // to give it back.
        if (line.nextToken() == "mouse" && !cadShared.mouse && currentMouseDevice) {
            cadShared.mouse = currentMouseDevice;
            cadShared.mouse->takeFromDesktop();
            usingMouse_ = true;
        }
        return;
    }
    if (word == "return") {
        if (line.nextToken() == "mouse" && cadShared.mouse) {
            cadShared.mouse->returnToDesktop();
            cadShared.mouse = nullptr;
            usingMouse_ = false;
        }
        return;
    }
    if (word == "exit") {
        exitRequested = 1;
        return;
    }
    cadError("Unknown command");
}

void CCad::runMacro(const StringSB& name, int stepMode) {
    // A macro that runs itself would recurse without end.
    if (cadShared.macroDepth >= kCadMaxMacroDepth) cadError("Could not open macro file <<1>>", name);
    const std::string path = std::string(kMacroFolder) + name.text();
    OwnedFile file(platform::openResolved(path.c_str(), "r"));
    if (!file) cadError("Could not open macro file <<1>>", name);
    const std::string logPath = std::string(kMacroFolder) + "error.log";
    OwnedFile log(platform::openResolved(logPath.c_str(), "a"));
    if (!log) GTFO_AT(kCadSource, __LINE__, "run: could not open error.log");
    // Counted from here, after the files have opened, to the end of the function, so macros
    // started by the lines below see the greater depth.
    const MacroDepth depth;
    char text[kCadMacroLineLength + 2];
    // Reads at most kCadMacroLineLength characters at a time; the rest of a longer line comes back
    // as a command of its own, so macro lines have to stay within that length.
    while (std::fgets(text, kCadMacroLineLength + 1, file.get())) {
        if (char* feed = std::strchr(text, '\n')) *feed = 0;
        // An error thrown here ends the macro with its remaining lines unread, and a macro that
        // called it ends as well, up to the catch in enterCommand.
        doCommand(StringSB(text));
        if (!stepMode) continue;
        presentOverFrame([&] {
            clearScreen();
            drawObject();
            drawText(text, 21, clipBottom - 44);
        });
        // Earlier key presses are dropped so that the picture waits for a new one. Space goes on
        // to the next line; another key runs the rest without stopping.
        flushKeyboard();
        if (waitKey() != ' ') stepMode = 0;
        if (quitRequested) stepMode = 0;
    }
}

// Only notes the wish: drawScene applies it at the end of its next pass.
void CCad::requestViewFit(std::int32_t radius) {
    fitRequested = 1;
    fitRadius = radius;
}

void CCad::clearScreen() { clearRows(); }

void CCad::setCamera() {
    setEyePosition3D(x, y, z);
    setModelOrigin(0, 0, 0);
}

std::int32_t CCad::isLeftButtonDown() { return cadShared.leftLatch; }
void CCad::clearLeftButton() { cadShared.leftLatch = 0; }
std::int32_t CCad::isRightButtonDown() { return cadShared.rightLatch; }
void CCad::clearRightButton() { cadShared.rightLatch = 0; }

void CCad::drawCursor() {
    // The level climbs and falls by 8 a frame between 0 and 255, turning round at each end, so the
    // cross pulses faster at a higher frame rate.
    cadShared.crossLevel += cadShared.crossStep;
    if (cadShared.crossLevel > 255) {
        cadShared.crossLevel = 255;
        cadShared.crossStep = -8;
    } else if (cadShared.crossLevel < 0) {
        cadShared.crossLevel = 0;
        cadShared.crossStep = 8;
    }
    // Level 255 gives 31 and so entry 992, level 0 gives entry 0; the clamping above keeps the
    // index in that range.
    colorIndex = quickMap[(cadShared.crossLevel / 8) * 32];
    const int mx = cadShared.mouseX, my = cadShared.mouseY;
    drawLine(mx - 5, my, mx + 5, my);
    drawLine(mx, my - 5, mx, my + 5);
}

void CCad::pollMouse() {
    CMouseInputDevice* mouse = cadShared.mouse;
    if (!mouse) return;
    std::int32_t buttons = 0;
    // With no event waiting, the loop below still runs once on these buttons, so a change seen
    // only in the state is not missed.
    mouse->getState(cadShared.mouseX, cadShared.mouseY, buttons);
    std::int32_t ex = 0, ey = 0;
    bool more = true;
    if (mouse->eventCount() > 0) more = mouse->nextEvent(ex, ey, buttons) != 0;
    while (more) {
        const std::int32_t now = buttons & 7;
        // Latches are set on a change, not while a button is held: once clearLeftButton has taken
        // a click, holding the button does not bring it back. Releasing all buttons clears both.
        if (now != (cadShared.lastButtons & 7)) {
            if (now) {
                cadShared.leftLatch = now & kMouseLeft;
                cadShared.rightLatch = (now & kMouseRight) >> 1;
            } else {
                cadShared.leftLatch = 0;
                cadShared.rightLatch = 0;
            }
            cadShared.lastButtons = now;
        }
        more = mouse->nextEvent(ex, ey, buttons) != 0;
    }
}

void CCad::resetView() {
    // 1024 units back from the origin, at 256 to the unit.
    z = -262144;
    pitch = bank = heading = x = y = 0;
    savedZoom = viewZoom;
    viewZoom = 32768;
}

void CCad::drawStatus() {
    char text[96];
    // Frames per second: a frameTime of 2000 shows 32.768000. A frame too short to measure has 0
    // and shows 0, which avoids dividing by it.
    std::snprintf(text, sizeof text, "%f", frameTime > 0 ? 65536.0 / frameTime : 0.0);
    drawText(text, clipRight - 70, clipBottom - 11);
    std::snprintf(text, sizeof text, "PC : %d", polygonCount);
    drawText(text, 7, 22);
    std::snprintf(text, sizeof text, "p:%6d b:%6d h:%6d", pitch, bank, heading);
    drawText(text, clipRight - 196, clipBottom - 22);
}
