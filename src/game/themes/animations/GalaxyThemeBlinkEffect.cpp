/*
 * Dims one block material at a time and lights it up again, in a loop that runs until its token is
 * cancelled. Activate restarts the loop; the level callbacks and Deactivate only flip
 * _playEffects, which Loop reads before each blink, so the flag holds back the next blink rather
 * than cutting a running one. The tint is written to shared materials, so all blocks using the
 * drawn one blink together.
 */
#include "game/themes/animations/GalaxyThemeBlinkEffect.h"

#include <algorithm>
#include <memory>

#include "engine/render/Material.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tween/LoopType.h"

#include "game/core/board/Block.h"
#include "game/core/map/LevelBuilder.h"
#include "game/sounds/ISoundPlayer.h"
#include "game/themes/RandomPick.h"
#include "game/themes/Theme.h"

namespace Themes {

void GalaxyThemeBlinkEffect::ResetTint() {
    for (const std::shared_ptr<Engine::Material>& material : _theme.blockMaterials)
        material->SetColor(TintProperty, Engine::Color::White());
}

Engine::Task<> GalaxyThemeBlinkEffect::Activate(bool animate) {
    (void)animate;
    Restart();
    return Completed();
}

Engine::Task<> GalaxyThemeBlinkEffect::Deactivate(bool animate) {
    (void)animate;
    _playEffects = false;
    // The loop stops before the reset; a blink still running could otherwise tint a material again
    // afterwards.
    Stop();
    ResetTint();
    return Completed();
}

Engine::Task<> GalaxyThemeBlinkEffect::Loop(Engine::CancellationToken ct) {
    Engine::Random& random = Random();
    // A fresh loop counts as a started stage, so it blinks without waiting for OnLevelStarted.
    _playEffects = true;
    bool wait = true;
    while (!ct.IsCancellationRequested()) {
        if (wait)
            co_await Engine::Delay(random.Range(_parameters.delay.x, _parameters.delay.y), ct);
        if (!_playEffects || AtRest()) {
            // The next stage's first blink (or the first after a rest) comes without a delay.
            wait = false;
            // Gives up the frame while idle; without this wait the loop would spin without ever
            // returning.
            co_await Engine::NextFrame(ct);
            continue;
        }
        wait = true;
        std::vector<std::shared_ptr<Engine::Material>> materials;
        // Each material is gathered once however many blocks share it: with five blocks on one
        // material and one on another, each material has a chance of 1 in 2.
        for (const auto& block : _levelBuilder->Blocks()) {
            std::shared_ptr<Engine::Material> material = block ? block->CurrentMaterial() : nullptr;
            if (material && std::find(materials.begin(), materials.end(), material) == materials.end())
                materials.push_back(std::move(material));
        }
        // `wait` is already true here, so an empty board is looked at again only after another
        // delay.
        if (materials.empty())
            continue;
        std::shared_ptr<Engine::Material> material =
            materials[static_cast<size_t>(random.Range(0, static_cast<int32_t>(materials.size())))];
        if (_soundPlayer != nullptr)
            _soundPlayer->Play(RandomPick(_parameters.sounds, random));
        // No curves means InOutSine. Using the size as upper bound relies on Range leaving that
        // bound out.
        const Engine::Ease ease = _parameters.curves.empty()
                                      ? Engine::Ease::InOutSine
                                      : _parameters.curves[static_cast<size_t>(random.Range(
                                            0, static_cast<int32_t>(_parameters.curves.size())))];
        // Dim and light up again over the blink's time: a blink never leaves a block dimmed.
        const float half = random.Range(_parameters.duration.x, _parameters.duration.y) * 0.5f;
        // Two loops of `half` each: a drawn duration of 0.8 s dims for 0.4 s and brightens for 0.4
        // s. The setter owns the material, so it outlasts a block removed meanwhile.
        Engine::Tween blink =
            Tweens()
                .FromTo([material](Engine::Color tint) { material->SetColor(TintProperty, tint); },
                        Engine::Color::White(), _parameters.minTint, half)
                .SetEase(ease)
                .SetLoops(2, Engine::LoopType::Yoyo);
        co_await blink.ToTask(ct);
    }
}

}  // namespace Themes
