/*
 * Keeps one code page number for the whole process and judges lead bytes by the last one set.
 */
#include "platform/codepage.h"

namespace platform {

namespace {
int codePage = 1252;
}  // namespace

void setSystemCodePage(int page) { codePage = page; }

int systemCodePage() { return codePage; }

bool isSystemLeadByte(unsigned char c) {
    switch (codePage) {
        case 932:
            // The gap matters: 0xA1 to 0xDF are single-byte half-width katakana.
            return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        case 936:
        case 949:
        case 950:
            return c >= 0x81 && c <= 0xFE;
        default:
            return false;
    }
}

}  // namespace platform
