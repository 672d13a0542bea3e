// Test support: reads an object from a text and writes one into a text.
#pragma once

#include <string>

#include "core/base/stream.h"
#include "core/base/streamable.h"

// The text is one object ("<bgno>" ... "<endo>"), read as a stream of the given type.
inline void readFromText(CStreamableObject& object, const std::string& text, const char* type = "sveh") {
    std::string copy = text;
    CMemoryStream stream(copy.data(), static_cast<std::uint32_t>(copy.size()), type, 1, CStream::kTextMode);
    object.readFrom(stream, 1);
}

inline std::string writeToText(CStreamableObject& object, const char* type = "sveh", int pretty = 1) {
    CCountingStream counting(type, pretty, CStream::kTextMode);
    object.writeTo(counting, nullptr, nullptr);
    CMemoryStream stream(counting.getCount() + 1, type, pretty, CStream::kTextMode);
    object.writeTo(stream, nullptr, nullptr);
    return std::string(stream.getData(), stream.tell());
}

// Writes the object in the given mode and reads what was written into `back`.
inline void writeAndReadBack(CStreamableObject& object, CStreamableObject& back, const char* type, int mode) {
    CCountingStream counting(type, 1, mode);
    object.writeTo(counting, nullptr, nullptr);
    CMemoryStream stream(counting.getCount() + 1, type, 1, mode);
    object.writeTo(stream, nullptr, nullptr);
    stream.rewind();
    back.readFrom(stream, 1);
}
