// A vehicle's open data blocks: named sets of subsystem values a plug-in reads and writes in
// one call. The blocks themselves live with the plug-in host; the vehicle keeps the store the
// host's maker gives it and forwards its data-block operations to it.
#pragma once

#include <cstdint>

class CEventHandler;
// The plug-ins' 8-byte item record: a tag (first character high) and a 32-bit value.
struct SDataItem;

class CDataBlockStore {
public:
    CDataBlockStore() = default;
    CDataBlockStore(const CDataBlockStore&) = delete;
    CDataBlockStore& operator=(const CDataBlockStore&) = delete;
    virtual ~CDataBlockStore() = default;

    // The block of that name, else one read from the file: its item array (kept by the block
    // until it is closed) goes to `items` and its item count is returned; a file that cannot
    // be read stores null and returns 0.
    virtual std::int32_t openBlock(const char* name, const char* file, SDataItem** items) = 0;
    virtual std::int32_t close(const char* name) = 0;
    virtual std::int32_t count(const char* name) = 0;
    virtual std::int32_t refresh(const char* name) = 0;
    virtual std::int32_t read(const char* name, SDataItem* items) = 0;
    virtual std::int32_t write(const char* name, const SDataItem* items) = 0;
    virtual std::int32_t writeAll(const char* name) = 0;
    // Tag texts are four characters packed with the first one in the lowest byte.
    virtual std::int32_t readItem(const char* name, std::uint32_t tagText, std::int32_t flag, SDataItem* item) = 0;
    virtual std::int32_t writeItem(const char* name, const SDataItem* item) = 0;
    virtual std::int32_t writeItemByTag(const char* name, std::uint32_t tagText, std::int32_t flag,
                                        std::int32_t value) = 0;
};

// Makes a vehicle's store; the silent maker makes none, and the vehicle's operations answer 0.
class CDataBlockMaker {
public:
    virtual ~CDataBlockMaker() = default;
    virtual CDataBlockStore* makeDataBlockStore(CEventHandler* /*owner*/) { return nullptr; }
};

// Returns the previous maker (null for the silent one); null puts the silent one back.
CDataBlockMaker* setDataBlockMaker(CDataBlockMaker* maker);
CDataBlockMaker& dataBlockMaker();
