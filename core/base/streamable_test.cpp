#include "core/base/streamable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/stream.h"
#include "support/tag.h"
#include "support/stringsb.h"

namespace {

// A sender with a name, a frequency and an optional child of its own kind.
class Sender : public CStreamableObject {
public:
    ~Sender() override { delete child; }

    int handleTag(const char* tagText, CStream& stream) override {
        seen.push_back(tagText);
        switch (makeTag(tagText)) {
            case makeTag("sndr"):
                stream.readString(name);
                return kHandled;
            case makeTag("freq"):
                stream.readInt(frequency);
                return kHandled;
            case makeTag("chld"):
                child = new Sender;
                child->readFrom(stream, 1);
                return kHandled;
            default:
                return CStreamableObject::handleTag(tagText, stream);
        }
    }

    void writeBody(CStream& stream) override {
        stream.writeTag("sndr", "---- sender ----");
        stream.writeString(name);
        stream.writeTag("freq", "---- frequency ----");
        stream.writeInt(frequency);
        if (child) {
            stream.writeTag("chld", "---- child ----");
            child->writeTo(stream, nullptr, nullptr);
        }
    }

    void readStarting() override { ++starts; }
    void readFinished() override { ++finishes; }

    StringSB name;
    std::int32_t frequency = 0;
    Sender* child = nullptr;
    std::vector<std::string> seen;
    int starts = 0;
    int finishes = 0;
};

std::string written(CMemoryStream& s) { return std::string(s.getData(), s.tell()); }

TEST(StreamableObject, WritesAFramedIndentedBody) {
    Sender s;
    s.name = "tower";
    s.frequency = 118;
    CMemoryStream out(1024u, nullptr, 1, CStream::kTextMode);
    s.writeTo(out, nullptr, nullptr);
    EXPECT_EQ(written(out),
              "<bgno> ========== BEGIN OBJECT ==========\n"
              "\t<sndr> ---- sender ----\n\ttower\n"
              "\t<freq> ---- frequency ----\n\t118\n"
              "<endo> ========== END OBJECT ==========\n");

    CMemoryStream plain(1024u, nullptr, 0, CStream::kTextMode);
    s.writeTo(plain, "first", "last");
    EXPECT_EQ(written(plain), "<bgno>\n<sndr>\ntower\n<freq>\n118\n<endo>\n");

    CMemoryStream own(1024u, nullptr, 1, CStream::kTextMode);
    s.writeTo(own, "========== User Defined Camera #1 ==========", "========== End Camera #1 ==========");
    EXPECT_EQ(written(own).substr(0, 52), "<bgno> ========== User Defined Camera #1 ==========\n");
}

TEST(StreamableObject, NestedObjectsRoundTripInBothModes) {
    for (int mode : {CStream::kTextMode, CStream::kBinaryMode}) {
        Sender outer;
        outer.name = "outer";
        outer.frequency = 1;
        outer.child = new Sender;
        outer.child->name = "inner";
        outer.child->frequency = 2;
        CCountingStream counting(nullptr, 1, mode);
        outer.writeTo(counting, nullptr, nullptr);
        CMemoryStream stream(counting.getCount(), nullptr, 1, mode);
        outer.writeTo(stream, nullptr, nullptr);
        // the count serves to size the buffer: exact in text, never short in binary
        if (mode == CStream::kTextMode) {
            EXPECT_EQ(stream.tell(), counting.getCount());
        }
        EXPECT_LE(stream.tell(), counting.getCount());

        stream.rewind();
        Sender back;
        back.readFrom(stream, 1);
        EXPECT_STREQ(back.name.text(), "outer");
        ASSERT_NE(back.child, nullptr) << mode;
        EXPECT_STREQ(back.child->name.text(), "inner");
        EXPECT_EQ(back.child->frequency, 2);
        EXPECT_EQ(back.child->starts + back.child->finishes, 2);
        EXPECT_EQ(back.finishes, 1);
    }
}

TEST(StreamableObject, EmptyBodyStillRunsTheHooks) {
    char text[] = "<bgno>\n<endo>\n";
    CMemoryStream in(text, sizeof text - 1, nullptr, 0, CStream::kTextMode);
    Sender s;
    s.readFrom(in, 1);
    EXPECT_EQ(s.seen, (std::vector<std::string>{"bgno", "endo"}));
    EXPECT_EQ(s.starts, 1);
    EXPECT_EQ(s.finishes, 1);
    in.rewind();
    Sender quiet;
    quiet.readFrom(in, 0);
    EXPECT_EQ(quiet.starts + quiet.finishes, 0);
}

TEST(StreamableObject, UnknownTagsAndSurplusValuesAreSkipped) {
    char text[] =
        "<bgno>\n"
        "<xtra>\n<bgno>\n<freq>\n9\n<bgno>\n<endo>\n<endo>\n"  // an unknown nested object, skipped whole
        "<sndr>\nname\nsurplus line\n"                         // a value line nobody reads
        "<freq>\n7\n"
        "<endo>\n"
        "<bgno>\n<freq>\n8\n<endo>\n";
    CMemoryStream in(text, sizeof text - 1, nullptr, 0, CStream::kTextMode);
    Sender first;
    first.readFrom(in, 1);
    EXPECT_EQ(first.seen, (std::vector<std::string>{"bgno", "xtra", "sndr", "freq", "endo"}));
    EXPECT_EQ(first.frequency, 7);
    Sender second;
    second.readFrom(in, 1);
    EXPECT_EQ(second.frequency, 8);
    EXPECT_TRUE(in.atEnd());
}

TEST(StreamableObject, BaseHandlesOnlyTheFrame) {
    CStreamableObject base;
    CCountingStream s(nullptr, 0, CStream::kTextMode);
    EXPECT_EQ(base.handleTag("bgno", s), CStreamableObject::kHandled);
    EXPECT_EQ(base.handleTag("endo", s), CStreamableObject::kEndOfObject);
    EXPECT_EQ(base.handleTag("sndr", s), CStreamableObject::kNotHandled);
}

}  // namespace
