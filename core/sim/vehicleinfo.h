// A vehicle's information file (.NFO): the class that builds it (its signature), make,
// classification, usage, icon, capabilities and up to 27 part files, each building one part
// of the vehicle. A description owns the main and the alternate vehicle built from it.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CVehicle;

class CVehicleInfo : public CStreamableObject {
public:
    static constexpr int kPartCount = 27;
    static constexpr const char* kUnspecified = "Unspecified";

    CVehicleInfo();
    ~CVehicleInfo() override;
    CVehicleInfo(const CVehicleInfo&) = delete;
    CVehicleInfo& operator=(const CVehicleInfo&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // Reads the file that part 1 names, in the folder; nothing when it does not open.
    virtual void load();
    virtual void setFolder(const char* name) { folder_ = name; }
    virtual bool isValidPartIndex(int index) const { return index >= 1 && index <= kPartCount; }
    virtual bool isPartSpecified(int index) const;
    // Null outside 1 to 27.
    virtual const char* partFileName(int index) const;
    virtual StringSB getPartName(int index) const;
    virtual void setPartFileName(const char* name, int index);
    // Builds the main (or alternate) vehicle through the class registry and loads its parts;
    // 0 without a vehicle or without part 1 (the vehicle is kept then).
    virtual int createVehicle(bool alternate);
    virtual int loadParts(CVehicle* vehicle);
    virtual int loadMainFile(CVehicle* vehicle);
    virtual CVehicle* cloneVehicle(bool alternate);
    // The caller owns the vehicle afterwards.
    virtual CVehicle* releaseVehicle(bool alternate);
    virtual void listFiles(StringList& list);
    // The path's file name and extension equal part 1's, apart from case and folders.
    virtual bool sameFileAs(const char* path) const;
    virtual bool sameDescription(const CVehicleInfo& other) const;

    std::uint32_t signature() const { return makeTagOf(signature_); }
    const char* signatureText() const { return signature_; }
    const StringSB& make() const { return make_; }
    std::uint32_t classification() const { return classification_; }
    std::uint32_t usage() const { return usage_; }
    const StringSB& iconFile() const { return iconFile_; }
    std::int32_t capabilities() const { return capabilities_; }
    const StringSB& folder() const { return folder_; }
    CVehicle* mainVehicle() const { return vehicles_[0]; }

private:
    static std::uint32_t makeTagOf(const char (&text)[5]);
    // The part loads of createVehicle and loadParts.
    void loadPartsInto(CVehicle& vehicle);

    char signature_[5] = {};
    StringSB make_;
    std::uint32_t classification_ = 0;
    std::uint32_t usage_ = 0;
    StringSB iconFile_;
    std::int32_t capabilities_ = static_cast<std::int32_t>(0x80000000u);
    CVehicle* vehicles_[2] = {};
    StringSB parts_[kPartCount];
    StringSB folder_;
};

// The catalogue of descriptions the situation keeps; it owns its entries.
class CVehicleInfoList : public DSTypedList<CVehicleInfo> {
public:
    CVehicleInfoList() = default;
};

class CVehicleInfoIter : public DSTypedIter<CVehicleInfo> {
public:
    using DSTypedIter::DSTypedIter;
};

// The words of a classification word: engine words, then one kind ("Aircraft" when no
// kind bit is set), each translated.
StringSB vehicleClassText(std::uint32_t flags);
