/*
 * Reads and writes one pack entry under the same two member names. Whether the hash code and theme
 * exist is left for RewardedConfig::Parse to find out.
 */
#include "game/configs/RewardedJson.h"

#include "game/configs/ConfigJsonReader.h"

namespace Configs {

RewardedJson RewardedJson::FromJson(const nlohmann::json& json, const std::string& path) {
    ConfigJsonReader::ExpectObject(json, path);
    RewardedJson pack;
    ConfigJsonReader::Read(json, "hashCode", path, pack.hashCode);
    ConfigJsonReader::Read(json, "theme", path, pack.theme);
    return pack;
}

nlohmann::json RewardedJson::ToJson() const {
    return nlohmann::json{{"hashCode", hashCode}, {"theme", theme}};
}

}  // namespace Configs
