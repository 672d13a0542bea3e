/*
 * Keeps the coefficients, the order and the text form of a polynomial together while it is built
 * from words, read from a stream, set from an array or copied. Both word paths go through
 * setFromWords, which stores the numbers and sets the order to the count less one. Reading keeps
 * the line in text as it came; writing replaces it with text rebuilt from the numbers.
 */
#include "core/base/polynomial.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "support/gtfo.h"
#include "support/tag.h"

CPolynomial::CPolynomial(const StringList& words) {
    setFromWords(words);
    regenerateText();
}

void CPolynomial::setFromWords(const StringList& words) {
    const std::uint32_t count = words.count();
    if (count > static_cast<std::uint32_t>(kMaxCoefficients)) {
        GTFO_AT("core\\polynom", 61, "Polynomial: Specification exceeds Max Order");
        return;
    }
    // Words count from 1 and coefficients from 0, so word 1 becomes c0. strtod gives 0 for a word
    // that is no number.
    for (std::uint32_t i = 1; i <= count; ++i) coefficients[i - 1] = std::strtod(words.at(i)->text(), nullptr);
    order = static_cast<std::int32_t>(count) - 1;
}

int CPolynomial::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("coef")) {
        stream.readString(text);
        StringList words(false);
        splitStringList(text, words);
        setFromWords(words);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CPolynomial::regenerateText() {
    text.clear();
    // Room for any finite float: sign, 39 digits, point, six decimals, blank and terminator make
    // 49.
    char word[64];
    for (std::int32_t k = 0; k <= order && k < kMaxCoefficients; ++k) {
        std::snprintf(word, sizeof word, "%f ", static_cast<double>(static_cast<float>(coefficients[k])));
        text.appendText(word);
    }
}

void CPolynomial::writeBody(CStream& stream) {
    regenerateText();
    stream.writeTag("coef", "-- Polynomial Coefficients --");
    stream.writeString(text);
}

CPolynomial* CPolynomial::clone() const {
    auto* copy = new (std::nothrow) CPolynomial;
    if (!copy) return nullptr;
    copy->order = order;
    copy->text = text;
    for (std::int32_t k = 0; k <= order && k < kMaxCoefficients; ++k) copy->coefficients[k] = coefficients[k];
    return copy;
}

void CPolynomial::setCoefficients(const double* values, int count) {
    if (count > kMaxCoefficients) count = kMaxCoefficients;
    for (int k = 0; k < count; ++k) coefficients[k] = values[k];
    order = count - 1;
    regenerateText();
}
