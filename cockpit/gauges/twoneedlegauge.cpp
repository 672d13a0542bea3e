/*
 * Passes each framework call on from a dial to the two or three needle gauges it contains, through
 * a table of pointers to its own member objects. The base class does the dial's part first in most
 * calls, but a move shifts the needles before the dial, because it needs the dial's old place.
 * Drawing runs through the table backwards and help runs through it forwards. The table must point
 * into the same dial, so the copy constructors build it anew and attach the needles again.
 */
#include "cockpit/gauges/twoneedlegauge.h"

#include <cstdio>

#include "cockpit/framework/gaugeunits.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CTwoNeedleGauge::classRecord("CTwoNeedleGauge", makeTag("2ned"), &newObject<CTwoNeedleGauge>,
                                              &CBitmapGauge::classRecord, 0);
// The record names CBitmapGauge as its base although the class derives from CTwoNeedleGauge, so
// the class lineage in the help lines leaves the two-needle dial out.
const SClassInfo CThreeNeedleGauge::classRecord("CThreeNeedleGauge", makeTag("3ned"), &newObject<CThreeNeedleGauge>,
                                                &CBitmapGauge::classRecord, 0);

// With a usable format the value is converted to the user's unit, so 212 in unit 7 shown in unit 8
// gives 100. Without one the raw value is printed in its own unit, unconverted.
StringSB needleMemberHelpLine(const CNeedleGauge& member) {
    const char* format = nullptr;
    if (!member.displayFormat.isEmpty()) {
        format = translateFormat(member.displayFormat.text());
        // The format comes from the panel file and is given exactly one double, so one that fails
        // the check is dropped and the line is made as if there were none.
        if (!isSafeValueFormat(format)) format = nullptr;
    }
    char text[128] = {};
    // Unit 0 has no name to add. Without a format the text stays as it was initialised, empty.
    if (member.unit == 0) {
        if (format) std::snprintf(text, sizeof text, format, member.value);
        return StringSB(text);
    }
    // The name shown is that of the unit the value was converted to.
    std::int32_t shown = member.unit;
    if (format) {
        shown = preferredUnitCode(member.unit);
        std::snprintf(text, sizeof text, format, convertUnits(member.value, member.unit, shown));
    } else {
        std::snprintf(text, sizeof text, "%f", member.value);
    }
    StringSB line(text);
    // 7 and 8 are the temperature units, which get the degree character before the space.
    if (shown == 7 || shown == 8) line.appendChar('\xAF');
    // The suffixes of units 25 and 26 follow the number directly, as in "0.456000%".
    if (member.unit != 25 && member.unit != 26) line.appendText(" ");
    line.appendText(gaugeUnitSuffix(shown));
    return line;
}

// ---- life ----

CTwoNeedleGauge::CTwoNeedleGauge() = default;

// members_ and memberCount_ are deliberately not copied: their default initialisers point at this
// object's own needles. Copied pointers would lead into the other dial.
CTwoNeedleGauge::CTwoNeedleGauge(const CTwoNeedleGauge& other)
    : CBitmapGauge(other), needle1(other.needle1), needle2(other.needle2) {
    attachMembers();
}

void CTwoNeedleGauge::addMember(CNeedleGauge& added) {
    // Only the address is kept, so the needle must live as long as the dial. A fourth one is
    // ignored because the table has three places.
    if (memberCount_ < 3) members_[memberCount_++] = &added;
}

void CTwoNeedleGauge::attachMembers() {
    for (int i = 0; i < memberCount_; ++i) members_[i]->attachToParent(this);
}

CGauge* CTwoNeedleGauge::clone() const { return cloneOf(*this); }

// ---- the panel file ----

int CTwoNeedleGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ndl1"):
        case makeTag("ndl2"):
        case makeTag("ndl3"): {
            // The tag's last digit gives the index, so "ndl3" is 2. A two-needle dial has no such
            // member and leaves the tag to the base class.
            const int index = tagText[3] - '1';
            if (index >= memberCount_) break;
            members_[index]->readFrom(stream, 1);
            return kHandled;
        }
        default:
            break;
    }
    // The dial's pictures; the rest are any gauge's.
    return CBitmapGauge::handleTag(tagText, stream);
}

void CTwoNeedleGauge::readFinished() {
    CBitmapGauge::readFinished();
    // The dial's rectangle is certain only when its whole description is read, since its size may
    // follow the needles.
    attachMembers();
}

// ---- every frame ----

void CTwoNeedleGauge::update() {
    CGauge::update();
    for (int i = 0; i < memberCount_; ++i) members_[i]->update();
}

void CTwoNeedleGauge::fetchValue() {
    CGauge::fetchValue();
    for (int i = 0; i < memberCount_; ++i) members_[i]->fetchValue();
}

void CTwoNeedleGauge::connect(CVehicle* newVehicle, CCockpit* newPanel) {
    CGauge::connect(newVehicle, newPanel);
    for (int i = 0; i < memberCount_; ++i) members_[i]->connect(newVehicle, newPanel);
}

void CTwoNeedleGauge::drawNeedles() {
    // hasNeedleArt divides the needles between this pass and drawModel, so none is drawn by both.
    for (int i = memberCount_ - 1; i >= 0; --i)
        if (members_[i]->hasNeedleArt()) members_[i]->drawNeedles();
}

// The panel's model pass never calls it (wantsModelDraw stays false).
void CTwoNeedleGauge::drawModel() {
    for (int i = 0; i < memberCount_; ++i) {
        CNeedleGauge& m = *members_[i];
        if (m.hasNeedleArt()) continue;
        // The value is fetched first, as the model is drawn from it.
        m.fetchNeedleValue();
        m.drawModel();
    }
}

void CTwoNeedleGauge::showHelp(std::int32_t, std::int32_t) {
    StringSB lines[3];
    for (int i = 0; i < memberCount_; ++i) lines[i] = needleMemberHelpLine(*members_[i]);
    // The strings live in this function, so the pointers hold for the length of the call. A
    // two-needle dial passes null for the third line.
    drawHelpBox(helpText.text(), lines[0].text(), lines[1].text(), memberCount_ > 2 ? lines[2].text() : nullptr, -1);
}

// ---- place, light, files ----

void CTwoNeedleGauge::setPosition(std::int32_t newX, std::int32_t newY) {
    // Each needle moves by the dial's change of place and keeps its distance: with the dial going
    // from x 10 to 110, a needle at 15 goes to 115. This reads the dial's old x and y, so the dial
    // itself must move last.
    for (int i = 0; i < memberCount_; ++i) {
        CNeedleGauge& m = *members_[i];
        m.setPosition(m.x + newX - x, m.y + newY - y);
    }
    CGauge::setPosition(newX, newY);
}

void CTwoNeedleGauge::setDrawOffset(std::int32_t dx, std::int32_t dy) {
    CGauge::setDrawOffset(dx, dy);
    for (int i = 0; i < memberCount_; ++i) members_[i]->setDrawOffset(dx, dy);
}

void CTwoNeedleGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    for (int i = 0; i < memberCount_; ++i) members_[i]->setBrightness(level);
}

void CTwoNeedleGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (int i = 0; i < memberCount_; ++i) members_[i]->findArtFiles(list);
}

void CTwoNeedleGauge::findExtraFiles(StringList& list) {
    // Only the needles are asked; the dial adds no files of its own here.
    for (int i = 0; i < memberCount_; ++i) members_[i]->findExtraFiles(list);
}

void CTwoNeedleGauge::findSharedFiles(StringList& list) {
    for (int i = 0; i < memberCount_; ++i) members_[i]->findSharedFiles(list);
}

// ---- three needles ----

CThreeNeedleGauge::CThreeNeedleGauge() { addMember(needle3); }

// The base copy runs before needle3 exists and handles two needles only, so the third is added and
// attached here.
CThreeNeedleGauge::CThreeNeedleGauge(const CThreeNeedleGauge& other) : CTwoNeedleGauge(other), needle3(other.needle3) {
    addMember(needle3);
    needle3.attachToParent(this);
}

CGauge* CThreeNeedleGauge::clone() const { return cloneOf(*this); }
