// The real game in a real window: under a virtual X server with Mesa's software renderer, a script
// waits for the first stage, takes a screenshot, swipes, waits and takes another, and --screenshot
// keeps the last frame at exit. The frames must be whole pictures of the game: the window's size, many
// colours, the board changed where the blocks moved and the level caption at the top the same.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/FindProgram.h"
#include "support/Pictures.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

using namespace TestSupport::Pictures;

TEST(WindowRun, ScriptedSwipeChangesTheBoardUnderAStableCaption) {
    const std::string xvfbRun = TestSupport::FindProgram("xvfb-run");
    if (xvfbRun.empty())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/test installs it)";
    // One folder per run: another user's (or an earlier run's) leftovers must not stand in the way.
    const fs::path dir = fs::path(testing::TempDir()) / ("mergeway-e2e-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path before = dir / "before.png";
    const fs::path after = dir / "after.png";
    const fs::path script = dir / "script.txt";
    // The first level holds two blocks of 1 side by side in the middle row: swiping up moves both to
    // the top row without merging, so the stage goes on and the caption stays.
    // The loading screen comes first: wait for the level panel, then for the stage to pop in.
    std::ofstream(script) << "wait-ui levelUI/restartButton 30\n"
                             "wait 1.5\n"
                             "screenshot "
                          << before.string()
                          << "\n"
                             "swipe up\n"
                             "wait 1\n"
                             "screenshot "
                          << after.string() << "\nquit\n";

    // Its own range of display numbers, so that X servers started beside it (other tests) do not race
    // it for the same one.
    const std::string display = std::to_string(200 + getpid() % 500);
    const TestSupport::ProcessResult run = TestSupport::RunProcess(
        {xvfbRun, "-a", "-n", display, "-s", "-screen 0 800x1400x24", MERGEWAY_GAME_PATH, "--script",
         script.string(), "--data-dir", (dir / "data").string(), "--screenshot", (dir / "exit.png").string()},
        {"ALSOFT_DRIVERS=null"});
    ASSERT_EQ(run.status, 0) << run.err;

    const Picture first = Load(before);
    const Picture second = Load(after);
    const Picture last = Load(dir / "exit.png");
    ASSERT_FALSE(first.rgba.empty()) << before;
    ASSERT_FALSE(second.rgba.empty()) << after;
    ASSERT_FALSE(last.rgba.empty()) << "the last frame at exit (--screenshot)";
    for (const Picture* picture : {&first, &second, &last}) {
        EXPECT_EQ(picture->width, 720);
        EXPECT_EQ(picture->height, 1280);
        // Shaded blocks, antialiased numbers and caption, platform and background: far from one colour.
        EXPECT_GT(DistinctColours(*picture), 200u);
    }
    // The board in the middle of the screen changed: the blocks left the middle row.
    EXPECT_GT(ChangedShare(first, second, 0.15, 0.3, 0.85, 0.7), 0.03);
    // The caption at the top is there and did not change.
    EXPECT_GT(ForegroundShare(first, 0.0, 0.0, 1.0, 0.15), 0.005);
    EXPECT_LT(ChangedShare(first, second, 0.0, 0.0, 1.0, 0.15), 0.002);
    fs::remove_all(dir);
}

// The restart button of the level panel, pressed through the real pointer path on a moved board,
// puts the stage back as it began.
TEST(WindowRun, TheRestartButtonRestoresAMovedBoard) {
    const std::string xvfbRun = TestSupport::FindProgram("xvfb-run");
    if (xvfbRun.empty())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/test installs it)";
    const fs::path dir = fs::path(testing::TempDir()) / ("mergeway-e2e-restart-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path start = dir / "start.png", moved = dir / "moved.png", restored = dir / "restored.png";
    std::ofstream(dir / "script.txt")
        << "wait-ui levelUI/restartButton 30\nwait 1.5\nscreenshot " << start.string()
        << "\nswipe up\nwait 1\nscreenshot " << moved.string()
        << "\ntap-ui levelUI/restartButton\nwait 2\nscreenshot " << restored.string() << "\nquit\n";
    const std::string display = std::to_string(700 + getpid() % 500);
    const TestSupport::ProcessResult run = TestSupport::RunProcess(
        {xvfbRun, "-a", "-n", display, "-s", "-screen 0 800x1400x24", MERGEWAY_GAME_PATH, "--script",
         (dir / "script.txt").string(), "--data-dir", (dir / "data").string()},
        {"ALSOFT_DRIVERS=null"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture first = Load(start), second = Load(moved), third = Load(restored);
    ASSERT_FALSE(first.rgba.empty() || second.rgba.empty() || third.rgba.empty()) << run.err;
    // The board (the middle of the screen) moved, and is back as it began after the restart.
    EXPECT_GT(ChangedShare(first, second, 0.15, 0.3, 0.85, 0.7), 0.03);
    EXPECT_LT(ChangedShare(first, third, 0.15, 0.3, 0.85, 0.7), 0.005);
    // The panel's buttons are drawn in the top corners.
    EXPECT_GT(ForegroundShare(first, 0.0, 0.0, 0.2, 0.15), 0.02);
    EXPECT_GT(ForegroundShare(first, 0.8, 0.0, 1.0, 0.15), 0.02);
    fs::remove_all(dir);
}

}  // namespace
