// The sky tweak window: every coefficient of the current sky model and the turbidity as
// editable numbers, applied to the sky as they are typed; the model can be loaded by name,
// put back to the built-in one or saved into "system\skies.ini". While it is open the sky
// models do not blend, so the edits stay in force; closing it reloads the models.
#pragma once
#include <cstdint>

#include "ui/toolkit/uiobject.h"

class CDomeSkyTweakDlg : public CZylWindow {
public:
    CDomeSkyTweakDlg();
    ~CDomeSkyTweakDlg() override;
    CDomeSkyTweakDlg(const CDomeSkyTweakDlg&) = delete;
    CDomeSkyTweakDlg& operator=(const CDomeSkyTweakDlg&) = delete;

    // Typed text and the buttons: the fields go into the model, the sky follows.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    int closeMode() const override { return 2; }

    // Model to fields (each value shown "%+.4f" and read back, so rounded to four
    // decimals), or fields to model; a field the template lacks leaves its value.
    void exchangeFields(bool modelToFields);

    // The open window, or null.
    static CDomeSkyTweakDlg* open;

private:
    void applyToSky();
};

// Closes the open window, else opens one.
void toggleSkyTweakWindow();
