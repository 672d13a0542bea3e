#include "ui/windows/languageinfo.h"

#include <cstdio>

#include "support/filelookup.h"
#include "core/base/stream.h"
#include "support/tag.h"

int SLanguageInfo::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("id  "):
            stream.readString(id);
            return kHandled;
        case makeTag("msgf"): {
            stream.readString(messageFile);
            available = 1;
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

CLanguageInfo::CLanguageInfo() { readLanguageFile(); }

int CLanguageInfo::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("info")) {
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
    for (std::uint32_t i = 1; i <= list.languages.count(); ++i) ids.append(new StringSB(list.languages.at(i)->id));
}
