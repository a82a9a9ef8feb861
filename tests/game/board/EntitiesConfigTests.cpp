// The entity configuration asset and its JSON form.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/board/EntitiesConfig.h"

namespace {

using CoreMechanic::Entities::EntitiesConfig;

// The expected values are written out here, so retuning the shipped asset means changing them in
// the same step.
TEST(EntitiesConfig, ShippedAssetLoads) {
    const EntitiesConfig config = EntitiesConfig::Load(EntitiesConfig::DefaultPath());
    EXPECT_FLOAT_EQ(config.TimePerCell(), 0.07f);
    EXPECT_FLOAT_EQ(config.MaxMoveTime(), 0.35f);
    EXPECT_FLOAT_EQ(config.HideDuration(), 0.25f);
    EXPECT_FLOAT_EQ(config.ShowDuration(), 0.3f);
    EXPECT_EQ(config.HideEase(), Engine::Ease::InBack);
    EXPECT_EQ(config.ShowEase(), Engine::Ease::OutBack);
    EXPECT_EQ(config.WallTemplate(), "Wall");
}

TEST(EntitiesConfig, MembersOverrideDefaults) {
    // The integer 0 is taken for a float member and is the lowest legal time, since -0.1 is
    // refused below. The ease name matches whatever its letter case: "insine" gives InSine.
    const EntitiesConfig config = EntitiesConfig::FromJson(
        {{"blockTemplate", "RoundBlock"}, {"timePerCell", 0}, {"showEase", "insine"}});
    EXPECT_EQ(config.BlockTemplate(), "RoundBlock");
    EXPECT_EQ(config.TimePerCell(), 0.0f);
    EXPECT_EQ(config.ShowEase(), Engine::Ease::InSine);
    // A member left out of the JSON keeps the value of a default-constructed config.
    EXPECT_FLOAT_EQ(config.MaxMoveTime(), EntitiesConfig().MaxMoveTime());
}

TEST(EntitiesConfig, BadMembersAreNamed) {
    // Each pair holds a bad document and a text its error must contain. For an unknown ease that
    // text is the bad value, not the member; for a non-object root it is the expected kind.
    const std::pair<nlohmann::json, std::string> cases[] = {
        {{{"timePerCell", -0.1}}, "timePerCell"}, {{{"maxMoveTime", "fast"}}, "maxMoveTime"},
        {{{"hideEase", "Wobbly"}}, "Wobbly"},     {{{"keyTemplate", ""}}, "keyTemplate"},
        {nlohmann::json::array(), "object"},
    };
    for (const auto& [json, named] : cases) {
        try {
            EntitiesConfig::FromJson(json);
            // This failure is non-fatal and throws nothing, so the loop goes on to the remaining
            // cases.
            ADD_FAILURE() << json.dump() << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
        }
    }
}

TEST(EntitiesConfig, UnreadableFileIsNamed) {
    try {
        EntitiesConfig::Load(std::string(MERGEWAY_TEST_DATA_DIR) + "/no-such-file.json");
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("no-such-file.json"), std::string::npos) << error.what();
    }
}

}  // namespace
