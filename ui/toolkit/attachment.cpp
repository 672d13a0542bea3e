/*
 * The last release runs delete this, so attachments must come from new.
 */
#include "ui/toolkit/attachment.h"

void CAttachment::release() {
    if (--referenceCount <= 0) delete this;
}
