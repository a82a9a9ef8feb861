#pragma once
// A veto on swipes. While a restriction is in an input's Restrictions list, every recognised swipe is
// offered to it before it is raised; a false answer drops the swipe. The input consults its
// restrictions in ascending Priority.

#include "engine/core/Vector2Int.h"

namespace GameInput {

class IInputRestriction {
public:
    virtual ~IInputRestriction() = default;

    // swipe is one of the four unit directions. False vetoes it.
    virtual bool Validate(Engine::Vector2Int swipe) = 0;
    virtual int Priority() const = 0;
};

}  // namespace GameInput
