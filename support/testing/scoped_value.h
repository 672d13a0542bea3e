// Test support: gives a global (a setting, a switch, a text buffer) a value for a test's while
// and puts back the one it held.
#pragma once
#include <cstring>
#include <type_traits>

template <class T>
class ScopedValue {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit ScopedValue(T& variable) : variable_(variable) { std::memcpy(&saved_, &variable_, sizeof(T)); }
    ScopedValue(T& variable, const T& value) : ScopedValue(variable) { std::memcpy(&variable_, &value, sizeof(T)); }
    ~ScopedValue() { std::memcpy(&variable_, &saved_, sizeof(T)); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T saved_;
};
