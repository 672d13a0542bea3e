// The larger and the smaller of two numbers as std::fmax and std::fmin give them (the
// second of two equal ones, so of +0 and -0 too; the other when one is not a number), but
// inline: the library's calls cost the per-step code more than the comparison.
#pragma once

template <class T>
inline T maxOf(T a, T b) {
    return a > b || b != b ? a : b;
}

template <class T>
inline T minOf(T a, T b) {
    return a < b || b != b ? a : b;
}
