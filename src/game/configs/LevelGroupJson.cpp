/*
 * Converts one group between its JSON object and the record, keeping the order of the hash codes
 * both ways. The path grows with each nested member, so an error can point at the exact element.
 */
#include "game/configs/LevelGroupJson.h"

#include "game/configs/ConfigFormatError.h"
#include "game/configs/ConfigJsonReader.h"

namespace Configs {

LevelGroupJson LevelGroupJson::FromJson(const nlohmann::json& json, const std::string& path) {
    ConfigJsonReader::ExpectObject(json, path);
    LevelGroupJson group;
    ConfigJsonReader::Read(json, "useInRandom", path, group.useInRandom);
    if (const nlohmann::json* hashCodes = ConfigJsonReader::Find(json, "hashCodes")) {
        const std::string hashPath = ConfigJsonReader::Member(path, "hashCodes");
        if (!hashCodes->is_array())
            throw ConfigFormatError(hashPath, "expected an array");
        // Each element is converted under its own indexed path; one bad element throws and the
        // whole group is lost.
        for (size_t i = 0; i < hashCodes->size(); ++i)
            group.hashCodes.push_back(
                ConfigJsonReader::ToInt32((*hashCodes)[i], ConfigJsonReader::Element(hashPath, i)));
    }
    return group;
}

nlohmann::json LevelGroupJson::ToJson() const {
    return nlohmann::json{{"useInRandom", useInRandom}, {"hashCodes", hashCodes}};
}

}  // namespace Configs
