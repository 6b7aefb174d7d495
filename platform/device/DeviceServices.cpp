// DeviceServices.cpp -- the URL check shared by every device implementation.
#include "platform/device/DeviceServices.h"

#include <cctype>
#include <string_view>

namespace platform {

namespace {

// Decides whether a URL may be handed to a browser, using small character tests that feed
// isAllowedUrl(). It checks length and scheme, then every character and escape, then cuts out the
// authority, splits off a port and passes what remains to validHost(). The first failed step
// refuses the whole URL.
bool isHex(char c) {
    // The cast matters because the C character functions are undefined for negative values, which
    // a plain char can hold.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
// Plain ASCII ranges, so the current locale cannot let other letters through.
bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// RFC 3986 unreserved and reserved characters, plus '%' (checked separately).
bool isUrlChar(char c) {
    if (isAlnum(c)) return true;
    constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(c) != std::string_view::npos;
}

// Only s is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool validHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[') {
        // An IPv6 literal: hex digits, colons and dots only.
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!isHex(c) && c != ':' && c != '.') return false;
        return true;
    }
    if (host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!isAlnum(c) && c != '.' && c != '-') return false;
    return true;
}

}  // namespace

bool DeviceServices::isAllowedUrl(std::string_view url) {
    if (url.empty() || url.size() > 2048) return false;
    std::size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (startsWithNoCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (!isUrlChar(c)) return false;
        // The length test comes first so the two reads stay in bounds: "%4" at the very end is
        // refused, "%41" passes.
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2]))) return false;
    }
    const std::string_view rest = url.substr(schemeLength);
    // With no slash, question mark or hash, the search returns npos and the whole rest is the
    // authority.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // "http://trusted@elsewhere" reads as the trusted site but opens the other one.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    // A colon with a bracket after it belongs to an IPv6 literal. "[::1]:8080" splits into "[::1]"
    // and 8080, while "[::1]" has no port.
    if (auto colon = authority.rfind(':');
        colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        // A colon with nothing after it is refused rather than read as the default port.
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (c < '0' || c > '9') return false;
        host = authority.substr(0, colon);
    }
    return validHost(host);
}

}  // namespace platform
