// Undo and hint end to end in the real game: a scripted run in a window under Xvfb swipes and undoes,
// and the board it writes (the script's `board` command) is the board mergeway-tool simulate prints
// for the same swipes; a headless run's undo and hint each leave one analytics row.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "support/FindProgram.h"
#include "support/GameRunTest.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kStage = std::string(MERGEWAY_TEST_DATA_DIR) + "/fixtures/wrong_swipe_loses.json";

class UndoRun : public TestSupport::GameRunTest {
protected:
    UndoRun() : GameRunTest(MERGEWAY_GAME_PATH, "mergeway-undo") {}

    // The board simulate prints for the swipes, without its swipe reports.
    static nlohmann::json Simulated(const std::string& swipes) {
        const TestSupport::ProcessResult run =
            TestSupport::RunProcess({MERGEWAY_TOOL_PATH, "simulate", kStage, "--swipes", swipes}, {});
        EXPECT_EQ(run.status, 0) << run.err;
        nlohmann::json board = nlohmann::json::parse(run.out);
        board.erase("swipes");
        return board;
    }
    static nlohmann::json Read(const fs::path& file) {
        std::ifstream in(file);
        EXPECT_TRUE(in.good()) << file;
        return in.good() ? nlohmann::json::parse(in) : nlohmann::json();
    }
};

TEST_F(UndoRun, TheBoardAfterUndoIsTheSimulatorsInAWindow) {
    const std::string xvfbRun = TestSupport::FindProgram("xvfb-run");
    if (xvfbRun.empty())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/test installs it)";
    const fs::path script = _dir / "script.txt";
    std::ofstream(script) << "wait-ui levelUI/undoButton 30\nwait 1.5\n"
                             "swipe down\nwait 1\nswipe right\nwait 1\n"
                             "board "
                          << (_dir / "swiped.json").string()
                          << "\n"
                             "key z\nwait 1\n"
                             "board "
                          << (_dir / "undone.json").string()
                          << "\n"
                             "tap-ui levelUI/undoButton\nwait 1\nkey backspace\nwait 0.5\n"
                             "board "
                          << (_dir / "start.json").string()
                          << "\n"
                             "swipe left\nwait 1\n"
                             "board "
                          << (_dir / "again.json").string() << "\nquit\n";
    const std::string display = std::to_string(700 + getpid() % 200);
    const TestSupport::ProcessResult run = TestSupport::RunProcess(
        {xvfbRun, "-a", "-n", display, "-s", "-screen 0 800x1400x24", MERGEWAY_GAME_PATH, "--level", kStage,
         "--script", script.string(), "--data-dir", Data().string()},
        {"ALSOFT_DRIVERS=null"});
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_EQ(Read(_dir / "swiped.json"), Simulated("down,right"));
    EXPECT_EQ(Read(_dir / "undone.json"), Simulated("down,right,undo"));
    EXPECT_EQ(Read(_dir / "undone.json"), Simulated("down"));
    // The button and Backspace take back the rest; a third undo at the start does nothing.
    EXPECT_EQ(Read(_dir / "start.json"), Simulated(""));
    EXPECT_EQ(Read(_dir / "again.json"), Simulated("down,right,undo,undo,undo,left"));
    EXPECT_NE(Read(_dir / "again.json"), Read(_dir / "start.json"));
}

TEST_F(UndoRun, UndoAndHintEachLeaveAnAnalyticsRow) {
    // The first shipped level: two blocks of 1 in the middle row; up moves both without a merge.
    auto run = Play("wait 1.5\nswipe up\nwait 1\nkey z\nwait 1\nkey h\nwait 1\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const TestSupport::ProcessResult rows =
        TestSupport::RunProcess({MERGEWAY_TOOL_PATH, "analytics", "--data-dir", Data().string()}, {});
    ASSERT_EQ(rows.status, 0) << rows.err;
    std::vector<nlohmann::json> board;
    std::istringstream lines(rows.out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json row = nlohmann::json::parse(line);
        if (row["event"] == "undo" || row["event"] == "hint")
            board.push_back(row);
    }
    ASSERT_EQ(board.size(), 2u) << rows.out;
    EXPECT_EQ(board[0]["event"], "undo");
    EXPECT_EQ(board[1]["event"], "hint");
    for (const nlohmann::json& row : board) {
        EXPECT_EQ(row["tag"], "DefaultLevel");
        EXPECT_EQ(row["level"], 1);
        EXPECT_EQ(row["stage"], 0);
    }
    // From the start either way across wins at once.
    const std::string direction = board[1]["info"].get<std::string>();
    EXPECT_TRUE(direction == "left" || direction == "right") << direction;
}

}  // namespace
