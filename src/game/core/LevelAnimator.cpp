/*
 * Slides the board by moving its root transform and scrolling the floor's tiling offset by the
 * same amount the other way; both happen in one step inside Move, so they stay in line.
 * AnimateHide pushes the root past the screen edge, and AnimateShow sets it down on the opposite
 * side and brings it to the origin. Reduced motion takes the same path with a time of 0 between
 * fades. AnimateDisappear leaves the root alone and runs a z value over the board, hiding entities
 * as it passes them. The settings' theme event decides the sound, the material and the set of
 * timings.
 */
#include "game/core/LevelAnimator.h"

#include <algorithm>
#include <utility>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tween/TweenRunner.h"

#include "game/core/board/Block.h"
#include "game/core/map/LevelBuilder.h"
#include "game/core/map/LevelObject.h"
#include "game/services/Settings.h"
#include "game/sounds/ISoundPlayer.h"
#include "game/themes/Theme.h"

namespace CoreMechanic {

namespace {

// Ends a tween that outlives the task waiting for it (a task destroyed at shutdown).
struct KillOnExit {
    Engine::Tween tween;
    ~KillOnExit() { tween.Kill(); }
};

// The size of the board along the movement: columns for sideways moves, rows otherwise.
float BoardExtent(Engine::Vector2Int levelSize, Engine::Vector3 movement) {
    // A board of 6 columns and 9 rows gives 6 for left or right and 9 for forward or back.
    return static_cast<float>(movement.x != 0 ? levelSize.x : levelSize.y);
}

}  // namespace

LevelAnimator::LevelAnimator(Map::LevelBuilder& levelBuilder, const Configs::LevelsConfig& config,
                             const Configs::LevelAnimationsConfig& animationsConfig,
                             Services::Settings& settings, Sounds::ISoundPlayer& soundPlayer,
                             Engine::Camera& camera, Engine::CancellationToken ct)
    : _camera(&camera),
      _animationsConfig(&animationsConfig),
      _soundPlayer(&soundPlayer),
      _levelBuilder(&levelBuilder),
      _settings(&settings),
      _levelTransform(&config.LevelObject()->Transform()),
      _ct(std::move(ct)) {
    // This takes over the material alone; the theme and its tiled flag come with OnThemeChanged.
    // Until then the plain timings apply and a hide is silent.
    if (settings.Theme())
        _platformMaterial = settings.Theme()->platformMaterial;
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { OnThemeChanged(theme); });
}

LevelAnimator::~LevelAnimator() {
    // The handler captures this animator, so it has to go before the animator does.
    _settings->ThemeChanged.Unsubscribe(_themeSubscription);
}

float LevelAnimator::TimeOut() const {
    return _isPlatformMaterialTiled ? _animationsConfig->TiledTimeOut() : _animationsConfig->TimeOut();
}
const Engine::AnimationCurve& LevelAnimator::EaseOut() const {
    return _isPlatformMaterialTiled ? _animationsConfig->TiledEaseOut() : _animationsConfig->EaseOut();
}
float LevelAnimator::TimeIn() const {
    return _isPlatformMaterialTiled ? _animationsConfig->TiledTimeIn() : _animationsConfig->TimeIn();
}
const Engine::AnimationCurve& LevelAnimator::EaseIn() const {
    return _isPlatformMaterialTiled ? _animationsConfig->TiledEaseIn() : _animationsConfig->EaseIn();
}

void LevelAnimator::SetTilingOffset(Engine::Vector3 offset) {
    // The offset is kept even when no tiled material shows it, because Move reads it back to work
    // out the next one.
    _tilingOffset = offset;
    if (_isPlatformMaterialTiled && _platformMaterial)
        _platformMaterial->SetVector(Themes::Theme::TilingOffsetProperty, {offset.x, offset.y, offset.z, 0});
}

Engine::Vector3 LevelAnimator::MovementOf(Engine::Vector2Int direction) {
    if (direction.y == 1)
        return Engine::Vector3::Forward();
    if (direction.y == 0)
        return direction.x == 1 ? Engine::Vector3::Right() : Engine::Vector3(-1, 0, 0);
    return Engine::Vector3(0, 0, -1);
}

Engine::Vector3 LevelAnimator::EndPoint(Engine::Vector3 movement) const {
    // The point lies a tenth of the screen beyond the edge: 0.5 + 0.6 gives 1.1 for right or
    // forward, 0.5 - 0.6 gives -0.1 for left or back. The other axis stays in the middle.
    const Engine::Vector3 viewport = movement.x != 0 ? Engine::Vector3(movement.x * 0.6f + 0.5f, 0.5f, 0)
                                                     : Engine::Vector3(0.5f, movement.z * 0.6f + 0.5f, 0);
    const Engine::Scene* scene = _camera->Owner().Scene();
    if (scene != nullptr) {
        // Half the board is added so that the half trailing behind the root leaves the screen too.
        // A cell counts as one unit: 6 columns moving right end 3 units past the hit.
        if (auto hit = Engine::Physics::Raycast(*scene, _camera->ViewportPointToRay(viewport)))
            return hit->point + movement * (BoardExtent(_levelBuilder->LevelSize(), movement) * 0.5f);
    }
    return movement * 25.0f;
}

void LevelAnimator::SetReducedMotion(std::function<bool()> reduced, Fade fade) {
    // The animations ask this once per run, so a setting changed during a slide takes effect with
    // the next one.
    _reducedMotion = std::move(reduced);
    _fade = std::move(fade);
}

Engine::Task<> LevelAnimator::FadeTo(float opacity, float seconds) {
    if (_fade)
        co_await _fade(opacity, seconds);
}

Engine::Task<> LevelAnimator::AnimateHide(bool animate, Engine::Vector2Int direction) {
    const Engine::Vector3 movement = MovementOf(direction);
    const Engine::Vector3 end = EndPoint(movement);
    // A time of 0 makes Move jump, which is what a call without animate gets.
    float time = 0;
    if (animate) {
        // The game's token is handed to this pause alone; a slide that has begun runs to its end.
        co_await Engine::Delay(AnimateDelay(), _ct);
        if (_theme)
            _soundPlayer->Play(_theme->LevelChangeSound());
        time = TimeOut();
        if (ReducedMotion()) {
            // The board fades out, jumps off while hidden and the veil lifts off the empty floor
            // again: nothing that comes between the boards (an offer, a boss) waits under it.
            co_await FadeTo(1, kFadeSeconds);
            const float distance = Engine::Vector3::Distance(_levelTransform->Position(), end);
            co_await Move(distance, movement, 0, EaseOut());
            co_await FadeTo(0, 0);
            co_return;
        }
    }
    // The length is measured from where the board stands now, but the travel follows the movement
    // axis alone. A sideways or height part of the end point therefore lengthens the slide without
    // bending it.
    const float distance = Engine::Vector3::Distance(_levelTransform->Position(), end);
    co_await Move(distance, movement, time, EaseOut());
}

Engine::Task<> LevelAnimator::AnimateShow(Engine::Vector2Int direction) {
    const Engine::Vector3 movement = MovementOf(direction);
    const float distance = EndPoint(movement).Length();
    // Start and travel cancel out: with a distance of 20 to the right the board begins at x -20
    // and stops at 0. Setting the position directly, not through Move, keeps this jump from
    // scrolling the floor.
    _levelTransform->SetPosition(movement * -distance);
    if (ReducedMotion()) {
        // The veil is up before the board jumps in and lifts once it stands in place.
        co_await FadeTo(1, 0);
        co_await Move(distance, movement, 0, EaseIn());
        co_await FadeTo(0, kFadeSeconds);
        co_return;
    }
    co_await Move(distance, movement, TimeIn(), EaseIn());
}

Engine::Task<> LevelAnimator::Move(float distance, Engine::Vector3 moveDirection, float time,
                                   const Engine::AnimationCurve& ease) {
    // Both changes are relative, so the floor carries on from the offset earlier slides left and
    // the board may start anywhere.
    auto step = [this, moveDirection](float diff) {
        SetTilingOffset(_tilingOffset - moveDirection * diff);
        _levelTransform->SetPosition(_levelTransform->Position() + moveDirection * diff);
    };
    if (time == 0) {
        step(distance);
        co_return;
    }
    // The tween reports the distance from the start, so the part already applied is subtracted:
    // values 0, 4 and 10 give steps of 4 and 6. An ease that swings past the end gives a negative
    // step on the way back.
    auto previous = std::make_shared<float>(0.0f);
    KillOnExit slide{Engine::TweenRunner::Current().FromTo(
        [step, previous](float value) {
            step(value - *previous);
            *previous = value;
        },
        0.0f, distance, time)};
    slide.tween.SetEase(ease);
    const Engine::Tween* sliding = &slide.tween;
    co_await Engine::WaitUntil([sliding] { return !sliding->IsActive(); });
    // A curve that does not end at 1 would leave the board short of (or past) its place.
    if (*previous != distance)
        step(distance - *previous);
}

Engine::Task<int> LevelAnimator::AnimateDisappear(Entities::EntityList notAnimate) {
    const Map::CellGrid& grid = _levelBuilder->Grid();
    // The corner cells read below exist only in a grid that has cells.
    if (grid.IsEmpty())
        co_return 0;
    const float zFirst = grid.At(0, 0).Position.z;
    const float zLast = grid.At(0, grid.Height() - 1).Position.z;

    // The list holds its own references, so changes to the builder's entities during the sweep do
    // not disturb it.
    auto pending = std::make_shared<Entities::EntityList>();
    const auto& walls = _levelBuilder->Walls();
    for (const std::shared_ptr<Entities::Entity>& entity : _levelBuilder->Entities()) {
        const bool isWall = std::any_of(walls.begin(), walls.end(),
                                        [&](const auto& wall) { return wall.get() == entity.get(); });
        const bool spared = std::find(notAnimate.begin(), notAnimate.end(), entity) != notAnimate.end();
        if (!isWall && !spared)
            pending->push_back(entity);
    }
    // Counted now, because the sweep empties the list.
    const int count = static_cast<int>(pending->size());

    auto sweep = std::make_shared<Engine::Tween>();
    auto value = std::make_shared<float>(zFirst);
    // The callback captures copies and calls static methods, so it does not need the animator
    // itself. The sweep runs half a unit past the last row to catch entities standing slightly
    // beyond it: rows from z -2 to 2 are swept from -2 to 2.5.
    const Engine::CancellationToken ct = _ct;
    *sweep = Engine::TweenRunner::Current().FromTo([value](float z) { *value = z; }, zFirst, zLast + 0.5f,
                                                   DisappearTime());
    const bool reduced = ReducedMotion();
    sweep->OnUpdate([pending, sweep, value, ct, reduced] {
        // Once the list is empty the sweep stops early instead of running its full time; with
        // nothing to hide it stops on its first update.
        if (pending->empty()) {
            sweep->Kill();
            return;
        }
        for (auto it = pending->begin(); it != pending->end();) {
            const std::shared_ptr<Entities::Entity>& entity = *it;
            if (entity->Transform().LocalPosition().z > *value) {
                ++it;
                continue;
            }
            const float delay = Engine::Random::Global().Range(0.0f, 0.3f);
            const Engine::Ease ease = reduced ? Engine::Ease::InQuad : Engine::Ease::InBack;
            // A block waits out its delay in a task of its own, so that its burst plays as the
            // shrinking starts. Other entities hand the delay to Hide.
            if (auto block = std::dynamic_pointer_cast<Entities::Block>(entity))
                HideBlock(std::move(block), delay, ease, ct).Forget();
            else
                entity->Hide(GetAnimationTime(), ease, delay);
            // This comes last because entity refers to the element being erased.
            it = pending->erase(it);
        }
    });
    // The callback holds the tween's handle; dropping the callback at the end breaks that cycle.
    KillOnExit guard{*sweep};
    const Engine::Tween* sweeping = sweep.get();
    // Waits for the sweep, not for the hides it started: the last of those may need up to 0.3 s of
    // delay and 0.5 s of shrinking more.
    co_await Engine::WaitUntil([sweeping] { return !sweeping->IsActive(); });
    sweep->OnUpdate({});
    co_return count;
}

Engine::Task<> LevelAnimator::HideBlock(std::shared_ptr<Entities::Block> block, float delay,
                                        Engine::Ease ease, Engine::CancellationToken ct) {
    // The task holds its own reference to the block, which has left the sweep's list by now. The
    // delay is spent here, hence the 0 given to Hide; a cancellation during it leaves the block
    // unhidden.
    co_await Engine::Delay(delay, ct);
    block->PlayMergeEffectInPos();
    block->Hide(GetAnimationTime(), ease, 0);
}

void LevelAnimator::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    // Hearing the current theme again changes nothing, so the floor keeps its offset.
    if (!theme || theme == _theme)
        return;
    _theme = theme;
    _platformMaterial = theme->platformMaterial;
    _isPlatformMaterialTiled = theme->isPlatformMaterialTiled;
    // Runs after the material and the flag are replaced, so the zero offset reaches the new
    // material.
    SetTilingOffset({0, 0, 0});
}

}  // namespace CoreMechanic
