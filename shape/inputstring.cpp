#include "shape/inputstring.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/clipboard.h"

namespace {

std::unique_ptr<std::string> privateClipboard;

bool isPrintableCharacter(unsigned char c) { return c >= 32 && c != 127; }

}  // namespace

void putClipboardText(const char* text) {
    if (!text) text = "";
    platform::putClipboardText(text);
    if (!privateClipboard) privateClipboard = std::make_unique<std::string>();
    *privateClipboard = text;
}

const char* clipboardCopy() { return privateClipboard ? privateClipboard->c_str() : nullptr; }

void freeClipboardCopy() { privateClipboard.reset(); }

void CInputString::start(const char* initial, int maximumSize, bool hide) {
    maximum = maximumSize < kMaxMaximum ? maximumSize : kMaxMaximum;
    if (maximum < 1) maximum = 1;
    hidden = hide ? 1 : 0;
    length = 0;
    if (initial) {
        while (length < maximum - 1 && initial[length]) {
            text[length] = initial[length];
            ++length;
        }
    }
    text[length] = 0;
    cursor = length;
    anchor = 0;
}

void CInputString::deleteRange(int from, int to) {
    if (from < 0) from = 0;
    if (to > length) to = length;
    if (from >= to) return;
    std::memmove(text + from, text + to, static_cast<std::size_t>(length - to + 1));
    length -= to - from;
    if (length < cursor) cursor = length;
}

void CInputString::deleteSelection() {
    if (anchor < cursor) {
        deleteRange(anchor, cursor);
        cursor = anchor;
    } else if (cursor < anchor) {
        deleteRange(cursor, anchor);
        anchor = cursor;
    }
}

void CInputString::copySelection() {
    // A hidden field holds a password: it never leaves the field.
    if (hidden || anchor == cursor) return;
    const int from = anchor < cursor ? anchor : cursor;
    const int to = anchor < cursor ? cursor : anchor;
    putClipboardText(std::string(text + from, text + to).c_str());
}

void CInputString::insertCharacter(int c) {
    if (cursor < maximum - 1) {
        if (length < maximum - 1) ++length;
        // In a full field the last character drops off the end.
        for (int i = length - 1; i > cursor; --i) text[i] = text[i - 1];
        text[cursor] = static_cast<char>(c);
        ++cursor;
    }
    text[length] = 0;
    anchor = cursor;
}

void CInputString::typeCharacter(int c) {
    if (anchor != cursor) deleteSelection();
    insertCharacter(c);
}

void CInputString::backspace() {
    if (cursor > 0) {
        --cursor;
        deleteRange(cursor, cursor + 1);
    }
    anchor = cursor;
}

void CInputString::paste() {
    std::string system;
    if (platform::getClipboardText(system)) {
        if (!privateClipboard) privateClipboard = std::make_unique<std::string>();
        *privateClipboard = system;
    }
    if (privateClipboard) {
        for (const char* p = privateClipboard->c_str(); *p; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c >= 128) break;
            if (isPrintableCharacter(c)) insertCharacter(c);
        }
    }
    anchor = cursor;
}
