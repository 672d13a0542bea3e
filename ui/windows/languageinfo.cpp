/*
 * Reads the list of languages on offer, chooses one and makes it current. Reading fills one entry
 * per "info" tag, and pickLanguage goes through the entries by marker file, then by setting, then
 * by built-in language. applyLanguage stores the chosen id in the global setting and swaps the
 * message table. Entries whose id is not purely letters and digits stay in the list but are passed
 * over wherever an id is used.
 */
#include "ui/windows/languageinfo.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/filelookup.h"
#include "core/base/stream.h"
#include "platform/paths.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/uifonts.h"

char language[64] = "";

int SLanguageInfo::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        // Tags are four characters long, so the short one is padded with two spaces here and in
        // writeBody.
        case makeTag("id  "):
            stream.readString(id);
            return kHandled;
        case makeTag("msgf"): {
            stream.readString(messageFile);
            available = 1;
            // An empty name needs no file and stays available. A named file is opened and closed
            // again only to learn whether it can be.
            if (!messageFile.isEmpty()) {
                std::FILE* f = openFileInFolder("", messageFile.text(), "rt");
                available = f ? 1 : 0;
                if (f) std::fclose(f);
            }
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void SLanguageInfo::writeBody(CStream& stream) {
    stream.writeTag("name", nullptr);
    stream.writeString(name);
    stream.writeTag("id  ", nullptr);
    stream.writeString(id);
    stream.writeTag("msgf", nullptr);
    stream.writeString(messageFile);
}

bool SLanguageInfo::hasUsableId() const {
    const char* text = id.text();
    if (!text || !*text) return false;
    // The cast matters: isalnum is undefined for negative values, which a plain char above 127 may
    // have.
    for (const char* c = text; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

CLanguageInfo::CLanguageInfo() { readLanguageFile(); }

void CLanguageInfo::writeBody(CStream& stream) {
    for (std::uint32_t i = 1; i <= languages.count(); ++i) {
        stream.writeTag("info", "--- Language Information");
        languages.at(i)->writeTo(stream, nullptr, nullptr);
    }
}

SLanguageInfo* CLanguageInfo::pickLanguage() {
    for (std::uint32_t i = 1; i <= languages.count(); ++i) {
        SLanguageInfo* candidate = languages.at(i);
        // The check comes before the id is put into a path that is opened and removed.
        if (!candidate->hasUsableId()) continue;
        const std::string marker = std::string("Language.") + candidate->id.text();
        std::string disk;
        if (!platform::resolvePath(marker.c_str(), disk)) continue;
        std::FILE* f = std::fopen(disk.c_str(), "r");
        if (!f) continue;
        std::fclose(f);
        std::remove(disk.c_str());
        return candidate;
    }
    for (std::uint32_t i = 1; i <= languages.count(); ++i) {
        SLanguageInfo* candidate = languages.at(i);
        // The comparison is exact, so "deu" does not find "DEU". An empty setting matches nothing
        // here, since a usable id has at least one character.
        if (candidate->hasUsableId() && std::strcmp(candidate->id.text(), language) == 0) return candidate;
    }
    for (std::uint32_t i = 1; i <= languages.count(); ++i) {
        SLanguageInfo* candidate = languages.at(i);
        if (candidate->hasUsableId() && candidate->messageFile.isEmpty()) return candidate;
    }
    // A non-null result points to an entry of this list, so it must be used while the list is
    // alive.
    return nullptr;
}

void applyLanguage(const SLanguageInfo* choice) {
    unloadMessageFile();
    if (!choice) {
        language[0] = 0;
    } else {
        // An id longer than 63 characters is cut to fit, with the terminator kept.
        std::snprintf(language, sizeof language, "%s", choice->id.text());
        if (!choice->messageFile.isEmpty()) loadMessageFile(choice->messageFile.text());
    }
    // Comes last because the fonts follow the table as it stands after the unload and load.
    applyMessageTableToUIFonts();
}

void startupLanguage() {
    CLanguageInfo list;
    applyLanguage(list.pickLanguage());
}

int CLanguageInfo::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("info")) {
        // The local name hides the global setting inside this block.
        auto* language = new SLanguageInfo;
        language->readFrom(stream, 1);
        languages.append(language);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CLanguageInfo::readLanguageFile() {
    CPodFileStream stream("", "data\\Languages.dat", "rt", nullptr, CStream::kTextMode);
    if (stream.isOpen()) readFrom(stream, 1);
}

void listLanguageIds(StringList& ids) {
    CLanguageInfo list;
    for (std::uint32_t i = 1; i <= list.languages.count(); ++i)
        if (list.languages.at(i)->hasUsableId()) ids.append(new StringSB(list.languages.at(i)->id));
}
