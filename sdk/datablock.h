// Data blocks: named sets of subsystem values a plug-in reads or writes in one call. A block's
// file lists its items ("<dDef>", the item's four-character tag on the next line, then the
// message description of the value it stands for); reading asks every value ('getd') of the
// owner's subsystems, writing sends every value ('setd').
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streamable.h"
#include "core/object/eventmsg.h"
#include "core/sim/datablockstore.h"
#include "sdk/include/zylsdk.h"
#include "support/stringsb.h"

class CEventHandler;

// One item: its tag as read (four characters and a zero) and the message of its value.
class CDataBlockDef {
public:
    char tag[5] = {' ', ' ', ' ', ' ', 0};
    EventMessage message;
    // The tag as a word, first character high, kept from the reading.
    std::uint32_t tagWord = 0;

    std::uint32_t tagValue() const { return tagWord; }
};

class CDataBlockDefList {
public:
    void append(std::unique_ptr<CDataBlockDef> def) { defs_.push_back(std::move(def)); }
    std::size_t count() const { return defs_.size(); }
    CDataBlockDef& at(std::size_t i) { return *defs_[i]; }

private:
    std::vector<std::unique_ptr<CDataBlockDef>> defs_;
};

class CDataBlock : public CStreamableObject {
public:
    CDataBlock() = default;
    CDataBlock(const CDataBlock&) = delete;
    CDataBlock& operator=(const CDataBlock&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;

    // Every definition's message goes to the owner afresh.
    void attach(const char* blockName, CEventHandler* owner);
    std::int32_t itemCount() const { return static_cast<std::int32_t>(values_.size()); }
    // Never null once read: a block without items still has an array to hand out.
    SDataItem* items() { return values_.empty() ? &none_ : values_.data(); }
    const StringSB& name() const { return name_; }
    CDataBlockDefList* definitions() const { return definitions_.get(); }

    // Asks every value; unanswered items keep what they held.
    void refreshAll();
    // Sends every value from the block's own items.
    void sendAll();
    // The first definition of the tag (first character high); -1 for none.
    int indexOf(std::uint32_t tag) const;
    std::int32_t readItem(std::uint32_t tag, SDataItem* item);
    std::int32_t writeItem(const SDataItem& item);

private:
    void takeAnswer(std::size_t index);
    void putValue(std::size_t index);

    std::unique_ptr<CDataBlockDefList> definitions_;
    std::vector<SDataItem> values_;
    SDataItem none_{};
    StringSB name_;
    CEventHandler* owner_ = nullptr;
};

class CDataBlockList {
public:
    void append(std::unique_ptr<CDataBlock> block) { blocks_.push_back(std::move(block)); }
    // The first block of exactly that name (case counts); null for none.
    CDataBlock* find(const char* name) const;
    bool remove(const char* name);

private:
    std::vector<std::unique_ptr<CDataBlock>> blocks_;
};

// One owner's open blocks.
class CDataBlockSet final : public CDataBlockStore {
public:
    explicit CDataBlockSet(CEventHandler* owner) : owner_(owner) {}

    // The block of that name, else a new one read from the file; null when it cannot be read.
    CDataBlock* open(const char* name, const char* file);
    std::int32_t openBlock(const char* name, const char* file, SDataItem** items) override;
    std::int32_t close(const char* name) override;
    std::int32_t count(const char* name) override;
    std::int32_t refresh(const char* name) override;
    std::int32_t read(const char* name, SDataItem* items) override;
    std::int32_t write(const char* name, const SDataItem* items) override;
    std::int32_t writeAll(const char* name) override;
    std::int32_t readItem(const char* name, std::uint32_t tagText, std::int32_t flag, SDataItem* item) override;
    std::int32_t writeItem(const char* name, const SDataItem* item) override;
    std::int32_t writeItemByTag(const char* name, std::uint32_t tagText, std::int32_t flag,
                                std::int32_t value) override;

private:
    CDataBlock* find(const char* name) const { return blocks_ ? blocks_->find(name) : nullptr; }

    std::unique_ptr<CDataBlockList> blocks_;
    CEventHandler* owner_;
};

// The maker the program installs so that every vehicle's store is a CDataBlockSet.
CDataBlockMaker& sdkDataBlockMaker();

// A tag text (first character in the lowest byte) as a tag (first character high), and back.
constexpr std::uint32_t tagOfTagText(std::uint32_t text) {
    return (text & 0xFFu) << 24 | (text & 0xFF00u) << 8 | (text >> 8 & 0xFF00u) | text >> 24;
}
constexpr std::uint32_t tagTextOfTag(std::uint32_t tag) { return tagOfTagText(tag); }
