// The help of one class for plug-in and script authors: its name, four-character signature,
// author code and lineage lines, made by CEventHandler::getObjectHelp, and from the class's
// help file "sdk\notes\<class>.idk" a description and the lists of read, get and set tags.
#pragma once

#include "core/base/streamable.h"
#include "support/dslist.h"
#include "support/stringsb.h"

// One tag of a help file: its code, its help text and its form lines.
class CHelpInfo : public CStreamableObject {
public:
    explicit CHelpInfo(const char* code);
    ~CHelpInfo() override;
    CHelpInfo(const CHelpInfo&) = delete;
    CHelpInfo& operator=(const CHelpInfo&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;

    const char* code() const { return code_; }
    const StringSB& help() const { return help_; }
    const StringList* forms() const { return forms_; }

private:
    char code_[5] = {};
    StringSB help_;
    StringList* forms_ = nullptr;  // made on the first `form`
};

class CHelpInfoList : public DSTypedList<CHelpInfo> {
public:
    CHelpInfoList() : DSTypedList(false) {}  // owns its entries
};

// The `info` entries of one list of tags.
class CHelpInfoManager : public CStreamableObject {
public:
    CHelpInfoManager() = default;
    ~CHelpInfoManager() override;
    CHelpInfoManager(const CHelpInfoManager&) = delete;
    CHelpInfoManager& operator=(const CHelpInfoManager&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    // The codes joined with ", ".
    StringSB tagList() const;
    const CHelpInfoList* entries() const { return entries_; }

private:
    CHelpInfoList* entries_ = nullptr;  // made on the first entry
};

class CObjectHelp : public CStreamableObject {
public:
    // Takes ownership of the lineage list (null for none); reads the class's help file.
    CObjectHelp(const StringSB& className, const char* signature, const char* author, StringList* lineage);
    ~CObjectHelp() override;
    CObjectHelp(const CObjectHelp&) = delete;
    CObjectHelp& operator=(const CObjectHelp&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    // Reads a help file's tags from the stream and counts the help as loaded.
    void readHelp(CStream& stream);

    // The lineage lines joined with ", ".
    StringSB lineageText() const;
    StringSB helpText() const;

    StringSB getClassName() const { return className_; }
    StringSB getDescription() const { return description_; }
    const char* signature() const { return signature_; }
    const char* author() const { return author_; }
    const StringList* lineage() const { return lineage_; }
    bool isLoaded() const { return loaded_ != 0; }
    const CHelpInfoManager& readTags() const { return readTags_; }
    const CHelpInfoManager& setTags() const { return setTags_; }

private:
    char signature_[5] = {};
    char author_[5] = {};
    StringSB className_;
    StringList* lineage_;
    StringSB helpFolder_;
    StringSB description_;
    std::int32_t loaded_ = 0;
    CHelpInfoManager readTags_;
    CHelpInfoManager getTags_;
    CHelpInfoManager setTags_;
};

// Lines joined while each ends in a backslash: trailing blanks, tabs and line ends go, then
// the backslash, and the next line follows without a separator.
void readContinuedText(CStream& stream, StringSB& out);
// Breaks the text at whitespace so that no line passes 60 columns where a break is found.
StringSB wrapHelpText(const StringSB& text);
