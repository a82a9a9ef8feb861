#pragma once
// The timings of the board's slide between stages and of the sweep that clears a won special board:
// how long a board takes to slide out and in (with their curves), separate values for themes whose
// platform scrolls a tiled texture, the pause before the slide-out and the sweep's duration. Authored
// in assets/config/level-animations.json; a remote text (LevelAnimationsJson) overwrites it at start-up.

#include <filesystem>

#include "engine/tween/AnimationCurve.h"

#include "game/configs/LevelAnimationsJson.h"
#include "game/tools/AssetLoadError.h"

namespace Configs {

class LevelAnimationsConfig {
public:
    class LoadError : public Tools::AssetLoadError {
    public:
        using AssetLoadError::AssetLoadError;
    };

    // Every timing is a number of seconds from 0 to this: a slide that takes longer keeps the board
    // (and every swipe) waiting as long.
    static constexpr float kMaxSeconds = 10;

    // Reads the authored file: the members below by name, curves in the form of LevelAnimationsJson.
    // Absent members keep their initial values; a member of the wrong type or a timing outside 0 to
    // kMaxSeconds is a LoadError naming it.
    static LevelAnimationsConfig Load(const std::filesystem::path& file);

    float BaseDelay() const { return baseDelay; }
    float FillDelay() const { return fillDelay; }
    float BuildTime() const { return buildTime; }
    float DisappearTime() const { return disappearTime; }
    float AnimateDelay() const { return animateDelay; }
    float TimeOut() const { return timeOut; }
    const Engine::AnimationCurve& EaseOut() const { return curveOut; }
    float TimeIn() const { return timeIn; }
    const Engine::AnimationCurve& EaseIn() const { return curveIn; }
    float TiledTimeOut() const { return tiledTimeOut; }
    const Engine::AnimationCurve& TiledEaseOut() const { return tiledCurveOut; }
    float TiledTimeIn() const { return tiledTimeIn; }
    const Engine::AnimationCurve& TiledEaseIn() const { return tiledCurveIn; }

    // Copies every member of the record; a timing outside 0 to kMaxSeconds keeps the current one, with a
    // warning naming the member (a member the text leaves out is 0). The record's out-curve becomes the
    // slide-in curve and its in-curve the slide-out curve (the tiled pair is not crossed); fillDelay is not
    // in the record. A curve the text does not carry (no keys) keeps the current one: a curve without keys
    // stays at 0, so a board sliding along it would never move.
    void Parse(const LevelAnimationsJson& json);

    float baseDelay = 0;
    float fillDelay = 0;
    float buildTime = 0.5f;
    float disappearTime = 0.5f;
    float animateDelay = 0;
    float timeOut = 0;
    float timeIn = 0;
    Engine::AnimationCurve curveOut = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve curveIn = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float tiledTimeOut = 0;
    float tiledTimeIn = 0;
    Engine::AnimationCurve tiledCurveOut = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve tiledCurveIn = Engine::AnimationCurve::Linear(0, 0, 1, 1);
};

}  // namespace Configs
