#pragma once
// Moves the whole board between stages: the board on screen slides off along a direction (after a
// short pause, with the theme's level-change sound) and the next one slides in from the opposite side
// to the origin. While the board travels, a tiled platform texture is scrolled against it so the floor
// pattern stays put in the world. It also sweeps a won special board clear, row by row from the near
// row to the far one: every entity but the walls and the spared ones shrinks away after a small random
// delay, blocks with a burst of their merge effect.
//
// The slide's end point is found by casting a ray through a point just beyond the screen edge against
// the scene's colliders; without a hit it is 25 units along the direction. Timings come from
// LevelAnimationsConfig (the tiled set for a tiled platform).

#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/core/Vector2Int.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

#include "game/configs/LevelAnimationsConfig.h"
#include "game/configs/LevelsConfig.h"
#include "game/core/rules/IBoardSweep.h"

namespace Engine {
class Camera;
class Material;
class Transform;
}  // namespace Engine
namespace CoreMechanic::Map {
class LevelBuilder;
}
namespace CoreMechanic::Entities {
class Block;
}
namespace Services {
class Settings;
}
namespace Sounds {
class ISoundPlayer;
}
namespace Themes {
class Theme;
}

namespace CoreMechanic {

class LevelAnimator : public IBoardSweep {
public:
    // Seconds of one entity's show or hide.
    static constexpr float GetAnimationTime() { return 0.5f; }

    // `config` must already hold the board's root object (LevelsConfig::LevelObject). Every
    // collaborator must outlive the animator; `ct` (the game's token) cancels its waits.
    LevelAnimator(Map::LevelBuilder& levelBuilder, const Configs::LevelsConfig& config,
                  const Configs::LevelAnimationsConfig& animationsConfig, Services::Settings& settings,
                  Sounds::ISoundPlayer& soundPlayer, Engine::Camera& camera, Engine::CancellationToken ct);
    ~LevelAnimator() override;
    LevelAnimator(const LevelAnimator&) = delete;
    LevelAnimator& operator=(const LevelAnimator&) = delete;

    // Slides the board out along `direction`; with animate false it jumps there in this frame, with no
    // pause and no sound. Fails with OperationCanceledError when the game's token fires in the pause.
    Engine::Task<> AnimateHide(bool animate, Engine::Vector2Int direction);
    // Puts the board on the far side and slides it in along `direction` to the origin.
    Engine::Task<> AnimateShow(Engine::Vector2Int direction);
    // Moves the board (and scrolls the floor against it) by distance along moveDirection.
    Engine::Task<> Move(float distance, Engine::Vector3 moveDirection, float time,
                        const Engine::AnimationCurve& ease);
    Engine::Task<int> AnimateDisappear(Entities::EntityList notAnimate) override;

    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);

    // Seconds of each half of a board change under reduced motion.
    static constexpr float kFadeSeconds = 0.15f;
    using Fade = std::function<Engine::Task<>(float opacity, float seconds)>;
    // While `reduced` answers true, a board change is a short fade instead of a slide: `fade` takes a
    // veil over the screen to the opacity (1 hides the board, 0 shows it) over the seconds (0: at
    // once), and the board jumps while it is hidden; the veil never stays up between a hide and the
    // next show. Entities shrink away without overshooting. An empty `fade` only jumps.
    void SetReducedMotion(std::function<bool()> reduced, Fade fade);

    Engine::Vector3 TilingOffset() const { return _tilingOffset; }
    void SetTilingOffset(Engine::Vector3 offset);

    float BuildTime() const { return _animationsConfig->BuildTime(); }
    float DisappearTime() const { return _animationsConfig->DisappearTime(); }
    float AnimateDelay() const { return _animationsConfig->AnimateDelay(); }
    float TimeOut() const;
    const Engine::AnimationCurve& EaseOut() const;
    float TimeIn() const;
    const Engine::AnimationCurve& EaseIn() const;

    // The unit movement of a grid direction: up is forward (+z), right is +x, down is back (-z), and
    // anything else with y 0 (also (0, 0)) is left; any other y is back.
    static Engine::Vector3 MovementOf(Engine::Vector2Int direction);

private:
    Engine::Vector3 EndPoint(Engine::Vector3 movement) const;
    bool ReducedMotion() const { return _reducedMotion && _reducedMotion(); }
    Engine::Task<> FadeTo(float opacity, float seconds);
    static Engine::Task<> HideBlock(std::shared_ptr<Entities::Block> block, float delay, Engine::Ease ease,
                                    Engine::CancellationToken ct);

    Engine::Camera* _camera;
    std::function<bool()> _reducedMotion;
    Fade _fade;
    const Configs::LevelAnimationsConfig* _animationsConfig;
    Sounds::ISoundPlayer* _soundPlayer;
    Map::LevelBuilder* _levelBuilder;
    Services::Settings* _settings;
    Engine::Transform* _levelTransform;
    Engine::CancellationToken _ct;
    std::shared_ptr<Engine::Material> _platformMaterial;
    Engine::Vector3 _tilingOffset;
    bool _isPlatformMaterialTiled = false;
    std::shared_ptr<Themes::Theme> _theme;
    Engine::SubscriptionHandle _themeSubscription;
};

}  // namespace CoreMechanic
