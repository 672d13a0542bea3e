// The system's code page and its lead-byte test for double-byte texts. The code page is
// 1252 (no double-byte characters) unless a double-byte one (932, 936, 949, 950) is chosen.
#pragma once

namespace platform {

void setSystemCodePage(int codePage);
int systemCodePage();
bool isSystemLeadByte(unsigned char c);

}  // namespace platform
