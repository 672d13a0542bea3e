// Views from inside a vehicle: the interior camera base and the cockpit camera, which sits
// the eye at the pilot's seat, pairs each 2D panel of the vehicle's cockpit with a panel
// entry (where the eye looks, the panels around it, how the outside view shifts behind it)
// and drives the cockpit through a small interface the cockpit side implements.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/vector.h"
#include "core/models/camera.h"

class CPackedBitmapSet;

// What the cockpit camera asks of its vehicle's cockpit manager. The cockpit lives above the
// models; its manager implements this and the vehicle hands it to the camera manager.
class CCockpitView {
public:
    virtual ~CCockpitView() = default;
    // Turns the cockpit view on or off.
    virtual void activate(bool on) = 0;
    // Shows the panel; full switch 0 only puts it in place.
    virtual void showPanel(std::uint32_t panelId, int fullSwitch) = 0;
    // Returns the panel scroll home.
    virtual void home() = 0;
    virtual void setScrollOffsets(std::int32_t x, std::int32_t y) = 0;
    virtual void getScrollOffsets(std::int32_t& x, std::int32_t& y) const = 0;
    // The current panel's lateral view factor; 0 without a panel.
    virtual float lateralViewFactor() const = 0;
    // Scrolls the current panel by (dx, dy) pixels.
    virtual void scroll(std::int32_t dx, std::int32_t dy) = 0;
};

// What the cockpit camera reaches of the situation, the key bindings and the settings above
// it; every answer is "no" and every call does nothing until the program sets them.
struct SCockpitCameraServices {
    // The target's position with the offset (feet, the target's own axes) turned into world
    // axes and added, and its attitude in radians; false when the target has none.
    bool (*placement)(CWorldObject* target, const SVector& offset, SPosition& at, double& pitch, double& bank,
                      double& heading) = nullptr;
    // The situation refreshes its views.
    void (*refreshViews)() = nullptr;
    // Whether the situation's main view is in its normal mode.
    bool (*mainViewNormal)() = nullptr;
    // Whether the object is the current object.
    bool (*isCurrentObject)(const CWorldObject* object) = nullptr;
    // Whether the situation reports the camera as its view camera.
    bool (*isViewCamera)(const CCamera* camera) = nullptr;
    // The key code (with its modifier bits) bound to a key command; 0 when none.
    std::uint32_t (*boundKeyCode)(std::uint32_t tag) = nullptr;
    // The modifier bits held right now.
    std::uint32_t (*heldModifiers)() = nullptr;
    // The "drawCockpitArrows" setting.
    bool (*drawArrows)() = nullptr;
};
const SCockpitCameraServices& cockpitCameraServices();  // the camera world's, else the empty record

class CInteriorCam : public CCamera {
public:
    explicit CInteriorCam(std::uint32_t type = makeTag("none"));

    void assign(const CCamera& other) override;
    virtual void zoomIn();
    virtual void zoomOut();
    int isInteriorView() const override { return 1; }
    std::int32_t getZoom() const override { return interiorCamZoom; }
    void setZoom(std::int32_t zoom) override;
    void bindKeys() override;
    void unbindKeys() override;

    // Seat position: feet in the vehicle's axes. Seat look: pitch, heading and bank in
    // radians; pitch and heading turn the view from the vehicle's attitude, bank is kept only.
    SVector seatPosition;
    double seatPitch = 0.0;
    double seatHeading = 0.0;
    double seatBank = 0.0;
};

// The panel entries of a cockpit camera, owned, in file order.
class CCockpitPanelEntryList {
public:
    CCockpitPanelEntry* append(std::unique_ptr<CCockpitPanelEntry> entry);
    std::size_t count() const { return entries_.size(); }
    CCockpitPanelEntry* at(std::size_t index) const { return entries_[index].get(); }
    // The first entry with the ID, or the first marked main; null when none.
    CCockpitPanelEntry* find(std::uint32_t panelId) const;
    CCockpitPanelEntry* findMain() const;
    void clear() { entries_.clear(); }

private:
    std::vector<std::unique_ptr<CCockpitPanelEntry>> entries_;
};

class CCockpitCam : public CInteriorCam {
public:
    CCockpitCam();

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // After the data: the first main entry is selected.
    void readFinished() override;

    void assign(const CCamera& other) override;
    virtual void setCockpitManager(CCockpitView* manager);
    virtual void selectPanel(std::uint32_t panelId);
    virtual void selectMainPanel();
    virtual void panelRight();
    virtual void panelLeft();
    virtual void panelUp();
    virtual void panelDown();
    virtual void scrollLeft();
    virtual void scrollRight();
    virtual void scrollUp();
    virtual void scrollDown();
    virtual void pageUp();
    virtual void pageDown();
    virtual void home();
    virtual void headPitchUp();
    virtual void headPitchDown();

    void update(CWorldObject* target) override;
    void setActive(bool on) override;
    void deactivate() override;
    CCamera* duplicate() override;
    void bindKeys() override;
    void unbindKeys() override;
    void drawOverlay() override;
    void saveUserView(CCameraPos& record) override;
    void restoreUserView(const CCameraPos& record) override;
    bool getExteriorRenderOffset(SVector& out) const override;
    void setExteriorRenderOffset(const SVector& offset) override;
    int uses3DModel() const override { return current_ ? current_->use3DModel : 0; }
    void announce() override { announceName("Cockpit Camera"); }
    int isCyclable() const override { return cyclable; }

    CCockpitView* cockpitManager() const { return manager_; }
    const CCockpitPanelEntryList& panelEntries() const { return entries_; }
    CCockpitPanelEntry* currentEntry() const { return current_; }
    float cockpitWidth() const { return width_; }
    // The key code of the pan-left binding found when the keys were bound; 0 when none.
    std::uint32_t panLeftKey() const { return panLeftKey_; }

    // The cockpit family's cyclable switch.
    static int cyclable;
    // The arrow images all cockpit cameras share, loaded by the first one made.
    static CPackedBitmapSet& arrows();
    // The arrows' blink: time left in the phase (1/65,536 s) and whether they show.
    static std::int32_t arrowTimer;
    static bool arrowsShown;

private:
    // The index of the current screen width among 1024, 800 and 640; -1 for any other.
    static int widthIndex();

    CCockpitView* manager_ = nullptr;
    CCockpitPanelEntryList entries_;
    CCockpitPanelEntry* current_ = nullptr;
    float width_ = 8.0f;
    std::uint32_t panLeftKey_ = 0;
    bool panLeftBound_ = false;
};
