// The help text of one class: its name, four-character signature, author code and lineage
// lines, made by CEventHandler::getObjectHelp. Reading the class's help file from
// "sdk\notes" comes with the object-help browser; until then every class shows the short form.
#pragma once

#include "support/stringsb.h"

class CObjectHelp {
public:
    // Takes ownership of the lineage list (null for none).
    CObjectHelp(const StringSB& className, const char* signature, const char* author, StringList* lineage);
    virtual ~CObjectHelp();
    CObjectHelp(const CObjectHelp&) = delete;
    CObjectHelp& operator=(const CObjectHelp&) = delete;

    // The lineage lines joined with ", ".
    StringSB lineageText() const;
    StringSB helpText() const;

    StringSB getClassName() const { return className_; }
    const char* signature() const { return signature_; }
    const char* author() const { return author_; }
    const StringList* lineage() const { return lineage_; }

private:
    char signature_[5] = {};
    char author_[5] = {};
    StringSB className_;
    StringList* lineage_;
};
