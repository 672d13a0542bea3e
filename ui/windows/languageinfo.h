// The language list of "data\Languages.dat": one entry per language on offer, each with
// its display name, its id (which also names the language's pod "system\<id>.pod") and
// its message file.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "support/stringsb.h"

struct SLanguageInfo : public CStreamableObject {
    int handleTag(const char* tagText, CStream& stream) override;

    StringSB name;
    StringSB id;
    StringSB messageFile;
    int available = 0;  // 1 when no message file is named or the named one opens
};

class SLanguageInfoList : public DSTypedList<SLanguageInfo> {
public:
    using DSTypedList::DSTypedList;
};

class CLanguageInfo : public CStreamableObject {
public:
    // Reads "data\Languages.dat" through the file lookup; a missing file gives no languages.
    CLanguageInfo();
    int handleTag(const char* tagText, CStream& stream) override;
    void readLanguageFile();

    SLanguageInfoList languages;
};

// The pod set's language lister: the id of every language of "data\Languages.dat".
void listLanguageIds(StringList& ids);
