/*
 * Keeps blocks of tagged values in step with whatever answers the owner's messages. CDataBlockSet
 * opens a block by reading its file: handleTag collects one definition per item, readFinished
 * sizes the value array to match, and attach then points the messages at the owner, so it has to
 * come after the reading. From then on definition i and value i belong together; takeAnswer moves
 * an answer from message to value and putValue goes the other way. Nothing resizes the array after
 * that, so the pointer from openBlock holds until the block is closed.
 */
#include "sdk/datablock.h"

#include <cstring>

#include "core/base/stream.h"
#include "core/object/msgreader.h"
#include "support/filelookup.h"
#include "support/tag.h"

// Tags other than dDef go to the base class. An item is read in file order: the tag line first,
// then the nested message.
int CDataBlock::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("dDef")) return CStreamableObject::handleTag(tagText, stream);
    auto def = std::make_unique<CDataBlockDef>();
    StringSB line;
    stream.readString(line);
    // a short tag line is padded with blanks rather than read past its end
    const char* text = line.text();
    // The tag starts as four blanks, so the line "ab" gives 'ab  ', and a longer line is cut after
    // four characters.
    for (int i = 0; i < 4 && text[i]; ++i) def->tag[i] = text[i];
    def->tagWord = makeTag(def->tag);
    EventMessageReader reader(def->message);
    reader.readFrom(stream, 1);
    if (!definitions_) definitions_ = std::make_unique<CDataBlockDefList>();
    definitions_->append(std::move(def));
    return kHandled;
}

// One zeroed item for each definition. Without definitions the array is empty, which keeps the
// loops below from reaching into a null definitions_.
void CDataBlock::readFinished() { values_.assign(definitions_ ? definitions_->count() : 0, SDataItem{}); }

void CDataBlock::attach(const char* blockName, CEventHandler* owner) {
    name_ = blockName ? blockName : "";
    owner_ = owner;
    if (!definitions_) return;
    for (std::size_t i = 0; i < definitions_->count(); ++i) {
        EventMessage& message = definitions_->at(i).message;
        message.receiver = owner;
        // refreshAll and readItem take a responder as the sign of an answer, and none has come
        // yet.
        message.responder = nullptr;
    }
}

// Files the message's answer under its item. An integer is copied as it is; a real comes as a
// double and is kept as the bits of a float, so 2.5 becomes 0x40200000 in the value word. For
// another data type just the tag is set.
void CDataBlock::takeAnswer(std::size_t index) {
    CDataBlockDef& def = definitions_->at(index);
    SDataItem& item = values_[index];
    item.tag = static_cast<std::int32_t>(def.tagValue());
    // the value slot as the data type says, read in place: this runs for every item of a read
    if (def.message.dataType == msgtype::intType) {
        std::memcpy(&item.value, def.message.value.bytes, sizeof item.value);
    } else if (def.message.dataType == msgtype::real) {
        double answer = 0.0;
        std::memcpy(&answer, def.message.value.bytes, sizeof answer);
        const float value = static_cast<float>(answer);
        std::memcpy(&item.value, &value, sizeof value);
    }
}

// The reverse of takeAnswer: the float's bits are widened to a double again. Other data types
// leave the message's value alone.
void CDataBlock::putValue(std::size_t index) {
    EventMessage& message = definitions_->at(index).message;
    const SDataItem& item = values_[index];
    if (message.dataType == msgtype::intType) {
        message.setIntValue(item.value);
    } else if (message.dataType == msgtype::real) {
        float value = 0.0f;
        std::memcpy(&value, &item.value, sizeof value);
        message.setRealValue(static_cast<double>(value));
    }
}

void CDataBlock::refreshAll() {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        EventMessage& message = definitions_->at(i).message;
        message.request(kMessageGetData);
        if (message.responder) takeAnswer(i);
    }
}

void CDataBlock::sendAll() {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        // The value has to be in the message before the request goes out.
        putValue(i);
        definitions_->at(i).message.request(kMessageSetData);
    }
}

// Compares with the definitions, not with the tags in values_, which are zero until an answer
// comes and which write() can overwrite.
int CDataBlock::indexOf(std::uint32_t tag) const {
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (definitions_->at(i).tagValue() == tag) return static_cast<int>(i);
    return -1;
}

// Answers 0 and leaves *item alone when the tag is unknown or nobody responds. With a null item
// the block's own value is still refreshed.
std::int32_t CDataBlock::readItem(std::uint32_t tag, SDataItem* item) {
    const int index = indexOf(tag);
    if (index < 0) return 0;
    EventMessage& message = definitions_->at(static_cast<std::size_t>(index)).message;
    message.request(kMessageGetData);
    if (!message.responder) return 0;
    takeAnswer(static_cast<std::size_t>(index));
    if (item) *item = values_[static_cast<std::size_t>(index)];
    return 1;
}

std::int32_t CDataBlock::writeItem(const SDataItem& item) {
    const int index = indexOf(static_cast<std::uint32_t>(item.tag));
    if (index < 0) return 0;
    const auto i = static_cast<std::size_t>(index);
    const std::uint32_t type = definitions_->at(i).message.dataType;
    // The caller's word is kept just for the two types that putValue can send.
    if (type == msgtype::intType || type == msgtype::real) values_[i].value = item.value;
    putValue(i);
    // 'setd' goes out whatever the data type
    definitions_->at(i).message.request(kMessageSetData);
    return 1;
}

CDataBlock* CDataBlockList::find(const char* name) const {
    if (!name) return nullptr;
    for (const auto& block : blocks_)
        if (std::strcmp(block->name().text(), name) == 0) return block.get();
    return nullptr;
}

bool CDataBlockList::remove(const char* name) {
    CDataBlock* block = find(name);
    if (!block) return false;
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
        if (it->get() == block) {
            // Erasing destroys the block, and with it the array whose pointer openBlock gave out.
            blocks_.erase(it);
            return true;
        }
    }
    return false;
}

CDataBlock* CDataBlockSet::open(const char* name, const char* file) {
    if (name)
        if (CDataBlock* existing = find(name)) return existing;
    // A null file turns the call into a plain lookup: a name that is not open gives null.
    std::FILE* handle = file ? openPodFileStream(nullptr, file, "rb") : nullptr;
    if (!handle) return nullptr;
    auto block = std::make_unique<CDataBlock>();
    {
        // The inner scope ends the stream before the handle beneath it is closed.
        CFileStream stream(handle, "sveh", 0, CStream::kTextMode);
        stream.setFileName(file);
        block->readFrom(stream, 1);
    }
    closePodFileStream(handle);
    block->attach(name, owner_);
    if (!blocks_) blocks_ = std::make_unique<CDataBlockList>();
    // Taken before the move, which leaves block null.
    CDataBlock* const opened = block.get();
    blocks_->append(std::move(block));
    return opened;
}

// A count of 0 can mean an empty block or a failed open; *items tells them apart, being null just
// for the failure.
std::int32_t CDataBlockSet::openBlock(const char* name, const char* file, SDataItem** items) {
    CDataBlock* block = open(name, file);
    if (items) *items = block ? block->items() : nullptr;
    return block ? block->itemCount() : 0;
}

std::int32_t CDataBlockSet::close(const char* name) { return blocks_ && blocks_->remove(name) ? 1 : 0; }

std::int32_t CDataBlockSet::count(const char* name) {
    const CDataBlock* block = find(name);
    return block ? block->itemCount() : 0;
}

std::int32_t CDataBlockSet::refresh(const char* name) {
    CDataBlock* block = find(name);
    if (!block) return 0;
    block->refreshAll();
    return block->itemCount();
}

std::int32_t CDataBlockSet::read(const char* name, SDataItem* items) {
    CDataBlock* block = find(name);
    if (!block || !items) return 0;
    block->refreshAll();
    const std::int32_t n = block->itemCount();
    // The caller's array needs room for n items.
    if (items != block->items()) std::memcpy(items, block->items(), sizeof(SDataItem) * static_cast<std::size_t>(n));
    return n;
}

// Items are matched by position and their tags are not checked.
std::int32_t CDataBlockSet::write(const char* name, const SDataItem* items) {
    CDataBlock* block = find(name);
    if (!block || !items) return 0;
    // the block's own array is sent as it stands
    if (items != block->items())
        std::memcpy(block->items(), items, sizeof(SDataItem) * static_cast<std::size_t>(block->itemCount()));
    block->sendAll();
    return 1;
}

std::int32_t CDataBlockSet::writeAll(const char* name) {
    CDataBlock* block = find(name);
    if (!block) return 0;
    block->sendAll();
    return 1;
}

// The tag text has its first character in the lowest byte and is turned round for the lookup;
// writeItem below takes an item whose tag is already first character high.
std::int32_t CDataBlockSet::readItem(const char* name, std::uint32_t tagText, std::int32_t, SDataItem* item) {
    CDataBlock* block = find(name);
    return block ? block->readItem(tagOfTagText(tagText), item) : 0;
}

std::int32_t CDataBlockSet::writeItem(const char* name, const SDataItem* item) {
    CDataBlock* block = find(name);
    return block && item ? block->writeItem(*item) : 0;
}

// The value is the raw word: for a real item it must be the bits of a float.
std::int32_t CDataBlockSet::writeItemByTag(const char* name, std::uint32_t tagText, std::int32_t, std::int32_t value) {
    const SDataItem item{static_cast<std::int32_t>(tagOfTagText(tagText)), value};
    return writeItem(name, &item);
}

namespace {

class CSdkDataBlockMaker final : public CDataBlockMaker {
public:
    CDataBlockStore* makeDataBlockStore(CEventHandler* owner) override { return new CDataBlockSet(owner); }
};

}  // namespace

CDataBlockMaker& sdkDataBlockMaker() {
    static CSdkDataBlockMaker maker;
    return maker;
}
