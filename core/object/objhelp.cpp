/*
 * Builds the help page of a class from a tagged text file named after it. The CObjectHelp
 * constructor opens the file and reads it through handleTag, which keeps the description and hands
 * each of the three tag sections to its own CHelpInfoManager. A manager makes one CHelpInfo per
 * `info` entry, and that object reads its own nested block. helpText then joins names, lineage,
 * description and tag lists into one text, wrapped part by part.
 */
#include "core/object/objhelp.h"

#include <cstring>
#include <string>

#include "core/base/stream.h"
#include "support/tag.h"

namespace {

constexpr std::size_t kWrapColumns = 60;

void copyCode(char (&out)[5], const char* code) {
    if (code) std::strncpy(out, code, 4);
    // strncpy adds no terminator when the code has four characters or more, so it is set here.
    out[4] = 0;
}

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// Joins lines that end in a backslash. `Shows the \` followed by `altitude` gives `Shows the
// altitude`: the backslash goes, the space before it stays. Trailing blanks are stripped first, so
// a backslash with spaces after it still continues the line.
void readContinuedText(CStream& stream, StringSB& out) {
    std::string text;
    for (;;) {
        StringSB line;
        stream.readString(line);
        std::string piece = line.text();
        while (!piece.empty() && std::strchr("\t\n\r ", piece.back())) piece.pop_back();
        const bool continues = !piece.empty() && piece.back() == '\\';
        if (continues) piece.pop_back();
        text += piece;
        // A stream that has run out answers empty lines, which end the text.
        if (!continues || stream.atEnd()) break;
    }
    out.assignText(text.c_str());
}

// Breaks lines by overwriting a white character with a newline, so the length of the text never
// changes. With 100 characters and blanks at 57 and 62, the search goes back from 60 and finds 57;
// the next line starts at 58, and as 118 lies past the end, the loop stops.
StringSB wrapHelpText(const StringSB& source) {
    std::string text = source.text();
    if (text.size() <= kWrapColumns) return source;
    std::size_t lineStart = 0;
    std::size_t search = kWrapColumns;
    while (search < text.size() - 1) {
        // Starts one past the search position because the loop condition decrements before the
        // body runs: the body sees search first and lineStart last.
        std::size_t i = search + 1;
        bool found = false;
        while (i-- > lineStart) {
            if (isWhite(text[i])) {
                found = true;
                break;
            }
        }
        // A stretch without a white character ends the wrapping, and the rest of the text stays as
        // it is.
        if (!found) break;
        text[i] = '\n';
        lineStart = i + 1;
        search = lineStart + kWrapColumns;
    }
    return StringSB(text.c_str());
}

// ---- CHelpInfo ----

CHelpInfo::CHelpInfo(const char* code) { copyCode(code_, code); }

CHelpInfo::~CHelpInfo() { delete forms_; }

int CHelpInfo::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("help"):
            readContinuedText(stream, help_);
            return kHandled;
        case makeTag("form"): {
            auto* line = new StringSB;
            stream.readString(*line);
            // Made with the first form line, so forms_ stays null for an entry that has none.
            if (!forms_) forms_ = new StringList(false);
            forms_->append(line);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// ---- CHelpInfoManager ----

CHelpInfoManager::~CHelpInfoManager() { delete entries_; }

// An `info` tag is followed by a four-character code and then a nested block. The new CHelpInfo
// reads that block itself, so the `help` and `form` tags inside never reach this method.
int CHelpInfoManager::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("info")) return CStreamableObject::handleTag(tagText, stream);
    char code[5];
    tagToString(stream.readCode(), code);
    auto* info = new CHelpInfo(code);
    info->readFrom(stream, 1);
    if (!entries_) entries_ = new CHelpInfoList;
    entries_->append(info);
    return kHandled;
}

StringSB CHelpInfoManager::tagList() const {
    StringSB text;
    if (!entries_) return text;
    // The list counts from 1, so the loop includes count() itself.
    for (uint32_t i = 1; i <= entries_->count(); ++i) {
        if (i > 1) text.appendText(", ");
        text.appendText(entries_->at(i)->code());
    }
    return text;
}

// ---- CObjectHelp ----

CObjectHelp::CObjectHelp(const StringSB& className, const char* signature, const char* author, StringList* lineage)
    : className_(className), lineage_(lineage), helpFolder_("sdk\\notes") {
    copyCode(signature_, signature);
    copyCode(author_, author);
    // A class named CGauge would look for `CGauge.idk` in the help folder.
    StringSB fileName(className_);
    fileName.appendText(".idk");
    CPodFileStream stream(helpFolder_.text(), fileName.text(), "rb", "sveh", CStream::kTextMode);
    // Without the file loaded_ is not set here, and helpText reports that there is no help.
    if (stream.isOpen()) readHelp(stream);
}

// The constructor took over the lineage list, so the caller must not delete it.
CObjectHelp::~CObjectHelp() { delete lineage_; }

void CObjectHelp::readHelp(CStream& stream) {
    readFrom(stream, 1);
    // Set once the reading has returned, whichever tags the file held; an empty description then
    // shows as an empty section.
    loaded_ = 1;
}

int CObjectHelp::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("desc"):
            readContinuedText(stream, description_);
            return kHandled;
        case makeTag("read"):
            // The manager reads from the same stream up to the end of its section, after which
            // this object carries on with the next tag.
            readTags_.readFrom(stream, 1);
            return kHandled;
        case makeTag("getm"):
            getTags_.readFrom(stream, 1);
            return kHandled;
        case makeTag("setm"):
            setTags_.readFrom(stream, 1);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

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
    StringSB text("Class: ");
    text.append(className_).appendText("\nSignature: ").appendText(signature_);
    // The lineage is wrapped before it is appended, so the heading in front of it does not count
    // towards the 60 columns.
    text.appendText("\nAuthor: ").appendText(author_).appendText("\nLineage: ").append(wrapHelpText(lineageText()));
    // Class, signature, author and lineage come from the constructor's arguments and are shown
    // even without a file; the sections below need one.
    if (!loaded_) {
        text.appendText("\n\nNo Help file\n");
        return text;
    }
    text.appendText("\n\nDescription: \n").append(wrapHelpText(description_)).appendText("\n\n");
    text.appendText("Read Tags: \n").append(wrapHelpText(readTags_.tagList())).appendText("\n\n");
    text.appendText("Set Tags: \n").append(wrapHelpText(setTags_.tagList())).appendText("\n\n");
    text.appendText("Get Tags: \n").append(wrapHelpText(getTags_.tagList())).appendText("\n\n");
    return text;
}
