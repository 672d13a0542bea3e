/*
 * Turns the tagged lines of a panel file into a gauge and keeps its value, light and links
 * current. createGauge makes the object, handleTag fills fields one tag at a time, and
 * readFinished derives what depends on several of them: cursor, centre and mask. After that update
 * must run before the light queries mean anything, since it looks up lightHandle, and it requests
 * the value through message. That message carries the gauge as its receiver, so copying has to set
 * the receiver again.
 */
#include "cockpit/framework/gauge.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gaugeunits.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/input/controls.h"
#include "core/input/cursor.h"
#include "core/object/msgreader.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/radio/byteimage.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

// className, addHelpLines and classSignature read the record that classInfo returns, so a subclass
// changes all three by overriding that one method.
const SClassInfo CGauge::classRecord("CGauge", makeTag("gage"), nullptr, nullptr, 0);

namespace {

// A row's position in the table is the number stored in CGauge::unit, so rows cannot be moved or
// inserted without changing what existing numbers mean.
struct SGaugeUnit {
    const char* keyword;
    const char* suffix;
};

// Unit 25's suffix is the help font's degree symbol.
const SGaugeUnit kGaugeUnits[kGaugeUnitCount] = {
    {"UNKNOWN", ""},   {"FEET", "ft"},   {"METERS", "m"}, {"INCHES", "in"}, {"CENTIMETERS", "cm"},
    {"GALLONS", "gal"}, {"LITERS", "l"}, {"FAHRENHEIT", "F"}, {"CELCIUS", "C"}, {"", ""},
    {"", ""},          {"", ""},         {"", ""},        {"", ""},         {"", ""},
    {"", ""},          {"", ""},         {"", ""},        {"", ""},         {"", ""},
    {"", ""},          {"", ""},         {"", ""},        {"", ""},         {"", ""},
    {"ANGULARDEGREES", "\xAA"}, {"PERCENTAGE", "%"}};

void copyCode(char (&to)[5], std::uint32_t code) { tagToString(code, to); }

// Compares exactly four bytes and ignores the NUL, so text must have at least four characters.
bool codeIs(const char (&code)[5], const char* text) { return std::memcmp(code, text, 4) == 0; }

// The situation's ambient light level; full daylight without a situation.
float gaugeAmbientLevel() { return situation ? situation->ambientLevel : 1.0f; }

}  // namespace

constexpr std::int32_t kPanelCoordinateLimit = 1 << 20;

// Starting from 0 gives a defined result even if the read stores nothing. A file value of 5000000
// becomes 1048576, and the sum of two such limits, 2097152, is still far inside the int range.
void readPanelInt(CStream& stream, std::int32_t& out) {
    std::int32_t value = 0;
    stream.readInt(value);
    out = std::clamp(value, -kPanelCoordinateLimit, kPanelCoordinateLimit);
}

// An index outside the table gives an empty suffix, the same as an unnamed unit.
const char* gaugeUnitSuffix(int unit) { return unit >= 0 && unit < kGaugeUnitCount ? kGaugeUnits[unit].suffix : ""; }

// ---- life ----

CGauge::CGauge() {
    // Both managers are made here with this gauge as their target, so every constructor path has
    // to come through this one; the destructor uses them without a null check.
    keyBindings = new CControlManager(1);
    keyBindings->setTarget(this);
    holdBindings = new CControlManager(1);
    holdBindings->setTarget(this);
    message.receiver = this;
}

// Delegating first gives the copy its own managers. While this runs the object is still a plain
// CGauge, so the readFinished call in copyFrom reaches the base version and not a subclass's; an
// assignment reaches the override.
CGauge::CGauge(const CGauge& other) : CGauge() { copyFrom(other); }

CGauge& CGauge::operator=(const CGauge& other) {
    // Copying onto itself would delete the table and then clone the deleted one.
    if (this != &other) copyFrom(other);
    return *this;
}

CGauge::~CGauge() {
    // The managers are deactivated before they are deleted. Vehicle, panel, parent and cursor are
    // not owned and are left alone.
    keyBindings->setActive(nullptr);
    holdBindings->setActive(nullptr);
    delete keyBindings;
    delete holdBindings;
    delete table;
    delete maskImage;
}

void CGauge::copyFrom(const CGauge& other) {
    std::memcpy(uniqueId, other.uniqueId, sizeof uniqueId);
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    centreX = other.centreX;
    centreY = other.centreY;
    brightness = other.brightness;
    lightHandle = other.lightHandle;
    // Only the three named state bits come from the other gauge; higher bits stay. With 0x14 here
    // and 0x0B there the result is 0x10 | 0x03 = 0x13.
    stateFlags = (stateFlags & ~7u) | (other.stateFlags & 7u);
    timer = other.timer;
    highlightFlags = (highlightFlags & ~1u) | (other.highlightFlags & 1u);
    highlightMode = other.highlightMode;
    highlightTime = other.highlightTime;
    highlightColour = other.highlightColour;
    // Only the pointers are copied. The receiver links between gauge and vehicle are made in
    // connect, not here.
    vehicle = other.vehicle;
    panel = other.panel;
    std::memcpy(connection, other.connection, sizeof connection);
    user1 = other.user1;
    user2 = other.user2;
    drawOffsetX = other.drawOffsetX;
    drawOffsetY = other.drawOffsetY;
    layer = other.layer;
    unit = other.unit;
    displayFormat = other.displayFormat;
    dataType = other.dataType;
    minValue = other.minValue;
    maxValue = other.maxValue;
    value = other.value;
    previousValue = other.previousValue;
    message = other.message;
    // The assignment above also copied the receiver, which would direct answers to the original
    // gauge.
    message.receiver = this;
    ignore = other.ignore;
    cursorName = other.cursorName;
    maskName = other.maskName;
    std::memcpy(lightTag, other.lightTag, sizeof lightTag);
    helpText = other.helpText;

    delete table;
    // Cleared at once, so that a source without a table leaves null here and not a deleted
    // pointer.
    table = nullptr;
    if (other.table) {
        table = other.table->clone();
        if (table) table->prepare();
    }
    // readFinished sets the cursor only when there is a name and a cursor manager, so the old one
    // must be dropped first.
    cursor = nullptr;
    delete maskImage;
    maskImage = nullptr;
    readFinished();
}

// ---- the panel file ----

int CGauge::handleTag(const char* tagText, CStream& stream) {
    // Each case must read exactly the data that belongs to its tag, because the next tag is read
    // from where the stream is left.
    switch (makeTag(tagText)) {
        case makeTag("size"):
            readPanelInt(stream, x);
            readPanelInt(stream, y);
            readPanelInt(stream, width);
            readPanelInt(stream, height);
            return kHandled;
        case makeTag("cntr"):
            readPanelInt(stream, centreX);
            readPanelInt(stream, centreY);
            return kHandled;
        case makeTag("conn"):
            copyCode(connection, stream.readCode());
            return kHandled;
        case makeTag("crsr"):
        case makeTag("curs"):
            stream.readString(cursorName);
            return kHandled;
        case makeTag("dfmt"): {
            StringSB text;
            stream.readString(text);
            // The format comes from a file: one that would read past the value is dropped.
            const char* translated = translateText(text.text());
            // The check is made on the translated text, since that is what gets stored and a
            // translation may hold other conversions than the original.
            displayFormat = isSafeValueFormat(translated) ? translated : "";
            return kHandled;
        }
        case makeTag("dtyp"): {
            StringSB word;
            stream.readString(word);
            // A word that matches none of the three leaves the type as it was, real unless
            // something set it earlier.
            if (word == "CHAR")
                dataType = msgtype::charType;
            else if (word == "INT")
                dataType = msgtype::intType;
            else if (word == "REAL")
                dataType = msgtype::real;
            return kHandled;
        }
        case makeTag("fore"):
            stream.readInt(layer);
            return kHandled;
        case makeTag("gmin"):
            stream.readDouble(minValue);
            return kHandled;
        case makeTag("gmax"):
            stream.readDouble(maxValue);
            return kHandled;
        case makeTag("gtbl"):
            // A repeated tag reads into the existing table, so no second one is allocated.
            if (!table) table = new CTable;
            table->readFrom(stream, 1);
            // Ready before any draw: gauges whose update does not reach the base still look it up.
            table->prepare();
            return kHandled;
        case makeTag("help"): {
            StringSB text;
            stream.readString(text);
            helpText = translateText(text.text());
            return kHandled;
        }
        case makeTag("igno"):
            ignore = 1;
            return kHandled;
        case makeTag("lite"):
            copyCode(lightTag, stream.readCode());
            // Without this bit hasLight is false and the light queries go to the parent, even
            // though lightTag has a default.
            stateFlags |= kOwnLight;
            return kHandled;
        case makeTag("mask"):
            stream.readString(maskName);
            return kHandled;
        case makeTag("mesg"):
            readMessage(&stream, &message);
            // A connection already named by 'conn' is kept at this point; fetchValue later
            // replaces it with the message's group if the message is specified.
            if (codeIs(connection, "NONE")) copyCode(connection, message.group);
            return kHandled;
        case makeTag("nomc"):
            stateFlags &= ~kClickable;
            return kHandled;
        case makeTag("unid"):
            copyCode(uniqueId, stream.readCode());
            return kHandled;
        case makeTag("unit"): {
            StringSB word;
            stream.readString(word);
            // The index of the matching keyword becomes the unit, so PERCENTAGE gives 26. An
            // unknown word changes nothing.
            for (int i = 0; i < kGaugeUnitCount; ++i)
                if (word == kGaugeUnits[i].keyword) unit = i;
            return kHandled;
        }
        case makeTag("user"):
            readMessageSpec(stream, message);
            return kHandled;
        case makeTag("usr1"):
            stream.readInt(user1);
            return kHandled;
        case makeTag("usr2"):
            stream.readInt(user2);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CGauge::readFinished() {
    if (!cursorName.isEmpty() && cursorManager) cursor = cursorManager->findCursor(cursorName.text());
    // A centre of (0, 0) counts as not given, even if the file says so. A gauge of 20 by 10 then
    // gets (10, 5), which is why this waits until the size has been read.
    if (centreX == 0 && centreY == 0) {
        centreX = width / 2;
        centreY = height / 2;
    }
    if (!maskName.isEmpty()) {
        // This method can run again on the same gauge, and the earlier image would otherwise leak.
        delete maskImage;
        maskImage = new SPaletteImage(maskName.text(), width, height);
        // An image without bytes is dropped, so the drawing code needs to test only the pointer.
        if (!maskImage->bytes) {
            delete maskImage;
            maskImage = nullptr;
        }
    }
}

void CGauge::readMessage(CStream* stream, EventMessage* into) {
    if (!stream || !into) return;
    EventMessageReader reader(*into);
    reader.readFrom(*stream, 1);
}

void CGauge::writeMessage(CStream* stream, const EventMessage* from) {
    if (stream && from) EventMessage::writeSpec(*stream, from);
}

void CGauge::readMessageSpec(CStream& stream, EventMessage& into) {
    // The message reader's 'user' line is this same line.
    EventMessageReader reader(into);
    // Handing the tag straight to the reader keeps a single parser for this line, whether it
    // stands in a message description or directly in the gauge.
    reader.handleTag("user", stream);
}

// ---- drawing ----

void CGauge::drawLayer(int drawLayer) {
    // The order below matters: needles cover the bitmap, and the overlay covers both.
    if (drawLayer != layer) return;
    drawBitmap();
    drawNeedles();
    drawOverlay();
}

// Summed wide: a panel file's size and the panel's scroll can each reach the int range.
bool CGauge::isOnScreen() const {
    // The draw offset is moved to the clip side of each comparison. With x 100, width 20, offset
    // -30 and a clip edge at 0, the test is 120 >= 30. A gauge that just touches the clip edge
    // counts as on screen.
    const std::int64_t left = x, top = y, dx = drawOffsetX, dy = drawOffsetY;
    return left + width >= clipLeft - dx && top + height >= clipTop - dy && clipRight - dx >= left &&
           clipBottom - dy >= top;
}

void CGauge::drawBackgroundAt(std::int32_t sx, std::int32_t sy) {
    if (!panel) return;
    if (isLightOn()) {
        // A lit gauge takes its background only through the mask; when there is none, nothing is
        // drawn here.
        if (maskImage)
            panel->drawPanelRectMasked(sx, sy, x, y, static_cast<const SByteImage*>(maskImage), width, height,
                                       getBrightness());
        return;
    }
    // This call takes the right and bottom edges, while the masked one above takes width and
    // height.
    panel->drawPanelRect(sx, sy, x, y, x + width, y + height, getPanelBrightness());
}

void CGauge::drawBackground() { drawBackgroundAt(x + drawOffsetX, y + drawOffsetY); }

// ---- the value ----

void CGauge::update() {
    // Covers a table that was put in place without going through handleTag or copyFrom, which
    // prepare theirs.
    if (table && !table->isPrepared()) table->prepare();
    fetchValue();
    // Looked up on each update, so a change in the panel's lights is picked up. Until the first
    // update the handle is null unless it was copied.
    if (panel) lightHandle = panel->findLight(lightTag);
}

void CGauge::fetchValue() {
    // A specified message names its own group and system, so user1, user2 and the connection read
    // from the file play no part. The connection is overwritten to match the group.
    if (message.specified) {
        copyCode(connection, message.group);
        message.send(kMessageGetData, message.group, message.system);
        return;
    }
    // The message is zeroed in the gauge's data type before asking, so a request that nobody
    // answers does not show the previous frame's number.
    if (dataType == msgtype::charType)
        message.setCharValue(0);
    else if (dataType == msgtype::intType)
        message.setIntValue(0);
    else
        message.setRealValue(0.0);
    // Both numbers at 0 mean that no address was given; one nonzero number is enough to set it.
    if (user1 != 0 || user2 != 0) message.setAddress(user1, user2);
    // Without a connection nothing is sent, and the message keeps the zero set above.
    if (codeIs(connection, "NONE")) return;
    message.send(kMessageGetData, makeTag(connection), 0);
}

int CGauge::pollValue(int) {
    // Answers 0 until there is a remembered responder to ask. No search for one is made here.
    if (!message.specified || !message.responder) return 0;
    message.dispatch(kMessageGetData);
    return message.result;
}

// ---- links ----

void CGauge::connect(CVehicle* newVehicle, CCockpit* newPanel) {
    // The old vehicle is unlinked in both directions before the pointer changes; otherwise it
    // would keep this gauge as a receiver. Connecting to null therefore just unlinks.
    if (vehicle) {
        vehicle->removeReceiver(this);
        removeReceiver(vehicle);
    }
    vehicle = newVehicle;
    panel = newPanel;
    if (vehicle) {
        addReceiver(vehicle);
        vehicle->addReceiver(this);
    }
}

void CGauge::attachToParent(CGauge* newParent) {
    // The parent's rectangle is copied once, so later moves of the parent are not followed. Null
    // detaches and keeps the current place.
    parent = newParent;
    if (!parent) return;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    parent->getRect(left, top, right, bottom);
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
}

// ---- place ----

void CGauge::getRect(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom) const {
    left = x;
    top = y;
    // The right and bottom edges lie one past the gauge: x 100 and width 20 give 120, and
    // attachToParent gets the width back as 120 - 100.
    right = x + width;
    bottom = y + height;
}

// Moves only the rectangle; centreX, centreY and the draw offset keep their values.
void CGauge::setPosition(std::int32_t newX, std::int32_t newY) {
    x = newX;
    y = newY;
}

void CGauge::setDrawOffset(std::int32_t dx, std::int32_t dy) {
    // The offset is kept apart from x and y, which stay in panel coordinates, and is added when
    // drawing.
    drawOffsetX = dx;
    drawOffsetY = dy;
}

bool CGauge::containsPoint(std::int32_t px, std::int32_t py) const {
    // Both far edges count as inside: x 100 and width 20 accept 100 to 120, so neighbours that
    // touch share a column. The point is in panel coordinates, without the draw offset.
    return x <= px && px <= x + width && y <= py && py <= y + height;
}

SGaugeId CGauge::getUniqueId() const {
    SGaugeId id;
    std::memcpy(id.text, uniqueId, sizeof id.text);
    return id;
}

// ---- light ----

bool CGauge::isLightOn() const {
    // A gauge with its own light found does not ask its parent. The light must be on in the panel
    // and the ambient level below 0.9; without a situation the level is 1.0, so the answer is
    // false.
    if (hasLight() && lightHandle) {
        if (!panel || !panel->isLightOn(lightTag)) return false;
        return gaugeAmbientLevel() < 0.9f;
    }
    return parent ? parent->isLightOn() : false;
}

float CGauge::getBrightness() const {
    // The gauge's own panel light comes first, then the parent, and the stored brightness is used
    // only at the top of the chain.
    if (hasLight() && lightHandle && panel) return panel->lightLevelFor(lightHandle);
    if (parent) return parent->getBrightness();
    return brightness;
}

float CGauge::getPanelBrightness() const { return panel ? panel->getAppliedBrightness() : gaugeAmbientLevel(); }

// ---- files ----

void CGauge::findArtFiles(StringList& list) {
    if (!maskName.isEmpty()) findArtFile(maskName.text(), list);
}

// ---- names ----

void CGauge::className(StringSB& out) const { out = classInfo()->name; }

void CGauge::addHelpLines(StringList& lines) const {
    // Walks from the object's own class up to the base, so the most specific name comes first.
    for (const SClassInfo* record = classInfo(); record; record = record->parent) lines.append(new StringSB(record->name));
    CEventHandler::addHelpLines(lines);
}

void CGauge::classSignature(char (&out)[5]) const { tagToString(classInfo()->tag, out); }

// ---- creation by tag ----

CGauge* createGauge(std::uint32_t typeTag) {
    // Without a running instance there is no class registry to ask, so only the plug-in factory is
    // tried.
    CStreamableObject* made =
        gZylInstance ? gZylInstance->create(category::gage, typeTag, 0) : createPluginObject(category::gage, typeTag);
    // Null covers two cases, nothing made and an object that is not a gauge. The delete below
    // handles both, since deleting null does nothing.
    CGauge* gauge = dynamic_cast<CGauge*>(made);
    if (!gauge) {
        delete made;
        char text[5];
        tagToString(typeTag, text);
        GTFO("Invalid Guage Identifier (%s)", text);
        return nullptr;
    }
    return gauge;
}
