/*
 * Sweeps a single coordinate across the board and copies it into every block material of the
 * theme. Activate parks the shine and restarts Loop, which alternates a random delay with one
 * sweep; the level callbacks flip _playEffects, read before each sweep. SetShineCoord is the one
 * place that writes, so _coord and the materials agree.
 */
#include "game/themes/animations/GoldThemeShineEffect.h"

#include <memory>

#include "engine/render/Material.h"
#include "engine/tasks/Awaitables.h"

#include "game/core/map/LevelBuilder.h"
#include "game/sounds/ISoundPlayer.h"
#include "game/themes/RandomPick.h"
#include "game/themes/Theme.h"

namespace Themes {

void GoldThemeShineEffect::SetShineCoord(float coord) {
    _coord = coord;
    for (const std::shared_ptr<Engine::Material>& material : _theme.blockMaterials)
        material->SetFloat(ShineCoordProperty, coord);
}

void GoldThemeShineEffect::OnLevelEnded() {
    SetShineCoord(DefaultCoord);
    _playEffects = false;
}

Engine::Task<> GoldThemeShineEffect::Activate(bool animate) {
    (void)animate;
    SetShineCoord(DefaultCoord);
    Restart();
    return Completed();
}

Engine::Task<> GoldThemeShineEffect::Deactivate(bool animate) {
    (void)animate;
    Stop();
    return Completed();
}

Engine::Task<> GoldThemeShineEffect::Loop(Engine::CancellationToken ct) {
    Engine::Random& random = Random();
    _playEffects = true;
    bool wait = true;
    while (!ct.IsCancellationRequested()) {
        // Parks the shine again after each sweep, so it stays off the blocks during the delay.
        SetShineCoord(DefaultCoord);
        if (wait)
            co_await Engine::Delay(random.Range(_parameters.delay.x, _parameters.delay.y), ct);
        if (!_playEffects || AtRest()) {
            // Polls each frame from here on, so the first sweep after a stage's start or a rest
            // comes at once.
            wait = false;
            co_await Engine::NextFrame(ct);
            continue;
        }
        wait = true;
        const Engine::Vector2Int size = _levelBuilder->LevelSize();
        const Engine::Vector2 board{static_cast<float>(size.x), static_cast<float>(size.y)};
        // On a 4 by 3 board the radius is 2.5 and the edge 2.5 + 2 = 4.5, so the shine runs from
        // -4.5 to 4.5. The diagonal is 5, which at 0.15 s per unit takes 0.75 s.
        const float radius = (board * 0.5f).Length();
        const float edge = radius + board.x * 0.5f;
        if (_soundPlayer != nullptr)
            _soundPlayer->Play(RandomPick(_parameters.sounds, random));
        Engine::Tween sweep = Tweens()
                                  .FromTo([this](float coord) { SetShineCoord(coord); }, -edge, edge,
                                          board.Length() * _parameters.perUnitTime)
                                  .SetEase(_parameters.curve);
        co_await sweep.ToTask(ct);
    }
}

}  // namespace Themes
