// Feeds arbitrary text to a slider as its value format, the first four bytes being its value:
// the value label must get at most 255 characters, the format must read back as given, and a
// format the check lets through must hold no conversion but floating ones and "%%".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/testing/fuzz_testing.h"
#include "ui/toolkit/scrollbars.h"

namespace {

struct SliderFuzzLabel : CComponent {
    void setText(const char* t) override { text = t ? t : ""; }
    std::string text;
};

CSlider* sliderFuzzSlider = nullptr;
SliderFuzzLabel* sliderFuzzLabel = nullptr;

void sliderFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

// Every '%' starts "%%" or a conversion ending in a floating conversion letter.
bool sliderFuzzOnlyFloats(const std::string& format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (++i < format.size() && format[i] == '%') continue;
        while (i < format.size() && !std::strchr("fFeEgGaA", format[i])) {
            if (!std::strchr("-+ #0123456789.l", format[i])) return false;
            ++i;
        }
        if (i >= format.size()) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("scrollbars_fuzz");
    sliderFuzzSlider = new CSlider;
    sliderFuzzLabel = new SliderFuzzLabel;
    sliderFuzzSlider->setValueLabel(sliderFuzzLabel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4 || size > 4096) return 0;
    float value = 0;
    std::memcpy(&value, data, sizeof value);
    const std::string format(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::string text = format.substr(0, format.find('\0'));
    CSlider& slider = *sliderFuzzSlider;
    slider.minimum = -1e30f;
    slider.maximum = 1e30f;
    slider.value = value;
    slider.setText(text.c_str());
    sliderFuzzCheck(sliderFuzzLabel->text.size() < CSlider::kFormatBuffer);
    char back[4200];
    sliderFuzzCheck(std::string(slider.getText(back, sizeof back)) == text);
    if (isSliderFormatUsable(text.c_str())) sliderFuzzCheck(sliderFuzzOnlyFloats(text));
    return 0;
}
