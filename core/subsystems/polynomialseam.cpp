/*
 * Holds one program-wide set of curve operations, replaced only as a whole.
 */
#include "core/subsystems/polynomialseam.h"

namespace {

SPolynomialOperations installed;

}  // namespace

const SPolynomialOperations& polynomialOperations() { return installed; }

SPolynomialOperations setPolynomialOperations(const SPolynomialOperations& operations) {
    // A copy, not a reference, because the next assignment overwrites the set.
    const SPolynomialOperations previous = installed;
    installed = operations;
    return previous;
}
