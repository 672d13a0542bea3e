// The image file formats: TGA, TIFF and the headerless RAW (with ".act" palette and ".opa"
// alpha companions), each one registered instance picked by the file's extension.
#pragma once
#include <cstdint>

#include "support/charstream.h"

struct SImageFile;

// Every operation returns 1, or 0 with a message copied into errorText (256 bytes).
class CImageFileFormat {
public:
    CImageFileFormat();  // appends the instance to the registry
    virtual ~CImageFileFormat() = default;
    CImageFileFormat(const CImageFileFormat&) = delete;
    CImageFileFormat& operator=(const CImageFileFormat&) = delete;
    virtual const char* extension() const = 0;
    // The extension equals ours, case-insensitively, with or without a leading dot.
    virtual int matchesExtension(const char* ext) const;
    virtual int readHeader(SImageFile& image, CInStream& in, char* errorText) = 0;
    virtual int readPixels(SImageFile& image, CInStream& in, char* errorText) = 0;
    virtual int write(const SImageFile& image, COutStream& out, char* errorText);
};

class CTgaFileFormat : public CImageFileFormat {
public:
    const char* extension() const override { return ".tga"; }
    int readHeader(SImageFile& image, CInStream& in, char* errorText) override;
    int readPixels(SImageFile& image, CInStream& in, char* errorText) override;
    int write(const SImageFile& image, COutStream& out, char* errorText) override;
};

class CTiffFileFormat : public CImageFileFormat {
public:
    const char* extension() const override { return ".tif"; }
    int matchesExtension(const char* ext) const override;
    int readHeader(SImageFile& image, CInStream& in, char* errorText) override;
    int readPixels(SImageFile& image, CInStream& in, char* errorText) override;
    int write(const SImageFile& image, COutStream& out, char* errorText) override;
};

class CRawFileFormat : public CImageFileFormat {
public:
    const char* extension() const override { return "raw"; }
    int readHeader(SImageFile& image, CInStream& in, char* errorText) override;
    int readPixels(SImageFile& image, CInStream& in, char* errorText) override;
    int write(const SImageFile& image, COutStream& out, char* errorText) override;
};

constexpr int kImageFormatCapacity = 8;
extern CImageFileFormat* imageFormatRegistry[kImageFormatCapacity];
extern int imageFormatCount;

// The first registered format matching the extension (of a name's last dot), or null.
CImageFileFormat* findImageFormat(const char* ext);
// The extension of a name: from its last dot after the last separator, else "".
const char* imageNameExtension(const char* name);

// Opens a record's name ("folder\\file") for writing, making its folders; and removes it.
int openImageForWriting(COutStreamFile& out, const char* name);
void removeImageFile(const char* name);
