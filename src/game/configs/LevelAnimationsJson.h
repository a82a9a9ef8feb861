#pragma once
// The remote level-animations text: the timings of the board's slide between stages and of the sweep
// of a won special board. Absent members read as 0 (numbers) or as a curve without keys.
//
// A curve is {"keys":[{"time":t,"value":v,"inTangent":a,"outTangent":b,"inWeight":w,"outWeight":w},..],
// "preWrapMode":n,"postWrapMode":n}; weights and wrap modes are accepted and not used (the game's curves
// hold their first and last values outside the keys).

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/tween/AnimationCurve.h"

namespace Configs {

struct LevelAnimationsJson {
    float baseDelay = 0;
    float buildTime = 0;
    float disappearTime = 0;
    float animateDelay = 0;
    float timeOut = 0;
    Engine::AnimationCurve easeOut;
    float timeIn = 0;
    Engine::AnimationCurve easeIn;
    float tiledTimeOut = 0;
    Engine::AnimationCurve tiledEaseOut;
    float tiledTimeIn = 0;
    Engine::AnimationCurve tiledEaseIn;

    static LevelAnimationsJson FromJson(const nlohmann::json& json);
    // Throws ConfigFormatError when the text is not JSON or a member has the wrong type.
    static LevelAnimationsJson FromText(std::string_view text);

    // The curve form above; throws ConfigFormatError naming `path` and the member at fault.
    static Engine::AnimationCurve CurveFromJson(const nlohmann::json& json, const std::string& path);
};

}  // namespace Configs
