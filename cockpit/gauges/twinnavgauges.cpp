/*
 * Runs three panel gauges: a two-needle radio bearing display, a control for slaving and slewing a
 * directional gyro, and an altitude and vertical speed panel for an autopilot. Each reads its
 * places and picture names from the panel file, loads them in readFinished(), and finds the radios
 * or the system it works on through update() or fetchValue(). Drawing reads that system afresh,
 * and mouse presses change the chosen source or call the system's setters. Held buttons repeat by
 * counting frameStep, in which 65536 is one second. Positions from the file are clamped early so
 * that later sums cannot overflow.
 */
#include "cockpit/gauges/twinnavgauges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitlight.h"
#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/needle.h"
#include "cockpit/gauges/needlegauge.h"
#include "cockpit/gauges/switches.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/filters.h"
#include "core/navdb/navaid.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "core/systems/directionalgyro.h"
#include "engine/bitfont.h"
#include "engine/bitmapmanager.h"
#include "engine/framebuffer.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/uifonts.h"

const SClassInfo CRMINeedleGauge::classRecord("CRMINeedleGauge", makeTag("rmig"), &newObject<CRMINeedleGauge>,
                                              &CBitmapGauge::classRecord, 0);
const SClassInfo CGyroSlavingGauge::classRecord("CGyroSlavingGauge", makeTag("gslv"), &newObject<CGyroSlavingGauge>,
                                                &CBitmapGauge::classRecord, 0);
const SClassInfo CVerticalRateAltGauge::classRecord("CVerticalRateAltGauge", makeTag("vert"),
                                                    &newObject<CVerticalRateAltGauge>, &CBitmapGauge::classRecord, 0);

namespace {

// Places come from the panel file; kept within this reach their sums stay in range.
constexpr std::int32_t kTwinNavReach = 1 << 20;
constexpr double kPi = 3.14159265358979323846;

// Two clamped values add up to at most 2097152, so a handful of them in one sum stays far from the
// 32-bit limit.
std::int32_t twinNavClamp(std::int32_t v) { return std::clamp(v, -kTwinNavReach, kTwinNavReach); }

void readFrameSet(SGaugeFrameSet& frames, CStream& stream) {
    stream.readString(frames.name);
    stream.readInt(frames.x);
    stream.readInt(frames.y);
    frames.x = twinNavClamp(frames.x);
    frames.y = twinNavClamp(frames.y);
}

std::int32_t gaugeLeft(const CGauge& g) { return twinNavClamp(g.x) + twinNavClamp(g.drawOffsetX); }
std::int32_t gaugeTop(const CGauge& g) { return twinNavClamp(g.y) + twinNavClamp(g.drawOffsetY); }

// The pixel of a colour in the frame's own form.
std::uint32_t framePixel(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // Each channel is held to 255, loses its low bits and moves to its place; with a loss of 3,
    // for instance, 255 becomes 31.
    const SChannelLayout& c = bitsPerPixel == 16 ? displayChannels16 : displayChannels32;
    return ((std::min(red, 255u) >> c.redLoss) << c.redShift) | ((std::min(green, 255u) >> c.greenLoss) << c.greenShift) |
           ((std::min(blue, 255u) >> c.blueLoss) << c.blueShift);
}

// Draws rows top to bottom, both included, straight into the frame memory. Nothing bounds the
// writes further down, so x, the clip window and the size of rowTable are all applied here. Depths
// other than 16 and 32 bits draw nothing, since pixel is built for those two forms.
void verticalFrameLine(std::int32_t x, std::int32_t top, std::int32_t bottom, std::uint32_t pixel) {
    if (x < clipLeft || x > clipRight || (bitsPerPixel != 16 && bitsPerPixel != 32)) return;
    top = std::max(top, clipTop);
    bottom = std::min(bottom, std::min(clipBottom, static_cast<std::int32_t>(kMaxRows) - 1));
    for (std::int32_t row = std::max(top, 0); row <= bottom; ++row) {
        std::uint8_t* line = rowTable[row];
        if (!line) continue;
        if (bitsPerPixel == 16)
            reinterpret_cast<std::uint16_t*>(line)[x] = static_cast<std::uint16_t>(pixel);
        else
            reinterpret_cast<std::uint32_t*>(line)[x] = pixel;
    }
}

}  // namespace

// A number outside the set shows the nearest end frame. The loaded() test has to come first,
// because the clamp needs a set with at least one frame.
void SGaugeFrameSet::draw(std::int32_t x0, std::int32_t y0, int n) const {
    if (!loaded()) return;
    const int index = std::clamp(n, 0, set.count - 1);
    const CPackedBitmap& picture = set.frames[index];
    picture.drawRegion(x0 + x, y0 + y, 0, 0, picture.width - 1, picture.height - 1);
}

// ---- CRMINeedleGauge ----

CRMINeedleGauge::CRMINeedleGauge() {
    // These units matter once a tag is read as well: update() looks up no radio for an address
    // with an empty tag.
    addresses[kAdf1].unit = 1;
    addresses[kAdf2].unit = 2;
    addresses[kNav1].unit = 1;
    addresses[kNav2].unit = 2;
}

// The two annunciators are copied by name and offset and then loaded again, so the copy gets its
// frame sets by its own lookup. Sources, needle angles and targets come along, so the copy starts
// out pointing where the other does.
CRMINeedleGauge::CRMINeedleGauge(const CRMINeedleGauge& other)
    : CBitmapGauge(other),
      source1(other.source1),
      source2(other.source2),
      card(other.card),
      adfNeedle(other.adfNeedle),
      rmiNeedle(other.rmiNeedle),
      heading(other.heading),
      target1(other.target1),
      angle1(other.angle1),
      target2(other.target2),
      angle2(other.angle2),
      leftButton(other.leftButton),
      rightButton(other.rightButton) {
    for (int i = 0; i < 4; ++i) {
        addresses[i] = other.addresses[i];
        radios[i] = other.radios[i];
    }
    for (auto [to, from] : {std::pair{&adfAnnunciator, &other.adfAnnunciator}, {&vorAnnunciator, &other.vorAnnunciator}}) {
        to->name = from->name;
        to->x = from->x;
        to->y = from->y;
        to->load();
    }
}

int CRMINeedleGauge::handleTag(const char* tagText, CStream& stream) {
    // An address is a four-letter tag followed by a unit number; both go to update(), which does
    // the lookup.
    auto readAddress = [&stream](SRadioAddress& address) {
        tagToString(stream.readCode(), address.tag);
        stream.readInt(address.unit);
        return kHandled;
    };
    auto readNeedle = [&stream](SNeedleSlot& slot) {
        slot.needle = CNeedleGauge::readNeedle(stream);
        return kHandled;
    };
    auto readOffset = [&stream](SNeedleSlot& slot) {
        stream.readInt(slot.x);
        stream.readInt(slot.y);
        slot.x = twinNavClamp(slot.x);
        slot.y = twinNavClamp(slot.y);
        return kHandled;
    };
    switch (makeTag(tagText)) {
        // 'adfr' fills the same slot as 'adf1', and 'navr' the same as 'nav1', so if a panel gives
        // both, the one read last stays.
        case makeTag("adf1"):
        case makeTag("adfr"):
            return readAddress(addresses[kAdf1]);
        case makeTag("adf2"):
            return readAddress(addresses[kAdf2]);
        case makeTag("nav1"):
        case makeTag("navr"):
            return readAddress(addresses[kNav1]);
        case makeTag("nav2"):
            return readAddress(addresses[kNav2]);
        case makeTag("adfn"):
            return readNeedle(adfNeedle);
        case makeTag("anxy"):
            return readOffset(adfNeedle);
        case makeTag("comp"):
            return readNeedle(card);
        case makeTag("cpxy"):
            return readOffset(card);
        case makeTag("rmin"):
            return readNeedle(rmiNeedle);
        case makeTag("rnxy"):
            return readOffset(rmiNeedle);
        case makeTag("adfa"):
            readFrameSet(adfAnnunciator, stream);
            return kHandled;
        case makeTag("vora"):
            readFrameSet(vorAnnunciator, stream);
            return kHandled;
        case makeTag("lbtn"):
            readAreaWithin(leftButton, stream, kTwinNavReach);
            return kHandled;
        case makeTag("rbtn"):
            readAreaWithin(rightButton, stream, kTwinNavReach);
            return kHandled;
        default:
            return readPictureOrGaugeTag(*this, tagText, stream);
    }
}

void CRMINeedleGauge::readFinished() {
    CBitmapGauge::readFinished();
    adfAnnunciator.load();
    vorAnnunciator.load();
    // The buttons are tested against mouse positions, so they need the gauge's corner. x and y
    // must already have been read, which is why this waits until the end of reading.
    leftButton.setOffset(twinNavClamp(x), twinNavClamp(y));
    rightButton.setOffset(twinNavClamp(x), twinNavClamp(y));
}

// Guards the array: a source of kNone or any other number outside the four gives null, which
// callers treat as no radio.
CRadio* CRMINeedleGauge::sourceRadio(std::int32_t source) const {
    return source >= kAdf1 && source <= kNav2 ? radios[source] : nullptr;
}

// The radios are looked up anew on each update, so the pointers follow the vehicle as it is then.
// The sources get their defaults, ADF1 and NAV2, only while neither is set; a choice made with the
// buttons is kept.
void CRMINeedleGauge::update() {
    CBitmapGauge::update();
    for (int i = 0; i < 4; ++i)
        radios[i] = addresses[i].tag[0] ? findRadio(vehicle, makeTag(addresses[i].tag), 0, addresses[i].unit) : nullptr;
    if (source1 == kNone && source2 == kNone) {
        source1 = kAdf1;
        source2 = kNav2;
    }
}

// Returns 0 when no message is described, when no number comes back and when the number is not
// finite. The last case matters because the heading feeds the needle angles, which are filtered
// from their own earlier values and would never recover from a NaN.
double CRMINeedleGauge::askHeading() {
    if (!message.specified) return 0.0;
    message.send(kMessageGetData, message.group, message.system);
    double degrees = 0.0;
    if (!message.getDoubleValue(degrees) || !std::isfinite(degrees)) return 0.0;
    return degrees;
}

// Works out the needle's angle from the aircraft's nose to the station, in degrees. The course to
// the station is in radians, so the heading is converted before subtracting. With the station at
// 90 degrees, a heading of 30 and a variation of 5, the target is 60 - 5 = 55. The variation comes
// off after the wrap, so the target can be slightly below 0.
void CRMINeedleGauge::aimNeedle(std::int32_t source, double& target) const {
    CRadio* radio = sourceRadio(source);
    if (!radio || !radio->isActive()) return;  // the needle keeps its last target
    CBasicNavaid* station = radio->tunedStation();
    if (!station || !vehicle) {
        // An active radio without a station sends the needle to 0, unlike an inactive one, which
        // leaves it where it was.
        target = 0.0;
        return;
    }
    const double course = vehicle->position().polarTo(station->position).heading;
    target = wrapTwoPi(course - wrap360(heading) * kPi / 180.0) * 180.0 / kPi - station->magneticVariation;
}

void CRMINeedleGauge::drawButton(const CClickArea& button, std::int32_t source, std::int32_t x0, std::int32_t y0) const {
    // A button whose corners coincide was not given in the panel file and has no picture to draw.
    if (button.left == button.right && button.top == button.bottom) return;
    CRadio* radio = sourceRadio(source);
    if (radio) button.drawFrame(x0, y0, radio->isActive() ? 1 : 0);
}

void CRMINeedleGauge::drawNeedles() {
    const double dt = frameStep / 65536.0;
    // The heading has to be fetched first, since aimNeedle() subtracts it.
    heading = askHeading();
    aimNeedle(source1, target1);
    aimNeedle(source2, target2);
    // The needle moves toward its target over time rather than jumping. angle1 is both the
    // filter's memory and its result, and it stands still while there is no needle to show.
    if (adfNeedle.needle) angle1 = lagFilterAngle(target1, 2.0, &angle1, dt);
    if (rmiNeedle.needle) angle2 = lagFilterAngle(target2, 2.0, &angle2, dt);
    const std::int32_t x0 = gaugeLeft(*this), y0 = gaugeTop(*this);
    const std::int32_t cx = x0 + twinNavClamp(width) / 2, cy = y0 + twinNavClamp(height) / 2;
    const float level = getBrightness();
    // The card goes down before the needles so that they lie on top of it. All angles are cut to
    // whole degrees for drawing.
    if (card.needle) {
        card.needle->setBrightness(level);
        card.needle->draw(cx + card.x, cy + card.y, std::trunc(wrap360(heading)));
    }
    if (adfNeedle.needle) {
        adfNeedle.needle->setBrightness(level);
        adfNeedle.needle->draw(cx + adfNeedle.x, cy + adfNeedle.y, std::trunc(angle1));
    }
    if (rmiNeedle.needle) {
        rmiNeedle.needle->setBrightness(level);
        rmiNeedle.needle->draw(cx + rmiNeedle.x, cy + rmiNeedle.y, std::trunc(angle2));
    }
    // The annunciators are crossed with the sources: adfAnnunciator follows source2 and
    // vorAnnunciator follows source1. Each shows frame 0 for an ADF source and frame 1 otherwise,
    // so the defaults ADF1 and NAV2 give 1 and 0.
    const bool adf2 = source2 == kAdf1 || source2 == kAdf2, adf1 = source1 == kAdf1 || source1 == kAdf2;
    adfAnnunciator.draw(x0, y0, adf2 ? 0 : 1);
    vorAnnunciator.draw(x0, y0, adf1 ? 0 : 1);
    drawButton(leftButton, source1, x0, y0);
    drawButton(rightButton, source2, x0, y0);
}

// Switches a needle's source on a left press and returns 0 even then, so no drag follows from it.
// A source changes only if the radio it would move to was found; otherwise the press does nothing.
// The left button swaps ADF1 and NAV1.
int CRMINeedleGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler**) {
    if (!(buttons & 1)) return 0;
    if (leftButton.contains(px, py)) {
        if (source1 == kAdf1) {
            if (radios[kNav1]) source1 = kNav1;
        } else if (radios[kAdf1]) {
            source1 = kAdf1;
        }
    }
    if (rightButton.contains(px, py)) {
        // The right button prefers the second unit of each kind and falls back to the first: from
        // an ADF it goes to NAV2, or to NAV1 if there is no NAV2.
        if (source2 == kAdf1 || source2 == kAdf2) {
            if (radios[kNav2])
                source2 = kNav2;
            else if (radios[kNav1])
                source2 = kNav1;
        } else if (radios[kAdf2]) {
            source2 = kAdf2;
        } else if (radios[kAdf1]) {
            source2 = kAdf1;
        }
    }
    return 0;
}

// Shows the bearings over the ground rather than from the nose, by adding the heading back: a
// heading of 350 with a needle at 30 reads 20. The names in kNames stand in the order of the
// source numbers.
void CRMINeedleGauge::showHelp(int, int) {
    static const char* const kNames[] = {"ADF1", "ADF2", "NAV1", "NAV2"};
    heading = askHeading();
    char lines[2][64];
    const double angles[2] = {angle1, angle2};
    const std::int32_t sources[2] = {source1, source2};
    for (int i = 0; i < 2; ++i) {
        const char* name = sources[i] >= kAdf1 && sources[i] <= kNav2 ? kNames[sources[i]] : "NONE";
        std::snprintf(lines[i], sizeof lines[i], "%d%c (%s)", static_cast<int>(wrap360(heading + angles[i])), 175,
                      translateText(name));
    }
    drawHelpBox(helpText.text(), lines[0], lines[1], nullptr, -1);
}

int CRMINeedleGauge::setCursor(std::int32_t px, std::int32_t py) {
    return setAreaCursor(*this, {&leftButton, &rightButton}, px, py);
}

void CRMINeedleGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // Read back after the base class has taken the level, so the pictures and buttons get the
    // gauge's own brightness.
    const float own = getBrightness();
    adfAnnunciator.set.setBrightness(own);
    vorAnnunciator.set.setBrightness(own);
    leftButton.setBrightness(own);
    rightButton.setBrightness(own);
}

void CRMINeedleGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const SGaugeFrameSet* each : {&adfAnnunciator, &vorAnnunciator})
        if (!each->name.isEmpty()) findArtFile(each->name.text(), list);
    leftButton.findArtFiles(list);
    rightButton.findArtFiles(list);
}

// ---- CGyroSlavingGauge ----

CGyroSlavingGauge::CGyroSlavingGauge() = default;

int CGyroSlavingGauge::handleTag(const char* tagText, CStream& stream) {
    // The named areas get the first look at a tag; the switch sees it only if it is not one of
    // theirs.
    if (readNamedArea(areas, kAreaCount, tagText, stream, kTwinNavReach)) return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("slvb"):
            readFrameSet(slaveLight, stream);
            return kHandled;
        case makeTag("ccwb"):
            readFrameSet(slewFrames, stream);
            return kHandled;
        case makeTag("nedl"):
            stream.readString(needleName);
            stream.readInt(needleX);
            stream.readInt(needleY);
            needleX = twinNavClamp(needleX);
            needleY = twinNavClamp(needleY);
            return kHandled;
        case makeTag("lrgb"):
            stream.readInt(lineRed);
            stream.readInt(lineGreen);
            stream.readInt(lineBlue);
            return kHandled;
        case makeTag("sfx_"):
            stream.readString(sound1);
            stream.readString(sound2);
            return kHandled;
        default:
            return readPictureOrGaugeTag(*this, tagText, stream);
    }
}

void CGyroSlavingGauge::readFinished() {
    CBitmapGauge::readFinished();
    for (CClickArea& each : areas) each.setOffset(twinNavClamp(x), twinNavClamp(y));
    slaveLight.load();
    slewFrames.load();
    // Without a name or a bitmap manager needleSet is not filled in here, and drawNeedles() draws
    // a plain line in its place.
    if (!needleName.isEmpty() && packedBitmapManager) needleSet = packedBitmapManager->getBitmapSet(needleName.text());
}

// The responder may be either of two gyro classes, so both casts are tried and a pointer is null
// when its class does not fit. The methods below try gyro first, then gyroV1, and do nothing or
// return 0 if both are null.
void CGyroSlavingGauge::fetchValue() {
    CGauge::fetchValue();
    gyroV1 = message.responder ? dynamic_cast<CDirectionalGyroV1*>(message.responder) : nullptr;
    gyro = message.responder ? dynamic_cast<CDirectionalGyro*>(message.responder) : nullptr;
}

void CGyroSlavingGauge::setSlaved(int on) {
    if (gyro)
        gyro->setAutoAlign(on ? 1 : 0);
    else if (gyroV1)
        gyroV1->setAutoAlign(on ? 1 : 0);
}

int CGyroSlavingGauge::isSlaved() const {
    if (gyro) return gyro->getAutoAlign() ? 1 : 0;
    return gyroV1 && gyroV1->getAutoAlign() ? 1 : 0;
}

void CGyroSlavingGauge::slewGyro(float degrees) {
    if (gyro)
        gyro->turnCard(degrees);
    else if (gyroV1)
        gyroV1->turnCard(degrees);
}

// The card's reading less the owner's heading, brought into one turn: a card at 10 with a heading
// of 20 gives 350, not -10.
double CGyroSlavingGauge::slavingError() const {
    if (gyro) return wrap360(gyro->getCard() - gyroOwnerHeading(gyro->owner()));
    if (gyroV1) return wrap360(gyroV1->getCard() - gyroOwnerHeading(gyroV1->owner()));
    return 0.0;
}

void CGyroSlavingGauge::drawNeedles() {
    const std::int32_t x0 = gaugeLeft(*this), y0 = gaugeTop(*this);
    const double e = slavingError();
    slaveLight.draw(x0, y0, isSlaved());
    // Frame 0 is for the counterclockwise button held, 2 for the clockwise one and 1 for neither.
    const int slew = pressedArea == &areas[kCounterClockwise] ? 0 : pressedArea == &areas[kClockwise] ? 2 : 1;
    slewFrames.draw(x0, y0, slew);
    if (needleSet && needleSet->count > 0 && needleSet->frames) {
        const int frame = std::clamp(static_cast<int>(wrap360(e * kPi / 180.0)), 0, needleSet->count - 1);
        const CPackedBitmap& picture = needleSet->frames[frame];
        // needleX and needleY name the picture's centre, so half its size is taken off. The return
        // keeps the line below from being drawn as well.
        picture.drawRegion(x0 + needleX - picture.width / 2, y0 + needleY - picture.height / 2, 0, 0,
                           picture.width - 1, picture.height - 1);
        return;
    }
    const CClickArea& meter = areas[kError];
    // Without a picture the error is a vertical line whose distance from the meter's middle
    // follows the sine. In a meter 40 wide, an error of 30 degrees puts it 10 pixels right of the
    // middle and 350 degrees about 3 left. An error of 180 puts it back in the middle.
    const double half = (meter.right - meter.left) / 2.0;
    const std::int32_t lineX =
        x0 + (meter.left + meter.right) / 2 + static_cast<std::int32_t>(std::sin(e * kPi / 180.0) * half);
    verticalFrameLine(lineX, y0 + meter.top, y0 + meter.bottom,
                      framePixel(static_cast<std::uint32_t>(std::clamp(lineRed, 0, 255)),
                                 static_cast<std::uint32_t>(std::clamp(lineGreen, 0, 255)),
                                 static_cast<std::uint32_t>(std::clamp(lineBlue, 0, 255))));
}

// Slave, free and mode act at once and return 0. The two slew buttons also make this gauge the
// mouse target and return 1, and the turning itself is left to mouseDrag().
int CGyroSlavingGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (areas[kSlave].contains(px, py)) {
        setSlaved(1);
        playGaugeSound(sound1, vehicle);
    }
    if (areas[kFree].contains(px, py)) {
        setSlaved(0);
        playGaugeSound(sound2, vehicle);
    }
    const bool ccw = areas[kCounterClockwise].contains(px, py) != 0;
    if (ccw || areas[kClockwise].contains(px, py)) {
        pressedArea = &areas[ccw ? kCounterClockwise : kClockwise];
        // A wait of 0 lets the first drag that takes any time turn the card at once.
        repeatTime = 0;
        playGaugeSound(ccw ? sound1 : sound2, vehicle);
        if (target) *target = this;
        return 1;
    }
    if (areas[kMode].contains(px, py)) {
        setSlaved(isSlaved() ? 0 : 1);
        playGaugeSound(sound1, vehicle);
    }
    return 0;
}

// Turns the card one degree per repeat, counterclockwise being the positive way. The wait of 8192
// is an eighth of a second and must go below 0: with a frameStep of 1024 the next turn comes on
// the ninth drag.
int CGyroSlavingGauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t) {
    repeatTime -= frameStep;
    if (repeatTime >= 0) return 1;
    repeatTime = 8192;
    // A slaved gyro is not turned by hand, though the button still counts as held.
    if (isSlaved()) return 1;
    if (pressedArea == &areas[kCounterClockwise]) slewGyro(1.0f);
    if (pressedArea == &areas[kClockwise]) slewGyro(-1.0f);
    return 1;
}

// Plays the other sound from the one at the press, so pressing and letting go differ. pressedArea
// must be read before it is cleared.
int CGyroSlavingGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if (pressedArea == &areas[kCounterClockwise]) playGaugeSound(sound2, vehicle);
    if (pressedArea == &areas[kClockwise]) playGaugeSound(sound1, vehicle);
    pressedArea = nullptr;
    repeatTime = 0;
    return 0;
}

void CGyroSlavingGauge::showHelp(int px, int py) {
    if (!showAreaHelp(*this, {&areas[0], &areas[1], &areas[2], &areas[3], &areas[4], &areas[5]}, px, py))
        CGauge::showHelp(px, py);
}

int CGyroSlavingGauge::setCursor(std::int32_t px, std::int32_t py) {
    return setAreaCursor(*this, {&areas[0], &areas[1], &areas[2], &areas[3], &areas[4], &areas[5]}, px, py);
}

void CGyroSlavingGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    slaveLight.set.setBrightness(level);
    slewFrames.set.setBrightness(level);
    if (needleSet) needleSet->setBrightness(getBrightness());
}

void CGyroSlavingGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const CClickArea& each : areas) each.findArtFiles(list);
    for (const SGaugeFrameSet* each : {&slaveLight, &slewFrames})
        if (!each->name.isEmpty()) findArtFile(each->name.text(), list);
    for (const StringSB* sound : {&sound1, &sound2})
        if (!sound->isEmpty()) findSoundFile(sound->text(), list);
    if (!needleName.isEmpty()) findArtFile(needleName.text(), list);
}

// ---- CVerticalRateAltGauge ----

CVerticalRateAltGauge::CVerticalRateAltGauge() = default;

// The chevrons are loaded again by name rather than copied, while the autopilot and light pointers
// are shared with the other gauge.
CVerticalRateAltGauge::CVerticalRateAltGauge(const CVerticalRateAltGauge& other)
    : CBitmapGauge(other), autopilot(other.autopilot), buttonLight(other.buttonLight), chevronName(other.chevronName) {
    for (int i = 0; i < kAreaCount; ++i) areas[i] = other.areas[i];
    std::memcpy(buttonLightName, other.buttonLightName, sizeof buttonLightName);
    if (!chevronName.isEmpty()) chevrons.load(chevronName.text(), 0, 1);
    repeatTime = 0;
}

int CVerticalRateAltGauge::handleTag(const char* tagText, CStream& stream) {
    if (readNamedArea(areas, kAreaCount, tagText, stream, kTwinNavReach)) return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("avil"):
            tagToString(stream.readCode(), buttonLightName);
            return kHandled;
        case makeTag("chev"):
            stream.readString(chevronName);
            return kHandled;
        default:
            return readPictureOrGaugeTag(*this, tagText, stream);
    }
}

void CVerticalRateAltGauge::readFinished() {
    CBitmapGauge::readFinished();
    for (CClickArea& each : areas) each.setOffset(twinNavClamp(x), twinNavClamp(y));
    if (!chevronName.isEmpty()) chevrons.load(chevronName.text(), 0, 1);
    // The light is looked up by name on the panel, so it needs both a panel and a name; without it
    // setBrightness() uses the level it is given.
    buttonLight = panel && buttonLightName[0] ? panel->findLight(buttonLightName) : nullptr;
}

// autopilot is null whenever the responder is missing or of another class, so every method that
// uses it tests it first.
void CVerticalRateAltGauge::fetchValue() {
    CGauge::fetchValue();
    autopilot = message.responder ? dynamic_cast<CAutopilotPanel*>(message.responder) : nullptr;
}

void CVerticalRateAltGauge::drawNeedles() {
    const std::int32_t x0 = gaugeLeft(*this), y0 = gaugeTop(*this);
    const bool on = autopilot && autopilot->isActive();
    areas[kEngage].drawFrame(x0, y0, on ? 1 : 0);
    areas[kArm].drawFrame(x0, y0, on ? 1 : 0);
    CBitFont* digits = uiFontDigi;
    CBitFont* tiny = uiFontTiny;
    // With the autopilot off or a font missing, the buttons are drawn and the display stays blank.
    if (!on || !digits || !tiny) return;
    CBitFont::setTrueColor(215, 90, 0);
    const CClickArea& led = areas[kLed];
    const std::int32_t hD = digits->tallestGlyph, hT = tiny->tallestGlyph;
    const std::int32_t left = x0 + led.left, right = x0 + led.right, top = y0 + led.top, bottom = y0 + led.bottom;
    // The layout is built up from the bottom edge: the units on the last line, the value above
    // them with one pixel between. For a bottom of 50 and glyphs 5 and 9 high, the units start at
    // 45 and the value at 35.
    const std::int32_t valueY = bottom - hT - hD - 1, unitY = bottom - hT;
    char text[32];
    const bool speed = autopilot->vsDisplay() != 0;
    // The speed is shown without its sign; the character drawn at the left tells climb from
    // descent. The clamp before the cast keeps large values within the range of int.
    const double shown = speed ? std::fabs(autopilot->verticalSpeedCommand()) : autopilot->altitudePreselect();
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::clamp(shown, -1e9, 1e9)));
    digits->drawTextRight(right, valueY, -2, -1, text);
    tiny->drawTextRight(right, unitY, -2, -1, speed ? "FT/M" : "FT");
    if (speed) digits->drawChar(autopilot->verticalSpeedCommand() >= 0.0 ? 128 : 129, left, valueY, -2, -1);
    if (autopilot->altitudeSelectArmed()) tiny->drawText("ARM", left, unitY, -2, -1);
    if (autopilot->verticalSpeedHold()) tiny->drawText("VS", left, top, -2, -1);
    // The place for CAPT always leaves room for ARM, so it does not shift when ARM goes out.
    if (autopilot->altitudeCaptureActive()) tiny->drawText("CAPT", left + tiny->textWidth("ARM") + 3, unitY, -2, -1);
    if (autopilot->alerter()) tiny->drawTextRight(right, top, -2, -1, "ALERT");
}

// isSecondPress() gets the last area and time kept in this gauge, so every press of the knob has
// to come through here.
void CVerticalRateAltGauge::checkDoubleClick(CClickArea* area) {
    if (isSecondPress(area, lastPressedArea, lastPressTime)) toggleDisplayMode(area);
}

void CVerticalRateAltGauge::toggleDisplayMode(CClickArea* area) {
    if (autopilot && area == &areas[kKnob]) autopilot->setVsDisplay(autopilot->vsDisplay() ? 0 : 1);
}

int CVerticalRateAltGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    // Engage and arm flip their setting on the press and do not claim the mouse. The knob alone
    // returns 1 and becomes the target, which its drags depend on.
    if (autopilot && areas[kEngage].contains(px, py)) autopilot->setVerticalSpeedHold(autopilot->verticalSpeedHold() ? 0 : 1);
    if (autopilot && areas[kArm].contains(px, py)) autopilot->setAltitudeSelect(autopilot->altitudeSelectArmed() ? 0 : 1);
    if (!areas[kKnob].contains(px, py)) return 0;
    checkDoubleClick(&areas[kKnob]);
    pressedArea = &areas[kKnob];
    if (target) *target = this;
    return 1;
}

// Changes the shown value while the knob is held, up with the right button and down with the left;
// right wins if both are down. Time is counted before the early returns, so the hold grows even on
// drags that change nothing.
int CVerticalRateAltGauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t buttons) {
    repeatTime -= frameStep;
    // Stops at the largest value instead of overflowing, which would turn the time negative and
    // bring back the slow step.
    heldTime = heldTime > INT32_MAX - frameStep ? INT32_MAX : heldTime + frameStep;
    if (repeatTime >= 0) return 1;
    repeatTime = kRepeat;
    if (pressedArea != &areas[kKnob] || !autopilot || !autopilot->isActive()) return 1;
    const bool right = (buttons & 2) != 0, left = (buttons & 1) != 0;
    if (!right && !left) return 1;
    if (autopilot->vsDisplay()) {
        // Vertical speed moves by 10 however long the knob is held, and may go below 0.
        autopilot->setVerticalSpeedCommand(autopilot->verticalSpeedCommand() + (right ? 10.0 : -10.0));
        return 1;
    }
    // The altitude moves by 100 at first and by 1000 once the hold reaches kFastAfter. It is kept
    // from going below 0, so 500 less 1000 gives 0.
    const double step = heldTime < kFastAfter ? 100.0 : 1000.0;
    autopilot->setAltitudePreselect(std::max(autopilot->altitudePreselect() + (right ? step : -step), 0.0));
    return 1;
}

// Sets the longer bookkeeping for the next hold: its first change waits for kFirstRepeat, and
// heldTime starts again from 0 so that it begins with the small step.
int CVerticalRateAltGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    repeatTime = kFirstRepeat;
    pressedArea = nullptr;
    heldTime = 0;
    return 0;
}

void CVerticalRateAltGauge::showHelp(int px, int py) {
    if (!showAreaHelp(*this, {&areas[kEngage], &areas[kArm], &areas[kKnob]}, px, py)) CGauge::showHelp(px, py);
}

int CVerticalRateAltGauge::setCursor(std::int32_t px, std::int32_t py) {
    return setAreaCursor(*this, {&areas[kEngage], &areas[kArm], &areas[kKnob]}, px, py);
}

void CVerticalRateAltGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // The two buttons follow their own panel light if one was found, apart from the rest of the
    // gauge.
    const float lit = buttonLight && panel ? panel->lightLevelFor(buttonLight) : level;
    areas[kEngage].setBrightness(lit);
    areas[kArm].setBrightness(lit);
}

void CVerticalRateAltGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    // Relies on the order of the area numbers: an area numbered outside kEngage to kKnob has its
    // pictures left out of the list.
    for (int i = kEngage; i <= kKnob; ++i) areas[i].findArtFiles(list);
    if (!chevronName.isEmpty()) findArtFile(chevronName.text(), list);
}
