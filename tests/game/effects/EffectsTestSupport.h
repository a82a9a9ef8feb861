#pragma once
// A scene stepped by the headless platform, with an object template registry, for the effect tests;
// and a log capture.

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"

#include "game/effects/EffectDescription.h"
#include "game/effects/EffectLoader.h"

namespace EffectsTests {

class EffectsScene {
public:
    EffectsScene() : platform(std::make_unique<Engine::HeadlessPlatform>()) {
        platform->Loop().AddUpdateStep(
            [this](const Engine::FrameTime& time) { scene.Update(time.deltaTime); });
    }
    ~EffectsScene() { platform.reset(); }

    void RunSeconds(float seconds) {
        platform->StepFrames(static_cast<int>(std::ceil(seconds / platform->FixedStep())));
    }

    Engine::Scene scene;
    Engine::TemplateRegistry templates{scene};
    // Declared last, gone first: its scheduler frees the waiting fades while their players still exist.
    std::unique_ptr<Engine::HeadlessPlatform> platform;
};

inline Effects::EffectDescription Effect(const std::string& name, const nlohmann::json& json) {
    return Effects::EffectLoader::FromJson(json, name, name + ".json",
                                           Effects::EffectDescription::Kind::Effect);
}

inline Effects::EffectDescription Trail(const std::string& name, const nlohmann::json& json) {
    return Effects::EffectLoader::FromJson(json, name, name + ".json",
                                           Effects::EffectDescription::Kind::MoveTrail);
}

}  // namespace EffectsTests
