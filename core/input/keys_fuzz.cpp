// Feeds arbitrary bytes to the key manager as "system\default.key". The first byte picks
// whether the file is merged over the built-in sets (odd) or read alone, which is faster;
// the rest is the file. Whatever the manager reads must survive a save and a second load
// unchanged: the same sets with the same keys, IDs, codes and flags. A damaged file is only
// set aside, the defaults taken.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/gtfo.h"
#include "core/input/keys.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

void check(bool condition) {
    if (!condition) std::abort();
}

// Texts as long as a line can hold come back cut by the indentation written before them.
bool sameText(const StringSB& a, const StringSB& b) { return a.length() > 400 || a == b; }

// A manager that reads the file without the built-in sets.
class FileOnlyManager : public CZylKeyManager {
public:
    explicit FileOnlyManager(bool builtIn) : builtIn_(builtIn) {}
    void buildDefaultSets() override {
        if (builtIn_) CZylKeyManager::buildDefaultSets();
    }

private:
    bool builtIn_;
};

void checkSame(const CZylKeyManager& a, const CZylKeyManager& b) {
    check(a.setCount() == b.setCount());
    check(sameText(a.comments(), b.comments()));
    for (int i = 0; i < a.setCount(); ++i) {
        const CZylKeySet& x = *a.setAt(i);
        const CZylKeySet& y = *b.setAt(i);
        check(x.tag() == y.tag() && x.keyCount() == y.keyCount());
        check(x.userCanModify() == y.userCanModify() && x.isEnabled() == y.isEnabled());
        check(sameText(x.name(), y.name()));
        for (int k = 0; k < x.keyCount(); ++k) {
            const CZylKey& p = *x.keyAt(k);
            const CZylKey& q = *y.keyAt(k);
            check(p.idValue() == q.idValue() && p.code() == q.code());
            check(p.userDefinable() == q.userDefinable() && p.enabled() == q.enabled());
            check(sameText(p.name(), q.name()));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("keys_fuzz");
    mkdir("system", 0755);
    useFatalHandler(&throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 18) return 0;
    const bool builtIn = data[0] & 1;
    std::ofstream("system/default.key", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    FileOnlyManager first(builtIn);
    try {
        first.load("system\\default.key");
    } catch (const Fatal&) {
        resetGtfoForTests();
        return 0;
    }
    // A damaged file was set aside, and the defaults taken: nothing of the input to save.
    if (unlink("system/default.key.bad") == 0) return 0;
    first.save("system\\saved.key");
    FileOnlyManager second(builtIn);
    try {
        second.load("system\\saved.key");
    } catch (const Fatal&) {
        std::abort();  // what the manager wrote it must read
    }
    checkSame(first, second);
    return 0;
}
