// The Create Scenery window: the front end of the tile slicer. The user names the source
// files, their corners and the options, or imports a job file, and presses OK; the window
// builds the slicer's record and runs it. The form's rules work on the controls through
// CCreateSceneryControls, which the window answers from its template's children.
#pragma once

#include <cstdint>
#include <string>

#include "editor/slicer.h"
#include "ui/toolkit/uiobject.h"

class CCreateSceneryControls {
public:
    virtual ~CCreateSceneryControls() = default;
    virtual bool checked(std::uint32_t tag) = 0;
    virtual void setChecked(std::uint32_t tag, bool on) = 0;
    virtual void enable(std::uint32_t tag, bool on) = 0;
    virtual std::string text(std::uint32_t tag) = 0;
    virtual void setFieldText(std::uint32_t tag, const char* text) = 0;
    // A pop-up menu's chosen item tag.
    virtual std::uint32_t choice(std::uint32_t tag) = 0;
    virtual void setChoice(std::uint32_t tag, std::uint32_t item) = 0;
};

// The state after construction.
void initCreateSceneryForm(CCreateSceneryControls& form);
// A check box's 'chek' or 'uchk'; false for any other control or event.
bool createSceneryCheckEvent(CCreateSceneryControls& form, std::uint32_t source, std::uint32_t event);
// The record OK builds from the controls (the colour depth from the settings file).
SSliceSettings createScenerySettings(CCreateSceneryControls& form);
// Shows what an imported record names: the groups whose files open, their corners and counts.
void showImportedSliceSettings(CCreateSceneryControls& form, const SSliceSettings& settings);
// Sets a path label when the path is not empty and its file opens; false otherwise.
bool setCreateSceneryPath(CCreateSceneryControls& form, std::uint32_t label, const char* path);

class CSECreateSceneryWindow : public CZylWindow, public CCreateSceneryControls {
public:
    CSECreateSceneryWindow();
    ~CSECreateSceneryWindow() override;
    CSECreateSceneryWindow(const CSECreateSceneryWindow&) = delete;
    CSECreateSceneryWindow& operator=(const CSECreateSceneryWindow&) = delete;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    bool checked(std::uint32_t tag) override;
    void setChecked(std::uint32_t tag, bool on) override;
    void enable(std::uint32_t tag, bool on) override;
    std::string text(std::uint32_t tag) override;
    void setFieldText(std::uint32_t tag, const char* text) override;
    std::uint32_t choice(std::uint32_t tag) override;
    void setChoice(std::uint32_t tag, std::uint32_t item) override;

private:
    // The file browser; an empty result when cancelled.
    std::string browse(const char* title, const char* pattern);
};

// The open window, set by the action window and cleared by the destructor.
extern CSECreateSceneryWindow* gCreateSceneryWindow;

// Asked to close the window after OK or Cancel (the situation's close); null puts back the
// default, which hides it.
using CreateSceneryCloser = void (*)(CSECreateSceneryWindow& window);
void setCreateSceneryCloser(CreateSceneryCloser closer);
