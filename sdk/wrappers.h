// The host objects that stand for plug-in objects. Each wrapper is an ordinary object of its
// family (gauge, subsystem, world object, floating window, view, camera, input control, key
// holder) whose operations forward to the callback slots of the library that owns the object.
// A wrapper made by a registry creator has no record and no library and acts as a plug-in that
// leaves every slot empty; so does one whose library was unloaded under it.
#pragma once

#include <cstdint>

#include "cockpit/framework/gauge.h"
#include "core/input/controls.h"
#include "core/models/camera.h"
#include "core/object/eventhdl.h"
#include "core/sim/modelobject.h"
#include "core/subsystems/dependent.h"
#include "sdk/dllmanager.h"
#include "sdk/include/zylsdk.h"
#include "ui/toolkit/dllview.h"
#include "ui/toolkit/floating.h"

class CWorldObject;
class EventMessage;

// The tie of one wrapper to its plug-in object. Calls through it are timed into the library's
// counters but not guarded: a fault in the plug-in is not caught here.
class CDLLBinding {
public:
    CDLLBinding(SDLLObject* record, CDLLFile* library);
    ~CDLLBinding();
    CDLLBinding(const CDLLBinding&) = delete;
    CDLLBinding& operator=(const CDLLBinding&) = delete;

    SDLLObject* record() const { return record_; }
    CDLLFile* library() const { return library_; }
    // The library's callback block; null for an unbound wrapper.
    const SDLLCallbacks* slots() const;

    // Calls the slot, timed, when the wrapper is bound and the slot is set; else `absent`.
    template <typename Slot, typename R, typename... A>
    R call(Slot SDLLCallbacks::*slot, R absent, A... args) const {
        const SDLLCallbacks* block = slots();
        if (!block || !(block->*slot)) return absent;
        SStopwatch watch;
        watch.start();
        const R result = static_cast<R>((block->*slot)(args...));
        library_->addTime(watch.stop());
        return result;
    }
    // The same for a slot whose answer is not read; false when nothing was called.
    template <typename Slot, typename... A>
    bool callVoid(Slot SDLLCallbacks::*slot, A... args) const {
        const SDLLCallbacks* block = slots();
        if (!block || !(block->*slot)) return false;
        SStopwatch watch;
        watch.start();
        (block->*slot)(args...);
        library_->addTime(watch.stop());
        return true;
    }
    template <typename Slot>
    bool hasSlot(Slot SDLLCallbacks::*slot) const {
        const SDLLCallbacks* block = slots();
        return block && block->*slot;
    }

    // The release a wrapper's destructor makes: with DLLDestroyObject set, that call, the world
    // object the record names by serial (a 'wobj' record) taken out of the situation, and the
    // record freed. Without it the record stays listed for the manager to release.
    void release();
    // Forgets record and library: the wrapper acts unbound from now on.
    void drop() {
        record_ = nullptr;
        library_ = nullptr;
    }

private:
    SDLLObject* record_;
    CDLLFile* library_;
    CDLLBinding* previous_ = nullptr;
    CDLLBinding* next_ = nullptr;
    friend void dropPluginBinding(SDLLObject* record);
};

// Before a record is freed by another than its wrapper (a forced unload of its library): the
// wrappers bound to it forget record and library. The manager's record detacher.
void dropPluginBinding(SDLLObject* record);

// ---- the records that cross with the calls ----

// Pixels per row of a surface `width` pixels wide: rounded up to a multiple of 4.
std::int32_t pluginSurfacePitch(std::int32_t width);
// The widest and tallest surface that gets a buffer.
inline constexpr std::int32_t kPluginSurfaceMaxSide = 16384;
// The size of the buffer of a surface: pitch × height × 4 bytes (0 for a width or height
// outside 1 to kPluginSurfaceMaxSide).
std::size_t pluginSurfaceBytes(const SSurface& surface);
// Frees the old buffer, stores the size and pitch and allocates the new buffer (null when the
// size is empty or the allocation failed).
void sizePluginSurface(SSurface& surface, std::int32_t width, std::int32_t height);
void freePluginSurface(SSurface& surface);

// An event message in the plug-in's form: sender and receiver are left null.
void toPluginMessage(const EventMessage& message, SMessage& out);
// Back into an event message: receiver the situation (null without one), responder the
// record's receiver, the address words through the message's setter, the value by its type.
void fromPluginMessage(const SMessage& in, EventMessage& message);

// A stream record for DLLRead and DLLWrite: all zero but the host stream.
SStream pluginStreamRecord(CStream& stream);

// ---- the wrappers ----

class CDLLGauge : public CGauge {
public:
    static const SClassInfo classRecord;

    CDLLGauge() : CDLLGauge(nullptr, nullptr) {}
    CDLLGauge(SDLLObject* record, CDLLFile* library);
    ~CDLLGauge() override;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void update() override;
    void fetchValue() override {}
    int setCursor(std::int32_t px, std::int32_t py) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CDLLBinding& binding() { return binding_; }
    const SSurface& surface() const { return surface_; }

private:
    CDLLBinding binding_;
    SSurface surface_{};
};

class CDLLDependent : public CDependent {
public:
    static const SClassInfo classRecord;

    CDLLDependent() : CDLLDependent(nullptr, nullptr, makeTag("dlls")) {}
    CDLLDependent(SDLLObject* record, CDLLFile* library, std::uint32_t objectTag);
    ~CDLLDependent() override;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void prepareMessages() override;
    void poll(float& elapsed) override;
    CDependent* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // The plug-in's values: the indication ('Indn') and the voltage ('mVlt'), kept as floats.
    virtual void setIndicationValue(double value);
    virtual void setVoltageValue(const double* value);
    // The second address word incoming get and set messages must match when both are set.
    void setAddressWord(std::int32_t word) { hardware_ = word; }
    std::int32_t addressWord() const { return hardware_; }

    CDLLBinding& binding() { return binding_; }

private:
    CDLLBinding binding_;
};

class CDLLObject : public CModelObject {
public:
    CDLLObject() : CDLLObject(nullptr, nullptr) {}
    CDLLObject(SDLLObject* record, CDLLFile* library);
    // Never calls DLLDestroyObject: the record is released through the host API or the manager.
    ~CDLLObject() override = default;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void simulate() override;
    void Prepare() override;
    void startSounds() override;
    void pauseSounds() override;
    void resumeSounds() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    CDLLBinding& binding() { return binding_; }

private:
    CDLLBinding binding_;
};

class CDLLWindow : public CFloatingWindow {
public:
    CDLLWindow(SDLLObject* record, CDLLFile* library);
    ~CDLLWindow() override;

    int mouseDown(int screenX, int screenY, int buttons, CEventHandler*& capture) override;
    int mouseDrag(int screenX, int screenY) override;
    int mouseOver(int screenX, int screenY) override;
    int mouseUp(int screenX, int screenY) override;
    void draw() override;
    int hitTest(int screenX, int screenY) override;
    // The client area's size: a new surface buffer, then the window's size.
    virtual void setClientSize(int clientWidth, int clientHeight);
    virtual void setMovable(std::int32_t on) { movable = on; }
    virtual void setResizable(std::int32_t on) { resizable = on; }
    // Bit 0 of the argument sets or clears one frame style bit.
    virtual void setTitleBarStyle(std::int32_t on) { setFrameBit(kFrameTitleBar, on); }
    virtual void setCloseBoxStyle(std::int32_t on) { setFrameBit(kFrameCloseBox, on); }
    virtual void setSizeBoxStyle(std::int32_t on) { setFrameBit(kFrameSizeBox, on); }
    virtual void setEdgeStyle(std::int32_t on) { setFrameBit(kFrameEdges, on); }
    // The plug-in's own word for the window; the host reads it only as a radio window's number.
    int getValue() const override { return value_; }
    void setValue(int value) override { value_ = value; }

    CDLLBinding& binding() { return binding_; }
    const SSurface& surface() const { return surface_; }
    bool frameDragging() const { return frameDrag_; }

private:
    void setFrameBit(std::uint8_t bit, std::int32_t on);

    CDLLBinding binding_;
    SSurface surface_{};
    bool frameDrag_ = false;
    std::int32_t heldButtons_ = 0;
    std::int32_t value_ = 0;
};

// The toolkit's 'dllv' controls hold it as their view.
class CDLLView : public CPluginView {
public:
    CDLLView(SDLLObject* record, CDLLFile* library);
    ~CDLLView() override;
    CDLLView(const CDLLView&) = delete;
    CDLLView& operator=(const CDLLView&) = delete;

    // The new buffer (null when the size is empty or the allocation failed).
    void* setSize(std::int32_t width, std::int32_t height) override;
    void draw(std::int32_t x, std::int32_t y) override;
    int mouseDown(std::int32_t x, std::int32_t y, std::int32_t buttons) override;
    int mouseDrag(std::int32_t x, std::int32_t y, std::int32_t buttons) override;
    int mouseUp(std::int32_t x, std::int32_t y, std::int32_t buttons) override;
    int mouseMove(std::int32_t x, std::int32_t y) override;

    CDLLBinding& binding() { return binding_; }
    const SSurface& surface() const { return surface_; }

private:
    CDLLBinding binding_;
    SSurface surface_{};
};

class CDLLCamera : public CCamera {
public:
    CDLLCamera() : CDLLCamera(nullptr, nullptr, makeTag("dllc")) {}
    CDLLCamera(SDLLObject* record, CDLLFile* library, std::uint32_t objectTag);
    ~CDLLCamera() override;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void update(CWorldObject* target) override;
    int isInteriorView() const override;
    void announce() override;

    CDLLBinding& binding() { return binding_; }

private:
    CDLLBinding binding_;
};

class CDLLControl : public CControl {
public:
    CDLLControl() : CDLLControl(nullptr, nullptr) {}
    CDLLControl(SDLLObject* record, CDLLFile* library);
    ~CDLLControl() override;

    int isKeyDown(const CZylKey* key) override;
    int isCommandDown(std::uint32_t id) override;
    void releaseCommand(std::uint32_t) override {}
    bool hasAxis(int index, SAxisAccess& set) override;
    float getAxis(int index, SAxisAccess& set) override;
    int getButtonCount() override;
    StringSB getButtonName(std::uint32_t id) override;
    void update() override {}
    void load() override;

    CDLLBinding& binding() { return binding_; }

private:
    CDLLBinding binding_;
};

// A plug-in's key-binding holder (family and class 'dllp').
class CDLLScript : public CEventHandler {
public:
    CDLLScript(SDLLObject* record, CDLLFile* library);
    ~CDLLScript() override;

    virtual void bindKey(std::uint32_t keyTag, std::intptr_t userWord);
    virtual void unbindKey(std::uint32_t keyTag);
    // A bound key fired: to the plug-in manager's key callback.
    virtual void keyPressed(CControlEvent* binding, std::intptr_t data);

    CDLLBinding& binding() { return binding_; }
    CControlManager* controls() const { return controls_; }

private:
    CDLLBinding binding_;
    CControlManager* controls_;
};

// A key bound for a plug-in object fired: its id, code and modifiers to the plug-in manager's
// key callback with the binding's user word, the object's record.
void forwardPluginKey(CControlEvent* event, std::intptr_t record);

// The host object for a new plug-in object of a class tag ('gage', 'cont', 'came', 'subs',
// 'wobj'), bound to the record and its library; null for another tag. The plug-in manager
// makes its objects through it.
CStreamableObject* makeDLLHostObject(std::int32_t classTag, SDLLObject* record, const char* objectTag);
