/*
 * Fills the free cells of a won board with walls that grow from nothing. AnimateWin starts the
 * growth through GrowGrass and then waits a fixed time; the tweens are not awaited, so a tuft
 * whose delay and growth add up to more than `duration` is still growing when the task ends.
 * Without a level builder only the wait remains.
 */
#include "game/themes/animations/GrassWinEffect.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Awaitables.h"

#include "game/core/board/Entity.h"
#include "game/core/board/EntityTypes.h"
#include "game/core/board/Wall.h"
#include "game/core/map/LevelBuilder.h"

namespace Themes {

void GrassWinEffect::Construct(const ThemeAnimationServices& services) {
    _levelBuilder = services.levelBuilder;
    _tweens = services.tweens;
    _random = services.random;
}

// Without a builder the size is zero.
Engine::Vector2Int GrassWinEffect::LevelSize() const {
    return _levelBuilder != nullptr ? _levelBuilder->LevelSize() : Engine::Vector2Int{0, 0};
}

Engine::Task<> GrassWinEffect::AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                                          CoreMechanic::Map::LevelType levelType) {
    (void)block;
    (void)levelType;
    if (_levelBuilder != nullptr)
        GrowGrass();
    co_await Engine::Delay(_parameters.duration);
}

void GrassWinEffect::GrowGrass() {
    using CoreMechanic::Entities::EntityTypes;
    const Engine::Vector2Int size = LevelSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    const int cells = size.x * size.y;
    // One flag per cell, row by row: on a board 4 wide, cell (1, 2) has index 2 * 4 + 1 = 9, and
    // the loop below turns 9 back into (9 % 4, 9 / 4) = (1, 2).
    std::vector<bool> taken(static_cast<size_t>(cells), false);
    for (const auto& entity : _levelBuilder->Entities()) {
        // Entities of other types do not take their cell, so grass grows there as well.
        if (!entity || (entity->Type() != EntityTypes::Block && entity->Type() != EntityTypes::Wall))
            continue;
        const Engine::Vector2Int cell = entity->PositionInGrid;
        const int index = cell.y * size.x + cell.x;
        // Entities standing on no cell (-1, -1) and anything beyond the board take no cell.
        if (cell.x < 0 || cell.y < 0 || index >= cells)
            continue;
        taken[static_cast<size_t>(index)] = true;
    }

    Engine::Random& random = _random != nullptr ? *_random : Engine::Random::Presentation();
    Engine::TweenRunner& tweens = _tweens != nullptr ? *_tweens : Engine::TweenRunner::Current();
    for (int index = 0; index < cells; ++index) {
        if (taken[static_cast<size_t>(index)])
            continue;
        // The builder lists the wall among the board's entities and walls.
        std::shared_ptr<CoreMechanic::Entities::Wall> grass =
            _levelBuilder->SpawnWall({index % size.x, index / size.x});
        // A cell for which no wall could be made stays bare.
        if (!grass)
            continue;
        Engine::Transform& transform = grass->Transform();
        // Read before the scale is zeroed, since it is the size the tuft grows to.
        const Engine::Vector3 fullSize = transform.LocalScale();
        // Zeroed now rather than when the tween starts, or the tuft would stand at full size
        // during its delay.
        transform.SetLocalScale({0, 0, 0});
        const float duration = random.Range(_parameters.spawnDuration.x, _parameters.spawnDuration.y);
        const float delay = random.Range(_parameters.spawnDelay.x, _parameters.spawnDelay.y);
        // Linked to the wall's owner, so clearing the board in mid-growth ends the tween along
        // with the tuft.
        tweens.Scale(transform, fullSize, duration)
            .SetDelay(delay)
            .SetEase(_parameters.ease)
            .SetLink(grass->Owner());
    }
}

}  // namespace Themes
