#pragma once
// The game's swipe input: a stream of directions, one per gesture (up (0, 1), right (1, 0), down (0, -1),
// left (-1, 0)), and the list of restrictions that may veto them. The swipe engine and the tutorial
// subscribe to Swiped; modal panels, restarts and boss introductions hold an InputLock in Restrictions.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/core/Vector2Int.h"

#include "game/game_input/IInputRestriction.h"

namespace Engine {
class Camera;
}

namespace GameInput {

class IInput {
public:
    using RestrictionList = std::vector<std::shared_ptr<IInputRestriction>>;

    virtual ~IInput() = default;

    // The game camera given at construction; the input only stores it.
    virtual Engine::Camera* MainCamera() const = 0;
    virtual void SetMainCamera(Engine::Camera* camera) = 0;

    // The live list, ordered by ascending Priority as AddRestriction keeps it. There is no removal
    // operation: a holder takes its restriction out itself, e.g. std::erase(input.Restrictions(), lock).
    virtual RestrictionList& Restrictions() = 0;
    // Inserts after every restriction of lower or equal priority. A null restriction is rejected with
    // std::invalid_argument.
    virtual void AddRestriction(std::shared_ptr<IInputRestriction> restriction) = 0;

    // A touch (or the button) is down now.
    virtual bool HasInput() const = 0;
    // The current pointer position: pixels, origin bottom left, y up.
    virtual Engine::Vector2 ScreenPosition() const = 0;

    // Accepted swipes, raised on the frame the swipe was recognised.
    Engine::Event<Engine::Vector2Int> Swiped;
};

}  // namespace GameInput
