// Conversion curves of gauge subsystems (`cvrt`) are the propulsion's polynomials, a class
// above the subsystems. The program installs how one is made, evaluated and copied; without
// them a description's curve is skipped and readings pass unconverted.
#pragma once

class CStreamableObject;

struct SPolynomialOperations {
    CStreamableObject* (*make)() = nullptr;
    double (*evaluate)(const CStreamableObject* polynomial, double x) = nullptr;
    CStreamableObject* (*clone)(const CStreamableObject* polynomial) = nullptr;
};

const SPolynomialOperations& polynomialOperations();
// Returns the previous operations; empty ones put the default back.
SPolynomialOperations setPolynomialOperations(const SPolynomialOperations& operations);
