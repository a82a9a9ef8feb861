#pragma once
// The trail a block carries while it slides (the theme's move-trail template). The base switches its
// object on and off and ignores colours; TrailMoveEffect takes the block's colour.

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace CoreMechanic::Entities {

class MoveEffect : public Engine::Component {
public:
    virtual void ChangeColor(Engine::Color color) { (void)color; }
    // Activates or deactivates the trail's object.
    virtual void SetActive(bool isActive);
};

}  // namespace CoreMechanic::Entities
