/*
 * Holds the record layouts of the navigation databases and writes them out as text templates, data
 * files and index files. A layout is a schema built once, on first use, and shared by reference;
 * newRecord and the setRecord functions fill byte records according to it. writeDatabase sorts the
 * records, then writes template, data and indexes from that one order, because an index entry
 * holds the byte offset of its record. Fields are packed, numbers are little-endian and text is
 * padded with zeros.
 */
#include "core/navdb/dbwriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>

#include "core/math/position.h"
#include "core/terrain/tiling.h"
#include "support/tag.h"

namespace {

// Writes the lowest byte first whatever the host's own order: 1480 is 0x5C8 and becomes C8 05 00
// 00. Shifting the unsigned copy keeps negative values well defined; -1 becomes four FF bytes.
void putInt(unsigned char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

// Works on the bit pattern, so the bytes come out lowest first as in putInt. Fields can be
// unaligned, alat at byte 93 for one, so storing through a double pointer would not do.
void putDouble(unsigned char* p, double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

double getDouble(const unsigned char* p) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | p[i];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// The top byte is shifted as unsigned, since shifting a value of 128 or more by 24 would overflow
// an int.
std::int32_t getInt(const unsigned char* p) {
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// Text ends at the first zero or at the field's width. A value that fills its field has no
// terminator, so strnlen keeps the read from running on into the next field.
std::string fieldText(const SDBFieldSpec& f, const DBRecord& r) {
    const char* p = reinterpret_cast<const char*>(r.data() + f.offset);
    return std::string(p, strnlen(p, static_cast<std::size_t>(f.length)));
}

// Describes one runway end in 96 bytes from base: 64 bytes of single fields, then eight 4-byte
// light systems. The side letter goes before each three-letter rest, so side b at base 59 gives
// bthd at 83, and side r at 155 gives rthd at 179.
std::vector<SDBFieldSpec> endBlock(char side, int base) {
    auto t = [side](const char* rest) {
        static std::deque<std::string> names;  // tags live as long as the schemas (a deque keeps them in place)
        names.push_back(std::string(1, side) + rest);
        return names.back().c_str();
    };
    std::vector<SDBFieldSpec> f = {
        {t("eid"), base + 0, 4, 'C', "End ID"},
        {t("lat"), base + 4, 8, 'D', "Threshold latitude"},
        {t("lon"), base + 12, 8, 'D', "Threshold longitude"},
        {t("elv"), base + 20, 4, 'I', "Threshold elevation"},
        {t("thd"), base + 24, 8, 'D', "True heading"},
        {t("mhd"), base + 32, 8, 'D', "Magnetic heading"},
        {t("edt"), base + 40, 4, 'I', "Displaced threshold"},
        {t("z44"), base + 44, 4, 'C', "Spare"},
        {t("enl"), base + 48, 1, 'C', "End lights"},
        {t("aln"), base + 49, 1, 'C', "Alignment lights"},
        {t("cln"), base + 50, 1, 'C', "Centreline lights"},
        {t("tdz"), base + 51, 1, 'C', "Touchdown lights"},
        {t("thl"), base + 52, 1, 'C', "Threshold lights"},
        {t("edg"), base + 53, 1, 'C', "Edge light intensity"},
        {t("sfl"), base + 54, 1, 'C', "Sequenced flashers"},
        {t("mrk"), base + 55, 1, 'C', "Markings"},
        {t("rvr"), base + 56, 1, 'C', "RVR"},
        {t("rvv"), base + 57, 4, 'I', "RVV"},
        {t("vgt"), base + 61, 1, 'C', "VGSI type"},
        {t("vgc"), base + 62, 1, 'C', "VGSI boxes"},
        {t("vgs"), base + 63, 1, 'C', "VGSI side"},
    };
    // Makes ls1 to ls8 at base + 64 up to base + 92. The name is built in a local buffer, which
    // may go away because t copies it into its own string.
    for (int i = 0; i < 8; ++i) {
        char n[4] = {'l', 's', static_cast<char>('1' + i), 0};
        f.push_back({t(n), base + 64 + 4 * i, 4, 'I', "Light system"});
    }
    return f;
}

// The two end blocks start at 59 and 155, and the texture fields close the record at 271 bytes. A
// field added to endBlock therefore moves the second base and both texture offsets. The index is
// keyed by rapt, so one search on an airport key finds the runways of that airport.
SDBSchema makeRunway() {
    SDBSchema s{"runway", makeTag("rnwy"), {}, {{"runway", EDBKeyForm::kSingle, "rapt", nullptr}}};
    s.fields = {
        {"rkey", 4, 10, 'C', "Runway key"},    {"rapt", 14, 10, 'C', "Airport key"},
        {"rlen", 24, 4, 'I', "Length"},        {"rwid", 28, 4, 'I', "Width"},
        {"rsfc", 32, 4, 'I', "Surface"},       {"rcnd", 36, 4, 'I', "Condition"},
        {"rpvt", 40, 1, 'C', "Pavement type"}, {"rz41", 41, 3, 'C', "Spare"},
        {"rpcn", 44, 4, 'I', "PCN"},           {"rsgs", 48, 1, 'C', "Subgrade"},
        {"rz49", 49, 3, 'C', "Spare"},         {"rtpc", 52, 1, 'C', "Tire pressure"},
        {"rz53", 53, 3, 'C', "Spare"},         {"rpat", 56, 1, 'C', "Pattern"},
        {"rcls", 57, 1, 'C', "Closed"},        {"rst2", 58, 1, 'C', "Status"},
    };
    for (auto& f : endBlock('b', 59)) s.fields.push_back(f);
    for (auto& f : endBlock('r', 155)) s.fields.push_back(f);
    s.fields.push_back({"rtex", 251, 16, 'C', "Texture base name"});
    s.fields.push_back({"rntx", 267, 4, 'I', "Texture count"});
    return s;
}

}  // namespace

// Relies on fields that leave no gaps and do not overlap: the size is the first offset plus the
// sum of the lengths, 4 + 256 = 260 for an airport. Otherwise the size would disagree with the
// offsets, and the setters could write past the end of a record made by newRecord.
int SDBSchema::recordSize() const {
    if (fields.empty()) return 0;
    int size = fields.front().offset;
    for (const auto& f : fields) size += f.length;
    return size;
}

// Tags must differ within four characters, as the first match wins. The pointer leads into the
// schema's own list; null means the tag is not there, which the setters turn into false.
const SDBFieldSpec* SDBSchema::find(const char* tag) const {
    for (const auto& f : fields)
        if (std::strncmp(f.tag, tag, 4) == 0) return &f;
    return nullptr;
}

// The two numbers in a row are offset and length, and each field starts where the one before ends:
// akey covers bytes 4 to 13, so afaa starts at 14. Bytes 0 to 3 belong to no field and stay zero
// in a new record. The first field is the master key that orders the data file.
const SDBSchema& airportSchema() {
    static const SDBSchema s{"airport",
                             makeTag("aprt"),
                             {{"akey", 4, 10, 'C', "Airport key"},
                              {"afaa", 14, 4, 'C', "Facility ID"},
                              {"aica", 18, 5, 'C', "ICAO ID"},
                              {"anam", 23, 40, 'C', "Name"},
                              {"actr", 63, 3, 'C', "Country"},
                              {"asta", 66, 3, 'C', "State"},
                              {"acty", 69, 20, 'C', "County"},
                              {"atyp", 89, 4, 'I', "Type"},
                              {"alat", 93, 8, 'D', "Latitude"},
                              {"alon", 101, 8, 'D', "Longitude"},
                              {"aelv", 109, 4, 'I', "Elevation"},
                              {"aown", 113, 4, 'I', "Ownership"},
                              {"ause", 117, 4, 'I', "Usage"},
                              {"areg", 121, 5, 'C', "Region"},
                              {"antm", 126, 20, 'C', "NOTAM facility"},
                              {"afss", 146, 20, 'C', "FSS"},
                              {"amag", 166, 8, 'D', "Magnetic variation"},
                              {"atpa", 174, 4, 'I', "Pattern altitude"},
                              {"fssf", 178, 1, 'C', "FSS"},
                              {"notd", 179, 1, 'C', "NOTAM D"},
                              {"atcf", 180, 1, 'C', "ATC"},
                              {"circ", 181, 1, 'C', "Segmented circle"},
                              {"lfee", 182, 1, 'C', "Landing fee"},
                              {"mcju", 183, 1, 'C', "Joint use"},
                              {"mill", 184, 1, 'C', "Military landing"},
                              {"cust", 185, 1, 'C', "Customs"},
                              {"afue", 186, 4, 'I', "Fuel types"},
                              {"afrm", 190, 4, 'I', "Frame repair"},
                              {"aeng", 194, 4, 'I', "Engine repair"},
                              {"abox", 198, 4, 'I', "Bottled oxygen"},
                              {"abuk", 202, 4, 'I', "Bulk oxygen"},
                              {"abcn", 206, 4, 'I', "Beacon"},
                              {"abas", 210, 4, 'I', "Based aircraft"},
                              {"aopc", 214, 4, 'I', "Commercial ops"},
                              {"aopg", 218, 4, 'I', "GA ops"},
                              {"aopm", 222, 4, 'I', "Military ops"},
                              {"aats", 226, 4, 'I', "Attendance"},
                              {"aast", 230, 4, 'I', "Attendance start"},
                              {"aaen", 234, 4, 'I', "Attendance end"},
                              {"alts", 238, 4, 'I', "Lighting"},
                              {"alst", 242, 4, 'I', "Lighting start"},
                              {"alen", 246, 4, 'I', "Lighting end"},
                              {"az50", 250, 1, 'C', "Spare"},
                              {"aicn", 251, 1, 'C', "Icon"},
                              {"az52", 252, 6, 'C', "Spare"},
                              {"aifl", 258, 1, 'C', "Icon flag"},
                              {"az59", 259, 1, 'C', "Spare"}},
                             {{"airport", EDBKeyForm::kSingle, "akey", nullptr},
                              {"aprtglob", EDBKeyForm::kCell, "alat", "alon"},
                              {"aprtfaa", EDBKeyForm::kSingle, "afaa", nullptr},
                              {"aprticao", EDBKeyForm::kIdentAlternate, "aica", "afaa"},
                              {"aprtname", EDBKeyForm::kSingle, "anam", nullptr},
                              {"aprtctry", EDBKeyForm::kSingle, "actr", nullptr},
                              {"aprtstat", EDBKeyForm::kJoined, "actr", "asta"}}};
    return s;
}

const SDBSchema& runwaySchema() {
    static const SDBSchema s = makeRunway();
    return s;
}

// ntyp must stay at byte 89: writeIndexFile reads it there by number to choose the entries of the
// identifier and name indexes. Two indexes share naid and differ in the type bit they require, as
// do the two on nnam.
const SDBSchema& navaidSchema() {
    static const SDBSchema s{"navaid",
                             makeTag("navd"),
                             {{"nkey", 4, 10, 'C', "Navaid key"},
                              {"naid", 14, 5, 'C', "Identifier"},
                              {"nnam", 19, 40, 'C', "Name"},
                              {"nfrq", 59, 8, 'D', "Frequency"},
                              {"nmag", 67, 8, 'D', "Magnetic variation"},
                              {"nslv", 75, 8, 'D', "Slaved variation"},
                              {"ncty", 83, 3, 'C', "Country"},
                              {"nsta", 86, 3, 'C', "State"},
                              {"ntyp", 89, 4, 'I', "Type"},
                              {"ncls", 93, 4, 'I', "Class"},
                              {"nsvc", 97, 4, 'I', "Service class"},
                              {"nlat", 101, 8, 'D', "Latitude"},
                              {"nlon", 109, 8, 'D', "Longitude"},
                              {"nelv", 117, 4, 'I', "Elevation"},
                              {"naux", 121, 4, 'I', "Auxiliary code"},
                              {"nrng", 125, 4, 'I', "Range"}},
                             {{"navaid", EDBKeyForm::kCell, "nlat", "nlon"},
                              {"navvorid", EDBKeyForm::kSingleVOR, "naid", nullptr},
                              {"navndbid", EDBKeyForm::kSingleNDB, "naid", nullptr},
                              {"navvornm", EDBKeyForm::kSingleVOR, "nnam", nullptr},
                              {"navndbnm", EDBKeyForm::kSingleNDB, "nnam", nullptr},
                              {"navaidct", EDBKeyForm::kSingle, "ncty", nullptr},
                              {"navaidst", EDBKeyForm::kJoined, "ncty", "nsta"}}};
    return s;
}

// ityp must stay at byte 74, where writeIndexFile reads it for ilslocal. The ils index joins
// airport key and runway end, XZVA and 09 giving XZVA09, so a prefix search with the airport key
// finds its entries.
const SDBSchema& ilsSchema() {
    static const SDBSchema s{"ils",
                             makeTag("ils "),
                             {{"ikey", 4, 10, 'C', "ILS key"},
                              {"iapt", 14, 10, 'C', "Airport key"},
                              {"irwy", 24, 4, 'C', "Runway end"},
                              {"iidt", 28, 46, 'C', "Identifier"},
                              {"ityp", 74, 4, 'I', "Type"},
                              {"ilat", 78, 8, 'D', "Latitude"},
                              {"ilon", 86, 8, 'D', "Longitude"},
                              {"ielv", 94, 4, 'I', "Elevation"},
                              {"ifrq", 98, 8, 'D', "Frequency"},
                              {"iz06", 106, 8, 'C', "Spare"},
                              {"imag", 114, 8, 'D', "Magnetic variation"},
                              {"irng", 122, 8, 'D', "Range"}},
                             {{"ils", EDBKeyForm::kJoined, "iapt", "irwy"},
                              {"ilsglob", EDBKeyForm::kCell, "ilat", "ilon"},
                              {"ilslocal", EDBKeyForm::kCellLocalizer, "ilat", "ilon"}}};
    return s;
}

namespace {
// Builds the 104-byte layout that comm and center share, with p as the first letter of each tag: c
// gives clat, t gives tlat. The index rows spell their field tags out, so they must use the same
// letter, or writeIndexFile does not find the field and returns false.
SDBSchema commLike(const char* name, std::uint32_t id, char p, std::vector<SDBIndexSpec> indexes) {
    static std::deque<std::string> names;  // a deque keeps the tags in place
    auto t = [p](const char* rest) {
        names.push_back(std::string(1, p) + rest);
        return names.back().c_str();
    };
    SDBSchema s{name, id, {}, std::move(indexes)};
    s.fields = {{t("key"), 4, 10, 'C', "Key"},         {t("apt"), 14, 10, 'C', "Airport key"},
                {t("nam"), 24, 20, 'C', "Name"},       {t("typ"), 44, 4, 'I', "Type"},
                {t("fq1"), 48, 8, 'D', "Frequency 1"}, {t("fq2"), 56, 8, 'D', "Frequency 2"},
                {t("fq3"), 64, 8, 'D', "Frequency 3"}, {t("fq4"), 72, 8, 'D', "Frequency 4"},
                {t("fq5"), 80, 8, 'D', "Frequency 5"}, {t("lat"), 88, 8, 'D', "Latitude"},
                {t("lon"), 96, 8, 'D', "Longitude"}};
    return s;
}
}  // namespace

const SDBSchema& commSchema() {
    static const SDBSchema s =
        commLike("comm", makeTag("comm"), 'c',
                 {{"comm", EDBKeyForm::kSingle, "capt", nullptr}, {"commglob", EDBKeyForm::kCell, "clat", "clon"}});
    return s;
}

const SDBSchema& centerSchema() {
    static const SDBSchema s =
        commLike("center", makeTag("cntr"), 't', {{"center", EDBKeyForm::kCell, "tlat", "tlon"}});
    return s;
}

const SDBSchema& waypointSchema() {
    static const SDBSchema s{"waypoint",
                             makeTag("wypt"),
                             {{"wkey", 4, 10, 'C', "Waypoint key"},
                              {"wnam", 14, 26, 'C', "Identifier"},
                              {"wcty", 40, 3, 'C', "Country"},
                              {"wsta", 43, 3, 'C', "State"},
                              {"wflg", 46, 1, 'C', "Flag"},
                              {"wtyp", 47, 4, 'I', "Type"},
                              {"wcod", 51, 4, 'I', "Code"},
                              {"wlat", 55, 8, 'D', "Latitude"},
                              {"wlon", 63, 8, 'D', "Longitude"},
                              {"wmag", 71, 8, 'D', "Magnetic variation"},
                              {"wdt1", 79, 4, 'I', "Data 1"},
                              {"wdt2", 83, 4, 'I', "Data 2"},
                              {"wdt3", 87, 4, 'I', "Data 3"},
                              {"wdt4", 91, 4, 'I', "Data 4"},
                              {"wnav", 95, 10, 'C', "Navaid key"}},
                             {{"waypoint", EDBKeyForm::kCell, "wlat", "wlon"},
                              {"wptname", EDBKeyForm::kSingle, "wnam", nullptr},
                              {"waykey", EDBKeyForm::kSingle, "wkey", nullptr},
                              {"wptctry", EDBKeyForm::kSingle, "wcty", nullptr},
                              {"wptstat", EDBKeyForm::kJoined, "wcty", "wsta"}}};
    return s;
}

const SDBSchema& obstructionSchema() {
    static const SDBSchema s{"obstruct",
                             makeTag("obst"),
                             {{"okey", 4, 10, 'C', "Obstruction key"},
                              {"osta", 14, 3, 'C', "State"},
                              {"octy", 17, 16, 'C', "City"},
                              {"onam", 33, 21, 'C', "Name"},
                              {"olat", 54, 8, 'D', "Latitude"},
                              {"olon", 62, 8, 'D', "Longitude"},
                              {"ohgt", 70, 4, 'I', "Height above ground"},
                              {"otyp", 74, 4, 'I', "Kind"},
                              {"ores", 78, 9, 'C', "Reserved"}},
                             {{"obstglob", EDBKeyForm::kCell, "olat", "olon"}}};
    return s;
}

// Unlike the layouts above, this one starts at byte 0 with no unused bytes in front, so a record
// is 3 + 60 = 63 bytes.
const SDBSchema& countrySchema() {
    static const SDBSchema s{
        "country",
        makeTag("ctry"),
        {{"ccod", 0, 3, 'C', "Country code"}, {"cnam", 3, 60, 'C', "Name"}},
        {{"country", EDBKeyForm::kSingle, "ccod", nullptr}, {"ctryname", EDBKeyForm::kSingle, "cnam", nullptr}}};
    return s;
}

// One text holds both country and state code. statctry takes its first two letters, so XZLW and
// XZHL share the key XZ, while the state index keeps the whole eleven-byte text.
const SDBSchema& stateSchema() {
    static const SDBSchema s{"state",
                             makeTag("stat"),
                             {{"skey", 0, 11, 'C', "Country and state code"}, {"snam", 11, 60, 'C', "Name"}},
                             {{"state", EDBKeyForm::kSingle, "skey", nullptr},
                              {"statctry", EDBKeyForm::kCountryPart, "skey", nullptr},
                              {"statname", EDBKeyForm::kSingle, "snam", nullptr}}};
    return s;
}

// With no index rows, writeDatabase makes just the template and the data file, in ykey order.
const SDBSchema& atsRouteSchema() {
    static const SDBSchema s{"atsroute",
                             makeTag("atsr"),
                             {{"ykey", 4, 27, 'C', "Segment key"},
                              {"yfx1", 31, 24, 'C', "First fix key"},
                              {"yfx2", 55, 24, 'C', "Second fix key"},
                              {"ynam", 79, 16, 'C', "Airway"},
                              {"ycrs", 95, 8, 'D', "Course"},
                              {"ymin", 103, 4, 'I', "Lowest altitude"},
                              {"ymax", 107, 4, 'I', "Highest altitude"}},
                             {}};
    return s;
}

// Table lines can name just these databases, and writeNavTables writes them in this order. Keeping
// pointers works because each schema is a static object inside its function.
const std::vector<const SDBSchema*>& allSchemas() {
    static const std::vector<const SDBSchema*> all = {&airportSchema(), &runwaySchema(),  &navaidSchema(),
                                                      &ilsSchema(),     &commSchema(),    &waypointSchema(),
                                                      &centerSchema(),  &countrySchema(), &stateSchema(),
                                                      &atsRouteSchema()};
    return all;
}

DBRecord newRecord(const SDBSchema& schema) { return DBRecord(static_cast<std::size_t>(schema.recordSize()), 0); }

bool setRecordText(const SDBSchema& schema, DBRecord& record, const char* tag, const std::string& text) {
    const SDBFieldSpec* f = schema.find(tag);
    if (!f) return false;
    // Clearing the field first removes the tail of a longer old value: ORD over ORDX would
    // otherwise stay ORDX. Text beyond the length is cut, and text of exactly that length is
    // stored without a terminator.
    std::memset(record.data() + f->offset, 0, static_cast<std::size_t>(f->length));
    std::memcpy(record.data() + f->offset, text.data(),
                std::min<std::size_t>(text.size(), static_cast<std::size_t>(f->length)));
    return true;
}

bool setRecordInt(const SDBSchema& schema, DBRecord& record, const char* tag, std::int32_t value) {
    const SDBFieldSpec* f = schema.find(tag);
    if (!f) return false;
    // A one-byte field takes the low byte, so 300 is stored as 44; a field of four bytes or more
    // takes the number in its first four.
    if (f->length == 1)
        record[static_cast<std::size_t>(f->offset)] = static_cast<unsigned char>(value);
    else if (f->length >= 4)
        putInt(record.data() + f->offset, value);
    return true;
}

bool setRecordDouble(const SDBSchema& schema, DBRecord& record, const char* tag, double value) {
    const SDBFieldSpec* f = schema.find(tag);
    // The length test keeps eight bytes from spilling over the neighbours of a narrower field.
    if (!f || f->length != 8) return false;
    putDouble(record.data() + f->offset, value);
    return true;
}

std::string recordFieldText(const SDBSchema& schema, const DBRecord& record, const char* tag) {
    const SDBFieldSpec* f = schema.find(tag);
    return f ? fieldText(*f, record) : std::string();
}

// Compares raw bytes over the whole field. The zero padding sorts a short key before the longer
// ones it begins, ORD before ORD1, and letters go by byte value, not by locale. Equal keys keep
// the order they came in.
void sortByMasterKey(const SDBSchema& schema, std::vector<DBRecord>& records) {
    const SDBFieldSpec& k = schema.fields.front();
    std::stable_sort(records.begin(), records.end(), [&](const DBRecord& a, const DBRecord& b) {
        return std::memcmp(a.data() + k.offset, b.data() + k.offset, static_cast<std::size_t>(k.length)) < 0;
    });
}

namespace {

bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first in the condition so that the file is closed even after a short write.
    // Its own result counts because buffered bytes may be written out only then.
    return std::fclose(f) == 0 && ok;
}

std::string upperName(const char* name) {
    std::string s = name;
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The first line is the number of fields, followed by a line for each, such as akey,4,10,C,Airport
// key. A description should hold no comma, which separates the parts, and must fit the 200-byte
// buffer, or the line end is cut off.
bool writeTemplateFile(const std::string& path, const SDBSchema& schema) {
    std::string text = std::to_string(schema.fields.size()) + "\r\n";
    for (const auto& f : schema.fields) {
        char line[200];
        std::snprintf(line, sizeof line, "%.4s,%d,%d,%c,%s\r\n", f.tag, f.offset, f.length, f.type, f.description);
        text += line;
    }
    return writeWhole(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// The header holds the identifier at 0, time at 12, record count at 16 and record size at 20; its
// other bytes stay zero. Record i starts at 56 + i * size, so with 260-byte records the third is
// at 576. Records must come sorted by master key and be exactly size bytes long.
bool writeDataFile(const std::string& path, const SDBSchema& schema, const std::vector<DBRecord>& sortedRecords,
                   std::int32_t time) {
    const int size = schema.recordSize();
    std::vector<unsigned char> bytes(56, 0);
    bytes.reserve(56 + sortedRecords.size() * static_cast<std::size_t>(size));
    // The identifier goes highest byte first, the opposite of the numbers after it.
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(schema.identifier >> (24 - 8 * i));
    putInt(bytes.data() + 12, time);
    putInt(bytes.data() + 16, static_cast<std::int32_t>(sortedRecords.size()));
    putInt(bytes.data() + 20, size);
    for (const auto& r : sortedRecords) bytes.insert(bytes.end(), r.begin(), r.end());
    return writeWhole(path, bytes);
}

// Fixes key width, tag and type from the form, collects a key and a data offset from the records,
// then sorts the entries and writes them behind a 68-byte header. sortedRecords must be the list
// given to writeDataFile, in the same order, or the offsets point at other records.
bool writeIndexFile(const std::string& path, const SDBSchema& schema, const std::vector<DBRecord>& sortedRecords,
                    const SDBIndexSpec& index, std::int32_t time) {
    const SDBFieldSpec* a = schema.find(index.field);
    const SDBFieldSpec* b = index.second ? schema.find(index.second) : nullptr;
    if (!a) return false;
    const int size = schema.recordSize();
    int keyLength = a->length;
    std::uint32_t keyTag = makeTag(a->tag);
    char keyType = a->type;
    switch (index.form) {
        case EDBKeyForm::kIdentAlternate:
            // Wide enough for either source: aica has 5 bytes and afaa 4, so the key gets 5.
            keyLength = b ? std::max(a->length, b->length) : a->length;
            break;
        case EDBKeyForm::kJoined:
            if (!b) return false;
            // actr and asta give 3 + 3 = 6. The second text follows the first directly, XZ and LW
            // giving XZLW, so unused bytes gather at the end.
            keyLength = a->length + b->length;
            keyType = 'C';
            break;
        case EDBKeyForm::kCountryPart:
            keyLength = 2;
            break;
        case EDBKeyForm::kCell:
        case EDBKeyForm::kCellLocalizer:
            if (!b) return false;
            keyLength = 7;
            keyTag = makeTag("ltln");
            keyType = 'C';
            break;
        default:
            break;
    }
    struct Entry {
        std::string key;
        std::int32_t offset;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < sortedRecords.size(); ++i) {
        const DBRecord& r = sortedRecords[i];
        std::string key;
        const std::string first = fieldText(*a, r);
        switch (index.form) {
            case EDBKeyForm::kSingle:
                key = first;
                break;
            case EDBKeyForm::kSingleVOR:
            case EDBKeyForm::kSingleNDB: {
                // Byte 89 is ntyp in the navaid layout, so these two forms fit that database
                // alone. A type of 9 has both bits set, 1 and 8, and is entered in both indexes.
                const std::int32_t type = getInt(r.data() + 89);
                const std::int32_t bit = index.form == EDBKeyForm::kSingleVOR ? 1 : 8;
                if (type & bit) key = first;
                break;
            }
            case EDBKeyForm::kIdentAlternate:
                // A first field of two letters or fewer is passed over in favour of the second.
                // With aica empty and afaa ORD the key is ORD; when both are that short the record
                // gets no entry.
                if (first.size() > 2)
                    key = first;
                else if (b && fieldText(*b, r).size() > 2)
                    key = fieldText(*b, r);
                break;
            case EDBKeyForm::kJoined:
                key = first + fieldText(*b, r);
                break;
            case EDBKeyForm::kCountryPart:
                key = first.substr(0, 2);
                break;
            case EDBKeyForm::kCell:
            case EDBKeyForm::kCellLocalizer: {
                // Byte 74 is ityp in the ils layout. Leaving the switch with an empty key drops a
                // record whose type is not 64.
                if (index.form == EDBKeyForm::kCellLocalizer && getInt(r.data() + 74) != 64) break;
                const SPosition p = makePosition(getDouble(r.data() + a->offset), getDouble(r.data() + b->offset), 0.0);
                char cell[16];
                // Tiles 12 and 345 give 012345. Tile 1012 also gives 012, so records 1000 tiles
                // apart share a key, and the key narrows a search without proving the place.
                std::snprintf(cell, sizeof cell, "%03d%03d", globeTileX(p) % 1000, globeTileZ(p) % 1000);
                key = cell;
                break;
            }
        }
        // Every form but the joined and the cell one leaves out a record of no text.
        if (key.empty() && index.form != EDBKeyForm::kJoined) continue;
        // Padding makes the keys equally long, which the comparison below and the fixed entry size
        // both need.
        key.resize(static_cast<std::size_t>(keyLength), '\0');
        // i counts skipped records too, so the offset follows the place in the data file and not
        // the place in the index.
        entries.push_back({key, 56 + static_cast<std::int32_t>(i) * size});
    }
    // A stable sort leaves entries with equal keys in master key order, so a search on one country
    // lists its airports by akey.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        return std::memcmp(x.key.data(), y.key.data(), x.key.size()) < 0;
    });
    // The header has the entry count at 16, entry size at 20, key tag from 56, key type at 61 and
    // key length at 64. With a ten-byte key an entry is 14 bytes, as the four-byte data offset
    // follows the key.
    std::vector<unsigned char> bytes(68, 0);
    std::memcpy(bytes.data(), "indx", 4);
    putInt(bytes.data() + 8, 1);
    putInt(bytes.data() + 12, time);
    putInt(bytes.data() + 16, static_cast<std::int32_t>(entries.size()));
    putInt(bytes.data() + 20, keyLength + 4);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(56 + i)] = static_cast<unsigned char>(keyTag >> (24 - 8 * i));
    bytes[61] = static_cast<unsigned char>(keyType);
    putInt(bytes.data() + 64, keyLength);
    for (const auto& e : entries) {
        bytes.insert(bytes.end(), e.key.begin(), e.key.end());
        unsigned char o[4];
        putInt(o, e.offset);
        bytes.insert(bytes.end(), o, o + 4);
    }
    return writeWhole(path, bytes);
}

// Sorts the caller's list in place and uses that order for data and indexes alike, which also get
// the same time. The folder must exist, as nothing here creates it. The first failure stops the
// chain and leaves the files already written.
bool writeDatabase(const std::string& folder, const SDBSchema& schema, std::vector<DBRecord>& records,
                   std::int32_t time) {
    sortByMasterKey(schema, records);
    const std::string base = folder + "/" + upperName(schema.name);
    bool ok = writeTemplateFile(base + ".DBT", schema) && writeDataFile(base + ".DBD", schema, records, time);
    for (const auto& index : schema.indexes)
        ok = ok && writeIndexFile(folder + "/" + upperName(index.name) + ".DBI", schema, records, index, time);
    return ok;
}
