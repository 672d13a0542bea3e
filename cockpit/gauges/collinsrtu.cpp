/*
 * Implements a panel unit that tunes the COM, NAV, ADF and transponder radios and controls DME
 * hold. CCollinsRTU keeps the shared state (page, selected line, brightness, page timeout), while
 * CCollinsRTUGauge turns clicks into changes of that state or calls on the radios. The gauge gets
 * its radios in update(), and the unit and DME panels by message in fetchValue(); without a unit,
 * clicks do nothing. Line keys go through pressLineKey(), which writes page and line back to the
 * unit and sets the timer that poll() runs down. Knobs are caught in mouseDown() and turned by
 * mouseHold() through stepKnob().
 */
#include "cockpit/gauges/collinsrtu.h"

#include <cstring>

#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/radio/adf.h"
#include "core/radio/commradio.h"
#include "core/radio/dmepanel.h"
#include "core/radio/navradio.h"
#include "core/radio/radio.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

// The gauge's record below carries the same tag 'crtu', so the tag alone does not tell the unit
// from its gauge. The two differ in creator function and in base record.
const SClassInfo CCollinsRTU::classRecord("CCollinsRTU", makeTag("crtu"), &newObjectAs<CSubsystem, CCollinsRTU>,
                                          &CDependent::classRecord, 0);
const SClassInfo CCollinsRTUGauge::classRecord("CCollinsRTUGauge", makeTag("crtu"), &newObject<CCollinsRTUGauge>,
                                               &CBitmapGauge::classRecord, 0);

// ---- the unit ----

CCollinsRTU::CCollinsRTU() : CDependent(makeTag("crtu")) { hardware_ = hardware::OTHER; }

int CCollinsRTU::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("brgt")) {
        stream.readFloat(brightness);
        return kHandled;
    }
    return CDependent::handleTag(tagText, stream);
}

void CCollinsRTU::poll(float& elapsed) {
    const std::int32_t nowActive = isActive();
    if (nowActive != lastActive) {
        // Only the change from inactive to active resets the display: the unit comes up on the
        // main page with no line selected. Going inactive just updates lastActive and leaves page
        // and line as they were.
        if (lastActive == 0) {
            page = kMainPage;
            line = 0;
            pageTimer = 0.0f;
        }
        lastActive = nowActive;
    }
    // A timer of zero means no timeout is running, so the main page is never timed. When the time
    // runs out the page falls back to the main page but the selected line stays, so the next press
    // of that line's key already counts as a second press.
    if (pageTimer > 0.0f) {
        pageTimer -= elapsed;
        if (pageTimer < 0.0f) {
            page = kMainPage;
            pageTimer = 0.0f;
        }
    }
}

CCollinsRTU* CCollinsRTU::clone() const {
    auto* copy = new CCollinsRTU;
    // Assigns only the CDependent part of the object; the unit's own fields have to be copied one
    // by one below, so a new field that should survive cloning needs its own line here.
    static_cast<CDependent&>(*copy) = *this;
    copy->brightness = brightness;
    copy->pageTimer = pageTimer;
    copy->page = page;
    copy->line = line;
    return copy;
}

int CCollinsRTU::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Messages for another address or with another id go to the base class, and so do data tags
    // that the switch does not know.
    if (isAddressedBy(message) && (id == kMessageGetData || id == kMessageSetData)) {
        const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        const bool get = id == kMessageGetData;
        switch (dataTag) {
            case makeTag("brgt"):
                if (get)
                    message.answerReal(this, brightness);
                else
                    brightness = static_cast<float>(message.realValue());
                return 1;
            // 'mode' is the page number. Setting it leaves pageTimer alone: with the timer at zero
            // the new page stays until a key or another message changes it, while a timer already
            // running will still bring back the main page. The value is stored without a range
            // check; pageKnobs() gives an unknown page no knobs.
            case makeTag("mode"):
                if (get)
                    message.answerInt(this, page);
                else
                    page = message.intValue();
                return 1;
            case makeTag("line"):
                if (get)
                    message.answerInt(this, line);
                else
                    line = message.intValue();
                return 1;
            default:
                break;
        }
    }
    return CDependent::receiveMessage(id, group, message);
}

// ---- the gauge ----

bool rtuAltitudeReporting(const CTransponder& transponder) {
    return transponder.operatingMode() == CTransponder::kAltitude;
}

namespace {

// Area names by number - 1; the page copies are named like their sources but for 40 and 41.
constexpr const char* kRtuAreaNames[CCollinsRTUGauge::kAreaCount] = {
    "lin1", "lin2", "lin3", "lin4", "lin5", "btn1", "btn2", "btn3", "btn4", "btn5",  //
    "atci", "atcs", "dmeh", "1/2_", "coms", "adft", "tune", "brt_",                  //
    "cmaw", "cmaf", "cmsw", "cmsf", "nvaw", "nvaf",                                  //
    "adf1", "adf2", "adf3", "adf4", "adf5", "xpd1", "xpd2", "xpd3", "xpd4",          //
    "cmaw", "cmaf", "cmsw", "cmsf", "nvaw", "nvaf", "nvsw", "nvsf",                  //
    "adf1", "adf2", "adf3", "adf4", "adf5", "xpd1", "xpd2", "xpd3", "xpd4",
};

// The source of each page copy (areas 34 to 50). The NAV page's active knobs take the
// rectangles over line 2, where that page shows the active frequency, and its standby knobs
// those over line 3, where it shows the standby.
constexpr int kRtuCopySources[CCollinsRTUGauge::kAreaCount - CCollinsRTUGauge::kReadAreas] = {
    19, 20, 21, 22, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
};

// The function areas help and cursors try, in their order: 'btn1' ... 'brt_'.
constexpr int kRtuFunctionFirst = CCollinsRTUGauge::kButton1, kRtuFunctionCount = 13;

// Gives null when the radio found is not of class Radio, so users of the result must test it
// before each call.
template <class Radio>
Radio* rtuRadioOfKind(const CVehicle* vehicle, std::uint32_t kind, int unit) {
    return dynamic_cast<Radio*>(findRadio(vehicle, 0, kind, unit));
}

}  // namespace

CCollinsRTUGauge::CCollinsRTUGauge()
    : dme1Message(this), dme2Message(this), font(uiFontDigi), rtuMessage(this), crossRtuMessage(this) {
    // Copies the four characters of the tag without a terminating zero. stepKnob() later picks the
    // radio operation by this name, so the order of the table must match the area numbers.
    for (int i = 0; i < kAreaCount; ++i) std::memcpy(areas[i].name, kRtuAreaNames[i], 4);
}

void CCollinsRTUGauge::readFinished() {
    CBitmapGauge::readFinished();
    for (int n = 1; n <= kReadAreas; ++n) area(n).setOffset(x, y);
    // Copies are made after the loop above because they get no setOffset() call of their own. Area
    // 38, for instance, uses entry 38 - 33 - 1 = 4 of the source table, which is area 21.
    for (int n = kReadAreas + 1; n <= kAreaCount; ++n) area(n).copy(area(kRtuCopySources[n - kReadAreas - 1]));
    if (!dmeHoldName.isEmpty()) dmeHoldBitmap.loadPBM(dmeHoldName.text());
    if (!replyName.isEmpty()) replyBitmap.loadPBM(replyName.text());
}

int CCollinsRTUGauge::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // Only the first 33 names are read from the stream. The later ones repeat most of these tags
    // and get their rectangles in readFinished().
    for (int n = 1; n <= kReadAreas; ++n) {
        if (tag == makeTag(kRtuAreaNames[n - 1])) {
            area(n).readFrom(stream, 1);
            return kHandled;
        }
    }
    switch (tag) {
        // Differs from the area tag 'dmeh' only in the case of its last letter: that one is the
        // click area, this one the bitmap and its position.
        case makeTag("dmeH"):
            stream.readString(dmeHoldName);
            readPanelInt(stream, dmeHoldX);
            readPanelInt(stream, dmeHoldY);
            return kHandled;
        case makeTag("repl"):
            stream.readString(replyName);
            readPanelInt(stream, replyX);
            readPanelInt(stream, replyY);
            return kHandled;
        case makeTag("nrgb"):
            for (std::int32_t* c : {&normalRed, &normalGreen, &normalBlue}) stream.readInt(*c);
            return kHandled;
        case makeTag("hrgb"):
            for (std::int32_t* c : {&highlightRed, &highlightGreen, &highlightBlue}) stream.readInt(*c);
            return kHandled;
        case makeTag("side"):
            stream.readInt(side);
            return kHandled;
        default:
            break;
    }
    // The order here fixes the meaning of messageRead_: 0 is the unit, 1 the cross-side unit, 2
    // and 3 the DME panels. fetchValue() lists the messages in the same order, and the two must
    // stay in step.
    EventMessage* const messages[4] = {&rtuMessage, &crossRtuMessage, &dme1Message, &dme2Message};
    const std::uint32_t messageTags[4] = {makeTag("rtu_"), makeTag("xrtu"), makeTag("dme1"), makeTag("dme2")};
    for (int i = 0; i < 4; ++i) {
        if (tag != messageTags[i]) continue;
        readMessage(&stream, messages[i]);
        messageRead_[i] = true;
        return kHandled;
    }
    return CBitmapGauge::handleTag(tagText, stream);
}

void CCollinsRTUGauge::showHelp(int px, int py) {
    for (int n = kRtuFunctionFirst; n < kRtuFunctionFirst + kRtuFunctionCount; ++n) {
        StringSB text;
        // An area that contains the point but has no help text does not end the search; later
        // areas and then the base class still get their turn.
        if (area(n).contains(px, py) && area(n).showHelp(text)) {
            drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
            return;
        }
    }
    CGauge::showHelp(px, py);
}

void CCollinsRTUGauge::update() {
    CGauge::update();
    com1 = rtuRadioOfKind<CCommRadio>(vehicle, radiokind::kCom, 1);
    com2 = rtuRadioOfKind<CCommRadio>(vehicle, radiokind::kCom, 2);
    nav1 = rtuRadioOfKind<CNavRadio>(vehicle, radiokind::kNav, 1);
    nav2 = rtuRadioOfKind<CNavRadio>(vehicle, radiokind::kNav, 2);
    xpdr1 = rtuRadioOfKind<CTransponder>(vehicle, radiokind::kTransponder, 1);
    xpdr2 = rtuRadioOfKind<CTransponder>(vehicle, radiokind::kTransponder, 2);
    adf1 = rtuRadioOfKind<CAutoDirectionFinder>(vehicle, radiokind::kADF, 1);
    adf2 = rtuRadioOfKind<CAutoDirectionFinder>(vehicle, radiokind::kADF, 2);
    // Any side other than 1 counts as side 2. Each call picks the units by side again, so a unit
    // swapped in with line key 5 lasts only until the next update().
    const bool first = side == 1;
    com = first ? com1 : com2;
    nav = first ? nav1 : nav2;
    adf = first ? adf1 : adf2;
    xpdr = first ? xpdr1 : xpdr2;
}

void CCollinsRTUGauge::fetchValue() {
    CGauge::fetchValue();
    EventMessage* const messages[4] = {&rtuMessage, &crossRtuMessage, &dme1Message, &dme2Message};
    CEventHandler* answered[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Messages that were not in the stream are not sent, and the pointers belonging to them
        // keep their values.
        if (!messageRead_[i]) continue;
        messages[i]->request(kMessageGetData);
        answered[i] = messages[i]->responder;
    }
    // A responder of another class becomes null here, which is why the handlers test rtu and dme
    // before use.
    if (messageRead_[0]) rtu = dynamic_cast<CCollinsRTU*>(answered[0]);
    if (messageRead_[1]) crossRtu = dynamic_cast<CCollinsRTU*>(answered[1]);
    if (messageRead_[2]) dme1 = dynamic_cast<CDMEPanel*>(answered[2]);
    if (messageRead_[3]) dme2 = dynamic_cast<CDMEPanel*>(answered[3]);
    // The DME panel is picked here rather than in update(), since dme1 and dme2 are only found by
    // the requests above.
    dme = side == 1 ? dme1 : dme2;
}

void CCollinsRTUGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (!dmeHoldName.isEmpty()) findArtFile(dmeHoldName.text(), list);
    if (!replyName.isEmpty()) findArtFile(replyName.text(), list);
}

// Gives the range of knob areas that are live on the current page. With no unit or an unknown page
// the count is 0, so the callers' loops do not run at all. The same spot on the panel can thus be
// a different knob on each page.
void CCollinsRTUGauge::pageKnobs(int& first, int& count) const {
    first = count = 0;
    if (!rtu) return;
    switch (rtu->page) {
        case CCollinsRTU::kMainPage:
            first = kComMain;
            // Takes in everything from the first COM knob up to the last area read from the
            // stream, so the main page uses the original areas and the other pages use the copies.
            count = kReadAreas - kComMain + 1;
            break;
        case CCollinsRTU::kComPage:
            first = kComPage;
            count = 4;
            break;
        case CCollinsRTU::kNavPage:
            first = kNavPage;
            count = 4;
            break;
        case CCollinsRTU::kAdfPage:
            first = kAdfPage;
            count = 5;
            break;
        case CCollinsRTU::kAtcPage:
            first = kXpdrPage;
            count = 4;
            break;
        default:
            break;
    }
}

int CCollinsRTUGauge::setCursor(std::int32_t px, std::int32_t py) {
    // Function areas are tried first and need no unit; the knobs after them depend on its page.
    for (int n = kRtuFunctionFirst; n < kRtuFunctionFirst + kRtuFunctionCount; ++n)
        if (area(n).contains(px, py)) return area(n).applyCursor();
    if (!rtu) return CGauge::setCursor(px, py);
    int first = 0, count = 0;
    pageKnobs(first, count);
    for (int n = first; n < first + count; ++n) {
        if (!area(n).contains(px, py)) continue;
        area(n).setUserValue1(1);
        return area(n).applyCursor();
    }
    return CGauge::setCursor(px, py);
}

// Repeats the choice made in update() and fetchValue() so that the new side applies at once, DME
// panel included.
void CCollinsRTUGauge::selectSide(int newSide) {
    side = newSide;
    const bool first = side == 1;
    com = first ? com1 : com2;
    nav = first ? nav1 : nav2;
    adf = first ? adf1 : adf2;
    xpdr = first ? xpdr1 : xpdr2;
    dme = first ? dme1 : dme2;
}

void CCollinsRTUGauge::toggleAltitudeReporting() {
    if (!xpdr) return;
    xpdr->setOperatingMode(rtuAltitudeReporting(*xpdr) ? CTransponder::kOn : CTransponder::kAltitude);
    // The transponder that is not selected is switched off whichever way the toggle went, so at
    // most one of the two is left reporting.
    CTransponder* other = xpdr == xpdr1 ? xpdr2 : xpdr1;
    if (other) other->setOperatingMode(CTransponder::kOff);
}

void CCollinsRTUGauge::pressLineKey(int n) {
    if (!rtu) return;
    std::int32_t page = rtu->page, line = rtu->line;
    // Taken before line is changed: the first press of a key selects its line, and only a press on
    // the line already selected triggers the action.
    const bool again = line == n;
    const bool adfMode = adf && (adf->adfFlags() & CAutoDirectionFinder::kAdfMode) != 0;
    // Key 5 selects line 5 everywhere; a second press swaps to the other unit of the page.
    if (n == 5) {
        line = 5;
        // If the other unit is not fitted, com becomes null and the calls on it are skipped; a
        // further press goes back to the first. NAV and ADF work the same way.
        if (again && page == CCollinsRTU::kComPage) com = com == com1 ? com2 : com1;
        if (again && page == CCollinsRTU::kNavPage) nav = nav == nav1 ? nav2 : nav1;
        if (again && page == CCollinsRTU::kAdfPage) adf = adf == adf1 ? adf2 : adf1;
    } else {
        // Combines page and key into one number: the main page is 0, so key 2 gives 2 there, 12 on
        // the COM page and 32 on the ADF page.
        switch (page * 10 + n) {
            case 1:  // main page
                line = 1;
                // The line stays 1 on the new page, so pressing key 1 once more arrives at case 11
                // with again set and returns straight to the main page. Keys 3 and 4 pair up with
                // cases 23 and 34 in the same way.
                if (again) page = CCollinsRTU::kComPage;
                break;
            case 2:
                line = 2;
                if (again && com) com->swap();
                break;
            case 3:
                line = 3;
                if (again) page = CCollinsRTU::kNavPage;
                break;
            case 4:
                line = 4;
                if (again) page = CCollinsRTU::kAdfPage;
                break;
            case 11:  // COM page
                line = 1;
                if (again) page = CCollinsRTU::kMainPage;
                break;
            case 12:
                line = 2;
                if (again && com) com->swap();
                break;
            case 14:
            case 22:
            case 24:
            case 44:
                line = n;
                break;
            case 23:  // NAV page
                line = 3;
                if (again) page = CCollinsRTU::kMainPage;
                break;
            case 31:  // ADF page
                line = 1;
                if (again && adf) adf->bfoButton();
                break;
            case 32:
                // Keys 2 and 3 share one button call, guarded in opposite ways: key 2 acts only
                // outside ADF mode and key 3 only within it, so neither does anything when its
                // condition is already met. Neither moves the selected line.
                if (adf && !adfMode) adf->adfButton();
                break;
            case 33:
                if (adf && adfMode) adf->adfButton();
                break;
            case 34:
                line = 4;
                if (again) page = CCollinsRTU::kMainPage;
                break;
            case 41:  // transponder page
                line = 1;
                if (again) toggleAltitudeReporting();
                break;
            // Combinations without a case keep page and line, but the press still restarts the
            // timeout below.
            default:
                break;
        }
    }
    rtu->page = page;
    rtu->line = line;
    // Every key press off the main page starts the full page time again; on the main page zero
    // stops the timer.
    rtu->pageTimer = page != CCollinsRTU::kMainPage ? CCollinsRTU::kPageTime : 0.0f;
}

// Returns 1 only when a knob is caught, with this gauge as target; the knob itself is not turned
// until mouseHold() runs. All other clicks are complete on return and give 0.
int CCollinsRTUGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!rtu) return 0;
    for (int k = 0; k < 5; ++k) {
        if (area(kButton1 + k).contains(px, py)) {
            pressLineKey(k + 1);
            return 0;
        }
    }
    int first = 0, count = 0;
    pageKnobs(first, count);
    // Knobs come before the line areas because their rectangles lie over the lines; in the other
    // order a click on a knob would select the line instead.
    for (int n = first; n < first + count; ++n) {
        if (!area(n).contains(px, py)) continue;
        heldArea = &area(n);
        if (target) *target = this;
        return 1;
    }
    for (int k = 0; k < 5; ++k) {
        if (area(kLine1 + k).contains(px, py)) {
            pressLineKey(k + 1);
            return 0;
        }
    }
    if (area(kIdent).contains(px, py) && xpdr) xpdr->ident();
    if (area(kStandby).contains(px, py) && xpdr) {
        // Any setting other than kOn leads to kOn, and only then is the other transponder put in
        // standby, so that the two are not both switched on from here.
        if (xpdr->modeSwitchSetting() == CTransponder::kOn) {
            xpdr->setModeSwitch(CTransponder::kStandby);
        } else {
            xpdr->setModeSwitch(CTransponder::kOn);
            if (CTransponder* other = xpdr == xpdr1 ? xpdr2 : xpdr1) other->setModeSwitch(CTransponder::kStandby);
        }
    }
    if (area(kDmeHold).contains(px, py) && dme) {
        // Leaving hold returns to the NAV radio currently selected, which may be the other side's
        // after a swap with line key 5.
        if (dme->getMode() == CDMEPanel::kHold)
            dme->setMode(nav == nav1 ? CDMEPanel::kNav1 : CDMEPanel::kNav2);
        else
            dme->setMode(CDMEPanel::kHold);
    }
    if (area(kSideSwitch).contains(px, py)) selectSide(side == 1 ? 2 : 1);
    return 0;
}

int CCollinsRTUGauge::mouseHold(std::int32_t, std::int32_t, std::int32_t buttons) {
    if (!heldArea) return 1;
    // Counts in frame time, so the turning speed does not follow the frame rate. At most one step
    // is made per call, and the timer is reloaded only after it has dropped below zero.
    holdTimer -= frameStep;
    if (holdTimer >= 0) return 1;
    holdTimer = kHoldRepeat;
    stepKnob(*heldArea, buttons);
    return 1;
}

void CCollinsRTUGauge::stepKnob(const CClickArea& knob, std::int32_t buttons) {
    // Bit 1 turns up and wins over bit 0, which turns down.
    if ((buttons & 3) == 0) return;
    const bool up = (buttons & 2) != 0;
    // Dispatches on the name and not the area number, so an original area and its page copy act
    // alike: 'cmaw' is both area 19 and area 34.
    const std::uint32_t name = makeTag(knob.name);
    // Chooses the up or down method by direction and passes on which frequency to change, 0 for
    // the active and 1 for the standby. Without a radio the turn is ignored.
    const auto turnCom = [&](void (CCommRadio::*upOp)(int), void (CCommRadio::*downOp)(int), int which) {
        if (com) (com->*(up ? upOp : downOp))(which);
    };
    const auto turnNav = [&](void (CNavRadio::*upOp)(int), void (CNavRadio::*downOp)(int), int which) {
        if (nav) (nav->*(up ? upOp : downOp))(which);
    };
    switch (name) {
        case makeTag("cmaw"):
            turnCom(&CCommRadio::wholeUp, &CCommRadio::wholeDown, 0);
            return;
        case makeTag("cmaf"):
            turnCom(&CCommRadio::fractionKnobUp, &CCommRadio::fractionKnobDown, 0);
            return;
        case makeTag("cmsw"):
            turnCom(&CCommRadio::wholeUp, &CCommRadio::wholeDown, 1);
            return;
        case makeTag("cmsf"):
            turnCom(&CCommRadio::fractionKnobUp, &CCommRadio::fractionKnobDown, 1);
            return;
        case makeTag("nvaw"):
            turnNav(&CNavRadio::wholeUp, &CNavRadio::wholeDown, 0);
            return;
        case makeTag("nvaf"):
            turnNav(&CNavRadio::fractionKnobUp, &CNavRadio::fractionKnobDown, 0);
            return;
        case makeTag("nvsw"):
            turnNav(&CNavRadio::wholeUp, &CNavRadio::wholeDown, 1);
            return;
        case makeTag("nvsf"):
            turnNav(&CNavRadio::fractionKnobUp, &CNavRadio::fractionKnobDown, 1);
            return;
        default:
            break;
    }
    // 'adf1' ... 'adf4' turn the thousands down to the units; 'xpd1' ... 'xpd4' the code's
    // digits from the left.
    for (int digit = 1; digit <= 4; ++digit) {
        // Builds the tag for this digit, so digit 3 compares with 'adf3' and 'xpd3'. A name that
        // matches none of the four leaves the loop without effect.
        char adfName[5] = {'a', 'd', 'f', static_cast<char>('0' + digit), 0};
        char xpdName[5] = {'x', 'p', 'd', static_cast<char>('0' + digit), 0};
        if (name == makeTag(adfName) && adf) {
            using Step = void (CRadio::*)();
            // Indexed by digit - 1, while the radio numbers its digits from the right: 'adf1'
            // takes entry 0, digit3, and 'adf4' takes entry 3, digit0. Both tables must keep the
            // same order.
            static constexpr Step kUp[4] = {&CRadio::digit3Up, &CRadio::digit2Up, &CRadio::digit1Up, &CRadio::digit0Up};
            static constexpr Step kDown[4] = {&CRadio::digit3Down, &CRadio::digit2Down, &CRadio::digit1Down,
                                              &CRadio::digit0Down};
            (adf->*(up ? kUp : kDown)[digit - 1])();
            return;
        }
        if (name == makeTag(xpdName) && xpdr) {
            if (up)
                xpdr->digitUp(digit, xpdr->activeCodeIndex());
            else
                xpdr->digitDown(digit, xpdr->activeCodeIndex());
            return;
        }
    }
}
