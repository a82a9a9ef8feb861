#pragma once
// The game's effect manager: plays effects by name from the effect pool. Created once by the
// composition root over the pool, which it initialises (the static instances are made then); both
// live for the whole game.
//
//     Effects::EffectLibrary library = Effects::EffectLibrary::LoadFolder(assets / "effects");
//     library.RegisterTemplates(templates, {&audioDevice, clips, mixer});
//     auto pool = scene.CreateGameObject("Effects")->AddComponent<Effects::Effects>(
//         templates, library.Properties());
//     Effects::EffectManager effectManager(*pool);

#include <string_view>

#include "game/effects/EffectPlayer.h"
#include "game/effects/IEffectManager.h"

namespace Effects {

class Effects;

class EffectManager : public IEffectManager {
public:
    // Runs Init. The pool must outlive the manager.
    explicit EffectManager(Effects& effects);

    // Makes the pool's static instances (once).
    void Init();

    // Takes an instance from the pool, plays it under parent (null: in the world) at the position and
    // rotation, and counts it as active and most recently used. Null for an empty or unknown name, or
    // a missing template.
    EffectPlayer* PlayEffect(std::string_view name, Engine::Transform* parent, Engine::Vector3 position,
                             Engine::Quaternion rotation) override;

private:
    Effects& _effects;
};

}  // namespace Effects
