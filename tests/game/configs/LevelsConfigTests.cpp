/*
 * Checks how remote JSON changes a levels configuration that starts from known authored values. A
 * text becomes a record through LevelsConfigJson::FromText, and Parse copies that record in number
 * by number, so one bad number costs only itself. ApplyLevelsConfig takes the raw text together
 * with the pool of known levels and refuses the text as a whole when it, or a group list inside
 * it, cannot be read. Captured log lines are counted along the way, since a refusal is meant to be
 * heard exactly once.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// Every value is different, so a mixed-up member shows at once. Horizontal and vertical are not
// set here and keep the defaults of LevelsConfig, which the range test below expects as 0.7 and
// 0.45.
LevelsConfig AuthoredConfig() {
    LevelsConfig config;
    config.SetDefaultLevels({LevelGroup(false, {MakeLevel(1), MakeLevel(2)})});
    config.SetSpecialLevels({LevelGroup(false, {MakeLevel(3)})});
    config.SetSpecialLevelIn({3, 5});
    config.SetSwipesTillReward(10, 20, 30, 40);
    return config;
}

// Reduces each group to the hash code of its first level, with 0 for a null one. The authored
// default group holds levels 1 and 2 but shows up as 1 alone.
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
        // The cast makes a value that is none of the four above. It has to throw rather than fall
        // back to some allowance.
        config.GetRewardedSwipesCount(static_cast<Difficulty>(3));
        ADD_FAILURE() << "accepted difficulty 3";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "difficulty");
    }
}

TEST(LevelsConfig, ParseCopiesNumbersInRangeAndOverridesGroups) {
    LevelsConfig config = AuthoredConfig();
    TestSupport::LogCapture log;
    // Several values sit on the edge of what is accepted: 1 and 10000 swipes, and a vertical of
    // 10. The unknown member is passed over without a warning.
    LevelsConfigJson json =
        LevelsConfigJson::FromText(R"({"specialLevelIn":{"x":2,"y":9},"easySwipesTillReward":1,
        "mediumSwipesTillReward":10000,"hardSwipesTillReward":7,"satisfySwipesTillReward":8,"horizontal":0.8,
        "vertical":10,"unknown":true})");
    config.Parse(json);
    // The message after << is evaluated only when the expectation fails, so lines[0] is not
    // touched while the log is empty.
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    EXPECT_EQ(config.SpecialLevelIn(), Engine::Vector2Int(2, 9));
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Easy), 1);
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Medium), 10000);
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Hard), 7);
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Satisfy), 8);
    EXPECT_FLOAT_EQ(config.Horizontal(), 0.8f);
    EXPECT_FLOAT_EQ(config.Vertical(), 10.0f);
    // No groups in the record: the authored ones stay.
    EXPECT_EQ(FirstHashes(config.AllLevels()), (std::vector<int32_t>{1, 3}));

    // The groups are put straight into the record, and only the default ones. Parse therefore
    // replaces those and leaves the special group, and AllLevels lists default before special: 8,
    // 0, 3.
    json.DefaultLevels =
        std::vector<LevelGroup>{LevelGroup(true, {MakeLevel(8)}), LevelGroup(true, {nullptr})};
    config.Parse(json);
    EXPECT_EQ(FirstHashes(config.DefaultLevels()), (std::vector<int32_t>{8, 0}));
    EXPECT_EQ(FirstHashes(config.SpecialLevels()), (std::vector<int32_t>{3}));
    EXPECT_EQ(FirstHashes(config.AllLevels()), (std::vector<int32_t>{8, 0, 3}));
}

// Every remote number outside its range, a missing one (read as 0) included, keeps the authored value
// with one warning naming the member.
TEST(LevelsConfig, RemoteNumbersOutsideTheirRangeKeepTheAuthoredOnes) {
    struct Case {
        std::string member;
        std::string value;
    };
    // A pair is judged as a whole: x 0 or y 101 spoils it although the other half is ordinary, and
    // so does an x above y. In the third pair the difference between y and x does not fit in 32
    // bits, so a check that subtracts them would overflow.
    const Case cases[] = {
        {"specialLevelIn", R"({"x":-5,"y":-1})"},
        {"specialLevelIn", R"({"x":5,"y":2})"},
        {"specialLevelIn", R"({"x":-2147483648,"y":2147483647})"},
        {"specialLevelIn", R"({"x":0,"y":3})"},
        {"specialLevelIn", R"({"x":1,"y":101})"},
        {"easySwipesTillReward", "0"},
        {"mediumSwipesTillReward", "-3"},
        {"hardSwipesTillReward", "10001"},
        {"satisfySwipesTillReward", "-2147483648"},
        {"horizontal", "-0.5"},
        {"vertical", "0"},
        {"vertical", "1e30"},
    };
    // Each number here is valid and differs from its authored one, so the result tells which
    // source it came from: 11 means taken, 10 means kept.
    const std::string inRange =
        R"("specialLevelIn":{"x":4,"y":6},"easySwipesTillReward":11,"mediumSwipesTillReward":21,)"
        R"("hardSwipesTillReward":31,"satisfySwipesTillReward":41,"horizontal":0.6,"vertical":0.5)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member + " " + c.value);
        LevelsConfig config = AuthoredConfig();
        TestSupport::LogCapture log;
        nlohmann::json text = nlohmann::json::parse("{" + inRange + "}");
        // Replaces one member of the valid set and leaves the other six alone. The result goes
        // back to text so that it passes through FromText as a remote one would.
        text[c.member] = nlohmann::json::parse(c.value);
        config.Parse(LevelsConfigJson::FromText(text.dump()));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("member '" + c.member + "'"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("keeping"), std::string::npos) << log.lines[0];
        const bool special = c.member == "specialLevelIn";
        // Only the spoiled member keeps its authored value. With easySwipesTillReward at 0, Easy
        // stays 10 while the others become 21, 31 and 41 and the pair becomes (4, 6).
        EXPECT_EQ(config.SpecialLevelIn(), special ? Engine::Vector2Int(3, 5) : Engine::Vector2Int(4, 6));
        EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Easy),
                  c.member == "easySwipesTillReward" ? 10 : 11);
        EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Medium),
                  c.member == "mediumSwipesTillReward" ? 20 : 21);
        EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Hard),
                  c.member == "hardSwipesTillReward" ? 30 : 31);
        EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Satisfy),
                  c.member == "satisfySwipesTillReward" ? 40 : 41);
        EXPECT_FLOAT_EQ(config.Horizontal(), c.member == "horizontal" ? 0.7f : 0.6f);
        EXPECT_FLOAT_EQ(config.Vertical(), c.member == "vertical" ? 0.45f : 0.5f);
    }
    // A text that names none of the numbers keeps them all, with a warning for each.
    LevelsConfig config = AuthoredConfig();
    TestSupport::LogCapture log;
    config.Parse(LevelsConfigJson::FromText("{}"));
    // Seven members, seven warnings: the pair counts once, then four allowances, horizontal and
    // vertical.
    EXPECT_EQ(log.lines.size(), 7u);
    EXPECT_EQ(config.SpecialLevelIn(), Engine::Vector2Int(3, 5));
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Easy), 10);
}

TEST(RemoteContentConfig, AppliesTheLevelsTextOrIgnoresItWhole) {
    // The level starts with its flag off and is held here as well as in the content, so the test
    // can see whether applying a text has switched it on.
    auto shared = MakeLevel(50, false);
    AllContentConfig content({shared, MakeLevel(60)}, {});
    // The quotes are escaped because a group list travels as a string of JSON inside the JSON
    // text, and is parsed a second time.
    const std::string groups = R"({\"list\":[{\"useInRandom\":true,\"hashCodes\":[50,0]}]})";

    // The special list is broken: nothing is applied, not even the flags of the default groups' levels.
    LevelsConfig config = AuthoredConfig();
    {
        TestSupport::LogCapture log;
        // The default list and the allowance of 5 are both valid. They must still have no effect,
        // as the checks after this block show, so the lists have to be read before anything is
        // changed.
        std::string text = R"({"defaultLevels":")" + groups + R"(","specialLevels":"{\"list\":[",
            "easySwipesTillReward":5})";
        EXPECT_FALSE(RemoteContentConfig::ApplyLevelsConfig(text, config, content));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("specialLevels"), std::string::npos) << log.lines[0];
        // A number of the wrong type refuses the whole text, unlike one out of range, which only
        // keeps its authored value.
        EXPECT_FALSE(
            RemoteContentConfig::ApplyLevelsConfig(R"({"easySwipesTillReward":"five"})", config, content));
        EXPECT_FALSE(RemoteContentConfig::ApplyLevelsConfig("not json", config, content));
        EXPECT_EQ(log.lines.size(), 3u);
        // A blank text is refused too, but silently: the count stays at the three lines from the
        // three texts above.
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
    // Hash code 77 belongs to neither level of the content, 50 or 60, so the special list is
    // readable but resolves to no level.
    EXPECT_TRUE(RemoteContentConfig::ApplyLevelsConfig(text, config, content));
    EXPECT_TRUE(shared->UseInRandom());
    ASSERT_EQ(config.DefaultLevels().size(), 1u);
    // The hash code 0 matches no level in the content but still takes up a place in the group,
    // hence 2.
    EXPECT_EQ(config.DefaultLevels()[0].Count(), 2);
    // Compares pointers: the group holds the content's own level, not a copy, which is why its
    // flag changed above.
    EXPECT_EQ(config.DefaultLevels()[0][0], shared);
    EXPECT_EQ(FirstHashes(config.SpecialLevels()), (std::vector<int32_t>{3}));
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Easy), 5);
    // Missing from the text: read as 0, outside the range, so the authored allowance stays.
    EXPECT_EQ(config.GetRewardedSwipesCount(Difficulty::Medium), 20);
    EXPECT_EQ(config.SpecialLevelIn(), Engine::Vector2Int(4, 6));
    EXPECT_FLOAT_EQ(config.Vertical(), 0.4f);
}
