// The cockpits of one vehicle: one panel view each, in file order, one of them current. The
// manager switches between them when the cockpit camera selects another panel, turns the
// panel display on and off with the cockpit view, keeps the panel brightness in step with the
// daylight, and is the door through which the vehicle hands the current cockpit its frames,
// the pointer, scrolling and file listing.
//
// The camera's calls map onto the manager's own: showPanel → selectCockpit, home → goHome,
// setScrollOffsets/getScrollOffsets → scrollTo/getScroll, lateralViewFactor → scrollFraction,
// scroll → addScrollSpeed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/framework/cockpit.h"
#include "core/models/interiorcamera.h"
#include "core/sim/vehicleparts.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CStream;
class CVehicle;
class StringList;

class CCockpitList : public DSTypedList<CCockpit> {
public:
    CCockpitList() : DSTypedList(false) {}
};
class CCockpitIter : public DSTypedIter<CCockpit> {
public:
    using DSTypedIter::DSTypedIter;
};

class CCockpitManager : public CVehiclePart, public CCockpitView, public CVehicleCockpit {
public:
    // How deep 'file' lists may name other lists; a list that names itself, directly or
    // through others, is read once.
    static constexpr int kMaxFileDepth = 8;

    CCockpitManager() = default;
    explicit CCockpitManager(CVehicle* owner) : vehicle_(owner) {}
    ~CCockpitManager() override;
    CCockpitManager(const CCockpitManager&) = delete;
    CCockpitManager& operator=(const CCockpitManager&) = delete;

    // ---- the stream part: 'ckpt' (tag, panel file base name) and 'file' ----
    void readStarting() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // 0 when switched, 1 when not (locked, unknown or already current).
    virtual int selectCockpit(const char* tag, int show);
    virtual CCockpit* findCockpit(const char* tag) const;
    void drawCockpit(int pass) override;
    virtual void drawCockpitExtras();
    virtual int updateView();
    virtual void collectDataFiles(StringList& list);
    virtual void collectFilesB(StringList& list);
    virtual void collectFilesC(StringList& list);
    virtual void clear();
    virtual void goHome();
    virtual void scrollTo(int x, int y);
    virtual void getScroll(int& x, int& y) const;
    virtual void addScrollSpeed(int dx, int dy);
    virtual float scrollFraction() const;
    void update() override;
    virtual void reloadAll(int force);
    int mouseDown(std::int32_t x, std::int32_t y, std::int32_t buttons, CEventHandler*& capture) override;
    int mouseHeld(std::int32_t x, std::int32_t y, std::int32_t buttons) override;
    int mouseMove(std::int32_t x, std::int32_t y) override;
    int mouseUp(std::int32_t x, std::int32_t y, std::int32_t buttons) override;
    virtual void showAll();
    virtual void hideAll();
    virtual int isShown() const;
    // The vehicle's cockpit toggle: the panels shown or hidden together.
    bool showsCockpit() const override { return isShown() != 0; }
    void showCockpit(bool on) override {
        if (on)
            showAll();
        else
            hideAll();
    }
    void prepare() override;
    virtual void notifyGauges();
    void centreOnGauge(const char* gaugeId, int highlight) override;
    virtual void indicateGauge(const char* gaugeId, int style, std::uint32_t colour, float seconds);
    int isOverPanel(int x, int y) const override;
    bool hasCockpit() const override { return count() != 0; }
    virtual void runThirdList();

    // The cockpit view on or off; off answers 0 when it was off already.
    int activate(int on);
    void deactivateAll();
    void setVehicle(CVehicle* owner) override;
    CCockpit* addCockpit(const char* name, const char* tag);
    int count() const { return static_cast<int>(cockpits_.count()); }
    void copyFrom(const CCockpitManager& other);

    // ---- the vehicle's part ----
    // A manager that ends up without a cockpit is dropped.
    bool isKept() const override { return count() != 0; }
    CVehiclePart* clone() const override;
    // The vehicle turns the view on and off as it becomes or stops being the current object;
    // the cockpit camera does so as it becomes active or not.
    void activate(bool on) override { activate(on ? 1 : 0); }
    void listFiles(StringList& list) override { collectDataFiles(list); }

    // ---- the cockpit camera's calls ----
    void showPanel(std::uint32_t panelId, int fullSwitch) override;
    void home() override { goHome(); }
    void setScrollOffsets(std::int32_t x, std::int32_t y) override { scrollTo(x, y); }
    void getScrollOffsets(std::int32_t& x, std::int32_t& y) const override { getScroll(x, y); }
    float lateralViewFactor() const override { return scrollFraction(); }
    void scroll(std::int32_t dx, std::int32_t dy) override { addScrollSpeed(dx, dy); }

    CCockpit* current() const { return current_; }
    CCockpit* previous() const { return previous_; }
    CCockpit* cockpitAt(int index) const { return cockpits_.at(static_cast<std::uint32_t>(index) + 1); }
    bool isActive() const { return active_ != 0; }
    float brightness() const { return brightness_; }
    const StringSB& fileName() const { return fileName_; }
    CVehicle* vehicle() const { return vehicle_; }
    void setLocked(bool on) { locked_ = on ? 1 : 0; }

private:
    // The panel brightness for an ambient level: never darker than a fifth.
    static float panelBrightness(float level) { return (level * 80.0f + 20.0f) * 0.01f; }
    // Follows the situation's ambient level when it moved by a hundredth.
    void followDaylight();
    void placeIterator(CCockpit* cockpit);
    template <typename Action>
    void forEachCockpit(Action action) {
        CCockpitIter walker(&cockpits_);
        while (CCockpit* cockpit = walker.getItem(true)) action(*cockpit);
    }
    // Each cockpit's files of that kind, its panel loaded meanwhile.
    void collectFromEach(StringList& list, void (CCockpit::*collect)(StringList&));
    // The list of the 'file' tag, read into this manager.
    void readCockpitFile(CStream& stream);

    CCockpit* current_ = nullptr;
    CCockpit* previous_ = nullptr;
    std::int32_t locked_ = 0;
    CCockpitList cockpits_;
    // The iterator's place (1-based): it marks the current cockpit.
    std::uint32_t iterator_ = 0;
    CVehicle* vehicle_ = nullptr;
    std::int32_t active_ = 0;
    float brightness_ = 1.0f;
    StringSB fileName_;
    // The 'file' lists open inside one another, and every list read since the manager's own
    // read began.
    int fileDepth_ = 0;
    std::vector<std::string> filesRead_;
};
