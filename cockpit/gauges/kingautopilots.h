// The Bendix/King autopilot heads: the push-button head driving whatever answers its data tags
// ('atop'), and the KAP 140, KFC 150 and KFC 200 heads over the autopilot panel ('ka14',
// 'kf15', 'kf20').
#pragma once

#include <cstdint>

#include "cockpit/gauges/kingheads.h"
#include "core/object/eventmsg.h"
#include "engine/packedbitmap.h"
#include "support/clone.h"

class CAutopilotPanel;
class CMarkerPanel;
class CMouseCursor;

// ---- the push-button head ----

// 'atop': six lit push buttons and an up/down rocker driving whatever answers their data tags.
class CBasicKingAutopilotGauge : public CBitmapGauge {
public:
    // Its tag and creator; classInfo answers its base's record.
    static const SClassInfo classRecord;
    static constexpr int kButtons = 6;
    enum { kAlt, kHdg, kNav, kApr, kBc, kEngage, kRocker };
    static constexpr std::uint32_t kRockerUp = 1u << 12;
    static constexpr std::uint32_t kRockerDown = 1u << 13;
    static constexpr std::int32_t kRockerValue = 500;

    CBasicKingAutopilotGauge() = default;
    CBasicKingAutopilotGauge(const CBasicKingAutopilotGauge& other);
    CBasicKingAutopilotGauge& operator=(const CBasicKingAutopilotGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &CBitmapGauge::classRecord; }
    // The lamps follow the subsystems every frame.
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    CGauge* clone() const override { return cloneOf(*this); }
    int receiveMessage(std::uint32_t, std::uint32_t, EventMessage&) override { return 0; }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    bool lampLit(int k) const { return (stateWord & (1u << (2 * k))) != 0; }
    bool pressed(int k) const { return (stateWord & (1u << (2 * k + 1))) != 0; }
    // Asks the lamp of every button; nothing while nobody answers the first.
    void readLamps();

    struct SRect {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool contains(std::int32_t px, std::int32_t py) const {
            return left <= px && px <= right && top <= py && py <= bottom;
        }
    };

    // ---- data, in order ----
    SRect rects[kButtons + 1];
    std::uint32_t stateWord = 0;
    StringSB buttonArtNames[kButtons];
    CPackedBitmap buttonArt[kButtons];
    char buttonTags[kButtons][5] = {};
    StringSB rockerArtName;
    CPackedBitmapSet rockerFrames;
    char rockerDownTag[5] = {};
    char rockerUpTag[5] = {};
    CMouseCursor* upCursor = nullptr;
    StringSB upCursorName;
    CMouseCursor* downCursor = nullptr;
    StringSB downCursorName;

private:
    void loadArt();
    void sendValue(const char* tag, std::int32_t value);
};

// ---- the heads over the autopilot panel ----

// A click-area head linked to the autopilot panel that answers its message ('mesg').
class CKingModeHead : public CKingAreaHead {
public:
    CKingModeHead(int areaCount, const char* tag, const char* name);
    CKingModeHead(const CKingModeHead& other) = default;

    // The panel becomes the message's responder when it is an autopilot panel.
    void fetchValue() override;
    void className(StringSB& out) const override;
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;

    // 'setd' with the data tag and value straight to the panel; nothing without one.
    void sendMode(const char* dataTag, std::int32_t value);
    // The toggle of button area 1 to 5 (AP, HDG, NAV, APR, BC) against the panel's state.
    void sendButtonToggle(int n);
    bool panelActive() const;

    CAutopilotPanel* autopilot = nullptr;  // the vehicle's

protected:
    bool hasUnit() const override { return autopilot != nullptr; }

private:
    char tag_[5] = {};
    const char* name_ = "";
};

// What the KAP 140 shows in its mode window: the first row, the armed mode below it and
// whether the "A", "R", "M" column is lit. Empty texts show nothing.
struct SKap140Window {
    const char* first = "";
    const char* second = "";
    bool armed = false;
};
SKap140Window kap140Window(const CAutopilotPanel& panel);

class CBKKAP140Gauge : public CKingModeHead {
public:
    CBKKAP140Gauge();
    CBKKAP140Gauge(const CBKKAP140Gauge& other) = default;
    void drawNeedles() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    CGauge* clone() const override { return cloneOf(*this); }

protected:
    int pressOrder(const std::uint8_t*& order) const override;
};

// The nine annunciator images of the KFC 150, in the order of their tags.
inline constexpr int kKfc150AnnunciatorCount = 9;
struct SKfc150Annunciator {
    StringSB artName;
    std::int32_t x = 0, y = 0;
    CPackedBitmap image;
};
// Bit i set when annunciator i ('fd__', 'alt_', 'hdg_', 'gs__', 'nav_', 'apr_', 'bc__', 'trim',
// 'ap__') shows for an active panel.
std::uint32_t kfc150Annunciators(const CAutopilotPanel& panel);

class CBKKFC150Gauge : public CKingModeHead {
public:
    CBKKFC150Gauge();
    CBKKFC150Gauge(const CBKKFC150Gauge& other);
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    CGauge* clone() const override { return cloneOf(*this); }

    // The rocker's frame: 0 to 2 unlit, 3 to 5 lit; 1 and 4 at rest.
    int rockerFrame() const;

    SKfc150Annunciator annunciators[kKfc150AnnunciatorCount];

protected:
    int pressOrder(const std::uint8_t*& order) const override;
};

class CBKFC200Gauge : public CKingModeHead {
public:
    CBKFC200Gauge();
    CBKFC200Gauge(const CBKFC200Gauge& other);
    int handleTag(const char* tagText, CStream& stream) override;
    void fetchValue() override;
    void drawNeedles() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    CGauge* clone() const override { return cloneOf(*this); }

    // The frame of lamp area n (1 to 16) for the panels' states: 1 lit, 0 dark.
    int lampFrame(int n) const;

    CMarkerPanel* markers = nullptr;  // the vehicle's
    EventMessage markerMessage;
    bool markerMessageRead = false;

protected:
    int pressOrder(const std::uint8_t*& order) const override;
};
