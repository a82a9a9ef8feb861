/*
 * Fills the board's slide and sweep timings from two sources that are held to different standards.
 * Load starts from the initial values, reads the authored file over them and turns the first bad
 * member or timing into a LoadError, so its caller gets a checked config or none. Parse writes a
 * remote record over an existing config, warns about a bad timing and goes on with the rest. Both
 * judge seconds through CheckSeconds, and both leave a curve alone when the new one has no keys.
 */
#include "game/configs/LevelAnimationsConfig.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

#include "game/configs/ConfigFormatError.h"
#include "game/configs/ConfigJsonReader.h"

namespace Configs {

namespace {

// The curve is read into a local first, so a throw from CurveFromJson leaves the target as it was.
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

// What is wrong with a timing, or an empty text.
std::string CheckSeconds(float seconds) {
    // Both ends pass, 0 as well as kMaxSeconds. NaN fails both comparisons and so is reported like
    // any number out of range.
    if (seconds >= 0 && seconds <= LevelAnimationsConfig::kMaxSeconds)
        return "";
    return "expected 0 to " + std::to_string(static_cast<int>(LevelAnimationsConfig::kMaxSeconds)) +
           " seconds, not " + std::to_string(seconds);
}

// The timings by member name, in the file's order.
std::vector<std::pair<const char*, float*>> Timings(LevelAnimationsConfig& config) {
    // The pointers lead into the config passed in, so the list must not outlive it. Load
    // range-checks only what is listed here: a new timing needs a row as well as its Read call.
    return {{"baseDelay", &config.baseDelay},
            {"fillDelay", &config.fillDelay},
            {"buildTime", &config.buildTime},
            {"disappearTime", &config.disappearTime},
            {"animateDelay", &config.animateDelay},
            {"timeOut", &config.timeOut},
            {"timeIn", &config.timeIn},
            {"tiledTimeOut", &config.tiledTimeOut},
            {"tiledTimeIn", &config.tiledTimeIn}};
}

}  // namespace

LevelAnimationsConfig LevelAnimationsConfig::Load(const std::filesystem::path& file) {
    const nlohmann::json json = Tools::ReadAssetJson<LoadError>(file);
    LevelAnimationsConfig config;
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
    // Runs after every member is read, so a member of the wrong type is reported before a timing
    // out of range, wherever the two stand in the file.
    for (const auto& [member, seconds] : Timings(config))
        if (const std::string problem = CheckSeconds(*seconds); !problem.empty())
            throw LoadError(file.string(), member, problem);
    return config;
}

void LevelAnimationsConfig::Parse(const LevelAnimationsJson& json) {
    // Each row holds the record's value beside the address of the member it may replace. With
    // timeOut at 12, CheckSeconds answers a problem, the warning names timeOut and the member
    // keeps its current value.
    const std::pair<const char*, std::pair<float, float*>> timings[] = {
        {"baseDelay", {json.baseDelay, &baseDelay}},
        {"buildTime", {json.buildTime, &buildTime}},
        {"disappearTime", {json.disappearTime, &disappearTime}},
        {"animateDelay", {json.animateDelay, &animateDelay}},
        {"timeOut", {json.timeOut, &timeOut}},
        {"timeIn", {json.timeIn, &timeIn}},
        {"tiledTimeOut", {json.tiledTimeOut, &tiledTimeOut}},
        {"tiledTimeIn", {json.tiledTimeIn, &tiledTimeIn}},
    };
    for (const auto& [member, timing] : timings) {
        const auto& [value, target] = timing;
        if (const std::string problem = CheckSeconds(value); problem.empty())
            *target = value;
        else
            Engine::Log::Warning(std::string("level animations config: member '") + member + "': " + problem +
                                 "; keeping " + std::to_string(*target));
    }
    // Crossed on purpose: the record's out-curve shows the board, its in-curve hides it.
    KeepIfEmpty(curveIn, json.easeOut);
    KeepIfEmpty(curveOut, json.easeIn);
    KeepIfEmpty(tiledCurveOut, json.tiledEaseOut);
    KeepIfEmpty(tiledCurveIn, json.tiledEaseIn);
}

}  // namespace Configs
