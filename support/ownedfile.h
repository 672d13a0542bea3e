// A C file owned by a smart pointer: closed when its owner goes.
#pragma once
#include <cstdio>
#include <memory>

struct SFileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using OwnedFile = std::unique_ptr<std::FILE, SFileCloser>;
