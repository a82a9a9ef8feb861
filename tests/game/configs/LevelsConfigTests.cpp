#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/configs/AllContentConfig.h"
#include "game/configs/LevelsConfig.h"
#include "game/configs/LevelsConfigJson.h"
#include "game/configs/RemoteContentConfig.h"

#include "ConfigTestContent.h"
#include "support/LogCapture.h"

using Configs::AllContentConfig;
using Configs::LevelGroup;
using Configs::LevelsConfig;
using Configs::LevelsConfigJson;
using Configs::RemoteContentConfig;
using ConfigTestContent::MakeLevel;
using CoreMechanic::Map::Difficulty;

namespace {

LevelsConfig AuthoredConfig() {
    LevelsConfig config;
    config.SetDefaultLevels({LevelGroup(false, {MakeLevel(1), MakeLevel(2)})});
    config.SetSpecialLevels({LevelGroup(false, {MakeLevel(3)})});
    config.SetSpecialLevelIn({3, 5});
    config.SetSwipesTillReward(10, 20, 30, 40);
    return config;
}

std::vector<int32_t> FirstHashes(const std::vector<LevelGroup>& groups) {
    std::vector<int32_t> hashes;
    for (const LevelGroup& group : groups)
        hashes.push_back(group[0] ? group[0]->HashCode() : 0);
    return hashes;
}

}  // namespace

TEST(LevelsConfig, SwipeAllowancesByDifficulty) {
    LevelsConfig config = AuthoredConfig();
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Easy), 10);
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Medium), 20);
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Hard), 30);
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Satisfy), 40);
    try {
        config.GetRewardedSwipesCount(static_cast<Difficulty>(3));
        ADD_FAILURE() << "accepted difficulty 3";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "difficulty");
    }
}

TEST(LevelsConfig, ParseCopiesEveryNumberAndOverridesGroups) {
    LevelsConfig config = AuthoredConfig();
    LevelsConfigJson json = LevelsConfigJson::FromText(R"({"specialLevelIn":{"x":2},"hardSwipesTillReward":7,
        "horizontal":0.8,"unknown":true})");
    config.Parse(json);
    EXPECT_EQ(config.SpecialLevelIn(), Engine::Vector2Int(2, 0));
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Easy), 0);
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Hard), 7);
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Satisfy), 0);
    EXPECT_FLOAT_EQ(config.Horizontal(), 0.8f);
    // No groups in the record: the authored ones stay.
    EXPECT_EQ(FirstHashes(config.AllLevels()), (std::vector<int32_t>{1, 3}));

    json.DefaultLevels =
        std::vector<LevelGroup>{LevelGroup(true, {MakeLevel(8)}), LevelGroup(true, {nullptr})};
    config.Parse(json);
    EXPECT_EQ(FirstHashes(config.DefaultLevels()), (std::vector<int32_t>{8, 0}));
    EXPECT_EQ(FirstHashes(config.SpecialLevels()), (std::vector<int32_t>{3}));
    EXPECT_EQ(FirstHashes(config.AllLevels()), (std::vector<int32_t>{8, 0, 3}));
}

TEST(LevelsConfig, FramingFactorsThatWouldLoseTheCameraAreKept) {
    LevelsConfig config = AuthoredConfig();
    TestSupport::LogCapture log;
    config.Parse(LevelsConfigJson::FromText(R"({"vertical":-0.5})"));
    EXPECT_FLOAT_EQ(config.Horizontal(), 0.7f);
    EXPECT_FLOAT_EQ(config.Vertical(), 0.45f);
    EXPECT_EQ(log.lines.size(), 2u);
    config.Parse(LevelsConfigJson::FromText(R"({"vertical":0.5,"horizontal":0.6})"));
    EXPECT_FLOAT_EQ(config.Horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(config.Vertical(), 0.5f);
}

TEST(RemoteContentConfig, AppliesTheLevelsTextOrIgnoresItWhole) {
    auto shared = MakeLevel(50, false);
    AllContentConfig content({shared, MakeLevel(60)}, {});
    const std::string groups = R"({\"list\":[{\"useInRandom\":true,\"hashCodes\":[50,0]}]})";

    // The special list is broken: nothing is applied, not even the flags of the default groups' levels.
    LevelsConfig config = AuthoredConfig();
    {
        TestSupport::LogCapture log;
        std::string text = R"({"defaultLevels":")" + groups + R"(","specialLevels":"{\"list\":[",
            "easySwipesTillReward":5})";
        EXPECT_FALSE(RemoteContentConfig::ApplyLevelsConfig(text, config, content));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("specialLevels"), std::string::npos) << log.lines[0];
        EXPECT_FALSE(
            RemoteContentConfig::ApplyLevelsConfig(R"({"easySwipesTillReward":"five"})", config, content));
        EXPECT_FALSE(RemoteContentConfig::ApplyLevelsConfig("not json", config, content));
        EXPECT_EQ(log.lines.size(), 3u);
        EXPECT_FALSE(RemoteContentConfig::ApplyLevelsConfig("  ", config, content));
        EXPECT_EQ(log.lines.size(), 3u);
    }
    EXPECT_FALSE(shared->UseInRandom());
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Easy), 10);
    EXPECT_EQ(FirstHashes(config.DefaultLevels()), (std::vector<int32_t>{1}));

    // A valid text: groups resolved, numbers copied; a special list that resolves to nothing keeps the
    // authored special groups.
    std::string text = R"({"defaultLevels":")" + groups +
                       R"(","specialLevels":"{\"list\":[{\"hashCodes\":[77]}]}","easySwipesTillReward":5,
                          "specialLevelIn":{"x":4,"y":6},"horizontal":0.9,"vertical":0.4})";
    EXPECT_TRUE(RemoteContentConfig::ApplyLevelsConfig(text, config, content));
    EXPECT_TRUE(shared->UseInRandom());
    ASSERT_EQ(config.DefaultLevels().size(), 1u);
    EXPECT_EQ(config.DefaultLevels()[0].Count(), 2);
    EXPECT_EQ(config.DefaultLevels()[0][0], shared);
    EXPECT_EQ(FirstHashes(config.SpecialLevels()), (std::vector<int32_t>{3}));
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Easy), 5);
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Medium), 0);
    EXPECT_EQ(config.SpecialLevelIn(), Engine::Vector2Int(4, 6));
    EXPECT_FLOAT_EQ(config.Vertical(), 0.4f);
}
