/*
 * Turns mouse input on knobs, sliders and switches into values for a subsystem and draws them from
 * the value it reports back. The turn knob steps its value while held; the push-pull knob and the
 * slider take the value from the height of the click and can pass it on to linked controls. The
 * mixture, primer and flap gauges reuse the push-pull knob and change its press or its help. Tags
 * are read first, then readFinished loads the picture and, for the push-pull knob, turns its lines
 * into panel heights, which clicks rely on. Before drawing, the gauges fetch the value again, so
 * changes made elsewhere show too.
 */
#include "cockpit/gauges/pushpullknob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "cockpit/framework/gaugeunits.h"
#include "cockpit/gauges/switches.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/flight/airplane.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/flapcontrol.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CTurnKnobGauge::classRecord("CTurnKnobGauge", makeTag("tknb"), &newObject<CTurnKnobGauge>,
                                             &CGauge::classRecord, 0);
const SClassInfo CPushPullKnobGauge::classRecord("CPushPullKnobGauge", makeTag("knob"), &newObject<CPushPullKnobGauge>,
                                                 &CGauge::classRecord, 0);
const SClassInfo CMixtureKnobGauge::classRecord("CMixtureKnobGauge", makeTag("mixt"), &newObject<CMixtureKnobGauge>,
                                                &CPushPullKnobGauge::classRecord, 0);
const SClassInfo CPrimerKnobGauge::classRecord("CPrimerKnobGauge", makeTag("prim"), &newObject<CPrimerKnobGauge>,
                                               &CPushPullKnobGauge::classRecord, 0);
const SClassInfo CFlapsSwitchGauge::classRecord("CFlapsSwitchGauge", makeTag("flap"), &newObject<CFlapsSwitchGauge>,
                                                &CPushPullKnobGauge::classRecord, 0);
const SClassInfo CVerticalSliderGauge::classRecord("CVerticalSliderGauge", makeTag("vsld"),
                                                   &newObject<CVerticalSliderGauge>, &CGauge::classRecord, 0);

namespace {

// A slider's knob stays this far from its top whatever its travel, so that the place it is
// drawn at, summed from panel coordinates, keeps inside the int range.
constexpr std::int32_t kSliderKnobLimit = 1 << 22;

// The fewest bytes one band of a 'valu' table takes in the file: three numbers and a label
// line, each at least a digit and a line end in text, four bytes and one in binary.
int knobBandBytes(const CStream& stream) { return stream.isText() ? 7 : 13; }

// Either direction counts, as a knob may give 1 at its top or at its bottom. Any other range gets
// the gauge's plain help and no percentage.
bool knobLimitsArePercent(float low, float high) {
    return (low == 0.0f && high == 1.0f) || (low == 1.0f && high == 0.0f);
}

// The value of a point between a top and a bottom edge: high at the top, low at the bottom.
// Edges that coincide leave no travel: the share is then 0.
float knobValueBetween(std::int32_t py, std::int32_t top, std::int32_t bottom, float low, float high) {
    // Points beyond the edges take the nearer end's value, which keeps the share below between 0
    // and 1. With edges 100 and 200, low 0 and high 1, the point 125 has the share 0.25 and the
    // value 0.75.
    if (py < top) return high;
    if (py > bottom) return low;
    const double share = bottom != top ? static_cast<double>(py - top) / static_cast<double>(bottom - top) : 0.0;
    return static_cast<float>(high - share * (high - low));
}

// The tags the push-pull knob and the slider read alike; false for any other. After the
// gauge's own message is read, its group is the gauge's connection.
bool knobReadSharedTag(CGauge& gauge, const char* tagText, CStream& stream, SLinkedControls& links,
                       StringSB& bitmapName, float& low, float& high, std::uint32_t& flags) {
    if (links.readTag(gauge, tagText, stream)) return true;
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(bitmapName);
            return true;
        case makeTag("high"):
            stream.readFloat(high);
            return true;
        case makeTag("lowv"):
            stream.readFloat(low);
            return true;
        case makeTag("poll"):
            flags |= 1u;
            return true;
        case makeTag("mesg"):
            // The qualified name is needed: the virtual handleTag of these gauges starts with this
            // function and would come back here without end.
            gauge.CGauge::handleTag(tagText, stream);
            tagToString(gauge.message.group, gauge.connection);
            return true;
        default:
            return false;
    }
}

// The percentage of a value through a format of one double.
StringSB knobPercentText(const char* format, double v) {
    char line[96];
    // A longer result is cut to 95 characters and still ends in a null.
    std::snprintf(line, sizeof line, format, v * 100.0);
    return StringSB(line);
}

}  // namespace

// ---- SLinkedControls ----

bool SLinkedControls::readTag(CGauge& owner, const char* tagText, CStream& stream) {
    int index = -1;
    switch (makeTag(tagText)) {
        case makeTag("lnk1"):
            index = 0;
            break;
        case makeTag("lnk2"):
            index = 1;
            break;
        case makeTag("lnk3"):
            index = 2;
            break;
        case makeTag("lnk4"):
            index = 3;
            break;
        default:
            return false;
    }
    // The owner must be set as receiver for each slot, since the link is sent on the owner's
    // behalf.
    messages[index].receiver = &owner;
    owner.readMessage(&stream, &messages[index]);
    // The mask tells which slots were read, so gaps are allowed: lnk1 and lnk3 alone give the mask
    // 5, and slot 1 is passed over later.
    readMask |= 1u << index;
    // Counts tags and not slots, so a repeated tag counts twice. The gauges here ask only whether
    // it is above 0; the cap keeps a long file from overflowing it.
    if (count < std::numeric_limits<std::int32_t>::max()) ++count;
    return true;
}

// A link that was not read, or that nobody answers, is skipped, and the others still get the
// value.
void SLinkedControls::send(double v) {
    for (int i = 0; i < kMaxLinks; ++i) {
        EventMessage& link = messages[i];
        if ((readMask & (1u << i)) == 0 || !link.responder) continue;
        link.setRealValue(v);
        link.dispatch(kMessageSetData);
    }
}

// Sends a get on each link read, to find who answers it. It runs at each update of the owner, and
// send depends on the responders it finds.
void SLinkedControls::findResponders() {
    for (int i = 0; i < kMaxLinks; ++i)
        if (readMask & (1u << i)) messages[i].sendAction(kMessageGetData);
}

// ---- CTurnKnobGauge ----

int CTurnKnobGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(bitmapName);
            return kHandled;
        // Two names for the same step. It is added to the value as it stands, and so is the one
        // below, which therefore has to be negative to turn the knob back.
        case makeTag("incr"):
        case makeTag("rght"):
            stream.readDouble(increment);
            return kHandled;
        case makeTag("decr"):
        case makeTag("left"):
            stream.readDouble(decrement);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CTurnKnobGauge::readFinished() {
    CGauge::readFinished();
    if (!bitmapName.isEmpty()) frames.load(bitmapName.text(), 0, 1);
}

// The press itself changes nothing. It takes the mouse, so that the drags that follow can step the
// value, and starts the timing from zero.
int CTurnKnobGauge::mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler** target) {
    heldTime = 0;
    if (target) *target = this;
    return 1;
}

int CTurnKnobGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    heldTime = 0;
    return 0;
}

int CTurnKnobGauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t buttons) {
    // Summed in 64 bits and capped, so that a very long frame cannot overflow the 32-bit time.
    heldTime = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{heldTime} + frameStep, std::numeric_limits<std::int32_t>::max()));
    // The time must exceed the interval and then starts again from zero, so one call makes at most
    // one step, however long the frame was.
    if (heldTime <= kStepInterval) return 1;
    heldTime = 0;
    if (!message.responder) return 1;
    // No get is sent here: the step starts from the value left in the message, which each drawing
    // refreshes.
    const float now = static_cast<float>(message.realValue());
    // Bit 2 wins when both buttons are held, so the value goes by the increment. The result stays
    // between 0 and 1.
    const double stepped = std::clamp(now + ((buttons & 2) ? increment : decrement), 0.0, 1.0);
    // clamp lets a NaN through, as its comparisons are all false; 0 is sent instead.
    message.setRealValue(std::isnan(stepped) ? 0.0 : stepped);
    message.sendDirect(kMessageSetData, makeTag(connection), 0);
    return 1;
}

// Splits the range into n equal parts, each including its upper end. With n = 4, 0.25 gives
// ceil(1) - 1 = 0, 0.26 gives 1 and 1.0 gives 3; 0 would give -1 and is raised to 0. The caller
// must ensure that n is above 0.
int CTurnKnobGauge::frameOfValue(double v, int n) {
    const std::int32_t k = truncToInt32(std::ceil(v * 100.0 / (100.0 / n)) - 1.0);
    return std::clamp(k, 0, n - 1);
}

void CTurnKnobGauge::drawNeedles() {
    // Without a responder there is no value to choose a frame by, so nothing is drawn.
    if (!message.responder || frames.count <= 0) return;
    message.dispatch(kMessageGetData);
    const int k = frameOfValue(message.realValue(), frames.count);
    const CPackedBitmap& frame = frames.frames[k];
    frame.drawRegion(x + drawOffsetX, y + drawOffsetY, 0, 0, frame.width, frame.height);
}

void CTurnKnobGauge::showHelp(int helpX, int helpY) {
    if (!message.responder) {
        CGauge::showHelp(helpX, helpY);
        return;
    }
    char line[32];
    // The fraction is cut and not rounded: 0.999 shows as 99%.
    std::snprintf(line, sizeof line, translateFormat("%d%%"), truncToInt32(message.realValue() * 100.0));
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CTurnKnobGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!bitmapName.isEmpty()) findArtFile(bitmapName.text(), list);
}

void CTurnKnobGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    if (frames.count > 0) frames.setBrightness(level);
}

// ---- CPushPullKnobGauge ----

int CPushPullKnobGauge::handleTag(const char* tagText, CStream& stream) {
    // The shared tags come first; what neither list knows goes to CGauge.
    if (knobReadSharedTag(*this, tagText, stream, links, bitmapName, lowValue, highValue, knobFlags)) return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("ytop"):
            readPanelInt(stream, topLine);
            return kHandled;
        case makeTag("ybtm"):
            readPanelInt(stream, bottomLine);
            return kHandled;
        case makeTag("valu"): {
            std::int32_t count = 0;
            stream.readInt(count);
            // A count the rest of the file cannot hold is refused before anything is kept;
            // the table read before stays.
            const std::uint32_t left = stream.getLength() > stream.tell() ? stream.getLength() - stream.tell() : 0;
            // The product is formed in 64 bits, so a huge count cannot wrap round and pass. In
            // text, with 70 bytes left, at most ten bands of 7 bytes are accepted. The check
            // stands before the allocation, whose size comes from the file.
            if (count < 0 || static_cast<std::uint64_t>(count) * knobBandBytes(stream) > left) return kHandled;
            // Read into a table of its own and moved over at the end, so a second 'valu' replaces
            // the first table and does not add to it.
            std::vector<SBand> table(static_cast<std::size_t>(count));
            for (SBand& band : table) {
                stream.readInt(band.low);
                stream.readInt(band.high);
                stream.readFloat(band.value);
                stream.readString(band.label);
            }
            bands = std::move(table);
            return kHandled;
        }
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CPushPullKnobGauge::readFinished() {
    CGauge::readFinished();
    if (!bitmapName.isEmpty()) frames.load(bitmapName.text(), 0, 1);
    // A negative line stands for one not given: the top becomes 0, the bottom the height of the
    // first frame or, without a picture, of the gauge. The picture must therefore be loaded before
    // this.
    if (topLine < 0) topLine = 0;
    if (bottomLine < 0) bottomLine = frames.count > 0 && frames.frames ? frames.frames[0].height : height;
    // From here on the lines are panel heights.
    topLine += y;
    // Added after the tests for negative lines, and once only: a second run would shift the lines
    // again. For a gauge at y = 50 with a frame 40 high and neither line given, the travel runs
    // from 50 to 90.
    bottomLine += y;
}

bool CPushPullKnobGauge::valueAt(std::int32_t py, float& out) const {
    // Without bands each height has a value, so this branch cannot fail.
    if (bands.empty()) {
        out = knobValueBetween(py, topLine, bottomLine, lowValue, highValue);
        return true;
    }
    const std::int64_t travel = std::int64_t{bottomLine} - topLine;
    std::int64_t d = std::max<std::int64_t>(std::int64_t{py} - topLine, 0);
    if (d > travel) d = travel - 1;
    // Both ends of a band belong to it, and where bands overlap the first one in the table wins.
    for (const SBand& band : bands)
        if (band.low <= d && d <= band.high) {
            out = band.value;
            return true;
        }
    // The height falls in a gap between bands; out is left as it was and the caller must not use
    // it.
    return false;
}

int CPushPullKnobGauge::mouseDown(std::int32_t, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    float v = 0.0f;
    // In a gap nothing is sent, yet the press is still taken, as the lines after this block run
    // either way.
    if (valueAt(py, v)) {
        if (message.responder) {
            message.setRealValue(v);
            message.sendDirect(kMessageSetData, makeTag(connection), 0);
        }
        // Any button sets the gauge's own subsystem, but the linked controls follow only when bit
        // 1 is down. They get the value even if the gauge itself has no responder.
        if (links.count > 0 && (buttons & 1)) links.send(v);
    }
    if (target) *target = this;
    return 1;
}

void CPushPullKnobGauge::update() {
    CGauge::update();
    if (message.responder) {
        // Takes the value in the type the message carries; with any other type the knob keeps its
        // last value.
        if (message.dataType == msgtype::real)
            knobValue = static_cast<float>(message.realValue());
        else if (message.dataType == msgtype::intType)
            knobValue = static_cast<float>(message.intValue());
    }
    links.findResponders();
}

int CPushPullKnobGauge::pollValue(int) {
    if (!message.responder) return 0;
    message.dispatch(kMessageGetData);
    knobValue = static_cast<float>(message.realValue());
    return message.result;
}

// The comparison is exact. That works for a value the subsystem hands back unchanged, since a
// float widened to double and narrowed again is the same number. A value set elsewhere may match
// no band and gives null.
const CPushPullKnobGauge::SBand* CPushPullKnobGauge::bandOfValue() const {
    for (const SBand& band : bands)
        if (band.value == knobValue) return &band;
    return nullptr;
}

std::int64_t CPushPullKnobGauge::knobFrame() const {
    // The whole travel is spread over the frames and cut down: with five frames, 0.5 gives frame 2
    // and 0.3 gives frame 1.
    if (bands.empty()) return truncToInt32(static_cast<double>(frames.count - 1) * knobValue);
    const SBand* band = bandOfValue();
    // Without a matching band the result is one past the last band. With three bands, a fourth
    // frame can thus picture the state between them; with three frames, drawNeedles limits it to
    // the last one.
    return band ? band - bands.data() : static_cast<std::int64_t>(bands.size());
}

void CPushPullKnobGauge::drawNeedles() {
    pollValue(0);
    const int n = frames.count;
    if (n <= 0 || !frames.frames) return;
    // A value outside 0 to 1 would lead outside the set, so the index is limited here; n is at
    // least 1 by now.
    const CPackedBitmap& frame = frames.frames[std::clamp<std::int64_t>(knobFrame(), 0, n - 1)];
    frame.drawRegion(x + drawOffsetX, y + drawOffsetY, 0, 0, frame.width, frame.height);
}

// A band's label is the band's own text: used as a format only when it takes the one double
// (in percent) and nothing else, else shown as it stands.
StringSB CPushPullKnobGauge::percentLine(const char* format) const {
    if (bands.empty()) return knobPercentText(translateFormat(format), knobValue);
    const SBand* band = bandOfValue();
    // Between bands there is no label, and the help line stays empty.
    if (!band) return StringSB();
    if (!isSafeValueFormat(band->label.text())) return band->label;
    return knobPercentText(band->label.text(), knobValue);
}

void CPushPullKnobGauge::showHelp(int helpX, int helpY) {
    if (!knobLimitsArePercent(lowValue, highValue)) {
        CGauge::showHelp(helpX, helpY);
        return;
    }
    const StringSB line = percentLine("%.f%%");
    drawHelpBox(helpText.text(), line.text(), nullptr, nullptr, -1);
}

void CPushPullKnobGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!bitmapName.isEmpty()) findArtFile(bitmapName.text(), list);
}

void CPushPullKnobGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    if (frames.count > 0) frames.setBrightness(getBrightness());
}

// ---- CMixtureKnobGauge ----

int CMixtureKnobGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    // While the mixture is automatic the press is refused and the target left alone; the knob
    // still follows the value through its polling.
    if (autoMixture != 0) return 0;
    return CPushPullKnobGauge::mouseDown(px, py, buttons, target);
}

void CMixtureKnobGauge::showHelp(int helpX, int helpY) {
    // Stricter than the push-pull knob: here a range from 1 down to 0 gets the plain help too.
    if (lowValue != 0.0f || highValue != 1.0f) {
        CGauge::showHelp(helpX, helpY);
        return;
    }
    // The format counts only without bands; with a table, percentLine uses the band's label and
    // the automatic mark does not appear.
    const StringSB line = percentLine(autoMixture != 0 ? "%.f%% (Auto-Mixture)" : "%.f%%");
    drawHelpBox(helpText.text(), line.text(), nullptr, nullptr, -1);
}

// ---- CPrimerKnobGauge ----

int CPrimerKnobGauge::mouseDown(std::int32_t, std::int32_t, std::int32_t buttons, CEventHandler**) {
    // Answers 0 in each case and names no target, so one press gives one request and no hold.
    if ((buttons & 1) == 0) return 0;
    // Works on a copy, so that the value 1 and the extra address part do not stay in the message
    // the gauge polls with.
    EventMessage prime(message);
    prime.setIntValue(1);
    prime.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("prim")));
    prime.request(kMessageSetData);
    return 0;
}

// ---- CFlapsSwitchGauge ----

void CFlapsSwitchGauge::showHelp(int, int) {
    // Stays empty when the vehicle is no airplane; the help box then shows the gauge's help alone.
    char line[32] = {};
    if (auto* airplane = dynamic_cast<CAirplane*>(vehicle)) {
        auto* flaps = dynamic_cast<CFlapControl*>(airplane->control(CAeroControlAccess::kFlap));
        constexpr char kFlapDegreeMark = static_cast<char>(0xAF);
        // The angle comes from the flaps themselves and not from the switch's value, so it follows
        // them while they move. An airplane without a flap control shows 0.
        std::snprintf(line, sizeof line, "%d%c", truncToInt32(flaps ? flaps->getAngle() : 0.0), kFlapDegreeMark);
    }
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

// ---- CVerticalSliderGauge ----

int CVerticalSliderGauge::handleTag(const char* tagText, CStream& stream) {
    if (knobReadSharedTag(*this, tagText, stream, links, bitmapName, lowValue, highValue, sliderFlags)) return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("rang"):
            readPanelInt(stream, travel);
            return kHandled;
        case makeTag("drct"):
            readPanelInt(stream, direction);
            return kHandled;
        case makeTag("xoff"):
            readPanelInt(stream, offsetX);
            return kHandled;
        case makeTag("yoff"):
            readPanelInt(stream, offsetY);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CVerticalSliderGauge::readFinished() {
    CGauge::readFinished();
    if (!bitmapName.isEmpty()) knobImage.loadPBM(bitmapName.text());
}

void CVerticalSliderGauge::placeKnob() {
    // Calculated in double, so large numbers from the file cannot overflow before the limit
    // applies. The value 0.5 with travel 60 and direction -1 gives -30, which is upwards on the
    // panel.
    const double pixels = static_cast<double>(sliderValue) * travel * direction;
    knobPosition = std::clamp(truncToInt32(pixels), -kSliderKnobLimit, kSliderKnobLimit);
}

int CVerticalSliderGauge::pollValue(int) {
    if (!message.responder) return 0;
    message.dispatch(kMessageGetData);
    sliderValue = static_cast<float>(message.realValue());
    // Must follow each change of sliderValue, because drawing uses the position alone.
    placeKnob();
    return message.result;
}

void CVerticalSliderGauge::update() {
    CGauge::update();
    if (message.responder) {
        sliderValue = static_cast<float>(message.realValue());
        placeKnob();
    }
    // Outside the test above: links are looked up even when the slider's own message has no
    // responder.
    links.findResponders();
}

void CVerticalSliderGauge::drawNeedles() {
    pollValue(0);
    if (knobImage.isEmpty()) return;
    knobImage.drawRegion(x + offsetX + drawOffsetX, y + offsetY + knobPosition + drawOffsetY, 0, 0, knobImage.width,
                         knobImage.height);
}

int CVerticalSliderGauge::mouseDown(std::int32_t, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    // A slider without a picture cannot be worked: the press is not taken and nothing is sent.
    if (knobImage.isEmpty()) return 0;
    // The click is measured over the gauge's whole height, while the travel from the file serves
    // to place the knob in the drawing. With y = 20, height 100 and limits 0 to 1, a click at 45
    // sends 0.75.
    const float v = knobValueBetween(py, y, y + height, lowValue, highValue);
    if (message.responder) {
        message.setRealValue(v);
        message.sendDirect(kMessageSetData, makeTag(connection), 0);
    }
    if (links.count > 0 && (buttons & 1)) links.send(v);
    if (target) *target = this;
    return 1;
}

void CVerticalSliderGauge::showHelp(int helpX, int helpY) {
    if (!knobLimitsArePercent(lowValue, highValue)) {
        CGauge::showHelp(helpX, helpY);
        return;
    }
    const StringSB line = knobPercentText(translateFormat("%.f%%"), sliderValue);
    drawHelpBox(helpText.text(), line.text(), nullptr, nullptr, -1);
}

void CVerticalSliderGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!bitmapName.isEmpty()) findArtFile(bitmapName.text(), list);
}

void CVerticalSliderGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    // Unlike the frame sets above, the slider has one plain image, which is empty when no bitmap
    // was named.
    if (!knobImage.isEmpty()) knobImage.setBrightness(getBrightness());
}
