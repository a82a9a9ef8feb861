#pragma once
// The rule set of a sticky boss stage (level type 7): whatever touches a sticky boss sticks to it. As
// soon as the boss, or any movable entity on one of its four neighbouring cells, cannot move on, the
// boss and all its movable neighbours stop together, in every step of the swipe; a boss that is stuck
// catches whatever arrives next to it later in the swipe. The stage is won like an ordinary one, when
// fewer than two blocks are left, and the board is swept around the remaining block. In a sleepy boss
// stage (the same type, without sticky bosses) only the sweep differs from the ordinary rules.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector2Int.h"
#include "engine/tasks/Task.h"

#include "game/core/board/EntitiesManager.h"

namespace CoreMechanic {

class IBoardSweep;

class StickyCallbacks : public EntitiesManager::Callbacks {
public:
    StickyCallbacks(EntitiesManager& manager, IBoardSweep& levelAnimator);

    void OnBeforeNewLevel() override;
    Engine::Task<> OnLevelRestarted() override;
    Engine::Task<> OnAfterSwipe() override;
    // Stops every stuck boss with its neighbours; true when a neighbour was newly stopped, so the
    // engine runs the collision pass again for the movers queued behind it.
    bool OnStepped(int32_t iteration) override;

    // The movable entities on the four cells around the boss (up, right, down, left) into _neighbours.
    void FillNeighbours(Engine::Vector2Int bossPosition);
    // The first entity of the swipe's list on position + offset when it is movable; null for a cell off
    // the board, an empty cell or a static entity.
    std::shared_ptr<Entities::Entity> GetNeighbour(Engine::Vector2Int position,
                                                   Engine::Vector2Int offset) const;
    // Each component clamped into the board.
    Engine::Vector2Int ClampPosition(Engine::Vector2Int position) const;

private:
    void FindBosses();

    std::vector<std::shared_ptr<Entities::Entity>> _neighbours;
    IBoardSweep* _levelAnimator;
    // The board's sticky bosses in board-list order.
    std::vector<std::shared_ptr<Entities::Entity>> _bosses;
};

}  // namespace CoreMechanic
