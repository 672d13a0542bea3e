// A polynomial of one variable with up to ten coefficients, read from one "coef" line
// (c0 first). Tables use it for curved entries; subsystems and coefficients keep their own.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "support/stringsb.h"

class StringList;

class CPolynomial : public CStreamableObject {
public:
    static constexpr int kMaxCoefficients = 10;

    CPolynomial() = default;
    // The words are c0, c1, ...; more than ten is fatal.
    explicit CPolynomial(const StringList& words);
    CPolynomial(const CPolynomial&) = delete;
    CPolynomial& operator=(const CPolynomial&) = delete;
    ~CPolynomial() override = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    CPolynomial* clone() const;
    // c0 + c1 x + ... + cn x^n with the powers built upward, not by Horner's rule: results
    // that depend on the rounding order follow this sequence.
    double evaluate(double x) const {
        double sum = coefficients[0];
        if (order < 1) return sum;
        double power = 1.0;
        for (std::int32_t k = 1; k <= order; ++k) {
            power *= x;
            sum += power * coefficients[k];
        }
        return sum;
    }

    std::int32_t getOrder() const { return order; }
    double coefficient(int k) const { return coefficients[k]; }
    void setCoefficients(const double* values, int count);
    const StringSB& getText() const { return text; }
    // Each used coefficient in single precision with "%f" and a blank.
    void regenerateText();

private:
    void setFromWords(const StringList& words);

    std::int32_t order = 0;
    StringSB text;
    double coefficients[kMaxCoefficients] = {};
};
