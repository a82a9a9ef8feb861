#include "game/core/rules/DefaultCallbacks.h"

#include "game/core/rules/IBoardSweep.h"

namespace CoreMechanic {

DefaultCallbacks::DefaultCallbacks(EntitiesManager& manager, IBoardSweep& levelAnimator)
    : Callbacks(manager), _levelAnimator(&levelAnimator) {}

Engine::Task<> DefaultCallbacks::OnAfterSwipe() {
    Entities::BlockList& blocks = Blocks();
    if (blocks.size() >= 2)
        co_return;
    if (LevelType() != Map::LevelType::Default)
        _levelAnimator->AnimateDisappear(Entities::EntityList(blocks.begin(), blocks.end())).Forget();
    // A stage authored without blocks has no winner to report; it still ends.
    Manager().EndLevel(blocks.empty() ? nullptr : blocks[0]);
}

}  // namespace CoreMechanic
