// The base of every object that reads itself from a tagged stream or writes itself to one.
// An object is "<bgno>", a body of tag lines with their values, and "<endo>"; classes
// implement handleTag and writeBody and leave the framing to readFrom and writeTo.
#pragma once

class CStream;

class CStreamableObject {
public:
    static constexpr const char* kBeginComment = "========== BEGIN OBJECT ==========";
    static constexpr const char* kEndComment = "========== END OBJECT ==========";

    enum TagResult { kNotHandled = 0, kHandled = 1, kEndOfObject = 2 };

    CStreamableObject() = default;
    CStreamableObject(const CStreamableObject&) = default;
    CStreamableObject& operator=(const CStreamableObject&) = default;
    virtual ~CStreamableObject() = default;

    // Reads tags until the object's "<endo>"; with callHooks, readStarting comes first and
    // readFinished last.
    virtual void readFrom(CStream& stream, int callHooks);
    // Null comments take the default ones. Returns the result of the end tag's write.
    virtual int writeTo(CStream& stream, const char* beginComment, const char* endComment);
    virtual void readFinished() {}
    virtual void readStarting() {}
    // tagText is the four characters of the tag line and a NUL.
    virtual int handleTag(const char* tagText, CStream& stream);
    virtual void writeBody(CStream& stream) {}
};
