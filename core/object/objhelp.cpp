#include "core/object/objhelp.h"

#include <cstring>

namespace {

void copyCode(char (&out)[5], const char* code) {
    if (code) std::strncpy(out, code, 4);
    out[4] = 0;
}

}  // namespace

CObjectHelp::CObjectHelp(const StringSB& className, const char* signature, const char* author, StringList* lineage)
    : className_(className), lineage_(lineage) {
    copyCode(signature_, signature);
    copyCode(author_, author);
}

CObjectHelp::~CObjectHelp() { delete lineage_; }

StringSB CObjectHelp::lineageText() const {
    StringSB text;
    if (!lineage_) return text;
    for (uint32_t i = 1; i <= lineage_->count(); ++i) {
        if (i > 1) text.appendText(", ");
        text.append(*lineage_->at(i));
    }
    return text;
}

StringSB CObjectHelp::helpText() const {
    StringSB lineage = lineageText();
    StringSB text("Class: ");
    text.append(className_).appendText("\nSignature: ").appendText(signature_);
    text.appendText("\nAuthor: ").appendText(author_).appendText("\nLineage: ").append(lineage);
    text.appendText("\n\nNo Help file\n");
    return text;
}
