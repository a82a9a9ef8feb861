// The developer tools of the real game binary: device-size screenshots (the pictures, their sizes, the
// safe area each size lays the panels into, the usage errors) and the developer window that F1 opens
// with the developer tools on. The window cases run under a virtual X server and skip without one.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/FindProgram.h"
#include "support/Pictures.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;
using namespace TestSupport::Pictures;

namespace {

class DeveloperToolsRun : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) /
               ("mergeway-devtools-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // The game under xvfb-run on a screen of `screen` ("WxH"); skipped where xvfb-run is missing.
    TestSupport::ProcessResult InWindow(const std::string& screen, std::vector<std::string> args) {
        const std::string xvfbRun = TestSupport::FindProgram("xvfb-run");
        if (xvfbRun.empty())
            return {};
        // A display number range of its own, apart from the other window tests.
        const std::string display = std::to_string(1300 + (getpid() + _runs++) % 500);
        std::vector<std::string> argv = {xvfbRun,
                                         "-a",
                                         "-n",
                                         display,
                                         "-s",
                                         "-screen 0 " + screen + "x24",
                                         MERGEWAY_GAME_PATH,
                                         "--data-dir",
                                         (_dir / "data").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return TestSupport::RunProcess(argv, {"ALSOFT_DRIVERS=null"});
    }
    static bool HasXvfb() { return !TestSupport::FindProgram("xvfb-run").empty(); }

    fs::path _dir;
    int _runs = 0;
};

TEST_F(DeveloperToolsRun, ScreenshotsAreWrittenAtEachSizeWithTheSafeAreaApplied) {
    if (!HasXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/test installs it)";
    const fs::path shots = _dir / "shots";
    auto run = InWindow("1200x2600", {"--screenshots", shots.string(), "--sizes", "720x1280,1170x2532"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(shots))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"720x1280.png", "1170x2532.png"}));
    EXPECT_NE(run.out.find("1170x2532.png  safe area 0,141,0,102"), std::string::npos) << run.out;

    const Picture small = Load(shots / "720x1280.png");
    const Picture notched = Load(shots / "1170x2532.png");
    EXPECT_EQ(small.width, 720);
    EXPECT_EQ(small.height, 1280);
    EXPECT_EQ(notched.width, 1170);
    EXPECT_EQ(notched.height, 2532);
    for (const Picture* picture : {&small, &notched}) {
        EXPECT_GT(DistinctColours(*picture), 200u);
        // The level panel's caption and buttons at the top, the board in the middle.
        EXPECT_GT(ForegroundShare(*picture, 0.0, 0.0, 1.0, 0.15), 0.005);
        EXPECT_GT(ForegroundShare(*picture, 0.15, 0.35, 0.85, 0.65), 0.3);
    }
    // Nothing is drawn in the notch band above the safe area.
    EXPECT_LT(ForegroundShare(notched, 0.0, 0.0, 1.0, 141.0 / 2532), 0.001);
}

// A size outside the default list takes --safe-area: the panels move down by its top inset.
TEST_F(DeveloperToolsRun, TheSafeAreaMovesThePanelsInsideIt) {
    if (!HasXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/test installs it)";
    const auto shoot = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--screenshots", (_dir / name).string(), "--sizes", "800x1400"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = InWindow("800x1400", args);
        EXPECT_EQ(run.status, 0) << run.err;
        return Load(_dir / name / "800x1400.png");
    };
    const Picture whole = shoot("whole", {});
    const Picture inset = shoot("inset", {"--safe-area", "0,300,0,0"});
    ASSERT_FALSE(whole.rgba.empty() || inset.rgba.empty());
    // The band of the top inset: the caption and buttons are there on the whole screen, gone with
    // the inset; below it they are back.
    EXPECT_GT(ForegroundShare(whole, 0.0, 0.0, 1.0, 300.0 / 1400), 0.01);
    EXPECT_LT(ForegroundShare(inset, 0.0, 0.0, 1.0, 300.0 / 1400), 0.001);
    EXPECT_GT(ForegroundShare(inset, 0.0, 300.0 / 1400, 1.0, 500.0 / 1400), 0.01);
}

TEST_F(DeveloperToolsRun, BadSizesAndAScreenTooSmallAreClearErrors) {
    const fs::path shots = _dir / "shots";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--screenshots", shots.string(), "--sizes", "720x"}, "--sizes: '720x' is not a size WIDTHxHEIGHT"},
        {{"--screenshots", shots.string(), "--sizes", "720x1280,,1080x1920"}, "'' is not a size"},
        {{"--screenshots", shots.string(), "--sizes", "10x1280"}, "sides of 64 to 4096 pixels"},
        {{"--screenshots", shots.string(), "--sizes", "720X1280"}, "'720X1280' is not a size"},
        {{"--screenshots", shots.string(), "--sizes", "720x1280,720x1280"}, "'720x1280' is listed twice"},
        {{"--screenshots", shots.string(), "--sizes"}, "--sizes needs a list"},
        {{"--sizes", "720x1280"}, "--sizes needs --screenshots DIR"},
        {{"--screenshots", shots.string(), "--headless"}, "cannot be used with --headless"},
        {{"--screenshots"}, "--screenshots needs a directory"},
        {{"--window-size", "wide"}, "--window-size: 'wide' is not a size"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {MERGEWAY_GAME_PATH};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto run = TestSupport::RunProcess(argv);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_EQ(run.err.rfind("mergeway: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(shots));

    if (!HasXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/test installs it)";
    const auto small =
        InWindow("800x1400", {"--screenshots", shots.string(), "--sizes", "720x1280,1170x2532"});
    // 1 from the game; xvfb-run itself may answer 5 when the game was gone so fast that it could not
    // clean up its own folder yet.
    EXPECT_TRUE(small.status == 1 ||
                (small.status == 5 && small.err.find("xvfb-run: error") != std::string::npos))
        << small.status << " " << small.err;
    // Checked before the first picture.
    EXPECT_FALSE(fs::exists(shots / "720x1280.png"));
    EXPECT_NE(small.err.find("a 1170x2532 window does not fit the 800x1400 screen; run it under xvfb-run -a "
                             "-s \"-screen 0 1170x2532x24\""),
              std::string::npos)
        << small.err;
}

// F1 opens the developer window over the top left of the game and closes it again, with the
// developer tools on; without them it does nothing.
TEST_F(DeveloperToolsRun, F1TogglesTheDeveloperWindowWithTheDeveloperToolsOn) {
    if (!HasXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/test installs it)";
    const auto shots = [&](const std::string& name, std::vector<std::string> extra) {
        const fs::path script = _dir / (name + ".txt");
        std::ofstream(script) << "wait-ui levelUI/restartButton 30\nwait 1.5\nscreenshot "
                              << (_dir / (name + "0.png")).string() << "\nkey f1\nwait 0.5\nscreenshot "
                              << (_dir / (name + "1.png")).string() << "\nkey f1\nwait 0.5\nscreenshot "
                              << (_dir / (name + "2.png")).string() << "\nquit\n";
        std::vector<std::string> args = {"--script", script.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = InWindow("800x1400", args);
        EXPECT_EQ(run.status, 0) << run.err;
        return std::vector<Picture>{Load(_dir / (name + "0.png")), Load(_dir / (name + "1.png")),
                                    Load(_dir / (name + "2.png"))};
    };
    const std::vector<Picture> dev = shots("dev", {"--dev"});
    ASSERT_FALSE(dev[0].rgba.empty() || dev[1].rgba.empty() || dev[2].rgba.empty());
    EXPECT_GT(ChangedShare(dev[0], dev[1], 0.02, 0.02, 0.6, 0.5), 0.5) << "the window is open";
    EXPECT_LT(ChangedShare(dev[0], dev[2], 0.02, 0.02, 0.6, 0.5), 0.01) << "and closed again";

    const std::vector<Picture> player = shots("player", {});
    ASSERT_FALSE(player[0].rgba.empty() || player[1].rgba.empty());
    EXPECT_LT(ChangedShare(player[0], player[1], 0.02, 0.02, 0.6, 0.5), 0.01);
}

}  // namespace
