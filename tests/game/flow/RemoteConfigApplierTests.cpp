// The remote game configuration at start-up: a text that is not valid for its record is one warning
// naming the field and keeps the authored values of that text, while the other texts still apply.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/configs/ContentLoader.h"
#include "game/configs/LevelAnimationsConfig.h"
#include "game/installers/RemoteConfigApplier.h"
#include "game/services/Settings.h"
#include "game/themes/ThemesConfig.h"

namespace {

// Collects warnings by replacing the global log sink for the lifetime of one test. Messages of
// other levels are dropped meanwhile.
class RemoteConfigApplierTest : public ::testing::Test {
protected:
    RemoteConfigApplierTest() {
        _previous = Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            if (level == Engine::LogLevel::Warning)
                warnings.emplace_back(message);
        });
    }
    // The sink captures this fixture, so the earlier one has to be back before `warnings` is gone.
    ~RemoteConfigApplierTest() override { Engine::Log::SetSink(_previous); }

    std::vector<std::string> warnings;

private:
    Engine::Log::Sink _previous;
};

TEST_F(RemoteConfigApplierTest, AnInvalidTextWarnsOnceByFieldAndTheOthersApply) {
    const std::filesystem::path assets = MERGEWAY_ASSETS_DIR;
    const Themes::ThemesConfig themes = Themes::ThemesConfig::Load(assets / "themes");
    Configs::ContentLoader::Content content = Configs::ContentLoader::Load(assets, themes);
    auto settings = Services::Settings::Load(assets / "settings.json", themes);
    Configs::LevelAnimationsConfig animations;
    // Differs from the 0.9 of the valid text below, so the value found afterwards tells whether
    // that text was applied.
    animations.timeOut = 0.4f;

    // `field` names the one broken text. The texts in `config` stand in the order settings,
    // levels, level animations, rewarded.
    struct Case {
        const char* field;
        Services::BrevokGameConfig config;
    };
    const std::string validAnimations = R"({"timeOut": 0.9, "timeIn": 0.7})";
    const std::string validSettings = R"({"allowSkip": false, "requireInternetConnection": true})";
    const std::vector<Case> cases = {
        {"levelAnimationsConfig", {validSettings, "", R"({"timeOut": "slow"})", ""}},
        {"levelsConfig", {validSettings, "{not json", validAnimations, ""}},
        {"rewardedConfig", {validSettings, "", validAnimations, "[1, 2"}},
        {"settings", {R"({"allowSkip": "yes"})", "", validAnimations, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        warnings.clear();
        // The cases share these objects. Earlier cases turn requireInternetConnection on, yet the
        // last one expects it off, and the second leaves timeOut at 0.9; without the reset those
        // values would pass for authored ones.
        settings->WriteDefaults();
        animations.timeOut = 0.4f;
        // Read before the apply calls, as the levels config is to come out of them unchanged.
        const float authoredFraming = content.levelsConfig.Horizontal();
        const bool settingsApplied = Installers::RemoteConfigApplier::ApplySettings(c.config, *settings);
        const bool levelsApplied =
            Installers::RemoteConfigApplier::ApplyLevels(c.config, content.levelsConfig, content.allContent);
        const bool animationsApplied =
            Installers::RemoteConfigApplier::ApplyLevelAnimations(c.config, animations);
        const bool rewardedApplied = Installers::RemoteConfigApplier::ApplyRewarded(
            c.config, content.rewardedConfig, themes, content.allContent);

        // Fatal on a mismatch, because the next line reads the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string("\"") + c.field + "\""), std::string::npos) << warnings[0];
        const std::string field = c.field;
        // Only the text named by the case may be refused: with "settings" broken the animations
        // still report success, and the other way round.
        EXPECT_EQ(settingsApplied, field != "settings");
        EXPECT_EQ(animationsApplied, field != "levelAnimationsConfig");
        // No case carries a levels or rewarded text that applies, so both report false throughout,
        // whichever field is the broken one.
        EXPECT_FALSE(levelsApplied);
        EXPECT_FALSE(rewardedApplied);
        // The authored values of the bad text stay; the good texts are in.
        EXPECT_FLOAT_EQ(animations.TimeOut(), field == "levelAnimationsConfig" ? 0.4f : 0.9f);
        EXPECT_EQ(settings->requireInternetConnection, field != "settings");
        EXPECT_FLOAT_EQ(content.levelsConfig.Horizontal(), authoredFraming);
    }
}

}  // namespace
