// --autoplay end to end, headless: sixty levels on a fresh data directory leave the counters and
// positions the sequence implies, a second run carries on where the first stopped, and a run killed
// between two stages of a level resumes at the stage it was on.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/SqliteStore.h"

#include "support/GameRunTest.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;

const fs::path kAssets = MERGEWAY_ASSETS_DIR;

struct ShippedLevel {
    int32_t hash = 0;
    std::string levelType;
};

// Every shipped level by name, and the hash codes of the special groups.
std::map<std::string, ShippedLevel> ShippedLevels() {
    std::map<std::string, ShippedLevel> levels;
    for (const auto& entry : fs::directory_iterator(kAssets / "levels")) {
        json level = json::parse(std::ifstream(entry.path()));
        levels[entry.path().stem().string()] = {level.at("hashCode").get<int32_t>(),
                                                level.value("levelType", std::string("Default"))};
    }
    return levels;
}

std::set<int32_t> PackLevelHashes() {
    std::set<int32_t> hashes;
    for (const auto& entry : fs::directory_iterator(kAssets / "packs" / "levels"))
        hashes.insert(json::parse(std::ifstream(entry.path())).at("hashCode").get<int32_t>());
    return hashes;
}

std::set<int32_t> SpecialHashes() {
    std::set<int32_t> hashes;
    json config = json::parse(std::ifstream(kAssets / "config" / "levels.json"));
    for (const json& group : config.at("specialLevels"))
        for (const json& hash : group.at("hashCodes"))
            if (hash.get<int32_t>() != 0)
                hashes.insert(hash.get<int32_t>());
    return hashes;
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1]);
    return found;
}

std::vector<std::string> StartedLevels(const std::string& err) {
    return Matches(err, std::regex(R"(Started level (\S+))"));
}

class AutoplayRun : public TestSupport::GameRunTest {
protected:
    AutoplayRun() : GameRunTest(MERGEWAY_GAME_PATH, "mergeway-autoplay") {}

    std::vector<std::string> Args(const fs::path& data, int levels, bool accept = false) const {
        return {MERGEWAY_GAME_PATH, "--headless",  "--autoplay",        std::to_string(levels),
                "--data-dir",       data.string(), "--autoplay-answer", accept ? "accept" : "decline"};
    }
    TestSupport::ProcessResult Autoplay(const fs::path& data, int levels, bool accept = false) {
        return TestSupport::RunProcess(Args(data, levels, accept), {"ALSOFT_DRIVERS=null"});
    }

    // Every stored key and its value (integers and texts) of the data directory's store.
    static std::map<std::string, std::string> Stored(const fs::path& data) {
        static const char* kTexts[] = {"ShuffleState",
                                       "MutatorState",
                                       "SpecialShuffleState",
                                       "SpecialMutatorState",
                                       "CompletedLevels",
                                       "SpecialLevelsCountGenerator",
                                       "CompletedRewards",
                                       "RewardedShuffleState",
                                       "RewardedMutatorState",
                                       "RewardedPassShuffleState",
                                       "RewardedPassMutatorState"};
        static const char* kInts[] = {
            "CurrentStage",        "CurrentIndex",          "SpecialCurrentIndex",
            "LevelsPlayed",        "RewardedLevelsPlayed",  "LevelsOffset",
            "RewardedPlayed",      "LevelsTillNextSpecial", "SpecialLevelsPlayed",
            "BossesCompleted",     "PaintBossesCompleted",  "MergeBossesCompleted",
            "RewardedIsActive",    "RewardedCurrentIndex",  "RewardedCurrentLevelIndex",
            "Rewarded_LevelIndex", "RewardedCurrentPack"};
        Engine::SqliteStore store(data / "progress.db");
        std::map<std::string, std::string> values;
        for (const char* key : kTexts)
            if (store.HasKey(key))
                values[key] = store.GetString(key);
        for (const char* key : kInts)
            if (store.HasKey(key))
                values[key] = std::to_string(store.GetInt(key));
        return values;
    }
    // A start rebuilds each first pass from what was completed, so the positions count within the
    // new, shorter lists: they are compared through the levels played, not as stored numbers.
    static std::map<std::string, std::string> WithoutPositions(std::map<std::string, std::string> stored) {
        for (const char* key :
             {"CurrentIndex", "SpecialCurrentIndex", "RewardedCurrentIndex", "Rewarded_LevelIndex"})
            stored.erase(key);
        return stored;
    }
    static int64_t Int(const std::map<std::string, std::string>& stored, const std::string& key,
                       int64_t absent = 0) {
        auto found = stored.find(key);
        return found == stored.end() ? absent : std::stoll(found->second);
    }
};

TEST_F(AutoplayRun, SixtyLevelsLeaveWhatTheSequenceImpliesAndTheNextRunCarriesOn) {
    const fs::path data = _dir / "data";
    auto run = Autoplay(data, 60);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> started = StartedLevels(run.err);
    ASSERT_EQ(started.size(), 60u) << run.err;

    const auto shipped = ShippedLevels();
    const auto special = SpecialHashes();
    std::set<int32_t> playedHashes;
    int specials = 0, paintBosses = 0, mergeBosses = 0;
    for (const std::string& name : started) {
        ASSERT_TRUE(shipped.contains(name)) << name;
        const ShippedLevel& level = shipped.at(name);
        playedHashes.insert(level.hash);
        specials += special.contains(level.hash) ? 1 : 0;
        paintBosses += level.levelType == "BossPaint" ? 1 : 0;
        mergeBosses += level.levelType == "BossMergeTarget" ? 1 : 0;
    }
    const auto stored = Stored(data);
    EXPECT_EQ(Int(stored, "CurrentStage"), 0);
    // Every level once in authored order, then replays: each completed level is recorded once.
    std::set<int32_t> completed;
    const json completedList = json::parse(stored.at("CompletedLevels"));
    for (const json& hash : completedList.at("list"))
        completed.insert(hash.get<int32_t>());
    // Each played level is recorded; so are the levels of the bonus packs passed over, and nothing else.
    const std::set<int32_t> packLevels = PackLevelHashes();
    for (int32_t hash : playedHashes)
        EXPECT_TRUE(completed.contains(hash)) << hash;
    for (int32_t hash : completed)
        EXPECT_TRUE(playedHashes.contains(hash) || packLevels.contains(hash)) << hash;
    EXPECT_EQ(Int(stored, "PaintBossesCompleted"), paintBosses);
    EXPECT_EQ(Int(stored, "MergeBossesCompleted"), mergeBosses);
    EXPECT_EQ(Int(stored, "BossesCompleted"), paintBosses + mergeBosses);
    // Special slots hold special levels or bonus slots, and a passed bonus slot counts as a level.
    const int64_t bonusSlots = Int(stored, "SpecialLevelsPlayed") - specials;
    EXPECT_GE(bonusSlots, 1) << "the shipped sequence has bonus slots within sixty levels";
    EXPECT_EQ(Int(stored, "LevelsPlayed"), 1 + 60 + bonusSlots);
    EXPECT_GE(Int(stored, "LevelsTillNextSpecial", -1), 0);

    // One more level: the same level and the same stored state, order states included, as sixty-one
    // levels in one run.
    auto next = Autoplay(data, 1);
    ASSERT_EQ(next.status, 0) << next.err;
    const std::vector<std::string> resumedLevels = StartedLevels(next.err);
    ASSERT_EQ(resumedLevels.size(), 1u) << next.err;
    const fs::path once = _dir / "once";
    auto straight = Autoplay(once, 61);
    ASSERT_EQ(straight.status, 0) << straight.err;
    const std::vector<std::string> straightLevels = StartedLevels(straight.err);
    ASSERT_EQ(straightLevels.size(), 61u);
    EXPECT_EQ(resumedLevels.front(), straightLevels.back());
    auto resumed = WithoutPositions(Stored(data));
    EXPECT_EQ(resumed, WithoutPositions(Stored(once)));
    EXPECT_GT(Int(resumed, "LevelsPlayed"), Int(stored, "LevelsPlayed"));
}

struct QuitSweepCase {
    const char* name;
    bool accept;
    // The stretch of the shipped sequence that ends the first pass of the special levels: from the
    // levels before its last special level and bonus slots to a few levels into the next pass.
    int windowStart;
    int windowEnd;
};

void PrintTo(const QuitSweepCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoplayQuitSweep : public AutoplayRun, public testing::WithParamInterface<QuitSweepCase> {};

// The end of the first pass of the special levels is a row of bonus slots (a pack, or a declined
// offer, between the last special levels), and a start with only slots left of the pass must go on
// with them. One run up to the stretch that ends the pass; from there the same data played on in one
// run and, on a copy, with a quit after each level: the same levels in the same order (the pack in
// progress, its offer, no beaten boss again) and the same stored state. (Every commit of a whole
// pass, with kills as well as quits, is swept in process by LevelSequenceKillSweep.)
TEST_P(AutoplayQuitSweep, AQuitAfterAnyLevelAtTheEndOfTheFirstSpecialPassPlaysOnAsOneRun) {
    const QuitSweepCase& c = GetParam();
    const fs::path once = _dir / "once";
    const fs::path quitting = _dir / "quitting";
    auto prefix = Autoplay(once, c.windowStart, c.accept);
    ASSERT_EQ(prefix.status, 0) << prefix.err;
    std::vector<std::string> levels = StartedLevels(prefix.err);
    levels.resize(static_cast<size_t>(c.windowStart));
    fs::copy(once, quitting, fs::copy_options::recursive);

    auto straight = Autoplay(once, c.windowEnd - c.windowStart, c.accept);
    ASSERT_EQ(straight.status, 0) << straight.err;
    const std::vector<std::string> window = StartedLevels(straight.err);
    ASSERT_GE(window.size(), static_cast<size_t>(c.windowEnd - c.windowStart));
    levels.insert(levels.end(), window.begin(), window.begin() + (c.windowEnd - c.windowStart));

    // The stretch begins at the pass's last special level: the one that completes the set.
    const auto shipped = ShippedLevels();
    const auto special = SpecialHashes();
    std::set<int32_t> seen;
    int last = -1;
    for (size_t i = 0; i < levels.size() && last < 0; ++i) {
        const auto found = shipped.find(levels[i]);
        if (found != shipped.end() && special.contains(found->second.hash) &&
            seen.insert(found->second.hash).second && seen.size() == special.size())
            last = static_cast<int>(i);
    }
    ASSERT_EQ(last, c.windowStart) << "the shipped sequence changed: set this case's window to start at the "
                                      "pass's last special level";

    for (int level = c.windowStart; level < c.windowEnd; ++level) {
        SCOPED_TRACE("after a quit at level " + std::to_string(level));
        auto run = Autoplay(quitting, 1, c.accept);
        ASSERT_EQ(run.status, 0) << run.err;
        // The level after it may have started in the frame the run quits (a pack's next level comes
        // at once): it was not played, and the next run starts it again.
        const std::vector<std::string> started = StartedLevels(run.err);
        ASSERT_FALSE(started.empty()) << run.err;
        ASSERT_EQ(started.front(), levels[static_cast<size_t>(level)]);
    }
    EXPECT_EQ(WithoutPositions(Stored(quitting)), WithoutPositions(Stored(once)));
}

// The windows as the shipped sequence stands (the test says so when it changes), from the quit
// before the pass's last special level on: accepting, through the pack at the
// last bonus slot to the level after it; declining, through the declined slot into the next pass.
INSTANTIATE_TEST_SUITE_P(Answers, AutoplayQuitSweep,
                         testing::Values(QuitSweepCase{"Accept", true, 517, 531},
                                         QuitSweepCase{"Decline", false, 328, 340}),
                         [](const testing::TestParamInfo<QuitSweepCase>& info) { return info.param.name; });

// Starts the game on its own, stderr to a file, and stops it with SIGKILL as soon as the store holds a
// stage past the first: the process dies between two stages of a staged level.
TEST_F(AutoplayRun, AKilledRunResumesAtTheStageItWasOn) {
    const fs::path data = _dir / "data";
    int64_t stage = 0;
    std::string killedLevel;
    for (int attempt = 0; attempt < 5 && stage == 0; ++attempt) {
        const fs::path log = _dir / ("killed-" + std::to_string(attempt) + ".txt");
        const pid_t pid = TestSupport::StartProcess(Args(data, 500), log.string(), {"ALSOFT_DRIVERS=null"});

        bool reached = false;
        for (int poll = 0; poll < 3000 && !reached; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!fs::exists(data / "progress.db"))
                continue;
            try {
                Engine::SqliteStore store(data / "progress.db");
                reached = store.GetInt("CurrentStage", 0) > 0;
            } catch (const std::exception&) {
                // Busy for a moment: look again.
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";

        stage = Int(Stored(data), "CurrentStage");
        std::ifstream in(log);
        const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto lines = Matches(err, std::regex(R"(autoplay: (\S+) stage)"));
        killedLevel = lines.empty() ? "" : lines.back();
    }
    ASSERT_GT(stage, 0) << "no run was caught between two stages";

    auto resumed = Autoplay(data, 1);
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    const std::regex first(R"(autoplay: (\S+ stage \d+) of)");
    const auto boards = Matches(resumed.err, first);
    ASSERT_FALSE(boards.empty()) << resumed.err;
    EXPECT_EQ(boards.front(), killedLevel + " stage " + std::to_string(stage)) << resumed.err;
    EXPECT_EQ(Int(Stored(data), "CurrentStage"), 0) << "and finishes that level";
}

}  // namespace
