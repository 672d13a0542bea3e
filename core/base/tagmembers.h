// Tag-to-member tables for the description readers whose tags only store what they carry:
// a row names a tag and the member its value is read into, as a value of the member's type
// reads. A reader looks its tag up in its tables before its own cases.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/stream.h"
#include "support/tag.h"

template <class Object, class Value>
struct STagMember {
    const char* tag;
    Value Object::*member;
};

inline void readTagValue(CStream& stream, float& value) { stream.readFloat(value); }
inline void readTagValue(CStream& stream, double& value) { stream.readDouble(value); }
inline void readTagValue(CStream& stream, std::int32_t& value) { stream.readInt(value); }
inline void readTagValue(CStream& stream, SVector& value) { stream.readVector(value); }
inline void readTagValue(CStream& stream, StringSB& value) { stream.readString(value); }

// The object's member that the table gives the tag; null when no row has the tag.
template <class Object, class Value, std::size_t N>
Value* tagMember(Object& object, std::uint32_t tag, const STagMember<Object, Value> (&table)[N]) {
    for (const STagMember<Object, Value>& row : table)
        if (tag == makeTag(row.tag)) return &(object.*row.member);
    return nullptr;
}

// Reads the tag's value into its member; false when the table has no row for the tag.
template <class Object, class Value, std::size_t N>
bool readTagMember(CStream& stream, std::uint32_t tag, Object& object, const STagMember<Object, Value> (&table)[N]) {
    Value* member = tagMember(object, tag, table);
    if (member) readTagValue(stream, *member);
    return member != nullptr;
}

// Sets the tag's member to 1, the tags that are flags by being there; false without a row.
template <class Object, std::size_t N>
bool setTagFlag(std::uint32_t tag, Object& object, const STagMember<Object, std::int32_t> (&table)[N]) {
    std::int32_t* member = tagMember(object, tag, table);
    if (member) *member = 1;
    return member != nullptr;
}
