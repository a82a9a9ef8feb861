#pragma once
// A floor texture that drifts while the theme is current: the level animator's tiling offset (which the
// tiled platform reads) moves by scrollSpeed units per second of game time, frame after frame, across
// stages, until the theme is replaced. It stands still while the game is at rest.

#include <optional>

#include "engine/core/Vector.h"

#include "game/themes/animations/ThemeEffect.h"

namespace Themes {

class ScrollTiledTexture : public ThemeEffect {
public:
    explicit ScrollTiledTexture(Engine::Vector3 scrollSpeed) : _scrollSpeed(scrollSpeed) {}
    ~ScrollTiledTexture() override;

    void Construct(const ThemeAnimationServices& services) override;
    // Starts scrolling (replacing a running loop); nothing without a level animator.
    Engine::Task<> Activate(bool animate) override;
    Engine::Task<> Deactivate(bool animate) override;

    Engine::Vector3 ScrollSpeed() const { return _scrollSpeed; }
    bool IsPlaying() const { return _loop.has_value(); }

private:
    Engine::Task<> Loop(Engine::CancellationToken ct);
    void Stop();

    Engine::Vector3 _scrollSpeed;
    CoreMechanic::LevelAnimator* _animator = nullptr;
    std::optional<Engine::CancellationSource> _loop;
};

}  // namespace Themes
