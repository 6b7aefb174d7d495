// FuzzInput.h -- helpers shared by the fuzz targets: the input as text, as a parsed JSON document, or as a
// file for readers that only take a path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// False for input that is not JSON (the parser itself is not what is being fuzzed).
inline bool json(const std::uint8_t* data, std::size_t size, nlohmann::json& out) {
    out = nlohmann::json::parse(data, data + size, nullptr, false, true);
    return !out.is_discarded();
}

// A file of the input under /tmp, one per process.
inline std::string file(const std::uint8_t* data, std::size_t size, const char* suffix) {
    const std::string path = "/tmp/fps-fuzz-" + std::to_string(::getpid()) + suffix;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// The readers log every fault they find; a fuzz run would drown in it.
inline void quiet() {
    static const bool done = [] {
        engine::log().setQuiet(true);
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
