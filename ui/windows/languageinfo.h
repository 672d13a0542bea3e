// The language list of "data\Languages.dat": one entry per language on offer, each with
// its display name, its id (which also names the language's pod "system\<id>.pod") and
// its message file.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "support/stringsb.h"

// The setting "language" (section UI): the id of the current language, at most 63 characters.
extern char language[64];

struct SLanguageInfo : public CStreamableObject {
    int handleTag(const char* tagText, CStream& stream) override;
    // "name", "id  ", "msgf" in that order.
    void writeBody(CStream& stream) override;
    // An id names the marker file "Language.<id>" (deleted) and the pod "system\<id>.pod"
    // (mounted): only letters and digits keep both inside their folders.
    bool hasUsableId() const;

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
    // Each language as "info" with its comment, then the language's own body.
    void writeBody(CStream& stream) override;
    void readLanguageFile();
    // The language to use, or null: the first whose marker file "Language.<id>" lies in the
    // program folder (which is then deleted, so that it chooses once), else the first whose id
    // is the setting exactly, else the first built in (no message file).
    SLanguageInfo* pickLanguage();

    SLanguageInfoList languages;
};

// Empties the translated-message table; then the setting becomes the language's id (empty for
// none) and its message file, when it names one, is loaded. The UI fonts with a host font
// follow whether the table is a double-byte one.
void applyLanguage(const SLanguageInfo* choice);
// Start-up's choice: the language list read, the picked language applied, the list freed.
void startupLanguage();

// The pod set's language lister: the id of every language of "data\Languages.dat" whose id
// is usable.
void listLanguageIds(StringList& ids);
