#include "core/models/modelmanager.h"

#include "core/base/stream.h"
#include "support/tag.h"

CModelManager::CModelManager() = default;
CModelManager::~CModelManager() = default;

void CModelManager::readFrom(CStream& stream, int) { stream.skipObject(); }

CModelManager* CModelManager::clone() const {
    auto* copy = new CModelManager;
    for (std::uint32_t i = 0; i < count_; ++i) copy->entries_[i] = entries_[i];
    copy->count_ = count_;
    copy->current_ = current_;
    copy->operation43_ = operation43_;
    return copy;
}

CModelManager* CKeyframeModelManager::clone() const {
    auto* copy = new CKeyframeModelManager;
    for (std::uint32_t i = 0; i < count_; ++i) copy->entries_[i] = entries_[i];
    copy->count_ = count_;
    copy->current_ = current_;
    return copy;
}

CModelManager* CArticModelManager::clone() const {
    auto* copy = new CArticModelManager;
    for (std::uint32_t i = 0; i < count_; ++i) copy->entries_[i] = entries_[i];
    copy->count_ = count_;
    copy->current_ = current_;
    return copy;
}

int CModelManager::findEntry(std::uint32_t tag, std::int32_t index) const {
    for (std::uint32_t i = 0; i < count_; ++i)
        if (entries_[i].tag == tag && entries_[i].index == index) return static_cast<int>(i);
    return -1;
}

void CModelManager::selectCompositeModel() {
    for (std::uint32_t i = 0; i < count_; ++i)
        if (entries_[i].tag == makeTag("comp")) {
            current_ = static_cast<int>(i);
            return;
        }
}

void CModelManager::selectEntry(std::uint32_t tag, std::int32_t index) {
    const int i = findEntry(tag, index);
    if (i >= 0) current_ = i;
}

int CModelManager::loadModel(const char* file, std::uint32_t tag, std::int32_t index, std::int32_t) {
    if (!file || !*file) return 0;
    int i = findEntry(tag, index);
    if (i < 0) {
        if (count_ == kMaxEntries) return 0;
        i = static_cast<int>(count_++);
        entries_[i].tag = tag;
        entries_[i].index = index;
    }
    entries_[i].file = file;
    current_ = i;
    return 1;
}

const StringSB* CModelManager::currentModelName() const {
    return current_ >= 0 && static_cast<std::uint32_t>(current_) < count_ ? &entries_[current_].file : nullptr;
}

const StringSB* CModelManager::entryFile(std::uint32_t tag, std::int32_t index) const {
    const int i = findEntry(tag, index);
    return i >= 0 ? &entries_[i].file : nullptr;
}

void CModelManager::getBoundingBox(SVector& low, SVector& high) const {
    low = SVector();
    high = SVector();
}

void CModelManager::getExtent(double out[3]) const { out[0] = out[1] = out[2] = 0.0; }
