/*
 * Turns remote texts into configuration changes in two stages: the whole text is read first,
 * nested JSON included, and only then is anything written. The Check functions run the first stage
 * alone and let ConfigFormatError through. The Apply functions run both, turning that error into a
 * log warning and a false result.
 */
#include "game/configs/RemoteContentConfig.h"

#include <string>

#include "engine/core/Log.h"

#include "game/configs/ConfigFormatError.h"
#include "game/configs/ConfigJsonReader.h"
#include "game/configs/LevelGroupJson.h"
#include "game/configs/LevelsConfigJson.h"
#include "game/configs/RewardedConfigJson.h"
#include "game/configs/RewardedJson.h"
#include "game/configs/SerializableList.h"

namespace Configs {

namespace {

// Reads a nested group-list text only to reject it before anything shared is written.
void CheckGroupList(const std::string& text, const char* member) {
    // A blank nested text means that no list was sent, which is not an error.
    if (ConfigJsonReader::IsBlank(text))
        return;
    try {
        // The parsed list is dropped; the call matters only for the exception it may throw.
        SerializableList<LevelGroupJson>::FromText(text);
    } catch (const ConfigFormatError& error) {
        // Rethrown under the outer member's name, so the message tells which nested text was
        // malformed.
        throw ConfigFormatError(member, error.what());
    }
}

LevelsConfigJson ReadLevelsConfig(std::string_view text) {
    LevelsConfigJson json = LevelsConfigJson::FromText(text);
    // Both lists are checked before either is resolved, so a malformed specialLevels also stops a
    // good defaultLevels from being applied.
    CheckGroupList(json.defaultLevels, "defaultLevels");
    CheckGroupList(json.specialLevels, "specialLevels");
    return json;
}

RewardedConfigJson ReadRewardedConfig(std::string_view text) {
    RewardedConfigJson json = RewardedConfigJson::FromText(text);
    if (!ConfigJsonReader::IsBlank(json.Json)) {
        try {
            SerializableList<RewardedJson>::FromText(json.Json);
        } catch (const ConfigFormatError& error) {
            throw ConfigFormatError("Json", error.what());
        }
    }
    return json;
}

}  // namespace

void RemoteContentConfig::CheckLevelsConfig(std::string_view text) {
    if (!ConfigJsonReader::IsBlank(text))
        ReadLevelsConfig(text);
}

void RemoteContentConfig::CheckRewardedConfig(std::string_view text) {
    if (!ConfigJsonReader::IsBlank(text))
        ReadRewardedConfig(text);
}

bool RemoteContentConfig::ApplyLevelsConfig(std::string_view text, LevelsConfig& levelsConfig,
                                            const AllContentConfig& allContentConfig) {
    if (ConfigJsonReader::IsBlank(text))
        return false;
    try {
        LevelsConfigJson json = ReadLevelsConfig(text);
        // Parse reads only the resolved lists, never the nested texts, so both must be filled in
        // before it is called.
        json.DefaultLevels = allContentConfig.JsonToLevelGroup(json.defaultLevels);
        json.SpecialLevels = allContentConfig.JsonToLevelGroup(json.specialLevels);
        levelsConfig.Parse(json);
        // True means the text was readable; Parse may still have refused single numbers with
        // warnings of its own.
        return true;
    } catch (const ConfigFormatError& error) {
        Engine::Log::Warning(std::string("remote levels config ignored: ") + error.what());
        return false;
    }
}

bool RemoteContentConfig::ApplyRewardedConfig(std::string_view text, RewardedConfig& rewardedConfig,
                                              const Themes::ThemesConfig& themesConfig,
                                              const AllContentConfig& allContentConfig) {
    if (ConfigJsonReader::IsBlank(text))
        return false;
    try {
        // The argument is evaluated before Parse is entered, so a malformed pack list throws while
        // rewardedConfig is still untouched.
        rewardedConfig.Parse(ReadRewardedConfig(text), themesConfig, allContentConfig);
        return true;
    } catch (const ConfigFormatError& error) {
        Engine::Log::Warning(std::string("remote rewarded config ignored: ") + error.what());
        return false;
    }
}

}  // namespace Configs
