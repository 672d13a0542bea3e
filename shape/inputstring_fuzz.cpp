// Feeds arbitrary bytes to a text field as clipboard text another program put there: the first
// byte picks the field's size and the cursor, the rest is pasted twice and edited; the field
// must stay within its size, terminated, with the cursor and anchor inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shape/inputstring.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("inputstring_fuzz");
    return 0;
}

namespace {

void checkField(const CInputString& field) {
    if (field.length < 0 || field.length > field.maximum - 1 || field.maximum > CInputString::kMaxMaximum) std::abort();
    if (field.text[field.length] != 0 || std::strlen(field.text) != static_cast<std::size_t>(field.length)) std::abort();
    if (field.cursor < 0 || field.cursor > field.length || field.anchor < 0 || field.anchor > field.length) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 14) return 0;
    const std::string clip(reinterpret_cast<const char*>(data) + 1, size - 1);
    putClipboardText(clip.c_str());
    CInputString field;
    field.start("start", 1 + data[0] % 320, (data[0] & 1) != 0);
    checkField(field);
    field.cursor = field.anchor = data[0] % (field.length + 1);
    field.paste();
    checkField(field);
    field.anchor = 0;
    field.paste();
    checkField(field);
    field.copySelection();
    field.typeCharacter('x');
    field.backspace();
    // A range leaves the anchor where it was; the selection's deletion brings it back.
    field.deleteRange(data[0] % 7, data[0] % 13);
    field.copySelection();
    field.deleteSelection();
    checkField(field);
    freeClipboardCopy();
    return 0;
}
