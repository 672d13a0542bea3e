// The plug-in task window "task.win" ('task'): every library the plug-in manager knows with its
// live objects, the share of the last frame it took and its total time, and the scripts of the
// library selected in that list with the same two times. Numbers are refreshed once a second.
#pragma once

#include <cstdint>
#include <string>

#include "support/tag.h"
#include "ui/toolkit/uiobject.h"
#include "ui/windows/welcome.h"

class CTableList;

inline constexpr std::uint32_t kTaskWindowId = makeTag("task");

class CDLLTaskWindow : public CZylWindow, public CUITimer {
public:
    // One row per library of the manager's list, which does not change while a situation runs.
    CDLLTaskWindow();

    void idle() override { refresh(); }
    void refresh();

    CTableList* pluginList = nullptr;
    CTableList* scriptList = nullptr;

private:
    void refreshScripts();
};

// "%d:%02d:%.2f" of hours, minutes and seconds, the seconds always with two integer digits.
std::string formatTaskTotal(double seconds);
// The whole percent of the frame (frame step in 1/65,536 s) that the seconds took, "%d%%".
std::string formatTaskShare(double seconds, std::int32_t frameStep);

// The task window on the desktop, directly or inside a container; null when none is open.
CDLLTaskWindow* findTaskWindow();
// The situation's 'dllw' command: closes the open task window, else opens one.
void toggleTaskWindow();
