/*
 * Turns the remote text into a record in two steps, parsing the text and then reading the members
 * of its root object, which is why the path is empty throughout. The two group lists are kept here
 * as unparsed strings, and the optional lists stay unset until a caller fills them.
 */
#include "game/configs/LevelsConfigJson.h"

#include "game/configs/ConfigJsonReader.h"

namespace Configs {

LevelsConfigJson LevelsConfigJson::FromJson(const nlohmann::json& json) {
    using Reader = ConfigJsonReader;
    Reader::ExpectObject(json, "");
    LevelsConfigJson record;
    Reader::Read(json, "defaultLevels", "", record.defaultLevels);
    Reader::Read(json, "specialLevels", "", record.specialLevels);
    Reader::Read(json, "specialLevelIn", "", record.specialLevelIn);
    Reader::Read(json, "easySwipesTillReward", "", record.easySwipesTillReward);
    Reader::Read(json, "mediumSwipesTillReward", "", record.mediumSwipesTillReward);
    Reader::Read(json, "hardSwipesTillReward", "", record.hardSwipesTillReward);
    Reader::Read(json, "satisfySwipesTillReward", "", record.satisfySwipesTillReward);
    Reader::Read(json, "horizontal", "", record.horizontal);
    Reader::Read(json, "vertical", "", record.vertical);
    return record;
}

LevelsConfigJson LevelsConfigJson::FromText(std::string_view text) {
    return FromJson(ConfigJsonReader::Parse(text));
}

}  // namespace Configs
