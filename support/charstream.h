// Plain byte and character streams: readers over files (pod members included) and memory,
// writers to files, memory and the debugger output, with scanf- and printf-style helpers.
//
// Input results: a byte 0..255; -1 at the end of the data; -2 on an error.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

struct SFileInfo;

class CInStream {
public:
    virtual ~CInStream() = default;
    virtual int getc() = 0;
    // Steps back over the character last read; 1 when it did, 0 when it cannot.
    virtual int ungetc(int c) { return 0; }
    virtual int peek() = 0;
    // Raw bytes: the count copied, or -2 on an error.
    virtual std::int32_t read(void* buffer, std::int32_t count) = 0;
    // origin 0 start, 1 current, 2 end; 1 when the new position lies in 0..length, else 0
    // and the position is kept.
    virtual int seek(std::int32_t offset, int origin) { return 0; }
    virtual std::int32_t tell() { return -1; }
    virtual int isOpen() = 0;
    // 1 at or past the end, 0 before it, -1 when closed.
    virtual int atEnd() = 0;
};

// Reads a file, or one member of a pod archive as if it were a file of its own. In text
// mode (binary 0) a CR, or a CR LF pair, reads as one LF. Archive handles are kept in a
// small process-wide cache when a member stream closes, so that the next member read does
// not reopen the archive.
class CInStreamFile : public CInStream {
public:
    CInStreamFile() = default;
    ~CInStreamFile() override;
    CInStreamFile(const CInStreamFile&) = delete;
    CInStreamFile& operator=(const CInStreamFile&) = delete;

    int getc() override;
    int ungetc(int c) override;
    int peek() override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    int seek(std::int32_t offset, int origin) override;
    std::int32_t tell() override;
    int isOpen() override;
    int atEnd() override;

    void close();
    // The bytes info describes: info.size bytes from info.offset in the file info.path.
    int openInfo(const SFileInfo& info, int binary);
    // folder\name through the file lookup (a pod member or a disk file).
    int open(const char* folder, const char* name, int binary);
    // A Windows-style path relative to the program folder.
    int openPath(const char* path, int binary);

    std::int32_t length() const { return length_; }

private:
    int openHandle(const char* path, std::int32_t base, std::int32_t length, bool wholeFile, int binary);
    // Makes the byte at `position_` available; false when it cannot be read.
    bool loadWindow();
    bool inWindow(std::int64_t absolute) const {
        return absolute >= windowStart_ && absolute < windowStart_ + windowCount_;
    }
    int rawByte();  // the byte at position_ without moving; -1 at the end or on a failed load, -2 closed

    // Reads go to absolute offsets of the file (a shared archive handle has no place of
    // its own to trust).
    std::FILE* handle_ = nullptr;
    std::string path_;
    std::string folder_;  // the current folder of an archive handle's open, for the cache
    std::int32_t length_ = 0;
    std::int32_t base_ = 0;
    std::int32_t position_ = 0;
    void* windowBlock_ = nullptr;
    unsigned char* window_ = nullptr;
    std::int64_t windowStart_ = 0;  // absolute file offset of window_[0]
    std::int32_t windowCount_ = 0;
    int binary_ = 1;
    bool lastWasCrLf_ = false;  // the last getc folded a CR LF pair into one LF
};

// Closes every archive handle kept by CInStreamFile. Called before files are written so no
// archive stays open while it may be rewritten.
void closeCachedFileHandles();
// How many archive handles are kept now (0..5).
int cachedFileHandleCount();
// The cache itself, for the other member readers (the tagged pod file stream). Paths are
// relative to the current folder, so a handle is kept with the folder it was opened in and
// found again only from that folder, by its path without regard to case.
std::string currentFolderForCache();
// Takes a kept handle out of the cache; null when none is kept for the path and folder.
std::FILE* takeCachedFileHandle(const char* path, const std::string& folder);
// Keeps a handle opened for reading; when five are kept, one is closed in turn (the
// program's random numbers are left to those who drew on them before).
void keepCachedFileHandle(std::FILE* handle, const char* path, const std::string& folder);

class CInStreamMemory : public CInStream {
public:
    CInStreamMemory() = default;
    ~CInStreamMemory() override;
    CInStreamMemory(const CInStreamMemory&) = delete;
    CInStreamMemory& operator=(const CInStreamMemory&) = delete;

    int getc() override;
    int ungetc(int c) override;
    int peek() override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    int seek(std::int32_t offset, int origin) override;
    std::int32_t tell() override;
    int isOpen() override;
    int atEnd() override;

    void close();
    // Reads the caller's bytes; they must outlive the stream and are not freed.
    void attach(const void* data, std::int32_t size);
    // Takes bytes allocated with std::malloc; they are freed on close.
    void adopt(void* data, std::int32_t size);

    const unsigned char* data() const { return data_; }
    std::int32_t size() const { return size_; }

private:
    const unsigned char* data_ = nullptr;
    std::int32_t size_ = 0;
    std::int32_t position_ = 0;
    bool owns_ = false;
};

class COutStream {
public:
    virtual ~COutStream() = default;
    virtual int putc(int c) = 0;
    virtual std::int32_t write(const void* data, std::int32_t count) = 0;
    virtual int seek(std::int32_t offset, int origin) { return 0; }
    virtual std::int32_t tell() { return -1; }
};

class COutStreamFile : public COutStream {
public:
    COutStreamFile() = default;
    ~COutStreamFile() override;
    COutStreamFile(const COutStreamFile&) = delete;
    COutStreamFile& operator=(const COutStreamFile&) = delete;

    int putc(int c) override;                                           // 0, or -2 on failure
    std::int32_t write(const void* data, std::int32_t count) override;  // bytes written, or -2
    int seek(std::int32_t offset, int origin) override;
    std::int32_t tell() override;

    int isGood() const;
    void close();
    // folder\name through the file lookup; write modes create the folders. A mode without
    // "b" writes text: each LF goes to the file as CR LF, as on the original system.
    int open(const char* folder, const char* name, const char* mode);
    int openPath(const char* path, const char* mode);

private:
    std::FILE* file_ = nullptr;
    bool text_ = false;
};

// A memory writer. A growable (owned) buffer grows as needed; an attached buffer is fixed
// and keeps what fits.
class COutStreamMemory : public COutStream {
public:
    COutStreamMemory() = default;
    ~COutStreamMemory() override;
    COutStreamMemory(const COutStreamMemory&) = delete;
    COutStreamMemory& operator=(const COutStreamMemory&) = delete;

    int putc(int c) override;  // 0; -1 when a fixed buffer is full; -2 when growing fails
    std::int32_t write(const void* data, std::int32_t count) override;
    // 1, or 0 outside 0..capacity (a growable buffer may move past its capacity). Origin 2
    // counts from the high-water mark.
    int seek(std::int32_t offset, int origin) override;
    std::int32_t tell() override;

    void close();
    void attach(void* buffer, std::int32_t capacity);
    // Gives the bytes written (up to the high-water mark) to `in` and leaves this writer
    // empty; with nothing written it closes `in`.
    void handOver(CInStreamMemory& in);

    const unsigned char* data() const { return data_; }
    std::int32_t capacity() const { return capacity_; }
    std::int32_t highWater() const { return highWater_; }

private:
    bool reserve(std::int64_t needed);

    unsigned char* data_ = nullptr;
    std::int32_t capacity_ = 0;
    std::int32_t position_ = 0;
    std::int32_t highWater_ = 0;
    bool growable_ = true;
};

class COutStreamDebug : public COutStream {
public:
    int putc(int c) override;
    std::int32_t write(const void* data, std::int32_t count) override;
    int seek(std::int32_t offset, int origin) override;  // fatal
    std::int32_t tell() override;                        // fatal
};

// The program's one debugger-output stream.
extern COutStreamDebug debugStream;

// fscanf over a stream. Sizes follow the Windows program: "l" with an integer conversion
// stores an int32_t, "h" a short, "l" or "L" with a floating-point one a double.
// The number of values assigned; -1 when the input ended or failed before any conversion.
int scanStream(CInStream& in, const char* format, ...);
int vscanStream(CInStream& in, const char* format, std::va_list args);

// Reads one line into buffer (at most size - 1 characters; the rest of the line is read
// and dropped; CRs are dropped; the LF is not kept; always NUL-ended). The number kept, -1
// when already at the end, -2 on an error.
int readLine(CInStream& in, char* buffer, int size);
// Reads through `count` line ends: the number of lines skipped, -1 when already at the end,
// -2 on an error.
int skipLines(CInStream& in, int count);
// Consumes white space; 0, or -2 when the character after it cannot be pushed back.
int skipSpaces(CInStream& in);

// printf to a stream; "l" is a 32-bit integer as in the Windows program. One conversion's
// text is cut at 2,027 characters. The number of characters written, or the first negative
// error of the stream.
int printStream(COutStream& out, const char* format, ...);
int vprintStream(COutStream& out, const char* format, std::va_list args);
