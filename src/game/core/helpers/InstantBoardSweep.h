#pragma once
// A board sweep for runs without a screen (the simulator, tests): it completes at once, leaves every
// entity where it is, and writes down each request: the spared entities and how many it would have
// swept (the board's entities but the walls and the spared ones).

#include <vector>

#include "engine/tasks/Task.h"

#include "game/core/board/EntityList.h"
#include "game/core/rules/IBoardSweep.h"

namespace CoreMechanic {

class InstantBoardSweep : public IBoardSweep {
public:
    struct Request {
        Entities::EntityList notAnimate;
        int swept = 0;
    };

    // `entities`: the board's live entity list (the level builder's), read at each request.
    explicit InstantBoardSweep(const Entities::EntityList& entities) : _entities(&entities) {}

    Engine::Task<int> AnimateDisappear(Entities::EntityList notAnimate) override;

    const std::vector<Request>& Requests() const { return _requests; }
    void Clear() { _requests.clear(); }

private:
    const Entities::EntityList* _entities;
    std::vector<Request> _requests;
};

}  // namespace CoreMechanic
