/*
 * Saves and restores the global generator's state around a scope. Both operations share the one
 * process-wide queue behind Queue(), so each reset must follow a matching set.
 */
#include "game/tools/RandomStates.h"

#include <deque>
#include <stdexcept>

namespace Tools {

namespace {

std::deque<Engine::RandomState>& Queue() {
    static std::deque<Engine::RandomState> queue;
    return queue;
}

}  // namespace

void Utils::SetRandomState(const Engine::RandomState& state) {
    Engine::Random& random = Engine::Random::Global();
    Queue().push_back(random.State());
    random.SetState(state);
}

void Utils::ResetRandomState(Engine::RandomState& state, bool save) {
    std::deque<Engine::RandomState>& queue = Queue();
    // Tested before anything changes, so a failed call leaves state and the generator alone.
    if (queue.empty())
        throw std::logic_error("ResetRandomState without an open random scope");
    Engine::Random& random = Engine::Random::Global();
    if (save)
        state = random.State();
    random.SetState(queue.front());
    queue.pop_front();
}

size_t Utils::SavedStates() {
    return Queue().size();
}

}  // namespace Tools
