// DeviceServices.h -- what the game asks of the device: connectivity, vibration, opening a web page,
// quitting.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class DeviceServices {
  public:
    virtual ~DeviceServices() = default;
    virtual bool isInternetReachable() const = 0;
    virtual void vibrate() = 0;
    // Opens an http:// or https:// page in the browser; anything else is refused (false, and a warning).
    virtual bool openUrl(const std::string& url) = 0;
    // Asks the app loop to end after the current frame.
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;

    // The strict check every implementation applies: an http or https scheme, a plain host (no user part)
    // with an optional numeric port, and only printable ASCII that is legal in a URL, with well-formed
    // %-escapes.
    static bool isAllowedUrl(std::string_view url);
};

}  // namespace platform
