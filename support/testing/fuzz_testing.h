// Fuzz support: a private work folder made current for the whole run, and a fatal handler
// that returns, as gtfo does when a debugger lets the program go on. Readers are written to
// end cleanly past a fatal report, so nothing they built leaks through an unwound stack.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/testing/fuzz_folder.h"
#include "support/gtfo.h"
#include "support/testing/fatal_hook.h"

namespace fuzztesting {

inline int fatalReports = 0;

// A fatal report thrown: the reader's stack unwinds to the target, which ends that input.
struct Fatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void throwFatal(const char* message, const char*, int) { throw Fatal(message); }

inline void countFatal(const char*, const char*, int) {
    ++fatalReports;
    resetGtfoForTests();
}

// Makes a fresh folder current (in memory where there is one) and takes over gtfo.
// "gtfo.txt" is made a folder so the fatal report cannot be appended: neither the run nor
// the disk fills up with it.
inline void enterWorkFolder(const char* label) {
    enterFreshFolder(label);
    std::filesystem::create_directory("gtfo.txt");
    useFatalHandler(&countFatal);
}

// Writes a fixture or an input as a whole file; the run stops when the work folder refuses it.
// It says why first, so a full disk is not taken for a fault of the target.
inline void writeWholeFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    const bool ok = f && (size == 0 || std::fwrite(data, 1, size, f) == size);
    if ((f && std::fclose(f) != 0) || !ok) {
        std::fprintf(stderr, "the work folder refused %s (%zu bytes): %s\n", path, size, std::strerror(errno));
        std::abort();
    }
}

// Storage for one large object, allocated once for the run; each input makes a fresh object
// in it, initialised as `new T(args...)` would. Under the address sanitizer a large block is
// mapped for each allocation and unmapped when its quarantine ends, which costs far more
// than the input's own work.
template <class T>
class KeptStorage {
public:
    KeptStorage() = default;
    KeptStorage(const KeptStorage&) = delete;
    KeptStorage& operator=(const KeptStorage&) = delete;
    ~KeptStorage() {
        clear();
        ::operator delete(storage_, std::align_val_t{alignof(T)});
    }

    // The object made before, if any, is destroyed first.
    template <class... Args>
    T& make(Args&&... args) {
        clear();
        object_ = new (storage_) T(std::forward<Args>(args)...);
        return *object_;
    }
    void clear() {
        if (object_) object_->~T();
        object_ = nullptr;
    }

private:
    void* storage_ = ::operator new(sizeof(T), std::align_val_t{alignof(T)});
    T* object_ = nullptr;
};

}  // namespace fuzztesting
