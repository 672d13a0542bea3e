/*
 * Adds typed code entry to the transponder. keyDigit opens an entry and starts entryTimer_, clear
 * edits it, and poll or keyPressed ends it through commitEntry, which hands the number to setCode.
 * entryText_ doubles as the code window's text, so showActiveCode refills it after a code is set;
 * a timer of 0 means that no entry is open.
 */
#include "core/radio/kt76radio.h"

#include <cstdlib>
#include <cstring>

#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CBKXPDRKT76Radio::classRecord("CBKXPDRKT76Radio", makeTag("kt76"), nullptr,
                                               &CTransponder::classRecord, 0);

CBKXPDRKT76Radio::CBKXPDRKT76Radio() : CBKXPDRKT76Radio(nullptr) {}

CBKXPDRKT76Radio::CBKXPDRKT76Radio(CVehicle* owner) : CTransponder(owner, makeTag("kt76")) { showActiveCode(); }

void CBKXPDRKT76Radio::classSignature(char (&out)[5]) const { std::memcpy(out, "kt76", 5); }

CBKXPDRKT76Radio* CBKXPDRKT76Radio::clone() const {
    auto* copy = new CBKXPDRKT76Radio(ownerVehicle());
    copy->copyFromKT76(*this);
    return copy;
}

void CBKXPDRKT76Radio::copyFromKT76(const CBKXPDRKT76Radio& other) {
    copyFrom(other);
    std::memcpy(entryText_, other.entryText_, sizeof entryText_);
    entryCount_ = other.entryCount_;
    entryTimer_ = other.entryTimer_;
}

void CBKXPDRKT76Radio::showActiveCode() {
    std::memset(entryText_, 0, sizeof entryText_);
    activeFrequency_.format(entryText_, sizeof entryText_, 4, 0);
    entryCount_ = 0;
    entryTimer_ = 0;
}

void CBKXPDRKT76Radio::poll(float& elapsed) {
    CTransponder::poll(elapsed);
    if (!isPowered()) return;
    // In any other mode the countdown is dropped without a commit.
    if (operatingMode_ != kStandby && operatingMode_ != kOn && operatingMode_ != kAltitude) {
        entryTimer_ = 0;
        return;
    }
    if (entryTimer_ == 0) return;
    // With kEntryTime at 327680, 4.9 s takes off 321121 and leaves 6559; another 0.2 s takes
    // 13107, which goes below zero and commits.
    entryTimer_ -= static_cast<std::int32_t>(elapsed * 65535.0);
    if (entryTimer_ < 0) commitEntry();
}

int CBKXPDRKT76Radio::setActiveFrequency(const CFreq& code) {
    if (code.toMHz() < 0.0 || code.toMHz() > 7777.0) return 0;
    activeFrequency_ = code;
    codes_[0] = activeFrequency_;
    broadcast(makeTag("tune"), kindBits_, this);
    showActiveCode();
    return 1;
}

std::int32_t CBKXPDRKT76Radio::setCode(std::int32_t value) {
    // The base must run first, since showActiveCode formats the code that is active by then.
    const std::int32_t result = CTransponder::setCode(value);
    showActiveCode();
    return result;
}

void CBKXPDRKT76Radio::codeText(StringSB& out) const {
    if (!isPowered()) {
        out = "";
        return;
    }
    if (operatingMode_ == kStandby || operatingMode_ == kOn || operatingMode_ == kAltitude) {
        out = entryText_;
        return;
    }
    CTransponder::codeText(out);
}

void CBKXPDRKT76Radio::keyPressed() {
    if (entryTimer_ > 0) commitEntry();
}

void CBKXPDRKT76Radio::clear() {
    if (!isPowered() || operatingMode_ != kStandby || entryTimer_ == 0) return;
    if (entryCount_ > 0) --entryCount_;
    entryText_[entryCount_] = 0;
}

void CBKXPDRKT76Radio::keyDigit(int n) {
    if (!isPowered() || operatingMode_ != kStandby || n < 0 || n > 7) return;
    if (entryTimer_ == 0) {
        entryTimer_ = kEntryTime;
        entryCount_ = 0;
        std::memset(entryText_, 0, 5);
    }
    entryText_[entryCount_] = static_cast<char>('0' + n);
    // The index stops at 3, so a fifth key overwrites the fourth place: 1, 2, 3, 4, 5 gives 1235.
    if (entryCount_ < 3) ++entryCount_;
}

void CBKXPDRKT76Radio::commitEntry() {
    // Untyped places become zeros: a lone 3 commits as 3000. Base 10 in the conversion below keeps
    // a leading zero from meaning octal.
    for (int i = 0; i < 4; ++i)
        if (entryText_[i] == 0) entryText_[i] = '0';
    entryText_[4] = 0;
    setCode(static_cast<std::int32_t>(std::strtol(entryText_, nullptr, 10)));
    replyTimer_ = kPowerUpReplyTime;
    entryTimer_ = 0;
}
