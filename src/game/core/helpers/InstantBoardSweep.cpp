/*
 * Records what a sweep would remove and returns the count without suspending or touching the
 * board.
 */
#include "game/core/helpers/InstantBoardSweep.h"

#include <algorithm>

#include "game/core/board/Entity.h"

namespace CoreMechanic {

Engine::Task<int> InstantBoardSweep::AnimateDisappear(Entities::EntityList notAnimate) {
    // Counted before notAnimate is moved into the request, since the search reads it.
    const auto swept =
        static_cast<int>(std::count_if(_entities->begin(), _entities->end(), [&](const auto& entity) {
            return entity->Type() != Entities::EntityTypes::Wall &&
                   std::find(notAnimate.begin(), notAnimate.end(), entity) == notAnimate.end();
        }));
    _requests.push_back({std::move(notAnimate), swept});
    co_return swept;
}

}  // namespace CoreMechanic
