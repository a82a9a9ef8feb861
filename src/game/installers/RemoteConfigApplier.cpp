/*
 * Lays fetched texts over the authored configuration one field at a time, parsing a text before
 * its target is handed over, so that a format error found there leaves the target as it was.
 * Settings and level animations are parsed into a record that the target then takes in. Levels and
 * rewarded are parsed once as a trial and then passed on as text to RemoteContentConfig.
 * IgnoredTexts makes the trial alone and collects the errors instead of logging them. Nothing is
 * kept between calls, and the functions do not call one another.
 */
#include "game/installers/RemoteConfigApplier.h"

#include <string>
#include <string_view>

#include "engine/core/Log.h"

#include "game/configs/ConfigFormatError.h"
#include "game/configs/ConfigJsonReader.h"
#include "game/configs/LevelAnimationsJson.h"
#include "game/configs/LevelsConfigJson.h"
#include "game/configs/RemoteContentConfig.h"
#include "game/configs/RewardedConfigJson.h"
#include "game/services/SettingsJson.h"

namespace Installers {

namespace {

void WarnInvalid(std::string_view field, std::string_view error) {
    Engine::Log::Warning("remote config \"" + std::string(field) +
                         "\" ignored, the authored values stay: " + std::string(error));
}

// Parses the text as its record; false (with the warning) when it is not one.
template <typename Record>
bool Check(std::string_view field, const std::string& text) {
    // The record is thrown away, because the parse is wanted just for its exception. Other
    // exception types are not caught here and reach the caller.
    try {
        (void)Record::FromText(text);
        return true;
    } catch (const Configs::ConfigFormatError& error) {
        WarnInvalid(field, error.what());
        return false;
    }
}

}  // namespace

std::vector<Services::IgnoredRemoteText> RemoteConfigApplier::IgnoredTexts(
    const Services::BrevokGameConfig& config) {
    std::vector<Services::IgnoredRemoteText> ignored;
    // Runs one reader for its exception alone and turns a ConfigFormatError into an entry. Blank
    // texts leave first, as they do in the Apply functions, so a field that was not sent is not
    // listed as ignored.
    auto check = [&ignored](const char* field, const std::string& text, auto read) {
        if (Configs::ConfigJsonReader::IsBlank(text))
            return;
        try {
            read(text);
        } catch (const Configs::ConfigFormatError& error) {
            ignored.push_back({field, error.what()});
        }
    };
    // SettingsJson reports a bad text through its result and the error string, not through
    // ConfigFormatError, so the failure is rethrown as one to reach the shared catch above.
    check("settings", config.settings, [](const std::string& text) {
        std::string error;
        if (!Services::SettingsJson::FromText(text, &error))
            throw Configs::ConfigFormatError("", error);
    });
    // The calls run in a fixed order and a failure is caught inside each, so two bad texts, say
    // settings and rewardedConfig, give two entries in that order.
    check("levelsConfig", config.levelsConfig,
          [](const std::string& text) { Configs::RemoteContentConfig::CheckLevelsConfig(text); });
    check("levelAnimationsConfig", config.levelAnimationsConfig,
          [](const std::string& text) { (void)Configs::LevelAnimationsJson::FromText(text); });
    check("rewardedConfig", config.rewardedConfig,
          [](const std::string& text) { Configs::RemoteContentConfig::CheckRewardedConfig(text); });
    return ignored;
}

bool RemoteConfigApplier::ApplySettings(const Services::BrevokGameConfig& config,
                                        Services::Settings& settings) {
    if (Configs::ConfigJsonReader::IsBlank(config.settings))
        return false;
    std::string error;
    const std::optional<Services::SettingsJson> record =
        Services::SettingsJson::FromText(config.settings, &error);
    // The settings are touched only after this test, so a rejected text cannot leave them half
    // changed.
    if (!record) {
        WarnInvalid("settings", error);
        return false;
    }
    settings.Parse(*record);
    return true;
}

bool RemoteConfigApplier::ApplyLevels(const Services::BrevokGameConfig& config,
                                      Configs::LevelsConfig& levelsConfig,
                                      const Configs::AllContentConfig& allContentConfig) {
    // The blank test has to come first: it ends the condition early, so a blank text returns false
    // without the warning that Check would log.
    if (Configs::ConfigJsonReader::IsBlank(config.levelsConfig) ||
        !Check<Configs::LevelsConfigJson>("levelsConfig", config.levelsConfig))
        return false;
    // The answer is that of ApplyLevelsConfig, so a text that passed Check is not yet certain to
    // count as applied.
    return Configs::RemoteContentConfig::ApplyLevelsConfig(config.levelsConfig, levelsConfig,
                                                           allContentConfig);
}

bool RemoteConfigApplier::ApplyLevelAnimations(const Services::BrevokGameConfig& config,
                                               Configs::LevelAnimationsConfig& levelAnimationsConfig) {
    if (Configs::ConfigJsonReader::IsBlank(config.levelAnimationsConfig))
        return false;
    try {
        // FromText finishes before Parse is entered, so a format error in the text leaves the
        // animations untouched. The catch below covers a ConfigFormatError from either call.
        levelAnimationsConfig.Parse(Configs::LevelAnimationsJson::FromText(config.levelAnimationsConfig));
        return true;
    } catch (const Configs::ConfigFormatError& error) {
        WarnInvalid("levelAnimationsConfig", error.what());
        return false;
    }
}

bool RemoteConfigApplier::ApplyRewarded(const Services::BrevokGameConfig& config,
                                        Configs::RewardedConfig& rewardedConfig,
                                        const Themes::ThemesConfig& themesConfig,
                                        const Configs::AllContentConfig& allContentConfig) {
    // The same two steps as in ApplyLevels: blank texts leave silently, malformed ones with a
    // warning, and the text itself goes on to be applied against the themes and the content.
    if (Configs::ConfigJsonReader::IsBlank(config.rewardedConfig) ||
        !Check<Configs::RewardedConfigJson>("rewardedConfig", config.rewardedConfig))
        return false;
    return Configs::RemoteContentConfig::ApplyRewardedConfig(config.rewardedConfig, rewardedConfig,
                                                             themesConfig, allContentConfig);
}

}  // namespace Installers
