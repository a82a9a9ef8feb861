/*
 * Raises the manager's swiping flag on construction and lowers it once.
 */
#include "game/core/board/SwipingContext.h"

#include "game/core/board/EntitiesManager.h"

namespace CoreMechanic {

SwipingContext::SwipingContext(EntitiesManager& manager) : _manager(&manager) {
    _manager->SetIsSwiping(true);
}

void SwipingContext::Close() {
    if (!_manager)
        return;
    _manager->SetIsSwiping(false);
    // Null marks the scope as ended, so a second Close can't lower a later swipe's flag.
    _manager = nullptr;
}

}  // namespace CoreMechanic
