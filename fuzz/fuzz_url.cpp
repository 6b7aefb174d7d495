// fuzz_url.cpp -- the rule for pages the game may open: whatever it accepts is http(s), printable ASCII with
// no spaces, quotes or backslashes.
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/device/DeviceServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url = fuzz::text(data, size);
    if (!platform::DeviceServices::isAllowedUrl(url)) return 0;
    std::string u = url;
    // The scheme is case-blind, as URLs are.
    for (char& c : u) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (!u.starts_with("http://") && !u.starts_with("https://")) __builtin_trap();
    for (const char c : u)
        if (c <= ' ' || c >= 127 || c == '"' || c == '\\' || c == '<' || c == '>') __builtin_trap();
    return 0;
}
