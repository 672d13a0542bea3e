// The tagged stream: the one serialisation layer of data files. A stream is a sequence of
// tag lines ("<sndr>"), each followed by the value lines of its tag, with nested objects
// framed by "<bgno>" and "<endo>". Text streams (mode 1) hold readable lines; binary streams
// hold the same sequence with each line ended by a NUL and numbers as little-endian bytes.
//
// CStream keeps the format; the subclasses move bytes: CMemoryStream (a buffer),
// CFileStream (a FILE), CPodFileStream (a file found through the file lookup, possibly a
// member of a pod archive), CReplacingFileStream (a file replaced whole) and
// CCountingStream (counts what would be written).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/qeltime.h"

namespace platform {
class AtomicFile;
}
class CStreamableObject;
class StringSB;
struct SVector;
struct SPosition;

class CStream {
public:
    static constexpr int kTextMode = 1;
    static constexpr int kBinaryMode = 0;
    static constexpr std::uint32_t kLineBufferSize = 512;
    static constexpr std::uint32_t kMaxLine = 511;  // what a reader asks for
    static constexpr int kMaxIndent = 255;

    // `tag` is a caller's four-character code kept for the objects that read or write the
    // stream (null for none).
    CStream(const char* tag, int pretty, int mode);
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;
    virtual ~CStream();

    virtual std::uint32_t tell();
    virtual void seek(std::uint32_t offset);
    virtual void rewind();
    virtual void seekEnd();
    virtual std::uint32_t getLength();
    virtual int reset();
    virtual int atEnd();

    virtual int writeVectorFlag(const SPosition& position);
    virtual int writeDuration(const SDuration& duration);
    virtual int writeTime(const CQelTime& time);
    virtual int writeTimeRange(const CQelTimeSpan& span);
    virtual int writeClockTime(const CQelTime& time);
    virtual int writeString(const StringSB& string);
    virtual int writeVector(const SVector& vector);
    virtual int writeCode(const char* text);
    virtual int writeLine(const char* text) = 0;
    virtual int writeChar(char value);
    virtual int writeDouble(double value);
    virtual int writeFloat(float value);
    virtual int writeLong(std::int32_t value);
    virtual int writeInt(std::int32_t value);
    virtual int writeBytes(const void* data, std::uint32_t count) = 0;
    virtual int copyTo(CStream& other);

    virtual int readVectorFlag(SPosition& position);
    virtual int readDuration(SDuration& duration);
    virtual int readTime(CQelTime& time);
    virtual int readTimeRange(CQelTimeSpan& span);
    virtual int readClockTime(CQelTime& time);
    virtual int readString(StringSB& string);
    virtual int readVector(SVector& vector);
    // The four characters of a code as a tag value, first character in the top byte.
    virtual std::uint32_t readCode();
    // Reads one line into `buffer`, which holds maxLength characters and a NUL; 0 at the end.
    virtual int nextLine(char* buffer, std::uint32_t maxLength) = 0;
    virtual int readChar(char& value);
    virtual int readDouble(double& value);
    virtual int readFloat(float& value);
    virtual int readLong(std::int32_t& value);
    virtual int readInt(std::int32_t& value);
    // Reads up to inOutCount bytes; inOutCount becomes the number read.
    virtual int readBytes(void* data, std::uint32_t& inOutCount) = 0;

    // Reads the next tag line and hands it to the object: 0 not handled (skipped), 1 handled,
    // 2 end of object. A stream that ends first is fatal.
    virtual int readTag(CStreamableObject& object);
    virtual int writeTag(const char* tagText, const char* comment);
    virtual int skipLine();
    virtual int skipObject();
    virtual int seekTag(const char* tagText);
    virtual const char* getTypeName();
    virtual void indent();
    virtual void outdent();
    virtual void assign(const CStream& other);
    virtual void skipToNextTag() = 0;
    virtual void writeIndent() = 0;

    // The same value writers and readers on plain components, for callers without the records.
    int writeVectorParts(double x, double y, double z);
    int writePositionParts(double latitude, double longitude, double altitude);
    int readVectorParts(double& x, double& y, double& z);
    int readPositionParts(double& latitude, double& longitude, double& altitude);

    // The name of the file the stream's bytes come from, as the program asked for it
    // ("System\camera.sav"); empty when they come from no file the stream knows. A fatal
    // report about the stream names it.
    void setFileName(const char* name) { fileName = name ? name : ""; }
    const char* getFileName() const { return fileName.c_str(); }

    // The program's own state files are read tolerantly: a stream that ends inside an object
    // then ends the object and is marked cut short, instead of being fatal. Turning it on
    // clears the mark.
    void tolerateCutShort(bool on) {
        cutShortTolerated = on;
        cutShortSeen = false;
    }
    bool wasCutShort() const { return cutShortSeen; }

    bool isText() const { return mode == kTextMode; }
    const char* getTag() const { return tag; }
    // Whether the caller tag is these four characters: "sveh" for a vehicle's own files,
    // "levl" for a situation, "hist" for a history.
    bool callerIs(const char* four) const { return std::strncmp(tag, four, 4) == 0; }
    const char* getLineBuffer() const { return lineBuffer; }
    int getIndentLevel() const { return indentLevel; }

protected:
    // Reads a line into the line buffer for a value reader; an empty line when none is left.
    int readValueLine();
    // nextLine into the line buffer, as the readers ask for it.
    int nextOwnLine();
    // Reads exactly `count` bytes, zero-filling what is missing.
    int readRaw(void* data, std::uint32_t count);

    std::uint32_t position = 0;
    std::uint32_t length = 0;
    char tag[5] = {};
    std::int32_t pretty = 0;
    std::int32_t mode = kBinaryMode;
    std::int32_t indentLevel = 0;
    char lineBuffer[kLineBufferSize] = {};
    std::string fileName;
    bool linesInMemory = false;  // a CMemoryStream, whose nextLine no subclass replaces

private:
    bool cutShortTolerated = false;
    bool cutShortSeen = false;

    // readTag when no tag line is left: the end of a stream read tolerantly, else fatal.
    int tagLinesEnded();

    // Where a fatal report says the stream stands: the file's name and, in text, the line at
    // its position; the type name when it has no name.
    void describePlace(char* out, std::size_t size);
};

class CMemoryStream : public CStream {
public:
    // Over a caller's buffer, which the stream does not own.
    CMemoryStream(char* buffer, std::uint32_t length, const char* tag, int pretty, int mode);
    // An owned, zeroed buffer (length 0 when it cannot be allocated).
    CMemoryStream(std::uint32_t size, const char* tag, int pretty, int mode);
    // An owned copy of the source's whole content, ended by a NUL; in text mode without
    // its CRs. The source's position is kept, and its file name carried over.
    CMemoryStream(CStream& source, const char* tag, int pretty, int mode);
    ~CMemoryStream() override;

    int reset() override;
    int writeLine(const char* text) override;
    int writeBytes(const void* data, std::uint32_t count) override;
    int copyTo(CStream& other) override;
    int nextLine(char* buffer, std::uint32_t maxLength) final;
    int readBytes(void* data, std::uint32_t& inOutCount) override;
    const char* getTypeName() override;
    void skipToNextTag() override;
    void writeIndent() override;

    virtual char* getData();
    virtual void assignCopy(const CMemoryStream& other);

    // The LFs among the first `count` bytes (no further than the data goes).
    std::uint32_t countLineEnds(std::uint32_t count) const;

private:
    friend class CStream;  // whose readers take a memory stream's text lines themselves

    void put(const void* bytes, std::uint32_t count);
    void release();

    char* data = nullptr;
    std::uint32_t flags = 0;  // bit 0: owns data
};

class CFileStream : public CStream {
public:
    // Opens the disk file "folder\name" (the name alone when the folder is empty or the name
    // holds a '\'); reads are always binary so that every byte reaches the reader.
    CFileStream(const char* folder, const char* name, const char* openMode, const char* tag, int pretty, int mode);
    // Wraps an open file without owning it. The file is left where the stream's reads ended.
    // A file that can seek gives the stream its length: the bytes from where it stands on.
    CFileStream(std::FILE* file, const char* tag, int pretty, int mode);
    ~CFileStream() override;

    void seek(std::uint32_t offset) override;
    void rewind() override;
    void seekEnd() override;
    std::uint32_t getLength() override;
    int writeLine(const char* text) override;
    int writeBytes(const void* data, std::uint32_t count) override;
    int copyTo(CStream& other) override;
    int nextLine(char* buffer, std::uint32_t maxLength) override;
    int readBytes(void* data, std::uint32_t& inOutCount) override;
    const char* getTypeName() override;
    void skipToNextTag() override;
    void writeIndent() override;

    virtual int atEndOfFile();
    virtual void close();
    virtual int isOpen();
    // The file stands where the stream's reads and writes have brought it.
    virtual std::FILE* getFile();

    // The LFs among the stream's first `count` bytes, read again from the file; false when
    // it cannot be read again (a pipe, a file only written).
    bool countLineEnds(std::uint32_t count, std::uint32_t& lineEnds);

protected:
    CFileStream(const char* tag, int pretty, int mode);  // for subclasses that open their own file
    // Bytes left to read, or UINT32_MAX when the file itself is the limit.
    virtual std::uint32_t readLimit() const;
    // `seekable` false has the file's position tested; a file that cannot seek is read only
    // as far as each read needs. A file opened only for reading is read at offsets (fileBase
    // + position) and put in place only when handed out.
    void setFile(std::FILE* handle, bool owned, bool textWrites, bool seekable = false, bool readOnly = false);
    // Moves the file to an offset, the read-ahead dropped.
    void seekFile(long offset, int origin);
    // A seek to a stream position that the block read ahead holds (read at offsets, from a
    // file opened only for reading): the block is kept and only the reader moves. False
    // when the block does not hold it.
    bool seekWithinReadAhead(std::uint32_t offset);
    // The file is forgotten (already closed or handed on).
    void detachFile();

    std::FILE* file = nullptr;
    bool ownsFile = false;
    std::int64_t fileBase = 0;  // the file offset of position 0

private:
    bool put(const void* bytes, std::uint32_t count);
    // Makes at least `wanted` bytes ready in the block when the file (and readLimit) hold
    // them; returns how many are ready. endMet: fewer came because the file ended.
    std::uint32_t ensureReady(std::uint32_t wanted, bool& endMet) {
        endMet = false;
        const std::uint32_t have = ready();
        return have >= wanted ? have : fillReady(wanted, endMet);
    }
    std::uint32_t fillReady(std::uint32_t wanted, bool& endMet);
    std::uint32_t ready() const { return readEnd - readNext; }
    const char* readPointer() const { return readBlock + readNext; }
    void consume(std::uint32_t count) {
        readNext += count;
        position += count;
    }
    void forgetReadAhead() { readNext = readEnd = 0; }
    // Reads the file's bytes after the read-ahead: the count read; endMet tells whether a
    // short count met the end of the file.
    std::uint32_t fetch(char* out, std::uint32_t count, bool& endMet);
    // Puts the file back where the reader stands.
    void dropReadAhead();
    // As dropReadAhead, and the file's end mark as a byte-by-byte reader would have left it.
    void syncFile();
    int nextBinaryLine(char* buffer, std::uint32_t maxLength);
    int nextLineAsAsked(char* buffer, std::uint32_t maxLength);

    bool newlinesAsCrLf = false;  // a file opened for text writing
    // Reads go through a block of the file's next bytes, [readNext, readEnd) of readBlock;
    // the bytes after them are the next to fetch.
    char* readBlock = nullptr;
    std::uint32_t readBlockSize = 0;
    std::uint32_t readNext = 0;
    std::uint32_t readEnd = 0;
    bool readAhead = true;
    bool positional = false;
    bool endSeen = false;  // a read met the end of the file: what feof says unbuffered
    bool sought = false;   // the next fill follows a seek: a reader that seeks about reads little
};

class CPodFileStream : public CFileStream {
public:
    // Opens a data file by folder and name through the file lookup (a pod member or a disk
    // file); offsets count from the member's first byte. Always pretty.
    CPodFileStream(const char* folder, const char* name, const char* openMode, const char* tag, int mode);
    ~CPodFileStream() override;

    void seek(std::uint32_t offset) override;
    void rewind() override;
    void seekEnd() override;
    std::uint32_t getLength() override;
    void close() override;
    int atEndOfFile() override;

    std::uint32_t getMemberBase() const { return memberBase; }

protected:
    std::uint32_t readLimit() const override;

private:
    // A read-only open: one lookup, and an archive handle kept from an earlier member read.
    void openForReading(const char* folder, const char* name, const char* mode);

    std::uint32_t memberBase = 0;
    std::uint32_t memberSize = 0;
    // An archive handle opened for reading goes back to the handle cache on close.
    std::string archivePath;
    std::string archiveFolder;
};

// A file written whole or not at all. The stream writes a temporary file beside the file it
// names (folder and name joined as CFileStream joins them), which `commit` puts in the
// file's place. Until then, and for good when a write fails, the process is killed or the
// stream is dropped without a commit, the old file stays as it was.
class CReplacingFileStream : public CFileStream {
public:
    // openMode: "w" or "wt" writes text with CR LF line ends, "wb" the bytes as given.
    CReplacingFileStream(const char* folder, const char* name, const char* openMode, const char* tag, int pretty,
                         int mode);
    ~CReplacingFileStream() override;

    // Closes the stream; true when every byte reached the disk and replaced the file.
    bool commit();

private:
    std::unique_ptr<platform::AtomicFile> replacement;
};

class CCountingStream : public CStream {
public:
    CCountingStream(const char* tag, int pretty, int mode);

    int writeLine(const char* text) override;
    int writeBytes(const void* data, std::uint32_t count) override;
    int nextLine(char* buffer, std::uint32_t maxLength) override;
    int readBytes(void* data, std::uint32_t& inOutCount) override;
    void skipToNextTag() override;
    void writeIndent() override;

    virtual std::uint32_t getCount();

private:
    std::uint32_t byteCount = 0;
};
