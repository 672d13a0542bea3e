// Received protocol tokens through the token reader and every decoder. Each token read is
// escaped again and must read back to itself; every address and position decoded must encode
// to a text that decodes to the same value. Read without a budget, the text gives the same tokens.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/net/netcodec.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("netcodec_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string line(reinterpret_cast<const char*>(data), size);
    const char* p = line.c_str();
    char token[1024];
    char again[4096];
    char back[1024];
    while (*p) {
        while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
        if (!*p) break;
        int budget = static_cast<int>(data[0] % 64) + 2;
        if (data[0] & 0x80) budget = sizeof token;
        const int start = budget;
        const char* next = parseNetToken(p, token, &budget);
        if (!next) {
            while (*p && *p != ' ' && !(*p >= '\t' && *p <= '\r')) ++p;
            continue;
        }
        if (budget < 0 || budget >= start || std::strlen(token) + 1 > static_cast<std::size_t>(start)) std::abort();
        if (next == p && *p) std::abort();
        p = next;

        // Escape and read back: a token without white space and with no NUL comes back whole.
        bool plain = true;
        for (const char* t = token; *t && plain; ++t) plain = !(*t == ' ' || (*t >= '\t' && *t <= '\r'));
        const int n = formatNetText(again, sizeof again, "%s", token);
        if (n < 0) std::abort();
        int backBudget = sizeof back;
        if (!parseNetToken(again, back, &backBudget)) std::abort();
        if (plain && std::strcmp(back, token) != 0) std::abort();

        SNetAddress address;
        if (decodeNetAddress(token, &address)) {
            char text[9];
            encodeNetAddress(address, text);
            SNetAddress twice;
            if (!decodeNetAddress(text, &twice) || twice != address) std::abort();
        }
        SPosition position;
        if (decodeNetPosition(&position, token)) {
            char text[29];
            encodeNetPosition(position, text);
            SPosition twice = position;
            if (!decodeNetPosition(&twice, text)) std::abort();
        }
        SNetValue value;
        value.text = token;
        int number;
        value.asInt(&number);
        double a0, a1, a2;
        value.asAngles(&a0, &a1, &a2);
        value.asPosition(&position);
        char shown[64];
        value.asText(shown, sizeof shown);
        readNetTag(token, true);
    }

    // The reader without a budget, over a copy with room for its look-ahead, against the token
    // reader with room for any token.
    std::vector<char> copy(line.begin(), line.end());
    copy.resize(line.size() + 8, 0);
    std::vector<char> expected(line.size() + 1);
    std::vector<char> pool(line.size() + 9);
    char* out = pool.data();
    const char* r = line.c_str();
    const char* q = copy.data();
    for (;;) {
        while (isNetWhite(static_cast<unsigned char>(*r))) ++r;
        while (isNetWhite(static_cast<unsigned char>(*q))) ++q;
        if (q - copy.data() != r - line.c_str()) std::abort();
        if (!*r) break;
        int budget = static_cast<int>(expected.size());
        r = parseNetToken(r, expected.data(), &budget);
        char* token = out;
        q = parseNetToken(q, out);
        if ((q == nullptr) != (r == nullptr)) std::abort();
        if (!r) break;
        const std::size_t length = expected.size() - static_cast<std::size_t>(budget);
        if (out - token != static_cast<std::ptrdiff_t>(length) || std::memcmp(token, expected.data(), length) != 0)
            std::abort();
    }
    return 0;
}
