// CurlFetcher.h -- the HTTPS fetcher over libcurl: https only (file:// too when a test allows it), peers and
// host names verified, no redirects.
#pragma once

#include "platform/net/HttpFetcher.h"

namespace platform {

class CurlFetcher : public HttpFetcher {
  public:
    explicit CurlFetcher(bool allowFiles = false) : allowFiles_(allowFiles) {}
    Result get(const Request& request) override;

  private:
    bool allowFiles_;
};

}  // namespace platform
