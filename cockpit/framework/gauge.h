// The base of every cockpit instrument. A panel makes each gauge by its type tag, connects it
// to the vehicle and to itself, lets it read its description from the panel file and then
// drives it: a value fetched by event message every frame, two drawing layers around the panel
// art, help on hover, attention markers, mouse and keys. CGauge itself draws nothing and is
// never made by itself: only its subclasses are.
//
// The virtual operations keep one order for every gauge class; sources: gauge.cpp (data,
// panel-file tags, value, lighting, copies), gaugehelp.cpp (help box, markers), gaugeinput.cpp
// (mouse, cursor, hold, keys) and gaugeunits.cpp (unit conversion for the help box).
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/subsystems/subsystem.h"
#include "support/stringsb.h"

class CCockpit;
class CCockpitLight;
class CControlManager;
class CMouseCursor;
class CStream;
class CTable;
class CVehicle;
class CZylKey;
class StringList;
struct SPaletteImage;

// A gauge's own identifier within its panel: four characters and a NUL.
struct SGaugeId {
    char text[5] = {};
};

// The unit table of 'unit': keyword and help-box suffix by index (0..26); 9 to 24 are unnamed.
inline constexpr int kGaugeUnitCount = 27;
const char* gaugeUnitSuffix(int unit);

// Reads one place or size of a panel file, cut to a range far past any screen so that edges
// summed from it (and from a panel's scroll) stay inside the int range whatever the file holds.
void readPanelInt(CStream& stream, std::int32_t& out);

// The plug-in host takes the keys a plug-in gauge bound: the key's id, its code (low 16 bits),
// 0 and the binding's user value. Silent until the host installs itself; null puts that back.
using GaugeKeyCallback = void (*)(std::uint32_t keyId, std::uint32_t keyCode, std::int32_t zero, std::intptr_t user);
void setGaugeKeyCallback(GaugeKeyCallback callback);

// A box gauges draw over the panel (help, settings), edges inclusive.
struct SGaugeBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// Moves the box whole so that its left, right and top edges lie in the 2D clip window, in
// that order; what to do at the bottom is the caller's.
void moveGaugeBoxInsideClipSides(SGaugeBox& box);

class CGauge : public CStreamableObject, public CEventHandler {
public:
    static const SClassInfo classRecord;

    // State bits.
    static constexpr std::uint32_t kOwnLight = 1u;
    static constexpr std::uint32_t kHolding = 2u;
    static constexpr std::uint32_t kClickable = 4u;
    // Attention marker shapes (low 7 bits of the mode) and the blink bit.
    static constexpr std::int32_t kMarkArrow = 1;
    static constexpr std::int32_t kMarkFrame = 2;
    static constexpr std::int32_t kMarkCircles = 4;
    static constexpr std::int32_t kMarkBlink = 0x100;

    CGauge();
    // As assignment below: no parent, no bindings of the original.
    CGauge(const CGauge& other);
    // Copies the description, state, marker, links to vehicle and panel, the message (now sent
    // by this gauge) and the table (deeply); not the parent or the key bindings. The cursor and
    // the mask are rebuilt from the copied names.
    CGauge& operator=(const CGauge& other);

    // ---- the primary table, in its order ----
    ~CGauge() override;
    void readFinished() override;
    void readStarting() override {}
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream&) override {}
    virtual const SClassInfo* classInfo() const { return &classRecord; }
    // The three passes when the layer is the gauge's own.
    virtual void drawLayer(int layer);
    virtual void drawModel() {}
    // Line 1 is required; a negative centre is the gauge's horizontal screen centre. 1 when drawn.
    virtual int drawHelpBox(const char* line1, const char* line2, const char* line3, const char* line4, int centreX);
    virtual void showHelp(int x, int y);
    virtual int reservedQuery() { return 0; }
    virtual bool isOnScreen() const;
    virtual void update();
    virtual void fetchValue();
    virtual void panelNotify() {}
    virtual void setActive(int on);
    virtual void getRect(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom) const;
    virtual std::int32_t getWidth() const { return width; }
    virtual std::int32_t getHeight() const { return height; }
    virtual void connect(CVehicle* newVehicle, CCockpit* newPanel);
    virtual void attachToParent(CGauge* newParent);
    virtual void findArtFiles(StringList& list);
    virtual void findExtraFiles(StringList&) {}
    virtual void findSharedFiles(StringList&) {}
    virtual void setPosition(std::int32_t newX, std::int32_t newY);
    virtual void setDrawOffset(std::int32_t dx, std::int32_t dy);
    virtual bool containsPoint(std::int32_t px, std::int32_t py) const;
    virtual int setCursor(std::int32_t px, std::int32_t py);
    virtual bool isClickable() const { return (stateFlags & kClickable) != 0; }
    virtual bool hasLight() const { return (stateFlags & kOwnLight) != 0; }
    virtual bool isLightOn() const;
    virtual void setBrightness(float level) { brightness = level; }
    virtual void startHold();
    virtual void stopHold();
    virtual bool isHolding() const { return (stateFlags & kHolding) != 0; }
    virtual void receiveNotice(int) {}
    virtual SGaugeId getUniqueId() const;
    // A message description object from the stream into the message; nothing without either.
    virtual void readMessage(CStream* stream, EventMessage* into);
    virtual void writeMessage(CStream* stream, const EventMessage* from);
    virtual bool wantsDraw() const { return true; }
    virtual bool wantsModelDraw() const { return false; }
    virtual bool wantsExtraPass() const { return false; }
    virtual void extraPass() {}
    virtual double getValue() const { return value; }
    virtual float getBrightness() const;
    virtual float getPanelBrightness() const;
    virtual void bindKey(std::uint32_t keyId, std::intptr_t user);
    // The key ((modifiers & 0xF) << 16) | (code & 0xFFFF).
    virtual void bindKeyCode(std::uint32_t code, std::uint32_t modifiers, std::intptr_t user);
    virtual void unbindKey(std::uint32_t keyId);
    virtual void unbindKeyCode(std::uint32_t code, std::uint32_t modifiers);
    // Mode 0 stops any marker; seconds of 0 or less last until stopHighlight.
    virtual void startHighlight(std::int32_t mode, std::uint32_t colour, float seconds);
    virtual int stopHighlight();
    virtual bool isHighlighted() const { return (highlightFlags & 1u) != 0; }
    virtual void ageHighlight(float seconds);
    virtual std::int32_t getHighlightMode() const { return highlightMode; }
    virtual std::uint32_t getHighlightColour() const { return highlightColour; }
    // A copy for a pop-out window; none from the base.
    virtual CGauge* clone() const { return nullptr; }
    virtual bool canPopOut() const { return false; }
    // For a gauge off screen: asks the remembered responder of a described message again.
    virtual int pollValue(int ignored);
    virtual void drawBackgroundAt(std::int32_t sx, std::int32_t sy);
    virtual void drawBackground();
    virtual void drawBitmap() {}
    virtual void drawNeedles() {}
    virtual void drawOverlay() {}
    // A drag is a repeated press unless a gauge says otherwise.
    virtual int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons);
    virtual int mouseUp(std::int32_t, std::int32_t, std::int32_t) { return 0; }
    virtual std::uint32_t getDataType() const { return dataType; }
    // One line "FIELD,value" set into the message; a line without a comma changes nothing.
    virtual void readMessageSpec(CStream& stream, EventMessage& into);
    virtual void onKey(CZylKey* key, std::intptr_t user);

    // ---- the mouse entries the panel calls, in panel coordinates ----
    // A press. Gauges that take presses override it and answer 1; they may name the handler
    // that takes the following drags and release in *target (target may be null).
    virtual int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target);
    // A move with a button held: the panel's scroll added, then mouseDrag.
    virtual int mouseDragEntry(std::int32_t px, std::int32_t py, std::int32_t buttons);
    // A move without a button: the cursor, in the gauge's drawing coordinates.
    virtual int mouseMove(std::int32_t px, std::int32_t py);
    // A release: the panel's scroll added, then mouseUp.
    virtual int mouseUpEntry(std::int32_t px, std::int32_t py, std::int32_t buttons);

    // ---- the event handler part ----
    // The handler's pointer entries lead to the mouse entries above.
    int pointerDownFrom(std::int32_t x, std::int32_t y, std::int32_t buttons, CEventHandler* from) override;
    int pointerDown(std::int32_t x, std::int32_t y, std::int32_t buttons) override;
    int pointerOver(std::int32_t x, std::int32_t y) override;
    int pointerUp(std::int32_t x, std::int32_t y, std::int32_t buttons) override;
    void className(StringSB& out) const override;
    // The class names along the record's parent chain, then the handler's own line.
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    // The help box's value text (step by step as the help box shows it); empty when the box
    // shows the help text alone.
    StringSB helpValueText() const;

    // ---- data, in order ----
    char uniqueId[5] = {};
    std::int32_t x = 0, y = 0;
    std::int32_t width = 0, height = 0;
    std::int32_t centreX = 0, centreY = 0;
    float brightness = 1.0f;
    CCockpitLight* lightHandle = nullptr;  // the panel light named by lightTag, looked up every update
    std::uint32_t stateFlags = kClickable;
    std::int32_t timer = 0;  // 1/65536 s, free for subclasses
    std::uint32_t highlightFlags = 0;
    std::int32_t highlightMode = 0;
    float highlightTime = 0.0f;
    std::uint32_t highlightColour = 0xFFFF00;
    CVehicle* vehicle = nullptr;
    CCockpit* panel = nullptr;
    CGauge* parent = nullptr;
    CControlManager* keyBindings = nullptr;   // owned
    CControlManager* holdBindings = nullptr;  // owned; attached only while held
    char connection[5] = {'N', 'O', 'N', 'E', 0};
    std::int32_t user1 = 0, user2 = 0;
    std::int32_t drawOffsetX = 0, drawOffsetY = 0;
    std::int32_t layer = 1;
    std::int32_t unit = 0;
    StringSB displayFormat;
    std::uint32_t dataType = msgtype::real;
    double minValue = 0.0, maxValue = 0.0;
    CTable* table = nullptr;  // owned
    double value = 0.0, previousValue = 0.0;
    EventMessage message;
    std::int32_t ignore = 0;
    StringSB cursorName;
    CMouseCursor* cursor = nullptr;
    SPaletteImage* maskImage = nullptr;  // owned
    StringSB maskName;
    char lightTag[5] = {'g', 'a', 'g', 'e', 0};
    StringSB helpText;

private:
    void copyFrom(const CGauge& other);
    void refreshKeyBindings();
};

// The panel's gauge of a type tag, made through the class registry's family 'gage' (a plug-in
// gauge when no built-in class has the tag). Nothing made is fatal: "Invalid Guage Identifier
// (" + tag + ")".
CGauge* createGauge(std::uint32_t typeTag);
