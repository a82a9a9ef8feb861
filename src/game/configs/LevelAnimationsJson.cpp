/*
 * Reads the remote animation record: FromText parses the text, FromJson reads the members, and
 * CurveFromJson builds each curve from its key list. CurveFromJson also serves
 * LevelAnimationsConfig for the authored file, so a change to the curve form affects both sources.
 * Errors leave as ConfigFormatError with the path of the member.
 */
#include "game/configs/LevelAnimationsJson.h"

#include "game/configs/ConfigFormatError.h"
#include "game/configs/ConfigJsonReader.h"

namespace Configs {

namespace {

// Stores a curve even when it has no keys; LevelAnimationsConfig::Parse is where such a curve is
// recognised and passed over.
void ReadCurve(const nlohmann::json& object, const char* member, Engine::AnimationCurve& target) {
    if (const nlohmann::json* value = ConfigJsonReader::Find(object, member))
        target = LevelAnimationsJson::CurveFromJson(*value, member);
}

}  // namespace

Engine::AnimationCurve LevelAnimationsJson::CurveFromJson(const nlohmann::json& json,
                                                          const std::string& path) {
    ConfigJsonReader::ExpectObject(json, path);
    // The wrap modes are read for their type alone: a text in their place is an error, but the
    // number is not passed to the curve.
    int32_t wrapMode = 0;
    ConfigJsonReader::Read(json, "preWrapMode", path, wrapMode);
    ConfigJsonReader::Read(json, "postWrapMode", path, wrapMode);
    Engine::AnimationCurve curve;
    // A missing key list is not an error and gives a curve without keys, while a list of another
    // type is refused.
    const nlohmann::json* keys = ConfigJsonReader::Find(json, "keys");
    if (keys == nullptr)
        return curve;
    const std::string keysPath = ConfigJsonReader::Member(path, "keys");
    if (!keys->is_array())
        throw ConfigFormatError(keysPath, "expected an array");
    for (size_t i = 0; i < keys->size(); ++i) {
        const nlohmann::json& key = (*keys)[i];
        const std::string keyPath = ConfigJsonReader::Element(keysPath, i);
        ConfigJsonReader::ExpectObject(key, keyPath);
        Engine::Keyframe frame;
        // Like the wrap modes, the weights are type-checked and not kept; a key carries only time,
        // value and the two tangents.
        float weight = 0;
        ConfigJsonReader::Read(key, "time", keyPath, frame.time);
        ConfigJsonReader::Read(key, "value", keyPath, frame.value);
        ConfigJsonReader::Read(key, "inTangent", keyPath, frame.inTangent);
        ConfigJsonReader::Read(key, "outTangent", keyPath, frame.outTangent);
        ConfigJsonReader::Read(key, "inWeight", keyPath, weight);
        ConfigJsonReader::Read(key, "outWeight", keyPath, weight);
        curve.AddKey(frame);
    }
    return curve;
}

// Members sit at the top level, so their paths start from an empty parent. An absent one keeps the
// record's initial value, and nothing in the result tells whether the text carried it.
LevelAnimationsJson LevelAnimationsJson::FromJson(const nlohmann::json& json) {
    ConfigJsonReader::ExpectObject(json, "");
    LevelAnimationsJson record;
    ConfigJsonReader::Read(json, "baseDelay", "", record.baseDelay);
    ConfigJsonReader::Read(json, "buildTime", "", record.buildTime);
    ConfigJsonReader::Read(json, "disappearTime", "", record.disappearTime);
    ConfigJsonReader::Read(json, "animateDelay", "", record.animateDelay);
    ConfigJsonReader::Read(json, "timeOut", "", record.timeOut);
    ReadCurve(json, "easeOut", record.easeOut);
    ConfigJsonReader::Read(json, "timeIn", "", record.timeIn);
    ReadCurve(json, "easeIn", record.easeIn);
    ConfigJsonReader::Read(json, "tiledTimeOut", "", record.tiledTimeOut);
    ReadCurve(json, "tiledEaseOut", record.tiledEaseOut);
    ConfigJsonReader::Read(json, "tiledTimeIn", "", record.tiledTimeIn);
    ReadCurve(json, "tiledEaseIn", record.tiledEaseIn);
    return record;
}

LevelAnimationsJson LevelAnimationsJson::FromText(std::string_view text) {
    return FromJson(ConfigJsonReader::Parse(text));
}

}  // namespace Configs
