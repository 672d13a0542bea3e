// The KT 76 transponder: a transponder with a keypad. In standby the pilot types a new code
// digit by digit on eight keys (0 to 7); the typed digits show in the code window and are
// committed five seconds after the first key, or at once when another control is used.
#pragma once

#include <cstdint>

#include "core/radio/transponder.h"

class CBKXPDRKT76Radio : public CTransponder {
public:
    static const SClassInfo classRecord;
    // 1/65536 s from the first typed digit to the commit.
    static constexpr std::int32_t kEntryTime = 5 * 65536;

    CBKXPDRKT76Radio();
    explicit CBKXPDRKT76Radio(CVehicle* owner);
    ~CBKXPDRKT76Radio() override = default;

    // ---- the bases' operations ----
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    void poll(float& elapsed) override;
    CBKXPDRKT76Radio* clone() const override;
    // A code outside 0 to 7777 is refused; a taken one also closes the entry.
    int setActiveFrequency(const CFreq& code) override;
    std::int32_t setCode(std::int32_t value) override;
    // The typed entry in standby, on and altitude modes; the transponder's text otherwise.
    void codeText(StringSB& out) const override;
    // Another control commits an open entry first.
    void keyPressed() override;
    // The CLR key: drops the last typed digit of an open entry in standby.
    void clear() override;

    // ---- operations the keypad adds ----
    virtual void copyFromKT76(const CBKXPDRKT76Radio& other);
    // Digit key n (0 to 7), powered and in standby only.
    virtual void keyDigit(int n);
    virtual void clearDigit() { clear(); }

    // ---- plain ----
    const char* entryText() const { return entryText_; }
    std::int32_t entryCount() const { return entryCount_; }
    std::int32_t entryTimer() const { return entryTimer_; }

private:
    void commitEntry();
    void showActiveCode();

    char entryText_[8] = {};
    std::int32_t entryCount_ = 0;
    std::int32_t entryTimer_ = 0;
};
