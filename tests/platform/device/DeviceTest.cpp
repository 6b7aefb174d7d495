// DeviceTest.cpp -- which URLs may reach the browser, and the recorded vibrations, connectivity and quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "platform/Services.h"
#include "platform/device/LocalDevice.h"

namespace {

// One URL and the verdict expected for it. The URL is a std::string because one row contains a
// zero byte, at which a plain C string would end.
struct UrlCase {
    std::string url;
    bool allowed;
};
// Found by googletest when it describes a parameter. PrintToString escapes control characters, so
// a row with a newline or zero byte stays readable in the output.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.url);
}

class UrlCheck : public ::testing::TestWithParam<UrlCase> {};

// Runs each URL through the static check and through openUrl, which must agree, then looks at what
// reached the launcher.
TEST_P(UrlCheck, OnlyPlainWebAddressesReachTheLauncher) {
    const UrlCase& c = GetParam();
    platform::LocalDevice device;
    std::vector<std::string> launched;
    // Stands in for the real browser launch. It always reports success, so a false from openUrl
    // can only come from the URL being refused.
    device.setLauncher([&](const std::string& u) {
        launched.push_back(u);
        return true;
    });
    EXPECT_EQ(platform::DeviceServices::isAllowedUrl(c.url), c.allowed);
    EXPECT_EQ(device.openUrl(c.url), c.allowed);
    // A refused URL must be stopped before the launcher is called, not merely reported as failed
    // afterwards.
    EXPECT_EQ(launched.size(), c.allowed ? 1u : 0u);
    if (c.allowed) {
        // Guarded because the list is empty for refused URLs and indexing it would be undefined.
        EXPECT_EQ(launched[0], c.url);
    }
}

// The row with a zero byte passes length 22 explicitly: 20 characters up to the slash, the zero
// and the x. Without the length the string would stop at the slash and be an ordinary allowed URL.
// The last row is 3020 characters of otherwise legal text, so length alone gets it refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlCheck,
    ::testing::Values(
        UrlCase{"https://play.google.com/store/apps/details?id=com.example.game&hl=en", true},
        UrlCase{"http://example.com", true}, UrlCase{"HTTPS://Example.com/", true},
        UrlCase{"https://example.com:8443/a%20b#top", true}, UrlCase{"http://[::1]:8080/", true},
        UrlCase{"https://example.com/path;param=1", true}, UrlCase{"file:///etc/passwd", false},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"http://x; rm -rf ~", false},
        // Legal URL characters; harmless, as the URL is one argv element that no shell reads.
        UrlCase{"http://x/$(reboot)", true}, UrlCase{"https://example.com/a b", false},
        UrlCase{"https://example.com/\nSet-Cookie", false},
        UrlCase{std::string("https://example.com/\0x", 22), false},
        UrlCase{"https://example.com/\x7f", false}, UrlCase{"https://example.com/\"onload", false},
        UrlCase{"https://example.com/<script>", false}, UrlCase{"https://example.com/a\\b", false},
        UrlCase{"https://example.com/%zz", false}, UrlCase{"https://example.com/%4", false},
        UrlCase{"https://bank.com@evil.example/", false}, UrlCase{"https://", false},
        UrlCase{"https:///path", false}, UrlCase{"https://-x.com/", false},
        UrlCase{"https://example.com:/", false}, UrlCase{"https://example.com:99999999/", false},
        UrlCase{"https://exa_mple.com/", false}, UrlCase{"https://ex\xc3\xa4mple.com/", false},
        UrlCase{"ftp://example.com/", false}, UrlCase{"", false}, UrlCase{" https://example.com", false},
        UrlCase{"https://example.com/" + std::string(3000, 'a'), false}));

TEST(DeviceTest, VibrationsConnectivityAndQuitAreRecorded) {
    engine::World world;
    auto& device = platform::Services::of(world).device();
    EXPECT_FALSE(device.isInternetReachable());
    EXPECT_FALSE(device.quitRequested());
    device.vibrate();
    device.vibrate();
    device.quit();
    EXPECT_TRUE(device.quitRequested());
    // The counter and the connectivity setter are reached through the concrete class. The
    // unchecked cast holds only while Services supplies a LocalDevice for this world.
    auto& local = static_cast<platform::LocalDevice&>(device);
    EXPECT_EQ(local.vibrations(), 2);
    local.setInternetReachable(true);
    // Set through the concrete type and read through the service reference, which shows that both
    // see the same state.
    EXPECT_TRUE(device.isInternetReachable());
}

}  // namespace
