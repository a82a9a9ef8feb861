/*
 * Starts real shell scripts through DesktopUrlOpener to see what an opener program receives and
 * which addresses never reach it, and checks how StorePageSettings builds and refuses store links.
 * Each opener test writes its script into its own temporary folder and learns from the files there
 * whether the script ran. The opener runs on its own, so the tests have to wait before they look.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "game/services/StorePageSettings.h"
#include "game/services/UrlOpener.h"

namespace Services {
namespace {

namespace fs = std::filesystem;

// The process id keeps test runs at the same time apart; the folder is emptied in case an earlier
// run left one behind.
fs::path TestFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("mergeway-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string WaitForFile(const fs::path& file) {
    // A guard against a hang only: the opener runs on its own.
    for (int i = 0; i < 1000 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the file before printf fills it, so its mere existence does not mean the
    // text is complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    const fs::path folder = TestFolder("url-opener");
    const fs::path script = folder / "opener";
    const fs::path out = folder / "argv";
    const fs::path injected = folder / "injected";
    // The script writes the argument count, a bar and the first argument, so an address split in
    // two would not start with "1|".
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);

    // Holds a semicolon, quotes and both forms of command substitution. If a shell read this
    // address, touch would create the injected file.
    const std::string url = "https://store.test/a?id=x;touch '" + injected.string() + "'&b=$(id)`id`";
    DesktopUrlOpener opener(script.string());
    ASSERT_TRUE(opener.Open(url));
    EXPECT_EQ(WaitForFile(out), "1|" + url);
    EXPECT_FALSE(fs::exists(injected));
    fs::remove_all(folder);
}

TEST(DesktopUrlOpener, OpensOnlyHttpAndHttpsAndReportsAMissingOpener) {
    const fs::path folder = TestFolder("url-refused");
    const fs::path out = folder / "ran";
    const fs::path script = folder / "opener";
    std::ofstream(script) << "#!/bin/sh\ntouch '" << out.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    DesktopUrlOpener opener(script.string());
    // "-h" is in the list because an opener could take it for an option instead of an address.
    for (const std::string url :
         {"file:///etc/passwd", "javascript:alert(1)", "-h", "", "market://details?id=x"})
        EXPECT_FALSE(opener.Open(url)) << url;
    // Gives a script that was started by mistake time to leave its file before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(out));
    // The address is fine here, so false can only mean that the program could not be started.
    EXPECT_FALSE(DesktopUrlOpener((folder / "no-such-opener").string()).Open("https://store.test/"));
    fs::remove_all(folder);
}

TEST(StorePageSettings, LinkIsTheDetailsPathWithThePackageAndBadValuesAreRefused) {
    EXPECT_EQ(StorePageSettings::FromJson(nlohmann::json::object()).PageLink(),
              StorePageSettings{}.url + "/store/apps/details?id=" + StorePageSettings{}.packageId);
    const StorePageSettings read = StorePageSettings::FromJson(
        nlohmann::json::parse(R"({"store":{"url":"https://store.test/","packageId":"org.example.game_2"}})"));
    // The configured URL ends in a slash, yet the link has just one before "store".
    EXPECT_EQ(read.PageLink(), "https://store.test/store/apps/details?id=org.example.game_2");
    // A query in the URL or an "&" in the package name would change the parameters of the finished
    // link, so both are refused, as are another scheme and wrong JSON types.
    for (const char* text :
         {R"({"store":{"url":"ftp://store.test"}})", R"({"store":{"url":"https://s.test/?x=1"}})",
          R"({"store":{"packageId":""}})", R"({"store":{"packageId":"a&b=c"}})",
          R"({"store":{"packageId":3}})", R"({"store":[]})"})
        EXPECT_THROW(StorePageSettings::FromJson(nlohmann::json::parse(text)), std::invalid_argument) << text;
}

}  // namespace
}  // namespace Services
