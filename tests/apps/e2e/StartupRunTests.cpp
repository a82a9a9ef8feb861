// Start-up of the game binary end to end, headless: a bad or missing SDK key ends the loading screen in
// the fallback (a level is played, with the warning, and no analytics are kept), and a second game on
// a data folder in use refuses to start, naming the folder, until the first one has gone.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/GameRunTest.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StartupRun : public TestSupport::GameRunTest {
protected:
    StartupRun() : GameRunTest(MERGEWAY_GAME_PATH, "mergeway-startup") {}

    TestSupport::ProcessResult Game(std::vector<std::string> args) {
        args.insert(args.begin(), {MERGEWAY_GAME_PATH, "--headless"});
        return TestSupport::RunProcess(args, {"ALSOFT_DRIVERS=null"});
    }
};

// The shipped assets with sdk.applicationKey replaced by each bad value (or the member, or the whole
// sdk object, left out): every run leaves the loading screen and plays its level.
TEST_F(StartupRun, ABadOrMissingSdkKeyStillStartsTheGameWithoutAdsAndAnalytics) {
    const fs::path assets = _dir / "assets";
    fs::copy(MERGEWAY_ASSETS_DIR, assets, fs::copy_options::recursive);
    const json shipped = json::parse(ReadText(assets / "settings.json"));
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
    };
    const std::vector<Case> cases{
        {"six letters", [](json& s) { s["sdk"]["applicationKey"] = "mergwa"; }},
        {"eight letters", [](json& s) { s["sdk"]["applicationKey"] = "mergways"; }},
        {"null", [](json& s) { s["sdk"]["applicationKey"] = nullptr; }},
        {"absent", [](json& s) { s["sdk"].erase("applicationKey"); }},
        {"empty sdk", [](json& s) { s["sdk"] = json::object(); }},
        {"no sdk", [](json& s) { s.erase("sdk"); }},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json settings = shipped;
        c.edit(settings);
        std::ofstream(assets / "settings.json") << settings.dump(2);
        const fs::path data = _dir / ("data-" + std::to_string(run++));
        // Bounded, so a loading screen that never ends fails the case rather than hanging it.
        const auto result = Game({"--autoplay", "1", "--frames", "3000", "--assets", assets.string(),
                                  "--data-dir", data.string()});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find("Started level Level_"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("no advertisements and no analytics"), std::string::npos) << result.err;
        // The start ended by itself, not at the loading screen's deadline.
        EXPECT_EQ(result.err.find("did not end within"), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(data / "analytics.db")) << "analytics were kept";
    }
}

// Two games on one folder: the second refuses at once, names the folder and ends as the other fatal
// start errors do (status 1), and the first plays on untouched. Once the first has gone (killed
// here, so nothing of it could tidy up) the folder is free, and after a clean exit too.
TEST_F(StartupRun, ASecondGameOnADataFolderInUseRefusesToStart) {
    const fs::path data = Data();
    const fs::path log = _dir / "first.txt";
    const pid_t first = TestSupport::StartProcess(
        {MERGEWAY_GAME_PATH, "--headless", "--autoplay", "500", "--data-dir", data.string()}, log.string(),
        {"ALSOFT_DRIVERS=null"});
    bool playing = false;
    for (int poll = 0; poll < 2000 && !playing; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        playing = ReadText(log).find("Started level") != std::string::npos;
    }
    ASSERT_TRUE(playing) << ReadText(log);

    const auto second = Game({"--autoplay", "1", "--data-dir", data.string()});
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("mergeway: the data folder '" + data.string() +
                              "' is in use by another running game"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.err.find("Started level"), std::string::npos) << "the second game played";
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first game ended: " << ReadText(log);

    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (int round = 0; round < 2; ++round) {
        const auto next = Game({"--autoplay", "1", "--data-dir", data.string()});
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_NE(next.err.find("Started level"), std::string::npos) << next.err;
    }
}

}  // namespace
