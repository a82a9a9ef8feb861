/*
 * Unwraps the outer object only: the string in Json is not parsed here, so a malformed pack list
 * passes and fails later in RewardedConfig::Parse.
 */
#include "game/configs/RewardedConfigJson.h"

#include "game/configs/ConfigJsonReader.h"

namespace Configs {

RewardedConfigJson RewardedConfigJson::FromJson(const nlohmann::json& json) {
    ConfigJsonReader::ExpectObject(json, "");
    RewardedConfigJson record;
    ConfigJsonReader::Read(json, "Json", "", record.Json);
    return record;
}

RewardedConfigJson RewardedConfigJson::FromText(std::string_view text) {
    return FromJson(ConfigJsonReader::Parse(text));
}

}  // namespace Configs
