/*
 * Keeps a panel head's lateral mode and on/off state as a radio; clone builds a head for the same
 * owner and copyFrom then fills it in.
 */
#include "core/radio/kap140radio.h"

#include <cstring>

#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CBKKAP140Radio::classRecord("CBKKAP140Radio", makeTag("ka14"), nullptr, &CRadio::classRecord, 0);

CBKKAP140Radio::CBKKAP140Radio() : CBKKAP140Radio(nullptr) {}

CBKKAP140Radio::CBKKAP140Radio(CVehicle* owner) : CRadio(owner, makeTag("ka14")) { kindBits_ = 0; }

void CBKKAP140Radio::classSignature(char (&out)[5]) const { std::memcpy(out, "ka14", 5); }

CBKKAP140Radio* CBKKAP140Radio::clone() const {
    auto* copy = new CBKKAP140Radio(ownerVehicle());
    copy->copyFrom(*this);
    return copy;
}

void CBKKAP140Radio::copyFrom(const CBKKAP140Radio& radio) {
    assign(radio);
    lateralMode_ = radio.lateralMode_;
    headEngaged_ = radio.headEngaged_;
}

void CBKKAP140Radio::lateralModeText(StringSB& text) const {
    static const char* const kNames[] = {"HDG", "NAV", "APR", "REV"};
    // Modes start at 1, so kReverse (4) reads index 3, "REV"; the range test must come first
    // because another mode would index outside the table.
    if (lateralMode_ >= kHeading && lateralMode_ <= kReverse) text = kNames[lateralMode_ - kHeading];
}
