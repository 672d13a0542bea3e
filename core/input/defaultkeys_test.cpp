// The README's table of flying and view keys against the built-in key sets.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/input/builtinkeys.h"
#include "core/input/keys.h"

namespace {

// Set-1 scan codes of the key names the table uses.
const std::map<std::string, std::uint32_t> kKeyNames = {
    {"E", 0x12},      {"PgUp", 0x49},  {"PgDn", 0x51},     {"Up", 0x48},     {"Down", 0x50},
    {"Left", 0x4B},   {"Right", 0x4D}, {"Insert", 0x52},   {"Delete", 0x53}, {"Keypad 5", 0x4C},
    {"Home", 0x47},   {"End", 0x4F},   {"F", 0x21},        {"B", 0x30},      {"Comma", 0x33},
    {"Period", 0x34}, {"G", 0x22},     {"L", 0x26},        {"A", 0x1E},      {"C", 0x2E},
    {"1", 0x02},      {"P", 0x19},     {"S", 0x1F},        {"Space", 0x39},  {"V", 0x2F},
    {"Tab", 0x0F},    {"M", 0x32}};

// Splits at commas and trims blanks and backquotes from both ends, so " `E`, `Shift+PgUp` " gives
// "E" and "Shift+PgUp". A comma cannot be part of an item, which is why that key goes by the name
// "Comma".
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) {
        const auto first = item.find_first_not_of(" `");
        const auto last = item.find_last_not_of(" `");
        // An item of nothing but blanks or backquotes stays in the list as an empty string, so the
        // items after it keep their positions.
        out.push_back(first == std::string::npos ? "" : item.substr(first, last - first + 1));
    }
    return out;
}

// "Shift+PgUp" as the key sets write it; false for a name the table above lacks.
bool parseKey(std::string text, std::uint32_t& code, std::uint32_t& modifier) {
    modifier = 0;
    // Each prefix is tried once, in this order: "Shift+Ctrl+F" loses both, while "Ctrl+Shift+F" is
    // left as "Shift+F" and fails the lookup below.
    for (const auto& [prefix, bit] : {std::pair{"Shift+", kKeyShift}, std::pair{"Ctrl+", kKeyControl}}) {
        const std::string p = prefix;
        if (text.rfind(p, 0) == 0) {
            modifier |= bit;
            text = text.substr(p.size());
        }
    }
    const auto found = kKeyNames.find(text);
    if (found == kKeyNames.end()) return false;
    code = found->second;
    return true;
}

// The sets are searched in order and the first key with this identifier wins; null means no set
// has it.
const SBuiltinKey* findBuiltin(const std::string& id) {
    for (const SBuiltinKeySet& set : builtinKeySets())
        for (const SBuiltinKey& key : set.keys)
            if (id == key.id) return &key;
    return nullptr;
}

TEST(DefaultKeys, TheReadmeTableNamesEveryFlyingKeyAsTheBuiltInSetsBindIt) {
    std::ifstream readme(std::string(ZYL_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme.is_open());
    std::string line;
    bool inTable = false;
    std::string whats;
    int rows = 0;
    while (std::getline(readme, line)) {
        // Each second-level heading decides anew, so the next one after "## Flying keys" ends the
        // table.
        if (line.rfind("## ", 0) == 0) inTable = line == "## Flying keys";
        // A separator row that begins "|---" has no blank after the bar and is passed over here
        // too.
        if (!inTable || line.rfind("| ", 0) != 0 || line.rfind("| What", 0) == 0) continue;
        std::vector<std::string> cells;
        // Dropping the leading bar makes the first column cells[0] instead of an empty string.
        std::istringstream in(line.substr(1));
        std::string cell;
        while (std::getline(in, cell, '|')) cells.push_back(cell);
        ASSERT_GE(cells.size(), 3u) << line;
        whats += cells[0];
        const std::vector<std::string> keys = splitList(cells[1]);
        const std::vector<std::string> ids = splitList(cells[2]);
        // Keys and identifiers are paired by position, so both cells need the same number of
        // items.
        ASSERT_EQ(keys.size(), ids.size()) << line;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::uint32_t code = 0, modifier = 0;
            ASSERT_TRUE(parseKey(keys[i], code, modifier)) << keys[i];
            const SBuiltinKey* key = findBuiltin(ids[i]);
            ASSERT_NE(key, nullptr) << ids[i];
            EXPECT_EQ(key->scanCode, code) << ids[i] << " " << keys[i];
            // the tables' command modifier, Meta, is bound to Control here
            const std::uint32_t bound =
                (key->modifier & kKeyMeta) && !(key->modifier & kKeyControl) ? (key->modifier & ~kKeyMeta) | kKeyControl
                                                                            : key->modifier;
            // A key bound with Meta alone has to appear with "Ctrl+" in the table.
            EXPECT_EQ(bound, modifier) << ids[i] << " " << keys[i];
        }
        ++rows;
    }
    // If the heading were renamed, the loop would check nothing and still pass without this.
    ASSERT_GT(rows, 0);
    // The words are looked up as substrings of all first cells joined together, with letter case
    // counting.
    for (const char* what : {"start", "throttle", "mixture", "elevator", "aileron", "rudder", "centre", "trim",
                             "flaps", "brakes", "parking brake", "gear", "lights", "autopilot", "camera", "cockpit",
                             "pause", "slew", "menu"})
        EXPECT_NE(whats.find(what), std::string::npos) << what;
}

}  // namespace
