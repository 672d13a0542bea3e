/*
 * Checks the encodings against literal texts, so that a change to what goes over the wire shows up
 * even if encoder and decoder still agree with each other. Small helpers wrap the buffer handling
 * and turn a failure into a visible "<fail>". The remaining cases probe the limits: broken fields,
 * exact buffer sizes, token budgets and values of each kind. Tests share no state and can run in
 * any order.
 */
#include "core/net/netcodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace {

// Copies the octets in memory order, as the address structure keeps them, so the tests never spell
// out an ip as a number.
SNetAddress makeNetAddress(unsigned a, unsigned b, unsigned c, unsigned d, std::uint16_t port) {
    const unsigned char octets[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                     static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
    SNetAddress address;
    std::memcpy(&address.ip, octets, 4);
    address.port = port;
    return address;
}

std::string escaped(const char* text) {
    char buffer[256];
    return formatNetText(buffer, sizeof buffer, "%s", text) < 0 ? std::string("<fail>") : std::string(buffer);
}

std::string readToken(const char* token) {
    char out[256];
    int budget = sizeof out;
    return parseNetToken(token, out, &budget) ? std::string(out) : std::string("<fail>");
}

std::string position(double lat, double lon, double alt) {
    char text[29];
    encodeNetPosition(makePosition(lat, lon, alt), text);
    return text;
}

TEST(NetCodec, NodeAddressTakesTheIpAsLittleEndianAboveThePort) {
    char text[9];
    encodeNetAddress(makeNetAddress(192, 168, 1, 2, 4000), text);
    // The digits from the top: the octets 2, 1, 168, 192 and then port 4000, 0x0FA0, whose low
    // twelve bits make "yT".
    EXPECT_STREQ(text, "!T1bj!yT");

    SNetAddress back;
    ASSERT_TRUE(decodeNetAddress("!T1bj!yT", &back));
    EXPECT_EQ(back, makeNetAddress(192, 168, 1, 2, 4000));

    const SNetAddress top = makeNetAddress(255, 255, 255, 255, 65535);
    encodeNetAddress(top, text);
    // With all 48 bits set every digit is 63, 'z', which shows that no bit is lost at either end.
    EXPECT_STREQ(text, "zzzzzzzz");
    ASSERT_TRUE(decodeNetAddress(text, &back));
    EXPECT_EQ(back, top);
}

TEST(NetCodec, AddressReaderTakesLookAlikesAsDigitsAndRefusesTheRest) {
    SNetAddress withZero, withLookAlike;
    ASSERT_TRUE(decodeNetAddress("0111!!!!", &withZero));
    ASSERT_TRUE(decodeNetAddress("OIl1!!!!", &withLookAlike));
    EXPECT_EQ(withZero, withLookAlike);
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"!T1bj!yT", true}, {"!T1bj!y", false}, {"!T1bj!yT!", false}, {"!T1bj!y_", false},
                 {"!T1bj!y%", false}, {"!T1bj!y\x80", false}, {"", false}};
    // A null address asks for validation only. The cases cover one digit too few, one too many,
    // and bytes outside the alphabet, including one above 127.
    for (const Case& c : cases) EXPECT_EQ(decodeNetAddress(c.text, nullptr), c.valid) << c.text;
}

TEST(NetCodec, PositionFieldsForTheHemispheresAndTheAltitudeCap) {
    struct Case {
        double lat, lon, alt;
        const char* text;
    } cases[] = {
        {-120600.0, 0.0, 0.0, "033300000S000000000E+0000000"},
        {0.0, 1292400.0, 0.0, "000000000N001000000W+0000000"},
        {0.0, 648000.0, -12.34, "000000000N180000000E-0000123"},
        {162045.25, 3600.5, 1e6, "045004525N001000050E+9999999"},
        {std::nan(""), 0.0, std::nan(""), "000000000S000000000E-9999999"},
        // Whole seconds stay whole, and a part of a hundredth rounds to the nearer one.
        {120001.0, -300100.0, 0.0, "033200100N083214000W+0000000"},
        {0.296, 3599.996, 0.0, "000000030N001000000E+0000000"},
    };
    // The last two rows pin the rounding: 0.296 seconds is 29.6 hundredths and becomes 30, and
    // 3599.996 carries all the way into a full degree.
    for (const Case& c : cases) EXPECT_EQ(position(c.lat, c.lon, c.alt), c.text) << c.lat << " " << c.lon;
}

TEST(NetCodec, PositionReadsBackAndRefusesBrokenFields) {
    SPosition p = makePosition(0, 0, 55.0);
    // Lower-case hemisphere letters are accepted. 33 degrees 30 minutes is 120600 seconds, and one
    // degree west is 1296000 - 3600 = 1292400.
    ASSERT_TRUE(decodeNetPosition(&p, "033300000s001000000w-0001234"));
    EXPECT_DOUBLE_EQ(p.latitude, -120600.0);
    EXPECT_DOUBLE_EQ(p.longitude.value, 1292400.0);
    EXPECT_NEAR(p.altitude, -123.4, 1e-9);

    p.altitude = 55.0;
    ASSERT_TRUE(decodeNetPosition(&p, "033300000N001000000E?"));  // an unknown sign keeps the altitude
    EXPECT_DOUBLE_EQ(p.altitude, 55.0);

    // Each text breaks at a different place: a digit, either hemisphere letter, an altitude with
    // no digits, and an end right after the latitude.
    const char* broken[] = {"03330000xS001000000E+0000000", "033300000X001000000E+0000000",
                            "033300000N001000000Q+0000000", "033300000N001000000E+", "033300000N"};
    for (const char* text : broken) {
        SPosition q = makePosition(1, 2, 3);
        EXPECT_FALSE(decodeNetPosition(&q, text)) << text;
        // The latitude of a refused text must not reach the caller's position, even where that
        // field itself was good.
        EXPECT_DOUBLE_EQ(q.latitude, 1.0) << text;
    }
}

TEST(NetCodec, AngleTripleIsWrittenA0A2A1AndReadBack) {
    char text[64];
    ASSERT_EQ(formatNetText(text, sizeof text, "%e", -std::numbers::pi / 2, 0.0, 0.0), 6);
    // Minus a quarter turn wraps to 3072 of 4096 steps: digits 48 and 0.
    EXPECT_STREQ(text, "j!!!!!");
    ASSERT_EQ(formatNetText(text, sizeof text, "%e", 0.0, std::numbers::pi / 2, 0.0), 6);
    EXPECT_STREQ(text, "!!!!B!");  // a1 is written last

    SNetValue value;
    // "j!" is a0, "B!" is a2 (16 * 64 = 1024 steps, a quarter turn) and "!!" is a1.
    char token[] = "j!B!!!";
    value.text = token;
    double a0 = 0, a1 = 0, a2 = 0;
    ASSERT_TRUE(value.asAngles(&a0, &a1, &a2));
    EXPECT_NEAR(a0, -1.5708, 1e-4);
    EXPECT_NEAR(a2, std::numbers::pi / 2, 1e-4);
    EXPECT_NEAR(a1, 0.0, 1e-9);

    // The bad character sits in the last pair, so the first two pairs decode before the whole
    // triple is refused.
    char bad[] = "j!B!!_";
    value.text = bad;
    EXPECT_FALSE(value.asAngles(&a0, &a1, &a2));
}

TEST(NetCodec, TextEscapesReadBackExactly) {
    EXPECT_EQ(escaped("a b_c%"), "a_b%5Fc%%");
    EXPECT_EQ(readToken("a_b%5Fc%%"), "a b_c%");
    // White space other than a blank does not survive the trip: the tab returns as a blank.
    EXPECT_EQ(escaped("tab\there"), "tab_here");
    EXPECT_EQ(readToken("tab_here"), "tab here");
    EXPECT_EQ(escaped(""), "%00");
    EXPECT_EQ(escaped(nullptr), "%00");
    EXPECT_EQ(readToken("%00"), "");
    // Bytes outside printable ASCII travel as two upper-case hexadecimal digits; the reader below
    // takes either case.
    EXPECT_EQ(escaped("\x01z\xC3\xA9"), "%01z%C3%A9");
    EXPECT_EQ(readToken("%01z%c3%A9"), "\x01z\xC3\xA9");
    EXPECT_EQ(readToken("end of token"), "end");
    // In "a%_b" the '_' follows a '%', so it is taken as a bad hexadecimal digit and not as a
    // blank.
    for (const char* bad : {"%", "%4", "%G0", "a%_b"}) EXPECT_EQ(readToken(bad), "<fail>") << bad;
}

TEST(NetCodec, TokenBudgetCountsTheTerminator) {
    char out[16];
    int budget = 6;
    const char* text = "abcde rest";
    // Five characters and the terminator use up all six units, and the returned pointer rests on
    // the blank, not after it.
    EXPECT_EQ(parseNetToken(text, out, &budget), text + 5);
    EXPECT_STREQ(out, "abcde");
    EXPECT_EQ(budget, 0);
    budget = 6;
    EXPECT_EQ(parseNetToken("abcdef", out, &budget), nullptr);
    // Two units are enough for three bytes of input, because "%41" writes a single character.
    budget = 2;
    EXPECT_NE(parseNetToken("%41", out, &budget), nullptr);  // escapes cost what they write
    EXPECT_STREQ(out, "A");
}

TEST(NetCodec, FormatterRefusesWhatCannotTravel) {
    char buffer[64];
    // Each format fails before a conversion fetches an argument, so passing none is fine.
    struct Case {
        const char* format;
    } cases[] = {{"a_b"}, {"100%%"}, {"tab\there"}, {"%z"}, {"end%"}, {"high\xC3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(formatNetText(buffer, sizeof buffer, c.format), -1) << c.format;
        EXPECT_STREQ(buffer, "");
    }
    EXPECT_EQ(formatNetText(buffer, sizeof buffer, ""), 0);
    EXPECT_EQ(formatNetText(buffer, sizeof buffer, "%r", nullptr), -1);
}

TEST(NetCodec, ConversionsOfALine) {
    char buffer[128];
    const SNetAddress node = makeNetAddress(192, 168, 1, 2, 4000);
    // The conversion %q reads an int, hence the cast of the unsigned tag.
    ASSERT_GT(formatNetText(buffer, sizeof buffer, ">%a NEWOBJ %q %x %d %r %v", node, int(netTag("acft")), 0xBEEF, -42,
                            "r_w%", 1.5, -2.0, 1e20),
              0);
    // The raw text keeps its '_' and '%' as given; the token reader would not return it unchanged.
    EXPECT_STREQ(buffer, ">!T1bj!yT NEWOBJ acft 0000BEEF -42 r_w% 1.5,-2,1e+20");
    ASSERT_EQ(formatNetText(buffer, sizeof buffer, "%p", makePosition(-120600.0, 1292400.0, 1e6)), 28);
    EXPECT_STREQ(buffer, "033300000S001000000W+9999999");
}

TEST(NetCodec, OutputIsNeverCutShort) {
    // 503 characters and the terminator fill the 504 bytes exactly; one more must fail rather than
    // be cut.
    std::string text(503, 'x');
    char buffer[504];
    EXPECT_EQ(formatNetText(buffer, sizeof buffer, "%s", text.c_str()), 503);
    text += 'x';
    EXPECT_EQ(formatNetText(buffer, sizeof buffer, "%s", text.c_str()), -1);
    // An escape that would pass the last character fails whole.
    EXPECT_EQ(formatNetText(buffer, 4, "%s", "ab%"), -1);
    // "ab%" is written as "ab%%", four characters, so five bytes are the least that will do.
    EXPECT_EQ(formatNetText(buffer, 5, "%s", "ab%"), 4);
    // A number needs room for eight characters, however short it is.
    EXPECT_EQ(formatNetText(buffer, 8, "%d", 1), -1);
    EXPECT_EQ(formatNetText(buffer, 9, "%d", 1), 1);
}

TEST(NetCodec, TagsArePrintableFourCharacterWords) {
    EXPECT_EQ(readNetTag("acft", true), netTag("acft"));
    EXPECT_EQ(readNetTag("acftX", false), netTag("acft"));
    // "acftX" fails only because the end is required; "act" fails because its fourth character is
    // the terminator.
    for (const char* bad : {"acftX", "ac t", "ac%t", "ac_t", "act"}) EXPECT_EQ(readNetTag(bad, true), 0u) << bad;
}

TEST(NetCodec, ValueAccessorsByKind) {
    char buffer[40];
    SNetValue value;
    char text[] = "  -17 feet";
    value.text = text;
    int n = 0;
    ASSERT_TRUE(value.asInt(&n));
    EXPECT_EQ(n, -17);
    // Six bytes hold five characters and a terminator, and a cut text still reports success.
    ASSERT_TRUE(value.asText(buffer, 6));
    EXPECT_STREQ(buffer, "  -17");
    EXPECT_EQ(buffer[5], 0);

    char huge[] = "99999999999";
    value.text = huge;
    EXPECT_FALSE(value.asInt(&n));

    // The kind decides which union member is read, so the two are set together before an accessor
    // is called.
    value.kind = SNetValue::kInt;
    value.intValue = 12;
    ASSERT_TRUE(value.asText(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "12");

    value.kind = SNetValue::kPosition;
    value.position = makePosition(-120600.0, 1292400.0, 0.0);
    ASSERT_TRUE(value.asText(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "033300000S001000000W+0000000");
    // The text is 28 characters long and needs a 29th byte for its terminator.
    EXPECT_FALSE(value.asText(buffer, 28));  // no room for the whole position
    SPosition p;
    ASSERT_TRUE(value.asPosition(&p));
    EXPECT_DOUBLE_EQ(p.latitude, -120600.0);
    EXPECT_FALSE(value.asInt(&n));

    value.kind = SNetValue::kAngles;
    value.angles[0] = 1.0;
    EXPECT_FALSE(value.asText(buffer, sizeof buffer));
    double a0 = 0;
    // Only the first angle was set above, so null pointers leave the other two out.
    ASSERT_TRUE(value.asAngles(&a0, nullptr, nullptr));
    EXPECT_EQ(a0, 1.0);

    // The kind is a plain integer and can hold a number outside the enumeration; the accessor must
    // refuse it.
    value.kind = 99;
    EXPECT_FALSE(value.asText(buffer, sizeof buffer));
}

}  // namespace
