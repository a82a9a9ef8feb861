// The real game's analytics end to end: a headless run writes its reports into analytics.db of the
// data directory, which mergeway-tool analytics reads back; a practice run records nothing.

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameRunTest.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

class AnalyticsRun : public TestSupport::GameRunTest {
protected:
    AnalyticsRun() : GameRunTest(MERGEWAY_GAME_PATH, "mergeway-analytics") {}

    // "event level" of every row the tool prints.
    std::vector<std::string> Rows() {
        const TestSupport::ProcessResult run =
            TestSupport::RunProcess({MERGEWAY_TOOL_PATH, "analytics", "--data-dir", Data().string()}, {});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> rows;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json row = nlohmann::json::parse(line);
            rows.push_back(row["event"].get<std::string>() + " " + row["tag"].get<std::string>() + " " +
                           std::to_string(row["level"].get<int>()));
        }
        return rows;
    }
    std::vector<nlohmann::json> JsonRows() {
        const TestSupport::ProcessResult run =
            TestSupport::RunProcess({MERGEWAY_TOOL_PATH, "analytics", "--data-dir", Data().string()}, {});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<nlohmann::json> rows;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            rows.push_back(nlohmann::json::parse(line));
        return rows;
    }
};

// The first two shipped levels are won by one swipe each (left, then up); the third (a staged level)
// is restarted in its first stage.
TEST_F(AnalyticsRun, ReportsEveryLevelOfARunAndItsRestart) {
    auto run = Play("wait 1.5\nswipe left\nwait 3\nswipe up\nwait 3\nkey r\nwait 2\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"levelStarted DefaultLevel 1", "levelCompleted DefaultLevel 1",
                                        "levelStarted DefaultLevel 2", "levelCompleted DefaultLevel 2",
                                        "levelStarted DefaultLevel 3", "stageStarted DefaultLevel 3",
                                        "levelRestarted DefaultLevel 3"}));
    EXPECT_EQ(run.err.find("mergway"), std::string::npos) << "the application key is never logged";
}

// Forty levels played by themselves from a fresh start reach the first bonus slot. Accepted, the pack is
// played after its video (tagged BonusLevel) and the main sequence goes on after it; declined, no pack
// level is played and the main sequence goes on at once.
TEST_F(AnalyticsRun, AutoplayPlaysABonusPackOnlyWhenItAccepts) {
    for (const bool accept : {true, false}) {
        fs::remove_all(Data());
        const std::vector<std::string> args = {MERGEWAY_GAME_PATH,  "--headless",
                                               "--autoplay",        "40",
                                               "--autoplay-answer", accept ? "accept" : "decline",
                                               "--data-dir",        Data().string()};
        const TestSupport::ProcessResult run = TestSupport::RunProcess(args, {"ALSOFT_DRIVERS=null"});
        ASSERT_EQ(run.status, 0) << run.err;

        const std::vector<nlohmann::json> rows = JsonRows();
        size_t firstBonus = rows.size(), lastBonus = 0, watched = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]["tag"] == "BonusLevel" && rows[i]["event"] == "levelCompleted") {
                firstBonus = std::min(firstBonus, i);
                lastBonus = i;
            }
            if (rows[i]["event"] == "adShown" && rows[i]["place"] == "ad_rewarded_bonus_level" &&
                rows[i]["info"] == "rewarded watched")
                ++watched;
        }
        if (!accept) {
            EXPECT_EQ(firstBonus, rows.size()) << "declined: no pack level is played";
            EXPECT_EQ(watched, 0u);
            EXPECT_NE(run.err.find("Started level"), std::string::npos);
            continue;
        }
        ASSERT_LT(firstBonus, rows.size()) << "no bonus level was completed";
        EXPECT_GE(watched, 1u);
        // The offer and its video come before the pack; the main sequence comes back after it.
        bool offered = false, mainAfter = false;
        for (size_t i = 0; i < firstBonus; ++i)
            offered = offered ||
                      (rows[i]["event"] == "rewardedOffer" && rows[i]["place"] == "ad_rewarded_bonus_level");
        for (size_t i = lastBonus + 1; i < rows.size(); ++i)
            mainAfter =
                mainAfter || (rows[i]["event"] == "levelCompleted" && rows[i]["tag"] == "DefaultLevel");
        EXPECT_TRUE(offered);
        EXPECT_TRUE(mainAfter) << "the main sequence goes on after the pack";
        EXPECT_NE(rows[firstBonus]["info"].get<std::string>().find(" / "), std::string::npos)
            << "a pack level's info names its pack";
    }
}

TEST_F(AnalyticsRun, APracticeRunRecordsNothing) {
    const std::string level = std::string(MERGEWAY_TEST_DATA_DIR) + "/fixtures/dead_end.json";
    auto run = Play("wait 1.5\nswipe left\nwait 2\nquit\n", {"--level", level});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(Data() / "analytics.db"));
}

}  // namespace
