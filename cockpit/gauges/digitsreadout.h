// 'drog' CDigitsReadoutGauge: a numeric or text readout of one subsystem value, drawn with a
// bitmap digit set (frames 0 to 9 and the point as 10) or with a panel font, blanked by a
// power message answering 0 or by an inactive subsystem, with night art while it is not day.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cockpit/framework/gauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CBitFont;

// What a readout's display format is given.
enum class EReadoutValue { kInteger, kReal, kText };

// True when the panel file's format holds exactly one conversion, of the value's kind ('d' or
// 'i' for an integer, 'f', 'e' or 'g' for a real, 's' for a text), with flags, width and
// precision but no length or '*'; "%%" is a literal.
bool isReadoutFormatFor(const char* format, EReadoutValue kind);

// The readout's text of a value, formatted with the format when it fits the value and else
// with the default one, cut to the buffer.
void formatReadout(char* out, std::size_t size, const char* format, EReadoutValue kind, std::int32_t whole,
                   double real, const char* text);

class CDigitsReadoutGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kTextSize = 64;
    enum EJustify : std::int32_t { kLeft = 0, kRight = 1, kCentre = 2 };
    enum EFont : std::int32_t { kDigits9, kDigits13, kMicro5, kAscii10, kTiny7 };

    CDigitsReadoutGauge();

    int handleTag(const char* tagText, CStream& stream) override;
    // The spacing becomes the font's widest character (a 'spac' read before is replaced).
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    void drawNeedles() override;

    CBitFont* font() const;
    // The text the readout shows for the message's present value.
    void readoutText(char (&out)[kTextSize]) const;

    CPackedBitmapSet digitSet;
    StringSB digitSetName;  // 'bmap'
    CPackedBitmapSet nightSet;
    StringSB nightSetName;  // 'nbmp'
    CPackedBitmap nightBackground;
    StringSB nightBackgroundName;  // 'nbak'
    std::int32_t nightX = 0, nightY = 0;
    std::int32_t spacing = 0;  // 'spac'
    std::int32_t red = 215, green = 90, blue = 0;  // 'frgb'
    StringSB readoutFormat;                        // 'dfmt', checked against each value
    double multiplier = 1.0;                       // 'mult'
    std::int32_t fontChoice = kDigits9;            // 'ft13', 'micr', 'smal', 'tiny'
    std::int32_t justification = kLeft;           // 'just'
    EventMessage powerMessage;                     // 'powr'

private:
    void drawDigits(const char* text, std::int64_t left, std::int64_t top);
    void drawText(const char* text, std::int64_t left, std::int64_t top);
};
