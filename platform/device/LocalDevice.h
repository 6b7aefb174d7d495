// LocalDevice.h -- the desktop and headless device: no network at run time, counted vibrations, xdg-open.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/DeviceServices.h"

namespace platform {

class LocalDevice : public DeviceServices {
  public:
    // Starts the browser for an already checked URL; false when it could not be started.
    using Launcher = std::function<bool(const std::string& url)>;

    LocalDevice();
    ~LocalDevice() override;
    LocalDevice(const LocalDevice&) = delete;
    LocalDevice& operator=(const LocalDevice&) = delete;

    bool isInternetReachable() const override { return internetReachable_; }
    void setInternetReachable(bool reachable) { internetReachable_ = reachable; }
    void vibrate() override { ++vibrations_; }
    int vibrations() const { return vibrations_; }
    bool openUrl(const std::string& url) override;
    // Every URL that passed the check and was handed to the launcher, in order.
    const std::vector<std::string>& openedUrls() const { return opened_; }
    // Tests and headless runs record instead of starting a browser.
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }

    // Runs `xdg-open url` with posix_spawnp: the URL is one argv element and no shell ever sees it.
    bool spawnBrowser(const std::string& url);

  private:
    void reapChildren();
    bool internetReachable_ = false;
    int vibrations_ = 0;
    bool quit_ = false;
    Launcher launcher_;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
};

}  // namespace platform
