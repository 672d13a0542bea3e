// A path value split into its directories, base name and extension. The directory list
// holds the components innermost first; paths are built outermost first, each directory
// followed by '\'.
#pragma once
#include "support/stringsb.h"

class FileName {
public:
    FileName() = default;
    FileName(const FileName& other) { assign(other); }
    FileName& operator=(const FileName& other) {
        if (this != &other) assign(other);
        return *this;
    }
    virtual ~FileName();

    // The text of buildPath, valid until the next build.
    virtual const char* getPathText();
    // A shared string, overwritten by the next build.
    virtual const StringSB& buildPath();
    virtual void writePath(StringSB& out);
    virtual const StringSB& getName();  // the base name, or a shared empty string
    // Appends the base name and, when asked and the extension is not empty, '.' and it.
    virtual void writeName(StringSB& out, bool withExtension);
    // The extension; the shared empty string when no base name is set.
    virtual const StringSB& getExtension();
    virtual const StringList& getDirectories();  // or a shared empty list
    virtual void parseText(const StringSB& text);
    virtual void setNameText(const char* text);
    virtual void setName(const StringSB& name);
    virtual void setExtensionText(const char* text);
    virtual void setExtension(const StringSB& extension);
    virtual void addDirectoryText(const char* text);
    virtual void addDirectory(const StringSB& directory);  // appended as the next outer one
    // Appends the directory at the 1-based index (innermost first); nothing outside the list.
    virtual void writeDirectory(StringSB& out, int index);
    virtual void setDirectories(const StringList& list);
    virtual FileName& assignFromString(const StringSB& text);
    virtual void assign(const FileName& other);
    // Fills the parts from a path. Nothing is cleared first: directories are added to
    // those already held, and an extension is only set when the text has one.
    virtual void parse(const StringSB& text);

    bool hasName() const { return baseName != nullptr; }

private:
    StringSB* baseName = nullptr;
    StringSB* extension = nullptr;
    StringList* directories = nullptr;
};
