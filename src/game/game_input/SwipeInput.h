#pragma once
// The swipe detection both inputs share: per-frame polling of the pointer in the update phase,
// thresholds, the choice of direction, the restriction check, and the desktop keyboard (arrow keys and
// W A S D) and a gamepad's D-pad and left stick (GamepadSwipes) as swipes through the same restrictions.
// MobileInput and PCInput only say where the pointer is and whether it is down, and give their early
// threshold.
//
// One gesture: it waits for the pointer, fixes the start position, and tracks the displacement once per
// frame. Once its squared length exceeds the early threshold the gesture fires at once, with the pointer
// still down; otherwise it ends when the pointer is lifted, and fires if the squared length measured on
// the last frame the pointer was down is at least 1000 (about 31.6 pixels). The next gesture starts on
// the following frame, so a long drag fires again each time the pointer has moved farther than the
// early threshold from where it was on the frame after the previous swipe.
//
// The loops run as detached tasks until the token given at construction is cancelled or the input is
// destroyed. Do not destroy the input from inside one of its own Swiped handlers.

#include <utility>

#include "engine/core/Vector.h"
#include "engine/core/Vector2Int.h"
#include "engine/input/Input.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/game_input/Controls.h"
#include "game/game_input/GamepadSwipes.h"
#include "game/game_input/IInput.h"

namespace GameInput {

class SwipeInput : public IInput {
public:
    // The keys that swipe (the arrows and W A S D unless set).
    void SetControls(Controls controls) { _controls = std::move(controls); }
    // Below this squared displacement a released gesture is no swipe.
    static constexpr float kReleaseMinimum = 1000.0f;

    ~SwipeInput() override;
    SwipeInput(const SwipeInput&) = delete;
    SwipeInput& operator=(const SwipeInput&) = delete;

    Engine::Camera* MainCamera() const override { return _mainCamera; }
    void SetMainCamera(Engine::Camera* camera) override { _mainCamera = camera; }
    RestrictionList& Restrictions() override { return _restrictions; }
    void AddRestriction(std::shared_ptr<IInputRestriction> restriction) override;

    // One gesture's direction once it is over: (0, 0) for none (too short, or vetoed). Cancelled by the
    // input's token.
    Engine::Task<Engine::Vector2Int> GetSwipe();
    // The direction of a displacement: horizontal when |x| > |y| (right for x > 0, else left), otherwise
    // vertical (up for y >= 0, else down), so a tie goes vertical.
    static Engine::Vector2Int GetSwipe(Engine::Vector2 displacement);

protected:
    // earlyThreshold: the squared displacement beyond which a gesture fires before release.
    SwipeInput(const Engine::Input& device, Engine::Camera* mainCamera, Engine::CancellationToken ct,
               float earlyThreshold);

    // Starts the detection loops; each concrete input calls it at the end of its constructor, when
    // HasInput() and ScreenPosition() can be called.
    void Start();

    const Engine::Input& Device() const { return _device; }

private:
    Engine::Task<> SwipeLoop();
    Engine::Task<> KeyboardLoop();
    // The direction of a swipe key that went down this frame, (0, 0) for none. With several, the
    // first of up, right, down, left.
    Engine::Vector2Int KeyboardSwipe(const Engine::Input& device) const;
    // True when no restriction vetoes; asks them in list order and stops at the first veto.
    bool IsAllowed(Engine::Vector2Int direction);

    const Engine::Input& _device;
    Engine::Camera* _mainCamera;
    // Linked to the game's token and cancelled on destruction, so the loops never outlive the input.
    Engine::CancellationSource _lifetime;
    Engine::CancellationToken _ct;
    RestrictionList _restrictions;
    float _earlyThreshold;
    Controls _controls;
    GamepadSwipes _gamepad;
};

}  // namespace GameInput
