/*
 * Takes both remote texts through the same stages: a blank one is turned away, the rest is parsed
 * into a record and then applied, and a ConfigFormatError becomes a log warning and a false
 * result. Exceptions of other types pass on to the caller.
 */
#include "game/configs/RemoteContentConfig.h"

#include <string>

#include "engine/core/Log.h"

#include "game/configs/ConfigFormatError.h"
#include "game/configs/ConfigJsonReader.h"
#include "game/configs/LevelGroupJson.h"
#include "game/configs/LevelsConfigJson.h"
#include "game/configs/RewardedConfigJson.h"
#include "game/configs/SerializableList.h"

namespace Configs {

namespace {

// Reads a nested group-list text only to reject it before anything shared is written.
void CheckGroupList(const std::string& text, const char* member) {
    if (ConfigJsonReader::IsBlank(text))
        return;
    try {
        SerializableList<LevelGroupJson>::FromText(text);
    } catch (const ConfigFormatError& error) {
        // Rethrown under the outer member's name, because the inner error's path starts inside the
        // nested text and would not tell which of the two lists is at fault.
        throw ConfigFormatError(member, error.what());
    }
}

}  // namespace

bool RemoteContentConfig::ApplyLevelsConfig(std::string_view text, LevelsConfig& levelsConfig,
                                            const AllContentConfig& allContentConfig) {
    if (ConfigJsonReader::IsBlank(text))
        return false;
    try {
        LevelsConfigJson json = LevelsConfigJson::FromText(text);
        // Both lists are checked before either is resolved, so a malformed specialLevels also
        // rejects a good defaultLevels.
        CheckGroupList(json.defaultLevels, "defaultLevels");
        CheckGroupList(json.specialLevels, "specialLevels");
        json.DefaultLevels = allContentConfig.JsonToLevelGroup(json.defaultLevels);
        json.SpecialLevels = allContentConfig.JsonToLevelGroup(json.specialLevels);
        // This is the first write to levelsConfig, so a throw from the steps above leaves it as it
        // was.
        levelsConfig.Parse(json);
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
        rewardedConfig.Parse(RewardedConfigJson::FromText(text), themesConfig, allContentConfig);
        // Also true when the pack list was blank, empty or matched no known pack, in which case
        // the offered packs stay the same.
        return true;
    } catch (const ConfigFormatError& error) {
        Engine::Log::Warning(std::string("remote rewarded config ignored: ") + error.what());
        return false;
    }
}

}  // namespace Configs
