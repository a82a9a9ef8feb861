#pragma once
// The trail a block carries while it slides (the theme's move-trail template, a child of the block).
// The base switches its object on and off and ignores colours; TrailMoveEffect takes the block's
// colour, RandomMaterialTrail picks a texture each time it is switched.

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Effects {

class MoveEffect : public Engine::Component {
public:
    virtual void ChangeColor(Engine::Color color) { (void)color; }
    // Activates or deactivates the trail's object.
    virtual void SetActive(bool isActive);
};

}  // namespace Effects
