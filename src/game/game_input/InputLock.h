#pragma once
// The game's veto on input: while an InputLock is in an input's Restrictions, every swipe is dropped.
// A holder adds its own lock (IInput::AddRestriction) and removes that same lock when its reason ends;
// each holder has its own lock, so swipes stay blocked until the last one is removed.

#include "game/game_input/IInputRestriction.h"

namespace GameInput {

class InputLock final : public IInputRestriction {
public:
    bool Validate(Engine::Vector2Int swipe) override {
        (void)swipe;
        return false;
    }
    int Priority() const override { return 0; }
};

}  // namespace GameInput
