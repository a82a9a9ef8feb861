/*
 * Feeds one Swiped event from two detached loops: SwipeLoop awaits one pointer gesture at a time,
 * KeyboardLoop polls the keys and the gamepad each frame. Both reduce their input to a unit
 * direction and raise it only when IsAllowed finds no veto. They share the restriction list and
 * the cancellation token, and Start launches them separately from construction because SwipeLoop
 * calls the derived class's HasInput and ScreenPosition.
 */
#include "game/game_input/SwipeInput.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/tasks/Awaitables.h"

namespace GameInput {

namespace {

float SquaredLength(Engine::Vector2 v) {
    return v.x * v.x + v.y * v.y;
}

struct ActionDirection {
    Action action;
    Engine::Vector2Int direction;
};

// The order settles ties, since KeyboardSwipe returns the first entry pressed: up and left going
// down on the same frame give up.
constexpr ActionDirection kSwipeActions[] = {
    {Action::SwipeUp, Engine::Vector2Int::Up()},
    {Action::SwipeRight, Engine::Vector2Int::Right()},
    {Action::SwipeDown, Engine::Vector2Int::Down()},
    {Action::SwipeLeft, Engine::Vector2Int::Left()},
};

}  // namespace

SwipeInput::SwipeInput(const Engine::Input& device, Engine::Camera* mainCamera, Engine::CancellationToken ct,
                       float earlyThreshold)
    : _device(device),
      _mainCamera(mainCamera),
      _lifetime(Engine::CancellationSource::CreateLinked(ct)),
      _ct(_lifetime.Token()),
      _earlyThreshold(earlyThreshold) {}

SwipeInput::~SwipeInput() {
    // The suspended loops resume inside Cancel with a cancellation and end.
    _lifetime.Cancel();
}

void SwipeInput::Start() {
    SwipeLoop().SetName("SwipeInput.SwipeLoop").Forget();
    KeyboardLoop().SetName("SwipeInput.KeyboardLoop").Forget();
}

void SwipeInput::AddRestriction(std::shared_ptr<IInputRestriction> restriction) {
    if (!restriction)
        throw std::invalid_argument("AddRestriction: null restriction");
    const int priority = restriction->Priority();
    // Finds the first entry of strictly greater priority, so equal ones keep their order of
    // arrival: adding a 1 to priorities 0, 1, 2 places it just before the 2. The search needs a
    // sorted list, so code that edits Restrictions() directly must keep the order.
    auto after = std::upper_bound(
        _restrictions.begin(), _restrictions.end(), priority,
        [](int value, const std::shared_ptr<IInputRestriction>& other) { return value < other->Priority(); });
    _restrictions.insert(after, std::move(restriction));
}

Engine::Task<> SwipeInput::SwipeLoop() {
    while (true) {
        const Engine::Vector2Int direction = co_await GetSwipe();
        if (direction != Engine::Vector2Int::Zero())
            Swiped.Raise(direction);
        // A gesture that fired early leaves the pointer down: the next one starts from where the
        // pointer is on the next frame.
        co_await Engine::NextFrame(_ct);
    }
}

Engine::Task<Engine::Vector2Int> SwipeInput::GetSwipe() {
    co_await Engine::WaitUntil([this] { return HasInput(); }, _ct);
    const Engine::Vector2 start = ScreenPosition();
    Engine::Vector2 displacement;
    while (HasInput()) {
        displacement = ScreenPosition() - start;
        if (SquaredLength(displacement) > _earlyThreshold)
            break;
        co_await Engine::NextFrame(_ct);
    }
    // The bound itself passes: (30, 10) has squared length 1000 and counts as a swipe, (30, 9) has
    // 981 and does not.
    if (SquaredLength(displacement) < kReleaseMinimum)
        co_return Engine::Vector2Int::Zero();
    const Engine::Vector2Int direction = GetSwipe(displacement);
    co_return IsAllowed(direction) ? direction : Engine::Vector2Int::Zero();
}

Engine::Vector2Int SwipeInput::GetSwipe(Engine::Vector2 displacement) {
    // Only a strictly larger x is horizontal: (-50, 20) gives left, while the tie (40, -40) falls
    // through to vertical and gives down.
    if (std::abs(displacement.x) > std::abs(displacement.y))
        return displacement.x > 0 ? Engine::Vector2Int::Right() : Engine::Vector2Int::Left();
    return displacement.y >= 0 ? Engine::Vector2Int::Up() : Engine::Vector2Int::Down();
}

Engine::Task<> SwipeInput::KeyboardLoop() {
    while (true) {
        co_await Engine::NextFrame(_ct);
        Engine::Vector2Int direction = KeyboardSwipe(_device);
        // Stepped every frame, so the pad's presses are counted even on frames a key swiped.
        const Engine::Vector2Int padDirection = _gamepad.Step(_device.Gamepad()).swipe;
        // The pad is used only when no key swiped, so this loop raises at most one swipe per
        // frame.
        if (direction == Engine::Vector2Int::Zero())
            direction = padDirection;
        if (direction != Engine::Vector2Int::Zero() && IsAllowed(direction))
            Swiped.Raise(direction);
    }
}

Engine::Vector2Int SwipeInput::KeyboardSwipe(const Engine::Input& device) const {
    for (const ActionDirection& entry : kSwipeActions) {
        if (_controls.Pressed(device, entry.action))
            return entry.direction;
    }
    return Engine::Vector2Int::Zero();
}

bool SwipeInput::IsAllowed(Engine::Vector2Int direction) {
    // A copy: a restriction may add or remove restrictions while it is asked.
    const RestrictionList restrictions = _restrictions;
    // With an empty list all_of is true, so an unrestricted swipe passes.
    return std::all_of(restrictions.begin(), restrictions.end(),
                       [direction](const std::shared_ptr<IInputRestriction>& restriction) {
                           return restriction->Validate(direction);
                       });
}

}  // namespace GameInput
