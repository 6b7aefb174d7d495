// LocalDevice.cpp -- URL opening through a checked, shell-free spawn of xdg-open.
#include "platform/device/LocalDevice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/core/Log.h"

// Opens web pages by starting xdg-open as a child process. openUrl() checks and records the URL,
// then calls the launcher, which is spawnBrowser() unless replaced; started children stay in
// children_ until reapChildren() collects them.
extern char** environ;

namespace platform {

LocalDevice::LocalDevice() : launcher_([this](const std::string& url) { return spawnBrowser(url); }) {}

LocalDevice::~LocalDevice() {
    // This does not wait, so a browser still running outlives the game.
    reapChildren();
}

bool LocalDevice::openUrl(const std::string& url) {
    if (!isAllowedUrl(url)) {
        engine::log().warning("Refusing to open a URL that is not a plain http(s) address");
        return false;
    }
    // Recorded before launching, so a URL whose launch fails is listed too.
    opened_.push_back(url);
    return launcher_ ? launcher_(url) : false;
}

void LocalDevice::reapChildren() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child runs, which keeps it; a finished child or
        // an error drops the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool LocalDevice::spawnBrowser(const std::string& url) {
    reapChildren();
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser must not read the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself rather than setting errno.
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        engine::log().warning("Could not start xdg-open to open a web page");
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace platform
