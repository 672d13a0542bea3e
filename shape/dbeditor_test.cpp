/*
 * Drives the database editor through its public methods against small tables built in memory and
 * written to a test folder, then compares the resulting files byte by byte. The helpers at the top
 * build records and headers from raw offsets and decode finished indexes, so expected values don't
 * come from the editor's own file code. Index, sort, export and import tests call one tool and
 * read its output. The record tests set entries in the global keyDown table and call the key
 * handler once per pass. The last test runs the whole editing loop, with a step counter advanced
 * at each screen present playing the user.
 */
#include "shape/dbeditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/math/position.h"
#include "core/terrain/tiling.h"
#include "shape/testing/filemanager_screens.h"
#include "shape/testing/scripted_toolkit.h"
#include "support/testing/fatal_testing.h"
#include "wincore/winmain.h"

namespace {

// Record of the test table: key 4 at 4, name 6 at 8, flag 1 at 14, count 4 at 15, latitude 8 at 19.
constexpr int kSize = 27;
const char* const kTemplate =
    "5\ntkey,4,4,C,Key\ntnam,8,6,C,Name\ntone,14,1,C,Flag\ntint,15,4,I,Count\ntlat,19,8,D,Latitude\n";

// Copies bytes rather than casting a pointer, because fields lie at odd offsets such as 15 and 19.
// The string must already be long enough: nothing here grows it.
void putInt(std::string& s, int at, std::int32_t v) { std::memcpy(&s[static_cast<std::size_t>(at)], &v, 4); }
void putDouble(std::string& s, int at, double v) { std::memcpy(&s[static_cast<std::size_t>(at)], &v, 8); }
std::int32_t intAt(const std::string& s, int at) {
    std::int32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

// Zero-filled, so unused fields read as empty and bytes 0 to 3 stay clear, including the mark in
// byte 2. The name is cut to 6 characters and replaces exactly as many bytes as it supplies, which
// keeps the record at its size. Sizes of 14 or less get no name.
std::string record(const std::string& key, const std::string& name = "", int size = kSize) {
    std::string r(static_cast<std::size_t>(size), '\0');
    r.replace(4, key.size(), key);
    if (size > 8 + 6) r.replace(8, std::min<std::size_t>(name.size(), 6), name.substr(0, 6));
    return r;
}

// Builds the 56-byte header and appends the records: identifier at 0, time at 12, count at 16,
// record size at 20. The identifier must have exactly four characters, or the replacement would
// shift everything behind it. The time is a fixed 1000, so a test can tell whether a tool stamped
// the file anew. A negative countInHeader means the true number of records; another value lets the
// header disagree with the file.
std::string dataFile(const std::vector<std::string>& records, int size = kSize, const char* id = "test",
                     int countInHeader = -1) {
    std::string h(56, '\0');
    h.replace(0, 4, id);
    putInt(h, 12, 1000);
    putInt(h, 16, countInHeader >= 0 ? countInHeader : static_cast<int>(records.size()));
    putInt(h, 20, size);
    for (const std::string& r : records) h += r;
    return h;
}

struct Entry {
    std::string key;
    std::int32_t offset;
    bool operator==(const Entry&) const = default;
};

// Decodes an index: a 68-byte header with the entry count at 16, the entry size at 20 and the key
// length at 64, then entries of a zero-padded key followed by a 4-byte file offset. The index must
// exist and hold its full header, since these reads are unchecked.
std::vector<Entry> entries(const std::string& index) {
    std::vector<Entry> out;
    const std::int32_t count = intAt(index, 16), size = intAt(index, 20), keyLength = intAt(index, 64);
    for (int i = 0; i < count; ++i) {
        // A key that fills its width has no terminating zero ("KSEA" in a 4-byte key), hence the
        // bounded strnlen.
        const char* p = index.data() + 68 + i * size;
        out.push_back({std::string(p, strnlen(p, static_cast<std::size_t>(keyLength))), intAt(index, 68 + i * size + keyLength)});
    }
    return out;
}

// File offset of a record counted from 0, as index entries store it: at(2) is 56 + 2 * 27 = 110.
// The editor's currentRecord counts from 1 instead.
std::int32_t at(int n) { return 56 + n * kSize; }

// Files are written under "database/" while the editor is handed "DATABASE\\..." paths, so these
// tests also depend on the editor finding files across case and separator.
struct DatabaseFolder : FileManagerFolder {
    CDatabaseEditor editor;
    // Writes template and data under the same base name, because the index builders get no
    // template path and look for the .DBT beside the data file.
    void table(const std::string& name, const std::vector<std::string>& records, const char* tmpl = kTemplate,
               int size = kSize) {
        write("database/" + name + ".DBT", tmpl);
        write("database/" + name + ".DBD", dataFile(records, size));
    }
};

// Of four records the one with an empty key is dropped, leaving three entries of 4 key bytes plus
// 4 offset bytes: 68 + 3 * 8 = 92 bytes. The two equal "B" keys are both kept, in file order. The
// last argument, quiet, is 0 here, so progress and the closing message are expected too.
TEST(DatabaseIndex, SingleFieldSortsKeysAndLeavesOutEmptyOnes) {
    DatabaseFolder f;
    f.table("T", {record("B"), record("A"), record("B"), record("")});
    f.editor.buildIndex("DATABASE\\T.DBD", "DATABASE\\T.DBI", "tkey", 0);
    const std::string index = f.read("database/T.DBI");
    ASSERT_EQ(index.size(), 68u + 3 * 8);
    EXPECT_EQ(index.substr(0, 4), "indx");
    EXPECT_EQ(intAt(index, 8), 1);
    EXPECT_EQ(intAt(index, 20), 8);
    EXPECT_EQ(index.substr(56, 4), "tkey");
    EXPECT_EQ(index[61], 'C');
    EXPECT_EQ(intAt(index, 64), 4);
    EXPECT_EQ(entries(index), (std::vector<Entry>{{"A", at(1)}, {"B", at(0)}, {"B", at(2)}}));
    EXPECT_EQ(f.screens.shown("message: "), std::vector<std::string>{"Index successfully created."});
    EXPECT_EQ(f.screens.shown("progress: "), std::vector<std::string>{"Creating Index"});
    EXPECT_EQ(f.screens.shown("close").size(), 1u);
}

// The type is a set of bits: 1 puts a record in the VOR index and 8 in the NDB index. "BTH" has 9
// = 8 + 1 and must appear in both, while "DME" with 2 appears in neither.
TEST(DatabaseIndex, NavaidKindsTakeTheirTypeBits) {
    // Identifier 5 at 14, type at 89, latitude and longitude at 101 and 109.
    const char* tmpl = "4\nnaid,14,5,C,Ident\nntyp,89,4,I,Type\nnlat,101,8,D,Latitude\nnlon,109,8,D,Longitude\n";
    const int size = 117;
    std::vector<std::string> records;
    for (auto [id, type] : std::vector<std::pair<std::string, int>>{{"VOR", 1}, {"NDB", 8}, {"BTH", 9}, {"DME", 2}}) {
        std::string r(size, '\0');
        r.replace(14, id.size(), id);
        putInt(r, 89, type);
        records.push_back(r);
    }
    DatabaseFolder f;
    f.table("NAV", records, tmpl, size);
    f.editor.buildVorIndex("DATABASE\\NAV.DBD", "DATABASE\\V.DBI", "naid", 1);
    f.editor.buildNdbIndex("DATABASE\\NAV.DBD", "DATABASE\\N.DBI", "naid", 1);
    const auto off = [&](int n) { return 56 + n * size; };
    EXPECT_EQ(entries(f.read("database/V.DBI")), (std::vector<Entry>{{"BTH", off(2)}, {"VOR", off(0)}}));
    EXPECT_EQ(entries(f.read("database/N.DBI")), (std::vector<Entry>{{"BTH", off(2)}, {"NDB", off(1)}}));
    EXPECT_TRUE(f.screens.shown("message: ").empty()) << "quiet builds show nothing";
}

// "KX" is too short to be a key, so its alternate "ABCD" stands in. "KSEA" is long enough and
// keeps its own key although "SEAT" is there. "K" with "XY" has nothing long enough and is left
// out. With an empty alternate tag, "KX" drops out as well.
TEST(DatabaseIndex, IdentTakesTheAlternateOnlyWhenGivenAndLong) {
    DatabaseFolder f;
    f.table("T", {record("KX", "ABCD"), record("KSEA", "SEAT"), record("K", "XY")});
    f.editor.buildIdentIndex("DATABASE\\T.DBD", "DATABASE\\A.DBI", "tkey", "tnam", 1);
    f.editor.buildIdentIndex("DATABASE\\T.DBD", "DATABASE\\B.DBI", "tkey", "", 1);
    const std::string a = f.read("database/A.DBI");
    EXPECT_EQ(intAt(a, 64), 6) << "the larger of the two lengths";
    EXPECT_EQ(entries(a), (std::vector<Entry>{{"ABCD", at(0)}, {"KSEA", at(1)}}));
    EXPECT_EQ(entries(f.read("database/B.DBI")), (std::vector<Entry>{{"KSEA", at(1)}}));
}

TEST(DatabaseIndex, JoinedAndCellKeys) {
    // Latitude at 19 and longitude stored in the name's place is not a double: a template of its own.
    const char* tmpl = "4\nakey,4,4,C,Key\naloc,8,3,C,Loc\nalat,11,8,D,Lat\nalon,19,8,D,Lon\n";
    std::vector<std::string> records;
    // Coordinates are stored in seconds of arc, hence degrees times 3600: 47.5 degrees is 171000.
    const double places[][2] = {{47.5 * 3600, -122.3 * 3600}, {-33.9 * 3600, 151.2 * 3600}};
    for (int i = 0; i < 2; ++i) {
        std::string r(kSize, '\0');
        r.replace(4, 2, i ? "YS" : "KS");
        r.replace(8, 2, i ? "AU" : "WA");
        putDouble(r, 11, places[i][0]);
        putDouble(r, 19, places[i][1]);
        records.push_back(r);
    }
    DatabaseFolder f;
    f.table("T", records, tmpl);
    f.editor.buildJoinedIndex("DATABASE\\T.DBD", "DATABASE\\J.DBI", "akey", "aloc", 1);
    f.editor.buildCellIndex("DATABASE\\T.DBD", "DATABASE\\C.DBI", "alat", "alon", 1);
    const std::string joined = f.read("database/J.DBI");
    // The key is as wide as both fields together, 4 + 3 = 7, but the texts are joined without the
    // first field's padding: "KS" and "WA" give "KSWA".
    EXPECT_EQ(intAt(joined, 64), 7);
    EXPECT_EQ(entries(joined), (std::vector<Entry>{{"KSWA", at(0)}, {"YSAU", at(1)}}));
    const std::string cell = f.read("database/C.DBI");
    EXPECT_EQ(cell.substr(56, 4), "ltln");
    // The expected keys come from the same tiling functions the rest of the program uses, three
    // digits for each tile number, so a change to the tiling doesn't break this test by itself.
    std::vector<Entry> expected;
    for (int i = 0; i < 2; ++i) {
        char key[16];
        const SPosition p = makePosition(places[i][0], places[i][1], 0);
        std::snprintf(key, sizeof key, "%03d%03d", globeTileX(p), globeTileZ(p));
        expected.push_back({key, at(i)});
    }
    // Which place sorts first depends on the tile numbers, so the expected list is put in key
    // order here instead of assuming one.
    if (expected[1].key < expected[0].key) std::swap(expected[0], expected[1]);
    EXPECT_EQ(entries(cell), expected);
}

// The coordinates are zero in all three records, so the two accepted ones share one key and must
// both survive, in file order, at 56 and 56 + 2 * 78 = 212. The record of type 32 is skipped.
TEST(DatabaseIndex, LocalizerTakesOnlyType64) {
    const char* tmpl = "3\nilat,4,8,D,Lat\nilon,12,8,D,Lon\nityp,74,4,I,Type\n";
    const int size = 78;
    std::vector<std::string> records;
    for (int type : {64, 32, 64}) {
        std::string r(size, '\0');
        putInt(r, 74, type);
        records.push_back(r);
    }
    DatabaseFolder f;
    f.table("ILS", records, tmpl, size);
    f.editor.buildLocalizerIndex("DATABASE\\ILS.DBD", "DATABASE\\L.DBI", "ilat", "ilon", 1);
    const auto got = entries(f.read("database/L.DBI"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].offset, 56);
    EXPECT_EQ(got[1].offset, 56 + 2 * size);
}

// The template announces three fields, but the blank line after the first ends the reading, so
// "tnam" is unknown to the builder. The second case has data without a .DBT of the same base name;
// the third joins a text field with the integer "tint", which a joined key refuses.
TEST(DatabaseIndex, TemplateStopsAtItsFirstEmptyLineAndFaultsEndTheProgram) {
    DatabaseFolder f;
    f.table("T", {record("A")}, "3\ntkey,4,4,C,Key\n\ntnam,8,6,C,Name\n");
    EXPECT_FATAL(f.editor.buildIndex("DATABASE\\T.DBD", "DATABASE\\X.DBI", "tnam", 1), "Index field not found!");
    f.write("database/U.DBD", dataFile({record("A")}));
    EXPECT_FATAL(f.editor.buildIndex("DATABASE\\U.DBD", "DATABASE\\X.DBI", "tkey", 1),
                 "No template file (DATABASE\\U.DBT) found.");
    f.table("V", {record("A")});
    EXPECT_FATAL(f.editor.buildJoinedIndex("DATABASE\\V.DBD", "DATABASE\\X.DBI", "tkey", "tint", 1),
                 "Fields comprising joined index key MUST be CHAR!");
}

// The header's count and record size come from disk and can't be relied on. A count of 1000000
// over two records must yield two entries. With a record size of 0, or one above the editor's
// 65536 limit, the index is still written, with a valid header and no entries.
TEST(DatabaseIndex, HeaderCountBeyondTheFileIsHeldToItsRecords) {
    DatabaseFolder f;
    f.write("database/T.DBT", kTemplate);
    f.write("database/T.DBD", dataFile({record("B"), record("A")}, kSize, "test", 1000000));
    f.editor.buildIndex("DATABASE\\T.DBD", "DATABASE\\T.DBI", "tkey", 1);
    EXPECT_EQ(entries(f.read("database/T.DBI")), (std::vector<Entry>{{"A", at(1)}, {"B", at(0)}}));
    // A record size of nothing reads no records at all.
    f.write("database/Z.DBT", kTemplate);
    f.write("database/Z.DBD", dataFile({record("B")}, 0));
    f.editor.buildIndex("DATABASE\\Z.DBD", "DATABASE\\Z.DBI", "tkey", 1);
    EXPECT_TRUE(entries(f.read("database/Z.DBI")).empty());
    // Nor does one past the largest a record can be (text read as the size word).
    f.write("database/Z.DBD", dataFile({record("B")}, 0x616E610A));
    f.editor.buildIndex("DATABASE\\Z.DBD", "DATABASE\\Z.DBI", "tkey", 1);
    EXPECT_TRUE(entries(f.read("database/Z.DBI")).empty());
}

// The template lists the tags the airport builders ask for, since a tag that isn't found ends the
// program. Only the presence and opening mark of each index are checked here; ordering and
// contents are covered by the tests of the single builders.
TEST(DatabaseIndex, AirportSetBuildsEveryIndexOfTheSet) {
    DatabaseFolder f;
    f.table("AIRPORT", {record("K1")},
            "7\nakey,4,4,C,Key\nafaa,8,3,C,FAA\naica,11,4,C,ICAO\nactr,15,2,C,Country\nasta,17,2,C,State\n"
            "anam,19,2,C,Name\nalat,21,3,C,x\n");
    f.editor.buildAirportIndexes();
    for (const char* name : {"AIRPORT", "APRTSTAT", "APRTGLOB", "APRTFAA", "APRTICAO", "APRTCTRY", "APRTNAME"})
        EXPECT_EQ(f.read(std::string("database/") + name + ".DBI").substr(0, 4), "indx") << name;
}

// Sorting must leave the header untouched, its time of 1000 included, so the first 56 bytes are
// compared as a block.
TEST(DatabaseSort, OrdersByTheMasterKeyAndKeepsTheHeader) {
    DatabaseFolder f;
    f.table("T", {record("C", "c"), record("A", "a"), record("B", "b")});
    const std::string before = f.read("database/T.DBD");
    f.editor.sortDatabase("DATABASE\\T.DBD", "DATABASE\\T.DBT");
    const std::string after = f.read("database/T.DBD");
    EXPECT_EQ(after.substr(0, 56), before.substr(0, 56));
    EXPECT_EQ(after.substr(56), record("A", "a") + record("B", "b") + record("C", "c"));

    // The log is cleared so that it can be compared whole: a single record still opens and closes
    // the progress display and leaves the file as it was.
    f.screens.log.clear();
    f.table("ONE", {record("Z")});
    f.editor.sortDatabase("DATABASE\\ONE.DBD", "DATABASE\\ONE.DBT");
    EXPECT_EQ(f.screens.log, (std::vector<std::string>{"progress: Sorting Database", "close"}));
    EXPECT_EQ(f.read("database/ONE.DBD"), dataFile({record("Z")}));
}

// Key and name fill their fields completely, so the export has to stop at the field width and not
// at a zero byte. Text comes out in double quotes, the one-character flag in single quotes and
// numbers bare. The 31 characters compared end at the whole seconds of the latitude; what follows
// them is not checked.
TEST(DatabaseExport, TextHasDescriptionsThenValues) {
    DatabaseFolder f;
    std::string r = record("KSEA", "Seattl");
    r[14] = 'Y';
    putInt(r, 15, -7);
    putDouble(r, 19, 47.5 * 3600);
    f.table("T", {r});
    f.editor.exportText("DATABASE\\T.DBD", "DATABASE\\T.DBT");
    const std::string text = f.read("database/T.txt");
    EXPECT_EQ(text.substr(0, text.find('\n')), "\"Key\",\"Name\",\"Flag\",\"Count\",\"Latitude\"");
    EXPECT_EQ(text.substr(text.find('\n') + 1, 31), "\"KSEA\",\"Seattl\",'Y',-7,47 30'00");
}

// Bit 0 of byte 2 marks a record for export. The extract has a 40-byte header with the name of its
// database at 0, the record size at 32 and the count at 36, followed by the marked records
// unchanged, marks included.
TEST(DatabaseExtract, MarkedRecordsRoundTripThroughTheImport) {
    DatabaseFolder f;
    std::string a = record("AAA", "one"), b = record("BBB", "two"), c = record("CCC", "three");
    a[2] = 1;
    c[2] = 1;
    f.table("AIRPORT", {a, b, c});
    f.screens.entries = {std::string("OUT")};
    f.editor.exportMarked("DATABASE\\AIRPORT.DBD", "DATABASE\\AIRPORT.DBT");
    const std::string extract = f.read("database/OUT.DEX");
    ASSERT_EQ(extract.size(), 40u + 2 * kSize);
    EXPECT_STREQ(extract.c_str(), "AIRPORT.DBD");
    EXPECT_EQ(intAt(extract, 32), kSize);
    EXPECT_EQ(intAt(extract, 36), 2);
    EXPECT_EQ(extract.substr(40), a + c);

    // Existing records: nothing is added.
    const std::string before = f.read("database/AIRPORT.DBD");
    // The import reports the airport set even though both records already exist and the file stays
    // byte for byte the same.
    EXPECT_EQ(f.editor.importExtract("DATABASE\\OUT.DEX"), CDatabaseEditor::kAirportSet);
    EXPECT_EQ(f.read("database/AIRPORT.DBD"), before);

    // A new record goes to its key's place and stamps the time.
    std::string fresh = extract.substr(0, 40) + record("ABB", "new");
    putInt(fresh, 36, 1);
    f.write("database/NEW.DEX", fresh);
    // The lower-case path has to find NEW.DEX. "ABB" then lands between "AAA" and "BBB", the count
    // becomes 4 and the time is no longer 1000.
    EXPECT_EQ(f.editor.importExtract("database\\new.dex"), CDatabaseEditor::kAirportSet);
    const std::string after = f.read("database/AIRPORT.DBD");
    EXPECT_EQ(intAt(after, 16), 4);
    EXPECT_NE(intAt(after, 12), 1000);
    EXPECT_EQ(after.substr(56), a + record("ABB", "new") + b + c);

    f.editor.clearExportMarks("DATABASE\\AIRPORT.DBD", "DATABASE\\AIRPORT.DBT");
    const std::string cleared = f.read("database/AIRPORT.DBD");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cleared[static_cast<std::size_t>(56 + i * kSize + 2)], 0) << i;
}

TEST(DatabaseExtract, ImportRefusesWhatDoesNotFit) {
    DatabaseFolder f;
    f.table("AIRPORT", {record("AAA")});
    f.table("OTHER", {record("AAA")});
    const std::string before = f.read("database/AIRPORT.DBD");
    struct Case {
        const char* name;
        int size;
        int count;
        int bits;
    };
    for (const Case& c : {Case{"AIRPORT.DBD", kSize + 1, 1, 0}, Case{"..\\AIRPORT.DBD", kSize, 1, 0},
                          Case{"MISSING.DBD", kSize, 1, 0}, Case{"AIRPORT.DBD", kSize, 99, 1},
                          Case{"OTHER.DBD", kSize, 0, 0}}) {
        std::string x(40, '\0');
        x.replace(0, std::strlen(c.name), c.name);
        putInt(x, 32, c.size);
        putInt(x, 36, c.count);
        x += record("AAA", "", c.size);  // one record whatever the count says
        f.write("database/X.DEX", x);
        EXPECT_EQ(f.editor.importExtract("database\\X.DEX"), c.bits) << c.name << " " << c.size;
        EXPECT_EQ(f.read("database/AIRPORT.DBD"), before) << c.name;
    }
}

TEST(DatabaseFields, EntryIsHeldToTheFieldAndItsType) {
    DatabaseFolder f;
    f.table("T", {record("AAA")});
    ASSERT_EQ(f.editor.openForEdit("DATABASE\\T.DBD", "DATABASE\\T.DBT"), 1);
    EXPECT_STREQ(f.editor.name, "T.DBD");
    struct Case {
        int field;
        const char* input;
        std::string bytes;
        std::string shown;
    };
    // Fields count from 0: 1 is the name, 2 the flag, 3 the count. In the flag a typed number sets
    // the byte's value while a letter stands for itself. 300 is 0x12C, of which the low byte 0x2C
    // is kept and shown as 44. Long text is cut to six bytes, an empty entry clears the field, and
    // -12 is stored low byte first.
    for (const Case& c : std::vector<Case>{{2, "0x4A", "\x4A", "'J'"},
                                           {2, "0xF", "\x0F", "15"},
                                           {2, "65", "A", "'A'"},
                                           {2, "Y", "Y", "'Y'"},
                                           {2, "300", std::string(1, '\x2C'), "44"},
                                           {1, "ABCDEFGHIJ", "ABCDEF", "\"ABCDEF\""},
                                           {1, "", std::string(6, '\0'), "(empty)"},
                                           {3, "-12", std::string("\xF4\xFF\xFF\xFF", 4), "-12"}}) {
        f.editor.storeFieldText(c.field, c.input);
        const SDBField& d = f.editor.fields[c.field];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.editor.record.data() + d.offset), c.bytes.size()),
                  c.bytes)
            << c.input;
        EXPECT_EQ(f.editor.formatValue(c.field), c.shown) << c.input;
    }
    EXPECT_EQ(f.editor.record[14 + 1], 0xF4) << "nothing is written past a field";
    // The shown text typed back, and the dashed form, give the same latitude.
    for (const char* typed : {"47 30'15.00\"N", "47-30-15N"}) {
        f.editor.storeFieldText(4, typed);
        EXPECT_EQ(f.editor.formatValue(4), "47 30'15.00\"N") << typed;
    }
}

// No entries are scripted, so each prompt counts as cancelled and the record must equal the one
// written. Text fields also show in hex the number their text reads as: "65" gives 0x41, while
// "AB" is not taken as a number and gives 0x0.
TEST(DatabaseFields, EntryShowsTheCurrentValueAndCancelKeepsIt) {
    DatabaseFolder f;
    std::string r = record("65", "AB");
    putInt(r, 15, -7);
    f.table("T", {r});
    ASSERT_EQ(f.editor.openForEdit("DATABASE\\T.DBD", "DATABASE\\T.DBT"), 1);
    for (int field : {0, 1, 3, 4}) f.editor.editField(field);  // every entry cancelled
    EXPECT_EQ(f.screens.shown("entry: "),
              (std::vector<std::string>{"Current value: 65 (0x41)", "Current value: AB (0x0)", "Current value: -7",
                                        "Current value: 0 00'00.00\"N"}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.editor.record.data()), kSize), r);
}

// The result is the selected field minus the rows, held at 0: 35 - 30 = 5, while 3 - 30 would be
// negative.
TEST(DatabaseFields, ListKeepsTheSelectedFieldOnItsLastRow) {
    EXPECT_EQ(CDatabaseEditor::firstShownField(35, 30), 5);
    EXPECT_EQ(CDatabaseEditor::firstShownField(30, 30), 0);
    EXPECT_EQ(CDatabaseEditor::firstShownField(3, 30), 0);
}

// Keyboard scan codes, used as indexes into keyDown; they are not characters.
constexpr int kScanRight = 0x4D, kScanEnd = 0x4F, kScanI = 0x17, kScanF = 0x21, kScanD = 0x20, kScanEsc = 0x01;

// The records are deliberately out of key order, with "ABD" last, so that a search has one match
// at each end of the file. keyDown is global, so it is cleared before and after each test to keep
// a held key from reaching the next one.
struct RecordEditor : DatabaseFolder {
    RecordEditor() {
        std::memset(keyDown, 0, sizeof keyDown);
        table("T", {record("ABC"), record("XYZ"), record("ABD")});
        EXPECT_EQ(editor.openForEdit("DATABASE\\T.DBD", "DATABASE\\T.DBT"), 1);
    }
    ~RecordEditor() { std::memset(keyDown, 0, sizeof keyDown); }
    // Runs one pass with the key down and one with it up. Without the second pass the next press
    // of the same key would look like a held key and wait for the repeat delay. The result is that
    // of the first pass.
    bool press(int scan) {
        keyDown[scan] = 1;
        const bool stays = editor.handleRecordKeys();
        keyDown[scan] = 0;
        editor.handleRecordKeys();  // released
        return stays;
    }
};

// Four presses of Right go from record 1 to 3 and stop. While a new record is being entered, Esc
// asks first: No keeps the entry, Yes drops it, and in both cases the editor stays open. Once
// nothing is pending, Esc returns false.
TEST(DatabaseRecords, MovesStopAtTheEndsAndWaitWhileEntering) {
    RecordEditor r;
    for (int i = 0; i < 4; ++i) r.press(kScanRight);
    EXPECT_EQ(r.editor.currentRecord, 3) << "Right on the last record stays";
    r.press(kScanI);
    EXPECT_EQ(r.editor.newRecord, 1);
    r.press(kScanEnd);
    r.press(kScanRight);
    EXPECT_EQ(r.editor.currentRecord, 3) << "no moves while entering";
    r.screens.yesNo = {false};
    EXPECT_TRUE(r.press(kScanEsc)) << "the new record stays on No";
    r.screens.yesNo = {true};
    EXPECT_TRUE(r.press(kScanEsc));
    EXPECT_EQ(r.editor.newRecord, 0);
    EXPECT_FALSE(r.press(kScanEsc)) << "Esc while browsing leaves";
}

TEST(DatabaseRecords, HeldArrowRepeatsEveryHalfSecond) {
    RecordEditor r;
    r.table("L", {record("A"), record("B"), record("C"), record("D")});
    ASSERT_EQ(r.editor.openForEdit("DATABASE\\L.DBD", "DATABASE\\L.DBT"), 1);
    const std::int32_t savedStep = frameStep;
    // The first pass moves to record 2 and sets the countdown to 0x8000. The next two passes bring
    // it to 0x4000 and 0, which is not yet below 0; the fourth makes it negative and moves to
    // record 3. The global step is put back before the check.
    frameStep = 0x4000;  // a quarter of a second a pass
    keyDown[kScanRight] = 1;
    std::vector<std::int32_t> seen;
    for (int pass = 0; pass < 5; ++pass) {
        r.editor.handleRecordKeys();
        seen.push_back(r.editor.currentRecord);
    }
    frameStep = savedStep;
    // Acts when first down, then once the countdown of 0x8000 goes below 0.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 2, 2, 3, 3}));
}

// The "stat" identifier in the header is what brings the second field into the order, so the file
// is written directly instead of through table(), which uses "test". All three records share the
// key "US"; by the first field alone "TX" would count as already present and not be inserted.
TEST(DatabaseRecords, StatesOrderByTheirSecondFieldToo) {
    DatabaseFolder f;
    std::string a = record("US", "WA"), c = record("US", "OR");
    f.write("database/S.DBT", kTemplate);
    f.write("database/S.DBD", dataFile({c, a}, kSize, "stat"));
    ASSERT_EQ(f.editor.openForEdit("DATABASE\\S.DBD", "DATABASE\\S.DBT"), 1);
    const std::string b = record("US", "TX");
    f.editor.record.assign(b.begin(), b.end());
    f.editor.insertRecord(f.editor.identifier());
    EXPECT_EQ(f.read("database/S.DBD").substr(56), c + b + a);
}

// The search starts after the current record and ignores case: from 2 it finds "ABD" at 3, and
// from 3 it goes round to "ABC" at 1. A search without a match leaves the current record where it
// was and shows a message.
TEST(DatabaseRecords, FindWrapsPastTheLastRecord) {
    RecordEditor r;
    r.editor.currentRecord = 2;
    r.screens.entries = {std::string("ab")};
    r.press(kScanF);
    EXPECT_EQ(r.editor.currentRecord, 3);
    r.screens.entries = {std::string("ab")};
    r.press(kScanF);
    EXPECT_EQ(r.editor.currentRecord, 1) << "wrapped to the first";
    r.screens.entries = {std::string("q")};
    r.press(kScanF);
    EXPECT_EQ(r.editor.currentRecord, 1);
    EXPECT_EQ(r.screens.shown("message: "), std::vector<std::string>{"No matching records found."});
}

// The record buffer is filled by hand, as the entry screen would do it, and the insertion places
// it by key and makes it current. A second insertion of the same key must leave the count at 3.
TEST(DatabaseRecords, InsertKeepsOrderAndDeleteMovesLaterRecordsDown) {
    DatabaseFolder f;
    f.table("T", {record("A"), record("C")});
    ASSERT_EQ(f.editor.openForEdit("DATABASE\\T.DBD", "DATABASE\\T.DBT"), 1);
    f.editor.record.assign(kSize, 0);
    std::memcpy(f.editor.record.data() + 4, "B", 1);
    f.editor.insertRecord(f.editor.identifier());
    EXPECT_EQ(f.editor.currentRecord, 2);
    f.editor.insertRecord(f.editor.identifier());  // the same key again: nothing written
    std::string now = f.read("database/T.DBD");
    EXPECT_EQ(intAt(now, 16), 3);
    EXPECT_EQ(now.substr(56), record("A") + record("B") + record("C"));

    f.editor.currentRecord = 1;
    f.editor.deleteRecord();
    now = f.read("database/T.DBD");
    EXPECT_EQ(intAt(now, 16), 2);
    // Compares just the records the new count covers; bytes the file may hold beyond them are not
    // part of the check.
    EXPECT_EQ(now.substr(56, 2 * kSize), record("B") + record("C"));
    EXPECT_EQ(f.editor.currentRecord, 1);
}

// Create asks for the four-character identifier and writes a bare 56-byte header, with the record
// size worked out from the template. The message list holds a single entry, which also shows that
// the deletion before it put up no message.
TEST(DatabaseRecords, DeleteKeyAsksNothingAndCreateWritesTheHeader) {
    RecordEditor r;
    r.press(kScanD);
    EXPECT_EQ(r.editor.recordCount(), 2);
    r.screens.entries = {std::string("abcd")};
    r.editor.createDatabase("DATABASE\\NEW.DBD", "DATABASE\\T.DBT");
    const std::string made = r.read("database/NEW.DBD");
    ASSERT_EQ(made.size(), 56u);
    EXPECT_EQ(made.substr(0, 4), "abcd");
    EXPECT_EQ(intAt(made, 20), kSize);
    EXPECT_EQ(r.screens.shown("message: "), std::vector<std::string>{"Database successfully created."});
}

TEST(DatabaseMenu, KeysRunTheirToolsOnTheChosenFiles) {
    DatabaseFolder f;
    f.table("T", {record("B"), record("A")});
    // Answers are used up in order: data file, field tag, index name. The index name is given
    // without folder or extension and becomes MINE.DBI in the database folder; below,
    // "database\\T" likewise gets its extension added.
    f.screens.entries = {std::string("database\\T.DBD"), std::string("tkey"), std::string("MINE")};
    EXPECT_TRUE(f.editor.runMenuCommand('4'));
    EXPECT_EQ(entries(f.read("database/MINE.DBI")).size(), 2u);
    f.screens.entries = {std::string("database\\T")};
    EXPECT_TRUE(f.editor.runMenuCommand('j'));
    EXPECT_NE(f.read("database/T.txt").find("\"B\""), std::string::npos);
    f.screens.yesNo = {false};
    EXPECT_TRUE(f.editor.runMenuCommand('I'));  // declined: nothing sorted
    EXPECT_EQ(f.read("database/T.DBD").substr(56, kSize), record("B"));
    EXPECT_FALSE(f.editor.runMenuCommand(27));
}

// The record editor on the toolkit's screens: each present runs the next step of the user.
struct RecordConsole : edtesting::ScriptedToolkit {
    TempFolder folder;
    // Must stay declared after folder: it is built from the folder's path, and members are
    // destroyed in reverse order, so it goes first.
    ScopedCurrentFolder here{folder.path()};
};

TEST_F(RecordConsole, TypedValueIsSavedAndTheScreenShowsTheEditor) {
    folder.write("database/T.DBT", kTemplate);
    folder.write("database/T.DBD", dataFile({record("ABC"), record("XYZ")}));
    int step = 0;
    bool sawHeading = false, sawNotice = false;
    // Runs at each screen present, inside the editor's own loop. A step moves on when the screen
    // has reached the expected state, so the test doesn't depend on how many frames a window takes
    // to open; the limit of 300 passes bounds a run that gets stuck.
    screen.onPresent = [&](int pass) {
        quitAfter(300, pass);
        switch (step) {
            case 0:
                keyDown[0x12] = 1;  // E: edit the selected field
                step = 1;
                break;
            case 1:
                // Typing waits for the entry window, as text sent earlier would not reach it. The
                // final "\r" confirms the entry.
                if (gEdTools->windowCount() > 0) {
                    type("QRSTUV\r");
                    step = 2;
                }
                break;
            case 2:
                if (gEdTools->windowCount() == 0) {
                    // "Table Field" in the heading colour at (5, 1), over black elsewhere.
                    sawHeading = screen.rgb(5, 3) != 0 && screen.rgb(2, 3) == 0;
                    keyDown[0x1F] = 1;  // S: save
                    step = 3;
                }
                break;
            case 3:
                sawNotice = screen.rgb(1, 2) != 0;  // the notice's first line at the top left
                type("x");
                step = 4;
                break;
            default:
                keyDown[0x01] = 1;  // Esc leaves
                break;
        }
    };
    CDatabaseEditor editor;
    editor.editRecords("DATABASE\\T.DBD", "DATABASE\\T.DBT");
    // Reaching step 4 proves that the entry window opened and closed and that the save notice was
    // answered; without it the checks below could not be trusted.
    EXPECT_EQ(step, 4);
    EXPECT_TRUE(sawHeading);
    EXPECT_TRUE(sawNotice);
    EXPECT_EQ(folder.read("database/T.DBD").substr(56 + 4, 4), "QRST") << "cut at the field's width";
    // editRecords must have closed the data file by the time it returns.
    EXPECT_EQ(editor.dataFile, nullptr);
}

}  // namespace
