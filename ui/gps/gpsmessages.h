// The receiver's pending messages: one list, held by its MSG page, of four-line records.
#pragma once

#include "support/dslist.h"
#include "support/stringsb.h"

struct CGPSMessage {
    StringSB text1;
    StringSB text2;
    StringSB text3;
    StringSB text4;
};

// Owns its messages.
class CGPSMessageList : public DSTypedList<CGPSMessage> {
public:
    using DSTypedList::DSTypedList;
};

class CGPSMessageIter : public DSTypedIter<CGPSMessage> {
public:
    using DSTypedIter::DSTypedIter;
};
