/*
 * Turns the host's operations on a plug-in object (reading, writing, updating, drawing, mouse,
 * sound, messages) into calls of its library's callback slots, with a fallback where a slot is
 * empty. The wrappers reach their library through a CDLLBinding, which links itself into one
 * global list while it lives. dropPluginBinding walks that list when a record is about to be
 * freed, so that the wrappers still bound to it let go first. Messages and streams cross as
 * plug-in records; a message is copied back only when the plug-in answers 1. The list has no lock,
 * so bindings must not be made or destroyed concurrently.
 */
#include "sdk/wrappers.h"

#include <cstdlib>
#include <cstring>

#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "sdk/dllmanager.h"

// ---- bindings ----

namespace {

// Every live binding, so a library's unload can unbind the wrappers that outlive it.
CDLLBinding* liveBindings = nullptr;

}  // namespace

// Pushes the binding at the head of the list, unbound ones included; previous_ stays null, which
// marks the head for the destructor.
CDLLBinding::CDLLBinding(SDLLObject* record, CDLLFile* library) : record_(record), library_(library) {
    next_ = liveBindings;
    if (next_) next_->previous_ = this;
    liveBindings = this;
}

// Only unlinks. The plug-in object is not released here: a wrapper that wants that calls release()
// in its own destructor, while the binding is still intact.
CDLLBinding::~CDLLBinding() {
    if (previous_)
        previous_->next_ = next_;
    else
        liveBindings = next_;
    if (next_) next_->previous_ = previous_;
}

// The null for a missing library is what makes call, callVoid and hasSlot treat an unbound wrapper
// like one with empty slots.
const SDLLCallbacks* CDLLBinding::slots() const { return library_ ? &library_->callbacks : nullptr; }

void CDLLBinding::release() {
    // The local copy is needed because dropPluginBinding clears record_ of this binding too,
    // before the record is freed. The cleared field also makes a second release() return at once.
    SDLLObject* record = record_;
    if (!record || !hasSlot(&SDLLCallbacks::DLLDestroyObject)) return;
    callVoid(&SDLLCallbacks::DLLDestroyObject, record);
    // Only a world object's record names its object by serial; the others name their wrapper.
    if (record->familyTag == static_cast<std::int32_t>(makeTag("wobj")))
        if (record->object > 0 && record->object <= 0xFFFFFFFF)
            if (CWorldObject* object = findWorldObjectBySerial(static_cast<std::uint32_t>(record->object)))
                situation->removeObject(object, 1);
    // Must come before the free: other wrappers can share the record, as a cloned subsystem does,
    // and would be left pointing at freed memory.
    dropPluginBinding(record);
    freeDLLObjectRecord(record);
}

void dropPluginBinding(SDLLObject* record) {
    // Runs through the whole list, since several bindings may hold the same record. drop() leaves
    // the links alone, so stepping to next_ afterwards is valid and the destructor can still
    // unlink.
    for (CDLLBinding* binding = liveBindings; binding; binding = binding->next_)
        if (binding->record_ == record) binding->drop();
}

// ---- records ----

// Rounded in 64 bits: a width near the top of the range gives a pitch out of range, no buffer.
std::int32_t pluginSurfacePitch(std::int32_t width) {
    // Adding 3 and clearing the low two bits rounds up: 101 gives 104, while 100 gives 103 and
    // then 100 again.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(width) + 3) & ~std::int64_t{3});
}

std::size_t pluginSurfaceBytes(const SSurface& surface) {
    // A plug-in's size is not trusted: beyond the limit the product would not fit or not be had.
    if (surface.width < 1 || surface.width > kPluginSurfaceMaxSide) return 0;
    if (surface.height < 1 || surface.height > kPluginSurfaceMaxSide) return 0;
    // Rows shorter than the width would make the buffer too small for the pixels; this also turns
    // away a zero or negative pitch.
    if (surface.pitch < surface.width) return 0;
    // A surface 101 wide and 10 high has pitch 104 and takes 104 × 10 × 4 = 4160 bytes. At the
    // side limit, with a pitch of 16384, it is 1 GiB, which still fits a 32-bit size.
    return static_cast<std::size_t>(surface.pitch) * static_cast<std::size_t>(surface.height) * 4u;
}

void freePluginSurface(SSurface& surface) {
    std::free(surface.buffer);
    // The null lets the surface be freed or sized again without a double free, and drawNeedles
    // reads it as nothing to draw on. Width, height and pitch keep their old values.
    surface.buffer = nullptr;
}

void sizePluginSurface(SSurface& surface, std::int32_t width, std::int32_t height) {
    freePluginSurface(surface);
    surface.width = width;
    surface.height = height;
    surface.pitch = pluginSurfacePitch(width);
    // The size is checked after the fields are stored, so a refused size still shows in the
    // record, with a null buffer. A new buffer's pixels are uninitialised.
    const std::size_t bytes = pluginSurfaceBytes(surface);
    if (bytes) surface.buffer = static_cast<std::uint32_t*>(std::malloc(bytes));
}

namespace {

// The value slot moves only for the seven types a plug-in knows.
void copyPluginValue(std::uint32_t type, const void* from, void* to) {
    // Copies just the bytes the type uses and leaves the rest of the target as it was. An unknown
    // type therefore stays zero on the way out and keeps the message's earlier value on the way
    // back. Pointers are copied as addresses, not what they point to.
    switch (type) {
        case msgtype::charType:
            std::memcpy(to, from, 1);
            break;
        case msgtype::intType:
            std::memcpy(to, from, 4);
            break;
        case msgtype::charPointer:
        case msgtype::intPointer:
        case msgtype::realPointer:
        case msgtype::voidPointer:
            std::memcpy(to, from, sizeof(void*));
            break;
        case msgtype::real:
            std::memcpy(to, from, 8);
            break;
        default:
            break;
    }
}

}  // namespace

void toPluginMessage(const EventMessage& message, SMessage& out) {
    // Clears the value slot too, so a one-byte value arrives without leftover stack bytes beside
    // it.
    std::memset(&out, 0, sizeof out);
    out.id = message.id;
    out.group = message.group;
    out.dataType = message.dataType;
    out.result = message.result;
    // The receiver and responder would go into sender and receiver; the plug-in sees neither.
    out.sender = nullptr;
    out.receiver = nullptr;
    copyPluginValue(message.dataType, message.value.bytes, &out.realData);
    // The position in this table is the address part's index: part 0 is unit, part 6 is datatag.
    // fromPluginMessage lists the fields in the same order, and the two must change together or
    // address words swap places.
    std::int32_t* words[kAddressPartCount] = {&out.unit, &out.hw,     &out.engine,  &out.tank,
                                              &out.gear, &out.unused, &out.datatag, &out.sw};
    for (int i = 0; i < kAddressPartCount; ++i) *words[i] = message.addressPart(i);
    out.action = message.action;
}

void fromPluginMessage(const SMessage& in, EventMessage& message) {
    message.id = in.id;
    message.group = in.group;
    message.dataType = in.dataType;
    message.result = in.result;
    message.action = in.action;
    message.receiver = situation;
    message.responder = static_cast<CEventHandler*>(in.receiver);
    const std::int32_t words[kAddressPartCount] = {in.unit, in.hw,     in.engine,  in.tank,
                                                   in.gear, in.unused, in.datatag, in.sw};
    for (int i = 0; i < kAddressPartCount; ++i) message.setAddressPart(i, words[i]);
    // Uses the type the plug-in left in the record, which may differ from the one it was sent.
    copyPluginValue(in.dataType, &in.realData, message.value.bytes);
}

SStream pluginStreamRecord(CStream& stream) {
    SStream record;
    std::memset(&record, 0, sizeof record);
    // Holds the address of the caller's stream, so the record must not be used after that stream
    // is gone.
    record.stream = &stream;
    return record;
}

namespace {

// DLLRead for a tag: any non-zero answer is the tag's result; 0 lets the base class read it.
int readPluginTag(const CDLLBinding& binding, const char* tagText, CStream& stream) {
    SStream record = pluginStreamRecord(stream);
    // With no library or no DLLRead the result is also 0, so an unbound wrapper still reads its
    // base class's tags.
    return binding.call(&SDLLCallbacks::DLLRead, 0, binding.record(), &record, makeTag(tagText));
}

void writePluginBody(const CDLLBinding& binding, CStream& stream) {
    SStream record = pluginStreamRecord(stream);
    binding.callVoid(&SDLLCallbacks::DLLWrite, binding.record(), &record);
}

// The message to a plug-in world object or subsystem; -1 when the base handler should answer.
int sendPluginMessage(const CDLLBinding& binding, CEventHandler* wrapper, EventMessage& message) {
    // Tested before the conversion, because call()'s absent value could not be told from a real
    // answer.
    if (!binding.hasSlot(&SDLLCallbacks::DLLReceiveMessage)) return -1;
    SMessage record;
    toPluginMessage(message, record);
    const int answer = binding.call(&SDLLCallbacks::DLLReceiveMessage, 0, binding.record(), &record);
    // Answer 0 means not handled. An answer of -1 from the plug-in itself passes through below and
    // has the same effect; other answers except 1 are returned with the message unchanged.
    if (answer == 0) return -1;
    if (answer == 1) {
        fromPluginMessage(record, message);
        // These two must follow the copy back, which has just filled result and responder from the
        // record.
        message.result = 1;
        message.responder = wrapper;
    }
    return answer;
}

}  // namespace

// ---- gauges ----

const SClassInfo CDLLGauge::classRecord("CDLLGauge", makeTag("dllg"), &newObject<CDLLGauge>, &CGauge::classRecord, 0);

CDLLGauge::CDLLGauge(SDLLObject* record, CDLLFile* library) : binding_(record, library) {}

CDLLGauge::~CDLLGauge() {
    // DLLDestroyObject runs while the surface buffer still exists; the buffer goes afterwards.
    binding_.release();
    freePluginSurface(surface_);
}

void CDLLGauge::readFinished() {
    CGauge::readFinished();
    binding_.callVoid(&SDLLCallbacks::DLLReadFinished, binding_.record());
}

int CDLLGauge::handleTag(const char* tagText, CStream& stream) {
    if (const int result = readPluginTag(binding_, tagText, stream)) return result;
    return CGauge::handleTag(tagText, stream);
}

// Writes nothing of CGauge, unlike the subsystem and world object wrappers, which write their base
// part first.
void CDLLGauge::writeBody(CStream& stream) { writePluginBody(binding_, stream); }

void CDLLGauge::showHelp(int x, int y) {
    if (!binding_.hasSlot(&SDLLCallbacks::DLLGetHelpText)) {
        CGauge::showHelp(x, y);
        return;
    }
    char lines[3][64] = {};
    binding_.callVoid(&SDLLCallbacks::DLLGetHelpText, binding_.record(), lines[0], lines[1], lines[2]);
    // A text filling all 64 bytes has no terminator; the forced zero limits each line to 63
    // characters.
    for (auto& line : lines) line[63] = 0;
    if (!helpText.isEmpty())
        drawHelpBox(helpText.text(), lines[0], lines[1], lines[2], -1);
    else
        drawHelpBox(lines[0], lines[1], lines[2], nullptr, -1);
}

void CDLLGauge::update() {
    // Frees and allocates anew on each update, even at an unchanged size, so a buffer pointer kept
    // from an earlier call is stale and the old pixels are lost.
    sizePluginSurface(surface_, width, height);
    binding_.callVoid(&SDLLCallbacks::DLLPrepareObject, binding_.record());
}

int CDLLGauge::setCursor(std::int32_t px, std::int32_t py) {
    // Plug-ins get coordinates relative to the gauge: px 130 on a gauge at x 100 arrives as 30.
    // The other mouse calls do the same.
    return binding_.call(&SDLLCallbacks::DLLMouseHandler4, 0, binding_.record(), &surface_, px - x, py - y);
}

void CDLLGauge::drawNeedles() {
    // There is no buffer before the first update or when the gauge's size was refused.
    if (!surface_.buffer || !binding_.hasSlot(&SDLLCallbacks::DLLDrawObject)) return;
    surface_.x = drawOffsetX + x;
    surface_.y = drawOffsetY + y;
    binding_.callVoid(&SDLLCallbacks::DLLDrawObject, binding_.record(), &surface_);
}

int CDLLGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    return binding_.call(&SDLLCallbacks::DLLMouseHandler2, 0, binding_.record(), &surface_, px - x, py - y, buttons);
}

int CDLLGauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // The plug-in's answer is dropped; the caller gets 0 in every case.
    binding_.call(&SDLLCallbacks::DLLMouseHandler3, 0, binding_.record(), &surface_, px - x, py - y, buttons);
    return 0;
}

int CDLLGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    const int answer =
        binding_.call(&SDLLCallbacks::DLLMouseHandler1, 0, binding_.record(), &surface_, px - x, py - y, buttons);
    // Only the answer 1 names this gauge as the target; other answers are returned with the target
    // untouched.
    if (answer == 1 && target) *target = this;
    return answer;
}

// ---- subsystems ----

const SClassInfo CDLLDependent::classRecord("CDLLDependent", makeTag("dlls"), &newObjectAs<CSubsystem, CDLLDependent>,
                                            &CDependent::classRecord, 0);

CDLLDependent::CDLLDependent(SDLLObject* record, CDLLFile* library, std::uint32_t objectTag)
    : CDependent(makeTag("dpnd")), binding_(record, library) {
    // Replaces the tag given to the base constructor with the object's own, which clone() passes
    // on to the copy.
    classTag_ = objectTag;
}

CDLLDependent::~CDLLDependent() { binding_.release(); }

void CDLLDependent::readFinished() {
    CDependent::readFinished();
    binding_.callVoid(&SDLLCallbacks::DLLReadFinished, binding_.record());
}

int CDLLDependent::handleTag(const char* tagText, CStream& stream) {
    if (const int result = readPluginTag(binding_, tagText, stream)) return result;
    return CDependent::handleTag(tagText, stream);
}

void CDLLDependent::writeBody(CStream& stream) {
    // The base part goes into the stream before the plug-in's data.
    CDependent::writeBody(stream);
    writePluginBody(binding_, stream);
}

void CDLLDependent::prepareMessages() {
    CDependent::prepareMessages();
    binding_.callVoid(&SDLLCallbacks::DLLPrepareObject, binding_.record());
}

void CDLLDependent::poll(float& elapsed) {
    // The elapsed time is passed by value, so the plug-in cannot alter the caller's variable.
    binding_.callVoid(&SDLLCallbacks::DLLUpdateObject, binding_.record(), elapsed);
}

CDependent* CDLLDependent::clone() const {
    // The copy shares the record instead of getting a new one. If DLLDestroyObject is set,
    // whichever wrapper is destroyed first releases the record, and the other then acts unbound.
    auto* copy = new CDLLDependent(binding_.record(), binding_.library(), classTag_);
    return copy;
}

int CDLLDependent::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    const int answer = sendPluginMessage(binding_, this, message);
    // Here -1 is the signal for the base handler and does not reach the caller as the plug-in's
    // answer.
    return answer == -1 ? CDependent::receiveMessage(id, group, message) : answer;
}

void CDLLDependent::setIndicationValue(double value) { indication_ = static_cast<float>(value); }

// The pointer is read without a check and must not be null.
void CDLLDependent::setVoltageValue(const double* value) { voltage_ = static_cast<float>(*value); }

// ---- world objects ----

CDLLObject::CDLLObject(SDLLObject* record, CDLLFile* library) : binding_(record, library) {}

void CDLLObject::readFinished() { binding_.callVoid(&SDLLCallbacks::DLLReadFinished, binding_.record()); }

int CDLLObject::handleTag(const char* tagText, CStream& stream) {
    if (const int result = readPluginTag(binding_, tagText, stream)) return result;
    return CModelObject::handleTag(tagText, stream);
}

void CDLLObject::writeBody(CStream& stream) {
    CModelObject::writeBody(stream);
    writePluginBody(binding_, stream);
}

void CDLLObject::simulate() {
    // Without a situation the plug-in is still called, with a step of 0 seconds.
    const float seconds = situation ? situation->getFrameSeconds() : 0.0f;
    binding_.callVoid(&SDLLCallbacks::DLLUpdateObject, binding_.record(), seconds);
}

void CDLLObject::Prepare() {
    CModelObject::Prepare();
    binding_.callVoid(&SDLLCallbacks::DLLPrepareObject, binding_.record());
}

void CDLLObject::startSounds() { binding_.callVoid(&SDLLCallbacks::DLLSoundRefresh, binding_.record()); }

void CDLLObject::pauseSounds() { binding_.callVoid(&SDLLCallbacks::DLLSoundPause, binding_.record()); }

void CDLLObject::resumeSounds() { binding_.callVoid(&SDLLCallbacks::DLLSoundResume, binding_.record()); }

int CDLLObject::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const int answer = sendPluginMessage(binding_, this, message);
    // Unlike the subsystem wrapper, no base handler is asked: an unanswered message simply yields
    // 0.
    return answer == -1 ? 0 : answer;
}

// ---- cameras (their streams; the rest beside the views) ----

int CDLLCamera::handleTag(const char* tagText, CStream& stream) {
    if (const int result = readPluginTag(binding_, tagText, stream)) return result;
    return CCamera::handleTag(tagText, stream);
}

// Only the plug-in's data is written, although handleTag still offers unclaimed tags to CCamera.
void CDLLCamera::writeBody(CStream& stream) { writePluginBody(binding_, stream); }
