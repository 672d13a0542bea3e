// A cockpit panel: one panel view of a vehicle, its panel file (chosen by screen height, day
// or night and the VFR/IFR preference), the panel art with its anti-aliased edges, the gauges
// it makes by tag, its panel lights, the 3D window beside it, scrolling, drawing in the
// frame's 2D pass and the mouse routed to its gauges. CStaticCockpit is the variant the
// mini-panel window embeds.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CControlManager;
class CGauge;
class CPackedBitmap;
class CStream;
struct SEdgeList;
class CVehicle;
class CCockpitLight;
class CCockpitLightList;
class StringList;

class CGaugeList : public DSTypedList<CGauge> {
public:
    // Out of line: an owning list deletes its gauges, whose class this header only names.
    explicit CGaugeList(bool referencesOnly = false);
    ~CGaugeList() override;
};
class CGaugeIter : public DSTypedIter<CGauge> {
public:
    using DSTypedIter::DSTypedIter;
};

// ---- the [Cockpit] settings of the panels ----
extern int mouseScrollingEnabled;
extern int autoStretchMainWindow;
extern int forceFullWidthMainWindow;
extern int useIFRPanels;

class CCockpit : public CStreamableObject, public CEventHandler {
public:
    CCockpit();
    ~CCockpit() override;
    CCockpit(const CCockpit&) = delete;
    CCockpit& operator=(const CCockpit&) = delete;

    // ---- the stream part ----
    void readFinished() override;
    void readStarting() override {}
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream&) override {}

    // ---- drawing, in the frame's 2D pass ----
    virtual void draw(int pass);
    virtual void drawExtras();
    // The panel art's source rectangle drawn at (x, y), clipped; gauges restore the art under
    // them with it.
    virtual void drawPanelRect(int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom, float brightness);
    // Only the pixels whose mask byte is zero.
    virtual void drawPanelRectMasked(int x, int y, int srcX, int srcY, const void* mask, int width, int height,
                                     float brightness);
    virtual int drawPanel();

    // ---- identity, life ----
    virtual int isLightOn(const char* lightTag);
    virtual void setIdentity(const char* name, const char* tag);
    virtual void activate();
    virtual void deactivate();
    virtual int isKept() const { return keep; }
    virtual void setVehicle(CVehicle* newVehicle);
    virtual int setupView();
    virtual void collectPanelFiles(StringList& list);
    virtual void collectGaugeFilesB(StringList& list);
    virtual void collectGaugeFilesC(StringList& list);
    virtual void collectFromPanelFile(const char* path, StringList& list);

    // ---- scrolling ----
    virtual void goHome();
    virtual void scrollTo(int x, int y);
    virtual void getScroll(int& x, int& y) const;
    virtual void addScrollSpeed(int dx, int dy);
    virtual float scrollFraction() const;
    virtual void scrollBy(int dx, int dy);
    // The home entry for the current screen height, else the first; all zeros without any.
    virtual void getHome(std::int32_t (&out)[3]) const;

    // ---- per frame ----
    virtual void update();
    virtual void reload(int force);

    // ---- brightness and lights ----
    virtual void setAmbientBrightness(float level);
    virtual float getAppliedBrightness() const { return appliedBrightness; }
    virtual CCockpitLight* findLight(const char* lightTag) const;
    virtual float lightLevelFor(const CCockpitLight* light) const;
    virtual float brightnessOf(const char* lightTag) const;
    virtual void setLightLevel(const char* lightTag, float level);
    virtual int isLightOnFor(const CCockpitLight* light) const;
    virtual void applyBrightness();
    virtual void pollLights(int force);
    virtual void toggleLights();

    // ---- showing ----
    virtual void show() { shown = 1; }
    virtual void hide();
    virtual int isShown() const { return shown; }

    // ---- gauges ----
    virtual void prepare();
    virtual void notifyGauges();
    virtual CGauge* findGauge(const char* gaugeId) const;
    virtual void holdOnly(CGauge* gauge);
    virtual int isOverPanel(int x, int y) const;
    virtual void runThirdList();
    virtual void switchDayNight();
    virtual void centreOnGauge(const char* gaugeId, int highlight);
    virtual void highlightGauge(CGauge* gauge, float seconds);
    virtual void drawArrow();
    virtual void addGauge(CGauge* gauge);
    virtual void indicateGauge(const char* gaugeId, int style, std::uint32_t colour, float seconds);
    virtual void drawIndications();
    virtual void drawIndicationArrow(int left, int top, int right, int bottom);
    virtual void drawIndicationRect(int left, int top, int right, int bottom, std::uint32_t colour);
    virtual void drawIndicationCircle(int left, int top, int right, int bottom, std::uint32_t colour);

    // ---- the mouse, screen coordinates ----
    // A press; `capture` names the handler that takes the held and release events.
    virtual int mouseDown(int x, int y, int buttons, CEventHandler*& capture);
    virtual int mouseHeld(int x, int y, int buttons);
    virtual int mouseMove(int x, int y);
    virtual int mouseUp(int x, int y, int buttons);

    // The key command 'acpl'.
    int command(std::uint32_t flags) override;

    // ---- loading (run by activate) ----
    void loadPanelFile(const char* baseName);
    void loadPanelBitmap();
    void unload();

    // Gauges of a screen point (panel coordinates).
    CGauge* gaugeAt(int px, int py, bool clickableOnly) const;
    bool fallbackFile() const { return (flags & 1u) != 0; }

    StringSB panelName;
    StringSB name;
    std::int32_t view3DX = 0, view3DY = 0;
    std::int32_t view3DWidth = 0, view3DHeight = 0;
    std::int32_t panelWidth = 0, panelHeight = 0;
    std::int32_t scrollX = 0, scrollY = 0;
    std::uint32_t flags = 0;  // bit 0: the file read was not the screen-height variant
    std::int32_t scrollSpeedX = 0, scrollSpeedY = 0;
    std::int32_t homeCount = 0;
    std::int32_t home[5][3] = {};
    std::int32_t shown = 1;
    std::int32_t active = 0;
    std::int32_t loaded = 0;
    std::int32_t keep = 0;
    std::int32_t scrolling = 0;
    std::int32_t scrollMode = 0;
    std::int32_t edgeScrollSuppressed = 1;
    std::int32_t arrowActive = 0;
    std::int32_t arrowTime = 0;
    std::int32_t arrowRect[4] = {};
    CGauge* highlightedGauge = nullptr;
    std::int32_t blinkPhase = 0;
    std::int32_t blinkTime = 0;
    std::int32_t loadedForHeight = 0;
    std::uint8_t noScrollOffset = 0;
    CCockpitLightList* lights = nullptr;  // owning, made by the first 'lite'
    char lightId[5] = {'a', 'm', 'b', 'i', 0};
    CGaugeList gauges;  // owns the gauges
    CGaugeList drawList{true};
    CGaugeList secondList{true};
    CGaugeList thirdList{true};
    CPackedBitmap* panelBitmap = nullptr;
    SEdgeList* edges = nullptr;  // owned: the panel art's anti-aliased edges, when its .AAI exists
    char tag[5] = {'N', 'O', 'N', 'E', 0};
    CVehicle* vehicle = nullptr;
    float ambientBrightness = 1.0f;
    float appliedBrightness = 1.0f;
    std::uint32_t lightFlags = 0;  // bit 0 panel lights on, bit 1 locked on
    std::int32_t dividerY = 0;
    CPackedBitmap* dividerLeft = nullptr;
    CPackedBitmap* dividerRight = nullptr;
    std::int32_t dragX = 0, dragY = 0, dragging = 0;
    std::int32_t dividerHeld = 0;  // the press is on a divider handle
    // The handler a gauge's press captured: the held frames and the release go to it, in
    // screen coordinates, wherever the pointer has gone.
    CEventHandler* pressTarget = nullptr;
    std::int32_t nightPanel = 0;
    // The file of the other day phase was looked for in vain since this phase began.
    bool otherPhaseMissing = false;
    CControlManager* keys = nullptr;
    CGauge* hoverGauge = nullptr;
    std::int32_t hoverTime = 0;
    EventMessage lightSwitch;
    bool lightSwitchRead = false;  // 'mlsw' named a message

protected:
    // The desktop has installed its pointer.
    static bool pointerShown();
    void repositionGauges();
    // Panel coordinates of a screen point.
    void toPanel(int x, int y, int& px, int& py) const;
    // The screen point a gauge's mouse entries take for a panel point: they add the scroll.
    void toGaugeEntry(int px, int py, int& sx, int& sy) const;
    // What a panel file sets goes back to its defaults before another file is read.
    void clearFileFields();
    bool overDividerHandle(int x, int y) const;
    void drawArrowAround(int left, int top, int right, int bottom);
    // The layer passes of draw: `all` runs over every gauge without the clip test's polling.
    void drawGaugeLayers(bool staticPanel);
    void showHoverHelp(int x, int y, bool requireContains);
};

// The panel of the mini-panel window: draws every gauge, the whole art and nothing else.
class CStaticCockpit : public CCockpit {
public:
    void draw(int pass) override;
    void scrollTo(int x, int y) override;
    int drawPanel() override;
};

// The tool-tip flag the cockpit raises while a gauge shows its help.
extern std::int32_t cockpitToolTipShown;
