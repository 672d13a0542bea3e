// The clone() of a class that copies whole: a new object made by the copy constructor, typed
// as the class so that the covariant clone() of any base answers it. Classes that copy by
// assignment only give themselves a copy constructor that assigns over a new default object.
#pragma once

template <class T>
T* cloneOf(const T& original) {
    return new T(original);
}

// A copy through the object's own clone(); none for none.
template <class T>
auto cloneOrNull(const T* original) -> decltype(original->clone()) {
    return original ? original->clone() : nullptr;
}
