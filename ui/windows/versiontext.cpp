/*
 * Unpacks kProgramVersion into three placeholders, lowest byte first: 0x00010002 gives 2, 0 and 1,
 * hence "2.0.1".
 */
#include "ui/windows/versiontext.h"

#include "support/stringsb.h"

StringSB& versionText(StringSB& out) {
    out = "<<1>>.<<2>>.<<3>>";
    out.fillInt(static_cast<std::int32_t>(kProgramVersion & 0xFF));
    out.fillInt(static_cast<std::int32_t>((kProgramVersion >> 8) & 0xFF));
    out.fillInt(static_cast<std::int32_t>(kProgramVersion >> 16));
    return out;
}
