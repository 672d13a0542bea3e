/*
 * Lets the pilot tune and swap radios with the mouse, and moves the key focus among a group of
 * radio heads. Each frame a head fetches its radio into a borrowed pointer, and the mouse, cursor
 * and drawing methods then work from that pointer. Both heads pass their areas and repeat time to
 * the same free helpers, so a change there affects the nav and the comm head alike. A press steps
 * the knob or marks the swap button, while the swap itself waits for the release. Groups look up
 * their members by id on every update, and the key handlers then use the list built there.
 */
#include "cockpit/gauges/radiogauges.h"

#include <cstring>

#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/object/registry.h"
#include "core/radio/commradio.h"
#include "core/radio/navradio.h"
#include "support/tag.h"

const SClassInfo CNavRadioGauge::classRecord("CNavRadioGauge", makeTag("nrdg"), &newObject<CNavRadioGauge>,
                                             &CBitmapGauge::classRecord, 0);
const SClassInfo CCommRadioGauge::classRecord("CCommRadioGauge", makeTag("comm"), &newObject<CCommRadioGauge>,
                                              &CBitmapGauge::classRecord, 0);
// The shared base CTwoRadioGroup has no class record, so the four two-member groups name CGauge as
// their parent.
const SClassInfo CNavRadioGroup::classRecord("CNavRadioGroup", makeTag("ngrp"), &newObject<CNavRadioGroup>,
                                             &CGauge::classRecord, 0);
const SClassInfo CCommRadioGroup::classRecord("CCommRadioGroup", makeTag("cgrp"), &newObject<CCommRadioGroup>,
                                              &CGauge::classRecord, 0);
const SClassInfo CADFRadioGroup::classRecord("CADFRadioGroup", makeTag("agrp"), &newObject<CADFRadioGroup>,
                                             &CGauge::classRecord, 0);
const SClassInfo CTransponderRadioGroup::classRecord("CTransponderRadioGroup", makeTag("tgrp"),
                                                     &newObject<CTransponderRadioGroup>, &CGauge::classRecord, 0);
const SClassInfo CRadioGaugeGroup::classRecord("CRadioGaugeGroup", makeTag("radg"), &newObject<CRadioGaugeGroup>,
                                               &CGauge::classRecord, 0);

namespace {

constexpr std::uint32_t kRadioRequestGroup = makeTag("radi");
// Used twice: as the panel-file tags that introduce the member ids and as the ids of the keys that
// pick a member. Entry i belongs to memberIds[i] and to callback i.
constexpr std::uint32_t kRadioKeyIds[CRadioGaugeGroup::kMemberCount] = {makeTag("rad1"), makeTag("rad2"),
                                                                        makeTag("rad3"), makeTag("rad4")};

void readRadioGaugeArea(CStream& stream, SRadioGaugeArea& area) {
    // The order of the list is the order of the four numbers in the panel file.
    for (std::int32_t* edge : {&area.left, &area.top, &area.right, &area.bottom}) readPanelInt(stream, *edge);
}

void readRadioGroupId(CStream& stream, SGaugeId& id) { tagToString(stream.readCode(), id.text); }

// An id nobody set names no gauge (the panel would match every gauge without an id).
CGauge* findRadioGroupMember(const CGauge& group, const SGaugeId& id) {
    // Without a panel there is nowhere to search yet; the next update tries again.
    if (!group.panel || id.text[0] == 0) return nullptr;
    return group.panel->findGauge(id.text);
}

void appendRadioGroupMember(CGaugeList& members, CGauge* gauge) {
    // List positions count from 1, so findIndex gives 0 for a gauge not yet in the list. The
    // groups call this every frame, and without the test a member would be added again each time.
    if (gauge && members.findIndex(gauge) == 0) members.append(gauge);
}

// The knob press shared by both heads: a step now and then one each time more than 1/16 s of
// frame steps has gathered. The repeat time comes back to the full interval, not less the excess.
void turnRadioKnob(CRadio& radio, std::int32_t& repeat, std::int32_t buttons) {
    // With a repeat time of 0 the first positive frame step goes below zero, so a fresh press
    // steps at once. After that, frame steps of 1024 take 4096 to 3072, 2048, 1024 and 0, which
    // still waits, and the fifth goes to -1024 and steps.
    repeat -= frameStep;
    if (repeat >= 0) return;
    repeat = kRadioKnobRepeat;
    // Bit 2 wins when several buttons are down; any other combination steps down.
    if (buttons & 2)
        radio.seekUp(kRadioKnobStepMHz);
    else
        radio.seekDown(kRadioKnobStepMHz);
}

// The tags both heads read; the comm head's swap line is followed by its art's name.
int readRadioHeadTag(CBitmapGauge& head, const char* tagText, CStream& stream, SRadioGaugeArea& knob,
                     SRadioGaugeArea& swap, StringSB* swapArtName) {
    switch (makeTag(tagText)) {
        case makeTag("knob"):
            readRadioGaugeArea(stream, knob);
            return CStreamableObject::kHandled;
        case makeTag("swap"):
            readRadioGaugeArea(stream, swap);
            // The nav head passes no string because its entry ends after the four numbers; reading
            // a name there would consume the text that follows.
            if (swapArtName) stream.readString(*swapArtName);
            return CStreamableObject::kHandled;
        case makeTag("bmap"):
        case makeTag("imag"):
        case makeTag("over"):
            // The qualified call bypasses virtual dispatch. A plain handleTag would enter the
            // head's override again and come straight back here without end.
            return head.CBitmapGauge::handleTag(tagText, stream);
        default:
            // Tags not listed above go to CGauge directly, so a tag that CBitmapGauge alone
            // understands must be added to the cases before a head can read it.
            return head.CGauge::handleTag(tagText, stream);
    }
}

// A press with an active radio: on the knob (tested first) a step when due, on the swap area
// the swap-pressed bit when the head keeps one. 1 when the head takes the mouse.
int pressRadioHead(CGauge& head, CRadio* tuned, std::int32_t& repeat, const SRadioGaugeArea& knob,
                   const SRadioGaugeArea& swap, std::int32_t px, std::int32_t py, std::int32_t buttons,
                   CEventHandler** target, std::uint32_t* swapFlags) {
    if (!tuned) return 0;
    if (knob.contains(px, py))
        turnRadioKnob(*tuned, repeat, buttons);
    else if (swap.contains(px, py)) {
        // Only marks the button for drawing; the frequencies stay as they are until the release.
        if (swapFlags) *swapFlags |= CCommRadioGauge::kSwapPressed;
    } else {
        return 0;
    }
    // The head becomes the target even when no knob step was due, so a held press keeps reaching
    // it while the repeat time runs down.
    if (target) *target = &head;
    return 1;
}

// A release decides: over the knob the reached frequency is tuned once more and the next press
// steps at once; over the swap area the frequencies swap; elsewhere nothing.
template <class Radio>
void releaseRadioHead(Radio* tuned, std::int32_t& repeat, const SRadioGaugeArea& knob, const SRadioGaugeArea& swap,
                      std::int32_t px, std::int32_t py) {
    if (!tuned) return;
    if (knob.contains(px, py)) {
        tuned->setActiveFrequency(tuned->activeCopy());
        // Zero makes the next press step without waiting. A release elsewhere leaves the time that
        // remained.
        repeat = 0;
    } else if (swap.contains(px, py)) {
        // Only the release point is tested, not where the press began.
        tuned->swap();
    }
}

// The head's cursor over its knob and swap areas only.
int radioHeadCursor(CGauge& head, const SRadioGaugeArea& knob, const SRadioGaugeArea& swap, std::int32_t px,
                    std::int32_t py) {
    // An area never set has right = -1 and left = 0, so it contains no point and gives no cursor.
    if (!knob.contains(px, py) && !swap.contains(px, py)) return 0;
    return head.CGauge::setCursor(px, py);
}

int radioGroupKeyCallback(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    // The cast gives null for a target of another class, and the key press is then ignored.
    if (auto* group = dynamic_cast<CRadioGaugeGroup*>(target)) group->groupKeyPressed();
    return 1;
}

// A callback is a plain function pointer with no room for a member number, so the number is
// compiled in, one function for each key. Each calls a virtual method, which a derived group can
// override.
template <int N>
int radioMemberKeyCallback(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    auto* group = dynamic_cast<CRadioGaugeGroup*>(target);
    if (!group) return 1;
    if constexpr (N == 1) group->radio1KeyPressed();
    if constexpr (N == 2) group->radio2KeyPressed();
    if constexpr (N == 3) group->radio3KeyPressed();
    if constexpr (N == 4) group->radio4KeyPressed();
    return 1;
}

// Must stay in the order of kRadioKeyIds, since update binds the two by the same index.
constexpr ControlCallback kRadioMemberKeyCallbacks[CRadioGaugeGroup::kMemberCount] = {
    &radioMemberKeyCallback<1>, &radioMemberKeyCallback<2>, &radioMemberKeyCallback<3>, &radioMemberKeyCallback<4>};

// Binds only keys the key set knows: a key id it lacks would make a new keyless binding on
// every call, and the group binds every frame.
void bindKnownKey(CControlManager& bindings, std::uint32_t id, ControlCallback callback) {
    if (id == 0 || !keyManager || !keyManager->findKey(id)) return;
    bindings.bind(id, callback);
}

}  // namespace

void fetchConnectedRadio(CGauge& gauge, CRadio*& found) {
    EventMessage& message = gauge.message;
    message.setVoidValue(&found);
    // The message must hold both the slot and the address before it is sent.
    message.setAddress(0, static_cast<std::int32_t>(makeTag(gauge.connection)));
    message.send(kMessageGetData, kRadioRequestGroup, 0);
    // The slot is the caller's; the message must not keep its address.
    message.setVoidValue(nullptr);
}

bool radioSignatureIs(const CRadio* radio, const char* signature) {
    if (!radio) return false;
    // Four characters and a terminator. Only the four are compared, so the signature passed in
    // must have at least four characters.
    char own[5] = {};
    radio->classSignature(own);
    return std::memcmp(own, signature, 4) == 0;
}

// ---- CNavRadioGauge ----

int CNavRadioGauge::handleTag(const char* tagText, CStream& stream) {
    return readRadioHeadTag(*this, tagText, stream, knobArea, swapArea, nullptr);
}

void CNavRadioGauge::fetchValue() {
    // Starting from the present radio keeps it when nobody answers, while an answer of null clears
    // it.
    CRadio* found = radio;
    fetchConnectedRadio(*this, found);
    acceptRadio(found);
}

void CNavRadioGauge::acceptRadio(CRadio* found) {
    // The signature is compared first, so a radio with another signature is refused whatever its
    // C++ class. The cast then guards against a matching signature on an unrelated class.
    radio = radioSignatureIs(found, "navi") ? dynamic_cast<CNavRadio*>(found) : nullptr;
}

// Checked at each use rather than once per fetch, because a radio can be switched off while the
// pointer stays set.
CNavRadio* CNavRadioGauge::activeRadio() const { return radio && radio->isActive() ? radio : nullptr; }

int CNavRadioGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    // The last argument is null because this head keeps no swap-pressed bit.
    return pressRadioHead(*this, activeRadio(), knobRepeat, knobArea, swapArea, px, py, buttons, target, nullptr);
}

int CNavRadioGauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t) {
    releaseRadioHead(activeRadio(), knobRepeat, knobArea, swapArea, px, py);
    return 0;
}

int CNavRadioGauge::setCursor(std::int32_t px, std::int32_t py) {
    return radioHeadCursor(*this, knobArea, swapArea, px, py);
}

// ---- CCommRadioGauge ----

CCommRadioGauge::CCommRadioGauge(const CCommRadioGauge& other) : CBitmapGauge(other) { copyRadioHead(other); }

CCommRadioGauge& CCommRadioGauge::operator=(const CCommRadioGauge& other) {
    if (this == &other) return *this;
    CBitmapGauge::operator=(other);
    copyRadioHead(other);
    return *this;
}

// Shared by the copy constructor and the assignment, so a new field of this class must be added
// here to be copied. The radio pointer is shared with the other head, not owned.
void CCommRadioGauge::copyRadioHead(const CCommRadioGauge& other) {
    swapArea = other.swapArea;
    knobArea = other.knobArea;
    knobRepeat = other.knobRepeat;
    swapArtName = other.swapArtName;
    commFlags = other.commFlags;
    radio = other.radio;
    // Has to follow the copy of swapArtName, which it loads from.
    loadSwapArt();
}

void CCommRadioGauge::loadSwapArt() {
    // Freeing first means that an empty name leaves no art from an earlier load.
    swapArt.freePackedBitmap();
    if (!swapArtName.isEmpty()) swapArt.loadPBM(swapArtName.text());
}

int CCommRadioGauge::handleTag(const char* tagText, CStream& stream) {
    return readRadioHeadTag(*this, tagText, stream, knobArea, swapArea, &swapArtName);
}

void CCommRadioGauge::readFinished() {
    CBitmapGauge::readFinished();
    // The name is known only once the whole body has been read.
    loadSwapArt();
}

void CCommRadioGauge::findArtFiles(StringList& list) {
    if (!cursorName.isEmpty()) findArtFile(cursorName.text(), list);
    CBitmapGauge::findArtFiles(list);
    if (!swapArtName.isEmpty()) findArtFile(swapArtName.text(), list);
}

void CCommRadioGauge::fetchValue() {
    CRadio* found = radio;
    fetchConnectedRadio(*this, found);
    radio = radioSignatureIs(found, "comm") ? dynamic_cast<CCommRadio*>(found) : nullptr;
}

CCommRadio* CCommRadioGauge::activeRadio() const { return radio && radio->isActive() ? radio : nullptr; }

int CCommRadioGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    return pressRadioHead(*this, activeRadio(), knobRepeat, knobArea, swapArea, px, py, buttons, target, &commFlags);
}

int CCommRadioGauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t) {
    releaseRadioHead(activeRadio(), knobRepeat, knobArea, swapArea, px, py);
    return 0;
}

int CCommRadioGauge::setCursor(std::int32_t px, std::int32_t py) {
    return radioHeadCursor(*this, knobArea, swapArea, px, py);
}

void CCommRadioGauge::drawNeedles() {
    if (!activeRadio() || !(commFlags & kSwapPressed)) return;
    std::int32_t sx = 0, sy = 0;
    // The sum is made in 64 bits so that a large area edge plus the offset cannot overflow. A swap
    // area at 30, 10 with a draw offset of 2, 1 asks for the screen point of 32, 11. The region's
    // last column and row are inclusive, hence the minus 1.
    if (!swapArt.isEmpty() &&
        gaugeScreenPoint(std::int64_t{swapArea.left} + drawOffsetX, std::int64_t{swapArea.top} + drawOffsetY, sx, sy))
        swapArt.drawRegion(sx, sy, 0, 0, swapArt.width - 1, swapArt.height - 1);
    // Cleared even when there is no art or no screen point, so that an old press does not show up
    // in a later frame.
    commFlags &= ~kSwapPressed;
}

// ---- the two-member groups ----

CTwoRadioGroup::CTwoRadioGroup(const char* firstTag, const char* secondTag)
    : firstTag_(makeTag(firstTag)), secondTag_(makeTag(secondTag)) {}

int CTwoRadioGroup::handleTag(const char* tagText, CStream& stream) {
    // The two tags are set per object by the constructor, so they are compared at run time instead
    // of in a switch.
    const std::uint32_t tag = makeTag(tagText);
    if (tag == firstTag_) {
        readRadioGroupId(stream, firstId);
        return kHandled;
    }
    if (tag == secondTag_) {
        readRadioGroupId(stream, secondId);
        return kHandled;
    }
    return CGauge::handleTag(tagText, stream);
}

void CTwoRadioGroup::update() {
    // The first id is looked up first, but a gauge found only in a later frame goes to the end. If
    // the second id is found before the first, it holds position 1.
    appendRadioGroupMember(members, findRadioGroupMember(*this, firstId));
    appendRadioGroupMember(members, findRadioGroupMember(*this, secondId));
    CGauge::update();
}

// ---- CRadioGaugeGroup ----

int CRadioGaugeGroup::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < kMemberCount; ++i) {
        if (tag != kRadioKeyIds[i]) continue;
        readRadioGroupId(stream, memberIds[i]);
        return kHandled;
    }
    if (tag == makeTag("key_")) {
        readRadioGroupId(stream, groupKey);
        return kHandled;
    }
    return CGauge::handleTag(tagText, stream);
}

void CRadioGaugeGroup::update() {
    bindKnownKey(*keyBindings, makeTag(groupKey.text), &radioGroupKeyCallback);
    // These go into the hold bindings, which answer only while the group has the focus; the group
    // key is in the ordinary bindings because it has to work before that.
    for (int i = 0; i < kMemberCount; ++i) bindKnownKey(*holdBindings, kRadioKeyIds[i], kRadioMemberKeyCallbacks[i]);
    for (const SGaugeId& id : memberIds) appendRadioGroupMember(members, findRadioGroupMember(*this, id));
    CGauge::update();
}

void CRadioGaugeGroup::groupKeyPressed() {
    keyBindings->releaseKey(makeTag(groupKey.text));
    if (panel) panel->holdOnly(this);
    // Pressing the group key again starts the full five seconds anew.
    timer = kFocusTime;
}

// Reaching 0 ends the focus too: frame steps that divide the 5 s would otherwise stop the
// time-out at exactly 0 and leave the group holding the keys for good.
void CRadioGaugeGroup::drawNeedles() {
    if (timer <= 0) return;
    timer -= frameStep;
    if (timer > 0) return;
    // A step that does not divide the time overshoots: steps of 3000 leave 680 after 109 frames,
    // and the next gives -2320. Setting 0 gives both cases the same end state.
    timer = 0;
    stopHold();
}

void CRadioGaugeGroup::radioKeyPressed(int n) {
    // n runs from 1 to 4 and the key array counts from 0, while the member list below counts from
    // 1.
    holdBindings->releaseKey(kRadioKeyIds[n - 1]);
    // Done before the member is looked up, so a key without a member still ends the group's focus.
    stopHold();
    // n is a position among the members found so far, so with two members keys 3 and 4 stop here.
    if (members.count() < static_cast<std::uint32_t>(n)) return;
    CGauge* member = members.at(static_cast<std::uint32_t>(n));
    if (panel) panel->holdOnly(member);
    // The member may not have taken the focus, for instance when there is no panel. It is told
    // only when it did, and the notice carries the group key's tag.
    if (member->isHolding()) member->receiveNotice(static_cast<int>(makeTag(groupKey.text)));
}
