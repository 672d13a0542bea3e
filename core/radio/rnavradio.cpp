/*
 * Formats the DME readouts of a navigation receiver as text for a radio head. The three text
 * methods share the test in receivesDME, start from dashes, and replace them only when the stored
 * value fits the display. They read the public dme fields and change nothing in the radio.
 */
#include "core/radio/rnavradio.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/navdb/navaid.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CRNavRadio::classRecord("CRNavRadio", makeTag("rnav"), nullptr, &CNavRadio::classRecord, 0);

CRNavRadio::CRNavRadio() : CRNavRadio(nullptr) {}

CRNavRadio::CRNavRadio(CVehicle* owner) : CNavRadio(owner, makeTag("rnav")) {
    kindBits_ = radiokind::kNav | radiokind::kDME;
}

void CRNavRadio::classSignature(char (&out)[5]) const { std::memcpy(out, "rnav", 5); }

CRNavRadio* CRNavRadio::clone() const {
    auto* copy = new CRNavRadio(ownerVehicle());
    // No assign is declared in this class, so the DME fields of the copy keep their zero
    // initializers.
    copy->assign(*this);
    return copy;
}

bool CRNavRadio::receivesDME() const {
    const CBasicNavaid* station = tunedStation();
    return station && station->hasDME();
}

void CRNavRadio::distanceText(StringSB& out) const {
    char text[32] = "---";
    if (receivesDME() && dmeDistance >= 0.0) {
        if (dmeDistance < 100.0) {
            std::strcpy(text, "00.0");
            // Below 10 the number is written one place in, after the first zero of "00.0", so 4.56
            // gives "04.6". The size is one short of the buffer to suit that offset.
            std::snprintf(text + (dmeDistance < 10.0 ? 1 : 0), sizeof text - 1, "%2.1f", dmeDistance);
        } else if (dmeDistance <= 999.0) {
            std::snprintf(text, sizeof text, "%03d", static_cast<int>(dmeDistance));
        }
    }
    out = text;
}

void CRNavRadio::groundSpeedText(StringSB& out) const {
    char text[32] = "---";
    // A speed past the int range cannot reach the text either way.
    if (receivesDME() && dmeSpeed <= 999.0 && dmeSpeed > -1.0e9)
        std::snprintf(text, sizeof text, "%03d", static_cast<int>(dmeSpeed));
    out = text;
}

void CRNavRadio::timeText(StringSB& out) const {
    char text[16] = "--";
    if (receivesDME() && dmeMinutes <= 99) std::snprintf(text, sizeof text, "%02d", static_cast<int>(dmeMinutes));
    out = text;
}
