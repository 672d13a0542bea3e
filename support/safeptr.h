// References that clear themselves when their target is destroyed. The target keeps a list
// of the safe pointers that refer to it (last attached first); its destructor resets each.
// Main thread only.
#pragma once

class SafePtrIntf;

class SafePtrBase {
public:
    SafePtrBase() = default;
    // Copies are new objects: no pointer refers to them yet.
    SafePtrBase(const SafePtrBase&) : head(nullptr) {}
    SafePtrBase& operator=(const SafePtrBase&) { return *this; }
    virtual ~SafePtrBase();

    SafePtrIntf* head = nullptr;
};

class SafePtrIntf {
public:
    SafePtrIntf() = default;
    SafePtrIntf(const SafePtrIntf&) = delete;
    SafePtrIntf& operator=(const SafePtrIntf&) = delete;
    virtual ~SafePtrIntf() = default;

    // The target's list part; null for an empty pointer.
    virtual SafePtrBase* baseOf() = 0;
    // Empties the pointer without touching any list.
    virtual void reset() = 0;

    // A local pointer links itself into its target's list here; gcc cannot see that the
    // destructor's detach always finds and unlinks it again, and warns of a dangling address.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    void attach(SafePtrBase* target) {
        if (!target) return;
        next = target->head;
        target->head = this;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    void detach(SafePtrBase* target);

    SafePtrIntf* next = nullptr;
};

inline SafePtrBase::~SafePtrBase() {
    while (head) {
        SafePtrIntf* taken = head;
        head = taken->next;
        taken->reset();
    }
}

inline void SafePtrIntf::detach(SafePtrBase* target) {
    if (!target) return;
    for (SafePtrIntf** link = &target->head; *link; link = &(*link)->next) {
        if (*link == this) {
            *link = next;
            break;
        }
    }
    reset();
}

template <class T>
class SafePtr final : public SafePtrIntf {
public:
    SafePtr() = default;
    SafePtr(T* target) { *this = target; }  // NOLINT: reads like the raw pointer it stands for
    SafePtr(const SafePtr& other) : SafePtrIntf() { *this = other.pointer_; }
    ~SafePtr() override { detach(baseOf()); }

    SafePtr& operator=(T* target) {
        if (target == pointer_) return *this;
        detach(baseOf());
        pointer_ = target;
        attach(baseOf());
        return *this;
    }
    SafePtr& operator=(const SafePtr& other) { return *this = other.pointer_; }

    SafePtrBase* baseOf() override { return pointer_ ? static_cast<SafePtrBase*>(pointer_) : nullptr; }
    void reset() override {
        pointer_ = nullptr;
        next = nullptr;
    }

    T* get() const { return pointer_; }
    operator T*() const { return pointer_; }  // NOLINT
    T* operator->() const { return pointer_; }
    T& operator*() const { return *pointer_; }

private:
    T* pointer_ = nullptr;
};
