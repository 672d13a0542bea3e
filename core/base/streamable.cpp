#include "core/base/streamable.h"

#include "core/base/stream.h"
#include "support/tag.h"

void CStreamableObject::readFrom(CStream& stream, int callHooks) {
    if (callHooks) readStarting();
    while (stream.readTag(*this) != kEndOfObject) {
    }
    if (callHooks) readFinished();
}

int CStreamableObject::writeTo(CStream& stream, const char* beginComment, const char* endComment) {
    stream.writeTag("bgno", beginComment ? beginComment : kBeginComment);
    stream.indent();
    writeBody(stream);
    stream.outdent();
    return stream.writeTag("endo", endComment ? endComment : kEndComment);
}

int CStreamableObject::handleTag(const char* tagText, CStream&) {
    switch (makeTag(tagText)) {
        case makeTag("bgno"):
            return kHandled;
        case makeTag("endo"):
            return kEndOfObject;
        default:
            return kNotHandled;
    }
}
