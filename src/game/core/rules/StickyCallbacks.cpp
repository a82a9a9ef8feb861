/*
 * Makes sticky bosses and the movable entities beside them stop together. The boss list is
 * gathered at stage setup and on restart; OnStepped then compares each boss and its neighbours
 * with the swipe's shared lists of moving entities and obstacles, and shifts a halted group from
 * the first list to the second. The stage ends after a swipe that leaves fewer than two blocks.
 */
#include "game/core/rules/StickyCallbacks.h"

#include <algorithm>

#include "game/core/rules/IBoardSweep.h"

namespace CoreMechanic {

namespace {

using Entities::Entity;
using Entities::EntityList;

bool Contains(const EntityList& list, const Entity& entity) {
    return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item.get() == &entity; });
}

void Remove(EntityList& list, const Entity& entity) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == &entity; });
    if (it != list.end())
        list.erase(it);
}

}  // namespace

StickyCallbacks::StickyCallbacks(EntitiesManager& manager, IBoardSweep& levelAnimator)
    : Callbacks(manager), _levelAnimator(&levelAnimator) {
    _neighbours.reserve(4);
}

void StickyCallbacks::OnBeforeNewLevel() {
    FindBosses();
}

Engine::Task<> StickyCallbacks::OnLevelRestarted() {
    FindBosses();
    co_return;
}

void StickyCallbacks::FindBosses() {
    _bosses.clear();
    for (const std::shared_ptr<Entity>& entity : Entities()) {
        if (entity->Type() == Entities::EntityTypes::BossSticky)
            _bosses.push_back(entity);
    }
}

Engine::Vector2Int StickyCallbacks::ClampPosition(Engine::Vector2Int position) const {
    // The inner max keeps the upper bound at 0 on an empty board, as std::clamp requires it not to
    // lie below the lower one.
    const Engine::Vector2Int size = LevelSize();
    return {std::clamp(position.x, 0, std::max(size.x - 1, 0)),
            std::clamp(position.y, 0, std::max(size.y - 1, 0))};
}

std::shared_ptr<Entity> StickyCallbacks::GetNeighbour(Engine::Vector2Int position,
                                                      Engine::Vector2Int offset) const {
    const Engine::Vector2Int cell = position + offset;
    // Clamping doubles as the bounds test: on a board 4 wide, x = 4 clamps to 3, differs, and
    // yields no neighbour.
    if (cell != ClampPosition(cell) || !SwipeEntities)
        return nullptr;
    for (const std::shared_ptr<Entity>& entity : *SwipeEntities) {
        // The first entity found in the cell decides. If it cannot move, the search ends with no
        // neighbour, so something fixed beside a boss does not hold it.
        if (entity->PositionInGrid == cell)
            return entity->IsMovable() ? entity : nullptr;
    }
    return nullptr;
}

void StickyCallbacks::FillNeighbours(Engine::Vector2Int bossPosition) {
    _neighbours.clear();
    for (const Engine::Vector2Int offset : {Engine::Vector2Int::Up(), Engine::Vector2Int::Right(),
                                            Engine::Vector2Int::Down(), Engine::Vector2Int::Left()}) {
        if (std::shared_ptr<Entity> neighbour = GetNeighbour(bossPosition, offset))
            _neighbours.push_back(std::move(neighbour));
    }
}

bool StickyCallbacks::OnStepped(int32_t) {
    if (!SwipeMovingEntities || !SwipeObstacles)
        return false;
    EntityList& moving = *SwipeMovingEntities;
    EntityList& obstacles = *SwipeObstacles;
    // A working copy, since stuck bosses are erased below while _bosses has to last for later
    // steps.
    std::vector<std::shared_ptr<Entity>> bosses = _bosses;
    bool result = false;
    for (size_t index = 0; index < bosses.size();) {
        const std::shared_ptr<Entity> boss = bosses[index];
        FillNeighbours(boss->PositionInGrid);
        // One halted neighbour is enough: if the boss and neighbour A are moving and neighbour B
        // is not, the boss and A both leave the moving list and become obstacles.
        const bool stuck =
            !Contains(moving, *boss) || std::any_of(_neighbours.begin(), _neighbours.end(),
                                                    [&](const std::shared_ptr<Entity>& neighbour) {
                                                        return !Contains(moving, *neighbour);
                                                    });
        if (!stuck) {
            ++index;
            continue;
        }
        // The next boss slides into this index, so the index is not advanced.
        bosses.erase(bosses.begin() + static_cast<std::ptrdiff_t>(index));
        Remove(moving, *boss);
        if (!Contains(obstacles, *boss))
            obstacles.push_back(boss);
        for (const std::shared_ptr<Entity>& neighbour : _neighbours) {
            // A neighbour newly listed as an obstacle makes the result true, which asks for
            // another collision pass; adding the boss alone does not.
            if (!Contains(obstacles, *neighbour)) {
                obstacles.push_back(neighbour);
                result = true;
            }
            Remove(moving, *neighbour);
        }
    }
    return result;
}

Engine::Task<> StickyCallbacks::OnAfterSwipe() {
    Entities::BlockList& blocks = Blocks();
    if (blocks.size() >= 2)
        co_return;
    // The new list copies the block pointers, so the sweep, which is not awaited, does not depend
    // on the board's own list.
    _levelAnimator->AnimateDisappear(EntityList(blocks.begin(), blocks.end())).Forget();
    // A stage without blocks has no winner to report; it still ends.
    Manager().EndLevel(blocks.empty() ? nullptr : blocks[0]);
}

}  // namespace CoreMechanic
