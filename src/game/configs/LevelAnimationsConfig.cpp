/*
 * Fills the board animation settings from two sources: Load starts from the initial values and
 * applies the authored file, and Parse later lays a remote record over the result. Numbers are
 * simply replaced, while a curve is replaced only by one that has keys. The authored file uses the
 * names curveOut and curveIn for what the remote record calls easeIn and easeOut.
 */
#include "game/configs/LevelAnimationsConfig.h"

#include "game/configs/ConfigFormatError.h"
#include "game/configs/ConfigJsonReader.h"

namespace Configs {

namespace {

// A curve object without keys is treated like an absent member, so the linear initial curve stays
// in place.
void ReadCurve(const nlohmann::json& object, const char* member, Engine::AnimationCurve& target) {
    if (const nlohmann::json* value = ConfigJsonReader::Find(object, member)) {
        Engine::AnimationCurve curve = LevelAnimationsJson::CurveFromJson(*value, member);
        if (!curve.Empty())
            target = std::move(curve);
    }
}

void KeepIfEmpty(Engine::AnimationCurve& target, const Engine::AnimationCurve& source) {
    if (!source.Empty())
        target = source;
}

}  // namespace

LevelAnimationsConfig LevelAnimationsConfig::Load(const std::filesystem::path& file) {
    const nlohmann::json json = Tools::ReadAssetJson<LoadError>(file);
    LevelAnimationsConfig config;
    // A format error from any read below leaves as a LoadError with the file and member; the
    // partly filled config is dropped.
    try {
        ConfigJsonReader::ExpectObject(json, "");
        ConfigJsonReader::Read(json, "baseDelay", "", config.baseDelay);
        ConfigJsonReader::Read(json, "fillDelay", "", config.fillDelay);
        ConfigJsonReader::Read(json, "buildTime", "", config.buildTime);
        ConfigJsonReader::Read(json, "disappearTime", "", config.disappearTime);
        ConfigJsonReader::Read(json, "animateDelay", "", config.animateDelay);
        ConfigJsonReader::Read(json, "timeOut", "", config.timeOut);
        ConfigJsonReader::Read(json, "timeIn", "", config.timeIn);
        ReadCurve(json, "curveOut", config.curveOut);
        ReadCurve(json, "curveIn", config.curveIn);
        ConfigJsonReader::Read(json, "tiledTimeOut", "", config.tiledTimeOut);
        ConfigJsonReader::Read(json, "tiledTimeIn", "", config.tiledTimeIn);
        ReadCurve(json, "tiledCurveOut", config.tiledCurveOut);
        ReadCurve(json, "tiledCurveIn", config.tiledCurveIn);
    } catch (const ConfigFormatError& error) {
        throw LoadError(file.string(), error.Member(), error.what());
    }
    return config;
}

// Numbers are copied whether or not the remote text carried them: for an absent one the record's
// initial value replaces the authored one. Only curves fall back to the current setting.
void LevelAnimationsConfig::Parse(const LevelAnimationsJson& json) {
    baseDelay = json.baseDelay;
    buildTime = json.buildTime;
    disappearTime = json.disappearTime;
    animateDelay = json.animateDelay;
    timeOut = json.timeOut;
    timeIn = json.timeIn;
    tiledTimeOut = json.tiledTimeOut;
    tiledTimeIn = json.tiledTimeIn;
    // Crossed on purpose: the record's out-curve shows the board, its in-curve hides it.
    KeepIfEmpty(curveIn, json.easeOut);
    KeepIfEmpty(curveOut, json.easeIn);
    // Unlike the pair above, the tiled curves go straight across, out to out and in to in.
    KeepIfEmpty(tiledCurveOut, json.tiledEaseOut);
    KeepIfEmpty(tiledCurveIn, json.tiledEaseIn);
}

}  // namespace Configs
