// A polynomial of one variable with at most ten coefficients, read from one line of numbers:
// a gauge's conversion curve, a table's curved entry.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "support/stringsb.h"

class CPolynomial : public CStreamableObject {
public:
    static constexpr int kMaxCoefficients = 10;

    CPolynomial() = default;
    CPolynomial* clone() const;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // c0 + c1 x + ... + c(order) x^order, the powers built in ascending order.
    double evaluate(double x) const;

    std::int32_t order() const { return order_; }
    double coefficient(int index) const { return coefficients_[index]; }

private:
    void regenerateText();

    std::int32_t order_ = 0;
    StringSB text_;
    double coefficients_[kMaxCoefficients] = {};
};
