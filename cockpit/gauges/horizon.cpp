/*
 * Draws two kinds of artificial horizon from one shared face. The description's tags fill in
 * names, places and messages, readFinished loads the pictures, fetchValue finds the attitude
 * source, and drawNeedles paints the layers from back to front. The bank becomes whole degrees
 * once per drawing, and that number picks the frame of both the ball and the scale. One horizon
 * reads its source object directly and has a knob to move the symbol; the other asks by message
 * and adds command bars. A clone copies only settings and then loads its own pictures and edges.
 */
#include "cockpit/gauges/horizon.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "cockpit/gauges/askvalue.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "core/systems/attitudeindicator.h"
#include "engine/bitmapmanager.h"
#include "support/tag.h"

const SClassInfo CHorizonGauge::classRecord("CHorizonGauge", makeTag("hori"), &newObject<CHorizonGauge>,
                                            &CBitmapGauge::classRecord, 0);
const SClassInfo CFDHorizonGauge::classRecord("CFDHorizonGauge", makeTag("fdhz"), &newObject<CFDHorizonGauge>,
                                              &CBitmapGauge::classRecord, 0);

namespace {

// Steps of one degree in a full turn, and also the number of edge lists a ball or scale edge file
// must hold.
constexpr std::int32_t kHorizonSteps = 360;
constexpr double kHorizonRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The edge file of a picture: its name with the extension replaced by ".aai".
std::string horizonEdgeFile(const StringSB& picture) {
    // Only the last extension goes: "ball.pbg" gives "ball.aai", and a name without a dot just
    // gains ".aai".
    std::string name = picture.text();
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name + ".aai";
}

void readHorizonImageTag(CStream& stream, StringSB& name, std::int32_t& x, std::int32_t& y) {
    stream.readString(name);
    readPanelInt(stream, x);
    readPanelInt(stream, y);
}

// 'pich' and 'roll': the value 0.0 and no hardware or engine, then the description.
void readHorizonMessage(CGauge& gauge, CStream& stream, EventMessage& into) {
    into.setRealValue(0.0);
    into.setAddress(0, 0);
    gauge.readMessage(&stream, &into);
}

void addHorizonArtName(const StringSB& name, StringList& list) {
    if (!name.isEmpty()) findArtFile(name.text(), list);
}

}  // namespace

// ---- shared pieces ----

std::int32_t horizonBankDegrees(float bank) {
    // A bank of -30 gives 330. A wrapped value that still comes out as 360 is turned into 0,
    // because it would pick a frame one past the end of a set.
    const auto a = static_cast<std::int32_t>(wrap360f(bank + 360.0f));
    return a >= kHorizonSteps ? 0 : a;
}

// The turn is spread evenly over the set and cut to a whole frame: with 120 frames, 100 degrees
// gives 33 and 359 gives 119. For an empty set the answer is 0, which the draw methods reject
// against the frame count.
std::int32_t horizonFrame(std::int32_t frames, std::int32_t a) {
    return static_cast<std::int32_t>(frames * (1.0 / kHorizonSteps) * a);
}

// The shift follows the ball's own tilted vertical. At bank 0, a pitch of 10 with 2 pixels per
// degree gives dx 0 and dy -20, so the ball moves to smaller y; with a limit of 15, dy becomes
// -15. The two axes are limited separately.
void horizonBallOffset(float pitch, float bank, float pixelsPerDegree, std::int32_t largest, std::int32_t& dx,
                       std::int32_t& dy) {
    const double radians = bank * kHorizonRadiansPerDegree;
    const auto limit = [largest](double v) {
        const auto whole = static_cast<std::int32_t>(v);
        return std::max(-largest, std::min(largest, whole));
    };
    dx = limit(std::sin(radians) * pixelsPerDegree * pitch);
    dy = limit(std::cos(radians) * pixelsPerDegree * -pitch);
}

void SHorizonLayer::freeEdges() {
    // The count falls to 0 together with the array, since the draw methods index the edges on the
    // strength of the count alone.
    edges.reset();
    edgeCount = 0;
}

// Old frames and edges are dropped first, so a layer without a name, or loaded while there is no
// bitmap manager, ends up with neither. The frames stay the manager's; only the edge lists belong
// to the layer.
void SHorizonLayer::load(std::int32_t lists) {
    frames = nullptr;
    freeEdges();
    if (name.isEmpty() || !packedBitmapManager) return;
    frames = packedBitmapManager->getBitmapSet(name.text());
    if (lists < 0) lists = frameCount();
    if (lists <= 0) return;
    const std::string edgeFile = horizonEdgeFile(name);
    // The file must hold exactly the number of lists the array is made for. Otherwise the layer
    // keeps its frames and is drawn without edges.
    if (!fileHeaderMatches(edgeFile.c_str(), static_cast<std::uint32_t>(lists))) return;
    edges = std::make_unique<SEdgeList[]>(static_cast<std::size_t>(lists));
    edgeCount = lists;
    readEdgeLists(edgeFile.c_str(), edges.get(), lists);
}

void SHorizonLayer::drawClipped(std::int32_t k, std::int32_t sx, std::int32_t sy, std::int32_t left, std::int32_t top,
                                std::int32_t right, std::int32_t bottom) const {
    // An index outside the set draws nothing, so callers may pass a computed frame without
    // checking that the set is loaded.
    if (k < 0 || k >= frameCount()) return;
    const CPackedBitmap& frame = frames->frames[k];
    frame.drawInRect(sx, sy, left, top, right, bottom);
    if (k < edgeCount) drawBitmapEdges(frame, edges[k], sx, sy);
}

void SHorizonLayer::drawRegion(std::int32_t k, std::int32_t sx, std::int32_t sy, std::int32_t right,
                               std::int32_t bottom) const {
    if (k < 0 || k >= frameCount()) return;
    const CPackedBitmap& frame = frames->frames[k];
    frame.drawRegion(sx, sy, 0, 0, right, bottom);
    if (k < edgeCount) drawBitmapEdges(frame, edges[k], sx, sy);
}

void SHorizonLayer::drawWhole(std::int32_t k, std::int32_t sx, std::int32_t sy) const {
    // The index is tested here as well because the frame's size is read before drawRegion can make
    // its own test.
    if (k < 0 || k >= frameCount()) return;
    drawRegion(k, sx, sy, frames->frames[k].width - 1, frames->frames[k].height - 1);
}

void SHorizonImage::load() {
    // The old picture goes first, so an image whose name is empty counts as not loaded.
    bitmap.freePackedBitmap();
    if (!name.isEmpty()) bitmap.loadPBM(name.text());
}

// ---- what both share ----

int SHorizonFace::readFaceTag(CGauge& gauge, std::uint32_t tag, CStream& stream) {
    // A 0 sends the calling gauge on to its own tags and then to the base class. A tag handled
    // here never reaches them.
    switch (tag) {
        case makeTag("foot"):
            readHorizonImageTag(stream, ball.name, ball.x, ball.y);
            return 1;
        case makeTag("horz"):
            readHorizonImageTag(stream, symbol.name, symbol.x, symbol.y);
            return 1;
        case makeTag("irim"):
            readHorizonImageTag(stream, scale.name, scale.x, scale.y);
            return 1;
        case makeTag("flag"):
            stream.readString(flag.name);
            return 1;
        case makeTag("pixd"):
            stream.readFloat(pixelsPerDegree);
            return 1;
        case makeTag("moff"):
            stream.readInt(largestOffset);
            return 1;
        case makeTag("pich"):
            readHorizonMessage(gauge, stream, pitchMessage);
            return 1;
        case makeTag("roll"):
            readHorizonMessage(gauge, stream, bankMessage);
            return 1;
        default:
            return 0;
    }
}

void SHorizonFace::loadFace() {
    // Ball and scale ask for 360 edge lists whatever number of frames their sets hold.
    ball.load(kHorizonSteps);
    scale.load(kHorizonSteps);
    symbol.load();
    flag.load();
}

// Takes over settings only. Pictures and edges need a loadFace afterwards, and the attitude source
// is found by the next fetchValue. Each receiver is set after its message is copied, so that it is
// the new gauge and not the one copied from.
void SHorizonFace::placeFaceAs(const SHorizonFace& other, CEventHandler* receiver) {
    ball.placeAs(other.ball);
    scale.placeAs(other.scale);
    symbol.placeAs(other.symbol);
    flag.placeAs(other.flag);
    pixelsPerDegree = other.pixelsPerDegree;
    largestOffset = other.largestOffset;
    pitchMessage = other.pitchMessage;
    pitchMessage.receiver = receiver;
    bankMessage = other.bankMessage;
    bankMessage.receiver = receiver;
}

void SHorizonFace::keepSource(CEventHandler* responder) {
    // A null responder makes both casts null, so a source that no longer answers is forgotten
    // here.
    attitudeBase = dynamic_cast<CAttitudeIndicatorBase*>(responder);
    attitude = dynamic_cast<CAttitudeIndicator*>(responder);
}

std::int32_t SHorizonFace::drawBall(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h, float pitch,
                                    float bank) const {
    // The frame uses whole degrees, but the shift below uses the bank as given.
    const std::int32_t a = horizonBankDegrees(bank);
    std::int32_t dx = 0, dy = 0;
    horizonBallOffset(pitch, bank, pixelsPerDegree, largestOffset, dx, dy);
    // The clip rectangle includes its last column and row: a gauge 100 wide at x0 20 ends at 119.
    // The ball may therefore be larger than the gauge and slide about without painting outside it.
    ball.drawClipped(horizonFrame(ball.frameCount(), a), x0 + ball.x + dx, y0 + ball.y + dy, x0, y0, x0 + w - 1,
                     y0 + h - 1);
    return a;
}

void SHorizonFace::drawScale(std::int32_t a, std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h) const {
    // The scale turns with the bank but takes no shift from the pitch. It maps the degrees by its
    // own frame count, which may differ from the ball's.
    scale.drawRegion(horizonFrame(scale.frameCount(), a), x0 + scale.x, y0 + scale.y, w, h);
}

void SHorizonFace::tintFace(float level) {
    // The ball and scale sets are shared through the bitmap manager, so the level also reaches
    // other gauges using the same sets; the symbol and flag are this gauge's own pictures.
    for (SHorizonLayer* layer : {&ball, &scale})
        if (layer->frames) layer->frames->setBrightness(level);
    for (SHorizonImage* image : {&symbol, &flag})
        if (image->loaded()) image->bitmap.setBrightness(level);
}

// ---- the plain horizon ----

CHorizonGauge::CHorizonGauge() : knob("knob") {
    pitchMessage.receiver = this;
    bankMessage.receiver = this;
}

// The call names its class because virtual dispatch in a destructor does not reach an override in
// a derived class.
CHorizonGauge::~CHorizonGauge() { CHorizonGauge::freeEdgeLists(); }

void CHorizonGauge::freeEdgeLists() {
    ball.freeEdges();
    scale.freeEdges();
}

int CHorizonGauge::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    if (readFaceTag(*this, tag, stream)) return 1;
    switch (tag) {
        case makeTag("orim"):
            readHorizonImageTag(stream, outerRim.name, outerRim.x, outerRim.y);
            return 1;
        case makeTag("fron"):
            readHorizonImageTag(stream, front.name, front.x, front.y);
            return 1;
        case makeTag("hoff"):
            stream.readInt(symbolOffset);
            return 1;
        case makeTag("knob"):
            knob.readFrom(stream, 1);
            return 1;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CHorizonGauge::readFinished() {
    CBitmapGauge::readFinished();
    loadFace();
    outerRim.load();
    front.load();
    // The position has not changed, but this call hands it to the knob, which has just been read
    // or copied. It must come after the base class has finished.
    setPosition(x, y);
}

void CHorizonGauge::fetchValue() {
    CGauge::fetchValue();
    CEventHandler* source = message.responder;
    // Without a group of its own, the gauge looks for its source through the pitch and bank
    // messages, addressed with its own user numbers. The pitch responder then serves for both
    // values. With a group, whatever answers the gauge's own message is the source.
    if (std::string_view(connection, 4) == "NONE") {
        for (EventMessage* m : {&pitchMessage, &bankMessage}) {
            m->setRealValue(0.0);
            m->setAddress(user1, user2);
        }
        pitchMessage.send(kMessageGetData, makeTag("pich"), 0);
        bankMessage.send(kMessageGetData, makeTag("roll"), 0);
        source = pitchMessage.responder;
    }
    keepSource(source);
}

float CHorizonGauge::getPitch() const {
    // The CAttitudeIndicator view comes first and the base view is the fallback. Without a source
    // the pitch is 0, and getBank works the same way, so the ball stands level.
    if (attitude) return attitude->indicatedPitch();
    return attitudeBase ? attitudeBase->indicatedPitch() : 0.0f;
}

float CHorizonGauge::getBank() const {
    if (attitude) return attitude->indicatedBank();
    return attitudeBase ? attitudeBase->indicatedBank() : 0.0f;
}

void CHorizonGauge::drawNeedles() {
    const std::int32_t x0 = x + drawOffsetX, y0 = y + drawOffsetY;
    // Drawing order is stacking order: ball, symbol, flag, scale, outer rim, front. The degrees
    // returned by drawBall go to the scale so that both show the same bank.
    const std::int32_t a = drawBall(x0, y0, width, height, getPitch(), getBank());
    if (symbol.loaded()) symbol.bitmap.drawRegion(x0 + symbol.x, y0 + symbol.y + symbolOffset, 0, 0, width, height);
    // The source pointer is tested first because the two status calls go through it.
    if (flag.loaded() && attitudeBase && (!attitudeBase->isSupplyGood() || !attitudeBase->isOperating()))
        flag.bitmap.drawRegion(x0 + flag.x, y0 + flag.y, 0, 0, width, height);
    drawScale(a, x0, y0, width, height);
    if (outerRim.loaded()) outerRim.bitmap.drawRegion(x0 + outerRim.x, y0 + outerRim.y, 0, 0, width, height);
    if (front.loaded())
        front.bitmap.drawRegion(x0 + front.x, y0 + front.y, 0, 0, front.bitmap.width - 1, front.bitmap.height - 1);
}

void CHorizonGauge::drawOverlay() {
    CBitmapGauge::drawOverlay();
    knob.drawFrame(x + drawOffsetX, y + drawOffsetY, -1);
}

int CHorizonGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!knob.contains(px, py)) return 0;
    // This points to a member of this gauge, so it must not be carried over into a clone.
    capturedKnob = &knob;
    if (target) *target = this;
    return 1;
}

int CHorizonGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (!capturedKnob || !capturedKnob->contains(px, py)) return 1;
    // Time counts only while the pointer is on the knob; moving off pauses the count without
    // clearing it. The limit must be passed, not just met: with frames of 2048 the eighth reaches
    // 16384 and the ninth makes the step. Any excess is dropped.
    heldTime += frameStep;
    if (heldTime <= kKnobStepTime) return 1;
    heldTime = 0;
    // With both buttons down the first one wins. The knob's picture goes on turning after the
    // symbol has reached its limit.
    if (buttons & 1) {
        symbolOffset = std::min(symbolOffset + 1, kSymbolTravel);
        capturedKnob->previousFrame();
    } else if (buttons & 2) {
        symbolOffset = std::max(symbolOffset - 1, -kSymbolTravel);
        capturedKnob->nextFrame();
    }
    return 1;
}

int CHorizonGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    capturedKnob = nullptr;
    // The time is cleared here because mouseDown does not do it; otherwise the next press could
    // step early.
    heldTime = 0;
    return 0;
}

void CHorizonGauge::setPosition(std::int32_t newX, std::int32_t newY) {
    CBitmapGauge::setPosition(newX, newY);
    // The knob keeps its own offset for hit tests and must follow each move of the gauge.
    knob.setOffset(newX, newY);
}

int CHorizonGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (knob.contains(px, py)) return knob.setCursor(this);
    return CBitmapGauge::setCursor(px, py);
}

void CHorizonGauge::showHelp(std::int32_t px, std::int32_t py) {
    StringSB text;
    // A knob with no help to show falls through to the gauge's own help.
    if (knob.contains(px, py) && knob.showHelp(text)) {
        drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
        return;
    }
    CBitmapGauge::showHelp(px, py);
}

void CHorizonGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // The face and outer rim take the level read back from the base class, so the base must be set
    // first. The front and knob take the level as passed in.
    tintFace(getBrightness());
    if (outerRim.loaded()) outerRim.bitmap.setBrightness(getBrightness());
    if (front.loaded()) front.bitmap.setBrightness(level);
    knob.setBrightness(level);
}

void CHorizonGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const StringSB* name : {&ball.name, &symbol.name, &scale.name, &outerRim.name, &front.name, &flag.name})
        addHorizonArtName(*name, list);
    knob.findArtFiles(list);
}

CGauge* CHorizonGauge::clone() const {
    auto* copy = new CHorizonGauge;
    // Only the base part is assigned as a whole: the layers own their edges through unique_ptr,
    // which cannot be copied. The remaining settings follow one by one, so a new setting must be
    // added here too. The readFinished call comes last because it loads by the copied names and
    // places the copied knob. The caller gets a newly allocated gauge.
    static_cast<CBitmapGauge&>(*copy) = *this;
    copy->placeFaceAs(*this, copy);
    copy->outerRim.placeAs(outerRim);
    copy->front.placeAs(front);
    copy->symbolOffset = symbolOffset;
    copy->knob = knob;
    copy->readFinished();
    return copy;
}

// ---- the flight-director horizon ----

CFDHorizonGauge::CFDHorizonGauge() {
    pitchMessage.receiver = this;
    // The groups are set here so that both messages have one even if the description holds no
    // 'pich' or 'roll'.
    pitchMessage.group = makeTag("pich");
    pitchMessage.setRealValue(0.0);
    bankMessage.receiver = this;
    bankMessage.group = makeTag("roll");
    bankMessage.setRealValue(0.0);
}

CFDHorizonGauge::~CFDHorizonGauge() { CFDHorizonGauge::freeEdgeLists(); }

void CFDHorizonGauge::freeEdgeLists() {
    ball.freeEdges();
    scale.freeEdges();
    bars.freeEdges();
}

int CFDHorizonGauge::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    if (readFaceTag(*this, tag, stream)) return 1;
    if (tag != makeTag("bars")) return CBitmapGauge::handleTag(tagText, stream);
    readHorizonImageTag(stream, bars.name, bars.x, bars.y);
    return 1;
}

void CFDHorizonGauge::readFinished() {
    CBitmapGauge::readFinished();
    loadFace();
    // The bars have one frame per degree of command, not per step of a turn, so their edge file
    // must match the set's own frame count.
    bars.load(-1);
}

void CFDHorizonGauge::fetchValue() {
    CGauge::fetchValue();
    pitchMessage.sendAction(kMessageGetData);
    bankMessage.sendAction(kMessageGetData);
    // With no responder the panel found earlier is kept, while a responder of another type clears
    // it. The attitude source below is replaced in either case.
    if (message.responder) flightDirector = dynamic_cast<CAutopilotPanel*>(message.responder);
    keepSource(pitchMessage.responder);
}

bool CFDHorizonGauge::isAttitudeValid() const {
    if (attitude) return attitude->isSupplyGood() && attitude->isOperating();
    if (attitudeBase) return attitudeBase->isSupplyGood() && attitudeBase->isOperating();
    // No known source counts as invalid, so the flag is shown.
    return false;
}

void CFDHorizonGauge::drawNeedles() {
    const std::int32_t x0 = x + drawOffsetX, y0 = y + drawOffsetY;
    // The drawn attitude comes from the messages; the source kept by fetchValue only decides about
    // the flag.
    const auto pitch = static_cast<float>(askGaugeValue(*this, pitchMessage, makeTag("pich")));
    const auto bank = static_cast<float>(askGaugeValue(*this, bankMessage, makeTag("roll")));
    const std::int32_t a = drawBall(x0, y0, width, height, pitch, bank);
    if (!isAttitudeValid() && flag.loaded()) flag.bitmap.drawRegion(x0 + flag.x, y0 + flag.y, 0, 0, width, height);
    drawScale(a, x0, y0, width, height);
    if (symbol.loaded())
        symbol.bitmap.drawRegion(x0 + symbol.x, y0 + symbol.y, 0, 0, symbol.bitmap.width, symbol.bitmap.height);

    // The bars come last, so leaving here still gives a complete face without them.
    if (!flightDirector || !flightDirector->isActive() || !flightDirector->isFlightDirectorOn() ||
        bars.frameCount() <= 0)
        return;
    const float bankCommand = std::clamp(flightDirector->bankCommand(), -30.0f, 30.0f);
    // The command is cut toward zero and moved up by 30: 12.7 gives frame 42, -45 is held to -30
    // and gives frame 0, and +30 gives frame 60.
    const std::int32_t frame = static_cast<std::int32_t>(bankCommand) + kBarsHalfRange;
    const auto lift = static_cast<std::int32_t>(flightDirector->pitchCommand() * pixelsPerDegree);
    // A command of 5 degrees at 2 pixels per degree is 10 pixels, held to 8 if that is the limit.
    // A positive shift moves the bars to larger y, and the aircraft's bank plays no part.
    const std::int32_t shift = std::max(-largestOffset, std::min(largestOffset, lift));
    bars.drawWhole(frame, x0 + bars.x, y0 + bars.y + shift);
}

void CFDHorizonGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    tintFace(getBrightness());
}

void CFDHorizonGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const StringSB* name : {&ball.name, &scale.name, &bars.name, &symbol.name, &flag.name})
        addHorizonArtName(*name, list);
}

CGauge* CFDHorizonGauge::clone() const {
    auto* copy = new CFDHorizonGauge;
    static_cast<CBitmapGauge&>(*copy) = *this;
    copy->placeFaceAs(*this, copy);
    copy->bars.placeAs(bars);
    // The copy starts without a panel or attitude source and finds them at its own fetchValue.
    copy->readFinished();
    return copy;
}
