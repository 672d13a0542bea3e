// Test support for radio heads: a vehicle that answers the heads' radio requests ('getd' with
// GROUP 'radi', the unique id in the ENGINE word) from radios the test hands it, radios
// powered on from the start, and a digit font whose glyphs can be read back from a frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "core/object/eventmsg.h"
#include "core/radio/commradio.h"
#include "core/radio/navradio.h"
#include "engine/bitfont.h"
#include "engine/testing/pbm_files.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

class CRadioTestVehicle : public COfferingVehicle {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (group != makeTag("radi")) return COfferingVehicle::receiveMessage(id, group, message);
        if (id != kMessageGetData || silent) return 0;
        ++requests;
        lastHardware = message.addressPart(kAddressHardware);
        void* slot = nullptr;
        if (!message.getVoidPointer(slot) || !slot) return 0;
        const auto found = radios.find(static_cast<std::uint32_t>(message.addressPart(kAddressEngine)));
        *static_cast<CRadio**>(slot) = found == radios.end() ? nullptr : found->second;
        message.setResponder(this);
        return 1;
    }
    // The radio answered for a unique id ("nav1" ...).
    void offer(const char* uniqueId, CRadio* radio) { radios[makeTag(uniqueId)] = radio; }

    std::map<std::uint32_t, CRadio*> radios;
    bool silent = false;  // nobody answers
    int requests = 0;
    std::int32_t lastHardware = -1;
};

template <class Radio>
class CPoweredRadio : public Radio {
public:
    CPoweredRadio() { this->setActive(1); }
};
using CPoweredNavRadio = CPoweredRadio<CNavRadio>;
using CPoweredCommRadio = CPoweredRadio<CCommRadio>;

// A digit font whose glyphs tell their character by their height: '-' (45) one row, '.' two,
// '/' three, '0' four ... '9' thirteen; every glyph 2 pixels wide and top-aligned, advancing 3. It stands
// for "ftdigi9.fnt" and "ftdigi13.fnt" while it lives; the shared fonts come back afterwards.
// Made in the current folder's "art" (a ScopedCockpitWorld's).
class ScopedHeightDigitFont {
public:
    static constexpr int kFirst = 45, kCount = 13, kAdvance = 3;

    ScopedHeightDigitFont() : digi_(uiFontDigi), dg13_(uiFontDg13) {
        constexpr int width = kCount * 3, height = kCount + 2;
        constexpr std::uint8_t back = 255, marker = 2, ink = 100;
        std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height, back);
        for (int k = 0; k < kCount; ++k) {
            for (int column = 3 * k; column < 3 * k + 2; ++column) {
                raw[static_cast<std::size_t>(column)] = marker;
                for (int row = 1; row <= k + 1; ++row) raw[static_cast<std::size_t>(row) * width + column] = ink;
            }
        }
        for (int column = 0; column < width; ++column)
            raw[static_cast<std::size_t>(height - 1) * width + column] = marker;
        pbmfiles::writeBytes("art/hdigits.raw", raw);
        pbmfiles::writeBytes("art/hdigits.act", std::vector<std::uint8_t>(768, 0));
        font.addFont("hdigits.raw", width, height, kFirst, 0, back);
        uiFontDigi = &font;
        uiFontDg13 = &font;
    }
    ~ScopedHeightDigitFont() {
        uiFontDigi = digi_;
        uiFontDg13 = dg13_;
    }
    ScopedHeightDigitFont(const ScopedHeightDigitFont&) = delete;
    ScopedHeightDigitFont& operator=(const ScopedHeightDigitFont&) = delete;

    // The characters drawn in a 32-bit frame from (x, y), one glyph every kAdvance pixels, read
    // back by their heights; stops at the first column without ink.
    template <class Frame>
    static std::string textAt(const Frame& frame, int x, int y, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            int rows = 0;
            while (rows < kCount && frame.pixel(x + i * kAdvance, y + rows) != 0) ++rows;
            if (rows == 0) break;
            text += static_cast<char>(kFirst + rows - 1);
        }
        return text;
    }

    CBitFont font;

private:
    CBitFont* digi_;
    CBitFont* dg13_;
};
