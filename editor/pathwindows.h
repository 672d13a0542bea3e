// The scenery editor's two path windows: the plotter, which builds a scripted path point by
// point with clicks on the ground and keeps it in a ".pth" file of the "path" folder, and the
// recorder, which drives the flight-data recorder of the selected vehicle.
#pragma once

#include <cstdint>
#include <memory>

#include "core/math/position.h"
#include "support/stringsb.h"
#include "ui/toolkit/uiobject.h"

class CBlackBoxRecorder;
class CComponent;
class CPath;
class CVehicle;

// How the path windows ask for a ".pth" name in the "path" folder; the default is the editor
// toolkit's modal chooser and name prompt. Each answers true with a name in `name`.
class CPathFilePrompts {
public:
    virtual ~CPathFilePrompts() = default;
    // `name` holds the window's name on entry (preselected when not empty).
    virtual bool chooseFile(const char* title, char* name, int nameSize);
    virtual bool askFileName(const char* title, char* name, int nameSize);
};

// Null puts the toolkit's back. The caller keeps ownership.
void setPathFilePrompts(CPathFilePrompts* prompts);

class CSEPathPlotterWindow : public CZylWindow {
public:
    CSEPathPlotterWindow();
    ~CSEPathPlotterWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // The current point in the fields, or the defaults for a new point when there is none.
    void refreshFields();
    void drawPath();
    // A point at the position with the fields' values; the last point becomes current.
    void addPointAt(const SPosition& position);
    // The first point within 20 ft, or -1.
    int findPointNear(const SPosition& position) const;
    void moveCurrentPoint(const SPosition& position);

    void loadPath();
    void newPath();
    // Asks for a name first when there is none yet, or always with `ask`.
    void savePath(bool ask);

    const CPath& path() const { return *path_; }

    CComponent* startDelayField = nullptr;
    CComponent* startSoundField = nullptr;
    CComponent* endDelayField = nullptr;
    CComponent* endSoundField = nullptr;
    CComponent* loopSoundField = nullptr;
    CComponent* timeToPointField = nullptr;
    CComponent* secondsButton = nullptr;
    CComponent* mphButton = nullptr;
    CComponent* circuitBox = nullptr;
    CComponent* actionMenu = nullptr;
    std::int32_t current = -1;
    StringSB fileName;
    std::int32_t adding = 0;

private:
    void toggleAdding(CComponent* button);
    void writePath() const;

    std::unique_ptr<CPath> path_;
};

class CSEPathRecorderWindow : public CZylWindow {
public:
    CSEPathRecorderWindow();
    ~CSEPathRecorderWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // Null unless the window opened over a selected vehicle.
    CVehicle* vehicle = nullptr;
    CBlackBoxRecorder* recorder = nullptr;

private:
    void handleButton(std::uint32_t id);
    void importPath();
    void holdVehicle();
    void releaseVehicle();
    void returnToMarker();
};

extern CSEPathPlotterWindow* gSEPathPlotterWindow;
extern CSEPathRecorderWindow* gSEPathRecorderWindow;

// The action window's openers: the recorder only over a selected vehicle.
void openSceneryPathRecorderWindow();
void openSceneryPathPlotterWindow();
// Stopping the editor: the recorder, then the plotter.
void deleteSceneryPathWindows();
