// The program's outer loop between start-up and shut-down: the intro dialog, the graphics
// options, the flights and the return to the intro, until quit is requested.
#pragma once
#include <cstddef>
#include <cstdint>

class CUIIntroDialog;
class CUIGraphics;

// While set the next pass of the shell shows the intro dialog.
extern int introFlag;

// The auto-save file the shell resumes and writes when the start-up option asks for it.
inline constexpr const char* kAutoSaveFile = "System\\AutoSave.sit";

void runShell();
// The situation path of the pass: 256 bytes, filled by bounded copies.
constexpr std::size_t kSituationPathSize = 256;
const char* shellSituationPath();

// The windows the shell makes; tests put in windows that answer as they need. Null restores
// the plain ones.
using IntroDialogMaker = CUIIntroDialog* (*)();
using GraphicsWindowMaker = CUIGraphics* (*)();
IntroDialogMaker setIntroDialogMaker(IntroDialogMaker maker);
GraphicsWindowMaker setGraphicsWindowMaker(GraphicsWindowMaker maker);

// Runs the content tool the intro chose ('fman' the pod file manager; the others have not
// joined yet). Tests put in one of their own; null restores the program's.
using ContentToolRunner = void (*)(std::uint32_t tool);
ContentToolRunner setContentToolRunner(ContentToolRunner runner);

// Tells the trace what the shell does ("intro", "graphics", "flight", "frame", "endFlight",
// "leaving", and the choice acted on as "choice xxxx"); returns the previous one.
using ShellTrace = void (*)(const char* what);
ShellTrace setShellTrace(ShellTrace trace);

// Without a display nobody sees the 3D scene, so the shell's frames leave its pixels out: the
// simulation, the scene's transforms and the 2D layer still run. A caller that reads the
// software frame's scene back asks for its pixels before the shell runs; returns the previous
// wish.
bool setHeadlessScenePixels(bool wanted);

struct SSoftwareRasterizer;
// The shell's frames' rasteriser while this lives: headless and not asked for the scene's
// pixels, the one that fills nothing; otherwise the one installed already.
class CHeadlessScene {
public:
    CHeadlessScene();
    ~CHeadlessScene();
    CHeadlessScene(const CHeadlessScene&) = delete;
    CHeadlessScene& operator=(const CHeadlessScene&) = delete;

private:
    bool unseen_;
    const SSoftwareRasterizer* previous_ = nullptr;
};

// Kept with the menu bar's commands: the shell's own keys (escape, the UI editor, the theme
// manager, the menu editor) pass their IDs on to every control.
class CESCHandler;
