#pragma once
// A random scope over the global generator with a queue of saved states: a component draws from its
// own stored generator state and leaves the global generator as other code had it. SetRandomState puts
// the generator's state at the back of the queue and loads the component's state; ResetRandomState
// (optionally) copies the advanced state back to the component and loads the state at the FRONT of the
// queue. Nested scopes therefore restore the oldest saved state first, which the bonus-pack provider's
// mutation relies on: after an even number of inner scopes the outer scope sees its own unadvanced state.

#include <cstddef>

#include "engine/core/Random.h"

namespace Tools {

class Utils {
public:
    static void SetRandomState(const Engine::RandomState& state);
    // With save, state receives the generator's current state first. Throws std::logic_error when no
    // scope is open.
    static void ResetRandomState(Engine::RandomState& state, bool save);
    // States waiting in the queue (open scopes).
    static size_t SavedStates();
};

// SetRandomState on construction and ResetRandomState(state, save = true) on destruction, so an
// exception inside the scope still hands the global generator back.
class RandomStateScope {
public:
    explicit RandomStateScope(Engine::RandomState& state) : _state(state) { Utils::SetRandomState(_state); }
    ~RandomStateScope() { Utils::ResetRandomState(_state, true); }
    RandomStateScope(const RandomStateScope&) = delete;
    RandomStateScope& operator=(const RandomStateScope&) = delete;

private:
    Engine::RandomState& _state;
};

}  // namespace Tools
