// HttpFetcher.h -- fetches one document over HTTPS for the game, with a time-out and a size cap; blocking, so
// callers run it off the frame thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace platform {

class HttpFetcher {
  public:
    struct Request {
        std::string url;
        // The whole transfer, connecting included.
        long timeoutMs = 4000;
        // A longer body is cut off and reported as too large.
        std::size_t maxBytes = 256 * 1024;
        // Set from another thread to give up at once.
        const std::atomic<bool>* cancel = nullptr;
    };
    struct Result {
        bool ok = false;
        long status = 0;
        std::string body;
        // Why it failed, for a log line and the player.
        std::string error;
    };
    virtual ~HttpFetcher() = default;
    virtual Result get(const Request& request) = 0;
};

}  // namespace platform
