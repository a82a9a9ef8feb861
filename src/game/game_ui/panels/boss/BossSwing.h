#pragma once
// The boss logo's endless swing: to 5 x direction degrees about the screen axis, then back and forth
// to the other side, half a second a way; direction is +1 or -1 drawn from the global generator.

namespace Engine {
class Transform;
}

namespace GameUI::Panels {

float DrawSwingDirection();
// Starts after `delay` seconds; the tweens target the transform (KillTweensOf stops them).
void StartSwing(Engine::Transform& transform, float direction, float delay);

}  // namespace GameUI::Panels
