/*
 * Keeps a polynomial as a coefficient array plus its order, which is one less than the number of
 * words read. handleTag fills both from one line of text, writeBody rebuilds that line from the
 * array, and evaluate sums the powers.
 */
#include "core/propulsion/polynomial.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "support/gtfo.h"
#include "support/tag.h"

CPolynomial* CPolynomial::clone() const {
    auto* copy = new CPolynomial;
    copy->order_ = order_;
    copy->text_ = text_;
    for (int i = 0; i <= order_ && i < kMaxCoefficients; ++i) copy->coefficients_[i] = coefficients_[i];
    return copy;
}

int CPolynomial::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("coef")) return CStreamableObject::handleTag(tagText, stream);
    stream.readString(text_);
    StringList words;
    splitStringList(text_, words);
    const std::uint32_t count = words.count();
    if (count > static_cast<std::uint32_t>(kMaxCoefficients)) {
        GTFO_AT("core\\polynom", 0, "Polynomial: Specification exceeds Max Order");
        return kHandled;
    }
    // Words count from 1, coefficients from 0. An empty line stores nothing and gives order -1.
    for (std::uint32_t i = 1; i <= count; ++i) coefficients_[i - 1] = std::strtod(words.at(i)->text(), nullptr);
    order_ = static_cast<std::int32_t>(count) - 1;
    return kHandled;
}

void CPolynomial::regenerateText() {
    text_.clear();
    for (int k = 0; k <= order_ && k < kMaxCoefficients; ++k) {
        char number[64];
        // Narrowing to float also bounds the length: the largest finite float takes 48 characters
        // with sign and space, which fits the buffer.
        std::snprintf(number, sizeof number, "%f ", static_cast<double>(static_cast<float>(coefficients_[k])));
        text_.appendText(number);
    }
}

void CPolynomial::writeBody(CStream& stream) {
    regenerateText();
    stream.writeTag("coef", "-- Polynomial Coefficients --");
    stream.writeString(text_);
}

double CPolynomial::evaluate(double x) const {
    double sum = coefficients_[0];
    // Covers a constant and the empty line's order -1. For 1 2 3 at x = 2 the loop adds 4 and 12
    // to 1, giving 17.
    if (order_ < 1) return sum;
    double power = 1.0;
    for (int k = 1; k <= order_ && k < kMaxCoefficients; ++k) {
        power *= x;
        sum += power * coefficients_[k];
    }
    return sum;
}
