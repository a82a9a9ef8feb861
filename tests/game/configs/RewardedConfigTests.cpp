/*
 * Checks how a list of hash codes and theme names becomes the ordered list of rewarded packs,
 * first through Parse and then through the remote text wrapped around it. Packs come from the
 * catalogue and themes from the themes configuration; the chosen theme is written into the shared
 * pack. Parse throws ConfigFormatError on malformed text, while the remote call returns false and
 * logs a warning. In both cases the earlier list stays.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConfigTestContent.h"
#include "engine/core/Log.h"
#include "game/configs/AllContentConfig.h"
#include "game/configs/ConfigFormatError.h"
#include "game/configs/RemoteContentConfig.h"
#include "game/configs/RewardedConfig.h"
#include "game/themes/ThemesConfig.h"

using Configs::AllContentConfig;
using Configs::ConfigFormatError;
using Configs::Rewarded;
using Configs::RewardedConfig;
using Configs::RewardedConfigJson;
using ConfigTestContent::MakePack;
using ConfigTestContent::MakeTheme;

namespace {

// Members are initialised from top to bottom, so the single themes and packs must stand above the
// themes configuration and catalogue built from them. Packs start with no theme, so a theme found
// later was set by the parse.
struct Content {
    std::shared_ptr<Themes::Theme> classic = MakeTheme("Classic");
    std::shared_ptr<Themes::Theme> neon = MakeTheme("Neon");
    std::shared_ptr<Themes::Theme> forest = MakeTheme("Forest");
    std::shared_ptr<Rewarded> first = MakePack(11, nullptr);
    std::shared_ptr<Rewarded> second = MakePack(22, nullptr);
    std::shared_ptr<Rewarded> third = MakePack(33, nullptr);
    Themes::ThemesConfig themes{classic, {neon, forest, classic}};
    AllContentConfig catalogue{{}, {first, second, third}};
};

std::vector<int32_t> Hashes(const RewardedConfig& config) {
    std::vector<int32_t> hashes;
    for (const auto& pack : config.Rewards())
        hashes.push_back(pack->HashCode());
    return hashes;
}

RewardedConfigJson Text(const std::string& list) {
    return RewardedConfigJson{list};
}

}  // namespace

TEST(RewardedConfigParse, ResolvesPacksAndThemesByName) {
    Content content;
    RewardedConfig config({content.first});
    config.Parse(Text(R"({"list":[{"hashCode":22,"theme":"Neon"},{"hashCode":99,"theme":"Neon"},
        {"hashCode":11,"theme":"neon"},{"hashCode":22,"theme":"Forest"}]})"),
                 content.themes, content.catalogue);

    // The duplicated pack stands twice, in the theme of its last entry; a name that differs in case
    // falls back to the default theme; an unknown hash is skipped.
    EXPECT_EQ(Hashes(config), (std::vector<int32_t>{22, 11, 22}));
    // Both places hold the same object, so the pack has room for one theme and the Forest entry
    // replaces Neon for both.
    EXPECT_EQ(config.Rewards()[0], config.Rewards()[2]);
    EXPECT_EQ(content.second->Theme(), content.forest);
    EXPECT_EQ(content.first->Theme(), content.classic);
}

TEST(RewardedConfigParse, LeavesThePacksWhenNothingResolves) {
    Content content;
    RewardedConfig config({content.third, content.first});
    const char* nothing[] = {"", " ", "{}", R"({"list":[]})", R"({"list":[{"hashCode":5,"theme":"Neon"}]})"};
    for (const char* text : nothing) {
        config.Parse(Text(text), content.themes, content.catalogue);
        EXPECT_EQ(Hashes(config), (std::vector<int32_t>{33, 11})) << text;
    }
    EXPECT_THROW(config.Parse(Text(R"({"list":[{"hashCode":"22"}]})"), content.themes, content.catalogue),
                 ConfigFormatError);
    // Pack 22 is named in the malformed text, yet no theme was set on it.
    EXPECT_EQ(content.second->Theme(), nullptr);
}

TEST(RemoteContentConfig, AppliesTheRewardedTextOrIgnoresIt) {
    Content content;
    RewardedConfig config({content.first});
    std::vector<std::string> warnings;
    // The sink keeps a reference to the local vector, so the previous sink must be put back before
    // the test returns.
    Engine::Log::Sink previous = Engine::Log::SetSink(
        [&warnings](Engine::LogLevel, std::string_view message) { warnings.emplace_back(message); });

    EXPECT_FALSE(Configs::RemoteContentConfig::ApplyRewardedConfig("", config, content.themes, content.catalogue));
    EXPECT_FALSE(Configs::RemoteContentConfig::ApplyRewardedConfig(R"({"Json":"{\"list\":[")", config,
                                                                   content.themes, content.catalogue));
    EXPECT_FALSE(
        Configs::RemoteContentConfig::ApplyRewardedConfig(R"({"Json":7})", config, content.themes, content.catalogue));
    // Two of the three refused texts leave a warning.
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(Hashes(config), (std::vector<int32_t>{11}));

    // The list is JSON text inside the Json member, so its quotes are escaped once.
    EXPECT_TRUE(Configs::RemoteContentConfig::ApplyRewardedConfig(
        R"({"Json":"{\"list\":[{\"hashCode\":33,\"theme\":\"Neon\"}]}"})", config, content.themes,
        content.catalogue));
    Engine::Log::SetSink(std::move(previous));
    EXPECT_EQ(Hashes(config), (std::vector<int32_t>{33}));
    EXPECT_EQ(content.third->Theme(), content.neon);
}
